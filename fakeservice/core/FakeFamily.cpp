/*
 * Turns a host family into fixed text through a switch without a default, with one fallback after
 * it. The texts are spelled by hand, so a new enumerator needs its own case here.
 */
#include "fakeservice/core/FakeFamily.h"

QString FakeFamilyName(FakeFamily family)
{
    switch (family) {
    case FakeFamily::MainApi:
        return QStringLiteral("MainApi");
    case FakeFamily::Web:
        return QStringLiteral("Web");
    case FakeFamily::UploadApi:
        return QStringLiteral("UploadApi");
    case FakeFamily::InternalApi:
        return QStringLiteral("InternalApi");
    case FakeFamily::WebPlayer:
        return QStringLiteral("WebPlayer");
    case FakeFamily::Subtitles:
        return QStringLiteral("Subtitles");
    case FakeFamily::Notifications:
        return QStringLiteral("Notifications");
    case FakeFamily::CacheDirectory:
        return QStringLiteral("CacheDirectory");
    case FakeFamily::MasterApi:
        return QStringLiteral("MasterApi");
    case FakeFamily::CacheServerMedia:
        return QStringLiteral("CacheServerMedia");
    case FakeFamily::AlternativeServerMedia:
        return QStringLiteral("AlternativeServerMedia");
    case FakeFamily::Telemetry:
        return QStringLiteral("Telemetry");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer, as each
    // enumerator returns above.
    return QStringLiteral("Unknown");
}

#pragma once
// The hosts of the service, one for each address of the deployment file. Each one listens
// on a port of its own, as the real deployment has a host of its own for each. (The
// endpoint families of endpoints/ are another cut: several share the main API's host.)
#include <QString>
#include <array>

enum class FakeFamily
{
    MainApi,
    Web,
    UploadApi,
    InternalApi,
    WebPlayer,
    Subtitles,
    Notifications,
    CacheDirectory,
    MasterApi,
    CacheServerMedia,
    AlternativeServerMedia,
    Telemetry
};

inline constexpr std::array<FakeFamily, 12> ALL_FAKE_FAMILIES = {FakeFamily::MainApi,
                                                                 FakeFamily::Web,
                                                                 FakeFamily::UploadApi,
                                                                 FakeFamily::InternalApi,
                                                                 FakeFamily::WebPlayer,
                                                                 FakeFamily::Subtitles,
                                                                 FakeFamily::Notifications,
                                                                 FakeFamily::CacheDirectory,
                                                                 FakeFamily::MasterApi,
                                                                 FakeFamily::CacheServerMedia,
                                                                 FakeFamily::AlternativeServerMedia,
                                                                 FakeFamily::Telemetry};

// The family's name as written in logs and messages ("MainApi", ...).
QString FakeFamilyName(FakeFamily family);

inline constexpr std::size_t FakeFamilyIndex(FakeFamily family)
{
    return static_cast<std::size_t>(family);
}

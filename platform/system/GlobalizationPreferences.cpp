#include "platform/system/GlobalizationPreferences.h"

#include <QLocale>

namespace {
QString TerritoryCode(const QLocale& locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory());
}
} // namespace

QString GlobalizationPreferences::HomeGeographicRegion()
{
    for (const char* variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (name.isEmpty())
            continue;
        // "fr_FR.UTF-8@euro" names the locale "fr_FR".
        const QString bare = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (bare == QLatin1String("C") || bare == QLatin1String("POSIX"))
            continue;
        const QString code = TerritoryCode(QLocale(bare));
        if (!code.isEmpty())
            return code;
    }
    return TerritoryCode(QLocale::system());
}

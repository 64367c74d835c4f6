/*
 * Turns the settings' current region into one address by table look-up, so service constructors
 * can call it in their initializer lists.
 */
#include "services/RegionalEndpoints.h"

#include "core/Config.h"
#include "platform/system/Errors.h"

namespace RegionalEndpoints {

QString OnlineApiUrl(const Settings& settings)
{
    const QString region = settings.Region();
    if (region.isNull())
        throw ArgumentNullException(QStringLiteral("region"));
    return Config::ForRegion(Config::OnlineApiUrls(), region);
}

} // namespace RegionalEndpoints

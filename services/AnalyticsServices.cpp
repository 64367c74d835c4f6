#include "services/AnalyticsServices.h"

#include "core/Config.h"
#include "core/Settings.h"

AnalyticsServices::AnalyticsServices(Settings& settings)
    : _internalApis(Config::ForRegion(Config::InternalApiUrls(), settings.Region())),
      _accountId(Config::ForRegion(Config::AnalyticAccount(), settings.Region()))
{
}

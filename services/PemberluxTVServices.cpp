#include "services/PemberluxTVServices.h"

#include "core/Config.h"
#include "core/Settings.h"

PemberluxTVServices::PemberluxTVServices(Settings& settings)
    : _pemberluxTVApis(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()))
{
}

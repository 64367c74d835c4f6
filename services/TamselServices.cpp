#include "services/TamselServices.h"

#include "core/Config.h"
#include "core/Settings.h"

TamselServices::TamselServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(std::move(loginToken)),
      _endpoint(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()))
{
}

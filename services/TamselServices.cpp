#include "services/TamselServices.h"

#include "core/Config.h"
#include "core/Settings.h"

TamselServices::TamselServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken),
      _tamselApis(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()), std::move(loginToken))
{
}

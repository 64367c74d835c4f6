#include "services/SkyvaultServices.h"

#include "core/Config.h"
#include "core/Settings.h"

SkyvaultServices::SkyvaultServices(Settings& settings, ::LoginToken loginToken)
    : _settings(settings), _loginToken(loginToken),
      _skyvaultApis(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()), std::move(loginToken))
{
}

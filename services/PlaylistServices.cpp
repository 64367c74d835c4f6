#include "services/PlaylistServices.h"

#include "core/Config.h"
#include "core/Settings.h"

PlaylistServices::PlaylistServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(std::move(loginToken)),
      _endpoint(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()))
{
}

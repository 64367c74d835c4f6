#include "services/PlaylistServices.h"

#include "core/Config.h"
#include "core/Settings.h"

PlaylistServices::PlaylistServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken),
      _playlistApis(Config::ForRegion(Config::OnlineApiUrls(), settings.Region()), std::move(loginToken))
{
}

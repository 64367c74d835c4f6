#pragma once
// The signed-in user's playlists and favourites, with the user's sign-in token.
#include "records/LoginToken.h"
#include "rest/PlaylistApis.h"

class Settings;

class PlaylistServices
{
public:
    // Fails when the settings' region has no main API address.
    PlaylistServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

private:
    ::LoginToken _loginToken;
    OnlineApis::PlaylistApis _playlistApis;
};

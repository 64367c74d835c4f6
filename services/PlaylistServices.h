#pragma once
// The signed-in user's playlists and favourites, with the user's sign-in token.
#include "records/LoginToken.h"

#include <QUrl>

class Settings;

class PlaylistServices
{
public:
    // Fails when the settings' region has no main API address.
    PlaylistServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }
    // The main API address of the region the service was built for.
    const QUrl& Endpoint() const { return _endpoint; }

private:
    ::LoginToken _loginToken;
    QUrl _endpoint;
};

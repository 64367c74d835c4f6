#pragma once
// The school's libraries and categories for the signed-in user. Built by the application
// object with the user's sign-in token, which it keeps until the service is released.
#include "records/LoginToken.h"
#include "rest/LibrariesApis.h"

class Settings;

class LibrariesServices
{
public:
    // The privacy level of a shared video or playlist.
    enum class PrivacyIds : qint32
    {
        Private = 1,
        School = 2,
        Public = 3
    };

    // Fails when the settings' region has no main API address.
    LibrariesServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

private:
    ::LoginToken _loginToken;
    OnlineApis::LibrariesApis _librariesApis;
};

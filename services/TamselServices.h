#pragma once
// The curriculum browser's tree and videos, with the user's sign-in token.
#include "records/LoginToken.h"
#include "rest/TamselApis.h"

class Settings;

class TamselServices
{
public:
    // Fails when the settings' region has no main API address.
    TamselServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

private:
    ::LoginToken _loginToken;
    OnlineApis::TamselApis _tamselApis;
};

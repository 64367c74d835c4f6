#pragma once
// Recorded television by region, channel and date, with the user's sign-in token.
#include "records/LoginToken.h"
#include "rest/SkyvaultApis.h"

class Settings;

class SkyvaultServices
{
public:
    // Fails when the settings' region has no main API address.
    SkyvaultServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

private:
    // Read again by its recorded-television look-ups.
    Settings& _settings;
    ::LoginToken _loginToken;
    OnlineApis::SkyvaultApis _skyvaultApis;
};

#pragma once
// Searches of the school's libraries for the signed-in user, with the user's sign-in token.
#include "records/LoginToken.h"
#include "rest/SearchApis.h"

class Settings;

class SearchServices
{
public:
    // Fails when the settings' region has no main API address.
    SearchServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

private:
    ::LoginToken _loginToken;
    OnlineApis::SearchApis _searchApis;
};

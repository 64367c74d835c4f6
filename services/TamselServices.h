#pragma once
// The curriculum browser's tree and videos, with the user's sign-in token.
#include "records/LoginToken.h"

#include <QUrl>

class Settings;

class TamselServices
{
public:
    // Fails when the settings' region has no main API address.
    TamselServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }
    // The main API address of the region the service was built for.
    const QUrl& Endpoint() const { return _endpoint; }

private:
    ::LoginToken _loginToken;
    QUrl _endpoint;
};

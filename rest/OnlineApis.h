#pragma once
// The clients of the main regional API share these constants and the bearer header. The
// client classes themselves (SearchApis, LibrariesApis, PlaylistApis, SkyvaultApis,
// TamselApis, PemberluxTVApis, LoginApis, UserApis) live in this namespace, one file pair each.
#include "records/LoginToken.h"
#include "rest/RestApi.h"

namespace OnlineApis {

inline const QString ApiVersion = QStringLiteral("v1");
inline const QString MimeJson = QStringLiteral("application/json");

// ("Authorization", "Bearer "): the token is appended per client or per call. A null token
// leaves the bare scheme.
inline const RestHeader& _authorizationHeader = RestApi::BEARER_SCHEME;

inline RestHeader BearerHeader(const QString& accessToken)
{
    return RestApi::BearerHeader(accessToken);
}

// The clients that act as the signed-in user: each keeps the token it was given for its
// whole life and sends "Authorization: Bearer " + its access_token with every call.
class SignedInApi : public RestApi
{
protected:
    // FormatException when the endpoint text is not an absolute address.
    SignedInApi(const QString& endpointText, LoginToken loginToken)
        : RestApi(endpointText), _loginToken(std::move(loginToken))
    {
    }

    void SetDefaultPropertiesForClient(RestClient& client) const override
    {
        client.AddDefaultHeader(BearerHeader(_loginToken.access_token));
    }

    LoginToken _loginToken;
};

} // namespace OnlineApis

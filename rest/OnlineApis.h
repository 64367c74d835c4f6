#pragma once
// The clients of the main regional API share these constants and the bearer header. The
// client classes themselves (SearchApis, LibrariesApis, PlaylistApis, SkyvaultApis,
// TamselApis, PemberluxTVApis, LoginApis, UserApis) live in this namespace, one file pair each.
#include "rest/RestClient.h"

namespace OnlineApis {

inline const QString ApiVersion = QStringLiteral("v1");
inline const QString MimeJson = QStringLiteral("application/json");

// ("Authorization", "Bearer "): the token is appended per client or per call. A null token
// leaves the bare scheme.
inline const RestHeader _authorizationHeader{QStringLiteral("Authorization"), QStringLiteral("Bearer ")};

inline RestHeader BearerHeader(const QString& accessToken)
{
    return {_authorizationHeader.Name, _authorizationHeader.Value + accessToken};
}

} // namespace OnlineApis

#pragma once
// The current user, the master token and the password reset on the main API of the user's
// region. The bearer token is a per-call argument: the client itself carries none.
#include "records/MasterAuthResponse.h"
#include "records/OnlineUser.h"
#include "rest/OnlineApis.h"

#include <memory>
#include <optional>

namespace OnlineApis {

class UserApis : public RestApi
{
public:
    // FormatException when the endpoint text is not an absolute address.
    explicit UserApis(const QString& endpointText);

    // A rejected token (HTTP 401) is UnauthorizedAccessException: the caller signs the user out.
    QCoro::Task<std::shared_ptr<OnlineUser>> GetCurrentUser(const QString& accessToken,
                                                            CancellationToken cancellationToken = {}) const;
    // HTTP 401 as for GetCurrentUser.
    QCoro::Task<std::optional<MasterAuthResponse>>
    GetMasterToken(const QString& accessToken, CancellationToken cancellationToken = {}) const;
    QCoro::Task<void> ResetPassword(const QString& userName, CancellationToken cancellationToken = {}) const;
};

} // namespace OnlineApis

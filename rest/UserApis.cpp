#include "rest/UserApis.h"

namespace OnlineApis {

UserApis::UserApis(const QString& endpointText) : RestApi(endpointText) {}

QCoro::Task<std::shared_ptr<OnlineUser>> UserApis::GetCurrentUser(const QString& accessToken,
                                                                  CancellationToken cancellationToken) const
{
    RestRequest request("GET", QStringLiteral("v1/users/current"));
    request.AddHeader(BearerHeader(accessToken));
    co_return co_await Send<std::shared_ptr<OnlineUser>>(
        std::move(request), cancellationToken, RestDecode::StatusRules{.unauthorizedIsDenied = true});
}

QCoro::Task<std::optional<MasterAuthResponse>>
UserApis::GetMasterToken(const QString& accessToken, CancellationToken cancellationToken) const
{
    RestRequest request("POST", QStringLiteral("v1/mastertoken"));
    request.AddHeader(BearerHeader(accessToken));
    co_return co_await Send<MasterAuthResponse>(std::move(request), cancellationToken,
                                                RestDecode::StatusRules{.unauthorizedIsDenied = true});
}

QCoro::Task<void> UserApis::ResetPassword(const QString& userName, CancellationToken cancellationToken) const
{
    RestRequest request("POST", RestArgs::Format(RestArgs::WithVersion(
                                                     ApiVersion, QStringLiteral("/users/{0}/resetpassword")),
                                                 {RestArgs::EscapeSegment(userName)}));
    co_await SendWithoutResult(std::move(request), cancellationToken);
}

} // namespace OnlineApis

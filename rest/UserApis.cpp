#include "rest/UserApis.h"

#include "rest/RestDecode.h"

namespace OnlineApis {

UserApis::UserApis(const QString& endpointText) : _client(endpointText, RestClient::DEFAULT_TIMEOUT) {}

QCoro::Task<std::shared_ptr<OnlineUser>> UserApis::GetCurrentUser(const QString& accessToken,
                                                                  CancellationToken cancellationToken) const
{
    RestRequest request("GET", QStringLiteral("v1/users/current"));
    const RestHeader bearer = BearerHeader(accessToken);
    request.AddHeader(bearer.Name, bearer.Value);
    return RestDecode::Send<std::shared_ptr<OnlineUser>>(
        _client, std::move(request), std::move(cancellationToken),
        RestDecode::StatusRules{.unauthorizedIsDenied = true});
}

QCoro::Task<std::optional<MasterAuthResponse>>
UserApis::GetMasterToken(const QString& accessToken, CancellationToken cancellationToken) const
{
    RestRequest request("POST", QStringLiteral("v1/mastertoken"));
    const RestHeader bearer = BearerHeader(accessToken);
    request.AddHeader(bearer.Name, bearer.Value);
    return RestDecode::Send<MasterAuthResponse>(_client, std::move(request), std::move(cancellationToken),
                                                RestDecode::StatusRules{.unauthorizedIsDenied = true});
}

QCoro::Task<void> UserApis::ResetPassword(const QString& userName, CancellationToken cancellationToken) const
{
    RestRequest request("POST", RestArgs::Format(RestArgs::WithVersion(
                                                     ApiVersion, QStringLiteral("/users/{0}/resetpassword")),
                                                 {RestArgs::Escape(userName)}));
    return RestDecode::SendWithoutResult(_client, std::move(request), std::move(cancellationToken));
}

} // namespace OnlineApis

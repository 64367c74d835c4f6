#include "rest/LoginApis.h"

#include "rest/RestDecode.h"

namespace OnlineApis {

namespace {

// HTTP 400 is the grant's error answer: the service's way of saying the credentials are wrong.
QCoro::Task<std::optional<LoginToken>> SendPasswordGrant(RestClient client, RestRequest request,
                                                         CancellationToken cancellationToken)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), std::move(cancellationToken));
    if (response.StatusCode == 400)
        co_return std::nullopt;
    response.EnsureSuccessStatusCode();
    co_return RestDecode::Decode<LoginToken>(response);
}

const QString AUTHORIZE_ADDRESS = QStringLiteral("v1/authorize");

} // namespace

LoginApis::LoginApis(const QString& endpointText) : _client(endpointText, RestClient::DEFAULT_TIMEOUT) {}

QCoro::Task<std::optional<LoginToken>> LoginApis::Login(const QString& userName, const QString& password,
                                                        CancellationToken cancellationToken) const
{
    RestRequest request("POST", AUTHORIZE_ADDRESS);
    request.SetFormContent({GrantTypeHeader, {UsernameHeaderKey, userName}, {PasswordHeaderKey, password}});
    return SendPasswordGrant(_client, std::move(request), std::move(cancellationToken));
}

QCoro::Task<std::optional<LoginToken>> LoginApis::LoginAsGuest(const QString& subDomain,
                                                               CancellationToken cancellationToken) const
{
    RestRequest request("POST", AUTHORIZE_ADDRESS);
    request.AddHeader(XPsuedoSubdomainKey, subDomain);
    request.SetFormContent({GrantTypeHeader});
    return RestDecode::Send<LoginToken>(_client, std::move(request), std::move(cancellationToken));
}

QCoro::Task<std::optional<QList<SchoolLoginUri>>>
LoginApis::GetSchoolLoginUrisByUsername(const QString& userName, CancellationToken cancellationToken) const
{
    RestRequest request("GET", RestArgs::Format(QStringLiteral("v1/users/logins?username={0}"),
                                                {RestArgs::Escape(userName)}));
    return RestDecode::Send<QList<SchoolLoginUri>>(_client, std::move(request), std::move(cancellationToken));
}

QCoro::Task<std::optional<QList<RequestIPSchool>>>
LoginApis::GetSchoolsFromRequestIP(CancellationToken cancellationToken) const
{
    return RestDecode::Send<QList<RequestIPSchool>>(
        _client, RestRequest("GET", QStringLiteral("v1/schools/requestip")), std::move(cancellationToken));
}

QCoro::Task<void> LoginApis::ResetPassword(const QString& userName, CancellationToken cancellationToken) const
{
    RestRequest request(
        "POST", RestArgs::Format(QStringLiteral("v1/users/{0}/resetpassword"), {RestArgs::Escape(userName)}));
    return RestDecode::SendWithoutResult(_client, std::move(request), std::move(cancellationToken));
}

} // namespace OnlineApis

/*
 * Signs users in and answers the look-ups that come before a sign-in. Both grants post a form to
 * the same address and decode a LoginToken; they differ in the fields and headers sent and in how
 * a refusal is reported. The client takes no token, since these calls are made before there is
 * one.
 */
#include "rest/LoginApis.h"

namespace OnlineApis {

namespace {

const QString AUTHORIZE_ADDRESS = QStringLiteral("v1/authorize");

} // namespace

LoginApis::LoginApis(const QString& endpointText) : RestApi(endpointText) {}

// The strings come by reference and are read only before the first co_await; a later use would
// need a copy, as the caller's strings may be gone by then.
QCoro::Task<std::optional<LoginToken>> LoginApis::Login(const QString& userName, const QString& password,
                                                        CancellationToken cancellationToken) const
{
    RestRequest request("POST", AUTHORIZE_ADDRESS);
    request.SetFormContent({GrantTypeHeader, {UsernameHeaderKey, userName}, {PasswordHeaderKey, password}});
    // The raw response is fetched, in place of a decoded Send, so that status 400 can be told
    // apart before EnsureSuccessStatusCode treats it as an error.
    const RestResponse response = co_await SendForResponse(std::move(request), cancellationToken);
    // HTTP 400 is the grant's error answer: the service's way of saying the credentials are wrong.
    if (response.StatusCode == 400)
        co_return std::nullopt;
    response.EnsureSuccessStatusCode();
    co_return RestDecode::Decode<LoginToken>(response);
}

QCoro::Task<std::optional<LoginToken>> LoginApis::LoginAsGuest(const QString& subDomain,
                                                               CancellationToken cancellationToken) const
{
    RestRequest request("POST", AUTHORIZE_ADDRESS);
    // The header alone names the school: the form holds just the grant_type field, with no user
    // name or password.
    request.AddHeader(XPsuedoSubdomainKey, subDomain);
    request.SetFormContent({GrantTypeHeader});
    co_return co_await Send<LoginToken>(std::move(request), cancellationToken);
}

QCoro::Task<std::optional<QList<SchoolLoginUri>>>
LoginApis::GetSchoolLoginUrisByUsername(const QString& userName, CancellationToken cancellationToken) const
{
    RestRequest request("GET", RestArgs::Format(QStringLiteral("v1/users/logins?username={0}"),
                                                {RestArgs::Escape(userName)}));
    co_return co_await Send<QList<SchoolLoginUri>>(std::move(request), cancellationToken);
}

QCoro::Task<std::optional<QList<RequestIPSchool>>>
LoginApis::GetSchoolsFromRequestIP(CancellationToken cancellationToken) const
{
    co_return co_await Send<QList<RequestIPSchool>>(
        RestRequest("GET", QStringLiteral("v1/schools/requestip")), cancellationToken);
}

QCoro::Task<void> LoginApis::ResetPassword(const QString& userName, CancellationToken cancellationToken) const
{
    // The user name is part of the path here, so it takes EscapeSegment, while the login look-up
    // sends it as a query value.
    RestRequest request("POST", RestArgs::Format(QStringLiteral("v1/users/{0}/resetpassword"),
                                                 {RestArgs::EscapeSegment(userName)}));
    co_await SendWithoutResult(std::move(request), cancellationToken);
}

} // namespace OnlineApis

#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/auth/FakeSsoSite.h"

namespace {

const QString GUEST_SCHOOLS = QStringLiteral("GuestSchools");
const QString SCHOOL_LOGINS = QStringLiteral("SchoolLogins");
const QString MASTER_CUSTOMERS = QStringLiteral("MasterCustomers");
const QString PASSWORD_RESETS = QStringLiteral("PasswordResets");

// The grant's error answer (OAuth 2.0): always HTTP 400.
void GrantError(FakeResponse& response, const QString& error, const QString& description)
{
    response.SetStatus(400);
    response.SetJson(
        QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("error_description"), description}});
}

void TokenAnswer(FakeResponse& response, const QString& token)
{
    response.SetJson(QJsonObject{{QStringLiteral("access_token"), token},
                                 {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                 {QStringLiteral("expires_in"), FakeAuthEndpoints::TOKEN_LIFETIME_SECONDS}});
}

void Authorize(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    if (!request.Header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        return GrantError(response, QStringLiteral("invalid_request"),
                          QStringLiteral("The request must be form-encoded."));
    if (request.FormField(QStringLiteral("grant_type")) != QLatin1String("password"))
        return GrantError(response, QStringLiteral("unsupported_grant_type"),
                          QStringLiteral("Only the password grant is supported."));
    if (request.HasHeader("x-psuedo-subdomain")) {
        const QString subDomain = QString::fromUtf8(request.Header("x-psuedo-subdomain"));
        if (!FakeAuthEndpoints::GuestUser(service.School(), subDomain))
            return GrantError(response, QStringLiteral("invalid_grant"),
                              QStringLiteral("The school does not offer guest access."));
        return TokenAnswer(response, FakeAuth::IssueGuestToken(subDomain));
    }
    const QString userName = request.FormField(QStringLiteral("username"));
    const QString password = request.FormField(QStringLiteral("password"));
    const QJsonObject* user = userName.isEmpty() ? nullptr : service.School().FindUser(userName);
    if (!user || password.isNull() || user->value(QLatin1String("Password")).toString() != password)
        return GrantError(response, QStringLiteral("invalid_grant"),
                          QStringLiteral("The user name or password is incorrect."));
    TokenAnswer(response, FakeAuth::IssueToken(user->value(QLatin1String("Username")).toString()));
}

// The schools whose sign-on domain is the domain of the user name.
void SchoolLogins(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const QString userName = request.QueryValue(QStringLiteral("username"));
    if (userName.isEmpty())
        return FakeApi::Error(response, 400, QStringLiteral("A user name is required."));
    const qsizetype at = userName.lastIndexOf(QLatin1Char('@'));
    const QString domain = at < 0 ? QString() : userName.mid(at + 1);
    QJsonArray answer;
    for (QJsonObject login : FakeApi::Objects(service.School(), SCHOOL_LOGINS)) {
        if (domain.isEmpty() ||
            login.value(QLatin1String("SsoDomain")).toString().compare(domain, Qt::CaseInsensitive) != 0)
            continue;
        QString url = login.value(QLatin1String("LoginUrl")).toString();
        url.replace(QLatin1String("{Web}"), service.BaseUrl(FakeFamily::Web));
        login.insert(QStringLiteral("LoginUrl"), url);
        answer.append(login);
    }
    response.SetJson(answer);
}

// Every request comes from the loopback address, which all guest schools of the seed serve.
void RequestIpSchools(FakeService& service, const FakeRequest&, FakeResponse& response)
{
    QJsonArray answer;
    for (const QJsonObject& school : FakeApi::Objects(service.School(), GUEST_SCHOOLS)) {
        if (school.value(QLatin1String("AllowGuests")).toBool())
            answer.append(
                QJsonObject{{QStringLiteral("schoolName"), school.value(QLatin1String("schoolName"))},
                            {QStringLiteral("subDomain"), school.value(QLatin1String("subDomain"))}});
    }
    response.SetJson(answer);
}

// Answers alike for known and unknown names, so the call tells nobody which accounts exist.
void ResetPassword(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* user = service.School().FindUser(request.Param(QStringLiteral("name")));
    if (user)
        FakeApi::Append(service.School(), PASSWORD_RESETS,
                        QJsonObject{{QStringLiteral("Username"), user->value(QLatin1String("Username"))}});
    response.SetStatus(200);
}

void CurrentUser(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto user = FakeAuth::BearerUser(request, service);
    if (!user)
        return FakeApi::Error(response, 401,
                              QStringLiteral("Authorization has been denied for this request."));
    response.SetJson(FakeApi::Without(*user, {QStringLiteral("Password")}));
}

void MasterToken(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto identity = FakeAuth::Read(FakeAuth::BearerToken(request));
    if (!FakeAuth::IsValidBearer(request, service) || !identity)
        return FakeApi::Error(response, 401,
                              QStringLiteral("Authorization has been denied for this request."));
    response.SetJson(QJsonObject{{QStringLiteral("MasterToken"), FakeAuth::IssueMasterToken(*identity)}});
}

// A master token opens only its own school's customer.
void MasterCustomer(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto user = FakeAuth::BearerUser(request, service, true);
    if (!user)
        return FakeApi::Error(response, 401,
                              QStringLiteral("Authorization has been denied for this request."));
    bool ok = false;
    const int crmId = request.QueryValue(QStringLiteral("crmid")).toInt(&ok);
    if (!ok)
        return FakeApi::Error(response, 400, QStringLiteral("crmid must be a number."));
    if (user->value(QLatin1String("CrmId")).toInt() != crmId)
        return FakeApi::Error(response, 403, QStringLiteral("The customer is not the token's school."));
    for (const QJsonObject& customer : FakeApi::Objects(service.School(), MASTER_CUSTOMERS)) {
        if (customer.value(QLatin1String("CrmId")).toInt() == crmId)
            return response.SetJson(customer);
    }
    FakeApi::Error(response, 404, QStringLiteral("No customer has that CRM number."));
}

} // namespace

void FakeAuthEndpoints::Install(FakeService& service)
{
    // Each handler checks what it takes: a password, a bearer token or a master token.
    const FakeRoutes routes(service, FakeFamily::MainApi);
    routes.Add("POST", QStringLiteral("/v1/authorize"), &Authorize);
    routes.Add("GET", QStringLiteral("/v1/users/logins"), &SchoolLogins);
    routes.Add("GET", QStringLiteral("/v1/schools/requestip"), &RequestIpSchools);
    routes.Add("POST", QStringLiteral("/v1/users/{name}/resetpassword"), &ResetPassword);
    routes.Add("GET", QStringLiteral("/v1/users/current"), &CurrentUser);
    routes.Add("POST", QStringLiteral("/v1/mastertoken"), &MasterToken);
    routes.On(FakeFamily::MasterApi).Add("GET", QStringLiteral("/v1/customers"), &MasterCustomer);
    FakeSsoSite::Install(service);
}

std::optional<QJsonObject> FakeAuthEndpoints::GuestUser(const FakeSchool& school, const QString& subDomain)
{
    if (subDomain.isEmpty())
        return std::nullopt;
    for (const QJsonObject& guestSchool : FakeApi::Objects(school, GUEST_SCHOOLS)) {
        if (guestSchool.value(QLatin1String("subDomain"))
                    .toString()
                    .compare(subDomain, Qt::CaseInsensitive) == 0 &&
            guestSchool.value(QLatin1String("AllowGuests")).toBool() &&
            guestSchool.value(QLatin1String("GuestUser")).isObject())
            return guestSchool.value(QLatin1String("GuestUser")).toObject();
    }
    return std::nullopt;
}

QStringList FakeAuthEndpoints::PasswordResets(FakeService& service)
{
    const auto lock = service.LockState();
    QStringList names;
    for (const QJsonObject& reset : FakeApi::Objects(service.School(), PASSWORD_RESETS))
        names.append(reset.value(QLatin1String("Username")).toString());
    return names;
}

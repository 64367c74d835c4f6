#pragma once
// Sign-in against the main API of the user's region: the password and guest grants, and the
// look-ups that lead a user to the school's single sign-on or guest account.
#include "records/LoginToken.h"
#include "records/RequestIPSchool.h"
#include "records/SchoolLoginUri.h"
#include "rest/OnlineApis.h"

#include <QPair>
#include <optional>

namespace OnlineApis {

class LoginApis : public RestApi
{
public:
    // First field of both sign-in forms.
    static inline const QPair<QString, QString> GrantTypeHeader{QStringLiteral("grant_type"),
                                                                QStringLiteral("password")};
    static inline const QString UsernameHeaderKey = QStringLiteral("username");
    static inline const QString PasswordHeaderKey = QStringLiteral("password");
    static inline const QString XPsuedoSubdomainKey = QStringLiteral("x-psuedo-subdomain");

    // FormatException when the endpoint text is not an absolute address.
    explicit LoginApis(const QString& endpointText);

    // The password grant. Wrong credentials (HTTP 400) give no token and no error.
    QCoro::Task<std::optional<LoginToken>> Login(const QString& userName, const QString& password,
                                                 CancellationToken cancellationToken = {}) const;
    // The school's guest account, named by its sub-domain. A refusal is an HTTP request error.
    QCoro::Task<std::optional<LoginToken>> LoginAsGuest(const QString& subDomain,
                                                        CancellationToken cancellationToken = {}) const;
    QCoro::Task<std::optional<QList<SchoolLoginUri>>>
    GetSchoolLoginUrisByUsername(const QString& userName, CancellationToken cancellationToken = {}) const;
    // The schools that match the device's network address.
    QCoro::Task<std::optional<QList<RequestIPSchool>>>
    GetSchoolsFromRequestIP(CancellationToken cancellationToken = {}) const;
    QCoro::Task<void> ResetPassword(const QString& userName, CancellationToken cancellationToken = {}) const;
};

} // namespace OnlineApis

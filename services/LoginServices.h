#pragma once
// Signing in: a user name and password, a school's guest account or a single-sign-on access
// token becomes a complete sign-in record, kept as the settings' cached sign-in record. Also
// the sign-in page's look-ups, sign-out, and the per-user first-use marker (the user's
// folder in the local folder, which is also the root of the user's offline data).
#include "core/Settings.h"
#include "platform/system/Cancellation.h"
#include "records/OnlineUser.h"
#include "records/RequestIPSchool.h"
#include "records/SchoolLoginUri.h"
#include "records/UserLoginDetail.h"
#include "rest/LoginApis.h"
#include "services/UserServices.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class LoginServices
{
public:
    // Reads the region once: ArgumentNullException when it is null (or no user service is
    // given), ArgumentException when the endpoint table has no entry for it.
    LoginServices(Settings& settings, std::shared_ptr<UserServices> userServices);

    // True when signed in and the record stored; false when no token (wrong credentials)
    // or no user came back, and then nothing is stored.
    QCoro::Task<bool> Login(CancellationToken token, QString userName, QString password);
    // As Login; a refusal of the guest account is an HTTP request error.
    QCoro::Task<bool> LoginAsGuest(CancellationToken token, QString subDomain);
    // The signed-in user of a token that the single-sign-on page handed back; null when the
    // service knows no user for it.
    QCoro::Task<std::shared_ptr<OnlineUser>> AutoLoginFromToken(CancellationToken token, QString accessToken);
    // Clears the cached sign-in record; remembered credentials and the user's folder stay.
    void Logout();

    QCoro::Task<std::optional<QList<SchoolLoginUri>>> GetSchoolLoginUrisByUsername(CancellationToken token,
                                                                                   QString userName);
    QCoro::Task<std::optional<QList<RequestIPSchool>>> GetSchoolsFromRequestIP(CancellationToken token);

    std::optional<UserLoginDetail> LoggedInUserDetail() const;
    bool HasCachedLoggedInUserDetail() const;

    // The REST client, for the callers that use it directly.
    const OnlineApis::LoginApis& GetLoginApis() const { return _loginApis; }

    // True when the local folder holds no item for that user name (see UserFolders for how
    // a name maps to its folder). A name that cannot name a folder is ArgumentException.
    static QCoro::Task<bool> IsUserLoggedInFirstTimeInApp(QString userName);
    // Completes with the user's folder, created when missing; an existing one is left as it is.
    static QCoro::Task<QString> RegisterUserLoggedInFirstTimeInApp(QString userName);

private:
    // The steps after the token answer, shared by the three sign-ins.
    static QCoro::Task<std::shared_ptr<OnlineUser>> CompleteSignIn(std::shared_ptr<UserServices> userServices,
                                                                   QPointer<Settings> settings,
                                                                   CancellationToken token,
                                                                   LoginToken loginToken, bool isGuest);
    static QCoro::Task<bool> LoginWith(OnlineApis::LoginApis loginApis,
                                       std::shared_ptr<UserServices> userServices,
                                       QPointer<Settings> settings, CancellationToken token, QString userName,
                                       QString password);
    static QCoro::Task<bool> LoginAsGuestWith(OnlineApis::LoginApis loginApis,
                                              std::shared_ptr<UserServices> userServices,
                                              QPointer<Settings> settings, CancellationToken token,
                                              QString subDomain);

    OnlineApis::LoginApis _loginApis;
    std::shared_ptr<UserServices> _userServices;
    QPointer<Settings> _settings;
};

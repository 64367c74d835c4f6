/*
 * Turns three kinds of sign-in into one stored record: a token is obtained or handed in, then
 * CompleteSignIn asks the user service for the user behind it and writes both to the settings. The
 * sign-in methods copy the members they need into static coroutines, so a sign-in under way does
 * not depend on this object staying alive. Sign-out and the cached-record queries work on that
 * same record in the settings, while the first-use pair works on the user's folder alone.
 */
#include "services/LoginServices.h"

#include "core/UserFolders.h"
#include "platform/system/Errors.h"
#include "services/RegionalEndpoints.h"

namespace {

// QPointer turns null once the settings object is destroyed, so access goes through this check and
// ends in an exception instead of a null dereference.
Settings& Require(const QPointer<Settings>& settings)
{
    if (!settings)
        throw ObjectDisposedException(QStringLiteral("Settings"));
    return *settings;
}

} // namespace

LoginServices::LoginServices(Settings& settings, std::shared_ptr<UserServices> userServices)
    : _loginApis(RegionalEndpoints::OnlineApiUrl(settings)), _userServices(std::move(userServices)),
      _settings(&settings)
{
    // The parameter has already been moved from, so the check has to look at the member. The
    // endpoint look-up in the initialiser list runs earlier, so its failure wins when both
    // arguments are bad.
    if (!_userServices)
        throw ArgumentNullException(QStringLiteral("userServices"));
}

QCoro::Task<bool> LoginServices::Login(CancellationToken token, QString userName, QString password)
{
    return LoginWith(_loginApis, _userServices, _settings, std::move(token), std::move(userName),
                     std::move(password));
}

QCoro::Task<bool> LoginServices::LoginAsGuest(CancellationToken token, QString subDomain)
{
    return LoginAsGuestWith(_loginApis, _userServices, _settings, std::move(token), std::move(subDomain));
}

QCoro::Task<std::shared_ptr<OnlineUser>> LoginServices::AutoLoginFromToken(CancellationToken token,
                                                                           QString accessToken)
{
    // The single-sign-on page hands back the access token alone.
    LoginToken loginToken;
    loginToken.access_token = std::move(accessToken);
    return CompleteSignIn(_userServices, _settings, std::move(token), std::move(loginToken), false);
}

void LoginServices::Logout()
{
    Require(_settings).SetCachedUserLoginDetail(std::nullopt);
}

QCoro::Task<std::optional<QList<SchoolLoginUri>>>
LoginServices::GetSchoolLoginUrisByUsername(CancellationToken token, QString userName)
{
    return _loginApis.GetSchoolLoginUrisByUsername(userName, std::move(token));
}

QCoro::Task<std::optional<QList<RequestIPSchool>>>
LoginServices::GetSchoolsFromRequestIP(CancellationToken token)
{
    return _loginApis.GetSchoolsFromRequestIP(std::move(token));
}

std::optional<UserLoginDetail> LoginServices::LoggedInUserDetail() const
{
    return Require(_settings).CachedUserLoginDetail();
}

bool LoginServices::HasCachedLoggedInUserDetail() const
{
    return LoggedInUserDetail().has_value();
}

// Asking creates nothing: the answer stays true until RegisterUserLoggedInFirstTimeInApp has made
// the folder, so a caller that needs both must ask first.
QCoro::Task<bool> LoginServices::IsUserLoggedInFirstTimeInApp(QString userName)
{
    co_return !UserFolders::ItemExists(userName);
}

QCoro::Task<QString> LoginServices::RegisterUserLoggedInFirstTimeInApp(QString userName)
{
    co_return UserFolders::OpenOrCreate(userName);
}

QCoro::Task<std::shared_ptr<OnlineUser>>
LoginServices::CompleteSignIn(std::shared_ptr<UserServices> userServices, QPointer<Settings> settings,
                              CancellationToken token, LoginToken loginToken, bool isGuest)
{
    // The access token is read here and moved into the record further down, so this request has to
    // come before that move.
    std::shared_ptr<OnlineUser> user = co_await userServices->GetCurrentUser(token, loginToken.access_token);
    if (!user)
        co_return std::shared_ptr<OnlineUser>();

    // Whatever the service sent, only a guest sign-in makes a guest.
    user->SetIsGuestUser(isGuest);
    // A guest is shown under the school: with the school name "Hill School" the user becomes
    // "Guest user" "Hill School".
    if (isGuest) {
        user->SetFirstName(QStringLiteral("Guest user"));
        user->SetSurname(user->SchoolName());
    }
    UserLoginDetail detail;
    detail.User = user;
    detail.LoginToken = std::move(loginToken);
    // The settings may have been destroyed while the request was pending. This then throws, so the
    // sign-in fails with an exception rather than false, even though the service had answered.
    Require(settings).SetCachedUserLoginDetail(detail);
    co_return user;
}

QCoro::Task<bool> LoginServices::LoginWith(OnlineApis::LoginApis loginApis,
                                           std::shared_ptr<UserServices> userServices,
                                           QPointer<Settings> settings, CancellationToken token,
                                           QString userName, QString password)
{
    // The cancellation token is passed as a copy because the user request below needs it again.
    const std::optional<LoginToken> loginToken = co_await loginApis.Login(userName, password, token);
    if (!loginToken)
        co_return false;
    const auto user = co_await CompleteSignIn(std::move(userServices), std::move(settings), std::move(token),
                                              *loginToken, false);
    co_return user != nullptr;
}

QCoro::Task<bool> LoginServices::LoginAsGuestWith(OnlineApis::LoginApis loginApis,
                                                  std::shared_ptr<UserServices> userServices,
                                                  QPointer<Settings> settings, CancellationToken token,
                                                  QString subDomain)
{
    const std::optional<LoginToken> loginToken = co_await loginApis.LoginAsGuest(subDomain, token);
    if (!loginToken)
        co_return false;
    const auto user = co_await CompleteSignIn(std::move(userServices), std::move(settings), std::move(token),
                                              *loginToken, true);
    co_return user != nullptr;
}

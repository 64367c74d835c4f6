/*
 * Constructs the application's services and forwards a few asynchronous calls to them. Each
 * factory builds a new object on every call and remembers nothing, so reuse and lifetime are up to
 * whoever holds the returned pointer. The forwarding coroutines take their service by shared
 * pointer, which keeps it alive while the call is pending.
 */
#include "services/AppServices.h"

#include "core/App.h"
#include "services/AnalyticsServices.h"
#include "services/LibrariesServices.h"
#include "services/LocalCacheService.h"
#include "services/LocalStorageServices.h"
#include "services/LoginServices.h"
#include "services/PemberluxTVServices.h"
#include "services/PlaylistServices.h"
#include "services/PushNotificationsServices.h"
#include "services/SearchServices.h"
#include "services/SkyvaultServices.h"
#include "services/TamselServices.h"
#include "services/UploadServices.h"
#include "services/UserServices.h"
#include "services/WebPlayerServices.h"

void AppServices::Install()
{
    // Ownership goes to the application object; no pointer to the instance is kept here.
    App::InstallServices(std::make_unique<AppServices>());
}

std::shared_ptr<UserServices> AppServices::NewUserServices(Settings& settings)
{
    return std::make_shared<UserServices>(settings);
}

std::shared_ptr<LoginServices> AppServices::NewLoginServices(Settings& settings,
                                                             std::shared_ptr<UserServices> userServices)
{
    // The caller's user service is passed on instead of a second one being built, so both sides
    // work with the same instance.
    return std::make_shared<LoginServices>(settings, std::move(userServices));
}

std::shared_ptr<LibrariesServices> AppServices::NewLibrariesServices(Settings& settings,
                                                                     const LoginToken& loginToken)
{
    // LibrariesServices takes the token by value and so holds its own copy. After a new login it
    // has to be built again to use the new token.
    return std::make_shared<LibrariesServices>(settings, loginToken);
}

std::shared_ptr<WebPlayerServices> AppServices::NewWebPlayerServices()
{
    return std::make_shared<WebPlayerServices>();
}

std::shared_ptr<PlaylistServices> AppServices::NewPlaylistServices(Settings& settings,
                                                                   const LoginToken& loginToken)
{
    return std::make_shared<PlaylistServices>(settings, loginToken);
}

std::shared_ptr<PemberluxTVServices> AppServices::NewPemberluxTVServices(Settings& settings)
{
    return std::make_shared<PemberluxTVServices>(settings);
}

std::shared_ptr<SkyvaultServices> AppServices::NewSkyvaultServices(Settings& settings,
                                                                   const LoginToken& loginToken)
{
    return std::make_shared<SkyvaultServices>(settings, loginToken);
}

std::shared_ptr<TamselServices> AppServices::NewTamselServices(Settings& settings,
                                                               const LoginToken& loginToken)
{
    return std::make_shared<TamselServices>(settings, loginToken);
}

std::shared_ptr<LocalStorageServices>
AppServices::NewLocalStorageServices(const QString& username,
                                     std::shared_ptr<LocalCacheService> localCacheService)
{
    // Built for one user name, with the cache service handed in; another user needs another
    // instance.
    return std::make_shared<LocalStorageServices>(username, std::move(localCacheService));
}

std::shared_ptr<AnalyticsServices> AppServices::NewAnalyticsServices(Settings& settings)
{
    // The constructor picks the region's address and account and can fail. That failure passes
    // straight through to the caller of this factory.
    return std::make_shared<AnalyticsServices>(settings);
}

std::shared_ptr<SearchServices> AppServices::NewSearchServices(Settings& settings,
                                                               const LoginToken& loginToken)
{
    return std::make_shared<SearchServices>(settings, loginToken);
}

std::shared_ptr<UploadServices> AppServices::NewUploadServices(Settings& settings)
{
    return std::make_shared<UploadServices>(settings);
}

std::shared_ptr<PushNotificationsServices> AppServices::NewPushNotificationsServices(
    const QString& region, const std::optional<UserLoginDetail>& userLoginDetail, Settings& settings)
{
    // The login detail may be absent and is passed on in that state; nothing is filled in for it
    // here.
    return std::make_shared<PushNotificationsServices>(region, userLoginDetail, settings);
}

std::shared_ptr<LocalCacheService> AppServices::NewLocalCacheService(Settings& settings)
{
    return std::make_shared<LocalCacheService>(settings);
}

QCoro::Task<std::shared_ptr<OnlineUser>>
AppServices::GetCurrentUser(std::shared_ptr<UserServices> userServices, CancellationToken cancellationToken,
                            QString accessToken)
{
    // The service stays alive until its answer is in, whatever happens to its slot meanwhile.
    co_return co_await userServices->GetCurrentUser(std::move(cancellationToken), std::move(accessToken));
}

QCoro::Task<void> AppServices::AppSubscribe(std::shared_ptr<PushNotificationsServices> services,
                                            CancellationToken cancellationToken, QString channelUri)
{
    // Awaiting matters here. The pointer lives in this coroutine's frame until the inner call
    // ends; returning the inner task directly would release it as soon as this function returned,
    // and the service could be destroyed while its own coroutine still ran.
    co_await services->AppSubscribe(std::move(cancellationToken), std::move(channelUri));
}

QCoro::Task<void> AppServices::AppUnsubscribe(std::shared_ptr<PushNotificationsServices> services,
                                              CancellationToken cancellationToken, QString channelUri)
{
    // Awaited for the same reason as in AppSubscribe: the frame holds the service until the
    // request is finished.
    co_await services->AppUnsubscribe(std::move(cancellationToken), std::move(channelUri));
}

QCoro::Task<void> AppServices::ReattachAllDownloadsForAllUsers()
{
    // The task can be returned directly because the function is static: there is no service object
    // to keep alive.
    return LocalStorageServices::ReattachAllDownloadsForAllUsers();
}

#pragma once
// How the application object makes its services and runs the few service operations its
// launch and sign-in transitions need. The services live in a layer above this one, so the
// application cannot name their constructors; the services layer implements this interface
// and installs it at start-up (App::InstallServices). Each factory builds exactly the
// instance the matching App accessor describes; a factory that fails throws and leaves its
// slot empty.
#include "platform/system/Cancellation.h"
#include "records/LoginToken.h"
#include "records/OnlineUser.h"
#include "records/UserLoginDetail.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Settings;
class UserServices;
class LoginServices;
class LibrariesServices;
class WebPlayerServices;
class PlaylistServices;
class PemberluxTVServices;
class SkyvaultServices;
class TamselServices;
class LocalStorageServices;
class AnalyticsServices;
class SearchServices;
class UploadServices;
class PushNotificationsServices;
class LocalCacheService;

class IAppServices
{
public:
    virtual ~IAppServices() = default;

    virtual std::shared_ptr<UserServices> NewUserServices(Settings& settings) = 0;
    virtual std::shared_ptr<LoginServices> NewLoginServices(Settings& settings,
                                                            std::shared_ptr<UserServices> userServices) = 0;
    virtual std::shared_ptr<LibrariesServices> NewLibrariesServices(Settings& settings,
                                                                    const LoginToken& loginToken) = 0;
    virtual std::shared_ptr<WebPlayerServices> NewWebPlayerServices() = 0;
    virtual std::shared_ptr<PlaylistServices> NewPlaylistServices(Settings& settings,
                                                                  const LoginToken& loginToken) = 0;
    virtual std::shared_ptr<PemberluxTVServices> NewPemberluxTVServices(Settings& settings) = 0;
    virtual std::shared_ptr<SkyvaultServices> NewSkyvaultServices(Settings& settings,
                                                                  const LoginToken& loginToken) = 0;
    virtual std::shared_ptr<TamselServices> NewTamselServices(Settings& settings,
                                                              const LoginToken& loginToken) = 0;
    virtual std::shared_ptr<LocalStorageServices>
    NewLocalStorageServices(const QString& username,
                            std::shared_ptr<LocalCacheService> localCacheService) = 0;
    virtual std::shared_ptr<AnalyticsServices> NewAnalyticsServices(Settings& settings) = 0;
    virtual std::shared_ptr<SearchServices> NewSearchServices(Settings& settings,
                                                              const LoginToken& loginToken) = 0;
    virtual std::shared_ptr<UploadServices> NewUploadServices(Settings& settings) = 0;
    virtual std::shared_ptr<PushNotificationsServices>
    NewPushNotificationsServices(const QString& region, const std::optional<UserLoginDetail>& userLoginDetail,
                                 Settings& settings) = 0;
    virtual std::shared_ptr<LocalCacheService> NewLocalCacheService(Settings& settings) = 0;

    // UserServices::GetCurrentUser.
    virtual QCoro::Task<std::shared_ptr<OnlineUser>>
    GetCurrentUser(std::shared_ptr<UserServices> userServices, CancellationToken cancellationToken,
                   QString accessToken) = 0;
    // PushNotificationsServices::AppSubscribe and AppUnsubscribe with the channel's address.
    virtual QCoro::Task<void> AppSubscribe(std::shared_ptr<PushNotificationsServices> services,
                                           CancellationToken cancellationToken, QString channelUri) = 0;
    virtual QCoro::Task<void> AppUnsubscribe(std::shared_ptr<PushNotificationsServices> services,
                                             CancellationToken cancellationToken, QString channelUri) = 0;
    // LocalStorageServices::ReattachAllDownloadsForAllUsers; never fails.
    virtual QCoro::Task<void> ReattachAllDownloadsForAllUsers() = 0;
};

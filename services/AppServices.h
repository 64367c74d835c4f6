#pragma once
// The application's services as the application object builds them: each factory is the
// service's own constructor with the arguments the accessor hands over.
#include "core/IAppServices.h"

class AppServices : public IAppServices
{
public:
    // Installs the services with the application object (App::InstallServices).
    static void Install();

    std::shared_ptr<UserServices> NewUserServices(Settings& settings) override;
    std::shared_ptr<LoginServices> NewLoginServices(Settings& settings,
                                                    std::shared_ptr<UserServices> userServices) override;
    std::shared_ptr<LibrariesServices> NewLibrariesServices(Settings& settings,
                                                            const LoginToken& loginToken) override;
    std::shared_ptr<WebPlayerServices> NewWebPlayerServices() override;
    std::shared_ptr<PlaylistServices> NewPlaylistServices(Settings& settings,
                                                          const LoginToken& loginToken) override;
    std::shared_ptr<PemberluxTVServices> NewPemberluxTVServices(Settings& settings) override;
    std::shared_ptr<SkyvaultServices> NewSkyvaultServices(Settings& settings,
                                                          const LoginToken& loginToken) override;
    std::shared_ptr<TamselServices> NewTamselServices(Settings& settings,
                                                      const LoginToken& loginToken) override;
    std::shared_ptr<LocalStorageServices>
    NewLocalStorageServices(const QString& username,
                            std::shared_ptr<LocalCacheService> localCacheService) override;
    std::shared_ptr<AnalyticsServices> NewAnalyticsServices(Settings& settings) override;
    std::shared_ptr<SearchServices> NewSearchServices(Settings& settings,
                                                      const LoginToken& loginToken) override;
    std::shared_ptr<UploadServices> NewUploadServices(Settings& settings) override;
    std::shared_ptr<PushNotificationsServices>
    NewPushNotificationsServices(const QString& region, const std::optional<UserLoginDetail>& userLoginDetail,
                                 Settings& settings) override;
    std::shared_ptr<LocalCacheService> NewLocalCacheService(Settings& settings) override;

    QCoro::Task<std::shared_ptr<OnlineUser>> GetCurrentUser(std::shared_ptr<UserServices> userServices,
                                                            CancellationToken cancellationToken,
                                                            QString accessToken) override;
    QCoro::Task<void> AppSubscribe(std::shared_ptr<PushNotificationsServices> services,
                                   CancellationToken cancellationToken, QString channelUri) override;
    QCoro::Task<void> AppUnsubscribe(std::shared_ptr<PushNotificationsServices> services,
                                     CancellationToken cancellationToken, QString channelUri) override;
    QCoro::Task<void> ReattachAllDownloadsForAllUsers() override;
};

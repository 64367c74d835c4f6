#pragma once
// The application's services as the application object builds them: one factory per entry
// of core/AppServiceList.h. A service whose constructor takes the settings and the accessor's
// argument (or only the argument) is built by the one generic factory; the few built
// otherwise say how in AppServices.cpp.
#include "core/IAppServices.h"

class AppServices : public IAppServices
{
public:
    // Installs the services with the application object (App::InstallServices).
    static void Install();

#define PEMBERLUX_SERVICE_FACTORY(Type, Accessor, Slot, Lifetime, ...)                                       \
    std::shared_ptr<Type> New(ServiceTag<Type>, AppContext& context __VA_OPT__(, )                           \
                                                    PEMBERLUX_SERVICE_PARAMETERS(__VA_ARGS__)) override;
    PEMBERLUX_APP_SERVICES(PEMBERLUX_SERVICE_FACTORY)
#undef PEMBERLUX_SERVICE_FACTORY

    QCoro::Task<std::shared_ptr<OnlineUser>> GetCurrentUser(std::shared_ptr<UserServices> userServices,
                                                            CancellationToken cancellationToken,
                                                            QString accessToken) override;
    QCoro::Task<void> AppSubscribe(std::shared_ptr<PushNotificationsServices> services,
                                   CancellationToken cancellationToken, QString channelUri) override;
    QCoro::Task<void> AppUnsubscribe(std::shared_ptr<PushNotificationsServices> services,
                                     CancellationToken cancellationToken, QString channelUri) override;
    QCoro::Task<void> ReattachAllDownloadsForAllUsers() override;
};

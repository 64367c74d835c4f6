#pragma once
// How the application's services are built, and the few service operations the launch and
// the sign-in transitions need. The services live in a layer above this one, so the
// application cannot name their constructors; the services layer implements this interface
// (services/AppServices) and installs it at start-up (App::InstallServices).
//
// There is one factory per entry of AppServiceList.h, told apart by its tag. Each builds the
// instance its accessor describes, from the context's settings and the accessor's argument;
// a factory that fails throws, and its slot stays empty.
#include "core/AppServiceList.h"
#include "platform/system/Cancellation.h"
#include "records/LoginToken.h"
#include "records/OnlineUser.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class AppContext;
PEMBERLUX_APP_SERVICES(PEMBERLUX_SERVICE_DECLARE_CLASS)

template <typename T> struct ServiceTag
{
};

class IAppServices
{
public:
    virtual ~IAppServices() = default;

#define PEMBERLUX_SERVICE_FACTORY(Type, Accessor, Slot, Lifetime, ...)                                       \
    virtual std::shared_ptr<Type> New(ServiceTag<Type>, AppContext& context __VA_OPT__(, )                   \
                                                            PEMBERLUX_SERVICE_PARAMETERS(__VA_ARGS__)) = 0;
    PEMBERLUX_APP_SERVICES(PEMBERLUX_SERVICE_FACTORY)
#undef PEMBERLUX_SERVICE_FACTORY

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

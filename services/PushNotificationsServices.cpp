/*
 * Wraps the notifications client so that calls carry the country code fixed at construction. Most
 * methods simply forward and let failures through. The count differs: CountOrZero turns failures
 * into 0, so a caller showing the number needs no error handling beyond cancellation.
 */
#include "services/PushNotificationsServices.h"

#include "core/Config.h"
#include "platform/system/Errors.h"

namespace {

// The match covers the whole string and ignores case: "gb" and "GB" give "UK", while "us" comes
// back as "us", its case unchanged.
QString CountryCode(const QString& region)
{
    if (region.compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("UK");
    return region;
}

// Called from the initialiser list, so a missing record throws before the client is built and no
// half-made object remains.
const UserLoginDetail& Require(const std::optional<UserLoginDetail>& userLoginDetail)
{
    if (!userLoginDetail)
        throw ArgumentNullException(QStringLiteral("userLoginDetail"));
    return *userLoginDetail;
}

} // namespace

PushNotificationsServices::PushNotificationsServices(const QString& region,
                                                     const std::optional<UserLoginDetail>& userLoginDetail,
                                                     Settings& settings)
    : _region(CountryCode(region)),
      _pushNotificationsApis(Config::NotificationUrl(), Require(userLoginDetail), settings.DeviceAppGuid())
{
}

QCoro::Task<QString> PushNotificationsServices::AppSubscribe(CancellationToken token, QString deviceToken)
{
    return _pushNotificationsApis.AppSubscribe(_region, deviceToken, std::move(token));
}

QCoro::Task<void> PushNotificationsServices::AppUnsubscribe(CancellationToken token, QString deviceToken)
{
    return _pushNotificationsApis.AppUnsubscribe(_region, deviceToken, std::move(token));
}

QCoro::Task<std::optional<QList<std::shared_ptr<PushNotificationData>>>>
PushNotificationsServices::GetAllNotifications(CancellationToken token)
{
    return _pushNotificationsApis.GetAllNotifications(_region, std::move(token));
}

QCoro::Task<void> PushNotificationsServices::UpdateStatus(PushNotificationStatusUpdateRequest request,
                                                          CancellationToken cancelToken)
{
    return _pushNotificationsApis.UpdateStatus(_region, request, std::move(cancelToken));
}

QCoro::Task<int> PushNotificationsServices::GetNotificationsCount(NotificationStatus type,
                                                                  CancellationToken cancelToken)
{
    return CountOrZero(_pushNotificationsApis, _region, type, std::move(cancelToken));
}

// A static coroutine with its own copies of the client and region, so a pending count does not
// rely on the service object still existing.
QCoro::Task<int> PushNotificationsServices::CountOrZero(PushNotificationsApis apis, QString region,
                                                        NotificationStatus type,
                                                        CancellationToken cancelToken)
{
    try {
        const std::optional<PushNotificationsCount> answer =
            co_await apis.GetNotificationsCount(region, type, cancelToken);
        // An empty answer also counts as 0, so the caller cannot tell it from a real count of
        // zero.
        co_return answer ? answer->Count : 0;
    } catch (const OperationCanceledException&) {
        // This handler must stay ahead of the general one; handlers are tried in order, and a
        // cancellation caught below would be reported as a count of 0.
        throw;
    } catch (const std::exception&) {
        co_return 0;
    }
}

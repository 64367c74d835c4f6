#include "rest/PushNotificationsApis.h"

namespace {

QString Versioned(const QString& pathTemplate)
{
    return RestArgs::WithVersion(PushNotificationsApis::ApiVersion, pathTemplate);
}

// The region is one of the fixed codes; escaping leaves those as they are and keeps a
// damaged setting from adding parameters of its own.
QString Region(const QString& region)
{
    return RestArgs::Escape(region);
}

const LoginToken& RequireToken(const UserLoginDetail& detail)
{
    if (!detail.LoginToken)
        throw ArgumentNullException(QStringLiteral("LoginToken"));
    return *detail.LoginToken;
}

// The missing token is reported before a bad endpoint text.
const QString& RequiringToken(const UserLoginDetail& detail, const QString& endpointText)
{
    RequireToken(detail);
    return endpointText;
}

} // namespace

PushNotificationsApis::PushNotificationsApis(const QString& endpointText,
                                             const UserLoginDetail& userLoginDetail,
                                             const QUuid& deviceAppGuid)
    : RestApi(RequiringToken(userLoginDetail, endpointText)), _userLoginDetail(userLoginDetail),
      _deviceAppGuid(RestArgs::Guid(deviceAppGuid))
{
}

void PushNotificationsApis::SetDefaultPropertiesForClient(RestClient& client) const
{
    client.SetTimeout(RestClient::SHORT_TIMEOUT);
    client.AddDefaultHeader(BearerHeader(_userLoginDetail.LoginToken->access_token));
}

QCoro::Task<QString> PushNotificationsApis::AppSubscribe(const QString& region, const QString& deviceToken,
                                                         CancellationToken cancellationToken) const
{
    SubscribeRequest body;
    body.DeviceToken = deviceToken;
    body.UniqueDeviceId = _deviceAppGuid;
    RestRequest request(
        "POST", RestArgs::Format(Versioned(QStringLiteral("/app/notifications/windows?countrycode={0}")),
                                 {Region(region)}));
    request.SetJsonContent(JsonMapper::Serialize(body));
    co_return co_await SendForText(std::move(request), cancellationToken);
}

QCoro::Task<void> PushNotificationsApis::AppUnsubscribe(const QString& region, const QString& /*deviceToken*/,
                                                        CancellationToken cancellationToken) const
{
    RestRequest request(
        "DELETE",
        RestArgs::Format(Versioned(QStringLiteral("/app/notifications?devicetoken={0}&countrycode={1}")),
                         {_deviceAppGuid, Region(region)}));
    co_await SendWithoutResult(std::move(request), cancellationToken);
}

QCoro::Task<std::optional<QList<std::shared_ptr<PushNotificationData>>>>
PushNotificationsApis::GetAllNotifications(const QString& region, CancellationToken cancellationToken) const
{
    RestRequest request(
        "GET",
        RestArgs::Format(Versioned(QStringLiteral("/app/notifications?countrycode={0}")), {Region(region)}));
    co_return co_await Send<QList<std::shared_ptr<PushNotificationData>>>(std::move(request),
                                                                          cancellationToken);
}

QCoro::Task<std::optional<PushNotificationsCount>>
PushNotificationsApis::GetNotificationsCount(const QString& region, NotificationStatus state,
                                             CancellationToken cancellationToken) const
{
    RestRequest request(
        "GET", RestArgs::Format(Versioned(QStringLiteral("/app/notifications/{0}/count?countrycode={1}")),
                                {RestArgs::EnumName(state), Region(region)}));
    co_return co_await Send<PushNotificationsCount>(std::move(request), cancellationToken);
}

QCoro::Task<void> PushNotificationsApis::UpdateStatus(const QString& region,
                                                      const PushNotificationStatusUpdateRequest& body,
                                                      CancellationToken cancellationToken) const
{
    RestRequest request(
        "PUT", RestArgs::Format(Versioned(QStringLiteral("/app/notifications/status?countrycode={0}")),
                                {Region(region)}));
    request.SetJsonContent(JsonMapper::Serialize(body));
    co_await SendWithoutResult(std::move(request), cancellationToken);
}

#pragma once
// The notifications endpoint, one for all regions: the device's push subscription and the
// user's notification list, per device and region. Authenticated with the bearer token of
// the sign-in record the client was built with, for the client's whole life.
#include "records/NotificationRecords.h"
#include "records/UserLoginDetail.h"
#include "rest/RestApi.h"

#include <QUuid>
#include <memory>
#include <optional>

class PushNotificationsApis : public RestApi
{
public:
    static inline const QString ApiVersion = QStringLiteral("v1");
    static inline const QString MimeJson = QStringLiteral("application/json");
    // ("Authorization", "Bearer "): the record's access token is appended.
    static inline const RestHeader& _authorizationHeader = BEARER_SCHEME;

    // `deviceAppGuid` names this device (the settings' device identifier). A record without
    // a sign-in token is ArgumentNullException; FormatException when the endpoint text is
    // not an absolute address.
    PushNotificationsApis(const QString& endpointText, const UserLoginDetail& userLoginDetail,
                          const QUuid& deviceAppGuid);

    const UserLoginDetail& LoginDetail() const { return _userLoginDetail; }

    // Subscribes the push channel at `deviceToken` for this device; the answer text, undecoded.
    QCoro::Task<QString> AppSubscribe(const QString& region, const QString& deviceToken,
                                      CancellationToken cancellationToken = {}) const;
    // The device is named by its identifier; the channel address is not part of the request.
    QCoro::Task<void> AppUnsubscribe(const QString& region, const QString& deviceToken,
                                     CancellationToken cancellationToken = {}) const;
    QCoro::Task<std::optional<QList<std::shared_ptr<PushNotificationData>>>>
    GetAllNotifications(const QString& region, CancellationToken cancellationToken = {}) const;
    QCoro::Task<std::optional<PushNotificationsCount>>
    GetNotificationsCount(const QString& region, NotificationStatus state,
                          CancellationToken cancellationToken = {}) const;
    QCoro::Task<void> UpdateStatus(const QString& region, const PushNotificationStatusUpdateRequest& request,
                                   CancellationToken cancellationToken = {}) const;

protected:
    // 16 s, and the bearer header of the record's token.
    void SetDefaultPropertiesForClient(RestClient& client) const override;

private:
    UserLoginDetail _userLoginDetail;
    QString _deviceAppGuid;
};

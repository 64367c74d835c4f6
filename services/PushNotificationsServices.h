#pragma once
// The device's push subscription and the user's notification list, always for the user's
// country code. Built for one region and one sign-in record: its bearer token serves every
// call until the instance is released.
#include "core/Settings.h"
#include "platform/system/Cancellation.h"
#include "records/NotificationRecords.h"
#include "records/UserLoginDetail.h"
#include "rest/PushNotificationsApis.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class PushNotificationsServices
{
public:
    // The most notifications that the main page keeps in its list.
    static constexpr int MAX_PUSHNOTIFICATIONSHISTORY = 20;

    // The notifications endpoint knows the United Kingdom as "UK": a "GB" region (any case)
    // is sent as that; other codes go as given. The device is named by the settings' device
    // identifier. No sign-in record, or one without a token, is ArgumentNullException.
    PushNotificationsServices(const QString& region, const std::optional<UserLoginDetail>& userLoginDetail,
                              Settings& settings);

    // The endpoint's answer text, undecoded.
    QCoro::Task<QString> AppSubscribe(CancellationToken token, QString deviceToken);
    // The endpoint names the device by its identifier, not by the channel address given.
    QCoro::Task<void> AppUnsubscribe(CancellationToken token, QString deviceToken);
    QCoro::Task<std::optional<QList<std::shared_ptr<PushNotificationData>>>>
    GetAllNotifications(CancellationToken token);
    QCoro::Task<void> UpdateStatus(PushNotificationStatusUpdateRequest request,
                                   CancellationToken cancelToken);
    // The number of the user's notifications in that state. A cancellation (the caller's or
    // the client's time-out) stays a cancellation; any other failure gives 0.
    QCoro::Task<int> GetNotificationsCount(NotificationStatus type, CancellationToken cancelToken);

    // The country code sent with every call, and the REST client, for the callers that use
    // the client directly.
    const QString& Region() const { return _region; }
    const PushNotificationsApis& GetPushNotificationsApis() const { return _pushNotificationsApis; }

private:
    static QCoro::Task<int> CountOrZero(PushNotificationsApis apis, QString region, NotificationStatus type,
                                        CancellationToken cancelToken);

    QString _region;
    PushNotificationsApis _pushNotificationsApis;
};

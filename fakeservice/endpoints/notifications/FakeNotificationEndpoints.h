#pragma once
// The notifications endpoint: per signed-in user and region, the device subscriptions and
// the notification list with its statuses (1 Received, 2 Seen, 3 Read).
//
// Seed (notifications.json beside it): "Notifications", PushNotificationData records
// plus "Username", "CountryCode" and "Status"; "IsRead" is answered as Status == Read, and
// deleted ones are neither listed nor counted. Subscriptions are kept in the section
// "NotificationSubscriptions".
#include <QJsonObject>
#include <QList>
#include <QString>

class FakeService;

class FakeNotificationEndpoints
{
public:
    struct Subscription
    {
        QString userName;
        QString countryCode;
        QString deviceToken;
        QString uniqueDeviceId;
    };

    static void Install(FakeService& service);
    static QList<Subscription> Subscriptions(FakeService& service);
    // The status of a notification by id; 0 when there is none.
    static int Status(FakeService& service, quint64 notificationId);
};

/*
 * Keeps push subscriptions and notifications per user and region in the school's state. Each
 * handler first calls Authorize, which gives the Caller or answers the error, and then filters the
 * stored records by that caller. Handlers that change something read the whole list, edit their
 * copy and write it back with SetObjects. Subscriptions and Status let tests look at the result,
 * and take the state lock themselves.
 */
#include "fakeservice/endpoints/notifications/FakeNotificationEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"

#include <QDateTime>
#include <QUuid>
#include <algorithm>

namespace {

const QString NOTIFICATIONS = QStringLiteral("Notifications");
const QString SUBSCRIPTIONS = QStringLiteral("NotificationSubscriptions");
// Keys the service keeps and never sends.
const QStringList PRIVATE_KEYS{QStringLiteral("Username"), QStringLiteral("CountryCode"),
                               QStringLiteral("Status")};

// Must agree with StatusOf, where "Read" is the third name and so becomes 3.
constexpr int READ = 3;

// 1..3 by number or by name (ignoring case, as the service's binder takes them); 0 otherwise.
int StatusOf(const QJsonValue& value)
{
    // The order matters: the position plus one is the stored status.
    static const QStringList names{QStringLiteral("Received"), QStringLiteral("Seen"),
                                   QStringLiteral("Read")};
    // Only whole values pass: 2 gives 2, while 2.5 and 4 give 0.
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number == 1 || number == 2 || number == 3 ? int(number) : 0;
    }
    // Reached by everything that is not a JSON number. "read" matches at index 2 and gives 3. The
    // text "3" matches no name and gives 0, as does a missing value.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(value.toString(), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

// Missing or malformed text gives an invalid date, which UpdateStatus tests for.
QDateTime DateOf(const QJsonValue& value)
{
    QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return date;
}

// The region is kept just as the query sent it, and records are stored and matched with that exact
// text.
struct Caller
{
    QString userName;
    QString countryCode;
};

// The signed-in user and the region of the call, or the error answered.
std::optional<Caller> Authorize(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    // The token is checked before the region, so a call that lacks both gets 401.
    const auto user = FakeAuth::BearerUser(request, service);
    if (!user) {
        FakeApi::Error(response, 401, QStringLiteral("Authorization has been denied for this request."));
        return std::nullopt;
    }
    const QString countryCode = request.QueryValue(QStringLiteral("countrycode"));
    // This endpoint knows the United Kingdom as "UK", which is what the client sends for "GB".
    if (!FakeApi::IsRegion(countryCode) && countryCode != QLatin1String("UK")) {
        FakeApi::Error(response, 400, QStringLiteral("countrycode must be AU, NZ, UK (or GB) or ZA."));
        return std::nullopt;
    }
    return Caller{user->value(QLatin1String("Username")).toString(), countryCode};
}

// The user name is compared without regard to case, the region exactly. A notification marked
// "Deleted" belongs to nobody here, so List, Count and UpdateStatus all pass over it; one without
// the key counts as not deleted.
bool IsCallers(const QJsonObject& notification, const Caller& caller)
{
    return notification.value(QLatin1String("Username"))
                   .toString()
                   .compare(caller.userName, Qt::CaseInsensitive) == 0 &&
           notification.value(QLatin1String("CountryCode")).toString() == caller.countryCode &&
           !notification.value(QLatin1String("Deleted")).toBool();
}

void Subscribe(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto caller = Authorize(service, request, response);
    if (!caller)
        return;
    // A body that is not a JSON object becomes an empty one, so it ends in the 400 below.
    const QJsonObject body = request.Json().object();
    const QString deviceToken = body.value(QLatin1String("DeviceToken")).toString();
    const QString deviceId = body.value(QLatin1String("UniqueDeviceId")).toString();
    if (deviceToken.isEmpty() || QUuid::fromString(deviceId).isNull())
        return FakeApi::Error(response, 400,
                              QStringLiteral("DeviceToken and a UniqueDeviceId GUID are required."));
    // One subscription per device and region: a new channel replaces the old one.
    QList<QJsonObject> subscriptions = FakeApi::Objects(service.School(), SUBSCRIPTIONS);
    // The user is not part of the match: when a second user signs in on the same device and
    // region, the first one's subscription goes. The old record must be removed before the new one
    // is added, or the new one would go too.
    subscriptions.removeIf([&](const QJsonObject& s) {
        return s.value(QLatin1String("UniqueDeviceId")).toString() == deviceId &&
               s.value(QLatin1String("CountryCode")).toString() == caller->countryCode;
    });
    // Made anew on each call, so subscribing again with the same data still changes the
    // registration id.
    const QString registrationId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    subscriptions.append(QJsonObject{{QStringLiteral("Username"), caller->userName},
                                     {QStringLiteral("CountryCode"), caller->countryCode},
                                     {QStringLiteral("DeviceToken"), deviceToken},
                                     {QStringLiteral("UniqueDeviceId"), deviceId},
                                     {QStringLiteral("RegistrationId"), registrationId}});
    // The edits were made to a local list; without this call they would be lost.
    FakeApi::SetObjects(service.School(), SUBSCRIPTIONS, subscriptions);
    response.SetJson(QJsonObject{{QStringLiteral("RegistrationId"), registrationId}});
}

// Removing a subscription that is not there is no error: sign-out unsubscribes blindly.
void Unsubscribe(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto caller = Authorize(service, request, response);
    if (!caller)
        return;
    // The value of "devicetoken" is matched with the stored "UniqueDeviceId", not with
    // "DeviceToken".
    const QString deviceId = request.QueryValue(QStringLiteral("devicetoken"));
    if (deviceId.isEmpty())
        return FakeApi::Error(response, 400, QStringLiteral("devicetoken is required."));
    QList<QJsonObject> subscriptions = FakeApi::Objects(service.School(), SUBSCRIPTIONS);
    subscriptions.removeIf([&](const QJsonObject& s) {
        return s.value(QLatin1String("UniqueDeviceId")).toString() == deviceId &&
               s.value(QLatin1String("CountryCode")).toString() == caller->countryCode;
    });
    FakeApi::SetObjects(service.School(), SUBSCRIPTIONS, subscriptions);
    response.SetStatus(200);
}

void List(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto caller = Authorize(service, request, response);
    if (!caller)
        return;
    QList<QJsonObject> mine;
    for (const QJsonObject& notification : FakeApi::Objects(service.School(), NOTIFICATIONS)) {
        if (!IsCallers(notification, *caller))
            continue;
        QJsonObject answer = FakeApi::Without(notification, PRIVATE_KEYS);
        // The status is read from the stored record, because it has already been stripped from the
        // answer. Only status 3 gives true; received and seen both give false.
        answer.insert(QStringLiteral("IsRead"), notification.value(QLatin1String("Status")).toInt() == READ);
        mine.append(answer);
    }
    // Newest first, with notifications of equal date left in stored order.
    std::stable_sort(mine.begin(), mine.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return DateOf(a.value(QLatin1String("DateCreated"))) > DateOf(b.value(QLatin1String("DateCreated")));
    });
    QJsonArray array;
    for (const QJsonObject& notification : mine)
        array.append(notification);
    response.SetJson(array);
}

void Count(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto caller = Authorize(service, request, response);
    if (!caller)
        return;
    // The path gives text, so the state has to be a name: "seen" works, "2" gives 400.
    const int status = StatusOf(request.Param(QStringLiteral("state")));
    if (status == 0)
        return FakeApi::Error(response, 400, QStringLiteral("The state must be Received, Seen or Read."));
    int count = 0;
    for (const QJsonObject& notification : FakeApi::Objects(service.School(), NOTIFICATIONS)) {
        if (IsCallers(notification, *caller) && notification.value(QLatin1String("Status")).toInt() == status)
            ++count;
    }
    response.SetJson(QJsonObject{{QStringLiteral("Count"), count}});
}

// Moves all of the caller's notifications in one status to another, if they were created before a
// given moment. Nothing demands that the status goes up, so read ones can be set back to received.
void UpdateStatus(FakeService& service, const FakeRequest& request, FakeResponse& response)
{
    const auto caller = Authorize(service, request, response);
    if (!caller)
        return;
    const QJsonObject body = request.Json().object();
    const int from = StatusOf(body.value(QLatin1String("From")));
    const int to = StatusOf(body.value(QLatin1String("To")));
    const QDateTime before = DateOf(body.value(QLatin1String("ReceivedBefore")));
    // All three values are checked before anything is changed. A missing "From" or "To" has become
    // 0 and a missing date is invalid.
    if (from == 0 || to == 0 || !before.isValid())
        return FakeApi::Error(response, 400,
                              QStringLiteral("From, To (1 to 3) and ReceivedBefore are required."));
    QList<QJsonObject> notifications = FakeApi::Objects(service.School(), NOTIFICATIONS);
    // By reference, so that insert changes the list written back below. The date test is strict: a
    // notification created exactly at "ReceivedBefore" keeps its status.
    for (QJsonObject& notification : notifications) {
        if (IsCallers(notification, *caller) && notification.value(QLatin1String("Status")).toInt() == from &&
            DateOf(notification.value(QLatin1String("DateCreated"))) < before)
            notification.insert(QStringLiteral("Status"), to);
    }
    FakeApi::SetObjects(service.School(), NOTIFICATIONS, notifications);
    response.SetStatus(200);
}

} // namespace

void FakeNotificationEndpoints::Install(FakeService& service)
{
    // Each handler reads the caller from its bearer token.
    const FakeRoutes routes(service, FakeFamily::Notifications);
    // GET and DELETE share one path but work on different records: the first lists notifications,
    // the second removes a subscription.
    routes.Add("POST", QStringLiteral("/v1/app/notifications/windows"), &Subscribe);
    routes.Add("DELETE", QStringLiteral("/v1/app/notifications"), &Unsubscribe);
    routes.Add("GET", QStringLiteral("/v1/app/notifications"), &List);
    routes.Add("GET", QStringLiteral("/v1/app/notifications/{state}/count"), &Count);
    routes.Add("PUT", QStringLiteral("/v1/app/notifications/status"), &UpdateStatus);
}

// Returns copies in stored order. A device that subscribed again stands at the end, since its old
// record was removed and a new one appended.
QList<FakeNotificationEndpoints::Subscription> FakeNotificationEndpoints::Subscriptions(FakeService& service)
{
    const auto lock = service.LockState();
    QList<Subscription> subscriptions;
    for (const QJsonObject& s : FakeApi::Objects(service.School(), SUBSCRIPTIONS))
        subscriptions.append({s.value(QLatin1String("Username")).toString(),
                              s.value(QLatin1String("CountryCode")).toString(),
                              s.value(QLatin1String("DeviceToken")).toString(),
                              s.value(QLatin1String("UniqueDeviceId")).toString()});
    return subscriptions;
}

// Looks by id alone, whatever the user, region or "Deleted" mark, so a test can check a
// notification that List would not show. An unknown id gives 0, which is no valid status.
int FakeNotificationEndpoints::Status(FakeService& service, quint64 notificationId)
{
    const auto lock = service.LockState();
    for (const QJsonObject& notification : FakeApi::Objects(service.School(), NOTIFICATIONS)) {
        if (quint64(notification.value(QLatin1String("Id")).toInteger()) == notificationId)
            return notification.value(QLatin1String("Status")).toInt();
    }
    return 0;
}

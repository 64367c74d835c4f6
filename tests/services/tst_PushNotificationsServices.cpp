// The push-notification service against the local service: the country code it sends, the
// subscription, the list, the status change, and the count that fails soft.
#include "core/Config.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/notifications/FakeNotificationEndpoints.h"
#include "platform/system/Timing.h"
#include "services/PushNotificationsServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Contains ':', '/', '?' and '=', so comparing it after a subscription also shows that the address
// arrives whole.
const QString CHANNEL = QStringLiteral("ws://127.0.0.1:9/channel?id=42");

// Makes a login record without a sign-in request: the token comes straight from the fake's issuer.
// The log therefore holds only the calls under test. LoginToken has to be given a value before its
// access_token can be set.
UserLoginDetail SignedIn(const QString& userName)
{
    UserLoginDetail detail;
    detail.User = std::make_shared<OnlineUser>();
    detail.User->SetUsername(userName);
    detail.LoginToken = LoginToken{};
    detail.LoginToken->access_token = FakeAuth::IssueToken(userName);
    return detail;
}

// The limit is the current time in UTC, taken when the request is made, so notifications received
// earlier fall within it.
PushNotificationStatusUpdateRequest ReceivedToSeen()
{
    PushNotificationStatusUpdateRequest request;
    request.From = NotificationStatus::Received;
    request.To = NotificationStatus::Seen;
    request.ReceivedBefore = QDateTime::currentDateTimeUtc();
    return request;
}

// The region is passed separately and needn't be that of the bed's settings. "AU" is the region
// whose notifications the list, count and status tests expect.
PushNotificationsServices Teachers(ServiceTestBed& bed, const QString& region = QStringLiteral("AU"))
{
    return PushNotificationsServices(region, SignedIn(ServiceTestBed::TEACHER), bed.AppSettings());
}

} // namespace

// Each test builds its own bed and signs in as the teacher. The central distinction is between the
// count, which answers failures with 0, and the other calls, which let them through.
class tst_PushNotificationsServices : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests. At this scale a 16 s time-out lasts 160 ms.
    void initTestCase() { Timing::SetScale(0.01); }

    void countryCodeOfTheRegion_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("countryCode");
        // "GB" becomes "UK" in any mix of letter case.
        QTest::newRow("GB") << "GB"
                            << "UK";
        QTest::newRow("gb") << "gb"
                            << "UK";
        QTest::newRow("gB") << "gB"
                            << "UK";
        QTest::newRow("ZA") << "ZA"
                            << "ZA";
        QTest::newRow("NZ") << "NZ"
                            << "NZ";
        // Only the British code is changed. There is no general conversion to upper case, so "au"
        // goes out as it came.
        QTest::newRow("another case is kept") << "au"
                                              << "au";
        QTest::newRow("UK stays") << "UK"
                                  << "UK";
    }
    void countryCodeOfTheRegion()
    {
        QFETCH(QString, region);
        QFETCH(QString, countryCode);
        ServiceTestBed bed;
        PushNotificationsServices notifications = Teachers(bed, region);
        // Region() gives the code after conversion: "gB" in, "UK" out.
        QCOMPARE(notifications.Region(), countryCode);

        // Every call carries it.
        TestSupport::Run(notifications.GetNotificationsCount(NotificationStatus::Received, {}));
        // The count stands outside the try because it doesn't throw on a failed request. The first
        // exception skips the remaining calls, so "au" may get no further than the list.
        try {
            TestSupport::Run(notifications.GetAllNotifications({}));
            TestSupport::Run(notifications.AppSubscribe({}, CHANNEL));
            TestSupport::Run(notifications.AppUnsubscribe({}, CHANNEL));
            TestSupport::Run(notifications.UpdateStatus(ReceivedToSeen(), {}));
        } catch (const HttpRequestException&) {
            // A code the endpoint does not know ("au") is its answer to give.
        }
        // The count and the list are sent for every region, so two requests are the least there
        // can be, even when the second is refused.
        QVERIFY(bed.Log().Count() >= 2);
        for (const FakeRequest& request : bed.Log().Entries())
            QCOMPARE(request.QueryValue(QStringLiteral("countrycode")), countryCode);
    }

    void subscribeAndUnsubscribeThisDevice()
    {
        // Here the region comes from the settings, so the path from "GB" in the settings to "UK"
        // at the endpoint is covered as a whole.
        ServiceTestBed bed(QStringLiteral("GB"));
        PushNotificationsServices notifications = Teachers(bed, bed.AppSettings().Region());
        const QString answer = TestSupport::Run(notifications.AppSubscribe({}, CHANNEL));
        // Only the start is compared, because the registration id that follows isn't fixed. The
        // answer is the raw JSON text, not a parsed object.
        QVERIFY(answer.startsWith(QStringLiteral("{\"RegistrationId\":\"")));

        auto subscriptions = FakeNotificationEndpoints::Subscriptions(bed.Service());
        QCOMPARE(subscriptions.size(), 1);
        QCOMPARE(subscriptions.first().userName, ServiceTestBed::TEACHER);
        QCOMPARE(subscriptions.first().countryCode, QStringLiteral("UK"));
        QCOMPARE(subscriptions.first().deviceToken, CHANNEL);
        // The device is registered under the settings' identifier, written without braces.
        QCOMPARE(subscriptions.first().uniqueDeviceId,
                 bed.AppSettings().DeviceAppGuid().toString(QUuid::WithoutBraces));

        // The device is named by its identifier: another channel address unsubscribes it.
        TestSupport::Run(notifications.AppUnsubscribe({}, QStringLiteral("ws://elsewhere/channel")));
        QVERIFY(FakeNotificationEndpoints::Subscriptions(bed.Service()).isEmpty());
    }

    void subscribeAnswerIsReturnedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty body is a valid answer to a subscription, not a failure.
        QTest::newRow("empty") << QByteArray();
        // Text that isn't JSON must come back as it is, which shows that the answer isn't parsed.
        QTest::newRow("text") << QByteArray("subscribed, thanks");
    }
    void subscribeAnswerIsReturnedUnchanged()
    {
        QFETCH(QByteArray, body);
        ServiceTestBed bed;
        bed.Service().Fault(FakeFamily::Notifications, "POST",
                            QStringLiteral("/v1/app/notifications/windows"),
                            FakeFault::Body(body, "text/plain; charset=utf-8"));
        PushNotificationsServices notifications = Teachers(bed);
        QCOMPARE(TestSupport::Run(notifications.AppSubscribe({}, CHANNEL)), QString::fromUtf8(body));
    }

    void listOfTheUsersRegion()
    {
        ServiceTestBed bed;
        PushNotificationsServices notifications = Teachers(bed);
        const auto list = TestSupport::Run(notifications.GetAllNotifications({}));
        QVERIFY(list.has_value());
        QList<quint64> ids;
        for (const auto& notification : *list)
            ids.append(notification->Id());
        // The order counts. Notification 880004 belongs to another region and must be missing.
        QCOMPARE(ids, (QList<quint64>{880001, 880002, 880003}));
        QVERIFY(!list->at(0)->IsRead());
        QVERIFY(list->at(2)->IsRead());
        QCOMPARE(list->at(2)->Link(), QStringLiteral("https://www.harbourside.example/guides"));
    }

    // The service hands back the whole list; the main page keeps the first
    // MAX_PUSHNOTIFICATIONSHISTORY of it.
    void longListComesWhole()
    {
        ServiceTestBed bed;
        QJsonArray answer;
        // 25 is chosen to exceed the 20 that are kept, so a service that shortened the list itself
        // would be noticed.
        for (int i = 1; i <= 25; ++i)
            answer.append(
                QJsonObject{{QStringLiteral("Id"), i}, {QStringLiteral("Name"), QString::number(i)}});
        bed.Service().Fault(FakeFamily::Notifications, "GET", QStringLiteral("/v1/app/notifications"),
                            FakeFault::Body(QJsonDocument(answer).toJson(), FakeResponse::JSON_TYPE));
        PushNotificationsServices notifications = Teachers(bed);
        const auto list = TestSupport::Run(notifications.GetAllNotifications({}));
        // Also secures the next step: first(n) requires at least n elements.
        QCOMPARE(list->size(), 25);
        // Of the ids 1 to 25 this keeps 1 to 20, so the beginning of the list survives and the
        // last five go.
        const auto kept = list->first(PushNotificationsServices::MAX_PUSHNOTIFICATIONSHISTORY);
        QCOMPARE(kept.size(), 20);
        QCOMPARE(kept.first()->Id(), quint64(1));
        QCOMPARE(kept.last()->Id(), quint64(20));
    }

    void countByState_data()
    {
        // The state is what the caller passes; the segment is the text it must become in the path.
        QTest::addColumn<NotificationStatus>("state");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<int>("count");
        // The deleted Received one is not counted.
        QTest::newRow("Received") << NotificationStatus::Received << "Received" << 1;
        QTest::newRow("Seen") << NotificationStatus::Seen << "Seen" << 1;
        QTest::newRow("Read") << NotificationStatus::Read << "Read" << 1;
    }
    void countByState()
    {
        QFETCH(NotificationStatus, state);
        QFETCH(QString, segment);
        QFETCH(int, count);
        ServiceTestBed bed;
        PushNotificationsServices notifications = Teachers(bed);
        QCOMPARE(TestSupport::Run(notifications.GetNotificationsCount(state, {})), count);
        // The state goes into the path by name, as in "/v1/app/notifications/Received/count".
        // rawPath is the path without the query, so the country code doesn't disturb the
        // comparison.
        QCOMPARE(bed.Log().Entries().first().rawPath,
                 ("/v1/app/notifications/" + segment + "/count").toLatin1());
    }

    // The rows cover an error status, a lost connection, an unusable body and an endpoint that
    // can't be reached. All must give 0 without an exception.
    void countFailureGivesZero_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "500";
        QTest::newRow("rejected token") << "401";
        QTest::newRow("dropped connection") << "drop";
        QTest::newRow("JSON null") << "null";
        QTest::newRow("empty body") << "empty";
        QTest::newRow("not JSON") << "garbage";
        QTest::newRow("unreachable endpoint") << "unreachable";
    }
    void countFailureGivesZero()
    {
        QFETCH(QString, fault);
        ServiceTestBed bed;
        const QString route = QStringLiteral("/v1/app/notifications/{state}/count");
        // The faults differ only in kind, so method and route are fixed here once.
        const auto add = [&](FakeFault f) {
            bed.Service().Fault(FakeFamily::Notifications, "GET", route, f);
        };
        if (fault == "500")
            add(FakeFault::Status(500));
        else if (fault == "401")
            add(FakeFault::Status(401));
        else if (fault == "drop")
            add(FakeFault::Drop());
        else if (fault == "null")
            add(FakeFault::JsonNull());
        else if (fault == "empty")
            add(FakeFault::Body({}, FakeResponse::JSON_TYPE));
        else if (fault == "garbage")
            add(FakeFault::Body("<html>busy</html>", "text/html"));
        else
            Config::SetNotificationUrl(QStringLiteral("http://127.0.0.1:1"));
        // Built after the fault or the address is set, so the unreachable row is in force from the
        // start.
        PushNotificationsServices notifications = Teachers(bed);
        QCOMPARE(TestSupport::Run(notifications.GetNotificationsCount(NotificationStatus::Received, {})), 0);
        // An unreachable endpoint logs nothing. A dropped connection logs two requests, because
        // the call is sent once more; a status or a bad body is an answer and isn't tried again.
        QCOMPARE(bed.Log().Count(), fault == "unreachable" ? 0 : (fault == "drop" ? 2 : 1));
        // The address belongs to Config, not to this bed, so it is set back before the next row
        // runs.
        Config::SetNotificationUrl(QString());
    }

    void countCancellationStaysACancellation_data()
    {
        // Separates the two ways a count can end early. Neither may be taken for a failure that
        // gives 0.
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("the caller cancels") << false;
        QTest::newRow("the client's time-out") << true;
    }
    void countCancellationStaysACancellation()
    {
        QFETCH(bool, timeOut);
        ServiceTestBed bed;
        // Longer than the notification client's 16 s, scaled like every time-out in tests.
        bed.Service().Fault(FakeFamily::Notifications, "GET",
                            QStringLiteral("/v1/app/notifications/{state}/count"),
                            FakeFault::Delay(Timing::Scaled(20s)));
        PushNotificationsServices notifications = Teachers(bed);
        CancellationTokenSource source;
        // The 20 ms are real time, not scaled. They pass well before the scaled time-out of 160
        // ms, and the delayed answer comes only after 200 ms, so each row has one clear winner.
        if (!timeOut)
            QTimer::singleShot(20ms, [&source] { source.Cancel(); });
        try {
            TestSupport::Run(
                notifications.GetNotificationsCount(NotificationStatus::Received, source.Token()));
            // Reached if the call returned any number, including the 0 that failures give.
            QFAIL("a cancellation must not become a count");
        } catch (const RequestTimeoutException&) {
            // The two handlers keep the causes apart: this type is right only in the time-out row,
            // and the one below only when the caller cancelled.
            QVERIFY(timeOut);
        } catch (const OperationCanceledException&) {
            QVERIFY(!timeOut);
        }
    }

    void updateStatusMarksTheUsersNotifications()
    {
        ServiceTestBed bed;
        PushNotificationsServices notifications = Teachers(bed);
        TestSupport::Run(notifications.UpdateStatus(ReceivedToSeen(), {}));
        // The notification has gone from Received to Seen, which the endpoint holds as 2.
        QCOMPARE(FakeNotificationEndpoints::Status(bed.Service(), 880001), 2);
        // Another region's notification stays as it was.
        QCOMPARE(FakeNotificationEndpoints::Status(bed.Service(), 880004), 1);
        // A failed count would also give 0, so the status checks above are the firmer evidence.
        QCOMPARE(TestSupport::Run(notifications.GetNotificationsCount(NotificationStatus::Received, {})), 0);
    }

    // Only the count fails soft; the other calls hand every failure to the caller.
    void otherFailuresReachTheCaller_data()
    {
        // Selects the call in the switch below and must agree with the method and route in its
        // row, or the fault would miss the call.
        QTest::addColumn<int>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::newRow("AppSubscribe") << 0 << QByteArray("POST") << "/v1/app/notifications/windows";
        QTest::newRow("AppUnsubscribe") << 1 << QByteArray("DELETE") << "/v1/app/notifications";
        QTest::newRow("GetAllNotifications") << 2 << QByteArray("GET") << "/v1/app/notifications";
        QTest::newRow("UpdateStatus") << 3 << QByteArray("PUT") << "/v1/app/notifications/status";
    }
    void otherFailuresReachTheCaller()
    {
        QFETCH(int, op);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        ServiceTestBed bed;
        bed.Service().Fault(FakeFamily::Notifications, method, route, FakeFault::Status(503));
        PushNotificationsServices notifications = Teachers(bed);
        // Puts the four calls behind one expression, so a single exception check serves every row.
        const auto call = [&] {
            switch (op) {
            case 0:
                TestSupport::Run(notifications.AppSubscribe({}, CHANNEL));
                break;
            case 1:
                TestSupport::Run(notifications.AppUnsubscribe({}, CHANNEL));
                break;
            case 2:
                TestSupport::Run(notifications.GetAllNotifications({}));
                break;
            default:
                TestSupport::Run(notifications.UpdateStatus(ReceivedToSeen(), {}));
            }
        };
        // The 503 must arrive as an exception from each of the four calls.
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, call());

        CancellationTokenSource cancelled;
        // Cancelled before the call starts. In the GetAllNotifications row the 503 is still in
        // place, and the cancellation must come out in its stead.
        cancelled.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException,
                                 TestSupport::Run(notifications.GetAllNotifications(cancelled.Token())));
    }

    // The instance keeps the token of the record it was built with.
    void keepsTheTokenItWasBuiltWith()
    {
        ServiceTestBed bed;
        const UserLoginDetail teacher = SignedIn(ServiceTestBed::TEACHER);
        PushNotificationsServices notifications(QStringLiteral("AU"), teacher, bed.AppSettings());
        // Changing the signed-in user after construction is the point of the test: a service that
        // read the settings at each call would send the student's token.
        bed.AppSettings().SetCachedUserLoginDetail(SignedIn(ServiceTestBed::STUDENT));
        TestSupport::Run(notifications.GetAllNotifications({}));
        // The first logged request is the list call, as nothing before it sends one.
        QCOMPARE(bed.Log().Entries().first().Header("Authorization"),
                 ("Bearer " + teacher.LoginToken->access_token).toLatin1());
    }

    void constructionNeedsASignInToken()
    {
        ServiceTestBed bed;
        // No login record at all.
        QVERIFY_THROWS_EXCEPTION(
            ArgumentNullException,
            PushNotificationsServices(QStringLiteral("AU"), std::nullopt, bed.AppSettings()));
        // A record with a user but no token is refused in the same way, so the token is what
        // counts, not the record.
        UserLoginDetail withoutToken;
        withoutToken.User = std::make_shared<OnlineUser>();
        QVERIFY_THROWS_EXCEPTION(
            ArgumentNullException,
            PushNotificationsServices(QStringLiteral("AU"), withoutToken, bed.AppSettings()));
    }
};

// Supplies the event loop that the requests and the cancelling timer run on, without needing a
// display.
QTEST_GUILESS_MAIN(tst_PushNotificationsServices)
#include "tst_PushNotificationsServices.moc"

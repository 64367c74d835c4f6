// The push-notification client against the local service: subscription records, the list,
// counts and status changes per region, and the client's short time-out.
#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"
#include "fakeservice/endpoints/notifications/FakeNotificationEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/LoginApis.h"
#include "rest/PushNotificationsApis.h"
#include "rest/UserApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QScopeGuard>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QUuid DEVICE("0f8e2d4c-6b1a-4c3e-9d7f-5a2b8c1e3f60");
const QString CHANNEL = QStringLiteral("ws://127.0.0.1:9/channel?id=a b&c");

enum class Op
{
    AppSubscribe,
    AppUnsubscribe,
    GetAllNotifications,
    GetNotificationsCount,
    UpdateStatus
};

struct Notifications
{
    FakeServiceFixture fixture;

    Notifications()
    {
        FakeAuthEndpoints::Install(fixture.Service());
        FakeNotificationEndpoints::Install(fixture.Service());
    }
    FakeService& service() { return fixture.Service(); }

    UserLoginDetail SignIn(const QString& userName, const QString& password)
    {
        const OnlineApis::LoginApis login(service().BaseUrl(FakeFamily::MainApi));
        const OnlineApis::UserApis users(service().BaseUrl(FakeFamily::MainApi));
        UserLoginDetail detail;
        detail.LoginToken = TestSupport::Run(login.Login(userName, password, {}));
        detail.User = TestSupport::Run(users.GetCurrentUser(detail.LoginToken.value().access_token, {}));
        fixture.Log().Clear();
        return detail;
    }
    UserLoginDetail Teacher()
    {
        return SignIn(QStringLiteral("teacher@harbourside.example"), QStringLiteral("Harbour teacher 1"));
    }
    PushNotificationsApis Client(const UserLoginDetail& detail)
    {
        return PushNotificationsApis(service().BaseUrl(FakeFamily::Notifications), detail, DEVICE);
    }
};

PushNotificationStatusUpdateRequest ReceivedToSeen()
{
    PushNotificationStatusUpdateRequest request;
    request.From = NotificationStatus::Received;
    request.To = NotificationStatus::Seen;
    request.ReceivedBefore = QDateTime(QDate(2024, 2, 11), QTime(0, 0), Qt::UTC);
    return request;
}

QCoro::Task<void> CallIgnoringFailure(const PushNotificationsApis* apis, Op op, QString region)
{
    try {
        switch (op) {
        case Op::AppSubscribe:
            co_await apis->AppSubscribe(region, CHANNEL, {});
            break;
        case Op::AppUnsubscribe:
            co_await apis->AppUnsubscribe(region, CHANNEL, {});
            break;
        case Op::GetAllNotifications:
            co_await apis->GetAllNotifications(region, {});
            break;
        case Op::GetNotificationsCount:
            co_await apis->GetNotificationsCount(region, NotificationStatus::Seen, {});
            break;
        case Op::UpdateStatus:
            co_await apis->UpdateStatus(region, ReceivedToSeen(), {});
            break;
        }
    } catch (const Exception&) {
    }
}

int Count(const PushNotificationsApis& apis, const QString& region, NotificationStatus state)
{
    return TestSupport::Run(apis.GetNotificationsCount(region, state, {})).value().Count;
}

} // namespace

Q_DECLARE_METATYPE(Op)

class tst_PushNotificationsApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void wire_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        const QByteArray device = "0f8e2d4c-6b1a-4c3e-9d7f-5a2b8c1e3f60";
        QTest::newRow("AppSubscribe") << Op::AppSubscribe << "AU" << QByteArray("POST")
                                      << QByteArray("/v1/app/notifications/windows?countrycode=AU")
                                      << QByteArray(R"({"DeviceToken":"ws://127.0.0.1:9/channel?id=a b&c",)"
                                                    R"("UniqueDeviceId":")" +
                                                    device + R"("})");
        QTest::newRow("AppUnsubscribe: the device id, never the channel")
            << Op::AppUnsubscribe << "NZ" << QByteArray("DELETE")
            << QByteArray("/v1/app/notifications?devicetoken=" + device + "&countrycode=NZ") << QByteArray();
        QTest::newRow("GetAllNotifications")
            << Op::GetAllNotifications << "GB" << QByteArray("GET")
            << QByteArray("/v1/app/notifications?countrycode=GB") << QByteArray();
        QTest::newRow("GetNotificationsCount: the state by name")
            << Op::GetNotificationsCount << "ZA" << QByteArray("GET")
            << QByteArray("/v1/app/notifications/Seen/count?countrycode=ZA") << QByteArray();
        QTest::newRow("UpdateStatus: statuses as numbers")
            << Op::UpdateStatus << "AU" << QByteArray("PUT")
            << QByteArray("/v1/app/notifications/status?countrycode=AU")
            << QByteArray(R"({"From":1,"ReceivedBefore":"2024-02-11T00:00:00Z","To":2})");
        QTest::newRow("a damaged region stays one parameter")
            << Op::GetAllNotifications << "AU&countrycode=NZ" << QByteArray("GET")
            << QByteArray("/v1/app/notifications?countrycode=AU%26countrycode%3DNZ") << QByteArray();
        QTest::newRow("a region of .. is only a query value")
            << Op::GetNotificationsCount << ".." << QByteArray("GET")
            << QByteArray("/v1/app/notifications/Seen/count?countrycode=..") << QByteArray();
        QTest::newRow("a region of . is only a query value")
            << Op::AppUnsubscribe << "." << QByteArray("DELETE")
            << QByteArray("/v1/app/notifications?devicetoken=" + device + "&countrycode=.") << QByteArray();
    }
    void wire()
    {
        QFETCH(Op, op);
        QFETCH(QString, region);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        Notifications notifications;
        const UserLoginDetail teacher = notifications.Teacher();
        const PushNotificationsApis apis = notifications.Client(teacher);
        TestSupport::Run(CallIgnoringFailure(&apis, op, region));

        QCOMPARE(notifications.fixture.Log().Count(), 1);
        const FakeRequest received = notifications.fixture.Log().Entries().first();
        QCOMPARE(received.family, FakeFamily::Notifications);
        QCOMPARE(received.method, method);
        QCOMPARE(received.rawTarget, target);
        QCOMPARE(received.HeaderValues("Authorization"),
                 QList<QByteArray>{("Bearer " + teacher.LoginToken->access_token).toLatin1()});
        QCOMPARE(received.body, body);
        QCOMPARE(received.Header("Content-Type"),
                 body.isEmpty() ? QByteArray() : QByteArray("application/json; charset=utf-8"));
    }

    void subscribeAndUnsubscribe()
    {
        Notifications notifications;
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        const QString answer = TestSupport::Run(apis.AppSubscribe(QStringLiteral("AU"), CHANNEL, {}));
        QVERIFY(answer.startsWith(QStringLiteral("{\"RegistrationId\":\"")));
        TestSupport::Run(apis.AppSubscribe(QStringLiteral("NZ"), CHANNEL, {}));
        auto subscriptions = FakeNotificationEndpoints::Subscriptions(notifications.service());
        QCOMPARE(subscriptions.size(), 2);
        QCOMPARE(subscriptions.first().userName, QStringLiteral("teacher@harbourside.example"));
        QCOMPARE(subscriptions.first().deviceToken, CHANNEL);
        QCOMPARE(subscriptions.first().uniqueDeviceId, DEVICE.toString(QUuid::WithoutBraces));

        // Any channel address unsubscribes the device in that region, and only there.
        TestSupport::Run(apis.AppUnsubscribe(QStringLiteral("AU"), QStringLiteral("some other channel"), {}));
        subscriptions = FakeNotificationEndpoints::Subscriptions(notifications.service());
        QCOMPARE(subscriptions.size(), 1);
        QCOMPARE(subscriptions.first().countryCode, QStringLiteral("NZ"));
        // Unsubscribing again is no error.
        TestSupport::Run(apis.AppUnsubscribe(QStringLiteral("AU"), QString(), {}));
    }

    void subscribeAnswerIsReturnedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("registered: ok");
        QTest::newRow("JSON null") << QByteArray("null");
    }
    void subscribeAnswerIsReturnedUnchanged()
    {
        QFETCH(QByteArray, body);
        Notifications notifications;
        notifications.service().Fault(FakeFamily::Notifications, "POST", "/v1/app/notifications/windows",
                                      FakeFault::Body(body, FakeResponse::TEXT_TYPE));
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        const QString answer = TestSupport::Run(apis.AppSubscribe(QStringLiteral("AU"), CHANNEL, {}));
        QCOMPARE(answer, QString::fromUtf8(body));
    }

    void listDecodes()
    {
        Notifications notifications;
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        const auto list = TestSupport::Run(apis.GetAllNotifications(QStringLiteral("AU"), {}));
        QVERIFY(list.has_value());
        // The region's own, without the deleted one, newest first.
        QCOMPARE(list->size(), 3);
        const auto& workspace = list->at(0);
        QCOMPARE(workspace->Id(), quint64(880001));
        QCOMPARE(workspace->UserId(), quint64(710001));
        QCOMPARE(workspace->AlertType(), NotificationAlertType::Info);
        QCOMPARE(workspace->NotificationType(), QStringLiteral("WORKSPACE_ITEM_ADDED"));
        QCOMPARE(workspace->DateCreated(),
                 std::optional(QDateTime(QDate(2024, 2, 10), QTime(9, 15), Qt::UTC)));
        QVERIFY(!workspace->DateModified().has_value());
        QVERIFY(workspace->Link().isNull());
        QVERIFY(!workspace->IsRead());
        const auto& marketing = list->at(2);
        QCOMPARE(marketing->NotificationType(), QStringLiteral("Marketing"));
        QCOMPARE(marketing->Link(), QStringLiteral("https://www.harbourside.example/guides"));
        QVERIFY(marketing->IsRead());

        QCOMPARE(TestSupport::Run(apis.GetAllNotifications(QStringLiteral("NZ"), {}))->size(), 1);
        QVERIFY(TestSupport::Run(apis.GetAllNotifications(QStringLiteral("ZA"), {}))->isEmpty());
    }

    void countsFollowStatusUpdates()
    {
        Notifications notifications;
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        const QString au = QStringLiteral("AU");
        QCOMPARE(Count(apis, au, NotificationStatus::Received), 1);
        QCOMPARE(Count(apis, au, NotificationStatus::Seen), 1);
        QCOMPARE(Count(apis, au, NotificationStatus::Read), 1);

        // Only those received before the time change.
        PushNotificationStatusUpdateRequest early = ReceivedToSeen();
        early.ReceivedBefore = QDateTime(QDate(2024, 2, 10), QTime(9, 0), Qt::UTC);
        TestSupport::Run(apis.UpdateStatus(au, early, {}));
        QCOMPARE(FakeNotificationEndpoints::Status(notifications.service(), 880001), 1);

        TestSupport::Run(apis.UpdateStatus(au, ReceivedToSeen(), {}));
        QCOMPARE(FakeNotificationEndpoints::Status(notifications.service(), 880001), 2);
        QCOMPARE(Count(apis, au, NotificationStatus::Received), 0);
        QCOMPARE(Count(apis, au, NotificationStatus::Seen), 2);
        // Other regions are untouched.
        QCOMPARE(Count(apis, QStringLiteral("NZ"), NotificationStatus::Received), 1);

        PushNotificationStatusUpdateRequest read;
        read.From = NotificationStatus::Seen;
        read.To = NotificationStatus::Read;
        read.ReceivedBefore = QDateTime::currentDateTimeUtc();
        TestSupport::Run(apis.UpdateStatus(au, read, {}));
        QCOMPARE(Count(apis, au, NotificationStatus::Read), 3);
        const auto list = TestSupport::Run(apis.GetAllNotifications(au, {}));
        for (const auto& notification : *list)
            QVERIFY(notification->IsRead());
    }

    void statusTheServiceRejects_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("no status 0") << 0;
        QTest::newRow("beyond Read") << 4;
    }
    void statusTheServiceRejects()
    {
        QFETCH(int, status);
        Notifications notifications;
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        try {
            TestSupport::Run(
                apis.GetNotificationsCount(QStringLiteral("AU"), NotificationStatus(status), {}));
            QFAIL("the service must refuse an unknown state");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(400));
        }
        QCOMPARE(notifications.fixture.Log().Entries().first().rawTarget,
                 "/v1/app/notifications/" + QByteArray::number(status) + "/count?countrycode=AU");
    }

    // A 17-second answer outlasts this client's 16 seconds but not a 30-second client.
    void shortTimeOut_data()
    {
        QTest::addColumn<int>("answerSeconds");
        QTest::newRow("17 s") << 17;
        QTest::newRow("20 s") << 20;
    }
    void shortTimeOut()
    {
        QFETCH(int, answerSeconds);
        // A coarser scale than the other tests: the one second between 16 and 17 must stay
        // wider than any scheduling delay of a loaded machine.
        Timing::SetScale(0.05);
        const auto restore = qScopeGuard([] { Timing::SetScale(0.01); });
        Notifications notifications;
        const UserLoginDetail teacher = notifications.Teacher();
        const auto delay = FakeFault::Delay(Timing::Scaled(std::chrono::seconds(answerSeconds)));
        notifications.service().Fault(FakeFamily::Notifications, "GET", "/v1/app/notifications", delay);
        notifications.service().Fault(FakeFamily::MainApi, "GET", "/v1/users/current", delay);
        const PushNotificationsApis apis = notifications.Client(teacher);
        QVERIFY_THROWS_EXCEPTION(RequestTimeoutException,
                                 TestSupport::Run(apis.GetAllNotifications(QStringLiteral("AU"), {})));
        const OnlineApis::UserApis users(notifications.service().BaseUrl(FakeFamily::MainApi));
        const auto user = TestSupport::Run(users.GetCurrentUser(teacher.LoginToken->access_token, {}));
        QVERIFY(user);
        QCOMPARE(user->Username(), QStringLiteral("teacher@harbourside.example"));
    }

    void cancellationMidRequest()
    {
        Notifications notifications;
        notifications.service().Fault(FakeFamily::Notifications, "PUT", "/v1/app/notifications/status",
                                      FakeFault::Delay(5s));
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        CancellationTokenSource source;
        source.CancelAfter(30ms);
        try {
            TestSupport::Run(apis.UpdateStatus(QStringLiteral("AU"), ReceivedToSeen(), source.Token()));
            QFAIL("the call must end cancelled");
        } catch (const RequestTimeoutException&) {
            QFAIL("the caller's cancellation is not the time-out");
        } catch (const OperationCanceledException&) {
        }
        QCOMPARE(FakeNotificationEndpoints::Status(notifications.service(), 880001), 1);
    }

    // The client keeps the token of the record it was built with.
    void keepsItsOwnToken()
    {
        Notifications notifications;
        const UserLoginDetail teacher = notifications.Teacher();
        UserLoginDetail changing = teacher;
        const PushNotificationsApis apis = notifications.Client(changing);
        const UserLoginDetail student = notifications.SignIn(QStringLiteral("student@harbourside.example"),
                                                             QStringLiteral("Harbour student 1"));
        changing.LoginToken = student.LoginToken;
        QCOMPARE(TestSupport::Run(apis.GetAllNotifications(QStringLiteral("AU"), {}))->size(), 3);
        QCOMPARE(notifications.fixture.Log().Entries().last().Header("Authorization"),
                 ("Bearer " + teacher.LoginToken->access_token).toLatin1());
        QCOMPARE(TestSupport::Run(notifications.Client(student).GetAllNotifications(QStringLiteral("AU"), {}))
                     ->size(),
                 1);
    }

    // Without a token the bare scheme goes out; 401 here is an ordinary HTTP request error.
    void nullTokenAndNoToken()
    {
        Notifications notifications;
        UserLoginDetail detail;
        detail.LoginToken = LoginToken();
        const PushNotificationsApis apis = notifications.Client(detail);
        try {
            TestSupport::Run(
                apis.GetNotificationsCount(QStringLiteral("AU"), NotificationStatus::Received, {}));
            QFAIL("the service must refuse a missing token");
        } catch (const UnauthorizedAccessException&) {
            QFAIL("this call has no 401 rule");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(401));
        }
        QVERIFY(
            notifications.fixture.Log().Entries().first().rawHead.contains("\r\nAuthorization: Bearer \r\n"));

        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, PushNotificationsApis(notifications.service().BaseUrl(
                                                                                  FakeFamily::Notifications),
                                                                              UserLoginDetail(), DEVICE));
        QVERIFY_THROWS_EXCEPTION(FormatException,
                                 PushNotificationsApis(QStringLiteral("notifications"), detail, DEVICE));
    }

    void otherStatusesAndShapes_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("404 is no special answer") << "404"
                                                  << "http";
        QTest::newRow("JSON null") << "null"
                                   << "none";
        QTest::newRow("not JSON") << "text"
                                  << "json";
    }
    void otherStatusesAndShapes()
    {
        QFETCH(QString, fault);
        QFETCH(QString, outcome);
        Notifications notifications;
        for (const QString& pattern : {QStringLiteral("/v1/app/notifications"),
                                       QStringLiteral("/v1/app/notifications/{state}/count")}) {
            if (fault == "404")
                notifications.service().Fault(FakeFamily::Notifications, "GET", pattern,
                                              FakeFault::Status(404));
            else if (fault == "null")
                notifications.service().Fault(FakeFamily::Notifications, "GET", pattern,
                                              FakeFault::JsonNull());
            else
                notifications.service().Fault(FakeFamily::Notifications, "GET", pattern,
                                              FakeFault::Body("oops", FakeResponse::TEXT_TYPE));
        }
        const PushNotificationsApis apis = notifications.Client(notifications.Teacher());
        for (int call = 0; call < 2; ++call) {
            QString seen;
            try {
                const bool some =
                    call == 0
                        ? TestSupport::Run(apis.GetAllNotifications("AU", {})).has_value()
                        : TestSupport::Run(apis.GetNotificationsCount("AU", NotificationStatus::Read, {}))
                              .has_value();
                seen = some ? QStringLiteral("some") : QStringLiteral("none");
            } catch (const HttpRequestException&) {
                seen = QStringLiteral("http");
            } catch (const JsonException&) {
                seen = QStringLiteral("json");
            }
            QCOMPARE(seen, outcome);
        }
    }
};

QTEST_GUILESS_MAIN(tst_PushNotificationsApis)
#include "tst_PushNotificationsApis.moc"

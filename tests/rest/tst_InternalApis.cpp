// The internal API client against the local service: events reach the analytics sink as an
// array of one, a failed post never fails, and the quota call follows the general rules.
#include "fakeservice/endpoints/internal/FakeInternalEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/InternalApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// An account the local service accepts, in contrast to the all-zero one that gets a 404. It is
// sent as written, capitals included.
const QString AU_ACCOUNT = QStringLiteral("3EC7EB5E-2537-4122-8505-0545C2F14383");
const QUuid HARBOURSIDE("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51");

// A failed sign-in as the analytics service builds it.
PemberluxEvent FailedSignIn()
{
    PemberluxEvent event;
    // Empty but not null, and the difference reaches the wire: this arrives as "" while a null
    // QString, as in nullsAreWritten, arrives as JSON null.
    event.User.Role = QStringLiteral("");
    event.User.Username = QStringLiteral("N/A");
    // Two addresses in a single text; they must arrive as one string and not as a list.
    event.User.Ip = QStringLiteral("192.168.1.20,fe80::1");
    event.User.YearGroup = QStringLiteral("0");
    event.Data = QJsonObject{{QStringLiteral("username"), QStringLiteral("typed name")}};
    event.School.Id = QStringLiteral("0");
    event.School.Name = QStringLiteral("N/A");
    event.Product.Name = QStringLiteral("Pemberlux Windows 10 App");
    event.Product.Version = QStringLiteral("1.4.12");
    event.Platform.Os = QStringLiteral("Windows");
    event.Platform.Data = QJsonObject{{QStringLiteral("Device"), QStringLiteral("desk-1")},
                                      {QStringLiteral("ConnectionType"), QStringLiteral("WIFI")}};
    event.Platform.Browser = QStringLiteral("N/A");
    event.Platform.OsVersion = QStringLiteral("10");
    event.Platform.BrowserVersion = QStringLiteral("N/A");
    // UTC is what gives the trailing Z in the expected text 2024-02-12T09:30:15Z.
    event.Timestamp = QDateTime(QDate(2024, 2, 12), QTime(9, 30, 15), Qt::UTC);
    return event;
}

} // namespace

class tst_InternalApis : public QObject
{
    Q_OBJECT
private slots:
    // Shortens the scaled waits for the whole run: at 0.01, the 40 s delay of the "slow" row
    // becomes 0.4 s.
    void initTestCase() { Timing::SetScale(0.01); }

    // Checks the event from both ends: first the raw request in the service log, then the event as
    // the analytics endpoint stored it.
    void eventReachesTheSink()
    {
        FakeServiceFixture fixture;
        // The endpoints go onto this test's own service before the call, so the stored events
        // belong to this test alone.
        FakeInternalEndpoints::Install(fixture.Service());
        const InternalApis apis(fixture.Service().BaseUrl(FakeFamily::InternalApi));
        // Run returns once the task has finished, so the log can be read straight afterwards.
        TestSupport::Run(apis.LogEvent(AU_ACCOUNT, QStringLiteral("login:fail"), FailedSignIn()));

        const FakeRequest received = fixture.Log().Entries().first();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.rawTarget, "/v1/analytics/" + AU_ACCOUNT.toLatin1() + "/events");
        QCOMPARE(received.Header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QVERIFY(!received.HasHeader("Authorization"));
        // An array of exactly one object whose keys are "Data" then "EventName".
        QVERIFY(received.body.startsWith(R"([{"Data":{)"));
        // Compared as bytes, since a parsed object would no longer show the order of the keys.
        // Together with the check above it pins down the frame
        // [{"Data":{...},"EventName":"login:fail"}].
        QVERIFY(received.body.endsWith(R"(},"EventName":"login:fail"}])"));
        // The status has to be read from the log: LogEvent itself reports no failure to its
        // caller.
        QCOMPARE(received.answerStatus, 200);

        const auto events = FakeInternalEndpoints::Events(fixture.Service());
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().account, AU_ACCOUNT);
        const QJsonObject data = events.first().event.value("Data").toObject();
        // This "Data" is the whole event, and the "Data" inside it is the event's own bag.
        // QJsonObject lists its keys in sorted order, so the comparison is about which keys exist,
        // not about their order on the wire.
        QCOMPARE(data.keys(), QStringList({"Data", "Platform", "Product", "School", "Timestamp", "User"}));
        const QJsonObject user = data.value("User").toObject();
        QCOMPARE(user.value("Role"), QJsonValue(""));
        // isNull() is false for a missing member, which reads as undefined. The check therefore
        // proves that the unset field was written as an explicit null.
        QVERIFY(user.value("Data").isNull());
        QCOMPARE(user.value("Username"), QJsonValue("N/A"));
        QCOMPARE(user.value("Ip"), QJsonValue("192.168.1.20,fe80::1"));
        QCOMPARE(user.value("YearGroup"), QJsonValue("0"));
        QCOMPARE(data.value("Data").toObject(), QJsonObject({{"username", "typed name"}}));
        const QJsonObject school = data.value("School").toObject();
        QCOMPARE(school.value("Id"), QJsonValue("0"));
        // FailedSignIn leaves this field alone; it still goes out, as the number 0.
        QCOMPARE(school.value("CrmId"), QJsonValue(0));
        QVERIFY(school.value("Data").isNull());
        QCOMPARE(data.value("Product").toObject().value("Version"), QJsonValue("1.4.12"));
        QCOMPARE(data.value("Platform").toObject().value("Data").toObject().value("ConnectionType"),
                 QJsonValue("WIFI"));
        QCOMPARE(data.value("Timestamp"), QJsonValue("2024-02-12T09:30:15Z"));
    }

    // A null address part and an empty bag stay what they are on the wire.
    void nullsAreWritten()
    {
        FakeServiceFixture fixture;
        FakeInternalEndpoints::Install(fixture.Service());
        const InternalApis apis(fixture.Service().BaseUrl(FakeFamily::InternalApi));
        PemberluxEvent event = FailedSignIn();
        // A null string, unlike the empty Role, so JSON null is expected below.
        event.User.Ip = QString();
        event.Data = QJsonObject();
        TestSupport::Run(apis.LogEvent(AU_ACCOUNT, QStringLiteral("login"), event));
        const auto events = FakeInternalEndpoints::Events(fixture.Service());
        QCOMPARE(events.size(), 1);
        const QJsonObject data = events.first().event.value("Data").toObject();
        QVERIFY(data.value("User").toObject().value("Ip").isNull());
        // Stricter than comparing toObject(), which would turn a null or missing member into an
        // empty object too.
        QCOMPARE(data.value("Data"), QJsonValue(QJsonObject()));
    }

    // Whatever happens to the post, the task completes normally and the caller learns nothing.
    void failedPostsAreDropped_data()
    {
        // The text selects the branch in the test that sets up a fault on the service or an
        // unusual account.
        QTest::addColumn<QString>("failure");
        QTest::newRow("HTTP 500") << "500";
        QTest::newRow("unknown account: 404") << "account";
        QTest::newRow("connection dropped") << "drop";
        QTest::newRow("past the 30 s time-out") << "slow";
        QTest::newRow("nobody listening") << "stopped";
        QTest::newRow("account that would break the address") << "injection";
        // "." or ".." would climb out of "analytics/{0}": nothing is sent at all.
        QTest::newRow("account .") << ".";
        QTest::newRow("account ..") << "..";
    }
    // Prepares one failure, sends the event and expects Run to return without an exception. What
    // follows checks that no event was stored and, for the unusual accounts, what was sent.
    void failedPostsAreDropped()
    {
        QFETCH(QString, failure);
        FakeServiceFixture fixture;
        auto& service = fixture.Service();
        FakeInternalEndpoints::Install(service);
        const QString pattern = QStringLiteral("/v1/analytics/{account}/events");
        QString account = AU_ACCOUNT;
        // The fault also answers with a body that is not complete JSON, so trying to parse the
        // error answer would fail as well.
        if (failure == "500")
            service.Fault(FakeFamily::InternalApi, "POST", pattern,
                          FakeFault::Status(500).WithBody("{", "text/plain"));
        else if (failure == "account")
            account = QStringLiteral("00000000-0000-0000-0000-000000000000");
        else if (failure == "drop")
            service.Fault(FakeFamily::InternalApi, "POST", pattern, FakeFault::Drop());
        else if (failure == "slow")
            service.Fault(FakeFamily::InternalApi, "POST", pattern, FakeFault::Delay(Timing::Scaled(40s)));
        else if (failure == "injection")
            account = QStringLiteral("../../v1/customers/x?y=");
        else if (failure.startsWith(QLatin1Char('.')))
            account = failure;
        // The address is taken while the service still runs. Stopping it afterwards leaves the
        // client with an address where nobody listens.
        const InternalApis apis(service.BaseUrl(FakeFamily::InternalApi));
        if (failure == "stopped")
            service.Stop();

        QElapsedTimer clock;
        clock.start();
        TestSupport::Run(apis.LogEvent(account, QStringLiteral("videoWatched"), FailedSignIn()));
        // Bounds the wait in real time: 5 s is far above the shortened time-out but well below an
        // unshortened one of 30 s.
        QVERIFY(clock.elapsed() < 5000);
        // The stopped service is not asked for its events or its log.
        if (failure == "stopped")
            return;
        QVERIFY(FakeInternalEndpoints::Events(service).isEmpty());
        if (failure.startsWith(QLatin1Char('.'))) {
            // Nothing was sent, so the account was turned down on the client's side, and even that
            // does not surface as an exception.
            QCOMPARE(fixture.Log().Count(), 0);
            return;
        }
        // A lower bound only: the test leaves open how many attempts the client makes.
        QVERIFY(fixture.Log().Count() >= 1);
        // In "../../v1/customers/x?y=" each slash becomes %2F, the question mark %3F and the
        // equals sign %3D. The dots stay as they are, but they now share a segment with other text
        // and no longer climb.
        if (failure == "injection") {
            // The account stays one path segment: no other route is reached.
            QCOMPARE(fixture.Log().Entries().first().rawTarget,
                     QByteArray("/v1/analytics/..%2F..%2Fv1%2Fcustomers%2Fx%3Fy%3D/events"));
            QCOMPARE(fixture.Log().Entries().first().answerStatus, 404);
        }
    }

    void allocations()
    {
        FakeServiceFixture fixture;
        FakeInternalEndpoints::Install(fixture.Service());
        const InternalApis apis(fixture.Service().BaseUrl(FakeFamily::InternalApi));
        const auto allocations = TestSupport::Run(
            apis.GetWorkspaceAllocations(HARBOURSIDE, QStringLiteral("Maya O+k @x.example"), {}));
        const FakeRequest received = fixture.Log().Entries().first();
        QCOMPARE(received.method, QByteArray("GET"));
        // The user name holds characters that need escaping in a query: a space becomes %20, the
        // plus %2B and the at sign %40. A bare plus could be read back as a space.
        QCOMPARE(received.rawTarget,
                 QByteArray("/v1/customers/5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51/allocations"
                            "?username=Maya%20O%2Bk%20%40x.example"));
        QVERIFY(!received.HasHeader("Authorization"));
        QVERIFY(!received.HasHeader("Content-Type"));
        QVERIFY(allocations.has_value());
        QCOMPARE(allocations->size(), 2);
        QCOMPARE(allocations->at(0).RoleId, 1);
        // 10737418240 is 10 times 2^30 and does not fit into 32 bits, so a narrower field or
        // conversion would show here.
        QCOMPARE(allocations->at(0).Allocation, quint64(10737418240));
        QCOMPARE(allocations->at(0).CustomerId, std::optional(HARBOURSIDE));
        QCOMPARE(allocations->at(1).ModifiedBy, QStringLiteral("teacher@harbourside.example"));
        QCOMPARE(allocations->at(1).DateModified,
                 std::optional(QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC)));
    }

    // The user name is a query value: "." and ".." are only text there.
    void allocationsSendDotUserNamesInTheQuery_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::newRow(".") << ".";
        QTest::newRow("..") << "..";
    }
    void allocationsSendDotUserNamesInTheQuery()
    {
        QFETCH(QString, userName);
        FakeServiceFixture fixture;
        FakeInternalEndpoints::Install(fixture.Service());
        const InternalApis apis(fixture.Service().BaseUrl(FakeFamily::InternalApi));
        TestSupport::Run(apis.GetWorkspaceAllocations(HARBOURSIDE, userName, {}));
        // One request does go out, whereas a dot as the account of LogEvent sends none: there the
        // value is a path segment.
        QCOMPARE(fixture.Log().Count(), 1);
        QCOMPARE(fixture.Log().Entries().first().rawTarget,
                 "/v1/customers/5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51/allocations?username=" + userName.toLatin1());
    }

    void allocationsStatusAndShape_data()
    {
        QTest::addColumn<QUuid>("customer");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("outcome");
        // An empty id is not refused by the client; it is sent as all zeros and the service
        // answers 404.
        QTest::newRow("empty GUID, unknown customer: 404") << QUuid() << ""
                                                           << "http";
        QTest::newRow("401 is no special answer here") << HARBOURSIDE << "401"
                                                       << "http";
        // JSON null is a valid answer without a list: the result is an empty optional and no
        // exception.
        QTest::newRow("JSON null") << HARBOURSIDE << "null"
                                   << "none";
        QTest::newRow("not a list") << HARBOURSIDE << "object"
                                    << "json";
    }
    // Turns whatever happens, a result or one of three exceptions, into a single word that the row
    // can name. Any other exception escapes and fails the test.
    void allocationsStatusAndShape()
    {
        QFETCH(QUuid, customer);
        QFETCH(QString, fault);
        QFETCH(QString, outcome);
        FakeServiceFixture fixture;
        FakeInternalEndpoints::Install(fixture.Service());
        const QString pattern = QStringLiteral("/v1/customers/{customer}/allocations");
        if (fault == "401")
            fixture.Service().Fault(FakeFamily::InternalApi, "GET", pattern, FakeFault::Status(401));
        else if (fault == "null")
            fixture.Service().Fault(FakeFamily::InternalApi, "GET", pattern, FakeFault::JsonNull());
        else if (fault == "object")
            fixture.Service().Fault(FakeFamily::InternalApi, "GET", pattern,
                                    FakeFault::Body(R"({"RoleId":1})", FakeResponse::JSON_TYPE));
        const InternalApis apis(fixture.Service().BaseUrl(FakeFamily::InternalApi));
        QString seen;
        try {
            const auto result =
                TestSupport::Run(apis.GetWorkspaceAllocations(customer, QStringLiteral("u"), {}));
            seen = result ? QStringLiteral("list") : QStringLiteral("none");
        } catch (const UnauthorizedAccessException&) {
            // No row expects this word. A client that gave 401 a special meaning would end here,
            // and the comparison would then show "denied" against "http".
            seen = QStringLiteral("denied");
        } catch (const HttpRequestException&) {
            seen = QStringLiteral("http");
        } catch (const JsonException&) {
            seen = QStringLiteral("json");
        }
        QCOMPARE(seen, outcome);
        if (customer.isNull())
            QVERIFY(fixture.Log().Entries().first().rawTarget.startsWith(
                "/v1/customers/00000000-0000-0000-0000-000000000000/allocations?"));
    }
};

// Each test builds its own service in the fixture, so the run needs no network beyond the local
// machine.
QTEST_GUILESS_MAIN(tst_InternalApis)
#include "tst_InternalApis.moc"

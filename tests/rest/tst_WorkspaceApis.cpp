/*
 * Drives the workspace client against a local fake service and checks both sides of each exchange:
 * the request as it went over the wire and the result or exception that came back. Every test
 * builds its own Workspace, which starts the service, installs the workspace endpoints and points
 * a client at them, so stored items and the request log start afresh. Calls are coroutines, run to
 * their end by TestSupport::Run before the log is read. The workspace key is the exception to this
 * isolation: it is static in the client, so cleanup() puts the default back after each test.
 */
#include "fakeservice/endpoints/workspace/FakeWorkspaceEndpoints.h"
#include "foundation/JsonMapper.h"
#include "platform/system/Timing.h"
#include "rest/WorkspaceApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireCheck.h"

#include <QTest>

namespace {

// The tests that leave the key alone expect this value in the x-workspaces-auth-token header, so
// it has to equal the client's default key.
const QByteArray KEY = "2f9a4c1d-6b3e-4a7f-9d2c-8e1b5a3f6c04";
const QUuid SCHOOL = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));

// Member order matters: the endpoints and the client are both initialised from the fixture's
// service, so the fixture must be declared first. It is then also destroyed last.
struct Workspace
{
    FakeServiceFixture fixture;
    std::shared_ptr<FakeWorkspaceEndpoints> endpoints = FakeWorkspaceEndpoints::Install(fixture.Service());
    WorkspaceApis client{fixture.Service().BaseUrl(FakeFamily::MainApi)};

    // Returns a copy of the newest logged request. The log must not be empty, so call it only
    // after a request has been sent.
    FakeRequest Last() { return fixture.Log().Entries().last(); }
    // Fixes every detail but the e-mail address, so the tests that compare the body rely on these
    // exact values. The size is 7 * 1024 * 1024 = 7340032 bytes.
    QCoro::Task<bool> Register(const QString& email)
    {
        return client.Register(email, SCHOOL, QStringLiteral("WS4003"), 7340032,
                               QStringLiteral("WINDOWS_APP"), QStringLiteral("PXU-000200"), 55,
                               QStringLiteral("Processing"), QString(), {});
    }
};

} // namespace

class tst_WorkspaceApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }
    // Runs after every data row, failed ones included, so a key set by registerFailures cannot
    // leak into the next test.
    void cleanup() { WorkspaceApis::SetWorkspaceKey(WorkspaceApis::DEFAULT_WORKSPACE_KEY); }

    // A null email selects the lookup by id, and an expectedId of 0 means that the service must
    // answer 404.
    void readsItems_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("trackingCode");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("expectedId");
        QTest::newRow("by id") << 102 << QString() << QString() << QByteArray("/workspaces/102") << 102;
        // The address goes out with its capital letters kept and only the @ escaped, yet item 103,
        // stored in lower case, is found.
        QTest::newRow("by user: code in the path, e-mail in the query")
            << 0 << "Student@Harbourside.example"
            << "WS4001" << QByteArray("/workspace/resources/WS4001?useremail=Student%40Harbourside.example")
            << 103;
        // Unescaped, the slashes would add path segments and lead to item 102, and the ampersand
        // would start a second useremail. As %2F and %26 they stay data, so nothing matches and
        // the lookup ends in 404.
        QTest::newRow("by user, escaped so neither can reach the other")
            << 0 << "a+b&useremail=teacher@harbourside.example"
            << "WS4001/../102"
            << QByteArray("/workspace/resources/"
                          "WS4001%2F..%2F102?useremail=a%2Bb%26useremail%3Dteacher%40harbourside.example")
            << 0;
    }
    void readsItems()
    {
        QFETCH(int, id);
        QFETCH(QString, email);
        QFETCH(QString, trackingCode);
        QFETCH(QByteArray, target);
        QFETCH(int, expectedId);
        Workspace workspace;
        std::optional<WorkspaceItem> item;
        try {
            item = email.isNull() ? TestSupport::Run(workspace.client.GetItem(id, {}))
                                  : TestSupport::Run(workspace.client.GetItemByUser(email, trackingCode, {}));
            // Reached only when the call did not throw, so a row that expects 404 fails here.
            QVERIFY(expectedId != 0);
        } catch (const HttpRequestException& error) {
            QCOMPARE(expectedId, 0);
            QCOMPARE(error.StatusCode(), std::optional<int>(404));
        }
        // The request is checked for the 404 rows too, since what was sent matters there most.
        const FakeRequest received = workspace.Last();
        QCOMPARE(received.method, QByteArray("GET"));
        QCOMPARE(received.rawTarget, target);
        const QString headers = WireCheck::Headers(received, {{"x-workspaces-auth-token", KEY}});
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
        if (!expectedId)
            return;
        QVERIFY(item.has_value());
        QCOMPARE(item->Id, expectedId);
        // Item 102 is compared with its null members spelled out, item 103 only in the members
        // that set it apart.
        const QString problem =
            WireCheck::JsonSubset(JsonMapper::ToJson(*item), WireCheck::Json(expectedId == 102 ? R"(
            {"Id": 102, "UserId": "710001", "UserEmail": "teacher@harbourside.example", "Resource": "WS4002",
             "FileSize": 157286400, "Origin": "SKYVAULT", "ExternalId": null, "Progress": 100, "Status": "Complete",
             "Deleted": false, "CreatedDate": "2024-02-08T07:30:00Z", "ModifiedBy": null, "ModifiedDate": null})"
                                                                                               : R"(
            {"Id": 103, "UserEmail": "student@harbourside.example", "Progress": 40, "Status": "Processing"})"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void registerSendsTheDetails()
    {
        Workspace workspace;
        // One millisecond of slack, so a stamp rounded down to just under the start still passes.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QVERIFY(TestSupport::Run(workspace.Register(QStringLiteral("teacher@harbourside.example"))));
        const FakeRequest received = workspace.Last();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.rawTarget, QByteArray("/workspaces"));
        QCOMPARE(received.Header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        const QString headers = WireCheck::Headers(received, {{"x-workspaces-auth-token", KEY}});
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
        const QJsonObject body = WireCheck::Json(received.body).toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing of
        // the order on the wire. It pins the exact set, which the subset comparison below cannot
        // do because it would let extra members pass.
        QCOMPARE(body.keys(),
                 (QStringList{"CustomerId", "ExternalId", "FileSize", "ModifiedDate", "Origin", "Progress",
                              "Resource", "ResourceDetails", "Status", "UserEmail"}));
        const QString problem = WireCheck::JsonSubset(body, WireCheck::Json(R"({
            "UserEmail": "teacher@harbourside.example", "CustomerId": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51",
            "Resource": "WS4003", "FileSize": 7340032, "Origin": "WINDOWS_APP", "ExternalId": "PXU-000200",
            "Progress": 55, "Status": "Processing", "ResourceDetails": null})"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString modifiedText = body.value("ModifiedDate").toString();
        QVERIFY2(modifiedText.endsWith(QLatin1Char('Z')), qPrintable(modifiedText));
        const QDateTime modified = QDateTime::fromString(modifiedText, Qt::ISODateWithMs);
        QVERIFY(modified >= before && modified <= QDateTime::currentDateTimeUtc());

        // Held until the test returns, because the items read below belong to the service's shared
        // state.
        auto lock = workspace.fixture.Service().LockState();
        QCOMPARE(workspace.endpoints->items.last().value("Resource").toString(), QStringLiteral("WS4003"));
        // The request carries no UserId; the service derived it from the e-mail address.
        QCOMPARE(workspace.endpoints->items.last().value("UserId").toString(), QStringLiteral("710001"));
    }

    void eachRegisterIsStampedAnew()
    {
        Workspace workspace;
        QVERIFY(TestSupport::Run(workspace.Register(QStringLiteral("teacher@harbourside.example"))));
        // Lets the clock move on by a few milliseconds, as two calls within the same one could
        // carry equal stamps.
        QTest::qWait(3);
        QVERIFY(TestSupport::Run(workspace.Register(QStringLiteral("teacher@harbourside.example"))));
        const auto entries = workspace.fixture.Log().Entries();
        const QString first = WireCheck::Json(entries[0].body).toObject().value("ModifiedDate").toString();
        const QString second = WireCheck::Json(entries[1].body).toObject().value("ModifiedDate").toString();
        QVERIFY(first.endsWith(QLatin1Char('Z')) && second.endsWith(QLatin1Char('Z')));
        QVERIFY2(first != second, qPrintable(first));
    }

    // The tracking code is a path segment, the e-mail address a query value.
    void dotsInTheTrackingCodeAreRefused_data()
    {
        QTest::addColumn<QString>("trackingCode");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("refused");
        // Escaping cannot help here: dots are unreserved characters, and URL normalisation removes
        // such segments, turning /workspace/resources/.. into /workspace/.
        QTest::newRow("code .") << "." << "teacher@harbourside.example" << true;
        QTest::newRow("code ..") << ".." << "teacher@harbourside.example" << true;
        QTest::newRow("e-mail .. stays in the query") << "WS4001" << ".." << false;
    }
    void dotsInTheTrackingCodeAreRefused()
    {
        QFETCH(QString, trackingCode);
        QFETCH(QString, email);
        QFETCH(bool, refused);
        Workspace workspace;
        const auto run = [&] { TestSupport::Run(workspace.client.GetItemByUser(email, trackingCode, {})); };
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(ArgumentException, run());
            // The refusal has to come before anything is sent.
            QCOMPARE(workspace.fixture.Log().Count(), 0);
            return;
        }
        // Whether the service knows this user is beside the point, so an HTTP failure is accepted
        // and only the target is compared.
        try {
            run();
        } catch (const HttpRequestException&) {
        }
        QCOMPARE(workspace.Last().rawTarget, QByteArray("/workspace/resources/WS4001?useremail=.."));
    }

    // Any status outside success has already failed Register: it never returns false.
    void registerFailures_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        // The address is empty and the key null, which leaves the default key in place so that
        // only the details can be at fault.
        QTest::newRow("refused details") << "" << QString() << 400;
        QTest::newRow("another key") << "teacher@harbourside.example"
                                     << "3f9a4c1d-6b3e-4a7f-9d2c-8e1b5a3f6c04" << 401;
    }
    void registerFailures()
    {
        QFETCH(QString, email);
        QFETCH(QString, key);
        QFETCH(int, status);
        Workspace workspace;
        if (!key.isNull())
            WorkspaceApis::SetWorkspaceKey(key);
        try {
            TestSupport::Run(workspace.Register(email));
            QFAIL("the status must fail Register");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(status));
            // Exception messages tend to end up in logs, so the key must not appear in them.
            QVERIFY(key.isNull() || !error.Message().contains(key));
        }
    }
};

QTEST_GUILESS_MAIN(tst_WorkspaceApis)
#include "tst_WorkspaceApis.moc"

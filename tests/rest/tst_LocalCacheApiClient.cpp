// The cache-directory client against the local service, with a master token obtained the
// way the user service gets one.
#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"
#include "fakeservice/endpoints/cachedirectory/FakeCacheDirectoryEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/LocalCacheApiClient.h"
#include "rest/LoginApis.h"
#include "rest/UserApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Needs 64 bits, and the expected targets in wire_data spell it out in decimal, so changing it
// means changing those strings too. refusalsAndNull uses this value plus one as the foreign
// customer.
constexpr quint64 HARBOURSIDE_CUSTOMER = 9100000000001;

// Each test body builds its own Directory, so the faults it sets and the requests it logs belong
// to that test or data row alone.
struct Directory
{
    FakeServiceFixture fixture;

    // Both endpoint sets are needed: the sign-in ones let MasterToken get a token, the directory
    // ones answer the calls under test.
    Directory()
    {
        FakeAuthEndpoints::Install(fixture.Service());
        FakeCacheDirectoryEndpoints::Install(fixture.Service());
    }
    // Returns a temporary. The tests call it inside the argument of TestSupport::Run, so the
    // client lives until the task has finished; keeping the task and running it in a later
    // statement would let it outlive its client.
    LocalCacheApiClient Client()
    {
        return LocalCacheApiClient(service().BaseUrl(FakeFamily::CacheDirectory));
    }
    FakeService& service() { return fixture.Service(); }

    // The teacher's master token.
    QString MasterToken()
    {
        // Two steps: the sign-in yields an access token, which the user service then exchanges for
        // the master token.
        const OnlineApis::LoginApis login(service().BaseUrl(FakeFamily::MainApi));
        const OnlineApis::UserApis user(service().BaseUrl(FakeFamily::MainApi));
        const auto token = TestSupport::Run(login.Login(QStringLiteral("teacher@harbourside.example"),
                                                        QStringLiteral("Harbour teacher 1"), {}));
        const auto master = TestSupport::Run(user.GetMasterToken(token.value().access_token, {}));
        // Drops the sign-in and exchange requests from the log, so that wire can expect exactly
        // one entry. A test must therefore get its token before making the calls it wants to
        // inspect.
        fixture.Log().Clear();
        return master.value().MasterToken;
    }
};

// Lets wire look at the request alone, since its odd customers and ids may well be refused. The
// result is dropped and anything derived from Exception is swallowed; other exceptions still reach
// the test. The task is taken by value, so the coroutine owns it while it waits.
QCoro::Task<void> IgnoringFailure(QCoro::Task<std::optional<QList<PlaybackDevice>>> task)
{
    try {
        co_await std::move(task);
    } catch (const Exception&) {
    }
}

} // namespace

class tst_LocalCacheApiClient : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. With this scale a 40 s delay becomes 0.4 s, which keeps the
    // time-out test short.
    void initTestCase() { Timing::SetScale(0.01); }

    void wire_data()
    {
        QTest::addColumn<quint64>("customerId");
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<ObjectIdType>("kind");
        QTest::addColumn<QByteArray>("target");
        // The target is the complete path and query, with the parameters in the order customerId,
        // videoid, videoidtype.
        QTest::newRow("tracking code by name, not number")
            << HARBOURSIDE_CUSTOMER << "HBS-000123" << ObjectIdType::TRACKING_CODE
            << QByteArray("/v1/internal/playback/devices?customerId=9100000000001&videoid=HBS-000123&"
                          "videoidtype=TRACKING_CODE");
        QTest::newRow("master object")
            << HARBOURSIDE_CUSTOMER << "m-55012" << ObjectIdType::MASTER_OBJECT
            << QByteArray("/v1/internal/playback/devices?customerId=9100000000001&videoid=m-55012&"
                          "videoidtype=MASTER_OBJECT");
        // Left unescaped, the "&" would end the video id after "a b" and turn "c=d/e?" into a
        // parameter of its own.
        QTest::newRow("escaped video id")
            << quint64(0) << "a b&c=d/e?" << ObjectIdType::TRACKING_CODE
            << QByteArray("/v1/internal/playback/devices?customerId=0&videoid=a%20b%26c%3Dd%2Fe%3F&"
                          "videoidtype=TRACKING_CODE");
        // A query value: "." and ".." are only text there.
        QTest::newRow("video id ..")
            << quint64(7) << ".." << ObjectIdType::TRACKING_CODE
            << QByteArray("/v1/internal/playback/devices?customerId=7&videoid=..&videoidtype=TRACKING_CODE");
        QTest::newRow("video id .")
            << quint64(7) << "." << ObjectIdType::TRACKING_CODE
            << QByteArray("/v1/internal/playback/devices?customerId=7&videoid=.&videoidtype=TRACKING_CODE");
        // This is 2^64 - 1; passing through a signed 64-bit type on the way would send -1.
        QTest::newRow("customer id above the signed range")
            << quint64(18446744073709551615ull) << "HBS-000123" << ObjectIdType::TRACKING_CODE
            << QByteArray("/v1/internal/playback/devices?customerId=18446744073709551615&videoid=HBS-000123&"
                          "videoidtype=TRACKING_CODE");
        QTest::newRow("a kind outside the enumeration goes as its number")
            << quint64(7) << "x" << ObjectIdType(9)
            << QByteArray("/v1/internal/playback/devices?customerId=7&videoid=x&videoidtype=9");
    }
    void wire()
    {
        QFETCH(quint64, customerId);
        QFETCH(QString, videoId);
        QFETCH(ObjectIdType, kind);
        QFETCH(QByteArray, target);
        Directory directory;
        const QString masterToken = directory.MasterToken();
        TestSupport::Run(IgnoringFailure(
            directory.Client().GetPlaybackDevices(masterToken, {}, customerId, videoId, kind)));
        // One call makes one request: a retry or an extra lookup would fail here.
        QCOMPARE(directory.fixture.Log().Count(), 1);
        const FakeRequest received = directory.fixture.Log().Entries().first();
        QCOMPARE(received.family, FakeFamily::CacheDirectory);
        QCOMPARE(received.method, QByteArray("GET"));
        // Compares the target as it was sent, before any decoding, so escaping and parameter order
        // both count.
        QCOMPARE(received.rawTarget, target);
        // Comparing the whole list also catches a header sent twice.
        QCOMPARE(received.HeaderValues("Authorization"),
                 QList<QByteArray>{("Bearer " + masterToken).toLatin1()});
        QVERIFY(!received.HasHeader("Content-Type"));
        QVERIFY(received.body.isEmpty());
    }

    void decodesTheDevices()
    {
        Directory directory;
        const QString masterToken = directory.MasterToken();
        const auto devices = TestSupport::Run(
            directory.Client().GetPlaybackDevices(masterToken, {}, HARBOURSIDE_CUSTOMER,
                                                  QStringLiteral("HBS-000123"), ObjectIdType::TRACKING_CODE));
        // QVERIFY leaves the test on failure, so the optional is not dereferenced when empty; the
        // size check below guards at(0) and at(1) in the same way.
        QVERIFY(devices.has_value());
        QCOMPARE(devices->size(), 2);
        const PlaybackDevice& library = devices->at(0);
        QCOMPARE(library.DeviceId, quint64(3001));
        QCOMPARE(library.DeviceName, QStringLiteral("Library cache"));
        QCOMPARE(library.IpAddresses->HttpAddress(), QStringLiteral("http://127.0.0.1:9053"));
        QCOMPARE(library.IpAddresses->HttpsAddress(),
                 QStringLiteral("https://cache1.harbourside.example:443"));
        QCOMPARE(library.PlaybackInformation->PlaybackQuality, DownloadQuality::RESOLUTION_720P);
        const PlaybackDevice& hall = devices->at(1);
        // Without a subdomain the HTTP address still uses the IP address, but the HTTPS host comes
        // out empty and does not fall back to it.
        QVERIFY(hall.IpAddresses->Subdomain.isNull());
        QCOMPARE(hall.IpAddresses->HttpAddress(), QStringLiteral("http://10.1.2.3:9053"));
        QCOMPARE(hall.IpAddresses->HttpsAddress(), QStringLiteral("https://:443"));

        // The same customer asked by master object gets one device instead of two, so the id kind
        // takes part in the lookup.
        const auto byMaster = TestSupport::Run(directory.Client().GetPlaybackDevices(
            masterToken, {}, HARBOURSIDE_CUSTOMER, QStringLiteral("m-55012"), ObjectIdType::MASTER_OBJECT));
        QCOMPARE(byMaster->size(), 1);
        QCOMPARE(byMaster->first().DeviceId, quint64(3001));

        // A video no device holds: an empty list, which is a result.
        const auto none = TestSupport::Run(
            directory.Client().GetPlaybackDevices(masterToken, {}, HARBOURSIDE_CUSTOMER,
                                                  QStringLiteral("HBS-999999"), ObjectIdType::TRACKING_CODE));
        QVERIFY(none.has_value());
        QVERIFY(none->isEmpty());
    }

    // masterToken selects which token to send, it is not the token itself: "master", "signin" or
    // empty. A faultStatus of 0 injects nothing, so the 401 rows test the directory's own answer.
    void statusRules_data()
    {
        QTest::addColumn<QString>("masterToken");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("status");
        QTest::newRow("empty master token: 401 is unauthorised") << "" << 0 << "denied" << 401;
        QTest::newRow("a sign-in token is no master token") << "signin" << 0 << "denied" << 401;
        QTest::newRow("404 is an HTTP request error") << "master" << 404 << "http" << 404;
        QTest::newRow("500") << "master" << 500 << "http" << 500;
        QTest::newRow("403") << "master" << 403 << "http" << 403;
    }
    void statusRules()
    {
        QFETCH(QString, masterToken);
        QFETCH(int, faultStatus);
        QFETCH(QString, outcome);
        QFETCH(int, status);
        Directory directory;
        QString token = directory.MasterToken();
        // This second sign-in happens after MasterToken cleared the log, so its request stays
        // there ahead of the directory call. That is why the check below takes the last entry, not
        // the first.
        if (masterToken == QLatin1String("signin"))
            token = TestSupport::Run(OnlineApis::LoginApis(directory.service().BaseUrl(FakeFamily::MainApi))
                                         .Login(QStringLiteral("teacher@harbourside.example"),
                                                QStringLiteral("Harbour teacher 1"), {}))
                        ->access_token;
        else if (masterToken.isEmpty())
            token.clear();
        if (faultStatus)
            directory.service().Fault(FakeFamily::CacheDirectory, "GET", "/v1/internal/playback/devices",
                                      FakeFault::Status(faultStatus));
        // Stays "ok" if nothing is thrown, so a missing exception shows up as a mismatch with the
        // expected outcome.
        QString seen = QStringLiteral("ok");
        try {
            TestSupport::Run(directory.Client().GetPlaybackDevices(
                token, {}, HARBOURSIDE_CUSTOMER, "HBS-000123", ObjectIdType::TRACKING_CODE));
        } catch (const UnauthorizedAccessException&) {
            seen = QStringLiteral("denied");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(status));
            seen = QStringLiteral("http");
        }
        QCOMPARE(seen, outcome);
        const FakeRequest received = directory.fixture.Log().Entries().last();
        // The denied branch checks no status of its own, so the logged answer is what proves the
        // 401.
        QCOMPARE(received.answerStatus, status);
        // An empty token still sends the header, with the space after "Bearer" kept. The raw head
        // is searched because that trailing space is the point.
        if (masterToken.isEmpty())
            QVERIFY(received.rawHead.contains("\r\nAuthorization: Bearer \r\n"));
    }

    // Another school's customer is refused by the directory, and JSON null is no result.
    void refusalsAndNull()
    {
        Directory directory;
        const QString masterToken = directory.MasterToken();
        try {
            // No fault is set yet, so the 403 comes from the directory itself. The null fault has
            // to follow this call.
            TestSupport::Run(directory.Client().GetPlaybackDevices(
                masterToken, {}, HARBOURSIDE_CUSTOMER + 1, "HBS-000123", ObjectIdType::TRACKING_CODE));
            QFAIL("another customer's devices must be refused");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(403));
        }
        directory.service().Fault(FakeFamily::CacheDirectory, "GET", "/v1/internal/playback/devices",
                                  FakeFault::JsonNull());
        // nullopt differs from the empty list in decodesTheDevices: null means no result, an empty
        // list means no devices.
        QCOMPARE(TestSupport::Run(directory.Client().GetPlaybackDevices(
                     masterToken, {}, HARBOURSIDE_CUSTOMER, "HBS-000123", ObjectIdType::TRACKING_CODE)),
                 std::nullopt);
    }

    void cancellationAndTimeOut()
    {
        Directory directory;
        const QString masterToken = directory.MasterToken();
        // Scaled, the delay is 0.4 s against a time-out of 0.3 s, so the client gives up before
        // the answer arrives.
        directory.service().Fault(FakeFamily::CacheDirectory, "GET", "/v1/internal/playback/devices",
                                  FakeFault::Delay(Timing::Scaled(40s)));
        // Past the 30-second time-out: cancelled, and told apart as the client's own.
        QVERIFY_THROWS_EXCEPTION(
            RequestTimeoutException,
            TestSupport::Run(directory.Client().GetPlaybackDevices(
                masterToken, {}, HARBOURSIDE_CUSTOMER, "HBS-000123", ObjectIdType::TRACKING_CODE)));
        CancellationTokenSource source;
        // Real time, not scaled: 30 ms must stay well below the 0.3 s time-out, or the time-out
        // could win.
        source.CancelAfter(30ms);
        try {
            TestSupport::Run(directory.Client().GetPlaybackDevices(masterToken, source.Token(),
                                                                   HARBOURSIDE_CUSTOMER, "HBS-000123",
                                                                   ObjectIdType::TRACKING_CODE));
            QFAIL("the call must end cancelled");
        } catch (const RequestTimeoutException&) {
            // Handlers are tried in order, so the time-out is caught first; behind the
            // cancellation handler it could pass as an ordinary cancellation if it derives from
            // that type.
            QFAIL("the caller's cancellation is not the time-out");
        } catch (const OperationCanceledException&) {
        }
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_LocalCacheApiClient)
#include "tst_LocalCacheApiClient.moc"

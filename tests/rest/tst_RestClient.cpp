#include "platform/system/Timing.h"
#include "rest/RestClient.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QSslConfiguration>
#include <QTest>

using namespace std::chrono_literals;

namespace {
void Echo(FakeService& service, FakeFamily family, const QByteArray& method, const QString& pattern)
{
    service.Route(family, method, pattern, [](const FakeRequest& request, FakeResponse& response) {
        response.SetBody(request.body, FakeResponse::TEXT_TYPE);
    });
}

QByteArray HeaderOf(const FakeRequest& request, QByteArrayView name)
{
    return request.Header(name);
}
} // namespace

class tst_RestClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void sendsTheRequestAsBuilt()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "POST", QStringLiteral("/v1/libraries/{id}/search"));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT,
                          {{"Authorization", "Bearer abc"}});
        RestRequest request("POST", RestArgs::Format(RestArgs::WithVersion("v1", "/libraries/{0}/search?query={1}"),
                                                     {RestArgs::Guid(QUuid()), RestArgs::Escape("a b/c?")}));
        request.AddHeader("x-psuedo-subdomain", "demo");
        request.SetJsonContent(R"({"x":1})");
        const RestResponse response = TestSupport::Run(client.SendAsync(request, {}));
        QCOMPARE(response.StatusCode, 200);
        QCOMPARE(response.Text(), QStringLiteral(R"({"x":1})"));

        const FakeRequest received = fixture.Log().Entries().last();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.rawTarget,
                 QByteArray("/v1/libraries/00000000-0000-0000-0000-000000000000/search?query=a%20b%2Fc%3F"));
        QCOMPARE(HeaderOf(received, "Authorization"), QByteArray("Bearer abc"));
        QCOMPARE(HeaderOf(received, "x-psuedo-subdomain"), QByteArray("demo"));
        QCOMPARE(HeaderOf(received, "Content-Type"), QByteArray("application/json; charset=utf-8"));
        QVERIFY(!received.HasHeader("Cookie"));
    }

    void formBody()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "POST", QStringLiteral("/api/token"));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi) + "/", RestClient::DEFAULT_TIMEOUT);
        RestRequest request("POST", "/api/token");
        request.SetFormContent({{"grant_type", "password"}, {"username", "a b/c?"}});
        TestSupport::Run(client.SendAsync(request, {}));
        const FakeRequest received = fixture.Log().Entries().last();
        QCOMPARE(received.rawTarget, QByteArray("/api/token"));
        QCOMPARE(received.body, QByteArray("grant_type=password&username=a+b%2Fc%3F"));
        QCOMPARE(HeaderOf(received, "Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void badHeaderFailsBeforeSending_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asDefault");
        QTest::newRow("line break in a call header") << "x-key" << "a\r\nInjected: 1" << false;
        QTest::newRow("control character") << "x-key" << QString("a") + QChar(0x01) << false;
        QTest::newRow("line break in a token") << "Authorization" << "Bearer abc\ndef" << true;
        QTest::newRow("name not a token") << "bad name" << "x" << false;
    }

    void badHeaderFailsBeforeSending()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, asDefault);
        FakeServiceFixture fixture;
        RestHeaders defaults;
        if (asDefault)
            defaults.append({name, value});
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT, defaults);
        RestRequest request("GET", "v1/ping");
        if (!asDefault)
            request.AddHeader(name, value);
        QVERIFY_THROWS_EXCEPTION(FormatException, TestSupport::Run(client.SendAsync(request, {})));
        QTest::qWait(50);
        QCOMPARE(fixture.Log().Count(), 0);
    }

    void notAnAbsoluteAddressIsAFormatError_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "api.example/v1";
        QTest::newRow("no host") << "https://";
    }
    void notAnAbsoluteAddressIsAFormatError()
    {
        QFETCH(QString, endpoint);
        QVERIFY_THROWS_EXCEPTION(FormatException, RestClient(endpoint, RestClient::DEFAULT_TIMEOUT));
    }

    void everyStatusComesBackWithItsReason()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/missing", FakeFault::Status(404, "Nothing Here"));
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/denied", FakeFault::Status(401));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        const RestResponse missing = TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/missing"), {}));
        QCOMPARE(missing.StatusCode, 404);
        QCOMPARE(missing.ReasonPhrase, QStringLiteral("Nothing Here"));
        try {
            missing.EnsureSuccessStatusCode();
            QFAIL("404 must fail the general rule");
        } catch (const HttpRequestException& e) {
            QCOMPARE(e.StatusCode(), std::optional<int>(404));
            QCOMPARE(e.ReasonPhrase(), QStringLiteral("Nothing Here"));
            QVERIFY(e.Message().contains("404"));
        }
        const RestResponse denied = TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/denied"), {}));
        QCOMPARE(denied.StatusCode, 401);
    }

    void networkFailureIsAnHttpRequestError()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/drop", FakeFault::Drop());
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/drop"), {})));

        const QString closedPort = fixture.Service().BaseUrl(FakeFamily::MainApi);
        fixture.Service().Stop();
        RestClient nobody(closedPort, RestClient::DEFAULT_TIMEOUT);
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, TestSupport::Run(nobody.SendAsync(RestRequest("GET", "v1/x"), {})));
    }

    // A 17-second answer (scaled) outlasts a 16-second client and not a 30-second one.
    void totalTimeOutIsTheClientsOwn()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "GET", "/v1/slow");
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/slow", FakeFault::Delay(Timing::Scaled(17s)));
        RestClient shortClient(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::SHORT_TIMEOUT);
        RestClient longClient(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QVERIFY_THROWS_EXCEPTION(RequestTimeoutException,
                                 TestSupport::Run(shortClient.SendAsync(RestRequest("GET", "v1/slow"), {})));
        QCOMPARE(TestSupport::Run(longClient.SendAsync(RestRequest("GET", "v1/slow"), {})).StatusCode, 200);
    }

    void callersCancellationIsNotATimeOut()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/slow", FakeFault::Delay(5s));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        CancellationTokenSource source;
        source.CancelAfter(30ms);
        try {
            TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/slow"), source.Token()));
            QFAIL("expected cancellation");
        } catch (const RequestTimeoutException&) {
            QFAIL("the caller's cancellation is not the client's time-out");
        } catch (const OperationCanceledException&) {
        }
        QVERIFY(fixture.Log().WaitForCount(1));

        CancellationTokenSource already;
        already.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException,
                                 TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/other"), already.Token())));
    }

    void redirectsKeepCredentialsOnTheirOrigin_data()
    {
        QTest::addColumn<bool>("crossOrigin");
        QTest::newRow("same origin") << false;
        QTest::newRow("other origin") << true;
    }

    void redirectsKeepCredentialsOnTheirOrigin()
    {
        QFETCH(bool, crossOrigin);
        FakeServiceFixture fixture;
        auto& service = fixture.Service();
        const FakeFamily targetFamily = crossOrigin ? FakeFamily::Subtitles : FakeFamily::MainApi;
        const QByteArray target = (service.BaseUrl(targetFamily) + "/v1/target").toUtf8();
        service.Fault(FakeFamily::MainApi, "POST", "/v1/start",
                      FakeFault::Status(302).WithHeader("Location", target));
        Echo(service, targetFamily, "GET", "/v1/target");
        RestClient client(service.BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT,
                          {{"Authorization", "Bearer secret"}, {"x-upload-auth-key", "qjv"}});
        RestRequest request("POST", "v1/start");
        request.SetJsonContent("{}");
        QCOMPARE(TestSupport::Run(client.SendAsync(request, {})).StatusCode, 200);
        const auto arrived = service.Log().Last(targetFamily);
        QVERIFY(arrived.has_value());
        QCOMPARE(arrived->method, QByteArray("GET")); // a redirected POST becomes a GET
        QCOMPARE(arrived->HasHeader("Authorization"), !crossOrigin);
        QCOMPARE(arrived->HasHeader("x-upload-auth-key"), !crossOrigin);
    }

    void textFollowsTheCharset()
    {
        RestResponse response;
        response.Body = QByteArray("caf\xe9");
        response.ContentType = "text/plain; charset=ISO-8859-1";
        QCOMPARE(response.Text(), QString::fromUtf8("café"));
        QCOMPARE(response.Utf8(), QString::fromUtf8("café").toUtf8());
        response.ContentType.clear();
        response.Body = QString::fromUtf8("café").toUtf8();
        QCOMPARE(response.Text(), QString::fromUtf8("café"));
    }

    // Verification stays on: the run's own authority is trusted, another one is not.
    void httpsWithVerification()
    {
        FakeServiceOptions options;
        options.tls = true;
        FakeServiceFixture trusted(options);
        FakeServiceFixture stranger(options);
        for (auto* fixture : {&trusted, &stranger})
            Echo(fixture->Service(), FakeFamily::MainApi, "GET", "/v1/secure");
        const auto saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(trusted.TrustingSslConfiguration());
        RestClient good(trusted.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        RestClient bad(stranger.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QCOMPARE(good.Endpoint().scheme(), QStringLiteral("https"));
        int status = 0;
        bool refused = false;
        try {
            status = TestSupport::Run(good.SendAsync(RestRequest("GET", "v1/secure"), {})).StatusCode;
            TestSupport::Run(bad.SendAsync(RestRequest("GET", "v1/secure"), {}));
        } catch (const HttpRequestException&) {
            refused = true;
        }
        QSslConfiguration::setDefaultConfiguration(saved);
        QCOMPARE(status, 200);
        QVERIFY(refused);
        QCOMPARE(stranger.Log().Count(), 0);
    }

    void concurrentCallsDoNotShareHeaders()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "GET", "/v1/a");
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/a", FakeFault::Delay(20ms));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        RestRequest first("GET", "v1/a?n=1");
        first.AddHeader("x-call", "one");
        RestRequest second("GET", "v1/a?n=2");
        second.AddHeader("x-call", "two");
        auto a = client.SendAsync(first, {});
        auto b = client.SendAsync(second, {});
        TestSupport::Run(std::move(a));
        TestSupport::Run(std::move(b));
        for (const auto& entry : fixture.Log().Entries()) {
            QCOMPARE(entry.HeaderValues("x-call").size(), 1);
            QCOMPARE(entry.Header("x-call"), entry.rawQuery == "n=1" ? QByteArray("one") : QByteArray("two"));
        }
        QCOMPARE(fixture.Log().Count(), 2);
    }

    // A bodiless POST or PUT says it has no body, so the server does not wait for one; it
    // carries no content type either.
    void requestsWithoutBodySayTheyHaveNone_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("length");
        QTest::newRow("POST") << QByteArray("POST") << QByteArray("0");
        QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("0");
        QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray();
        QTest::newRow("GET") << QByteArray("GET") << QByteArray();
    }
    void requestsWithoutBodySayTheyHaveNone()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, length);
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, verb, "/v1/bare");
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::SHORT_TIMEOUT);
        QCOMPARE(TestSupport::Run(client.SendAsync(RestRequest(verb, "v1/bare"), {})).StatusCode, 200);
        const FakeRequest received = fixture.Log().Entries().last();
        QCOMPARE(received.Header("Content-Length"), length);
        QVERIFY(!received.HasHeader("Content-Type"));
        QVERIFY(received.body.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_RestClient)
#include "tst_RestClient.moc"

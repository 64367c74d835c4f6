/*
 * Checks the REST client against a local fake service, looking at what the caller gets back and,
 * where it matters, at what the service logged. A test sets up routes or faults on its fixture,
 * points a client at the service's base address, runs the returned task to its end and then reads
 * the log. Failures are told apart by exception type: format and argument errors before sending,
 * HTTP request errors for the network, TLS and refused redirects, and separate types for time-out
 * and cancellation. Time-outs shrink to a hundredth through a scale set once before the first
 * test.
 */
#include "platform/system/Timing.h"
#include "rest/RestClient.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslConfiguration>
#include <QTest>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Registers a route that answers with the body it was sent, so a test can tell from the response
// alone that its content went through unchanged.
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
    // At this scale the 30-second default time-out lasts about 300 ms and the 16-second one about
    // 160 ms. Delays written below as plain durations have to be weighed against these scaled
    // values.
    void initTestCase() { Timing::SetScale(0.01); }

    void sendsTheRequestAsBuilt()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "POST", QStringLiteral("/v1/libraries/{id}/search"));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT,
                          {{"Authorization", "Bearer abc"}});
        // WithVersion comes first because it leaves {0} and {1} in place; Format then inserts
        // finished values, here the all-zero GUID and a%20b%2Fc%3F. Escaping after Format would
        // also change the address's own slashes and question mark.
        RestRequest request("POST", RestArgs::Format(RestArgs::WithVersion("v1", "/libraries/{0}/search?query={1}"),
                                                     {RestArgs::Guid(QUuid()), RestArgs::Escape("a b/c?")}));
        request.AddHeader("x-psuedo-subdomain", "demo");
        request.SetJsonContent(R"({"x":1})");
        const RestResponse response = TestSupport::Run(client.SendAsync(request, {}));
        QCOMPARE(response.StatusCode, 200);
        QCOMPARE(response.Text(), QStringLiteral(R"({"x":1})"));

        const FakeRequest received = fixture.Log().Entries().last();
        QCOMPARE(received.method, QByteArray("POST"));
        // The target is compared with its escapes still in it, so one undone or doubled on the
        // way, such as %2F sent as / or as %252F, shows up here.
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
        // The base address ends in a slash and the path starts with one; the target checked below
        // must still begin with a single slash.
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
        // A CR LF inside a value would end the header line and start a new one, here a header
        // named Injected.
        QTest::newRow("line break in a call header") << "x-key" << "a\r\nInjected: 1" << false;
        QTest::newRow("control character") << "x-key" << QString("a") + QChar(0x01) << false;
        QTest::newRow("line break in a token") << "Authorization" << "Bearer abc\ndef" << true;
        // The space keeps this from being an HTTP token, which a header name has to be.
        QTest::newRow("name not a token") << "bad name" << "x" << false;
    }

    // Building the client and adding the header stand outside the check for the exception, so
    // neither may throw: a bad header, default or per call, has to surface from SendAsync or from
    // running its task.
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
        // A request sent in spite of the error would arrive a little later; the wait gives it time
        // to reach the log before the count is read.
        QTest::qWait(50);
        QCOMPARE(fixture.Log().Count(), 0);
    }

    void notAnAbsoluteAddressIsAFormatError_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("empty") << "";
        // Without a scheme the whole text is a relative path, even though its first part looks
        // like a host.
        QTest::newRow("relative") << "api.example/v1";
        QTest::newRow("no host") << "https://";
    }
    void notAnAbsoluteAddressIsAFormatError()
    {
        QFETCH(QString, endpoint);
        // The constructor itself throws, so a bad endpoint is found before there is a request to
        // send.
        QVERIFY_THROWS_EXCEPTION(FormatException, RestClient(endpoint, RestClient::DEFAULT_TIMEOUT));
    }

    // SendAsync does not throw for a 404 or 401; it hands back the response with its code and
    // reason. EnsureSuccessStatusCode is the separate step that turns such a status into an
    // exception, which leaves callers free to give a status a meaning of their own.
    void everyStatusComesBackWithItsReason()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/missing", FakeFault::Status(404, "Nothing Here"));
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/denied", FakeFault::Status(401));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        const RestResponse missing = TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/missing"), {}));
        QCOMPARE(missing.StatusCode, 404);
        QCOMPARE(missing.ReasonPhrase, QStringLiteral("Nothing Here"));
        // The try block, unlike a bare check for the type, lets the test look inside the
        // exception: it has to carry the code and the service's own reason text.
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

    // Covers two failures that yield no HTTP status: a connection the service drops, and a port
    // where nothing listens any more.
    void networkFailureIsAnHttpRequestError()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/drop", FakeFault::Drop());
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/drop"), {})));

        // The address is read while the service still runs and used after Stop(), so it names a
        // port that was open a moment ago.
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
        // The delay comes to 170 ms, between the scaled time-outs of 160 ms and 300 ms. Changing
        // one of these durations or the scale means checking that this order still holds.
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/slow", FakeFault::Delay(Timing::Scaled(17s)));
        RestClient shortClient(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::SHORT_TIMEOUT);
        RestClient longClient(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QVERIFY_THROWS_EXCEPTION(RequestTimeoutException,
                                 TestSupport::Run(shortClient.SendAsync(RestRequest("GET", "v1/slow"), {})));
        // The delay fault holds up the answer without replacing it: the echo route still gives the
        // 200.
        QCOMPARE(TestSupport::Run(longClient.SendAsync(RestRequest("GET", "v1/slow"), {})).StatusCode, 200);
    }

    void callersCancellationIsNotATimeOut()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/slow", FakeFault::Delay(5s));
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        CancellationTokenSource source;
        // 30 ms is well under both the scaled time-out of about 300 ms and the 5-second answer, so
        // the cancellation is the first thing to end the call.
        source.CancelAfter(30ms);
        try {
            TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/slow"), source.Token()));
            QFAIL("expected cancellation");
        } catch (const RequestTimeoutException&) {
            // This handler stands before the one for OperationCanceledException, so a time-out
            // would be caught here even if its type derived from that one.
            QFAIL("the caller's cancellation is not the client's time-out");
        } catch (const OperationCanceledException&) {
        }
        // The request did reach the service, so the cancellation ended a call in flight and not
        // one that had yet to start.
        QVERIFY(fixture.Log().WaitForCount(1));

        // A token cancelled beforehand must end the call the same way. No route is set up for this
        // path, as no answer is needed.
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
        // The families have separate base addresses, so Subtitles plays the other origin while one
        // service object logs both.
        const FakeFamily targetFamily = crossOrigin ? FakeFamily::Subtitles : FakeFamily::MainApi;
        const QByteArray target = (service.BaseUrl(targetFamily) + "/v1/target").toUtf8();
        service.Fault(FakeFamily::MainApi, "POST", "/v1/start",
                      FakeFault::Status(302).WithHeader("Location", target));
        Echo(service, targetFamily, "GET", "/v1/target");
        // The second header is a custom one: a client that dropped just Authorization on a change
        // of origin would still leak it.
        RestClient client(service.BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT,
                          {{"Authorization", "Bearer secret"}, {"x-upload-auth-key", "qjv"}});
        RestRequest request("POST", "v1/start");
        request.SetJsonContent("{}");
        QCOMPARE(TestSupport::Run(client.SendAsync(request, {})).StatusCode, 200);
        // Picking by family keeps the request to /v1/start from being taken for the redirected one
        // when the origins differ; on one origin the redirected request is simply the later entry.
        const auto arrived = service.Log().Last(targetFamily);
        QVERIFY(arrived.has_value());
        QCOMPARE(arrived->method, QByteArray("GET")); // a redirected POST becomes a GET
        // On the same origin crossOrigin is false, so both headers must have arrived; on another
        // origin both must be gone.
        QCOMPARE(arrived->HasHeader("Authorization"), !crossOrigin);
        QCOMPARE(arrived->HasHeader("x-upload-auth-key"), !crossOrigin);
    }

    // A body kept across a redirect goes only to the origin the client was pointed at: a
    // sign-in form re-sent elsewhere would hand that host the password.
    void redirectsNeverCarryABodyToAnotherOrigin_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<bool>("crossOrigin");
        QTest::addColumn<QByteArray>("arrivingVerb"); // empty: the call fails, nothing arrives
        // 307 and 308 ask for the same method and body at the new address, so when that is another
        // origin the client can only refuse.
        QTest::newRow("307 to another origin") << 307 << QByteArray("POST") << true << QByteArray();
        QTest::newRow("308 to another origin") << 308 << QByteArray("PUT") << true << QByteArray();
        // The change to GET on a 301 applies to POST; a PUT stays a PUT with its body and so meets
        // the same refusal as 307.
        QTest::newRow("301 of a PUT keeps its body: refused")
            << 301 << QByteArray("PUT") << true << QByteArray();
        QTest::newRow("307 on the same origin re-sends")
            << 307 << QByteArray("POST") << false << QByteArray("POST");
        QTest::newRow("308 on the same origin re-sends")
            << 308 << QByteArray("PUT") << false << QByteArray("PUT");
        // Crossing to another origin is allowed once the body is gone, since the GET takes no form
        // content along.
        QTest::newRow("302 of a POST becomes a bodiless GET")
            << 302 << QByteArray("POST") << true << QByteArray("GET");
        QTest::newRow("301 of a POST becomes a bodiless GET")
            << 301 << QByteArray("POST") << true << QByteArray("GET");
        QTest::newRow("303 of a PUT becomes a bodiless GET")
            << 303 << QByteArray("PUT") << true << QByteArray("GET");
    }

    // The expected verb splits the rows: empty means the call has to fail with nothing logged for
    // the target, any other value is the method the target must see. For example, 308 with PUT on
    // the same origin arrives as PUT with the form intact, while 303 with PUT to another origin
    // arrives as an empty GET.
    void redirectsNeverCarryABodyToAnotherOrigin()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, verb);
        QFETCH(bool, crossOrigin);
        QFETCH(QByteArray, arrivingVerb);
        FakeServiceFixture fixture;
        auto& service = fixture.Service();
        const FakeFamily targetFamily = crossOrigin ? FakeFamily::Subtitles : FakeFamily::MainApi;
        const QByteArray target = (service.BaseUrl(targetFamily) + "/v1/target").toUtf8();
        service.Fault(FakeFamily::MainApi, verb, "/v1/start",
                      FakeFault::Status(status).WithHeader("Location", target));
        // All three methods are routed, so a request arriving with the wrong one is still answered
        // and logged, and the comparison of methods below names it.
        for (const QByteArray method : {"GET", "POST", "PUT"})
            Echo(service, targetFamily, method, "/v1/target");
        RestClient client(service.BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        RestRequest request(verb, "v1/start");
        request.SetFormContent({{"username", "teacher@harbourside.example"}, {"password", "hunter2"}});

        if (arrivingVerb.isEmpty()) {
            try {
                TestSupport::Run(client.SendAsync(request, {}));
                QFAIL("the redirect must fail the call");
            } catch (const HttpRequestException& error) {
                // The message has to give the status and the cause, yet must not repeat what the
                // form contained.
                QVERIFY2(error.Message().contains(QString::number(status)), qPrintable(error.Message()));
                QVERIFY(error.Message().contains("another origin"));
                QVERIFY(!error.Message().contains("hunter2"));
            }
            // The count is limited to the target family, because the first request was rightly
            // logged under MainApi.
            QCOMPARE(service.Log().Count(targetFamily), 0);
            return;
        }
        const RestResponse response = TestSupport::Run(client.SendAsync(request, {}));
        QCOMPARE(response.StatusCode, 200);
        const auto arrived = service.Log().Last(targetFamily);
        QVERIFY(arrived.has_value());
        QCOMPARE(arrived->rawTarget, QByteArray("/v1/target"));
        QCOMPARE(arrived->method, arrivingVerb);
        if (arrivingVerb == "GET") {
            QVERIFY(arrived->body.isEmpty());
            QVERIFY(!arrived->HasHeader("Content-Type"));
        } else {
            // Both ends are compared with the form as first encoded: what the target received and
            // what its echo brought back.
            QCOMPARE(arrived->body, request.Content());
            QCOMPARE(response.Body, request.Content());
        }
    }

    // However it is written, a dot segment would move the request up the path.
    void dotSegmentsFailBeforeSending_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow(".. in the middle") << "v1/users/../resetpassword";
        QTest::newRow(". in the middle") << "v1/users/./resetpassword";
        QTest::newRow(".. at the end") << "v1/videos/..";
        // %2E is an escaped dot, and URL handling treats the escaped segment like the plain one,
        // so comparing with the literal text .. would miss it.
        QTest::newRow("percent-encoded ..") << "v1/videos/%2E%2E/resources";
        // One dot is plain and one escaped, and the query behind the segment must not hide that
        // the path ends in a dot segment.
        QTest::newRow("half encoded, lower case") << "v1/videos/.%2e?page=1";
    }
    void dotSegmentsFailBeforeSending()
    {
        QFETCH(QString, address);
        FakeServiceFixture fixture;
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        // The address does not pass through RestArgs::PathSegment, so it is the client's own check
        // of the finished path that has to throw.
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(client.SendAsync(RestRequest("POST", address), {})));
        QTest::qWait(50);
        QCOMPARE(fixture.Log().Count(), 0);
    }
    // The counterpart to the refusals: a segment of three dots is an ordinary name, and dots after
    // the question mark belong to no path. The target must arrive exactly as written.
    void dotsInsideASegmentOrTheQueryAreSent()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "GET", "/v1/videos/{code}");
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QCOMPARE(
            TestSupport::Run(client.SendAsync(RestRequest("GET", "v1/videos/...?q=..&r=."), {})).StatusCode,
            200);
        QCOMPARE(fixture.Log().Entries().last().rawTarget, QByteArray("/v1/videos/...?q=..&r=."));
    }

    // Cancel() runs on the cancelling thread; the abort must still reach the reply on its
    // own thread at once, not when the client's time-out passes.
    void cancellationFromAnotherThreadEndsTheCallAtOnce()
    {
        FakeServiceFixture fixture;
        fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/slow", FakeFault::Delay(5s));
        // Scaled, the client would give up after 1.2 s: far longer than the cancellation takes.
        RestClient client(fixture.Service().BaseUrl(FakeFamily::MainApi), 120s);
        CancellationTokenSource source;
        QElapsedTimer clock;
        auto task = client.SendAsync(RestRequest("GET", "v1/slow"), source.Token());
        // Runs the event loop until the service has logged the request, so the cancellation meets
        // a call already in flight.
        QTRY_COMPARE(fixture.Log().Count(), 1);
        // The clock starts right before Cancel(), so connecting is not measured. It is written on
        // the other thread and read here after join(), which puts the two in order.
        std::thread canceller([&] {
            clock.start();
            source.Cancel();
        });
        // This thread stands still in join(), so a Cancel() that waited for this thread's event
        // loop would hang the test.
        canceller.join();
        try {
            TestSupport::Run(std::move(task));
            QFAIL("expected cancellation");
        } catch (const RequestTimeoutException&) {
            QFAIL("a cancellation from another thread ended as the time-out");
        } catch (const OperationCanceledException&) {
        }
        // 200 ms lies far below the 1.2 s at which the client gives up, so an abort that arrived
        // only with the time-out would fail here.
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    }

    void textFollowsTheCharset()
    {
        RestResponse response;
        // The single byte E9 is é in ISO-8859-1 but not valid UTF-8 on its own, so the text comes
        // out right only if the charset is used. Utf8() then gives é as the two bytes C3 A9.
        response.Body = QByteArray("caf\xe9");
        response.ContentType = "text/plain; charset=ISO-8859-1";
        QCOMPARE(response.Text(), QString::fromUtf8("café"));
        QCOMPARE(response.Utf8(), QString::fromUtf8("café").toUtf8());
        // With no content type there is no charset to follow, and the bytes must be read as UTF-8.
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
        // The default configuration belongs to the whole process. It is put back before the first
        // check on the outcome, because a failed QCOMPARE returns at once and would leave it
        // changed for later tests.
        const auto saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(trusted.TrustingSslConfiguration());
        RestClient good(trusted.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        RestClient bad(stranger.Service().BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT);
        QCOMPARE(good.Endpoint().scheme(), QStringLiteral("https"));
        // These two carry the outcome past the restore. If the trusted call failed instead, status
        // would stay 0 and the check for 200 would catch it, so the refusal cannot be credited to
        // the wrong client.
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
        // The handshake fails before any HTTP request is sent, so the stranger has nothing to log.
        QCOMPARE(stranger.Log().Count(), 0);
    }

    // The pooled TLS connections close when the process ends; that must happen while Qt can
    // still do it quietly. Runs the TLS case in a process of its own and reads all it said.
    void aTlsRunEndsWithoutWarnings()
    {
        // The variable is set for the child alone; the skip keeps a child from starting another
        // one.
        if (qEnvironmentVariableIsSet("TST_RESTCLIENT_CHILD"))
            QSKIP("the child process runs only the TLS case");
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TST_RESTCLIENT_CHILD", "1");
        child.setProcessEnvironment(environment);
        // Qt writes its warnings to standard error by default, so both channels are merged and
        // read as one.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The argument is the name of a test function in this class; renaming that function means
        // changing it here as well.
        child.start(QCoreApplication::applicationFilePath(), {"httpsWithVerification"});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QCOMPARE(child.exitCode(), 0);
        // Three passes for one case, as QTest also counts initTestCase and cleanupTestCase. The
        // total shows that the TLS case really ran.
        QVERIFY2(output.contains("Totals: 3 passed, 0 failed"), output.constData());
        // A warning does not change the exit code, so the text has to be searched for it.
        QVERIFY2(!output.contains("QObject::connect"), output.constData());
    }

    void concurrentCallsDoNotShareHeaders()
    {
        FakeServiceFixture fixture;
        Echo(fixture.Service(), FakeFamily::MainApi, "GET", "/v1/a");
        // The delay holds the first answer back while the second call starts, so the two overlap;
        // run one after the other they would prove little.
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
        // Which call is logged first does not matter: the query tells whose entry it is, n=1
        // belonging to "one" and n=2 to "two".
        for (const auto& entry : fixture.Log().Entries()) {
            // A second value would mean that the other call's header had been added to this
            // request.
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
        // For DELETE and GET the expected value is empty: no length is announced.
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

// The calls, qWait and applicationFilePath need a QCoreApplication with its event loop but no GUI,
// so the tests run without a display.
QTEST_GUILESS_MAIN(tst_RestClient)
#include "tst_RestClient.moc"

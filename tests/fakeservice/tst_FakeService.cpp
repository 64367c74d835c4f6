// The local service as a Qt client meets it: over real HTTP(S) on 127.0.0.1.
#include "fakeservice/FakeService.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Sends requests to the fake service over real sockets and checks what comes back, what the
// request log recorded, or both. One fixture, built in initTestCase, is shared by the tests, apart
// from those for TLS and stopping, which build their own, and those that load seed folders. Before
// each test function and data row init clears faults and log, but routes stay registered, so a
// route added by one test is still there for the tests after it. Send and Get carry one request
// through to its reply, while Exchange writes raw bytes for cases where Qt would shape the request
// itself.
Q_DECLARE_METATYPE(FakeFamily)

using SeedFiles = QMap<QString, QByteArray>;

namespace {

// Ten bytes whose digits equal their offsets. The size explains the "/10" in the expected
// Content-Range values.
const QByteArray MEDIA = "0123456789";

// Builds a handler that owns a copy of the text, so it can stay registered after the caller's
// string is gone. It leaves the status alone, and such routes answer 200.
FakeHandler Text(const QString& text)
{
    return [text](const FakeRequest&, FakeResponse& response) { response.SetText(text); };
}

// Writes bytes straight to a port and reads until the peer closes: the wire as it is.
QByteArray Exchange(int port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    // An empty result stands for a failed connection; the callers' startsWith checks then fail.
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(bytes);
    QByteArray answer;
    // Ends when the peer closes or when nothing arrives for five seconds. The requests passed in
    // ask for "Connection: close", without which a kept-alive connection would cost that full
    // wait.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // Bytes that arrived together with the close may still be buffered once the loop has ended, so
    // they are read here.
    return answer + socket.readAll();
}

} // namespace

// Qt Test runs private slots as tests in the order they are declared; the helpers and the fixture
// sit in the plain private section and are not run. The order matters because routes outlive the
// test that added them.
class tst_FakeService : public QObject
{
    Q_OBJECT

private:
    // Works on the shared fixture only. Tests with a fixture or network manager of their own call
    // FakeServiceFixture::Send and TestSupport::Run directly.
    FakeReply Send(const QNetworkRequest& request, const QByteArray& verb = "GET",
                   const QByteArray& body = {})
    {
        return TestSupport::Run(FakeServiceFixture::Send(&_fixture->Network(), request, verb, body));
    }
    // The path and query are given already percent-encoded, as they should appear on the wire.
    FakeReply Get(FakeFamily family, const QByteArray& pathAndQuery)
    {
        return Send(_fixture->Request(family, pathAndQuery));
    }

    // Lives from initTestCase to cleanupTestCase, so the service's ports stay the same throughout
    // the tests that share it.
    std::unique_ptr<FakeServiceFixture> _fixture;

private slots:
    void initTestCase()
    {
        _fixture = std::make_unique<FakeServiceFixture>();
        FakeService& service = _fixture->Service();
        // The same bytes are served under two families, and only the second is told to ignore
        // ranges. The rows of ranges can thus compare both kinds of host on equal content.
        service.ServeBytes(FakeFamily::CacheServerMedia, QStringLiteral("/media/clip.bin"), MEDIA,
                           "application/octet-stream");
        service.ServeBytes(FakeFamily::AlternativeServerMedia, QStringLiteral("/media/clip.bin"), MEDIA,
                           "application/octet-stream");
        service.SetIgnoreRanges(FakeFamily::AlternativeServerMedia, true);
    }

    // Qt Test calls this before every data row as well, so log counts start at zero and fault call
    // counts do not carry over. ClearFaults does not remove routes or served bytes.
    void init()
    {
        _fixture->Service().ClearFaults();
        _fixture->Log().Clear();
    }

    void cleanupTestCase() { _fixture.reset(); }

    // A null range means that no Range header is sent. An empty contentRange means that the answer
    // must not carry a value for that header.
    void ranges_data()
    {
        QTest::addColumn<FakeFamily>("family");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<QByteArray>("body");

        const auto ranged = FakeFamily::CacheServerMedia;
        const auto ignoring = FakeFamily::AlternativeServerMedia;
        QTest::newRow("whole") << ranged << QByteArray() << 200 << QByteArray() << MEDIA;
        // Both ends are inclusive: 2-5 covers 5 - 2 + 1 = 4 bytes.
        QTest::newRow("N-M") << ranged << QByteArray("bytes=2-5") << 206 << QByteArray("bytes 2-5/10")
                             << QByteArray("2345");
        QTest::newRow("five-byte probe")
            << ranged << QByteArray("bytes=0-4") << 206 << QByteArray("bytes 0-4/10") << QByteArray("01234");
        QTest::newRow("N-") << ranged << QByteArray("bytes=7-") << 206 << QByteArray("bytes 7-9/10")
                            << QByteArray("789");
        // A suffix range counts from the end: the last 3 of 10 bytes begin at offset 10 - 3 = 7.
        QTest::newRow("-K") << ranged << QByteArray("bytes=-3") << 206 << QByteArray("bytes 7-9/10")
                            << QByteArray("789");
        // The end is cut to the last offset, 9, and the answer reports the range really sent, not
        // the one asked for.
        QTest::newRow("M past the end") << ranged << QByteArray("bytes=5-100") << 206
                                        << QByteArray("bytes 5-9/10") << QByteArray("56789");
        // A suffix longer than the content is cut to all ten bytes, yet the answer is still 206
        // with a Content-Range and not a plain 200.
        QTest::newRow("K over the size")
            << ranged << QByteArray("bytes=-20") << 206 << QByteArray("bytes 0-9/10") << MEDIA;
        QTest::newRow("N at the end")
            << ranged << QByteArray("bytes=10-") << 416 << QByteArray("bytes */10") << QByteArray();
        QTest::newRow("N far past the end")
            << ranged << QByteArray("bytes=500-600") << 416 << QByteArray("bytes */10") << QByteArray();
        // A suffix of zero bytes selects nothing and counts as unsatisfiable, unlike the malformed
        // ranges further down, which are ignored.
        QTest::newRow("-0") << ranged << QByteArray("bytes=-0") << 416 << QByteArray("bytes */10")
                            << QByteArray();
        // A range that runs backwards is invalid as a header, so the answer is the whole content
        // with 200 and not a 416.
        QTest::newRow("last before first is ignored")
            << ranged << QByteArray("bytes=5-2") << 200 << QByteArray() << MEDIA;
        QTest::newRow("other unit is ignored")
            << ranged << QByteArray("items=0-4") << 200 << QByteArray() << MEDIA;
        // More than one range is answered with the whole content, not with a multipart body.
        QTest::newRow("several ranges")
            << ranged << QByteArray("bytes=0-1,4-5") << 200 << QByteArray() << MEDIA;
        QTest::newRow("ignoring host, probe")
            << ignoring << QByteArray("bytes=0-4") << 200 << QByteArray() << MEDIA;
        // Ignoring ranges covers the refusals as well: the same header gives 416 on the other
        // host.
        QTest::newRow("ignoring host, past the end")
            << ignoring << QByteArray("bytes=10-") << 200 << QByteArray() << MEDIA;
    }
    void ranges()
    {
        QFETCH(FakeFamily, family);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(QByteArray, body);

        QNetworkRequest request = _fixture->Request(family, "/media/clip.bin");
        if (!range.isNull())
            request.setRawHeader("Range", range);
        const FakeReply reply = Send(request);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.Header("Content-Range"), contentRange);
        QCOMPARE(reply.body, body);
        // The length is that of the slice, not of the whole content: "4" for bytes=2-5, and "0"
        // for a 416.
        QCOMPARE(reply.Header("Content-Length"), QByteArray::number(body.size()));
        // The log must show the header as it was sent. For the row without one, the missing header
        // reads as empty and equals the null range.
        QCOMPARE(_fixture->Log().Last(family)->Header("Range"), range);
    }

    void serveFileReadsTheFileAtEachRequest()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("PX_ab12_mp4_720.cache"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first version");
        file.close();
        // The address and the file on disk are separate arguments. The route stays registered
        // after the temporary folder is gone.
        _fixture->Service().ServeFile(FakeFamily::AlternativeServerMedia,
                                      QStringLiteral("/Media/PX_ab12_mp4_720.cache"), path);

        FakeReply reply = Get(FakeFamily::AlternativeServerMedia, "/Media/PX_ab12_mp4_720.cache");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray("first version"));
        // ServeFile was given no content type, and the name ends in .cache; video/mp4 is what the
        // service answers for it.
        QCOMPARE(reply.Header("Content-Type"), QByteArray("video/mp4"));

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("second");
        file.close();
        // No second ServeFile call comes before this one, so the new text can only come from
        // reading the file again.
        QCOMPARE(Get(FakeFamily::AlternativeServerMedia, "/Media/PX_ab12_mp4_720.cache").body,
                 QByteArray("second"));

        // A file that has disappeared is a 404 for the client, although its route still exists.
        QVERIFY(QFile::remove(path));
        reply = Get(FakeFamily::AlternativeServerMedia, "/Media/PX_ab12_mp4_720.cache");
        QCOMPARE(reply.status, 404);
    }

    // An empty reason asks for the standard phrase of the status, which is why the expected phrase
    // has a column of its own.
    void faultStatusAndReason_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QByteArray>("expectedReason");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("custom phrase")
            << 503 << QByteArray("Busy Right Now") << QByteArray("Busy Right Now") << QByteArray();
        QTest::newRow("standard phrase") << 404 << QByteArray() << QByteArray("Not Found") << QByteArray();
        QTest::newRow("phrase and body") << 400 << QByteArray("Invalid Grant") << QByteArray("Invalid Grant")
                                         << QByteArray(R"({"error":"invalid_grant"})");
        QTest::newRow("unauthorized") << 401 << QByteArray() << QByteArray("Unauthorized") << QByteArray();
        QTest::newRow("success with its own phrase")
            << 200 << QByteArray("Fine Thanks") << QByteArray("Fine Thanks") << QByteArray("{}");
        // 299 has no standard phrase to fall back on, so the reason stays empty.
        QTest::newRow("code without a standard phrase")
            << 299 << QByteArray() << QByteArray() << QByteArray();
    }
    void faultStatusAndReason()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, expectedReason);
        QFETCH(QByteArray, body);

        // The route's text makes a leak visible: rows without a body expect an empty one, so
        // "normal answer" must not come through beside the fault's status.
        _fixture->Service().Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/status"),
                                  Text("normal answer"));
        FakeFault fault = FakeFault::Status(status, reason);
        if (!body.isEmpty())
            fault.WithBody(body, FakeResponse::JSON_TYPE);
        _fixture->Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/status"), fault);

        const FakeReply reply = Get(FakeFamily::MainApi, "/v1/status");
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.reason, expectedReason);
        QCOMPARE(reply.body, body);
        // Qt reports an error for 4xx and 5xx answers. Both sides are booleans, so the rows with
        // 200 and 299 must show no error and the others must show one.
        QCOMPARE(reply.error == QNetworkReply::NoError, status < 400);
        // The log records the status that was sent, not the one the route would have given.
        QCOMPARE(_fixture->Log().Last(FakeFamily::MainApi)->answerStatus, status);
    }

    void faultReplacesTheBody()
    {
        FakeService& service = _fixture->Service();
        service.Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/record"),
                      [](const FakeRequest&, FakeResponse& response) {
                          response.SetJson(QJsonObject{{QStringLiteral("Id"), 1}});
                      });
        QCOMPARE(Get(FakeFamily::MainApi, "/v1/record").body, QByteArray(R"({"Id":1})"));

        // The route has already been called once above, yet OnlyCall(1) still hits the next
        // request. The calls are therefore counted from the moment the fault is added, not from
        // the first use of the route.
        service.Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/record"),
                      FakeFault::JsonNull().OnlyCall(1));
        FakeReply reply = Get(FakeFamily::MainApi, "/v1/record");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray("null"));
        QCOMPARE(reply.Header("Content-Type"), FakeResponse::JSON_TYPE);

        // The JsonNull fault is taken away first, so the next answer can only come from the fault
        // added below.
        service.ClearFaults();
        service.Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/record"),
                      FakeFault::Body("not json at all", "text/plain").WithHeader("X-Extra", "yes"));
        reply = Get(FakeFamily::MainApi, "/v1/record");
        // A fault that gives only a body keeps the status at 200.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray("not json at all"));
        QCOMPARE(reply.Header("X-Extra"), QByteArray("yes"));

        service.ClearFaults();
        QCOMPARE(Get(FakeFamily::MainApi, "/v1/record").body, QByteArray(R"({"Id":1})"));
    }

    // Covers a delay on its own, which lets the route's answer through late, and a delay joined to
    // a status fault, which replaces that answer.
    void faultDelaysTheAnswer()
    {
        FakeService& service = _fixture->Service();
        service.Route(FakeFamily::WebPlayer, "GET", QStringLiteral("/v2/slow"), Text("late"));
        service.Fault(FakeFamily::WebPlayer, "GET", QStringLiteral("/v2/slow"), FakeFault::Delay(300ms));

        QElapsedTimer timer;
        timer.start();
        // Sent straight through the network manager and not through Send, because Send would
        // return only once the reply is there, and the test has to look at the log while the
        // answer is still held back.
        QNetworkReply* pending =
            _fixture->Network().get(_fixture->Request(FakeFamily::WebPlayer, "/v2/slow"));
        // The request is in the log before its answer leaves.
        QVERIFY(_fixture->Log().WaitForCount(FakeFamily::WebPlayer, 1));
        // An answerStatus of 0 marks a request that has been logged but not yet answered.
        QCOMPARE(_fixture->Log().Last(FakeFamily::WebPlayer)->answerStatus, 0);
        QVERIFY(!pending->isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(pending->isFinished(), 5000);
        // The timer started before the request left, so the elapsed time cannot come out shorter
        // than a delay that was kept.
        QVERIFY(timer.elapsed() >= 300);
        QCOMPARE(pending->readAll(), QByteArray("late"));
        QCOMPARE(_fixture->Log().Last(FakeFamily::WebPlayer)->answerStatus, 200);
        delete pending;

        service.ClearFaults();
        // After adds the wait to a fault of another kind, so one call is both slow and refused.
        service.Fault(FakeFamily::WebPlayer, "GET", QStringLiteral("/v2/slow"),
                      FakeFault::Status(504, "Too Slow").After(200ms));
        timer.restart();
        const FakeReply reply = Get(FakeFamily::WebPlayer, "/v2/slow");
        QVERIFY(timer.elapsed() >= 200);
        QCOMPARE(reply.status, 504);
        QCOMPARE(reply.reason, QByteArray("Too Slow"));
    }

    void faultDropsTheConnection()
    {
        FakeService& service = _fixture->Service();
        service.Route(FakeFamily::Notifications, "POST", QStringLiteral("/v1/subscribe"), Text("subscribed"));
        service.Fault(FakeFamily::Notifications, "POST", QStringLiteral("/v1/subscribe"), FakeFault::Drop());

        const FakeReply reply =
            Send(_fixture->Request(FakeFamily::Notifications, "/v1/subscribe"), "POST", "{}");
        QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
        // No status line arrived, so the status stays 0; the failure shows only in the error code.
        QCOMPARE(reply.status, 0);
        const auto entries = _fixture->Log().Entries(FakeFamily::Notifications);
        // Qt sends a request again when a connection closes before any answer.
        QVERIFY(!entries.isEmpty());
        // Each attempt is logged with its full body and stays unanswered, however many times Qt
        // tried.
        for (const auto& entry : entries) {
            QCOMPARE(entry.answerStatus, 0);
            QCOMPARE(entry.body, QByteArray("{}"));
        }
    }

    // Calls are counted from 1, and a last of 0 means that there is no end: 3 and 0 hit the third
    // and fourth of four calls. With 2 and 3 the fourth call is normal again.
    void faultHitsTheNthCalls_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("statuses");

        QTest::newRow("only the second") << 2 << 2 << QList<int>{200, 503, 200, 200};
        QTest::newRow("from the third on") << 3 << 0 << QList<int>{200, 200, 503, 503};
        QTest::newRow("second and third") << 2 << 3 << QList<int>{200, 503, 503, 200};
        QTest::newRow("every call") << 1 << 0 << QList<int>{503, 503, 503, 503};
    }
    void faultHitsTheNthCalls()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, statuses);

        // Gives each row a path of its own, without blanks: "only the second" becomes
        // /v1/nth/only-the-second.
        const QString tag =
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString path = QStringLiteral("/v1/nth/") + tag;
        _fixture->Service().Route(FakeFamily::UploadApi, "GET", path, Text("ok"));
        _fixture->Service().Fault(FakeFamily::UploadApi, "GET", path,
                                  FakeFault::Status(503).Calls(first, last));

        QList<int> seen;
        // Sends one call for each expected status, so index 0 in the list is call number 1.
        for (int i = 0; i < statuses.size(); ++i)
            seen.append(Get(FakeFamily::UploadApi, path.toUtf8()).status);
        QCOMPARE(seen, statuses);
    }

    // Four routes lie close to one faulted one: another method, a longer path and another family.
    // Only the exact combination of family, method and pattern may give 502.
    void faultMatchesFamilyMethodAndPattern()
    {
        FakeService& service = _fixture->Service();
        service.Route(FakeFamily::MasterApi, "GET", QStringLiteral("/v1/items/{id}"), Text("item"));
        service.Route(FakeFamily::MasterApi, "POST", QStringLiteral("/v1/items/{id}"), Text("posted"));
        service.Route(FakeFamily::MasterApi, "GET", QStringLiteral("/v1/items/{id}/more"), Text("more"));
        service.Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/items/{id}"), Text("main item"));
        service.Fault(FakeFamily::MasterApi, "GET", QStringLiteral("/v1/items/{id}"), FakeFault::Status(502));
        service.Fault(FakeFamily::MasterApi, "*", QStringLiteral("/v1/nowhere"),
                      FakeFault::Status(418, "Teapot"));

        QCOMPARE(Get(FakeFamily::MasterApi, "/v1/items/7").status, 502);
        QCOMPARE(Send(_fixture->Request(FakeFamily::MasterApi, "/v1/items/7"), "POST", "x").body,
                 QByteArray("posted"));
        // The fault's pattern must cover the whole path: {id} takes "7" but does not run on across
        // the slash into "7/more".
        QCOMPARE(Get(FakeFamily::MasterApi, "/v1/items/7/more").body, QByteArray("more"));
        QCOMPARE(Get(FakeFamily::MainApi, "/v1/items/7").body, QByteArray("main item"));
        // A fault needs no route; "*" takes any method.
        const FakeReply reply = Send(_fixture->Request(FakeFamily::MasterApi, "/v1/nowhere"), "DELETE");
        QCOMPARE(reply.status, 418);
        QCOMPARE(reply.reason, QByteArray("Teapot"));
    }

    // The targets must have no route when these rows run, since requestLog expects a 404 for each
    // of them. The row with /v1/libraries/x%2Fy%3F/search would match a route that routing adds to
    // the shared service, so requestLog has to stay declared before routing.
    void requestLog_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::addColumn<QString>("queryName");
        QTest::addColumn<QString>("queryValue");
        QTest::addColumn<QByteArray>("body");

        // The raw query keeps %2B and %40, while QueryValue decodes them to a plus and an at sign.
        QTest::newRow("escaped plus and at sign")
            << QByteArray("GET") << QByteArray("/v1/users/logins?username=a%2Bb%40c.example")
            << QByteArray("/v1/users/logins") << QByteArray("username=a%2Bb%40c.example")
            << QStringLiteral("username") << QStringLiteral("a+b@c.example") << QByteArray();
        // In a query both %20 and + decode to a blank, hence "a b c". In the path %2F and %3F stay
        // escaped, so they neither split a segment nor start the query.
        QTest::newRow("escaped slash and question mark in the path")
            << QByteArray("GET")
            << QByteArray("/v1/libraries/x%2Fy%3F/search?query=a%20b+c&type=EXACT&page=1")
            << QByteArray("/v1/libraries/x%2Fy%3F/search") << QByteArray("query=a%20b+c&type=EXACT&page=1")
            << QStringLiteral("query") << QStringLiteral("a b c") << QByteArray();
        // %26 is an ampersand inside the value and must not end it; the pairs C3 A9 and C3 A8 are
        // the UTF-8 bytes of é and è.
        QTest::newRow("utf-8 in upper-case hex")
            << QByteArray("GET") << QByteArray("/v1/search?query=caf%C3%A9%20%26%20cr%C3%A8me")
            << QByteArray("/v1/search") << QByteArray("query=caf%C3%A9%20%26%20cr%C3%A8me")
            << QStringLiteral("query") << QStringLiteral(u"café & crème") << QByteArray();
        // The empty queryName makes requestLog skip the QueryValue check.
        QTest::newRow("empty guid and no query")
            << QByteArray("DELETE") << QByteArray("/v1/playlists/00000000-0000-0000-0000-000000000000")
            << QByteArray("/v1/playlists/00000000-0000-0000-0000-000000000000") << QByteArray() << QString()
            << QString() << QByteArray();
        QTest::newRow("form body") << QByteArray("POST") << QByteArray("/v1/authorize")
                                   << QByteArray("/v1/authorize") << QByteArray() << QString() << QString()
                                   << QByteArray(
                                          "grant_type=password&username=a%2Bb%40c&password=two+words%2F%3F");
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. The nine bytes are 00, 01, CR, LF, FF, a blank and "end".
        QTest::newRow("binary body") << QByteArray("PUT") << QByteArray("/v1/blob?x=1")
                                     << QByteArray("/v1/blob") << QByteArray("x=1") << QStringLiteral("x")
                                     << QStringLiteral("1") << QByteArray("\x00\x01\r\n\xff end", 9);
        QTest::newRow("patch") << QByteArray("PATCH") << QByteArray("/v1/thing") << QByteArray("/v1/thing")
                               << QByteArray() << QString() << QString() << QByteArray(R"({"a":1})");
    }
    void requestLog()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, rawPath);
        QFETCH(QByteArray, rawQuery);
        QFETCH(QString, queryName);
        QFETCH(QString, queryValue);
        QFETCH(QByteArray, body);

        QNetworkRequest request = _fixture->Request(FakeFamily::MainApi, target);
        request.setRawHeader("X-First-Header", "one");
        request.setRawHeader("x-psuedo-subdomain", "harbourside");
        request.setRawHeader("Authorization", "Bearer abc.def");
        if (!body.isNull())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        Send(request, verb, body);

        const auto entries = _fixture->Log().Entries();
        QCOMPARE(entries.size(), 1);
        const FakeRequest& entry = entries.first();
        QCOMPARE(entry.family, FakeFamily::MainApi);
        QCOMPARE(entry.method, verb);
        QCOMPARE(entry.rawTarget, target);
        QCOMPARE(entry.rawPath, rawPath);
        QCOMPARE(entry.rawQuery, rawQuery);
        // The rows with a query all have text after the question mark, so an empty rawQuery here
        // means that there was no query.
        QCOMPARE(entry.hasQuery, !rawQuery.isEmpty());
        if (!queryName.isEmpty())
            QCOMPARE(entry.QueryValue(queryName), queryValue);
        QCOMPARE(entry.body, body.isNull() ? QByteArray("") : body);
        // Having no route does not keep a request out of the log; each of these is recorded in
        // full and answered with 404.
        QCOMPARE(entry.answerStatus, 404);
        // rawHead runs from the request line to the blank line that ends the headers.
        QVERIFY(entry.rawHead.startsWith(verb + ' ' + target + " HTTP/1.1\r\n"));
        QVERIFY(entry.rawHead.endsWith("\r\n\r\n"));

        // Names as sent, in the order sent.
        QStringList names;
        for (const auto& header : entry.headers)
            names.append(QString::fromLatin1(header.first));
        const auto first = names.indexOf(QStringLiteral("X-First-Header"));
        const auto second = names.indexOf(QStringLiteral("x-psuedo-subdomain"));
        // Only the relative order is checked, because Qt adds headers of its own to the request.
        QVERIFY2(first >= 0 && second > first, qPrintable(names.join(QLatin1Char(','))));
        // Lookup by name ignores case, while the list of headers keeps the spelling that was sent.
        QCOMPARE(entry.Header("X-PSUEDO-SUBDOMAIN"), QByteArray("harbourside"));
        QCOMPARE(entry.Header("authorization"), QByteArray("Bearer abc.def"));
        QVERIFY(entry.Header("Host").startsWith("127.0.0.1:"));
    }

    void formFieldsDecode()
    {
        QNetworkRequest request = _fixture->Request(FakeFamily::MainApi, "/v1/authorize");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        Send(request, "POST", "grant_type=password&username=a%2Bb%40c&password=two+words%2F%3F");
        const FakeRequest entry = _fixture->Log().Entries().first();
        // The list is ordered as sent, and both names and values are decoded: %2B gives a plus,
        // and a bare plus gives a blank.
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("grant_type"), QStringLiteral("password")},
            {QStringLiteral("username"), QStringLiteral("a+b@c")},
            {QStringLiteral("password"), QStringLiteral("two words/?")}};
        QCOMPARE(entry.FormFields(), expected);
        // A missing field reads as an empty string and is not an error.
        QCOMPARE(entry.FormField(QStringLiteral("missing")), QString());
    }

    void bareBearerHeader()
    {
        QNetworkRequest request = _fixture->Request(FakeFamily::WebPlayer, "/v2/bare");
        request.setRawHeader("Authorization", "Bearer ");
        Send(request);
        const FakeRequest entry = *_fixture->Log().Last(FakeFamily::WebPlayer);
        // The value without its trailing blank, as HTTP reads a field; rawHead keeps the wire.
        QCOMPARE(entry.Header("Authorization"), QByteArray("Bearer"));
        // Compares no further than the word Bearer, so it holds whether or not a blank follows it
        // on the wire.
        QVERIFY(entry.rawHead.contains("\r\nAuthorization: Bearer"));
    }

    void multipartParts()
    {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"title\""));
        field.setBody("My clip");
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"chunk\"; filename=\"clip.mp4\""));
        file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("video/mp4"));
        // The explicit length keeps the leading zero byte: three control bytes and the six
        // characters of " bytes" make nine.
        file.setBody(QByteArray("\x00\x01\x02 bytes", 9));
        multipart->append(field);
        multipart->append(file);

        QNetworkReply* reply =
            _fixture->Network().post(_fixture->Request(FakeFamily::UploadApi, "/v1/chunk"), multipart);
        // The network manager does not take ownership of the multipart, which must live as long as
        // the reply that is sending it. As a child of the reply it is deleted together with it
        // below.
        multipart->setParent(reply);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
        delete reply;

        const FakeRequest entry = *_fixture->Log().Last(FakeFamily::UploadApi);
        // Parts are listed in the order they were appended, and the undivided request body is kept
        // beside them.
        QCOMPARE(entry.parts.size(), 2);
        QCOMPARE(entry.parts[0].name, QByteArray("title"));
        QCOMPARE(entry.parts[0].content, QByteArray("My clip"));
        QCOMPARE(entry.parts[1].name, QByteArray("chunk"));
        QCOMPARE(entry.parts[1].fileName, QByteArray("clip.mp4"));
        QCOMPARE(entry.parts[1].contentType, QByteArray("video/mp4"));
        QCOMPARE(entry.parts[1].content, QByteArray("\x00\x01\x02 bytes", 9));
        QVERIFY(entry.body.contains("My clip"));
    }

    // Uses Exchange because Qt would not send lower-case escapes, mixed-case names, padded values
    // and chunked bodies exactly as written here.
    void theWireAsSent()
    {
        _fixture->Service().Route(FakeFamily::Telemetry, "POST", QStringLiteral("/v1/events"), Text("taken"));
        // OnlyCall(2) leaves the first exchange below to the route, which answers 200, and gives
        // the second one 202 with its own phrase.
        _fixture->Service().Fault(FakeFamily::Telemetry, "POST", QStringLiteral("/v1/events"),
                                  FakeFault::Status(202, "Taken Gladly").OnlyCall(2));
        const int port = _fixture->Service().Port(FakeFamily::Telemetry);
        // The body comes in chunks of 5 and 6 bytes, "hello" and " world", and the chunk extension
        // after the semicolon is not part of it. The log must show the joined 11 bytes.
        const QByteArray chunked =
            "POST /v1/events?x=%7e%2f HTTP/1.1\r\nHost: 127.0.0.1\r\nX-MiXeD-Case:  v 1 \r\n"
            "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
            "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n";
        QByteArray answer = Exchange(port, chunked);
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
        QVERIFY(answer.endsWith("\r\n\r\ntaken"));

        FakeRequest entry = *_fixture->Log().Last(FakeFamily::Telemetry);
        // Lower-case escapes are kept as they came; nothing is normalised.
        QCOMPARE(entry.rawTarget, QByteArray("/v1/events?x=%7e%2f"));
        QCOMPARE(entry.body, QByteArray("hello world"));
        // Host is the header at index 0. The name keeps its mixed case, while the blanks around
        // the value are removed and the one inside stays.
        QCOMPARE(entry.headers.at(1).first, QByteArray("X-MiXeD-Case"));
        QCOMPARE(entry.headers.at(1).second, QByteArray("v 1"));

        // The interim answer keeps its own status line; the custom phrase goes on the final one.
        answer = Exchange(
            port, "POST /v1/events HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nExpect: 100-continue\r\n"
                  "Connection: close\r\n\r\nhi");
        QVERIFY2(answer.startsWith("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 202 Taken Gladly\r\n"),
                 answer.constData());
        QCOMPARE(_fixture->Log().Last(FakeFamily::Telemetry)->body, QByteArray("hi"));

        // What the library refuses by itself is still logged.
        answer = Exchange(port, "BREW /v1/events HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 400"), answer.constData());
        entry = *_fixture->Log().Last(FakeFamily::Telemetry);
        QCOMPARE(entry.method, QByteArray("BREW"));
        QCOMPARE(entry.rawTarget, QByteArray("/v1/events"));
        QCOMPARE(entry.answerStatus, 400);
    }

    // Covers the kinds of pattern a route may have: placeholders for a whole segment or for parts
    // of one, and a regular expression beginning with "^".
    void routing()
    {
        FakeService& service = _fixture->Service();
        // The placeholder matches the escaped segment, so the %2F inside it does not split the
        // path. RawParam gives the segment as sent, and Param gives it decoded.
        service.Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/libraries/{libraryId}/search"),
                      [](const FakeRequest& request, FakeResponse& response) {
                          response.SetJson(QJsonObject{
                              {QStringLiteral("raw"),
                               QString::fromLatin1(request.RawParam(QStringLiteral("libraryId")))},
                              {QStringLiteral("decoded"), request.Param(QStringLiteral("libraryId"))}});
                      });
        // Two placeholders share one segment. For PX_ab_12_mp4_720.cache the first takes "ab_12",
        // its own underscore included, because "_mp4_" has to follow.
        service.Route(FakeFamily::AlternativeServerMedia, "GET",
                      QStringLiteral("/Media/PX_{sum}_mp4_{height}.cache"),
                      [](const FakeRequest& request, FakeResponse& response) {
                          response.SetText(request.Param(QStringLiteral("sum")) + QLatin1Char('|') +
                                           request.Param(QStringLiteral("height")));
                      });
        service.Route(FakeFamily::Subtitles, "GET", QStringLiteral("^/subs/(\\d+)\\.srt$"),
                      [](const FakeRequest& request, FakeResponse& response) {
                          // matches holds the capture groups only, so index 0 is the first group
                          // and not the whole match.
                          response.SetText(QString::fromLatin1(request.matches.value(0)));
                      });
        // An exception from a handler becomes a 500 whose body carries its text, so a broken
        // handler shows up in the client's answer.
        service.Route(FakeFamily::Subtitles, "GET", QStringLiteral("/broken"),
                      [](const FakeRequest&, FakeResponse&) { throw std::runtime_error("seed is missing"); });

        // QJsonObject writes its keys in sorted order, so "decoded" comes before "raw" although it
        // was inserted second.
        QCOMPARE(Get(FakeFamily::MainApi, "/v1/libraries/x%2Fy%3F/search?query=a").body,
                 QByteArray(R"({"decoded":"x/y?","raw":"x%2Fy%3F"})"));
        QCOMPARE(Get(FakeFamily::AlternativeServerMedia, "/Media/PX_ab_12_mp4_720.cache").body,
                 QByteArray("ab_12|720"));
        QCOMPARE(Get(FakeFamily::Subtitles, "/subs/42.srt").body, QByteArray("42"));
        QCOMPARE(Get(FakeFamily::Subtitles, "/subs/x.srt").status, 404);

        const FakeReply failed = Get(FakeFamily::Subtitles, "/broken");
        QCOMPARE(failed.status, 500);
        QVERIFY(failed.body.contains("seed is missing"));

        // A newer route stands over an older one.
        service.Route(FakeFamily::Subtitles, "GET", QStringLiteral("^/subs/(\\d+)\\.srt$"), Text("newer"));
        QCOMPARE(Get(FakeFamily::Subtitles, "/subs/42.srt").body, QByteArray("newer"));
        // A GET route answers HEAD without a body.
        const FakeReply head = Send(_fixture->Request(FakeFamily::Subtitles, "/subs/42.srt"), "HEAD");
        QCOMPARE(head.status, 200);
        QCOMPARE(head.body, QByteArray());
    }

    void unknownRoutes()
    {
        _fixture->Service().Route(FakeFamily::CacheDirectory, "GET", QStringLiteral("/v1/devices"),
                                  Text("[]"));
        FakeReply reply = Get(FakeFamily::CacheDirectory, "/v1/nothing/here?x=1");
        QCOMPARE(reply.status, 404);
        QCOMPARE(reply.error, QNetworkReply::ContentNotFoundError);
        QVERIFY(reply.body.contains("/v1/nothing/here"));

        reply = Send(_fixture->Request(FakeFamily::CacheDirectory, "/v1/devices"), "POST", "{}");
        // The path is known but not for this method, so the answer is 405, and the Allow header
        // lists what the path does take.
        QCOMPARE(reply.status, 405);
        QCOMPARE(reply.Header("Allow"), QByteArray("GET"));

        const auto entries = _fixture->Log().Entries(FakeFamily::CacheDirectory);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].rawTarget, QByteArray("/v1/nothing/here?x=1"));
        QCOMPARE(entries[0].answerStatus, 404);
        QCOMPARE(entries[1].answerStatus, 405);
        // The sequence number grows with each logged request and gives their order.
        QVERIFY(entries[0].sequence < entries[1].sequence);
    }

    // The handler changes the school that the service holds, so the second POST must see the
    // result of the first.
    void handlersKeepState()
    {
        FakeService& service = _fixture->Service();
        service.Route(FakeFamily::MainApi, "POST", QStringLiteral("/v1/libraries/{id}/count"),
                      [&service](const FakeRequest& request, FakeResponse& response) {
                          // FindLibrary returns a pointer into the service's own data; the insert
                          // below therefore changes the stored library and not a copy. It returns
                          // null for an unknown id, which is answered with 404.
                          QJsonObject* library = service.School().FindLibrary(
                              QUuid::fromString(request.Param(QStringLiteral("id"))));
                          if (!library) {
                              response.status = 404;
                              return;
                          }
                          const int count = library->value(QLatin1String("VideoCount")).toInt() + 1;
                          library->insert(QStringLiteral("VideoCount"), count);
                          response.SetJson(QJsonValue(count));
                      });
        const QByteArray path = "/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/count";
        // The expected answers are counted from the value found here, so the test does not depend
        // on the number in the seed. The library itself must be in the seed, because the pointer
        // is used without a check.
        const int before = service.WithState([](const FakeSchool& school) {
            return school
                .FindLibrary(QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72")))
                ->value(QLatin1String("VideoCount"))
                .toInt();
        });
        QCOMPARE(Send(_fixture->Request(FakeFamily::MainApi, path), "POST", "").body,
                 QByteArray::number(before + 1));
        QCOMPARE(Send(_fixture->Request(FakeFamily::MainApi, path), "POST", "").body,
                 QByteArray::number(before + 2));
        // Shares only its first group with a seeded library, so a match on part of the id would be
        // noticed.
        QCOMPARE(Send(_fixture->Request(FakeFamily::MainApi,
                                        "/v1/libraries/8f2d6b15-0000-0000-0000-000000000000/count"),
                      "POST", "")
                     .status,
                 404);
    }

    // A key with a slash names a value inside a nested object: "Endpoints/TelemetryUrl" is
    // TelemetryUrl within Endpoints.
    void deploymentFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<FakeFamily>("family");
        QTest::newRow("OnlineUrls") << QStringLiteral("OnlineUrls") << FakeFamily::Web;
        QTest::newRow("OnlineApiUrls") << QStringLiteral("OnlineApiUrls") << FakeFamily::MainApi;
        QTest::newRow("UploadApiUrls") << QStringLiteral("UploadApiUrls") << FakeFamily::UploadApi;
        QTest::newRow("InternalApiUrls") << QStringLiteral("InternalApiUrls") << FakeFamily::InternalApi;
        QTest::newRow("WebPlayerApiUrl") << QStringLiteral("WebPlayerApiUrl") << FakeFamily::WebPlayer;
        QTest::newRow("SubtitlesApiUrl") << QStringLiteral("SubtitlesApiUrl") << FakeFamily::Subtitles;
        QTest::newRow("NotificationUrl") << QStringLiteral("NotificationUrl") << FakeFamily::Notifications;
        QTest::newRow("LocalCacheApiUrl") << QStringLiteral("LocalCacheApiUrl") << FakeFamily::CacheDirectory;
        QTest::newRow("MasterApiUrl") << QStringLiteral("MasterApiUrl") << FakeFamily::MasterApi;
        QTest::newRow("TelemetryUrl") << QStringLiteral("Endpoints/TelemetryUrl") << FakeFamily::Telemetry;
        QTest::newRow("CacheServerMedia")
            << QStringLiteral("Endpoints/CacheServerMedia") << FakeFamily::CacheServerMedia;
        QTest::newRow("AlternativeServerMedia")
            << QStringLiteral("Endpoints/AlternativeServerMedia") << FakeFamily::AlternativeServerMedia;
    }
    void deploymentFile()
    {
        QFETCH(QString, key);
        QFETCH(FakeFamily, family);

        QFile file(_fixture->DeploymentConfigPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonObject config = QJsonDocument::fromJson(file.readAll(), &error).object();
        // Without this check a file that is not JSON would look like an empty object, and the
        // failure would show up later as a missing address.
        QCOMPARE(error.error, QJsonParseError::NoError);

        const QStringList path = key.split(QLatin1Char('/'));
        const QJsonValue value =
            path.size() == 1 ? config.value(path[0]) : config.value(path[0]).toObject().value(path[1]);
        const QString url = value.toString();
        QCOMPARE(url, _fixture->Service().BaseUrl(family));
        QVERIFY(url.startsWith(QLatin1String("http://127.0.0.1:")));
        // Every family has a port of its own, and it answers there.
        QCOMPARE(QUrl(url).port(), _fixture->Service().Port(family));
        // The probe path has no route. The 404 shows that a service answers on the port, and the
        // log entry shows that the port belongs to this family.
        QCOMPARE(Get(family, "/deployment-probe").status, 404);
        QCOMPARE(_fixture->Log().Last(family)->family, family);

        // The shared fixture runs without TLS, so there is no authority to name;
        // tlsWithVerification covers the other case.
        QVERIFY(!config.contains(QLatin1String("CaCertificates")));
        const QJsonObject accounts = config.value(QLatin1String("AnalyticAccount")).toObject();
        // keys() returns sorted names, so the expected list has to be in alphabetical order.
        QCOMPARE(accounts.keys(), (QStringList{QStringLiteral("AU"), QStringLiteral("GB"),
                                               QStringLiteral("NZ"), QStringLiteral("ZA")}));
        for (const QString& region : accounts.keys()) {
            const QString account = accounts.value(region).toString();
            QCOMPARE(account, account.toUpper());
            // fromString gives a null id for text that is not a GUID. Together with the line
            // above, each account must be a GUID in upper case.
            QVERIFY(!QUuid::fromString(account).isNull());
        }
    }

    void tlsWithVerification()
    {
        FakeServiceOptions options;
        options.tls = true;
        // Exempts one family, so the same service speaks both https and http.
        options.plainFamilies = {FakeFamily::AlternativeServerMedia};
        FakeServiceFixture fixture(options);
        fixture.Service().Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/secure"), Text("over tls"));

        QVERIFY(
            fixture.Service().BaseUrl(FakeFamily::MainApi).startsWith(QLatin1String("https://127.0.0.1:")));
        QVERIFY(fixture.Service()
                    .BaseUrl(FakeFamily::AlternativeServerMedia)
                    .startsWith(QLatin1String("http://")));

        QNetworkRequest trusted = fixture.Request(FakeFamily::MainApi, "/v1/secure");
        // Peer verification is on, so the successful request below proves that the certificate
        // chain was accepted and not that checking was skipped.
        QCOMPARE(trusted.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
        FakeReply reply = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), trusted));
        QCOMPARE(reply.error, QNetworkReply::NoError);
        QCOMPARE(reply.body, QByteArray("over tls"));
        QCOMPARE(fixture.Log().Count(FakeFamily::MainApi), 1);

        // A dropped TLS connection is a network failure, not an answer.
        fixture.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/dropped"), FakeFault::Drop());
        reply = TestSupport::Run(FakeServiceFixture::Send(
            &fixture.Network(), fixture.Request(FakeFamily::MainApi, "/v1/dropped")));
        QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
        // Empties the log so that the count of 0 further down speaks for the untrusted request
        // alone.
        fixture.Log().Clear();

        // The system's trust alone does not know the run's authority.
        QNetworkAccessManager other;
        // Built from the bare address and not by fixture.Request, which would bring along the
        // configuration that trusts the run's authority.
        QNetworkRequest untrusted(fixture.Url(FakeFamily::MainApi, "/v1/secure"));
        reply = TestSupport::Run(FakeServiceFixture::Send(&other, untrusted));
        QCOMPARE(reply.error, QNetworkReply::SslHandshakeFailedError);
        // The handshake fails before any HTTP is sent, so the service has nothing to log.
        QCOMPARE(fixture.Log().Count(FakeFamily::MainApi), 0);

        // The files name the same authority.
        QFile ca(fixture.Service().CaCertificatePath());
        QVERIFY(ca.open(QIODevice::ReadOnly));
        QCOMPARE(ca.readAll(), fixture.Service().CaCertificatePem());
        QFile config(fixture.DeploymentConfigPath());
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QJsonObject deployment = QJsonDocument::fromJson(config.readAll()).object();
        QCOMPARE(deployment.value(QLatin1String("CaCertificates")).toString(),
                 fixture.Service().CaCertificatePath());
        QCOMPARE(deployment.value(QLatin1String("OnlineApiUrls")).toString(),
                 fixture.Service().BaseUrl(FakeFamily::MainApi));
        const auto certificates = QSslCertificate::fromData(fixture.Service().CaCertificatePem());
        // The PEM text holds a single self-signed certificate, the authority itself, with no chain
        // around it.
        QCOMPARE(certificates.size(), 1);
        QVERIFY(certificates.first().isSelfSigned());
    }

    // Uses a fixture of its own because it stops the service, which the other tests still need.
    void stopEndsDelaysAndIdleConnections()
    {
        auto fixture = std::make_unique<FakeServiceFixture>();
        fixture->Service().Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/idle"), Text("idle"));
        // The delay of 30 s is far longer than the 2 s allowed for Stop, so the test passes only
        // if Stop breaks into the wait.
        fixture->Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/held"),
                                 FakeFault::Delay(30s));
        // One connection stays open idle after its answer, another waits inside the delay.
        QCOMPARE(TestSupport::Run(FakeServiceFixture::Send(&fixture->Network(),
                                                           fixture->Request(FakeFamily::MainApi, "/v1/idle")))
                     .status,
                 200);
        QNetworkReply* held = fixture->Network().get(fixture->Request(FakeFamily::MainApi, "/v1/held"));
        // Waits until the service has the second request in hand. Stopping earlier could end the
        // service before the delay had begun.
        QVERIFY(fixture->Log().WaitForCount(2));

        QElapsedTimer timer;
        timer.start();
        fixture->Service().Stop();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!fixture->Service().IsRunning());
        // The client learns of the closed connection only while its event loop runs, which this
        // macro sees to as it waits.
        QTRY_VERIFY_WITH_TIMEOUT(held->isFinished(), 5000);
        QVERIFY(held->error() != QNetworkReply::NoError);
        delete held;

        // It starts again on new ports.
        fixture->Service().Start();
        QVERIFY(fixture->Service().Port(FakeFamily::MainApi) > 0);
        // A new manager with the address read again from BaseUrl. The route was added before the
        // stop, so the answer shows that routes survive a restart.
        QNetworkAccessManager network;
        QCOMPARE(TestSupport::Run(
                     FakeServiceFixture::Send(
                         &network, QNetworkRequest(QUrl(fixture->Service().BaseUrl(FakeFamily::MainApi) +
                                                        QStringLiteral("/v1/idle")))))
                     .body,
                 QByteArray("idle"));
    }

    void seedSchool()
    {
        FakeService& service = _fixture->Service();
        // A failed check inside the lambda returns from the lambda only, but Qt Test still marks
        // the test as failed.
        service.WithState([](const FakeSchool& school) {
            QCOMPARE(school.school.value(QLatin1String("Name")).toString(),
                     QStringLiteral("Harbourside Primary School"));
            // The teacher, the student and the demo's new teacher on a domain without sign-on.
            QCOMPARE(school.users.size(), 3);
            QCOMPARE(school.libraries.size(), 2);
            // User names are looked up without regard to case. The result is a pointer, null for
            // an unknown user, so it is checked before it is used.
            const QJsonObject* teacher = school.FindUser(QStringLiteral("TEACHER@Harbourside.example"));
            QVERIFY(teacher);
            QCOMPARE(teacher->value(QLatin1String("FirstName")).toString(), QStringLiteral("Maya"));
            QVERIFY(!school.FindUser(QStringLiteral("nobody@harbourside.example")));
            const QJsonObject* commonry =
                school.FindLibrary(QUuid::fromString(QStringLiteral("8f2d6b15-4c3a-4e97-b0a1-5d7e9c2f6a38")));
            QVERIFY(commonry);
            QCOMPARE(commonry->value(QLatin1String("Type")).toInt(), 3);
        });
    }

    // An empty error means that loading must succeed, and only then is the users column compared.
    // Otherwise error is a piece of text that the exception's message must contain.
    void seedFolders_data()
    {
        QTest::addColumn<SeedFiles>("files");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("users");

        const QByteArray school =
            R"({"School": {"Id": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51", "Name": "S"}})";
        const QByteArray userA = R"({"Users": [{"Username": "a@s.example", "Password": "pa"}]})";
        const QByteArray userB =
            R"({"Users": [{"Username": "b@s.example", "Password": "pb"}], "Videos": []})";
        QTest::newRow("files merge in name order")
            << SeedFiles{{"1-school.json", school}, {"2-a.json", userA}, {"3-b.json", userB}} << QString()
            << 2;
        QTest::newRow("text that is not JSON")
            << SeedFiles{{"school.json", school}, {"broken.json", "{\"Users\": [ }"}}
            << QStringLiteral("broken.json") << 0;
        QTest::newRow("user without a password")
            << SeedFiles{{"u.json", R"({"Users": [{"Username": "a@s.example"}]})"}}
            << QStringLiteral("Users[0] has no text \"Password\"") << 0;
        // The two names differ only in case and sit in different files, so the check must ignore
        // case and reach across the whole folder.
        QTest::newRow("same user twice")
            << SeedFiles{{"1.json", userA},
                         {"2.json", R"({"Users": [{"Username": "A@S.example", "Password": "x"}]})"}}
            << QStringLiteral("repeats a user name") << 0;
        QTest::newRow("library without a GUID")
            << SeedFiles{{"l.json", R"({"Libraries": [{"Id": "no", "Name": "L"}]})"}}
            << QStringLiteral("Libraries[0] has no GUID \"Id\"") << 0;
        QTest::newRow("two schools") << SeedFiles{{"1.json", school}, {"2.json", school}}
                                     << QStringLiteral("a school is already given") << 0;
        QTest::newRow("top level array")
            << SeedFiles{{"x.json", "[]"}} << QStringLiteral("the top level is not an object") << 0;
    }
    void seedFolders()
    {
        QFETCH(SeedFiles, files);
        QFETCH(QString, error);
        QFETCH(int, users);

        QTemporaryDir folder;
        for (auto it = files.begin(); it != files.end(); ++it) {
            // Declared inside the loop, so the file is closed and its contents are flushed before
            // Load reads the folder.
            QFile file(folder.filePath(it.key()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
        try {
            const FakeSchool school = FakeSeed::Load(folder.path());
            // Reached only if nothing was thrown. A row that expects an error must fail here, or a
            // faulty seed that loads would go unnoticed.
            QVERIFY2(error.isEmpty(), "loading should have failed");
            QCOMPARE(school.users.size(), users);
            QCOMPARE(school.users[0].value(QLatin1String("Username")).toString(),
                     QStringLiteral("a@s.example"));
            QVERIFY(school.sections.contains(QStringLiteral("Videos")));
        } catch (const std::runtime_error& failure) {
            // The opposite case: an exception in a row that expects success fails the test and
            // shows the exception's own text.
            QVERIFY2(!error.isEmpty(), failure.what());
            QVERIFY2(QString::fromUtf8(failure.what()).contains(error), failure.what());
        }
    }

    void missingSeedFolder()
    {
        // The constructor itself throws, so the missing folder is noticed before Start could be
        // called.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FakeService(QStringLiteral("/nonexistent/seed")));
    }
};

QTEST_GUILESS_MAIN(tst_FakeService)
#include "tst_FakeService.moc"

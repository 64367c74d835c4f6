/*
 * Checks DoesRemoteFileExists against a local fake HTTP service. A 206 or 200 answer means true;
 * an error status, a time-out, a dropped connection or an unusable address means false; cancelling
 * the caller's own token raises OperationCanceledException instead. One service runs for the whole
 * class, and init resets its faults, range handling and log, together with the global time scale,
 * before each test. A test therefore sets its fault first, then probes, then reads the request
 * log.
 */
#include "core/UtilityFuncs.h"
#include "fakeservice/FakeService.h"
#include "platform/system/Errors.h"
#include "platform/system/Timing.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
constexpr FakeFamily MEDIA = FakeFamily::CacheServerMedia;
const QString FILE_PATH = QStringLiteral("/Media/PX_abc_mp4_720.cache");
// Longer than the probe's time-out at the scale these tests run with.
constexpr auto TOO_SLOW = 1500ms;

// Waits for the probe to finish and returns its answer. An exception raised by the probe leaves
// through this call, which the cancellation tests depend on.
bool Probe(const QString& url, CancellationToken token = {})
{
    return TestSupport::Run(UtilityFuncs::DoesRemoteFileExists(token, url));
}
} // namespace

class tst_RemoteFileProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The file is far larger than the five bytes the probe asks for, so a partial answer and a
        // whole one really differ.
        _service.ServeBytes(MEDIA, FILE_PATH, QByteArray(64 * 1024, 'x'), "application/octet-stream");
        _service.Route(MEDIA, "GET", QStringLiteral("/moved"),
                       [](const FakeRequest&, FakeResponse& response) {
                           // The Location is a bare path, so the client has to resolve it against
                           // the address it asked.
                           response.SetStatus(302);
                           response.SetHeader("Location", FILE_PATH.toUtf8());
                       });
        _service.Start();
        _base = _service.BaseUrl(MEDIA);
    }

    void init()
    {
        // The real two-second time-out, so a loaded machine cannot make a quick answer late;
        // the cases about slowness shorten it to one second.
        Timing::SetScale(1.0);
        // A fault or log entry left by the previous test would change the next one's answer or its
        // request count.
        _service.ClearFaults();
        _service.SetIgnoreRanges(MEDIA, false);
        _service.Log().Clear();
    }

    void cleanupTestCase() { _service.Stop(); }

    void partialContentExists()
    {
        QVERIFY(Probe(_base + FILE_PATH));
        const auto request = _service.Log().Last(MEDIA);
        QVERIFY(request);
        QCOMPARE(request->method, QByteArray("GET"));
        // Both ends of a byte range are inclusive, so 0-4 asks for five bytes.
        QCOMPARE(request->Header("Range"), QByteArray("bytes=0-4"));
        // The status is polled because the probe may return before the service has noted it in the
        // log.
        QTRY_COMPARE(_service.Log().Last(MEDIA)->answerStatus, 206);
    }

    void failureAnswers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // Status 0 marks a row without an injected fault: the service's own answer to an unknown
        // path is tested.
        QTest::newRow("not found") << "/Media/missing.cache" << 0;
        QTest::newRow("server error") << FILE_PATH << 500;
        QTest::newRow("forbidden") << FILE_PATH << 403;
    }

    void failureAnswers()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        if (status != 0)
            _service.Fault(MEDIA, "GET", FILE_PATH, FakeFault::Status(status));
        QVERIFY(!Probe(_base + path));
        // An error status is final; the probe does not ask again.
        QCOMPARE(_service.Log().Count(MEDIA), 1);
    }

    // A host that ignores the range sends the whole file: the headers are enough.
    void wholeBodyAnswerExists()
    {
        _service.SetIgnoreRanges(MEDIA, true);
        QVERIFY(Probe(_base + FILE_PATH));
        QTRY_COMPARE(_service.Log().Last(MEDIA)->answerStatus, 200);
    }

    void redirectIsFollowed()
    {
        QVERIFY(Probe(_base + QStringLiteral("/moved")));
        // Qt may resend a request once on a kept-alive connection the server closed, so
        // what counts is that the probe asked the redirect, then the target with its range.
        QTRY_VERIFY(_service.Log().Last(MEDIA) && _service.Log().Last(MEDIA)->rawPath == FILE_PATH.toUtf8());
        const auto entries = _service.Log().Entries(MEDIA);
        QVERIFY(std::any_of(entries.begin(), entries.end(),
                            [](const FakeRequest& request) { return request.rawPath == "/moved"; }));
        QCOMPARE(_service.Log().Last(MEDIA)->Header("Range"), QByteArray("bytes=0-4"));
    }

    void tooSlowIsFalse()
    {
        // Halves the two-second time-out to one second, which the 1500 ms delay then exceeds. At
        // full scale the answer would still arrive in time.
        Timing::SetScale(0.5);
        _service.Fault(MEDIA, "GET", FILE_PATH, FakeFault::Delay(TOO_SLOW));
        QVERIFY(!Probe(_base + FILE_PATH));
    }

    void droppedConnectionIsFalse()
    {
        _service.Fault(MEDIA, "GET", FILE_PATH, FakeFault::Drop());
        QVERIFY(!Probe(_base + FILE_PATH));
    }

    void callersCancellationPropagates()
    {
        _service.Fault(MEDIA, "GET", FILE_PATH, FakeFault::Delay(TOO_SLOW));
        CancellationTokenSource source;
        // 30 ms is far below the time-out, so the exception can only stem from the caller's token.
        // A time-out would have given false.
        source.CancelAfter(30ms);
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, Probe(_base + FILE_PATH, source.Token()));
        QCOMPARE(_service.Log().Count(MEDIA), 1);
    }

    void alreadyCancelledSendsNothing()
    {
        CancellationTokenSource source;
        source.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, Probe(_base + FILE_PATH, source.Token()));
        // The token is checked before anything is sent, so the service sees no request at all.
        QCOMPARE(_service.Log().Count(MEDIA), 0);
    }

    void unreachableOrMalformedIsFalse_data()
    {
        QTest::addColumn<QString>("url");
        // Nothing normally listens on port 1 of the loopback address, so the connection is refused
        // at once.
        QTest::newRow("refused") << "http://127.0.0.1:1/Media/a.cache";
        QTest::newRow("not an address") << "not an address";
        QTest::newRow("empty") << "";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/Media/a.cache";
    }

    void unreachableOrMalformedIsFalse()
    {
        QFETCH(QString, url);
        QVERIFY(!Probe(url));
    }

    // Probes run side by side: a slow candidate does not hold up a quick one.
    void concurrentProbes()
    {
        Timing::SetScale(0.5);
        _service.Fault(MEDIA, "GET", QStringLiteral("/Media/slow.cache"), FakeFault::Delay(TOO_SLOW));
        // Both probes are started before either is waited for; waiting here would put them in
        // sequence and prove nothing.
        auto slow = UtilityFuncs::DoesRemoteFileExists({}, _base + QStringLiteral("/Media/slow.cache"));
        auto quick = UtilityFuncs::DoesRemoteFileExists({}, _base + FILE_PATH);
        QVERIFY(TestSupport::Run(std::move(quick)));
        QVERIFY(!slow.isReady());
        // The slow probe is also run to its end, where it times out, so that it does not reach
        // into the next test.
        QVERIFY(!TestSupport::Run(std::move(slow)));
    }

private:
    FakeService _service;
    QString _base;
};

QTEST_GUILESS_MAIN(tst_RemoteFileProbe)
#include "tst_RemoteFileProbe.moc"

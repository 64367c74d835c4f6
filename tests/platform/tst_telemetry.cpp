// The telemetry client against the local service's telemetry host.
#include "platform/diagnostics/DeviceInfo.h"
#include "platform/diagnostics/Gzip.h"
#include "platform/diagnostics/TelemetryClient.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// The dashes matter: an envelope carries the key with them in iKey and without them in its name.
const QString KEY = QStringLiteral("0f3c1a2b-4d5e-6f70-8192-a3b4c5d6e7f8");
// Shared by the route, the faults and the client's endpoint, which must agree for a post to be
// met.
const QString TRACK_PATH = QStringLiteral("/v2/track");

// Reads one JSON object per line. Blank lines are left out, so a final newline adds no entry. A
// line that is not a JSON object still counts, as an empty object.
QList<QJsonObject> Lines(const QByteArray& text)
{
    QList<QJsonObject> lines;
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

QList<QJsonObject> PostedEnvelopes(const FakeRequest& request)
{
    return Lines(Gzip::Decompress(request.body));
}

// A missing level reads as an empty object, so an envelope of another shape gives an empty name
// and a failed comparison, not a crash.
QString EventName(const QJsonObject& envelope)
{
    return envelope.value("data").toObject().value("baseData").toObject().value("name").toString();
}
} // namespace

// Each test gets a new fake service and an empty folder. A client without a key records events but
// does not post them, which the tests use to fill the store or to look into it undisturbed; giving
// it a key lets the next flush send. Results are read from three places: the service's log of
// posts, the client's pending count and the store file.
class tst_Telemetry : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeServiceFixture> _fixture;
    std::unique_ptr<QTemporaryDir> _folder;

    FakeService& Service() { return _fixture->Service(); }
    // Needs the fixture and the folder from init. Clients made within one test share one store
    // file, and that is how one finds the events another left behind.
    TelemetryOptions Options(const QString& key = KEY)
    {
        TelemetryOptions options;
        options.InstrumentationKey = key;
        options.EndpointAddress = QUrl(Service().BaseUrl(FakeFamily::Telemetry) + TRACK_PATH);
        options.StorageFilePath = StorePath();
        return options;
    }
    // The subfolder does not exist at first; a client that records an event creates it.
    QString StorePath() const { return _folder->filePath(QStringLiteral("telemetry/unsent.jsonl")); }
    QList<FakeRequest> Posts() const { return _fixture->Log().Entries(FakeFamily::Telemetry); }

private slots:
    void init()
    {
        _folder = std::make_unique<QTemporaryDir>();
        _fixture = std::make_unique<FakeServiceFixture>();
        Service().Route(FakeFamily::Telemetry, "POST", TRACK_PATH,
                        [](const FakeRequest& request, FakeResponse& response) {
                            // Counts the lines of the posted body itself, so the answer accepts
                            // exactly what came: three lines give 3 received and 3 accepted.
                            const int count = Lines(Gzip::Decompress(request.body)).size();
                            response.SetJson(QJsonObject{{"itemsReceived", count},
                                                         {"itemsAccepted", count},
                                                         {"errors", QJsonArray()}});
                        });
    }
    void cleanup()
    {
        // Clients are locals of the tests, so they are gone before their service and folder are
        // taken away.
        _fixture.reset();
        _folder.reset();
    }

    void defaultStoreIsInTheCacheFolder()
    {
        QCOMPARE(TelemetryClient::DefaultStorageFilePath(),
                 qEnvironmentVariable("XDG_CACHE_HOME") +
                     QStringLiteral("/Pemberlux/telemetry-unsent.jsonl"));
    }

    void withoutKeyEventsAreKeptAndNothingIsSent()
    {
        TelemetryClient client(Options(QString()));
        client.TrackEvent(QStringLiteral("PageView"), {{"Page", "SearchPage"}});
        client.TrackEvent(QStringLiteral("Search"));
        TestSupport::Run(client.Flush());
        // Covers two send intervals, so the timed send has had its turn as well as the explicit
        // flush.
        TestSupport::Run(Tasks::Delay(Timing::Scaled(TelemetryClient::SEND_INTERVAL) * 2));
        QCOMPARE(Posts().size(), 0);
        QCOMPARE(client.PendingCount(), 2);
        QFile store(StorePath());
        // The events must be on disk while the client is still alive, not just counted in memory.
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(Lines(store.readAll()).size(), 2);
    }

    void unsentEventsSurviveForTheNextClient()
    {
        QString earlierSession;
        {
            // The block ends the earlier client before the later one opens the same file.
            TelemetryClient earlier(Options(QString()));
            earlierSession = earlier.SessionId();
            earlier.TrackEvent(QStringLiteral("First"));
            earlier.TrackEvent(QStringLiteral("Second"), {}, {{"Seconds", 1.5}});
        }
        TelemetryClient later(Options());
        // The store is read in the constructor, so the count is right before any event loop turn.
        QCOMPARE(later.PendingCount(), 2);
        QVERIFY(later.SessionId() != earlierSession);
        QSignalSpy sent(&later, &TelemetryClient::BatchSent);
        TestSupport::Run(later.Flush());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(Posts().size(), 1);
        const QList<QJsonObject> envelopes = PostedEnvelopes(Posts().at(0));
        QCOMPARE(envelopes.size(), 2);
        QCOMPARE(EventName(envelopes.at(0)), QStringLiteral("First"));
        // Each keeps the session it was recorded in.
        QCOMPARE(envelopes.at(1).value("tags").toObject().value("ai.session.id").toString(), earlierSession);
        QCOMPARE(later.PendingCount(), 0);
        QFile store(StorePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        // Sent events leave the file too. It stays behind empty, which is why opening it has to
        // succeed.
        QCOMPARE(store.readAll(), QByteArray());
    }

    void postIsGzippedJsonStream()
    {
        TelemetryClient client(Options());
        client.TrackEvent(QStringLiteral("VideoPlayed"), {{"TrackingCode", "abc123"}}, {{"Chapters", 3}});
        TestSupport::Run(client.Flush());
        QCOMPARE(Posts().size(), 1);
        const FakeRequest post = Posts().at(0);
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.Header("Content-Type"), QByteArray("application/x-json-stream"));
        QCOMPARE(post.Header("Content-Encoding"), QByteArray("gzip"));
        // The two bytes that begin every gzip stream; a zlib stream begins differently, so this
        // tells the two wrappers apart.
        QVERIFY(post.body.startsWith("\x1f\x8b"));
        const QByteArray plain = Gzip::Decompress(post.body);
        // The newline closes each envelope instead of only standing between two, so even a single
        // one ends with it.
        QVERIFY(plain.endsWith('\n'));
        const QList<QJsonObject> envelopes = Lines(plain);
        QCOMPARE(envelopes.size(), 1);
        const QJsonObject envelope = envelopes.at(0);
        QCOMPARE(envelope.value("iKey").toString(), KEY);
        QCOMPARE(envelope.value("name").toString(),
                 QStringLiteral("Microsoft.ApplicationInsights.0f3c1a2b4d5e6f708192a3b4c5d6e7f8.Event"));
        // The moment itself is not known to the test, so only the format is checked.
        QVERIFY(QDateTime::fromString(envelope.value("time").toString(), Qt::ISODateWithMs).isValid());
        const QJsonObject data = envelope.value("data").toObject();
        QCOMPARE(data.value("baseType").toString(), QStringLiteral("EventData"));
        const QJsonObject base = data.value("baseData").toObject();
        QCOMPARE(base.value("name").toString(), QStringLiteral("VideoPlayed"));
        QCOMPARE(base.value("properties").toObject().value("TrackingCode").toString(),
                 QStringLiteral("abc123"));
        QCOMPARE(base.value("measurements").toObject().value("Chapters").toDouble(), 3.0);
        const QJsonObject tags = envelope.value("tags").toObject();
        QCOMPARE(tags.value("ai.session.id").toString(), client.SessionId());
        // The device is identified by a hash. The raw machine id must not appear anywhere in the
        // text, which is checked at the end.
        QCOMPARE(tags.value("ai.device.id").toString(), DeviceInfo::MachineIdHash());
        QCOMPARE(tags.value("ai.device.os").toString(), QSysInfo::productType());
        QVERIFY(tags.value("ai.internal.sdkVersion").toString().contains(QString::fromLatin1(qVersion())));
        // Nothing that names the machine or the user.
        const QString hostName = QSysInfo::machineHostName();
        // A short host name could turn up by chance: a machine called "data" would match a field
        // name of the envelope.
        if (hostName.size() >= 6)
            QVERIFY(!plain.contains(hostName.toUtf8()));
        // Without an id the check is left out, since any text contains the empty one and the test
        // would fail for no reason.
        const QByteArray machineId = QSysInfo::machineUniqueId();
        if (!machineId.isEmpty())
            QVERIFY(!plain.contains(machineId));
    }

    void exceptionsAreWrittenAtOnce()
    {
        TelemetryClient client(Options(QString()));
        client.TrackException(
            std::make_exception_ptr(InvalidOperationException(QStringLiteral("State error"))),
            QStringLiteral("   at MainPage::MainPage"));
        // On disk before any event loop turn: the process may end right after a crash.
        QFile store(StorePath());
        // Read directly after TrackException, with no flush or task run in between, so the write
        // must have happened inside that call.
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QList<QJsonObject> kept = Lines(store.readAll());
        QCOMPARE(kept.size(), 1);
        store.close();

        // The event was recorded without a key. Setting one now is enough to send what was kept.
        client.SetInstrumentationKey(KEY);
        TestSupport::Run(client.Flush());
        const QJsonObject data = PostedEnvelopes(Posts().at(0)).at(0).value("data").toObject();
        QCOMPARE(data.value("baseType").toString(), QStringLiteral("ExceptionData"));
        const QJsonObject exception =
            data.value("baseData").toObject().value("exceptions").toArray().at(0).toObject();
        QCOMPARE(exception.value("typeName").toString(), QStringLiteral("InvalidOperationException"));
        QCOMPARE(exception.value("message").toString(), QStringLiteral("State error"));
        QCOMPARE(exception.value("stack").toString(), QStringLiteral("   at MainPage::MainPage"));
        QVERIFY(exception.value("hasFullStack").toBool());
        QVERIFY(PostedEnvelopes(Posts().at(0))
                    .at(0)
                    .value("name")
                    .toString()
                    .endsWith(QStringLiteral(".Exception")));
    }

    // Numbers are the HTTP status the service answers with; the two words choose a dropped
    // connection and a late answer. All five count as passing troubles, after which the events are
    // still worth sending.
    void failedPostKeepsTheBatch_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << QStringLiteral("503");
        QTest::newRow("internal error") << QStringLiteral("500");
        QTest::newRow("throttled") << QStringLiteral("429");
        QTest::newRow("connection dropped") << QStringLiteral("drop");
        QTest::newRow("no answer in time") << QStringLiteral("slow");
    }
    void failedPostKeepsTheBatch()
    {
        // The fault is set before the client exists, so even its first post meets it. The slow one
        // delays the answer to four times the client's time-out, so the client gives up first.
        QFETCH(QString, fault);
        // Every call fails until the faults are cleared (Qt itself may send a dropped post twice).
        if (fault == QLatin1String("drop"))
            Service().Fault(FakeFamily::Telemetry, "POST", TRACK_PATH, FakeFault::Drop());
        else if (fault == QLatin1String("slow"))
            Service().Fault(FakeFamily::Telemetry, "POST", TRACK_PATH,
                            FakeFault::Delay(Timing::Scaled(TelemetryClient::SEND_TIMEOUT) * 4));
        else
            Service().Fault(FakeFamily::Telemetry, "POST", TRACK_PATH, FakeFault::Status(fault.toInt()));
        TelemetryClient client(Options());
        QSignalSpy failed(&client, &TelemetryClient::SendFailed);
        client.TrackEvent(QStringLiteral("One"));
        client.TrackEvent(QStringLiteral("Two"));
        // The flush ends normally although the post failed. The failure shows in the signal and in
        // the events that remain.
        TestSupport::Run(client.Flush());
        // One failure for one flush: the client does not try again by itself within the same call.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(client.PendingCount(), 2);
        {
            // Kept on disk as well.
            TelemetryClient reader(Options(QString()));
            // A second client without a key reads the same file. It sends nothing, so it cannot
            // disturb the count of posts.
            QCOMPARE(reader.PendingCount(), 2);
        }
        Service().ClearFaults();
        TestSupport::Run(client.Flush());
        QCOMPARE(client.PendingCount(), 0);
        // The last post is taken because the failed ones may be in the log as well.
        const QList<QJsonObject> envelopes = PostedEnvelopes(Posts().last());
        QCOMPARE(envelopes.size(), 2);
        // The retry carries the whole batch in its first order.
        QCOMPARE(EventName(envelopes.at(1)), QStringLiteral("Two"));
    }

    // Unlike the statuses above, 400 says that the batch itself is refused. It is given up, as the
    // same bytes would only be sent again with each later flush.
    void refusedBatchIsDropped()
    {
        // Only the first call is refused; the next one falls through to the normal route.
        Service().Fault(FakeFamily::Telemetry, "POST", TRACK_PATH,
                        FakeFault::Status(400)
                            .WithBody(R"({"errors":[{"message":"bad"}]})", FakeResponse::JSON_TYPE)
                            .OnlyCall(1));
        TelemetryClient client(Options());
        QSignalSpy failed(&client, &TelemetryClient::SendFailed);
        client.TrackEvent(QStringLiteral("Malformed"));
        TestSupport::Run(client.Flush());
        QCOMPARE(client.PendingCount(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("400")));
        client.TrackEvent(QStringLiteral("Fine"));
        TestSupport::Run(client.Flush());
        // The new event stands first in its post, so the refused one was not sent along again.
        QCOMPARE(EventName(PostedEnvelopes(Posts().last()).at(0)), QStringLiteral("Fine"));
    }

    void largeBacklogGoesInBatches()
    {
        // Without a key the events pile up; otherwise the timed send might take some of them
        // before the flush.
        TelemetryClient client(Options(QString()));
        for (int i = 0; i < TelemetryClient::MAX_BATCH_EVENTS + 5; ++i)
            client.TrackEvent(QStringLiteral("e%1").arg(i));
        client.SetInstrumentationKey(KEY);
        // A single flush goes on until the backlog is gone. Five events more than a batch holds
        // make two posts, a full one and one of 5, and the last name, counted from e0, is the
        // batch size plus 4.
        TestSupport::Run(client.Flush());
        QCOMPARE(Posts().size(), 2);
        QCOMPARE(PostedEnvelopes(Posts().at(0)).size(), TelemetryClient::MAX_BATCH_EVENTS);
        QCOMPARE(PostedEnvelopes(Posts().at(1)).size(), 5);
        QCOMPARE(EventName(PostedEnvelopes(Posts().at(1)).last()),
                 QStringLiteral("e%1").arg(TelemetryClient::MAX_BATCH_EVENTS + 4));
    }

    void oldestGoPastTheCap()
    {
        TelemetryClient client(Options(QString()));
        // Ten events too many push out the ten oldest, e0 to e9, so e10 is the first one left to
        // send.
        for (int i = 0; i < TelemetryClient::MAX_KEPT_EVENTS + 10; ++i)
            client.TrackEvent(QStringLiteral("e%1").arg(i));
        QCOMPARE(client.PendingCount(), TelemetryClient::MAX_KEPT_EVENTS);
        client.SetInstrumentationKey(KEY);
        TestSupport::Run(client.Flush());
        QCOMPARE(EventName(PostedEnvelopes(Posts().at(0)).at(0)), QStringLiteral("e10"));
    }

    void sendsOnItsOwnEveryInterval()
    {
        TelemetryClient client(Options());
        // No flush here: the post has to come from the client's own timer.
        client.TrackEvent(QStringLiteral("Background"));
        QVERIFY(_fixture->Log().WaitForCount(FakeFamily::Telemetry, 1, 10s));
        // The service logs a request before the client has its answer, so the pending count may
        // reach zero a little later.
        QTRY_COMPARE(client.PendingCount(), 0);
    }

    void unreadableStoreLinesAreSkipped()
    {
        // Opening a QFile for writing does not create missing folders, and no client has run yet
        // to make this one.
        QDir().mkpath(QFileInfo(StorePath()).absolutePath());
        QFile store(StorePath());
        QVERIFY(store.open(QIODevice::WriteOnly));
        // The literals join into three lines: one that is not JSON, a usable event, and one with
        // an empty kind. The first and last are skipped, which gives the 2 in the warning and the
        // 1 pending.
        store.write(
            "not "
            "json\n{\"kind\":\"Event\",\"envelope\":{\"time\":\"2026-01-01T00:00:00Z\"}}\n{\"kind\":\"\"}\n");
        store.close();
        // Announced before the client is made, because its constructor reads the store and logs
        // the warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Skipped 2 unreadable lines")));
        TelemetryClient client(Options(QString()));
        QCOMPARE(client.PendingCount(), 1);
    }

    void concurrentFlushesSendOnce()
    {
        TelemetryClient client(Options());
        client.TrackEvent(QStringLiteral("Once"));
        // Both flushes are started before either is waited for, so the second meets a send already
        // under way.
        auto first = client.Flush();
        auto second = client.Flush();
        TestSupport::Run(std::move(second));
        // Only the second flush has been waited for, and nothing is pending any more: it waited
        // for the running post instead of returning early.
        QCOMPARE(client.PendingCount(), 0);
        TestSupport::Run(std::move(first));
        QCOMPARE(Posts().size(), 1);
    }

    void clientGoingAwayMidPostKeepsTheEvents()
    {
        // Holds the answer back for two seconds, so that the post is still open when the client is
        // destroyed.
        Service().Fault(FakeFamily::Telemetry, "POST", TRACK_PATH, FakeFault::Delay(2s).OnlyCall(1));
        auto client = std::make_unique<TelemetryClient>(Options());
        client->TrackEvent(QStringLiteral("Unfinished"));
        auto flush = client->Flush();
        // Waits until the request has reached the service. Destroyed any earlier, the client might
        // not have begun its post.
        QVERIFY(_fixture->Log().WaitForCount(FakeFamily::Telemetry, 1, 10s));
        client.reset();
        // The flush outlives its client and still has to come to an end without using it.
        TestSupport::Run(std::move(flush));
        TelemetryClient next(Options(QString()));
        // The client had no answer, so the event stays in the store. It may reach the service
        // twice this way, but it is not lost.
        QCOMPARE(next.PendingCount(), 1);
    }
};

// No display is needed, only the event loop of a QCoreApplication for the timers and the network.
QTEST_GUILESS_MAIN(tst_Telemetry)
#include "tst_telemetry.moc"

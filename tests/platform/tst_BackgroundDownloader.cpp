// The background downloader against the local service's media files: byte-exact results
// through drops, ignored ranges, changed files and server errors; pause and resume by
// ranged requests; the cost policy; the per-host queue; and what the group listing and the
// journal keep of ended transfers.
#include "fakeservice/core/FakeMedia.h"
#include "platform/system/Errors.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "platform/transfer/NetworkConditions.h"
#include "platform/transfer/TransferJournal.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

using namespace TestFiles;

// How a followed transfer ended.
struct Outcome
{
    // At most one of the two flags is set. Both stay false when the transfer failed with an HTTP
    // request error, and then the message says why.
    bool completed = false;
    bool canceled = false;
    // Empty for a success, for a cancellation, and for a request error that carries no status.
    std::optional<int> httpStatus;
    QString message;
};

// Turns the end of a transfer into a value, so that a test can compare it instead of catching
// exceptions. Cancellation and HTTP request errors are expected ends; an exception of another type
// passes through to whoever awaits this.
QCoro::Task<Outcome> Follow(QCoro::Task<void> task)
{
    Outcome outcome;
    try {
        co_await std::move(task);
        outcome.completed = true;
    } catch (const OperationCanceledException&) {
        outcome.canceled = true;
    } catch (const HttpRequestException& error) {
        outcome.httpStatus = error.StatusCode();
        outcome.message = error.Message();
    }
    co_return outcome;
}

using Fault = std::function<void(FakeService&, const QString& urlPath, const QString& servedFile)>;

} // namespace

// Lets a Fault be a column of a data-driven test and be read back with QFETCH. The macro has to
// stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestBackgroundDownloader : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServiceFixture> _fixture;
    // Both directories last as long as the test object and are removed with it, so files of
    // earlier tests stay in place while later ones run.
    QTemporaryDir _served;
    QTemporaryDir _received;
    // Grows over the whole run and is never reset, so no two served files share a URL path, and a
    // fault or a log entry belongs to just one of them.
    int _files = 0;

    FakeService& Service() { return _fixture->Service(); }

    // A file the service serves at a path of its own, and an empty result file for it.
    struct Served
    {
        QString urlPath;
        QString servedFile;
        QString resultFile;
        QUrl address;
    };
    // Writes the bytes to disk and registers them with the service. The first call gives
    // /media/file-1.mp4 backed by served-1, with result-1 as the target. The service is pointed at
    // the file and not at the bytes, which lets a fault replace the content later.
    Served Serve(const QByteArray& bytes)
    {
        const int n = ++_files;
        Served served;
        served.urlPath = QStringLiteral("/media/file-%1.mp4").arg(n);
        served.servedFile = _served.filePath(QStringLiteral("served-%1").arg(n));
        served.resultFile = _received.filePath(QStringLiteral("result-%1").arg(n));
        WriteAll(served.servedFile, bytes);
        WriteAll(served.resultFile, {});
        Service().ServeFile(FakeFamily::WebPlayer, served.urlPath, served.servedFile);
        served.address = QUrl(Service().BaseUrl(FakeFamily::WebPlayer) + served.urlPath);
        return served;
    }

    // Filters the service's log down to one file and keeps the log's order, so first() is the
    // opening request and last() is the latest resume.
    QList<FakeRequest> RequestsFor(const QString& urlPath)
    {
        QList<FakeRequest> found;
        for (const FakeRequest& request : Service().Log().Entries(FakeFamily::WebPlayer))
            if (request.rawPath == urlPath.toUtf8())
                found.append(request);
        return found;
    }

    // The downloader is a local and is gone when this returns; the tests start and follow the
    // operation afterwards, so it has to work without its creator.
    static std::shared_ptr<DownloadOperation> Create(const Served& served, const QString& group,
                                                     BackgroundTransferCostPolicy cost = BackgroundTransferCostPolicy::Default)
    {
        BackgroundDownloader downloader;
        downloader.SetTransferGroup(group);
        downloader.SetCostPolicy(cost);
        return downloader.CreateDownload(served.address, served.resultFile);
    }

private slots:
    void initTestCase()
    {
        _fixture = std::make_unique<FakeServiceFixture>();
        // The first flag says whether there is a network, the second whether it is metered. Fixing
        // both keeps the results independent of the machine's real connection.
        NetworkConditions::Instance().Override(true, false);
    }

    // Qt Test runs this before each test function and each data row. The network is set again
    // because the cost policy test changes it and may stop half way on a failure.
    void init()
    {
        Service().ClearFaults();
        Service().Log().Clear();
        NetworkConditions::Instance().Override(true, false);
    }

    void endsByteIdenticalOrInError_data()
    {
        // The columns are the fault to set up, whether the transfer should succeed, whether the
        // fault replaces the served file, and the HTTP status expected on failure, where 0 means
        // that none is compared.
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<bool>("changesFile");
        QTest::addColumn<int>("status");

        // An empty Fault converts to false, so the test leaves the service alone in this row.
        QTest::newRow("plain") << Fault() << true << false << 0;
        // The file has 1200000 bytes, so the first answer breaks off at 300000 and the resume has
        // to ask for bytes=300000-, which the end of the test looks for.
        QTest::newRow("dropped twice") << Fault([](FakeService& service, const QString& path, const QString&) {
            service.MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::DropAfter(300000).Times(2));
        }) << true << false
                                       << 0;
        // After the break at 400000 bytes the server sends the whole file again instead of the
        // rest. The result must start over: appending would leave 1600000 bytes instead of
        // 1200000.
        QTest::newRow("200 to ranged requests")
            << Fault([](FakeService& service, const QString& path, const QString&) {
                   service.MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::IgnoreRanges());
                   service.MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::DropAfter(400000));
               })
            << true << false << 0;
        QTest::newRow("file changed under a resume")
            << Fault([](FakeService& service, const QString& path, const QString& file) {
                   // The inner lambda runs later, when the answer has been dropped, so it holds
                   // its own copy of the path.
                   service.MediaFault(FakeFamily::WebPlayer, path,
                                      FakeMediaFileFault::DropAfter(500000).ThenRun([file] {
                                          // Another size and time: a new validator.
                                          QFile::remove(file);
                                          WriteAll(file, RandomBytes(900000, 99));
                                      }));
               })
            << true << true << 0;
        QTest::newRow("server error") << Fault([](FakeService& service, const QString& path, const QString&) {
            service.MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::Status(500));
        }) << false << false
                                      << 500;
        // No body byte ever arrives, so this row checks that the retries come to an end. A broken
        // connection is no HTTP answer, so no status is compared.
        QTest::newRow("every answer dropped")
            << Fault([](FakeService& service, const QString& path, const QString&) {
                   service.MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::DropAfter(0).Times(0));
               })
            << false << false << 0;
    }

    void endsByteIdenticalOrInError()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, completes);
        QFETCH(bool, changesFile);
        QFETCH(int, status);

        const QByteArray bytes = RandomBytes(1200000, 7);
        const Served served = Serve(bytes);
        if (fault)
            fault(Service(), served.urlPath, served.servedFile);
        // All rows share this group, so each one has to leave it empty: a success by being told, a
        // failure by the Cancel below.
        const auto operation = Create(served, QStringLiteral("outcomes"));
        // Progress is stored by value at each call, as the operation's own figures keep moving.
        QList<BackgroundDownloadProgress> seen;
        const Outcome outcome = TestSupport::Run(
            Follow(operation->StartAsync({}, [&seen](const DownloadOperation& o) { seen.append(o.Progress()); })));

        QCOMPARE(outcome.completed, completes);
        if (completes) {
            // When the fault has replaced the file, the original bytes are no longer the right
            // answer, so the expected content is read back from disk.
            const QByteArray expected = changesFile ? ReadAll(served.servedFile) : bytes;
            // Comparing digests keeps a mismatch readable, where the contents would be over a
            // megabyte.
            QCOMPARE(QCryptographicHash::hash(ReadAll(served.resultFile), QCryptographicHash::Sha256),
                     QCryptographicHash::hash(expected, QCryptographicHash::Sha256));
            QCOMPARE(operation->Progress().Status, BackgroundTransferStatus::Completed);
            // The count is of bytes in the result, not of bytes sent. In the changed file row
            // 500000 bytes arrive before the break and 900000 after it, yet the count must end at
            // 900000.
            QCOMPARE(operation->Progress().BytesReceived, quint64(expected.size()));
            QCOMPARE(operation->Progress().TotalBytesToReceive, quint64(expected.size()));
            QVERIFY(!seen.isEmpty());
            // A total of 0 passes, since the size may not be known yet. Otherwise the received
            // count may never exceed the total, even across a restart with a smaller file.
            for (qsizetype i = 1; i < seen.size(); ++i)
                QVERIFY(seen[i].TotalBytesToReceive == 0 || seen[i].BytesReceived <= seen[i].TotalBytesToReceive);
            // Told about, it leaves the group.
            QVERIFY(TestSupport::Run(
                        BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("outcomes")))
                        .isEmpty());
        } else {
            QCOMPARE(operation->Progress().Status, BackgroundTransferStatus::Error);
            if (status)
                QCOMPARE(outcome.httpStatus, std::optional<int>(status));
            // The failure stays to be told to a listing, until it is cancelled.
            const auto current = TestSupport::Run(
                BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("outcomes")));
            QVERIFY(current.contains(operation));
            // Attaching to a failed operation reports the failure again instead of waiting for an
            // end that has already come.
            QVERIFY(!TestSupport::Run(Follow(operation->AttachAsync())).completed);
            operation->Cancel();
            QVERIFY(!TestSupport::Run(
                         BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("outcomes")))
                         .contains(operation));
        }
        const QList<FakeRequest> requests = RequestsFor(served.urlPath);
        QVERIFY(!requests.isEmpty());
        // The result file exists but is empty, and a fresh transfer must ask for the whole file.
        QVERIFY(!requests.first().HasHeader("Range"));
        // (The client may send a request again by itself when a kept-alive connection
        // closes under it, so the counts are not exact.)
        const auto answered = [&requests](const QByteArray& range, int status) {
            // The range, the If-Range header and the status must all belong to the same request;
            // finding them spread over several would prove nothing.
            return std::any_of(requests.begin(), requests.end(), [&](const FakeRequest& request) {
                return request.Header("Range") == range && request.HasHeader("If-Range") &&
                       request.answerStatus == status;
            });
        };
        if (QByteArray(QTest::currentDataTag()) == "dropped twice")
            QVERIFY(answered("bytes=300000-", 206));
        // The resume named the old validator; the new file came whole.
        if (changesFile)
            QVERIFY(answered("bytes=500000-", 200));
    }

    void pauseAndResumeContinueFromTheFile()
    {
        const QByteArray bytes = RandomBytes(800000, 11);
        const Served served = Serve(bytes);
        // Slows the answer so that the pause lands in the middle. At full speed all 800000 bytes
        // could arrive before it.
        Service().MediaFault(FakeFamily::WebPlayer, served.urlPath, FakeMediaFileFault::RateLimit(2000000));
        const auto operation = Create(served, QStringLiteral("pause"));
        bool ended = false;
        Outcome outcome;
        // A coroutine lambda reaches its captures through the lambda object, not through its own
        // frame. It is therefore a named local, which must live until the coroutine has finished.
        auto follow = [&]() -> QCoro::Task<void> {
            outcome = co_await Follow(operation->StartAsync());
            ended = true;
        };
        // Runs up to the first suspension and returns, leaving the transfer under way while the
        // test goes on.
        follow();
        QTRY_VERIFY(operation->Progress().BytesReceived > 100000);
        operation->Pause();
        QCOMPARE(operation->Progress().Status, BackgroundTransferStatus::PausedByApplication);
        // The wait below lets events run, so data still on its way would show up as a changed
        // count. Paused means that nothing more is added.
        const quint64 held = operation->Progress().BytesReceived;
        QTest::qWait(150);
        QCOMPARE(operation->Progress().BytesReceived, held);
        // A pause is not an end: the task from StartAsync stays pending and completes only after
        // Resume.
        QVERIFY(!ended);
        operation->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
        QVERIFY(outcome.completed);
        QCOMPARE(ReadAll(served.resultFile), bytes);
        const QList<FakeRequest> requests = RequestsFor(served.urlPath);
        QVERIFY(requests.size() >= 2);
        QVERIFY(requests.last().Header("Range").startsWith("bytes="));
        // The resume names the validator of the version it holds part of. The 206 checked next
        // shows that the service accepted it and sent only the rest.
        QCOMPARE(requests.last().Header("If-Range"), FakeMedia::ETagOf(served.servedFile));
        QCOMPARE(requests.last().answerStatus, 206);
    }

    void costPolicyHoldsTransfersOnMeteredNetworks()
    {
        NetworkConditions::Instance().Override(true, true);
        const QByteArray bytes = RandomBytes(200000, 3);
        const Served restricted = Serve(bytes);
        const Served open = Serve(bytes);
        // Both operations share the group, the content and the network, so the policy alone
        // explains why one waits and the other runs.
        const auto held = Create(restricted, QStringLiteral("cost"), BackgroundTransferCostPolicy::UnrestrictedOnly);
        const auto running = Create(open, QStringLiteral("cost"), BackgroundTransferCostPolicy::Default);
        bool heldEnded = false;
        auto followHeld = [&]() -> QCoro::Task<void> {
            co_await Follow(held->StartAsync());
            heldEnded = true;
        };
        followHeld();
        QVERIFY(TestSupport::Run(Follow(running->StartAsync())).completed);
        QCOMPARE(held->Progress().Status, BackgroundTransferStatus::PausedCostedNetwork);
        // Checked after the other transfer has run to its end, so the held one had time to send a
        // request and did not.
        QVERIFY(RequestsFor(restricted.urlPath).isEmpty());

        NetworkConditions::Instance().Override(false, false);
        // Losing the network replaces the cost as the reason for waiting, and the status changes
        // within the Override call, without a wait.
        QCOMPARE(held->Progress().Status, BackgroundTransferStatus::PausedNoNetwork);
        NetworkConditions::Instance().Override(true, false);
        // Nobody calls Resume: an unmetered network is enough to start the held transfer.
        QTRY_VERIFY(heldEnded);
        QCOMPARE(ReadAll(restricted.resultFile), bytes);
    }

    void aFewTransfersPerHostAtATime()
    {
        QList<std::shared_ptr<DownloadOperation>> operations;
        QList<Served> files;
        for (int i = 0; i < 5; ++i) {
            // Seeds 20 to 24 give the files different contents, so results written to the wrong
            // file would be noticed.
            files.append(Serve(RandomBytes(300000, 20 + i)));
            Service().MediaFault(FakeFamily::WebPlayer, files.last().urlPath, FakeMediaFileFault::RateLimit(3000000));
            operations.append(Create(files.last(), QStringLiteral("queue")));
        }
        int ended = 0;
        int mostRunning = 0;
        for (const auto& operation : operations) {
            // Connected before the start, so that the first change is seen too. Each change counts
            // the operations that are Running at that moment, and the highest count is kept.
            QObject::connect(operation.get(), &DownloadOperation::ProgressChanged, this, [&] {
                int running = 0;
                for (const auto& o : operations)
                    running += o->Progress().Status == BackgroundTransferStatus::Running;
                mostRunning = std::max(mostRunning, running);
            });
            // This lambda is a temporary and is gone after the call, so it captures nothing. Its
            // parameters are copied into the coroutine's frame and last as long as it does.
            [](std::shared_ptr<DownloadOperation> o, int* count) -> QCoro::Task<void> {
                co_await Follow(o->StartAsync());
                ++*count;
            }(operation, &ended);
        }
        // All five have been started, but the fifth must wait in the queue for a free place.
        QCOMPARE(operations[4]->Progress().Status, BackgroundTransferStatus::Idle);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 5, 20000);
        // Exact on purpose: a lower figure would mean that places were left unused, a higher one
        // that the limit was broken.
        QCOMPARE(mostRunning, 3);
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(ReadAll(files[i].resultFile), ReadAll(files[i].servedFile));
    }

    void anEndNobodyFollowedWaitsForAnAttach()
    {
        const Served served = Serve(RandomBytes(100000, 5));
        const auto operation = Create(served, QStringLiteral("unattended"));
        // Only the lifetime of this pointer matters; the number in it is never read.
        auto owner = std::make_shared<int>(0);
        // The returned task is dropped, and the transfer must go on without it.
        operation->StartAsync({}, {}, owner);
        // The follower's owner goes before the end: nobody is told.
        owner.reset();
        QTRY_COMPARE(operation->Progress().Status, BackgroundTransferStatus::Completed);
        auto current = TestSupport::Run(
            BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("unattended")));
        // Shared pointers compare by address, so the listing has to return this very operation and
        // not another one with the same data.
        QCOMPARE(current, QList<std::shared_ptr<DownloadOperation>>{operation});
        // The journal keeps it, with its end.
        const auto entries = TransferJournal::Read(TransferJournal::DefaultPath());
        // Looked up by Guid, since the default journal may hold entries of other transfers.
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const TransferJournalEntry& e) { return e.Guid == operation->Guid(); });
        QVERIFY(entry != entries.end());
        QCOMPARE(entry->Status, BackgroundTransferStatus::Completed);
        QCOMPARE(entry->ResultFile, served.resultFile);

        // The transfer is already over, so attaching delivers the stored end. That counts as being
        // told, after which the operation leaves both the group and the journal.
        QVERIFY(TestSupport::Run(Follow(operation->AttachAsync())).completed);
        QVERIFY(TestSupport::Run(
                    BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("unattended")))
                    .isEmpty());
        // The journal is read from disk again, as the earlier list is only a snapshot.
        const auto after = TransferJournal::Read(TransferJournal::DefaultPath());
        QVERIFY(std::none_of(after.begin(), after.end(),
                             [&](const TransferJournalEntry& e) { return e.Guid == operation->Guid(); }));
    }

    void cancellingTheTokenCancelsTheTransfer()
    {
        const Served served = Serve(RandomBytes(600000, 8));
        Service().MediaFault(FakeFamily::WebPlayer, served.urlPath, FakeMediaFileFault::RateLimit(1000000));
        const auto operation = Create(served, QStringLiteral("cancel"));
        CancellationTokenSource source;
        bool ended = false;
        Outcome outcome;
        // Takes everything as parameters, because the lambda object itself does not outlive the
        // call.
        [](std::shared_ptr<DownloadOperation> o, CancellationToken token, Outcome* result, bool* done) -> QCoro::Task<void> {
            *result = co_await Follow(o->StartAsync(token));
            *done = true;
        }(operation, source.Token(), &outcome, &ended);
        // Waiting for the first bytes makes sure that the cancellation meets a running transfer
        // and not one that has yet to begin.
        QTRY_VERIFY(operation->Progress().BytesReceived > 0);
        source.Cancel();
        QTRY_VERIFY(ended);
        // The follower must see a cancellation, not a request error caused by the connection being
        // closed.
        QVERIFY(outcome.canceled);
        QCOMPARE(operation->Progress().Status, BackgroundTransferStatus::Canceled);
        QVERIFY(TestSupport::Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QStringLiteral("cancel")))
                    .isEmpty());
    }

    void aFullDiskIsAnErrorNotACompletion()
    {
        const Served served = Serve(RandomBytes(200000, 40));
        const QString full = _received.filePath(QStringLiteral("on-a-full-disk"));
        // On Linux each write to /dev/full fails with "no space left on device". The link gives it
        // an ordinary path in the test's own directory.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), full));
        BackgroundDownloader downloader;
        downloader.SetTransferGroup(QStringLiteral("full"));
        const auto operation = downloader.CreateDownload(served.address, full);
        const Outcome outcome = TestSupport::Run(Follow(operation->StartAsync()));
        QVERIFY(!outcome.completed);
        // The message must name the writing as the cause, so that a full disk is not mistaken for
        // a network failure.
        QVERIFY2(outcome.message.contains(QStringLiteral("cannot be written")), qPrintable(outcome.message));
        QCOMPARE(operation->Progress().Status, BackgroundTransferStatus::Error);
        operation->Cancel();
    }

    void theJournalReadsWhatItCanAndPassesOverTheRest()
    {
        // A path of its own keeps the damage done below away from the default journal.
        const QString path = _received.filePath(QStringLiteral("journal.json"));
        TransferJournalEntry entry;
        entry.Guid = QUuid::createUuid();
        entry.Group = QStringLiteral("g");
        // The escaped space and the query show whether the address survives the round trip without
        // being decoded.
        entry.RequestedUri = QUrl(QStringLiteral("http://127.0.0.1:1/a%20b?x=1"));
        entry.ResultFile = QStringLiteral("/tmp/result");
        entry.CostPolicy = BackgroundTransferCostPolicy::UnrestrictedOnly;
        // The quotes are part of the value, as in an ETag header, and have to come back with it.
        entry.Validator = QStringLiteral("\"abc\"");
        // Larger than 4294967295, so a total squeezed into 32 bits would come back wrong.
        entry.TotalBytes = 5000000000;
        entry.Status = BackgroundTransferStatus::Error;
        entry.ErrorMessage = QStringLiteral("refused");
        entry.HttpStatus = 500;
        TransferJournal::Write(path, {entry});
        QJsonArray array = QJsonDocument::fromJson(ReadAll(path)).array();
        // Two kinds of bad entry follow the good one: an object whose Guid does not parse, and a
        // value that is no object at all. Neither may cost the reader the good entry.
        array.append(QJsonObject{{QStringLiteral("Guid"), QStringLiteral("not a guid")}});
        array.append(42);
        QVERIFY(WriteAll(path, QJsonDocument(array).toJson()));

        const auto entries = TransferJournal::Read(path);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].Guid, entry.Guid);
        QCOMPARE(entries[0].RequestedUri, entry.RequestedUri);
        QCOMPARE(entries[0].CostPolicy, entry.CostPolicy);
        QCOMPARE(entries[0].Validator, entry.Validator);
        QCOMPARE(entries[0].TotalBytes, entry.TotalBytes);
        QCOMPARE(entries[0].Status, entry.Status);
        QCOMPARE(entries[0].HttpStatus, entry.HttpStatus);

        // A journal cut short by a crash of the disk, not by us (we write it atomically).
        QVERIFY(WriteAll(path, "[{\"Guid\""));
        QVERIFY(TransferJournal::Read(path).isEmpty());
        // A file that does not exist reads as an empty journal, just like a damaged one.
        QVERIFY(TransferJournal::Read(_received.filePath(QStringLiteral("none.json"))).isEmpty());
    }

    void refusesWhatCannotBeDownloaded_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<QString>("file");
        // Each row breaks one thing: an address without scheme and host, a scheme that is not
        // HTTP, and a result path that is not absolute.
        QTest::newRow("relative") << QUrl(QStringLiteral("media/x.mp4")) << QStringLiteral("/tmp/x");
        QTest::newRow("file scheme") << QUrl(QStringLiteral("file:///etc/passwd")) << QStringLiteral("/tmp/x");
        QTest::newRow("relative file") << QUrl(QStringLiteral("http://127.0.0.1/x")) << QStringLiteral("x");
    }

    void refusesWhatCannotBeDownloaded()
    {
        QFETCH(QUrl, address);
        QFETCH(QString, file);
        BackgroundDownloader downloader;
        // The refusal comes from CreateDownload itself, so no operation exists that could be
        // started or listed.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, downloader.CreateDownload(address, file));
    }

    void cleanupTestCase()
    {
        // The override sits in a shared instance and not in the fixture, so it has to be lifted
        // separately.
        NetworkConditions::Instance().ClearOverride();
        _fixture.reset();
    }
};

// Runs with a core application only: there is an event loop for the transfers, but no display is
// needed.
QTEST_GUILESS_MAIN(TestBackgroundDownloader)
#include "tst_BackgroundDownloader.moc"

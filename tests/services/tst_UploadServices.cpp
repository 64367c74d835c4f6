// The upload service against the local service: how a file is cut into chunks and batches,
// progress, retries and refusals, cancellation, the joined file on the service's side; the
// uploads list file and the recordings folder.
#include "core/UserFolders.h"
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "platform/media/VideoFileProperties.h"
#include "platform/system/Timing.h"
#include "services/UploadServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Customer id that Bed::Open puts on each session. sessionCarriesTheMetadata expects the same id
// back as text without braces, so both sides refer to this constant.
const QUuid HARBOURSIDE("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51");
// A reference: the bed's text is set up in another file, maybe after this one.
const QString& TEACHER = ServiceTestBed::TEACHER;
// Bytes in one mebibyte, as an int like the chunk size column. Widen before multiplying for a file
// size, as the data rows do with qint64(5) * MiB. The Chunks alias below holds (chunk index, byte
// count) pairs, the same shape Bed::ChunkCalls returns, so the two can be compared directly.
constexpr int MiB = 1048576;
using Chunks = QList<QPair<int, int>>;

// Makes repeatable file content: the same size and seed give the same bytes, so a failing
// comparison can be reproduced. The content has no regular pattern, so chunks joined in the wrong
// order would show up when the joined file is compared with the source.
QByteArray Bytes(qint64 size, quint32 seed = 7)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    // Each value lies in 0 to 255, so zero bytes and line breaks turn up too and the upload has to
    // treat the file as binary. The loop must reach each index, because the array starts
    // uninitialized.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Puts a source file in the test's temporary folder and returns its full path. The QFile is local,
// so it is closed and flushed by the time the caller uses the path.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // A short write counts as a failure as well. The whole run stops here, since a wrong source
    // file would make later size and content checks misleading.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A short clip made by ffmpeg (a test tool here), with sound so it has a running time
// either way it is read.
QString MakeClip(const QTemporaryDir& folder, const QString& name, const QStringList& codecs)
{
    const QString path = folder.filePath(name);
    QProcess ffmpeg;
    // Picture and sound are both generated by ffmpeg's lavfi sources, so no sample file is needed.
    // Both last two seconds, which is where the 2000 ms expected by loadReadsEachFileBack comes
    // from. The codecs come after the inputs because they are output options.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x90:rate=10",
                             "-f", "lavfi", "-i", "sine=frequency=440:duration=2"} +
                     codecs + QStringList{"-shortest", path});
    // waitForFinished also returns false when ffmpeg could not be started, so a machine without it
    // stops here with an empty error text. The exit code is read only after the process has
    // finished.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
    return path;
}

// One test's private setup: a service, the UploadServices under test and a folder for source
// files. The declaration order matters, because endpoints and uploads are initialized from bed.
// Destruction runs in reverse, so bed goes last, after the objects built from it.
struct Bed
{
    ServiceTestBed bed;
    std::shared_ptr<FakeUploadEndpoints> endpoints = bed.Endpoints().upload;
    UploadServices uploads{bed.AppSettings()};
    QTemporaryDir folder;

    // Opens an upload session and waits for the answer; a failure is thrown to the caller. Only a
    // size is declared and no file is involved, so a test can open a session for 10 bytes and then
    // upload an empty or missing file. The fixed texts here are the ones sessionCarriesTheMetadata
    // expects.
    UploadRequest Open(qint64 size)
    {
        return TestSupport::Run(uploads.RequestUpload({}, QStringLiteral("Clip"), QStringLiteral("About it"), size,
                                                      QStringLiteral(".mp4"), HARBOURSIDE, 2, TEACHER,
                                                      QStringLiteral("AU")));
    }
    // The chunk calls the service received, as (index, count) in arrival order.
    QList<QPair<int, int>> ChunkCalls()
    {
        QList<QPair<int, int>> calls;
        // The log also holds requests such as the one that opened the session, so entries are
        // picked by their exact target.
        for (const FakeRequest& request : bed.Log().Entries()) {
            if (request.rawTarget != "/v1/uploadchunk")
                continue;
            const QByteArray& body = request.body;
            // Reads a number from one field of the multipart body. It finds the field's header,
            // skips the blank line that ends the headers and takes the text up to the next line
            // break: for name="ChunkIndex", a blank line and then 1, the result is 1. Both fields
            // must be present, with the name as the last thing on its header line.
            const auto part = [&body](const QByteArray& name) {
                const int at = body.indexOf("name=\"" + name + "\"\r\n");
                const int start = body.indexOf("\r\n\r\n", at) + 4;
                return body.mid(start, body.indexOf("\r\n", start) - start).toInt();
            };
            calls.append({part("ChunkIndex"), part("Count")});
        }
        return calls;
    }
};

// What an upload left behind: its progress values in the order they were emitted, and its error,
// which is null after success. Keeping both lets a test check how far an upload got before it
// failed.
struct Outcome
{
    QList<double> progress;
    std::exception_ptr error;
};

// Waits for an upload to end and turns a thrown failure into a stored one. The slot is connected
// before the wait, because progress is emitted while Run is waiting. The slot writes into a local
// of this function, so progress must not come after completion.
Outcome Finish(const std::shared_ptr<AsyncActionWithProgress>& action)
{
    Outcome outcome;
    QObject::connect(action.get(), &AsyncActionWithProgress::ProgressChanged,
                     [&outcome](double progress) { outcome.progress.append(progress); });
    try {
        TestSupport::Run(action->Completion());
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// Gives failure text for QVERIFY2. The null check has to come first, since rethrowing a null
// exception_ptr is undefined behaviour. Errors not derived from Exception give a question mark.
QString Message(const std::exception_ptr& error)
{
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (...) {
        return QStringLiteral("?");
    }
}

} // namespace

class tst_UploadServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }
    // Qt Test calls this before each test function and each data row, while initTestCase runs
    // once. The repeat is needed because cancelDuringTheRetryWait sets the scale to 1.0, which
    // would otherwise slow the retries in later tests.
    void init() { Timing::SetScale(0.01); }

    void sessionCarriesTheMetadata()
    {
        Bed t;
        const UploadRequest session = t.Open(12345);
        QVERIFY(!session.SessionId.isNull());
        // Held to the end of the test, because FindSession returns a raw pointer into the
        // service's state. It is taken after the request has been answered.
        const auto lock = t.bed.Service().LockState();
        const FakeUploadEndpoints::Session* opened = t.endpoints->FindSession(session.SessionId);
        QVERIFY(opened);
        QCOMPARE(session.ExternalId, opened->externalId);
        // The whole object is compared, so an extra or missing key fails as well as a wrong value.
        // The thumbnail address is an empty string rather than null, and the size is a number.
        const QJsonObject expected{{"Username", TEACHER},
                                   {"CustomerId", HARBOURSIDE.toString(QUuid::WithoutBraces)},
                                   {"Title", "Clip"},
                                   {"Description", "About it"},
                                   {"RatingId", 2},
                                   {"ThumbnailUrl", ""},
                                   {"Size", 12345},
                                   {"FileExtension", ".mp4"},
                                   {"Origin", "WINDOWS_APP"},
                                   {"Region", "AU"}};
        QCOMPARE(opened->metadata, expected);
    }

    // Chunk indexes count over the whole file; a batch goes out only after the previous
    // one was answered; progress comes once per batch; the service joins the same bytes.
    void chunksAndBatches_data()
    {
        // Chunks are the size divided by chunkSize, rounded up, and batches are the chunks divided
        // by batchSize, rounded up. Size 2500 with chunks of 1000 gives 3 chunks, the last of 500
        // bytes; with batchSize 2 that makes 2 batches and progress 0.5, then 1.0. The chunks
        // column must be in index order, as the received calls are sorted before the comparison.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("batchSize");
        QTest::addColumn<int>("chunkSize");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QList<double>>("progress");
        QTest::newRow("one chunk in one batch")
            << qint64(MiB) << 5 << MiB << Chunks{{0, MiB}} << QList<double>{1.0};
        QTest::newRow("one byte over five chunks: 6 chunks in 2 batches")
            << qint64(5) * MiB + 1 << 5 << MiB
            << Chunks{{0, MiB}, {1, MiB}, {2, MiB}, {3, MiB}, {4, MiB}, {5, 1}} << QList<double>{0.5, 1.0};
        Chunks twelve;
        for (int i = 0; i < 12; ++i)
            twelve.append({i, 1000});
        // The batches hold 5, 5 and 2 chunks, yet progress moves in equal thirds: it counts
        // finished batches, not bytes.
        QTest::newRow("12 chunks in 3 batches")
            << qint64(12000) << 5 << 1000 << twelve << QList<double>{1.0 / 3, 2.0 / 3, 1.0};
        QTest::newRow("a short last chunk in a short last batch")
            << qint64(2500) << 2 << 1000 << Chunks{{0, 1000}, {1, 1000}, {2, 500}} << QList<double>{0.5, 1.0};
        // The smallest size a session can be opened for; emptyFileIsRefusedBeforeASession covers
        // zero.
        QTest::newRow("one byte") << qint64(1) << 5 << MiB << Chunks{{0, 1}} << QList<double>{1.0};
    }
    void chunksAndBatches()
    {
        QFETCH(qint64, size);
        QFETCH(int, batchSize);
        QFETCH(int, chunkSize);
        QFETCH(Chunks, chunks);
        QFETCH(QList<double>, progress);
        Bed t;
        const QByteArray source = Bytes(size);
        const QString path = WriteFile(t.folder, QStringLiteral("clip.mp4"), source);
        const UploadRequest session = t.Open(size);
        // After the path come the batch size, the number of tries for a chunk and the chunk size.
        const Outcome outcome = Finish(t.uploads.UploadFile(session, path, batchSize, 5, chunkSize));
        QVERIFY2(!outcome.error, qPrintable(Message(outcome.error)));
        // The lengths are compared first so that the loop can index both lists. The values are
        // then compared with a tolerance, since thirds are not exact in a double.
        QCOMPARE(outcome.progress.size(), progress.size());
        for (qsizetype i = 0; i < progress.size(); ++i)
            QVERIFY2(qFuzzyCompare(outcome.progress.at(i), progress.at(i)), qPrintable(QString::number(outcome.progress.at(i))));

        const QList<QPair<int, int>> calls = t.ChunkCalls();
        // Chunks of one batch may arrive in any order, so the set is checked on a sorted copy,
        // while the order check below needs the arrival order. That check divides the index by the
        // batch size: with 5, index 4 is in batch 0 and index 5 in batch 1, so the quotient may
        // not fall from one call to the next.
        QList<QPair<int, int>> sorted = calls;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, chunks);
        // Every chunk of a batch arrives before any chunk of the next one.
        for (qsizetype i = 1; i < calls.size(); ++i)
            QVERIFY(calls.at(i).first / batchSize >= calls.at(i - 1).first / batchSize);

        const auto lock = t.bed.Service().LockState();
        const FakeUploadEndpoints::Session* received = t.endpoints->FindSession(session.SessionId);
        // The pointer is tested before complete is read, as the session might not be found.
        QVERIFY(received && received->complete);
        QFile joined(received->filePath);
        QVERIFY(joined.open(QIODevice::ReadOnly));
        QVERIFY(joined.readAll() == source);
    }

    // A refused chunk is a failed try, whether the service says so by status or by Success
    // false; the last try's failure fails the upload.
    void retries_data()
    {
        // failures is how many times chunk 1 is refused, set against the 5 tries the test allows.
        // Status 200 selects a refusal by Success false. The message column is compared only for a
        // failing row with status 200; other failing rows are judged by their status code.
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");
        QTest::newRow("fails twice, then succeeds") << 2 << 500 << true << "";
        QTest::newRow("fails four times, the fifth try succeeds") << 4 << 503 << true << "";
        QTest::newRow("fails five times") << 5 << 500 << false << "500";
        QTest::newRow("Success false twice is retried") << 2 << 200 << true << "";
        QTest::newRow("Success false five times fails with the service's message")
            << 5 << 200 << false << "Chunk 1 was not stored.";
    }
    void retries()
    {
        QFETCH(int, failures);
        QFETCH(int, status);
        QFETCH(bool, succeeds);
        QFETCH(QString, message);
        Bed t;
        const QByteArray source = Bytes(3000, 11);
        const QString path = WriteFile(t.folder, QStringLiteral("clip.mp4"), source);
        const UploadRequest session = t.Open(source.size());
        // The 3000 bytes make three chunks in one batch, and the middle one is refused. Its
        // neighbours show that a retry repeats the refused chunk alone: chunks 0 and 2 must each
        // arrive once.
        t.endpoints->FailChunk(1, failures, status);
        const Outcome outcome = Finish(t.uploads.UploadFile(session, path, 5, 5, 1000));
        QCOMPARE(t.endpoints->RefusedChunkCalls(1), failures);
        const auto calls = t.ChunkCalls();
        // Two refusals mean 3 calls and four mean 5. Five refusals also mean 5 calls, because
        // there is no sixth try.
        QCOMPARE(calls.count({1, 1000}), std::min(failures + 1, 5));
        QCOMPARE(calls.count({0, 1000}), 1);
        QCOMPARE(calls.count({2, 1000}), 1);
        if (succeeds) {
            QVERIFY2(!outcome.error, qPrintable(Message(outcome.error)));
            QCOMPARE(outcome.progress, QList<double>{1.0});
            const auto lock = t.bed.Service().LockState();
            QVERIFY(t.endpoints->ReceivedBytes(session.SessionId) == source);
            return;
        }
        QVERIFY(outcome.error);
        // The only batch was not completed, so no progress was reported.
        QVERIFY(outcome.progress.isEmpty());
        try {
            std::rethrow_exception(outcome.error);
        } catch (const HttpRequestException& error) {
            // With status 200 the HTTP exchange itself succeeded, so the service's own message
            // tells what went wrong. Otherwise the exception must carry the refusing status.
            if (status == 200)
                QCOMPARE(error.Message(), message);
            else
                QCOMPARE(error.StatusCode(), std::optional<int>(status));
        } catch (...) {
            QFAIL("not an HTTP request error");
        }
        // Nothing stands in for the refused chunk on the service's side.
        const auto lock = t.bed.Service().LockState();
        QVERIFY(!t.endpoints->FindSession(session.SessionId)->complete);
    }

    void emptyFileIsRefusedBeforeASession()
    {
        Bed t;
        const QString path = WriteFile(t.folder, QStringLiteral("empty.mp4"), {});
        // The size is checked before anything is sent, which the empty log on the next line
        // confirms.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, t.Open(0));
        QVERIFY(t.bed.Log().Entries().isEmpty());

        // A file emptied after its session was opened sends nothing either.
        const UploadRequest session = t.Open(10);
        const Outcome outcome = Finish(t.uploads.UploadFile(session, path));
        QVERIFY(outcome.error);
        // The null check above must stay ahead of this line, because rethrowing a null
        // exception_ptr is undefined.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, std::rethrow_exception(outcome.error));
        QVERIFY(t.ChunkCalls().isEmpty());
        QVERIFY(outcome.progress.isEmpty());
    }

    void missingFileFails()
    {
        Bed t;
        const UploadRequest session = t.Open(10);
        // The session opens normally, since Open needs no file. The missing file has to surface
        // through the action's completion: an exception thrown straight from UploadFile would
        // escape before Finish could store it.
        const Outcome outcome = Finish(t.uploads.UploadFile(session, t.folder.filePath(QStringLiteral("gone.mp4"))));
        QVERIFY_THROWS_EXCEPTION(IOException, std::rethrow_exception(outcome.error));
        QVERIFY(t.ChunkCalls().isEmpty());
    }

    // The wait between tries ends with the cancellation, not two seconds later.
    void cancelDuringTheRetryWait()
    {
        // Full-length waits are needed here, so that the cancellation falls inside the wait and
        // not after it. init restores the short scale for the next test.
        Timing::SetScale(1.0);
        Bed t;
        const QString path = WriteFile(t.folder, QStringLiteral("clip.mp4"), Bytes(3000));
        const UploadRequest session = t.Open(3000);
        t.endpoints->FailChunk(0, 5);
        const auto action = t.uploads.UploadFile(session, path, 5, 5, 1000);
        // Both conditions are needed before cancelling. The refusal shows that chunk 0 has had its
        // first try, and the three calls show that the whole batch has arrived, so a later call
        // could only be a retry.
        QTRY_COMPARE(t.endpoints->RefusedChunkCalls(0), 1);
        QTRY_COMPARE(t.ChunkCalls().size(), 3);
        action->Cancel();
        // The limit is below the two-second wait, so it is met only if cancelling cuts the wait
        // short.
        QTRY_VERIFY_WITH_TIMEOUT(action->IsCompleted(), 1000);
        QCOMPARE(action->Status(), TaskStatus::Canceled);
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, TestSupport::Run(action->Completion()));
        // The counts are unchanged since before the cancellation, so no second try was sent.
        QCOMPARE(t.endpoints->RefusedChunkCalls(0), 1);
        QCOMPARE(t.ChunkCalls().size(), 3);
    }

    void cancelBeforeTheFirstBatch()
    {
        Bed t;
        const QString path = WriteFile(t.folder, QStringLiteral("clip.mp4"), Bytes(3000));
        const UploadRequest session = t.Open(3000);
        const auto action = t.uploads.UploadFile(session, path, 5, 5, 1000);
        // No event loop has run between UploadFile and this call, so the upload must notice the
        // cancellation before it sends its first chunk.
        action->Cancel();
        const Outcome outcome = Finish(action);
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, std::rethrow_exception(outcome.error));
        QVERIFY(t.ChunkCalls().isEmpty());
    }

    // Between batches: the first batch is answered, the second is never sent.
    void cancelBetweenBatches()
    {
        Bed t;
        const QString path = WriteFile(t.folder, QStringLiteral("clip.mp4"), Bytes(4000));
        const UploadRequest session = t.Open(4000);
        const auto action = t.uploads.UploadFile(session, path, 2, 5, 1000);
        // Cancels from inside the progress signal, the moment between two batches. The slot
        // captures a raw pointer, because a shared_ptr held by the action's own connection would
        // keep the action alive. This slot is connected before the one in Finish, but both receive
        // the same emission, so 0.5 is still recorded.
        QObject::connect(action.get(), &AsyncActionWithProgress::ProgressChanged, action.get(),
                         [action = action.get()] { action->Cancel(); });
        const Outcome outcome = Finish(action);
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, std::rethrow_exception(outcome.error));
        // 4000 bytes make 4 chunks of 1000 in 2 batches, so one answered batch is 0.5.
        QCOMPARE(outcome.progress, QList<double>{0.5});
        auto calls = t.ChunkCalls();
        std::sort(calls.begin(), calls.end());
        QCOMPARE(calls, (QList<QPair<int, int>>{{0, 1000}, {1, 1000}}));
    }

    void savedListHoldsOnlyPathRatingAndOutcome()
    {
        Bed t;
        const QString first = WriteFile(t.folder, QStringLiteral("first.mp4"), Bytes(10));
        // Has every field filled in, so that a value wrongly saved would show. The second video
        // leaves most fields unset, to show what is written for them.
        auto one = std::make_shared<UploadVideo>();
        one->SetPath(first);
        one->SetRating(QStringLiteral("PG"));
        one->SetTitle(QStringLiteral("Not stored"));
        one->SetDescription(QStringLiteral("Not stored either"));
        one->SetSize(10);
        one->SetDuration(5000);
        one->SetUploadProgress(0.5);
        one->SetIsBeingUploaded(true);
        auto two = std::make_shared<UploadVideo>();
        two->SetPath(t.folder.filePath(QStringLiteral("second.wmv")));
        two->SetHasUploadSucceeded(true);
        TestSupport::Run(t.uploads.SaveUploadsList(TEACHER, {one, two}));

        QFile list(UploadServices::UploadsListPath(TEACHER));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = list.readAll().split('\n');
        // Each of the two lines ends in a line break, so splitting gives a third, empty piece.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.last().isEmpty());
        const QJsonObject firstLine = QJsonDocument::fromJson(lines.at(0)).object();
        QCOMPARE(firstLine.value("Path"), QJsonValue(first));
        QCOMPARE(firstLine.value("Rating"), QJsonValue("PG"));
        QCOMPARE(firstLine.value("HasUploadSucceeded"), QJsonValue(false));
        // The key has to be there with the value null: for a missing key Qt returns an undefined
        // value, for which isNull is false. The numbers and flags below likewise appear with
        // default values instead of the ones set above.
        QVERIFY(firstLine.value("Title").isNull());
        QVERIFY(firstLine.value("Description").isNull());
        QCOMPARE(firstLine.value("Size"), QJsonValue(0));
        QCOMPARE(firstLine.value("Duration"), QJsonValue(0));
        QCOMPARE(firstLine.value("UploadProgress"), QJsonValue(0));
        QCOMPARE(firstLine.value("IsBeingUploaded"), QJsonValue(false));
        const QJsonObject secondLine = QJsonDocument::fromJson(lines.at(1)).object();
        QVERIFY(secondLine.value("Rating").isNull());
        QCOMPARE(secondLine.value("HasUploadSucceeded"), QJsonValue(true));
    }

    // The list file is replaced, never truncated in place: whoever still reads the old one
    // reads it whole.
    void saveReplacesTheFileWhole()
    {
        Bed t;
        auto video = std::make_shared<UploadVideo>();
        video->SetPath(QStringLiteral("/videos/a.mp4"));
        // The same object three times gives three lines; the list is saved as given, without
        // removing duplicates.
        TestSupport::Run(t.uploads.SaveUploadsList(TEACHER, {video, video, video}));
        // Opened before the second save and read only after it. Truncating the file in place would
        // leave this handle with no lines instead of 3.
        QFile before(UploadServices::UploadsListPath(TEACHER));
        QVERIFY(before.open(QIODevice::ReadOnly));
        TestSupport::Run(t.uploads.SaveUploadsList(TEACHER, {}));
        QCOMPARE(before.readAll().count('\n'), 3);
        QFile after(UploadServices::UploadsListPath(TEACHER));
        QVERIFY(after.open(QIODevice::ReadOnly));
        // Saving an empty list leaves an empty file rather than no file.
        QVERIFY(after.readAll().isEmpty());
    }

    // Of five saved entries only two come back: those whose file is gone, empty or not a video are
    // dropped, and the rest keep their order. Path, rating and outcome come from the list, while
    // title, description, size, running time and thumbnail are read from the video file.
    void loadReadsEachFileBack()
    {
        Bed t;
        const QString titled = MakeClip(t.folder, QStringLiteral("titled.mp4"), {"-c:v", "libx264", "-c:a", "aac"});
        VideoFileProperties::Write(titled, QStringLiteral("Harbour walk"), QStringLiteral("Year 5 excursion"));
        const QString untitled = MakeClip(t.folder, QStringLiteral("Untitled recording.wmv"),
                                          {"-c:v", "wmv2", "-c:a", "wmav2"});
        const QString deleted = WriteFile(t.folder, QStringLiteral("deleted.mp4"), Bytes(100));
        const QString empty = WriteFile(t.folder, QStringLiteral("empty.mp4"), {});
        const QString notAVideo = WriteFile(t.folder, QStringLiteral("notes.mp4"), "just text");
        QList<std::shared_ptr<UploadVideo>> queue;
        for (const QString& path : {titled, deleted, untitled, empty, notAVideo}) {
            auto video = std::make_shared<UploadVideo>();
            video->SetPath(path);
            video->SetRating(QStringLiteral("G"));
            queue.append(video);
        }
        // Index 2 is the untitled clip in the order above. The flag must still be with that clip
        // after loading, where it has moved to index 1.
        queue.at(2)->SetHasUploadSucceeded(true);
        TestSupport::Run(t.uploads.SaveUploadsList(TEACHER, queue));
        // Removed only after saving, so the list still names a file that no longer exists.
        QVERIFY(QFile::remove(deleted));

        const auto loaded = TestSupport::Run(t.uploads.LoadUploadsList(TEACHER));
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0)->Path(), titled);
        QCOMPARE(loaded.at(0)->Title(), QStringLiteral("Harbour walk"));
        QCOMPARE(loaded.at(0)->Description(), QStringLiteral("Year 5 excursion"));
        QCOMPARE(loaded.at(0)->Rating(), QStringLiteral("G"));
        QCOMPARE(loaded.at(0)->Size(), quint64(QFileInfo(titled).size()));
        // The whole running time in milliseconds, not its milliseconds part.
        QVERIFY2(qAbs(loaded.at(0)->Duration() - 2000) <= 100, qPrintable(QString::number(loaded.at(0)->Duration())));
        QVERIFY(!loaded.at(0)->HasUploadSucceeded());
        QVERIFY(loaded.at(0)->Thumbnail().isValid());
        // Without a stored title the file name is used, extension included, and the description
        // stays null.
        QCOMPARE(loaded.at(1)->Title(), QStringLiteral("Untitled recording.wmv"));
        QVERIFY(loaded.at(1)->Description().isNull());
        QVERIFY(loaded.at(1)->HasUploadSucceeded());
        QVERIFY2(qAbs(loaded.at(1)->Duration() - 2000) <= 150, qPrintable(QString::number(loaded.at(1)->Duration())));
    }

    // A damaged line is skipped alone; the lines after it still load.
    void brokenLineKeepsItsNeighbours_data()
    {
        // Each row is one damaged line placed between two good ones. The rows cover text that does
        // not parse, JSON that is not an object, a path of the wrong type and a line with nothing
        // on it.
        QTest::addColumn<QByteArray>("broken");
        QTest::newRow("cut short") << QByteArray("{\"Path\":\"/videos/x.mp");
        QTest::newRow("not JSON") << QByteArray("garbage");
        QTest::newRow("wrong kind") << QByteArray("{\"Path\":42}");
        QTest::newRow("an array") << QByteArray("[1,2]");
        QTest::newRow("empty line") << QByteArray("");
    }
    void brokenLineKeepsItsNeighbours()
    {
        QFETCH(QByteArray, broken);
        Bed t;
        const QString a = MakeClip(t.folder, QStringLiteral("a.mp4"), {"-c:v", "libx264", "-c:a", "aac"});
        const QString b = t.folder.filePath(QStringLiteral("b.mp4"));
        // A copy is enough for the second video, so each row runs ffmpeg once.
        QVERIFY(QFile::copy(a, b));
        // Leaves out HasUploadSucceeded and the other keys, so loading must also accept a line
        // that holds only a path and a rating.
        const auto line = [](const QString& path) {
            return QJsonDocument(QJsonObject{{"Path", path}, {"Rating", "M"}}).toJson(QJsonDocument::Compact);
        };
        // The test writes the list itself, without a save that could have created the folder.
        QDir().mkpath(QFileInfo(UploadServices::UploadsListPath(TEACHER)).absolutePath());
        QFile list(UploadServices::UploadsListPath(TEACHER));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The first line ends in a carriage return and line feed, the others in a line feed alone;
        // both endings must load.
        list.write(line(a) + "\r\n" + broken + "\n" + line(b) + "\n");
        list.close();
        const auto loaded = TestSupport::Run(t.uploads.LoadUploadsList(TEACHER));
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0)->Path(), a);
        QCOMPARE(loaded.at(1)->Path(), b);
        QCOMPARE(loaded.at(1)->Title(), QStringLiteral("b.mp4"));
        QCOMPARE(loaded.at(1)->Rating(), QStringLiteral("M"));
    }

    void noListLoadsEmpty()
    {
        Bed t;
        QVERIFY(TestSupport::Run(t.uploads.LoadUploadsList(TEACHER)).isEmpty());
        // Loading creates the folder for the list even when there is no list to read.
        QVERIFY(QFileInfo(QFileInfo(UploadServices::UploadsListPath(TEACHER)).absolutePath()).isDir());
    }

    void recordingsFolder()
    {
        Bed t;
        const QString folder = UploadServices::RecordingsFolderPath();
        // Also succeeds when the folder does not exist, so the test starts from the same state on
        // a first run. The enumeration that follows must create the folder and return nothing.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(TestSupport::Run(t.uploads.EnumerateDefaultRecordingsFolder()).isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("Pemberlux Recordings"));
        QCOMPARE(QFileInfo(folder).absolutePath(),
                 QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)));

        // The names test the filter. Upper and mixed case extensions count; .mov and .txt do not,
        // nor does a file called just mp4 or one where .mp4 is not the last extension. The files
        // are empty, so size plays no part, and b comes before a to show that the result is
        // sorted.
        for (const char* name : {"b.MP4", "a.mp4", "c.Wmv", "d.mov", "notes.txt", "mp4", "e.mp4.part"}) {
            QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder with a matching name must not be listed as a recording.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("f.mp4")));
        const QStringList found = TestSupport::Run(t.uploads.EnumerateDefaultRecordingsFolder());
        QCOMPARE(found, (QStringList{QDir(folder).filePath("a.mp4"), QDir(folder).filePath("b.MP4"),
                                     QDir(folder).filePath("c.Wmv")}));
    }
};

// Runs the tests with a QCoreApplication, which gives the waiting code an event loop without
// needing a display. The moc include below is required because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(tst_UploadServices)
#include "tst_UploadServices.moc"

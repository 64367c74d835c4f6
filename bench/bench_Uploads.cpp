// One 256 MiB file uploaded through UploadServices::UploadFile with its defaults (batches of
// five 1 MiB chunks), the same file through a bare loop of UploadApis::UploadChunk calls,
// and one bare POST of the same bytes through QNetworkAccessManager, all to the local
// service on loopback in the same run; bytes_per_second is the throughput. The goal is
// UploadFile at 0.8 of the bare POST or better. "peak_rss_growth_MiB" is how far the
// process's resident memory rose above where it stood when the upload began: bounded by
// the batch buffer and the chunks in flight, not by the file.
#include "bench/AggregateReporter.h"
#include "bench/BenchSupport.h"
#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "rest/UploadApis.h"
#include "services/UploadServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <qcoro/qcoronetworkreply.h>

#include <QTimer>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 FILE_SIZE = 256 * 1024 * 1024;
constexpr qint64 CHUNK_SIZE = 1024 * 1024;
constexpr int BATCH_SIZE = 5;

struct Setup
{
    // The upload service's settings and Config, pointed at the local service.
    std::unique_ptr<ServiceTestBed> bed;
    // Borrowed from bed and valid only as long as bed is; main's reset of bed ends both.
    FakeService* service = nullptr;
    std::shared_ptr<FakeUploadEndpoints> uploads;
    std::unique_ptr<QTemporaryFile> file;
    QByteArray digest;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void Prepare()
{
    Setup& setup = Shared();
    setup.bed = std::make_unique<ServiceTestBed>();
    setup.service = &setup.bed->Service();
    // The bed has already installed the upload endpoints, so they are taken from it and only the
    // blob route is added here.
    setup.uploads = setup.bed->Endpoints().upload;
    setup.service->Route(FakeFamily::UploadApi, "POST", QStringLiteral("/bench/blob"),
                         [](const FakeRequest& request, FakeResponse& response) {
                             // Echoes the received length as text, so a truncated body shows up in
                             // BarePost even with status 200.
                             response.SetText(QString::number(request.body.size()));
                         });

    setup.file = std::make_unique<QTemporaryFile>();
    if (!setup.file->open())
        qFatal("cannot make the upload file");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(CHUNK_SIZE, Qt::Uninitialized);
    // 256 rounds of 1 MiB; the digest grows with the file, so the data need not be read back to
    // hash it.
    for (qint64 written = 0; written < FILE_SIZE; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        hash.addData(block);
        if (setup.file->write(block) != block.size())
            qFatal("cannot write the upload file");
    }
    // The uploads read the file through handles of their own and see only what has left this
    // buffer.
    setup.file->flush();
    setup.digest = hash.result();
}

UploadFileMetadata Metadata()
{
    // Used whole for the chunk loop's session; the UploadFile benchmark borrows its customer and
    // user name, so both send the same ones.
    UploadFileMetadata metadata;
    metadata.Username = QStringLiteral("teacher@harbourside.example");
    metadata.CustomerId = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));
    metadata.Title = QStringLiteral("Benchmark upload");
    metadata.RatingId = 1;
    metadata.ThumbnailUrl = QLatin1String("");
    metadata.Size = FILE_SIZE;
    metadata.FileExtension = QStringLiteral(".mp4");
    metadata.Origin = QStringLiteral("WINDOWS_APP");
    metadata.Region = QStringLiteral("AU");
    return metadata;
}

// The upload service's loop: one batch buffer, five chunk calls in flight, the next batch
// read only when all five have answered.
QCoro::Task<void> UploadInBatches(const UploadApis* client, QUuid session, QString path, FakeService* service)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the upload file");
    int chunkIndex = 0;
    for (;;) {
        // A short read is normal at the end: 256 chunks leave one for the last batch. Only an
        // empty read ends the loop.
        const QByteArray buffer = file.read(BATCH_SIZE * CHUNK_SIZE);
        if (buffer.isEmpty())
            break;
        std::vector<QCoro::Task<std::optional<UploadResponse>>> batch;
        for (qsizetype offset = 0; offset < buffer.size(); offset += CHUNK_SIZE) {
            UploadChunk chunk;
            // Each chunk gets its own bytes, so a full batch holds about 5 MiB of buffer and 5 MiB
            // of chunks.
            chunk.Bytes = buffer.mid(offset, CHUNK_SIZE);
            chunk.Count = int(chunk.Bytes.size());
            // Counts over the whole file and not per batch, so the last chunk has index 255.
            chunk.ChunkIndex = chunkIndex++;
            // The call begins at once, as QCoro tasks are not lazy; awaiting them one at a time
            // below does not make them sequential.
            batch.push_back(client->UploadChunk(session, chunk, {}));
        }
        for (auto& call : batch) {
            const auto answer = co_await std::move(call);
            // The first refused or missing answer in sending order stops the upload; no further
            // batch is read.
            if (!answer || !answer->Success)
                throw std::runtime_error("a chunk was refused: " +
                                         (answer ? answer->Message.toStdString() : "no answer"));
        }
        // The request log keeps every body it saw; a long run would hold the file twice.
        service->Log().Clear();
    }
}

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, hence the factor: 25600 pages of
    // 4096 bytes are 100 MiB. If the file cannot be read or split, the result is 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The highest resident size seen while it lives, sampled from the event loop.
class PeakMemory
{
public:
    // _peak is initialised from _start, which works because _start is declared first; swapping the
    // two fields would read an unset value.
    PeakMemory() : _start(ResidentBytes()), _peak(_start)
    {
        // The lambda holds this, but the timer is a member, so the connection ends with the
        // object. A rise and fall between two samples goes unseen.
        QObject::connect(&_timer, &QTimer::timeout, [this] { _peak = std::max(_peak, ResidentBytes()); });
        _timer.start(2);
    }
    // Takes one more reading, so growth after the last tick still counts. It cannot be negative,
    // as _peak starts at _start: from 100 MiB with a peak of 112 MiB it gives 12.
    double GrowthMiB() const { return double(std::max(_peak, ResidentBytes()) - _start) / (1024.0 * 1024.0); }

private:
    QTimer _timer;
    qint64 _start;
    qint64 _peak;
};

// The service joined exactly the file; the joined copy is then removed.
void CheckJoined(const QUuid& sessionId)
{
    // Called with the clock paused. Any mismatch ends the process through qFatal, so an incomplete
    // or altered upload never yields a time.
    Setup& setup = Shared();
    QString path;
    {
        // Held just long enough to copy the path, so the service's state is not locked while 256
        // MiB are hashed.
        auto lock = setup.service->LockState();
        const FakeUploadEndpoints::Session* stored = setup.uploads->FindSession(sessionId);
        if (!stored || !stored->complete)
            qFatal("the upload did not complete");
        path = stored->filePath;
    }
    QFile joined(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the opened file to its end and returns false if it cannot, so a read failure
    // counts as a difference.
    if (!joined.open(QIODevice::ReadOnly) || !hash.addData(&joined) || hash.result() != setup.digest)
        qFatal("the joined upload differs from the file");
    joined.remove();
}

QCoro::Task<int> BarePost(QNetworkAccessManager* network, QUrl url, QByteArray body)
{
    // Taking the body by value shares the bytes instead of duplicating them, which lets each
    // iteration pass the same array.
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    QNetworkReply* reply = network->post(request, body);
    co_await qCoro(reply).waitForFinished(std::chrono::minutes(5));
    // Reads as 0 when no response came within the five minutes, and so fails the test for 200.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    if (status != 200 || answer.toLongLong() != body.size())
        throw std::runtime_error("the bare POST was not taken whole");
    co_return status;
}

void BM_UploadChunkInBatchesOfFive(benchmark::State& state)
{
    Setup& setup = Shared();
    const UploadApis client(setup.service->BaseUrl(FakeFamily::UploadApi));
    for (auto _ : state) {
        // The session request and the later check are both outside the measured span, as in the
        // UploadFile benchmark, so the two times compare.
        state.PauseTiming();
        const UploadRequest session = TestSupport::Run(client.RequestUpload(Metadata(), {}));
        state.ResumeTiming();
        TestSupport::Run(
            UploadInBatches(&client, session.SessionId, setup.file->fileName(), setup.service), 300000);
        state.PauseTiming();
        CheckJoined(session.SessionId);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
    state.counters["chunks"] = double(FILE_SIZE / CHUNK_SIZE);
}

void BM_UploadFileWithDefaults(benchmark::State& state)
{
    Setup& setup = Shared();
    const UploadServices uploads(setup.bed->AppSettings());
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new session for each iteration, as CheckJoined looks up the joined file by session and
        // then removes it.
        const UploadRequest session = TestSupport::Run(uploads.RequestUpload(
            {}, QStringLiteral("Benchmark upload"), QString(), FILE_SIZE, QStringLiteral(".mp4"),
            Metadata().CustomerId, 1, Metadata().Username, QStringLiteral("AU")));
        // Bodies logged earlier are dropped before the memory baseline is taken; freed during the
        // upload, they could mask its growth.
        setup.service->Log().Clear();
        state.ResumeTiming();
        {
            // Made before UploadFile is called, so the baseline excludes the upload. The block
            // ends it before CheckJoined, whose hashing is not to be sampled.
            PeakMemory memory;
            // The action is kept to the end of the block, since both the progress signal and
            // Completion are reached through it.
            const auto action = uploads.UploadFile(session, setup.file->fileName());
            // The request log keeps every body it saw; a long run would hold the file twice.
            QObject::connect(action.get(), &AsyncActionWithProgress::ProgressChanged,
                             [service = setup.service] { service->Log().Clear(); });
            TestSupport::Run(action->Completion(), 300000);
            // Keeps the largest growth over the iterations, and has to be read while memory still
            // lives.
            peak = std::max(peak, memory.GrowthMiB());
        }
        state.PauseTiming();
        CheckJoined(session.SessionId);
        state.ResumeTiming();
    }
    // The library divides this total by the measured time to give bytes_per_second.
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
    state.counters["peak_rss_growth_MiB"] = peak;
}

void BM_BarePostOfTheSameBytes(benchmark::State& state)
{
    Setup& setup = Shared();
    // The file object is shared and stands at its end after writing or an earlier readAll; without
    // the seek, repeated runs would post an empty body.
    setup.file->seek(0);
    // This holds the whole file in memory, freed again when the function returns.
    const QByteArray bytes = setup.file->readAll();
    QNetworkAccessManager network;
    const QUrl url(setup.service->BaseUrl(FakeFamily::UploadApi) + QStringLiteral("/bench/blob"));
    for (auto _ : state) {
        TestSupport::Run(BarePost(&network, url, bytes), 300000);
        state.PauseTiming();
        // Drops the logged 256 MiB body with the clock stopped, so its release is not charged to
        // the POST.
        setup.service->Log().Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
}

// With an even count the library's median is the mean of the two middle times.
constexpr int REPETITIONS = 4;
// The function names double as the keys by which main looks up the medians as text, so renaming
// one means changing it there too.
BENCHMARK(BM_UploadFileWithDefaults)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();
BENCHMARK(BM_UploadChunkInBatchesOfFive)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();
BENCHMARK(BM_BarePostOfTheSameBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(REPETITIONS)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!BenchSupport::Initialize(argc, argv))
        return 1;
    // Placed after the argument check, so a mistyped option does not cost the writing of 256 MiB.
    Prepare();
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // In seconds, and the base of both ratios below.
    const double bare = reporter.Seconds("median", "BM_BarePostOfTheSameBytes");
    std::printf("\n256 MiB, %d interleaved repetitions, sockets with %s\n", REPETITIONS, BenchSupport::SocketsText());
    for (const char* name : {"BM_UploadFileWithDefaults", "BM_UploadChunkInBatchesOfFive"}) {
        const double time = reporter.Seconds("median", name);
        // The same bytes are moved each time, so the throughput ratio is the inverse of the time
        // ratio: 0.4 s bare against 0.5 s is 640 against 512 MiB/s, or 0.80. Both times must be
        // positive, as both the rate and the ratio divide by one.
        if (bare > 0 && time > 0)
            std::printf("median %s: %.0f ms, %.0f MiB/s; %.2f of the bare POST's throughput (goal for "
                        "UploadFile: at least 0.8)\n",
                        name, time * 1000.0, 256.0 / time, bare / time);
    }
    if (bare > 0)
        std::printf("median bare POST: %.0f ms, %.0f MiB/s\n", bare * 1000.0, 256.0 / bare);
    // Shared is static and would otherwise keep the bed past the end of the application object.
    // After this setup.service dangles.
    Shared().bed.reset();
    return 0;
}

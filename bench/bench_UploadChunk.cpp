// One 256 MiB file sent the way the upload service sends it (1 MiB chunks through
// UploadApis::UploadChunk, five at a time, each batch read from the file and awaited
// before the next), beside one bare POST of the same bytes through QNetworkAccessManager.
// Both go to the local service on loopback; bytes_per_second is the throughput.
#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "rest/UploadApis.h"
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

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// 256 chunks of 1 MiB make 51 full batches of five and a last batch of one.
constexpr qint64 FILE_SIZE = 256 * 1024 * 1024;
constexpr qint64 CHUNK_SIZE = 1024 * 1024;
constexpr int BATCH_SIZE = 5;

// What Prepare makes and both benchmarks use. The digest is the SHA-256 of the file as written,
// against which the joined upload is compared.
struct Setup
{
    std::unique_ptr<FakeService> service;
    std::shared_ptr<FakeUploadEndpoints> uploads;
    std::unique_ptr<QTemporaryFile> file;
    QByteArray digest;
};

Setup& Shared()
{
    // Created on the first call and destroyed after main returns, which is why main stops the
    // service itself.
    static Setup setup;
    return setup;
}

void Prepare()
{
    // Runs once, before any benchmark, so that making the file is in no measured time.
    Setup& setup = Shared();
    setup.service = std::make_unique<FakeService>();
    setup.uploads = FakeUploadEndpoints::Install(*setup.service);
    setup.service->Route(FakeFamily::UploadApi, "POST", QStringLiteral("/bench/blob"),
                         [](const FakeRequest& request, FakeResponse& response) {
                             // Answers with the number of body bytes received, which BarePost
                             // compares with what it sent.
                             response.SetText(QString::number(request.body.size()));
                         });
    setup.service->Start();

    setup.file = std::make_unique<QTemporaryFile>();
    if (!setup.file->open())
        qFatal("cannot make the upload file");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Left uninitialised because fillRange overwrites all of it: 1048576 / 4 = 262144 numbers of
    // four bytes. Writing and hashing block by block keeps one MiB in memory instead of the file.
    QByteArray block(CHUNK_SIZE, Qt::Uninitialized);
    for (qint64 written = 0; written < FILE_SIZE; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        hash.addData(block);
        if (setup.file->write(block) != block.size())
            qFatal("cannot write the upload file");
    }
    // The upload opens the file again by name, so bytes still in this object's buffer would be
    // missing from what it reads.
    setup.file->flush();
    setup.digest = hash.result();
}

UploadFileMetadata Metadata()
{
    UploadFileMetadata metadata;
    metadata.Username = QStringLiteral("teacher@harbourside.example");
    metadata.CustomerId = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));
    metadata.Title = QStringLiteral("Benchmark upload");
    metadata.RatingId = 1;
    metadata.ThumbnailUrl = QLatin1String("");
    // The size announced for the session is that of the whole file, not of a chunk.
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
        // At the end of the file read returns what is left: the 52nd batch holds 1 MiB, and the
        // next read is empty and ends the loop.
        const QByteArray buffer = file.read(BATCH_SIZE * CHUNK_SIZE);
        if (buffer.isEmpty())
            break;
        std::vector<QCoro::Task<std::optional<UploadResponse>>> batch;
        for (qsizetype offset = 0; offset < buffer.size(); offset += CHUNK_SIZE) {
            UploadChunk chunk;
            // The last piece may be shorter than CHUNK_SIZE, as mid stops at the end of the
            // buffer; Count is therefore taken from the bytes themselves.
            chunk.Bytes = buffer.mid(offset, CHUNK_SIZE);
            chunk.Count = int(chunk.Bytes.size());
            // Numbering runs on across batches: the first holds 0 to 4, the second starts at 5.
            chunk.ChunkIndex = chunkIndex++;
            // A QCoro task starts running when it is called, so filling the vector already puts
            // the whole batch in flight; the loop below only collects the answers.
            batch.push_back(client->UploadChunk(session, chunk, {}));
        }
        // Answers are taken in the order of sending, so the slowest call decides when the next
        // batch is read. An empty answer or one without Success ends the upload with an exception.
        for (auto& call : batch) {
            const auto answer = co_await std::move(call);
            if (!answer || !answer->Success)
                throw std::runtime_error("a chunk was refused: " +
                                         (answer ? answer->Message.toStdString() : "no answer"));
        }
        // The request log keeps every body it saw; a long run would hold the file twice.
        service->Log().Clear();
    }
}

QCoro::Task<int> BarePost(QNetworkAccessManager* network, QUrl url, QByteArray body)
{
    // The body arrives by value but QByteArray shares its data, so the 256 MiB are not copied for
    // the call.
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    QNetworkReply* reply = network->post(request, body);
    co_await qCoro(reply).waitForFinished(std::chrono::minutes(5));
    // If the wait runs out before an answer, the attribute is unset and reads as 0, which the
    // check below turns into an exception.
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
        // Opening the session is kept off the clock; only the chunks are measured.
        state.PauseTiming();
        const UploadRequest session = TestSupport::Run(client.RequestUpload(Metadata(), {}));
        state.ResumeTiming();
        TestSupport::Run(
            UploadInBatches(&client, session.SessionId, setup.file->fileName(), setup.service.get()), 300000);
        state.PauseTiming();
        QString path;
        {
            // The lock covers only the look at the session record. The path is copied out, so
            // hashing the joined file happens after it is released.
            auto lock = setup.service->LockState();
            const FakeUploadEndpoints::Session* stored = setup.uploads->FindSession(session.SessionId);
            if (!stored || !stored->complete)
                qFatal("the upload did not complete");
            path = stored->filePath;
        }
        QFile joined(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!joined.open(QIODevice::ReadOnly) || !hash.addData(&joined) || hash.result() != setup.digest)
            qFatal("the joined upload differs from the file");
        // Otherwise each iteration would leave another 256 MiB on the disk.
        joined.remove();
        // The clock must be running again when the iteration ends, because the benchmark loop
        // stops it itself.
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
    state.counters["chunks"] = double(FILE_SIZE / CHUNK_SIZE);
}

void BM_BarePostOfTheSameBytes(benchmark::State& state)
{
    Setup& setup = Shared();
    // Prepare left the position at the end of the file, from where readAll would return nothing.
    setup.file->seek(0);
    // Read before the loop, so the bare POST's time holds no file access, while the chunked
    // upload's does.
    const QByteArray bytes = setup.file->readAll();
    QNetworkAccessManager network;
    const QUrl url(setup.service->BaseUrl(FakeFamily::UploadApi) + QStringLiteral("/bench/blob"));
    for (auto _ : state) {
        TestSupport::Run(BarePost(&network, url, bytes), 300000);
        state.PauseTiming();
        setup.service->Log().Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
}

// Wall time, since much of the work is waiting for the service and does not show as this thread's
// CPU time.
BENCHMARK(BM_UploadChunkInBatchesOfFive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BarePostOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the arguments it knows out of argv; whatever remains is reported as unrecognised and
    // ends the run before the file is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stopped while the application object still exists; the static Setup outlives it.
    Shared().service->Stop();
    return 0;
}

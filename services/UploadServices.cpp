/*
 * Sends a video file to the region's upload service in chunks and keeps the user's list of uploads
 * on disk. RequestUpload comes first: its answer carries the session id under which UploadFile
 * sends the chunks. UploadFile returns an action at once, through which RunUpload reports
 * progress, sees cancellation and delivers the outcome. RunUpload reads one batch into a buffer,
 * sends its chunks side by side and waits for them before refilling the buffer. The saved list
 * holds a few fields per video; the rest is read again from the video files at loading.
 */
#include "services/UploadServices.h"

#include "core/Config.h"
#include "foundation/JsonMapper.h"
#include "core/Settings.h"
#include "core/UserFolders.h"
#include "platform/media/VideoFileProperties.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/KnownFolders.h"
#include "platform/system/Timing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <optional>
#include <vector>

namespace {

using FileFacts = UploadServices::VideoFileFacts;

// Works on paths and plain facts, without touching any UploadVideo, so it can run on a pool
// thread. The result has one entry per path in the same order, empty where a file gave no facts;
// LoadUploadsList matches by index.
QList<std::optional<FileFacts>> ReadAllFacts(const QStringList& paths)
{
    QList<std::optional<FileFacts>> all;
    for (const QString& path : paths)
        all.append(UploadServices::ReadVideoFileFacts(path));
    return all;
}

// The parameters are taken by value because the coroutine goes on after the call that started it
// has returned.
QCoro::Task<void> SendChunk(UploadApis apis, QUuid sessionId, QByteArray bytes, qint32 chunkIndex,
                            int maxChunkRetries, CancellationToken token)
{
    // maxChunkRetries counts tries in total, not extra ones: with 3, the first two failures are
    // followed by a wait and the third is thrown; with 1 there is no wait.
    for (int attempt = 1;; ++attempt) {
        token.ThrowIfCancellationRequested();
        // C++ forbids co_await inside a catch block, so the exception is kept here and the wait
        // happens after the handlers.
        std::exception_ptr failure;
        try {
            ::UploadChunk chunk;
            // Built anew for each try, since the previous chunk was moved into the client.
            // Assigning the bytes shares them and copies no data.
            chunk.ChunkIndex = chunkIndex;
            chunk.Count = qint32(bytes.size());
            chunk.Bytes = bytes;
            const auto answer = co_await apis.UploadChunk(sessionId, std::move(chunk), token);
            if (!answer)
                throw HttpRequestException(
                    QStringLiteral("The upload service gave no answer to chunk %1.").arg(chunkIndex));
            // A refused chunk leaves a hole in the file on the service's side.
            if (!answer->Success)
                throw HttpRequestException(answer->Message.isEmpty()
                                               ? QStringLiteral("The upload service refused chunk %1.").arg(chunkIndex)
                                               : answer->Message,
                                           answer->HttpStatusCode);
            co_return;
        } catch (const RequestTimeoutException&) {
            // The client's own time-out, not the user's cancellation: worth another try.
            failure = std::current_exception();
        } catch (const OperationCanceledException&) {
            // Cancellation ends the sending at once, even with tries left.
            throw;
        } catch (...) {
            // Refusals and missing answers thrown above land here as well and are tried again like
            // network errors.
            failure = std::current_exception();
        }
        if (attempt >= maxChunkRetries)
            std::rethrow_exception(failure);
        co_await Tasks::Delay(Timing::Scaled(std::chrono::milliseconds(UploadServices::CHUNK_RETRY_DELAY)), token);
    }
}

// Reads up to `capacity` bytes from `position` into the buffer; -1 when the file cannot be read.
qint64 ReadBatch(const QString& path, qint64 position, char* buffer, qint64 capacity)
{
    // Opened afresh for each batch, so no file object is shared between pool threads.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position))
        return -1;
    qint64 total = 0;
    // One read may deliver less than asked, so reading goes on until the buffer is full or the
    // file ends.
    while (total < capacity) {
        const qint64 read = file.read(buffer + total, capacity - total);
        if (read < 0)
            return -1;
        // At the end of the file the total is short; RunUpload compares it with the length it
        // expects.
        if (read == 0)
            break;
        total += read;
    }
    return total;
}

// Each way out, cancellation included, goes through Complete on the action, because nobody awaits
// this task and an exception leaving it would be lost.
QCoro::Task<void> RunUpload(std::shared_ptr<AsyncActionWithProgress> action, UploadApis apis, QUuid sessionId,
                            QString path, int batchSize, int maxChunkRetries, int chunkSize)
{
    try {
        const CancellationToken token = action->Token();
        // Has to precede the divisions below, where a zero would be a division by zero.
        if (batchSize <= 0 || maxChunkRetries <= 0 || chunkSize <= 0)
            throw ArgumentException(QStringLiteral("The batch size, the number of tries and the chunk size must be positive."));
        QFileInfo info(path);
        {
            // Opened and closed again just to report the system's reason early; ReadBatch can only
            // answer -1.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw IOException(QStringLiteral("Cannot open the video file: %1").arg(file.errorString()));
        }
        // Taken once: the number of chunks, the expected lengths and the progress rest on this
        // size, whatever happens to the file later.
        const qint64 size = info.size();
        if (size <= 0)
            throw ArgumentException(QStringLiteral("The video file is empty: there is nothing to upload."));
        // Both divisions round up so that a partial chunk or batch counts. With 2500 bytes, chunks
        // of 1000 and batches of 2: 3499 / 1000 gives 3 chunks, 4 / 2 gives 2 batches.
        const qint64 chunks = (size + chunkSize - 1) / chunkSize;
        const qint64 batches = (chunks + batchSize - 1) / batchSize;
        // Widened before multiplying, as the product of two ints could overflow.
        const qint64 capacity = qint64(batchSize) * chunkSize;
        // One buffer serves the whole upload, which bounds the memory to a batch. It needs no
        // zeroing, because only bytes that were read are sent.
        auto buffer = std::make_shared<QByteArray>(capacity, Qt::Uninitialized);
        qint64 position = 0;

        for (qint64 batch = 0; batch < batches; ++batch) {
            token.ThrowIfCancellationRequested();
            // In the example of 2500 bytes this is 2000 for the first batch and 500 for the
            // second.
            const qint64 expected = std::min(capacity, size - position);
            char* data = buffer->data();
            QFuture<qint64> reading = QtConcurrent::run(ReadBatch, path, position, data, capacity);
            const qint64 read = co_await reading;
            if (read < 0)
                throw IOException(QStringLiteral("Cannot read the video file."));
            // Sending what a changed file holds now would leave the service a different file.
            if (read != expected)
                throw IOException(QStringLiteral("The video file changed while it was being uploaded."));

            const qint64 inBatch = (read + chunkSize - 1) / chunkSize;
            // A QCoro task starts when its function is called, so the chunks of a batch are under
            // way together, at most batchSize of them.
            std::vector<QCoro::Task<void>> sending;
            sending.reserve(size_t(inBatch));
            for (qint64 i = 0; i < inBatch; ++i) {
                // Indices run on across batches: the second batch of the example has one chunk, at
                // offset 0 with 500 bytes, and gets index 1 * 2 + 0 = 2.
                const qint64 offset = i * chunkSize;
                const qint64 length = std::min(read - offset, qint64(chunkSize));
                // A view of the buffer: it is refilled only after every chunk of the batch ended.
                sending.push_back(SendChunk(apis, sessionId, QByteArray::fromRawData(data + offset, length),
                                            qint32(batch * batchSize + i), maxChunkRetries, token));
            }
            position = std::min(position + capacity, size);

            // The remaining tasks are awaited even after one failed, because they may still be
            // reading the buffer. Leaving early would free it beneath them.
            std::exception_ptr failure;
            std::exception_ptr cancellation;
            for (auto& task : sending) {
                try {
                    co_await std::move(task);
                } catch (const RequestTimeoutException&) {
                    if (!failure)
                        failure = std::current_exception();
                } catch (const OperationCanceledException&) {
                    if (!cancellation)
                        cancellation = std::current_exception();
                } catch (...) {
                    if (!failure)
                        failure = std::current_exception();
                }
            }
            // A real failure wins over a cancellation, and the first one met in chunk order is the
            // one reported.
            if (failure)
                std::rethrow_exception(failure);
            if (cancellation)
                std::rethrow_exception(cancellation);
            // Honours a cancellation that came while the last chunks were finishing, before
            // progress or completion is reported.
            token.ThrowIfCancellationRequested();
            // Progress moves by whole batches: 0.5 and then 1.0 for two batches.
            action->ReportProgress(std::min(1.0, double(batch + 1) / double(batches)));
        }
        action->Complete();
    } catch (...) {
        action->Complete(std::current_exception());
    }
}

QString UploadsFolder(const QString& username)
{
    return QDir(UserFolders::OpenOrCreate(username)).filePath(UploadServices::VIDEOS_UPLOAD_FOLDER_NAME);
}

} // namespace

// _uploadApis is built from the member _endpointText, which therefore has to be declared before
// it.
UploadServices::UploadServices(Settings& settings)
    : _endpointText(Config::ForRegion(Config::UploadApiUrls(), settings.Region())), _uploadApis(_endpointText)
{
}

QCoro::Task<UploadRequest> UploadServices::RequestUpload(CancellationToken cancellationToken, QString title,
                                                         QString description, qint64 size, QString fileExtension,
                                                         QUuid customerId, qint16 ratingId, QString userName,
                                                         QString regionCode) const
{
    // Refused before the service is asked, so no session is opened for an empty file.
    if (size <= 0)
        throw ArgumentException(QStringLiteral("The video file is empty: there is nothing to upload."),
                                QStringLiteral("size"));
    UploadFileMetadata metadata;
    metadata.Username = std::move(userName);
    metadata.CustomerId = customerId;
    metadata.Title = std::move(title);
    metadata.Description = std::move(description);
    metadata.RatingId = ratingId;
    metadata.Size = size;
    metadata.FileExtension = std::move(fileExtension);
    metadata.Region = std::move(regionCode);
    metadata.ThumbnailUrl = QStringLiteral("");
    metadata.Origin = WINDOWS_APP_ORIGIN;
    co_return co_await _uploadApis.RequestUpload(std::move(metadata), std::move(cancellationToken));
}

std::shared_ptr<AsyncActionWithProgress> UploadServices::UploadFile(UploadRequest uploadRequest, QString videoFile,
                                                                    int batchSize, int maxChunkRetries,
                                                                    int chunkSize) const
{
    // The running coroutine holds its own share of the action, so dropping the returned pointer
    // does not end the upload. A wrong argument may already have ended the action when the caller
    // receives it.
    auto action = std::make_shared<AsyncActionWithProgress>();
    // Runs on by itself and ends the action, whatever happens.
    RunUpload(action, _uploadApis, uploadRequest.SessionId, std::move(videoFile), batchSize, maxChunkRetries,
              chunkSize);
    return action;
}

std::optional<UploadServices::VideoFileFacts> UploadServices::ReadVideoFileFacts(const QString& path)
{
    try {
        // An empty path, a folder, an empty file and a failure in reading the properties all give
        // the same answer, none, so one bad video cannot break the loading of a list.
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || info.size() <= 0)
            return std::nullopt;
        VideoFileFacts facts;
        facts.Size = quint64(info.size());
        facts.Properties = VideoFileProperties::Read(path);
        facts.Thumbnail = VideoFileProperties::Thumbnail(path);
        return facts;
    } catch (...) {
        return std::nullopt;
    }
}

void UploadServices::ApplyVideoFileFacts(UploadVideo& record, const VideoFileFacts& facts)
{
    const QString title = facts.Properties.Title;
    // Trimming serves only the test: a title of blanks gives way to the file name, such as
    // "trip.mp4", while a real title keeps its outer spaces.
    record.SetTitle(title.trimmed().isEmpty() ? QFileInfo(record.Path()).fileName() : title);
    record.SetDescription(facts.Properties.Subtitle);
    record.SetDuration(qint64(facts.Properties.Duration.count()));
    record.SetSize(facts.Size);
    record.SetThumbnail(facts.Thumbnail);
}

QString UploadServices::RecordingsFolderPath()
{
    return QDir(KnownFolders::VideosLibrary()).filePath(PEMBERLUX_RECORDING_FOLDERNAME);
}

QString UploadServices::UploadsListPath(const QString& username)
{
    // Built on PathOf, while loading and saving go through OpenOrCreate; both must lead to the
    // same user folder for this path to name the file they use.
    return QDir(QDir(UserFolders::PathOf(username)).filePath(VIDEOS_UPLOAD_FOLDER_NAME))
        .filePath(UPLOADS_LIST_FILE_NAME);
}

QCoro::Task<QStringList> UploadServices::EnumerateDefaultRecordingsFolder() const
{
    QStringList paths;
    const QString folder = RecordingsFolderPath();
    if (!QDir().mkpath(folder))
        co_return paths;
    const QDir dir(folder);
    // Lists this folder alone, without subfolders, sorted by name and with hidden files.
    // "Clip.MP4" passes, as the ending is compared ignoring case.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".wmv"), Qt::CaseInsensitive))
            paths.append(entry.absoluteFilePath());
    }
    // Nothing is awaited in this coroutine, so the listing runs on the calling thread.
    co_return paths;
}

QCoro::Task<QList<std::shared_ptr<UploadVideo>>> UploadServices::LoadUploadsList(QString username) const
{
    QList<std::shared_ptr<UploadVideo>> list;
    QByteArray text;
    try {
        const QString folder = UploadsFolder(username);
        if (!QDir().mkpath(folder))
            co_return list;
        QFile file(QDir(folder).filePath(UPLOADS_LIST_FILE_NAME));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            co_return list;
        text = file.readAll();
    } catch (...) {
        co_return list;
    }

    // A line that is not a record is skipped alone: stopping there would lose every line
    // after it at the next save.
    QList<std::shared_ptr<UploadVideo>> saved;
    // One JSON record per line; trimming also removes a carriage return left by Windows line ends.
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        try {
            auto record = JsonMapper::Deserialize<std::shared_ptr<UploadVideo>>(line);
            if (record)
                saved.append(std::move(record));
        } catch (...) {
        }
    }
    // Taken from saved, not from the raw lines, so that index i means the same record in saved,
    // paths and facts.
    QStringList paths;
    for (const auto& record : saved)
        paths.append(record->Path());
    // A named future: g++ 12 mishandles temporaries in a co_await expression when the
    // future is already finished and the coroutine does not suspend.
    QFuture<QList<std::optional<FileFacts>>> reading = QtConcurrent::run(ReadAllFacts, paths);
    const QList<std::optional<FileFacts>> facts = co_await reading;
    // A record whose file is gone or empty is dropped from the result, and so from the file too
    // when the caller saves this list.
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (!facts.at(i))
            continue;
        const auto& record = saved.at(i);
        ApplyVideoFileFacts(*record, *facts.at(i));
        list.append(record);
    }
    co_return list;
}

QCoro::Task<void> UploadServices::SaveUploadsList(QString username,
                                                  QList<std::shared_ptr<UploadVideo>> listuploads) const
{
    try {
        QByteArray text;
        for (const auto& queued : listuploads) {
            if (!queued)
                continue;
            // A reduced copy with the fields the video file cannot supply, plus the path; title,
            // duration, size and thumbnail come back through ApplyVideoFileFacts. The queued
            // record is not changed.
            auto line = std::make_shared<UploadVideo>();
            line->SetRating(queued->Rating());
            line->SetPath(queued->Path());
            line->SetHasUploadSucceeded(queued->HasUploadSucceeded());
            // The serialized record must not contain a raw line break, since LoadUploadsList
            // splits the file at each one.
            text += JsonMapper::Serialize(line);
            text += '\n';
        }
        const QString folder = UploadsFolder(username);
        if (!QDir().mkpath(folder))
            co_return;
        QSaveFile file(QDir(folder).filePath(UPLOADS_LIST_FILE_NAME));
        // Without a successful commit QSaveFile leaves the earlier list in place, so a short write
        // cannot cut it off.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            qWarning("The uploads list could not be saved: %s", qPrintable(file.errorString()));
    } catch (...) {
    }
    co_return;
}

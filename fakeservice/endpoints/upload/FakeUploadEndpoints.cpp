/*
 * Takes uploads in two calls: RequestUpload checks the metadata and opens a session, and
 * UploadChunk then adds numbered chunks to it. A session's chunks are appended to one spool file
 * in arrival order, while a map from chunk index to offset and length remembers where each lies.
 * When the indexes run from 0 without a gap and the lengths add up to the declared size, Complete
 * turns the spool into the finished file. Tests can slow the chunk calls, make chosen chunks fail,
 * and read back what arrived.
 */
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"
#include "fakeservice/endpoints/upload/FakeUploadForm.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <stdexcept>
#include <unistd.h>

namespace {

const QString SECTION = QStringLiteral("UploadApi");
const QByteArray KEY_HEADER = "x-upload-auth-key";
// Block size for the buffered copy in Complete: 1 MiB.
constexpr qint64 COPY_BLOCK = 1 << 20;

// The answer record of both calls.
QJsonObject Answer(bool success, const QString& message, const QUuid& sessionId, const QString& externalId,
                   int status)
{
    // A null externalId becomes JSON null, while an empty but non-null one would stay a string. A
    // null session id is written as the all-zero GUID.
    return {{QStringLiteral("Success"), success},
            {QStringLiteral("Message"), message},
            {QStringLiteral("SessionId"), sessionId.toString(QUuid::WithoutBraces)},
            {QStringLiteral("ExternalId"),
             externalId.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(externalId)},
            {QStringLiteral("HttpStatusCode"), status}};
}

// Sends the same status as the HTTP status and inside the body. Failures reported under HTTP 200
// call Answer directly instead.
void Refuse(FakeResponse& response, int status, const QString& message, const QUuid& sessionId = {})
{
    response.status = status;
    response.SetJson(Answer(false, message, sessionId, QString(), status));
}

// A required metadata name and its JSON type. JSON has one number type, which Qt reports as Double
// for whole numbers too.
struct MetadataField
{
    const char* name;
    QJsonValue::Type type;
};
constexpr MetadataField METADATA_FIELDS[] = {
    {"Username", QJsonValue::String}, {"CustomerId", QJsonValue::String},
    {"Title", QJsonValue::String},    {"Description", QJsonValue::String},
    {"RatingId", QJsonValue::Double}, {"ThumbnailUrl", QJsonValue::String},
    {"Size", QJsonValue::Double},     {"FileExtension", QJsonValue::String},
    {"Origin", QJsonValue::String},   {"Region", QJsonValue::String},
};
// Texts the service lets be null.
const QStringList NULLABLE = {QStringLiteral("Description"), QStringLiteral("ThumbnailUrl"),
                              QStringLiteral("Region")};

} // namespace

// The folder holds both spools and finished files. QTemporaryDir deletes it with its contents when
// destroyed, so file paths from a session do not outlive this object.
FakeUploadEndpoints::FakeUploadEndpoints(FakeService& service)
    : _service(service), _folder(std::make_unique<QTemporaryDir>())
{
    if (!_folder->isValid())
        throw std::runtime_error("cannot make a folder for uploads: " + _folder->errorString().toStdString());
}

// Defined here, where QTemporaryDir is a complete type, because the unique_ptr needs that to
// delete it.
FakeUploadEndpoints::~FakeUploadEndpoints() = default;

std::shared_ptr<FakeUploadEndpoints> FakeUploadEndpoints::Install(FakeService& service)
{
    std::shared_ptr<FakeUploadEndpoints> self(new FakeUploadEndpoints(service));
    {
        auto lock = service.LockState();
        const QJsonObject seed = FakeApi::Section(service, SECTION);
        self->key = seed.value(QLatin1String("Key")).toString();
        if (self->key.isEmpty())
            throw std::runtime_error("seed section UploadApi has no Key");
        // Lower-cased to match RequestUpload, which lower-cases the extension sent. Nothing adds
        // or strips a dot, so the seed must write extensions the way clients send them.
        for (const QJsonValue& extension : seed.value(QLatin1String("AllowedExtensions")).toArray())
            self->allowedExtensions.append(extension.toString().toLower());
        // Missing or 0 means no upper limit; RequestUpload applies the maximum only when it is
        // above 0.
        self->maxSizeInBytes = seed.value(QLatin1String("MaxSizeInBytes")).toInteger();
        self->_chunkDelay = std::chrono::milliseconds(seed.value(QLatin1String("ChunkDelayMilliseconds")).toInteger());
    }
    // The key is passed as a getter that reads the member when called, not as a fixed value. The
    // captured self keeps the object alive with it.
    const FakeRoutes routes(service, FakeFamily::UploadApi, self,
                            FakeApi::Key(KEY_HEADER, [self] { return self->key; }));
    routes.Add("POST", QStringLiteral("/v1/upload"), &FakeUploadEndpoints::RequestUpload);
    routes.Add("POST", QStringLiteral("/v1/uploadchunk"), &FakeUploadEndpoints::UploadChunk);
    return self;
}

void FakeUploadEndpoints::SetChunkDelay(std::chrono::milliseconds delay)
{
    const auto lock = _service.LockState();
    _chunkDelay = delay;
}

// The map holds shared pointers, so the returned pointer stays good when other sessions are added.
const FakeUploadEndpoints::Session* FakeUploadEndpoints::FindSession(const QUuid& id) const
{
    const auto it = _sessions.constFind(id);
    return it == _sessions.constEnd() ? nullptr : it->get();
}

QList<QUuid> FakeUploadEndpoints::SessionIds() const
{
    return _sessions.keys();
}

QString FakeUploadEndpoints::SpoolPath(const QUuid& id) const
{
    return _folder->filePath(id.toString(QUuid::WithoutBraces) + QStringLiteral(".spool"));
}

// Gives the finished file once the upload is complete, and before that the chunks so far, joined
// in index order. Gaps are not marked: with chunks 0 and 2 present, their bytes simply follow each
// other. An unknown session or an unreadable file gives an empty array.
QByteArray FakeUploadEndpoints::ReceivedBytes(const QUuid& id) const
{
    const Session* session = FindSession(id);
    if (!session)
        return {};
    if (session->complete) {
        QFile file(session->filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QFile spool(SpoolPath(id));
    if (!spool.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    // The map iterates by chunk index, so the offsets may jump. If chunk 1 (4 bytes) came before
    // chunk 0 (6 bytes), this reads 6 bytes at offset 4, then 4 bytes at offset 0.
    for (const auto& [offset, count] : session->chunks) {
        spool.seek(offset);
        bytes += spool.read(count);
    }
    return bytes;
}

// Makes the next calls for this chunk index fail, in whichever session they come. With times 2,
// two calls are refused and the third is handled normally. A status of 200 gives an answer that
// reports failure in its body. The count of refused calls carries on from earlier settings.
void FakeUploadEndpoints::FailChunk(qint32 chunkIndex, int times, int status)
{
    const auto lock = _service.LockState();
    ChunkFailure& failure = _chunkFailures[chunkIndex];
    failure.remaining = times;
    failure.status = status;
}

int FakeUploadEndpoints::RefusedChunkCalls(qint32 chunkIndex) const
{
    const auto lock = _service.LockState();
    return _chunkFailures.value(chunkIndex).refused;
}

void FakeUploadEndpoints::RequestUpload(const FakeRequest& request, FakeResponse& response)
{
    // A prefix test, so parameters such as "; charset=utf-8" after the type are accepted.
    if (!request.Header("Content-Type").toLower().startsWith("application/json")) {
        Refuse(response, 415, QStringLiteral("The metadata must be JSON."));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = request.Json(&parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        Refuse(response, 400, QStringLiteral("The metadata is not a JSON object."));
        return;
    }
    const QJsonObject metadata = document.object();
    for (const MetadataField& field : METADATA_FIELDS) {
        const QJsonValue value = metadata.value(QLatin1String(field.name));
        // A missing field is undefined, not null, so even the nullable ones must be present:
        // "Region": null passes, but leaving Region out gets a 400.
        if (value.type() != field.type && !(value.isNull() && NULLABLE.contains(QLatin1String(field.name)))) {
            Refuse(response, 400,
                   QStringLiteral("\"%1\" is missing or of the wrong kind.").arg(QLatin1String(field.name)));
            return;
        }
    }
    // What the service refuses after reading it comes back as a 200 that reports failure.
    const auto refuse = [&response](const QString& message) {
        response.SetJson(Answer(false, message, QUuid(), QString(), 200));
    };
    const QJsonObject* user =
        _service.School().FindUser(metadata.value(QLatin1String("Username")).toString());
    const auto customerId = FakeApi::ParseGuid(metadata.value(QLatin1String("CustomerId")).toString());
    // toInteger gives 0 for a number that is not whole, so a size of 12.5 is refused below as 0.
    const qint64 size = metadata.value(QLatin1String("Size")).toInteger();
    const QString extension = metadata.value(QLatin1String("FileExtension")).toString().toLower();
    if (!user) {
        refuse(QStringLiteral("Unknown user."));
    } else if (!customerId ||
               QUuid::fromString(user->value(QLatin1String("SchoolId")).toString()) != *customerId) {
        refuse(QStringLiteral("The user does not belong to that customer."));
    } else if (metadata.value(QLatin1String("Title")).toString().trimmed().isEmpty()) {
        refuse(QStringLiteral("An upload needs a title."));
    } else if (size <= 0 || (maxSizeInBytes > 0 && size > maxSizeInBytes)) {
        refuse(QStringLiteral("The file size %1 is not accepted.").arg(size));
    } else if (!allowedExtensions.contains(extension)) {
        refuse(QStringLiteral("Files of type \"%1\" are not accepted.").arg(extension));
    } else {
        auto session = std::make_shared<Session>();
        session->id = QUuid::createUuid();
        // Numbers are used up by accepted requests alone, padded to at least six digits: 7 becomes
        // PXU-000007.
        session->externalId = QStringLiteral("PXU-%1").arg(_nextExternalId++, 6, 10, QLatin1Char('0'));
        session->metadata = metadata;
        session->size = size;
        _sessions.insert(session->id, session);
        response.SetJson(
            Answer(true, QStringLiteral("Upload session created."), session->id, session->externalId, 200));
    }
}

void FakeUploadEndpoints::UploadChunk(const FakeRequest& request, FakeResponse& response)
{
    QString error;
    const auto chunk = FakeUploadForm::Read(request.Header("Content-Type"), request.body, &error);
    if (!chunk) {
        Refuse(response, 400, error);
        return;
    }
    const auto found = _sessions.find(chunk->sessionId);
    if (found == _sessions.end()) {
        Refuse(response, 404,
               QStringLiteral("No upload session %1.").arg(chunk->sessionId.toString(QUuid::WithoutBraces)),
               chunk->sessionId);
        return;
    }
    Session& session = **found;
    // Counts all calls that name a known session, including those refused below.
    ++session.chunkCalls;
    // Set before the outcomes split, so refused and repeated chunks are delayed like stored ones.
    // A malformed form or unknown session has already been answered without this delay.
    response.delay = _chunkDelay;
    // Comes before anything is stored, so a refused chunk leaves the session's data as it was and
    // can be sent again. It also applies to a repeat after completion.
    if (const auto failing = _chunkFailures.find(chunk->chunkIndex);
        failing != _chunkFailures.end() && failing->remaining > 0) {
        --failing->remaining;
        ++failing->refused;
        const QString message = QStringLiteral("Chunk %1 was not stored.").arg(chunk->chunkIndex);
        if (failing->status == 200)
            response.SetJson(Answer(false, message, session.id, session.externalId, 200));
        else
            Refuse(response, failing->status, message, session.id);
        return;
    }
    if (session.complete) {
        // A repeat of a chunk whose answer was lost; anything else is too late.
        const auto known = session.chunks.constFind(chunk->chunkIndex);
        // The repeat is recognised by index and length; its bytes are not compared.
        if (known != session.chunks.constEnd() && known->second == chunk->count) {
            response.SetJson(
                Answer(true, QStringLiteral("Upload complete."), session.id, session.externalId, 200));
            return;
        }
        Refuse(response, 409, QStringLiteral("The upload is already complete."), session.id);
        return;
    }
    // Total length if this chunk is accepted. An earlier copy of the same index is left out, so a
    // resend counts once: with chunks 0 and 1 of 4 bytes each, sending 1 again gives 8, not 12.
    qint64 total = chunk->count;
    for (auto it = session.chunks.cbegin(); it != session.chunks.cend(); ++it) {
        if (it.key() != chunk->chunkIndex)
            total += it->second;
    }
    if (total > session.size) {
        Refuse(response, 400,
               QStringLiteral("Chunk %1 takes the upload past its size of %2 bytes.")
                   .arg(chunk->chunkIndex)
                   .arg(session.size),
               session.id);
        return;
    }
    if (!session.spool) {
        auto spool = std::make_shared<QFile>(SpoolPath(session.id));
        // Unbuffered, so that ReceivedBytes, which opens the file separately, sees the bytes as
        // soon as they are written.
        if (!spool->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            Refuse(response, 500, QStringLiteral("Cannot store the chunk: %1").arg(spool->errorString()),
                   session.id);
            return;
        }
        session.spool = std::move(spool);
    }
    // Chunks are appended in arrival order, so the file position is already at the end.
    if (session.spool->pos() != session.spooled && !session.spool->seek(session.spooled)) {
        Refuse(response, 500, QStringLiteral("Cannot store the chunk: %1").arg(session.spool->errorString()),
               session.id);
        return;
    }
    if (session.spool->write(chunk->bytes.data(), chunk->bytes.size()) != chunk->bytes.size()) {
        Refuse(response, 500, QStringLiteral("Cannot store the chunk: %1").arg(session.spool->errorString()),
               session.id);
        // What part of it was written is past the recorded end and is overwritten next.
        return;
    }
    // Recorded only after the full write succeeded. For a resent chunk this replaces the old
    // entry, but the old bytes stay in the spool unused: chunk 0 of 4 bytes sent twice lies at
    // offset 4, and spooled is 8.
    session.chunks.insert(chunk->chunkIndex, {session.spooled, chunk->count});
    session.spooled += chunk->count;

    // Map keys are distinct, so n keys from 0 to n - 1 must be all of them. Keys 0, 1, 3 fail,
    // because the last is 3 and n - 1 is 2.
    const bool contiguous = !session.chunks.isEmpty() && session.chunks.firstKey() == 0 &&
                            session.chunks.lastKey() == session.chunks.size() - 1;
    // Both tests are needed: chunks 0 and 1 are contiguous while chunk 2 is still to come, and the
    // size alone does not rule out a gap in the indexes.
    if (contiguous && total == session.size) {
        // On failure the session stays open with its chunks recorded, so sending a chunk again
        // makes another attempt.
        if (!Complete(session, &error)) {
            Refuse(response, 500, error, session.id);
            return;
        }
        response.SetJson(
            Answer(true, QStringLiteral("Upload complete."), session.id, session.externalId, 200));
        return;
    }
    response.SetJson(Answer(true, QStringLiteral("Chunk %1 received.").arg(chunk->chunkIndex), session.id,
                            session.externalId, 200));
}

// Makes the finished file by renaming the spool when it already has the right layout, and
// otherwise by copying the chunks out in index order. Expects the caller to have checked that no
// chunk is missing. On failure it sets the error and leaves the session incomplete.
bool FakeUploadEndpoints::Complete(Session& session, QString* error)
{
    const QString target =
        _folder->filePath(session.id.toString(QUuid::WithoutBraces) + QStringLiteral(".upload"));
    const QString spoolPath = SpoolPath(session.id);
    // Closes the writing handle before the file is renamed or reopened by path.
    session.spool.reset();
    // Chunks that came in index order already are the file.
    bool inOrder = true;
    qint64 expectedOffset = 0;
    for (const auto& [offset, count] : std::as_const(session.chunks)) {
        inOrder = inOrder && offset == expectedOffset;
        expectedOffset += count;
    }
    // The spool can become the file only if it holds the chunks back to back and nothing else. A
    // 4-byte chunk 0 that arrived after a 6-byte chunk 1 lies at offset 6, not 0, so the copy
    // below is used. A failed rename falls through to it as well.
    if (inOrder && expectedOffset == session.spooled && QFile::rename(spoolPath, target)) {
        session.complete = true;
        session.filePath = target;
        return true;
    }
    QFile spool(spoolPath);
    QFile file(target);
    // Truncate clears whatever an earlier failed attempt left in the target.
    if (!spool.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Cannot join the chunks: %1 %2").arg(spool.errorString(), file.errorString());
        return false;
    }
    for (const auto& [offset, count] : std::as_const(session.chunks)) {
        // In the kernel where it can; through a buffer where it cannot.
        loff_t from = offset;
        qint64 left = count;
        while (left > 0) {
            // Reads at from and advances it, while the null output offset means writing at the
            // target's own position, so chunks land one after another. The call may copy less than
            // asked, hence the loop; 0 or an error leaves the rest to the buffered copy.
            const ssize_t copied = ::copy_file_range(spool.handle(), &from, file.handle(), nullptr, size_t(left), 0);
            if (copied <= 0)
                break;
            left -= copied;
        }
        if (left > 0) {
            // QFile does not see what the kernel wrote through the raw handles, so both positions
            // are set by hand. If 2 of 5 MiB were copied, from is already 2 MiB into the chunk and
            // three blocks remain.
            file.seek(file.size());
            spool.seek(from);
        }
        while (left > 0) {
            const QByteArray block = spool.read(std::min(left, COPY_BLOCK));
            if (block.isEmpty() || file.write(block) != block.size()) {
                *error = QStringLiteral("Cannot join the chunks: %1").arg(file.errorString());
                return false;
            }
            left -= block.size();
        }
    }
    file.close();
    spool.close();
    // Removed only once all chunks are copied, because a failed attempt needs the spool for the
    // next one.
    spool.remove();
    // Set together with filePath, since ReceivedBytes reads from that path as soon as the session
    // counts as complete.
    session.complete = true;
    session.filePath = target;
    return true;
}

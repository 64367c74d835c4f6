#pragma once
// The upload endpoint: "POST /v1/upload" opens a session for a file's metadata and
// "POST /v1/uploadchunk" takes one chunk form (FakeUploadForm, checked byte for byte). A
// session spools its chunks to a file of its own as they come, in any order and with
// repeats, and once chunks 0..n-1 hold exactly the declared size it joins them in index
// order into the uploaded file. A session keeps no chunk bytes in memory (the request log
// still keeps what it received: clear it in long runs).
// Seeded from "UploadApi" (upload.json beside it); every route wants the key in
// "x-upload-auth-key". "ChunkDelayMilliseconds" there (or SetChunkDelay) holds every chunk's
// answer back that long, so that an upload can be watched and stopped halfway.
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <chrono>
#include <memory>

class FakeService;
class QFile;
class QTemporaryDir;
struct FakeRequest;
struct FakeResponse;

class FakeUploadEndpoints
{
public:
    struct Session
    {
        QUuid id;
        QString externalId;
        QJsonObject metadata;
        qint64 size = 0;
        // Chunk index to (offset in the spool file, byte count); a repeat replaces the entry.
        QMap<qint32, QPair<qint64, qint32>> chunks;
        qint64 spooled = 0;
        // Open from the first chunk until the join: a chunk costs one write, no open or seek.
        std::shared_ptr<QFile> spool;
        int chunkCalls = 0;
        bool complete = false;
        // The joined file, once complete.
        QString filePath;
    };

    // Throws std::runtime_error when the seed section is missing or malformed, or no
    // temporary folder can be made.
    static std::shared_ptr<FakeUploadEndpoints> Install(FakeService& service);
    ~FakeUploadEndpoints();

    QString key;
    QStringList allowedExtensions;
    qint64 maxSizeInBytes = 0;

    // Under the service's state lock.
    const Session* FindSession(const QUuid& id) const;
    QList<QUuid> SessionIds() const;
    // The bytes received for a session so far, in chunk-index order (the joined file once
    // complete). Meant for small uploads in tests.
    QByteArray ReceivedBytes(const QUuid& id) const;

    // The next `times` well-formed calls for chunk `chunkIndex` (of any session) are refused
    // and stored nowhere: with `status` and a failure answer, or, with status 200, a 200
    // answer whose Success is false. Takes the state lock itself.
    void FailChunk(qint32 chunkIndex, int times, int status = 500);
    // How many calls for that chunk were refused so far.
    int RefusedChunkCalls(qint32 chunkIndex) const;
    // Each later chunk call is answered this long after it was handled (the chunk is stored
    // at once); zero answers at once. The wait takes no lock: other calls go on meanwhile.
    // Takes the state lock itself.
    void SetChunkDelay(std::chrono::milliseconds delay);

private:
    explicit FakeUploadEndpoints(FakeService& service);
    void RequestUpload(const FakeRequest& request, FakeResponse& response);
    void UploadChunk(const FakeRequest& request, FakeResponse& response);
    // Joins the spooled chunks into the session's file and drops the spool.
    bool Complete(Session& session, QString* error);
    QString SpoolPath(const QUuid& id) const;

    FakeService& _service;
    std::unique_ptr<QTemporaryDir> _folder;
    QHash<QUuid, std::shared_ptr<Session>> _sessions;
    struct ChunkFailure
    {
        int remaining = 0;
        int status = 500;
        int refused = 0;
    };
    QHash<qint32, ChunkFailure> _chunkFailures;
    std::chrono::milliseconds _chunkDelay{0};
    int _nextExternalId = 1;
};

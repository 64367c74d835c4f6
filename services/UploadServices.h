#pragma once
// The signed-in user's uploads to the region's upload endpoint: a session opened with the
// file's metadata, the file sent in batches of chunks sent together (each chunk retried a
// few times), progress once per batch; the user's upload queue kept across runs in a small
// list file; and the camera's recordings offered for upload.
#include "platform/media/VideoFileProperties.h"
#include "platform/system/AsyncActionWithProgress.h"
#include "records/UploadRequest.h"
#include "records/UploadVideo.h"
#include "rest/UploadApis.h"

#include <QLatin1String>
#include <QList>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

class Settings;

class UploadServices
{
public:
    static constexpr QLatin1String VIDEOS_UPLOAD_FOLDER_NAME{"VideosUpload"};
    static constexpr QLatin1String UPLOADS_LIST_FILE_NAME{"UploadsList.txt"};
    static constexpr QLatin1String PEMBERLUX_RECORDING_FOLDERNAME{"Pemberlux Recordings"};
    static constexpr QLatin1String WINDOWS_APP_ORIGIN{"WINDOWS_APP"};
    static constexpr int DEFAULT_CHUNK_SIZE = 1048576;
    static constexpr int DEFAULT_BATCH_SIZE = 5;
    static constexpr int DEFAULT_CHUNK_UPLOAD_RETRIES = 5;
    // Between two tries of one chunk (scaled in tests).
    static constexpr std::chrono::seconds CHUNK_RETRY_DELAY{2};

    // Fails when the settings' region has no upload address.
    explicit UploadServices(Settings& settings);

    const QString& EndpointText() const { return _endpointText; }

    // Opens a session for the file's metadata (origin "WINDOWS_APP", no thumbnail address).
    // An empty file is refused with ArgumentException before anything is sent: it would
    // give a session without chunks. REST failures propagate.
    QCoro::Task<UploadRequest> RequestUpload(CancellationToken cancellationToken, QString title,
                                             QString description, qint64 size, QString fileExtension,
                                             QUuid customerId, qint16 ratingId, QString userName,
                                             QString regionCode) const;

    // Starts sending the file into the session and returns the running action. Progress is
    // (batches sent) / (batches), once per batch. A chunk answered with Success false is a
    // failed try like any other; the failure of a chunk's last try fails the action, with
    // the service's message when it gave one. Cancelling the action ends it as cancelled
    // before a batch, after a batch, before a try or during the wait between tries (and
    // aborts the chunks in flight). Memory stays at one batch buffer plus the chunks in
    // flight, whatever the file's size.
    std::shared_ptr<AsyncActionWithProgress> UploadFile(UploadRequest uploadRequest, QString videoFile,
                                                        int batchSize = DEFAULT_BATCH_SIZE,
                                                        int maxChunkRetries = DEFAULT_CHUNK_UPLOAD_RETRIES,
                                                        int chunkSize = DEFAULT_CHUNK_SIZE) const;

    // Full paths of the ".mp4" and ".wmv" files (any case) in "Pemberlux Recordings" of the
    // user's videos folder, which is created when missing. Never fails.
    QCoro::Task<QStringList> EnumerateDefaultRecordingsFolder() const;

    // The queue as saved. Title, description, duration (whole milliseconds), size and
    // thumbnail are read from each file; a file that is missing, empty or unreadable, and
    // a line that is not a record, are left out. Never fails.
    QCoro::Task<QList<std::shared_ptr<UploadVideo>>> LoadUploadsList(QString username) const;
    // One line per queued video with its Path, Rating and HasUploadSucceeded. The file is
    // replaced atomically: a failure keeps the previous list whole. Never fails.
    QCoro::Task<void> SaveUploadsList(QString username, QList<std::shared_ptr<UploadVideo>> listuploads) const;

    // What the queue shows of a video file, read from the file itself.
    struct VideoFileFacts
    {
        quint64 Size = 0;
        VideoFileProperties::VideoProperties Properties;
        QUrl Thumbnail;
    };
    // Nothing for a file that is missing, empty, or not a video whose properties can be read.
    // Blocks while a preview is made: call it off the UI thread.
    static std::optional<VideoFileFacts> ReadVideoFileFacts(const QString& path);
    // Title (the file name when the file has none), description, duration in whole
    // milliseconds, size and thumbnail of the record, from the facts of its Path.
    static void ApplyVideoFileFacts(UploadVideo& record, const VideoFileFacts& facts);

    // The folder "Pemberlux Recordings" would be in, whether or not it exists.
    static QString RecordingsFolderPath();
    // The user's uploads list file, whether or not it exists. ArgumentException for a user
    // name that has no folder.
    static QString UploadsListPath(const QString& username);

private:
    QString _endpointText;
    UploadApis _uploadApis;
};

#pragma once
// The signed-in user's offline videos in the application's local folder: one folder per
// user name, holding "VideosDownload" with "DownloadsList.txt" (the ids of the videos whose
// download was started and not yet found finished) and one folder per video with
// "Video.json" (its LocalVideo record), "Thumbnail" and one media file per chapter, named
// by the chapter's id.
//
// Downloads run as background transfers in the group named by the video's id. Listing,
// starting and deleting hold one lock across their waits, so no listing ever sees a
// download half made. A folder is deleted by the listing only when its metadata file is
// missing or holds no record; one that merely cannot be read this time is passed over.
#include "platform/system/AsyncLock.h"
#include "platform/system/Cancellation.h"
#include "platform/transfer/IDownloadOperation.h"
#include "records/RecordEnums.h"

#include <QHash>
#include <QLatin1String>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUuid>
#include <memory>
#include <qcoro/qcorotask.h>

class Dispatcher;
class DownloadOperation;
class LocalCacheService;
class LocalVideo;
class SearchLocalVideo;
class WebPlayerChapter;
class WebPlayerServices;
class WebPlayerVideo;

class LocalStorageServices
{
public:
    static constexpr QLatin1String VIDEOS_DOWNLOAD_FOLDER_NAME{"VideosDownload"};
    static constexpr QLatin1String DOWNLOADS_LIST_FILE_NAME{"DownloadsList.txt"};
    static constexpr QLatin1String VIDEO_JSON_FILE_NAME{"Video.json"};
    static constexpr QLatin1String THUMBNAIL_FILE_NAME{"Thumbnail"};

    LocalStorageServices(QString username, std::shared_ptr<LocalCacheService> localCacheService);
    ~LocalStorageServices();
    LocalStorageServices(const LocalStorageServices&) = delete;
    LocalStorageServices& operator=(const LocalStorageServices&) = delete;

    const QString& Username() const;
    const std::shared_ptr<LocalCacheService>& GetLocalCacheService() const;

    // The user's offline videos, newest folder first: the downloads still running
    // (reattached, with progress and completion wired), then every other folder read from
    // its metadata. Tidies the downloads list and removes folders that hold no video.
    // Never fails: what could be gathered is returned.
    QCoro::Task<QList<std::shared_ptr<LocalVideo>>> EnumerateVideos();
    // The finished offline videos whose texts or chapter titles hold the query, ignoring
    // case, in listing order, split around the query.
    QCoro::Task<QList<std::shared_ptr<SearchLocalVideo>>> Search(QString query);
    // Deletes the video's folder and its line of the downloads list. Never fails; the empty
    // id names no video and does nothing.
    QCoro::Task<void> DeleteVideo(QUuid videoId);
    // True when the downloads folder holds a folder of the video's id. Any failure, and a
    // video without id, give false.
    QCoro::Task<bool> IsAlreadyBeingDownloadedOrDownloaded(std::shared_ptr<WebPlayerVideo> video);
    void RemoveCancellationTokenSource(QUuid videoId);
    // Deletes the folder permanently; InvalidOperationException when some of it stays.
    static QCoro::Task<void> DeleteVideoFolder(QString folder);

    // Starts the download of the video into a new folder and returns its record; the
    // transfers go on after it returns. Refuses (InvalidOperationException, nothing made)
    // a video without id and chapter ids that are not plain, distinct file names other
    // than the metadata and thumbnail names. Any failure after the folder was made undoes
    // what was done (transfers, folder, list line) and reaches the caller.
    QCoro::Task<std::shared_ptr<LocalVideo>>
    DownloadVideo(std::shared_ptr<WebPlayerServices> webplayerservices, std::shared_ptr<WebPlayerVideo> webplayervideo,
                  BackgroundTransferCostPolicy costPolicy, bool showLicence, PlaybackResolutions preferredResolution,
                  bool useLocalCache);
    // The bytes of the thumbnail and of each chapter at its best resolution, from 5-byte
    // ranged requests. 0 and no request for a cancelled token.
    static QCoro::Task<qint64> ComputeDownloadSize(CancellationToken cancelToken, QString thumbUrl,
                                                   QList<std::shared_ptr<WebPlayerChapter>> listChapters,
                                                   PlaybackResolutions preferredResolution);
    // At start: every folder directly in the local folder is a user folder; each gets its
    // downloads folder and list when they are missing, and the downloader picks up the
    // transfers its list names. Never fails.
    static QCoro::Task<void> ReattachAllDownloadsForAllUsers();

    // Every transfer weighs the same; the shown progress never goes back.
    static void HandleDownloadProgress(LocalVideo& localVideo, int countDownloads,
                                       const QList<std::shared_ptr<IDownloadOperation>>& downloadOperations);
    // Schedules the end of a download on the dispatcher and returns.
    void HandleDownloadCompletion(bool isSuccess, Dispatcher* dispatcher, std::shared_ptr<LocalVideo> localVideo);

    struct State;

private:
    std::shared_ptr<State> _state;
};

#pragma once
// The signed-in user's offline videos in the application's local folder: one folder per
// user name, holding "VideosDownload" with "DownloadsList.txt" (the ids of the videos whose
// download was started and not yet found finished) and one folder per video.
#include "records/SearchLocalVideo.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class LocalCacheService;

class LocalStorageServices
{
public:
    static constexpr QLatin1String VIDEOS_DOWNLOAD_FOLDER_NAME{"VideosDownload"};
    static constexpr QLatin1String DOWNLOADS_LIST_FILE_NAME{"DownloadsList.txt"};
    static constexpr QLatin1String VIDEO_JSON_FILE_NAME{"Video.json"};
    static constexpr QLatin1String THUMBNAIL_FILE_NAME{"Thumbnail"};

    LocalStorageServices(QString username, std::shared_ptr<LocalCacheService> localCacheService);

    const QString& Username() const { return _username; }
    const std::shared_ptr<LocalCacheService>& GetLocalCacheService() const { return _localCacheService; }

    // At start: every folder directly in the local folder is a user folder; each gets its
    // downloads folder and list when they are missing, and the transfers still running for
    // the ids its list names are picked up again. The list is not rewritten (the listing
    // tidies it). Never fails: a folder that cannot be handled is passed over.
    static QCoro::Task<void> ReattachAllDownloadsForAllUsers();

    // The finished offline videos whose texts or chapter titles hold the query, ignoring
    // case, in listing order, split around the query.
    QCoro::Task<QList<std::shared_ptr<SearchLocalVideo>>> Search(QString query);

private:
    QString _username;
    std::shared_ptr<LocalCacheService> _localCacheService;
};

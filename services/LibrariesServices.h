#pragma once
// The school's libraries and categories for the signed-in user, with pages of their videos,
// each cached for the life of the instance. Built by the application object with the user's
// sign-in token, which it keeps until the service is released.
//
// Every call hands out a new collection, so a caller may change what it gets without
// touching the cache. Only successful, non-null answers are cached: a failed or empty-handed
// request leaves the cache as it was, and the next call asks again.
#include "foundation/ObservableCollection.h"
#include "records/LoginToken.h"
#include "rest/LibrariesApis.h"

#include <QDateTime>
#include <QLatin1String>
#include <functional>
#include <map>
#include <tuple>

class Settings;

class LibrariesServices
{
public:
    using LibraryList = QList<std::shared_ptr<Library>>;
    using CategoryCollection = std::shared_ptr<ObservableCollection<std::shared_ptr<Category>>>;
    using VideoCollection = std::shared_ptr<ObservableCollection<std::shared_ptr<Video>>>;
    // The local time the video-page freshness rule measures against.
    using Clock = std::function<QDateTime()>;

    // The privacy levels of a shared video or playlist.
    enum class PrivacyIds : qint32
    {
        Private = 1,
        School = 2,
        Public = 3
    };

    // Compared with a video's Module and Origin.
    static constexpr QLatin1String LIBRARY{"LIBRARY"};
    static constexpr QLatin1String COMMONRY{"COMMONRY"};
    static constexpr QLatin1String WORKSPACE{"WORKSPACE"};
    static constexpr QLatin1String SKYVAULT{"SKYVAULT"};

    // A cached page of videos is fetched again once this many whole minutes have passed.
    static constexpr qint64 STALE_AFTER_MINUTES = 6;

    // Fails when the settings' region has no main API address.
    LibrariesServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }
    void SetClock(Clock clock) { _clock = std::move(clock); }

    // The school id is not part of the cache: after the first call only forceRefresh asks again.
    // A cancelled token fails the call also when the cache answers.
    QCoro::Task<LibraryList> GetLibraries(CancellationToken cancellationToken, QUuid schoolId,
                                          bool forceRefresh);
    QCoro::Task<CategoryCollection> GetCategories(CancellationToken cancellationToken, QUuid libraryId,
                                                  bool forceRefresh);
    QCoro::Task<VideoCollection> GetVideos(CancellationToken cancellationToken, QUuid libraryId, qint32 page,
                                           bool forceRefresh, SortOrders sortOrder);
    QCoro::Task<VideoCollection> GetVideos(CancellationToken cancellationToken, QUuid libraryId,
                                           QUuid categoryId, qint32 page, bool forceRefresh,
                                           SortOrders sortOrder);
    QCoro::Task<VideoCollection> GetVideosByCategory(CancellationToken cancellationToken, QUuid categoryId,
                                                     qint32 page, bool forceRefresh, SortOrders sortOrder);

    // Picking libraries out of a list. Names compare ignoring case; a custom library named
    // "COMMONRY" is the shared collection, never a hosted collection. Null entries are passed over.
    static std::shared_ptr<Library> GetLibrary(const LibraryList& libraries);
    static LibraryList GetAdditionalLibraries(const LibraryList& libraries);
    static std::shared_ptr<Library> GetAdditionalLibraryByName(const LibraryList& libraries,
                                                               const QString& name);
    static LibraryList GetHostedCollections(const LibraryList& libraries);
    static std::shared_ptr<Library> GetCommonry(const LibraryList& libraries);
    static std::shared_ptr<Library> GetWorkspace(const LibraryList& libraries);

    // The share privacy options a video offers the user of that role, in display order.
    static QList<PrivacyIds> EnumeratePrivacyIdOptionsForVideo(const Video& video, qint32 role);

    QCoro::Task<std::optional<SharedResource>> GetSharedResource(CancellationToken cancellationToken,
                                                                 QString trackingCode) const;
    QCoro::Task<void> SetSharedResource(CancellationToken cancellationToken, qint32 privacyId,
                                        QString trackingCode) const;
    QCoro::Task<std::optional<WorkspaceSize>> GetWorkspaceSize(CancellationToken cancellationToken) const;
    QCoro::Task<void> DeleteWorkspaceItem(CancellationToken cancellationToken, QString trackingCode) const;
    QCoro::Task<bool> AddPTVTtemToWorkspace(CancellationToken cancellationToken, qint32 programmeId) const;

    // Opens (creating them when missing) the user's folder and its downloads folder, then
    // the downloads list; reads nothing. Any failure ends it quietly.
    QCoro::Task<void> EnumerateLocalStorageVideos(QString userName) const;

private:
    // (library id, category id, page, sort order); the id an operation does not take is null.
    using VideoPageKey = std::tuple<QUuid, QUuid, qint32, SortOrders>;

    // Which of the three video calls fills a page.
    enum class VideoSource
    {
        Library,
        LibraryCategory,
        Category
    };

    QCoro::Task<VideoCollection> GetVideoPage(CancellationToken cancellationToken, VideoSource source,
                                              VideoPageKey key, bool forceRefresh);
    bool IsStale(const VideoPageKey& key) const;

    ::LoginToken _loginToken;
    OnlineApis::LibrariesApis _librariesApis;
    Clock _clock = [] { return QDateTime::currentDateTime(); };

    std::optional<LibraryList> _cacheLibraries;
    QMap<QUuid, Category::CategoryList> _cacheCategories;
    std::map<VideoPageKey, OnlineApis::LibrariesApis::VideoList> _cacheVideos;
    std::map<VideoPageKey, QDateTime> _cacheVideosTime;
};

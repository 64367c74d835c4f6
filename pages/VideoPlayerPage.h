#pragma once
// Plays one video chapter by chapter and shows its details, chapters, curriculum links and
// downloadable resources. Opened in the main page's content frame with a
// VideoPlayerPageParams object (the record as JSON text, and the opening page's dialogs).
//
// For each chapter the media comes from the school's cache device, else the video's
// alternative server, else the online resolution that best matches the preferred one; an
// offline video plays its stored files. Only web addresses, and for an offline video files
// inside the user's downloads folder, are handed to the player.
//
// The page keeps the screen on while a video (not audio alone) plays, pauses when the window
// is hidden, and on every departure stops the player, cancels its work and releases the
// screen. When chapter requests overlap, the one started last plays.
#include "foundation/ObservableCollection.h"
#include "pages/CurriculumParagraph.h"
#include "pages/SelectablePlaybackResolution.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/media/DisplayRequest.h"
#include "platform/media/MediaElement.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/AssignedCurriculums.h"
#include "records/CurriculumLearningAreasDictionary.h"
#include "records/UserLoginDetail.h"
#include "records/VideoResource.h"
#include "records/WebPlayerChapter.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class WebPlayerVideo;

class VideoPlayerPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(bool, IsContentReady, _isContentReady)
    PEMBERLUX_PAGE_PROPERTY(QString, Title, _title)
    PEMBERLUX_PAGE_PROPERTY(QUrl, VideoPoster, _videoPoster)
    PEMBERLUX_PAGE_PROPERTY(QString, VideoChannel, _videoChannel)
    PEMBERLUX_PAGE_PROPERTY(bool, ShowScreenrightsBanner, _showScreenrightsBanner)
    PEMBERLUX_PAGE_PROPERTY(QString, VideoAired, _videoAired)
    PEMBERLUX_PAGE_PROPERTY(int, VideoDuration, _videoDuration)
    PEMBERLUX_PAGE_PROPERTY(QString, VideoYear, _videoYear)
    PEMBERLUX_PAGE_PROPERTY(QString, VideoRating, _videoRating)
    PEMBERLUX_PAGE_PROPERTY(QString, VideoSource, _videoSource)
    PEMBERLUX_PAGE_PROPERTY(QString, VideoDescription, _videoDescription)
    PEMBERLUX_PAGE_PROPERTY(bool, HasResolutionsAppBarButton, _hasResolutionsAppBarButton)
    PEMBERLUX_PAGE_PROPERTY(bool, HasAddToWorkspaceAppBarButton, _hasAddToWorkspaceAppBarButton)
    PEMBERLUX_PAGE_PROPERTY(bool, HasAddToPlaylistsAppBarButton, _hasAddToPlaylistsAppBarButton)
    PEMBERLUX_PAGE_PROPERTY(bool, HasDeleteAppBarButton, _hasDeleteAppBarButton)
    PEMBERLUX_PAGE_PROPERTY(bool, HasDownloadAppBarButton, _hasDownloadAppBarButton)
    PEMBERLUX_PAGE_PROPERTY(bool, HasShareAppBarButton, _hasShareAppBarButton)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyVideoResources, _emptyVideoResources)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyCurriculumLinks, _emptyCurriculumLinks)
    PEMBERLUX_PAGE_PROPERTY(::VideoResource, SelectedVideoResource, _selectedVideoResource)
    // The bottom app bar: open (its secondary part shown) and visible (collapsed while the
    // player fills the window).
    PEMBERLUX_PAGE_PROPERTY(bool, IsBottomAppBarOpen, _isBottomAppBarOpen)
    PEMBERLUX_PAGE_PROPERTY(bool, IsBottomAppBarVisible, _isBottomAppBarVisible)
    // The resolution flyouts of appbarbuttonResolutions and appbarbuttonResolutionsDup.
    PEMBERLUX_PAGE_PROPERTY(bool, IsResolutionsFlyoutOpen, _isResolutionsFlyoutOpen)
    Q_PROPERTY(QAbstractItemModel* Chapters READ ChaptersModel NOTIFY ChaptersChanged)
    Q_PROPERTY(QAbstractItemModel* ChapterResolutions READ ChapterResolutionsModel NOTIFY ChapterResolutionsChanged)
    Q_PROPERTY(QAbstractItemModel* VideoResources READ VideoResourcesModel NOTIFY VideoResourcesChanged)
    Q_PROPERTY(MediaElement* mediaelementVideoPlayer READ MediaElementVideoPlayer CONSTANT)
    // visualstategroupWindowWidth's current state, for the layout.
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    // The pivot's items by name, in order: "Description" first in the narrow state, then
    // pivotitemChapters, pivotitemCurriculum (unless removed) and pivotitemResources.
    Q_PROPERTY(QStringList PivotItems READ PivotItems NOTIFY PivotItemsChanged)
    Q_PROPERTY(int SelectedPivotIndex READ SelectedPivotIndex NOTIFY SelectedPivotIndexChanged)
    // The curriculum tab's paragraphs (richtextblockCurriculum's blocks).
    Q_PROPERTY(QVariantList CurriculumBlocks READ CurriculumBlocks NOTIFY CurriculumBlocksChanged)
    // False without a cached sign-in: the page then shows nothing.
    Q_PROPERTY(bool HasMarkup READ HasMarkup CONSTANT)

public:
    using VideoPlayerPageParams = ::VideoPlayerPageParams;
    using SelectablePlaybackResolution = ::SelectablePlaybackResolution;
    using ChapterList = ObservableCollection<std::shared_ptr<WebPlayerChapter>>;
    using ResolutionList = ObservableCollection<std::shared_ptr<SelectablePlaybackResolution>>;
    using ResourceList = ObservableCollection<::VideoResource>;

    static inline const QString STATE_NARROW = QStringLiteral("Narrow");
    static inline const QString STATE_WIDE = QStringLiteral("Wide");
    static inline const QString STATE_WIDER = QStringLiteral("Wider");
    static inline const QString STATE_WIDEST = QStringLiteral("Widest");
    static constexpr const char* MIN_WIDE_WIDTH_RESOURCE = "doubleMinWideWidth";
    static constexpr const char* MIN_WIDER_WIDTH_RESOURCE = "doubleMinWiderWidth";
    static inline const QString PIVOT_DESCRIPTION = QStringLiteral("Description");
    static inline const QString PIVOT_CHAPTERS = QStringLiteral("pivotitemChapters");
    static inline const QString PIVOT_CURRICULUM = QStringLiteral("pivotitemCurriculum");
    static inline const QString PIVOT_RESOURCES = QStringLiteral("pivotitemResources");

    static inline const QString SOURCE_LOCAL_CACHE = QStringLiteral("Pemberlux Local Cache");
    static inline const QString SOURCE_PUBLISHER = QStringLiteral("Pemberlux Publisher");
    static inline const QString SOURCE_ONLINE = QStringLiteral("Pemberlux Online");
    static inline const QString SOURCE_LOCAL_STORAGE = QStringLiteral("Local Storage");
    // Qt's form of "dd MM yyyy, hh:mm tt".
    static inline const QString AIRED_FORMAT = QStringLiteral("dd MM yyyy, hh:mm AP");

    explicit VideoPlayerPage(AppContext& context, QObject* parent = nullptr);
    ~VideoPlayerPage() override;

    ChapterList& Chapters() { return *_chapters; }
    QAbstractItemModel* ChaptersModel() const { return _chapters.get(); }
    ResolutionList& ChapterResolutions() { return *_chapterResolutions; }
    QAbstractItemModel* ChapterResolutionsModel() const { return _chapterResolutions.get(); }
    ResourceList& VideoResources() { return *_videoResources; }
    QAbstractItemModel* VideoResourcesModel() const { return _videoResources.get(); }
    MediaElement* MediaElementVideoPlayer() const { return _mediaelementVideoPlayer; }
    VisualStateGroup* WindowWidthGroup() const { return _visualstategroupWindowWidth; }
    QString WindowWidthState() const { return _visualstategroupWindowWidth->CurrentState(); }
    QStringList PivotItems() const { return _pivotItems; }
    // The place of a pivot item by name; -1 when the pivot does not hold it.
    Q_INVOKABLE int PivotIndexOf(const QString& name) const { return int(_pivotItems.indexOf(name)); }
    int SelectedPivotIndex() const { return _selectedPivotIndex; }
    QVariantList CurriculumBlocks() const;
    bool HasMarkup() const { return _hasMarkup; }

    // What the page holds of the record (for the commands and their tests).
    PlaybackResolutions PreferredPlaybackResolution() const { return _preferredPlaybackResolution; }
    bool ShowCaptions() const { return _showCaptions; }
    bool HoldsDisplayRequest() const { return _appDisplayRequest != nullptr; }
    const std::shared_ptr<WebPlayerVideo>& WebplayerVideo() const { return _webplayerVideo; }
    // The width state last applied; empty before the first.
    QString LastWindowState() const { return _lastWindowState; }

    // Raises PropertyChanged later, on the UI thread, through the main dispatcher.
    void OnPropertyChanged(const QString& propertyName);

    // Playback (completes when the chapter's media has been handed to the player).
    QCoro::Task<void> PlayChapter(std::shared_ptr<WebPlayerChapter> chapter);
    QCoro::Task<void> PlayNextChapter();
    void StopPlayer();
    static std::unique_ptr<ResolutionList> EnumerateSupportedResolutions(const WebPlayerResolutions& resolutions);
    void SelectPlayingResolution();

    // The curriculum links as one paragraph.
    static CurriculumParagraph MakeCurriculumLinksParagraph(
        const std::optional<QList<std::shared_ptr<AssignedCurriculums>>>& links,
        const CurriculumLearningAreasDictionary& learningAreas);

    // Handlers; each asynchronous one runs on by itself and is returned for tests to await.
    Q_INVOKABLE void gridRoot_Loaded();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);
    Q_INVOKABLE void mediaelementVideoPlayer_Loaded();
    void mediaelementVideoPlayer_MediaEnded();
    void mediaelementVideoPlayer_CurrentStateChanged();
    void Window_VisibilityChanged(bool visible);
    Q_INVOKABLE void listviewChapters_ItemClick(int index);
    QCoro::Task<void> ChapterClick(std::shared_ptr<WebPlayerChapter> chapter);
    Q_INVOKABLE void togglemenuflyoutResolution_Click(int index);
    QCoro::Task<void> ResolutionClick(std::shared_ptr<SelectablePlaybackResolution> entry);
    // The pivot's selection by the added item's name.
    Q_INVOKABLE void pivotVideoOptions_SelectionChanged(const QString& addedItem);
    QCoro::Task<void> OpenTab(QString addedItem);
    Q_INVOKABLE void listviewResources_ItemClick(int index);
    QCoro::Task<void> ResourceClick(QVariant item);
    Q_INVOKABLE void appbarbuttonAddToWorkspace_Click();
    QCoro::Task<void> AddToWorkspace();
    Q_INVOKABLE void appbarbuttonAddToPlaylists_Click();
    QCoro::Task<void> AddToPlaylists();
    Q_INVOKABLE void appbarbuttonDelete_Click();
    QCoro::Task<void> Delete();
    Q_INVOKABLE void appbarbuttonDownload_Click();
    QCoro::Task<void> Download();
    Q_INVOKABLE void appbarbuttonSharing_Click();
    QCoro::Task<void> Share();
    Q_INVOKABLE void appbarbuttonMenu_Click();
    Q_INVOKABLE void SelectPivotIndex(int index);
    Q_INVOKABLE void buttonBack_Click() { Page::buttonBack_Click(); }

signals:
    void ChaptersChanged();
    void ChapterResolutionsChanged();
    void VideoResourcesChanged();
    void PivotItemsChanged();
    void SelectedPivotIndexChanged();
    void CurriculumBlocksChanged();
    void WindowWidthStateChanged();
    // Raised when an asynchronous handler has ended (for tests and the window).
    void HandlerEnded(const QString& handler);

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    enum class Step
    {
        Continue,
        Stop
    };
    static QCoro::Task<void> Open(QPointer<VideoPlayerPage> page, QVariant parameter);
    static QCoro::Task<Step> OpenVideo(QPointer<VideoPlayerPage> page, QString param, bool curriculum);
    static QCoro::Task<Step> OpenProgramme(QPointer<VideoPlayerPage> page, QString param);
    static QCoro::Task<Step> OpenLocalVideo(QPointer<VideoPlayerPage> page, QString param);
    static QCoro::Task<void> PlayChapterCore(QPointer<VideoPlayerPage> page, std::shared_ptr<WebPlayerChapter> chapter);
    static QCoro::Task<void> OpenCurriculumTab(QPointer<VideoPlayerPage> page);
    static QCoro::Task<void> OpenResourcesTab(QPointer<VideoPlayerPage> page);
    static QCoro::Task<void> DeleteCore(QPointer<VideoPlayerPage> page);
    static QCoro::Task<void> AddToWorkspaceCore(QPointer<VideoPlayerPage> page);
    static QCoro::Task<void> DownloadCore(QPointer<VideoPlayerPage> page);
    void Start(QCoro::Task<void>&& task, const QString& handler);

    void SetAppBarFlags(bool addToPlaylists, bool addToWorkspace, bool remove, bool download, bool resolutions,
                        bool share);
    void SetChapters(QList<std::shared_ptr<WebPlayerChapter>> chapters);
    void SetPoster(const QString& address);
    void RemoveCurriculumPivotItem();
    void OnTimedMetadataTracksChanged(MediaPlaybackItem* item);
    // The address the player may take for the chapter's chosen resolution.
    QUrl PlayableAddress(const QString& address) const;
    void LeavePlayback();

    AppContext& _context;
    std::optional<UserLoginDetail> _userLoginDetail;
    std::shared_ptr<VideoPlayerPageParams> _videoParam;
    // The record read from Param: a Video, a CurriculumVideo or a TVProgrammesData.
    QVariant _videoObject;
    std::shared_ptr<WebPlayerVideo> _webplayerVideo;
    QUuid _videoId;
    QString _trackingCode;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    PlaybackResolutions _preferredPlaybackResolution;
    bool _checkLocalCache = true;
    bool _showCaptions = false;
    bool _hasVideoResourcesBeenFetched = false;
    bool _hasCurriculumLinksBeenFetched = false;
    std::unique_ptr<DisplayRequest> _appDisplayRequest;
    QString _lastWindowState;
    bool _hasMarkup = false;
    bool _fromWorkspace = false;

    int _busyCount = 0;
    bool _isContentReady = false;
    QString _title;
    QUrl _videoPoster;
    QString _videoChannel;
    bool _showScreenrightsBanner = false;
    QString _videoAired;
    int _videoDuration = 0;
    QString _videoYear;
    QString _videoRating;
    QString _videoSource;
    QString _videoDescription;
    bool _hasResolutionsAppBarButton = false;
    bool _hasAddToWorkspaceAppBarButton = false;
    bool _hasAddToPlaylistsAppBarButton = false;
    bool _hasDeleteAppBarButton = false;
    bool _hasDownloadAppBarButton = false;
    bool _hasShareAppBarButton = false;
    bool _emptyVideoResources = false;
    bool _emptyCurriculumLinks = false;
    ::VideoResource _selectedVideoResource;
    bool _isBottomAppBarOpen = false;
    bool _isBottomAppBarVisible = true;
    bool _isResolutionsFlyoutOpen = false;

    std::unique_ptr<ChapterList> _chapters;
    std::unique_ptr<ResolutionList> _chapterResolutions;
    std::unique_ptr<ResourceList> _videoResources;
    QList<CurriculumParagraph> _curriculumBlocks;
    QStringList _pivotItems;
    int _selectedPivotIndex = 0;
    MediaElement* _mediaelementVideoPlayer;
    VisualStateGroup* _visualstategroupWindowWidth;
    // The item handed to the player last; the player does not own it.
    QPointer<MediaPlaybackItem> _playbackItem;
    // Counts PlayChapter calls: a call that is no longer the latest ends silently.
    quint64 _playGeneration = 0;
    QMetaObject::Connection _visibilityConnection;
    QMetaObject::Connection _fullWindowConnection;
};

/*
 * Plays the chapters of a video, a television programme or an offline video, and runs the page's
 * tabs, app bar and width states. OnNavigatedTo starts Open, which picks one of three loaders by
 * the parameter's type; the loader fills the page's fields and starts the first chapter through
 * PlayChapterCore. Event handlers hand their coroutines to Start, which runs them detached. A
 * coroutine that needs the page after an await holds it by QPointer and tests it again. The play
 * generation and the cancellation source are shared state: raising the first or cancelling the
 * second makes older work end silently.
 */
#include "pages/VideoPlayerPage.h"

#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/OpenOrSaveVideoResourceContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Config.h"
#include "core/Settings.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/LocalStoragePage.h"
#include "pages/FailureDialogs.h"
#include "platform/media/TimedTextSource.h"
#include "platform/media/VideoFileProperties.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/WebAddress.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/WindowHost.h"
#include "records/CurriculumVideo.h"
#include "records/LocalVideo.h"
#include "records/TVProgrammesData.h"
#include "records/Video.h"
#include "records/WebPlayerResolutions.h"
#include "records/WebPlayerVideo.h"
#include "services/LibrariesServices.h"
#include "services/LocalCacheService.h"
#include "services/LocalStorageLayout.h"
#include "services/LocalStorageServices.h"
#include "services/TamselServices.h"
#include "services/WebPlayerServices.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <limits>

namespace {

// The first item with the given id in any of the curriculum index's lists; none for no id.
template <typename Lists>
auto FindById(const Lists& lists, const std::optional<QUuid>& id)
{
    using Item = std::remove_cvref_t<decltype((*std::begin(lists))->Items().front())>;
    // The lists are searched in their order and the match is returned as a copy, so the result
    // does not depend on the lists staying alive. Null lists are skipped.
    if (id) {
        for (const auto& list : lists) {
            if (!list)
                continue;
            for (const Item& item : list->Items()) {
                if (item.Id == id)
                    return std::optional<Item>(item);
            }
        }
    }
    return std::optional<Item>();
}
const QString PLAYING_FAILED = QStringLiteral("We had trouble playing this video chapter, please try again.");
const QString FETCH_FAILED = QStringLiteral("We had trouble fetching the requested resource, please try again.");
const QString CURRICULUM_FAILED =
    QStringLiteral("We had trouble fetching the curriculum information, please try again.");
const QString DELETE_FAILED = QStringLiteral("We had trouble deleting this video, please try again.");
const QString WORKSPACE_ADDED = QStringLiteral("Your video has been successfully added to Workspace.");
const QString WORKSPACE_FAILED =
    QStringLiteral("Failed to add to Workspace. Please check that you have enough space on your Workspace and "
                   "that you are connected to the network.");
const QString NOT_AVAILABLE = QStringLiteral("n/a");
const QString CHEVRON_GLYPH_RESOURCE = QStringLiteral("ChevronGlyph");
// Used when the application has not set the resource.
const QString DEFAULT_CHEVRON_GLYPH = QStringLiteral("\u276F");
// Stands in for the width resource in gridRoot_Loaded when that is not set or is not a number.
constexpr double DEFAULT_MIN_WIDE_WIDTH = 1024;
constexpr double DEFAULT_MIN_WIDER_WIDTH = 1440;
// The wait between a change of the tabs and the selection of the first tab in
// visualstategroupWindowWidth_CurrentStateChanged.
constexpr std::chrono::milliseconds PIVOT_REFRESH_DELAY{50};

// The order here is the order of the resolution menu, lowest first. A resolution missing from this
// array could not appear in the menu, and SelectPlayingResolution would throw when it is played.
constexpr PlaybackResolutions SLOTS[] = {PlaybackResolutions::_240p, PlaybackResolutions::_360p,
                                         PlaybackResolutions::_480p, PlaybackResolutions::_720p,
                                         PlaybackResolutions::_1080p};

// The conversion decides, not the mere presence of the resource: a resource holding 800 or the
// text "800" gives 800, while one that is unset or holds "wide" gives the fallback.
double Resource(const char* key, double fallback)
{
    const QVariant value = ApplicationResources::Lookup(QString::fromLatin1(key));
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : fallback;
}

// A command's id is its place in `labels`, so with Yes and No the answer is 0 or 1. A result
// without an id counts as the cancel choice. The texts are taken by value because the coroutine
// outlives the call that started it.
QCoro::Task<int> ShowQuestion(QString title, QString content, QStringList labels, int defaultIndex, int cancelIndex)
{
    MessageDialog dialog(content, title);
    for (int i = 0; i < labels.size(); ++i)
        dialog.AddCommand(UICommand(labels.at(i), i));
    dialog.SetDefaultCommandIndex(defaultIndex);
    dialog.SetCancelCommandIndex(cancelIndex);
    const UICommand chosen = co_await dialog.ShowAsync();
    co_return chosen.Id.isValid() ? chosen.Id.toInt() : cancelIndex;
}
} // namespace

VideoPlayerPage::VideoPlayerPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _preferredPlaybackResolution(context.AppSettings().VideoPlaybackQuality()),
      _chapters(std::make_unique<ChapterList>()), _chapterResolutions(std::make_unique<ResolutionList>()),
      _videoResources(std::make_unique<ResourceList>()), _mediaelementVideoPlayer(new MediaElement(this)),
      _visualstategroupWindowWidth(new VisualStateGroup(QStringLiteral("visualstategroupWindowWidth"),
                                                        {STATE_NARROW, STATE_WIDE, STATE_WIDER, STATE_WIDEST}, this))
{
    // The description is not among the first tabs; it is added in front while the window is in the
    // narrow state.
    _pivotItems = {PIVOT_CHAPTERS, PIVOT_CURRICULUM, PIVOT_RESOURCES};
    _userLoginDetail = context.AppSettings().CachedUserLoginDetail();
    // Open needs this record too: without it a navigation ends before anything is loaded.
    if (_userLoginDetail) {
        SetNavigationCacheMode(NavigationCacheMode::Disabled);
        _hasMarkup = true;
    }
    connect(_mediaelementVideoPlayer, &MediaElement::MediaEnded, this,
            &VideoPlayerPage::mediaelementVideoPlayer_MediaEnded);
    connect(_mediaelementVideoPlayer, &MediaElement::CurrentStateChanged, this,
            &VideoPlayerPage::mediaelementVideoPlayer_CurrentStateChanged);
    connect(_mediaelementVideoPlayer, &MediaElement::Loaded, this, &VideoPlayerPage::mediaelementVideoPlayer_Loaded);
    connect(_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &VideoPlayerPage::WindowWidthStateChanged);
    // Besides the signal passed on above, the page itself listens here, to move the description in
    // or out of the tabs.
    _visualstategroupWindowWidth->CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
}

VideoPlayerPage::~VideoPlayerPage()
{
    // The player is a child object and is deleted later, by the QObject destructor, so it can
    // still be stopped here. The cancellation reaches coroutines that outlive the page.
    LeavePlayback();
}

void VideoPlayerPage::OnPropertyChanged(const QString& propertyName)
{
    // Raised later on the UI thread; the setter does not wait.
    QPointer<VideoPlayerPage> self(this);
    // The name is captured by value, since the caller's string may be gone when the dispatcher
    // runs this. A page deleted in the meantime is skipped.
    Tasks::RunDetached(Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal,
                                                    [self, propertyName] {
                                                        // The qualified call reaches the base class. An
                                                        // unqualified one would come back to this override
                                                        // and post itself again without end.
                                                        if (self)
                                                            self->Page::OnPropertyChanged(propertyName);
                                                    }),
                       QStringLiteral("VideoPlayerPage::OnPropertyChanged"));
}

QVariantList VideoPlayerPage::CurriculumBlocks() const
{
    QVariantList blocks;
    for (const CurriculumParagraph& paragraph : _curriculumBlocks)
        blocks.append(QVariant(CurriculumParagraphs::ToVariant(paragraph)));
    return blocks;
}

void VideoPlayerPage::Start(QCoro::Task<void>&& task, const QString& handler)
{
    // The handler's name becomes part of the context given to RunDetached, for example
    // "VideoPlayerPage::Open".
    Tasks::RunDetached(std::move(task), QStringLiteral("VideoPlayerPage::") + handler);
}

// --- Opening -------------------------------------------------------------------------------

void VideoPlayerPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    // Dropping the old connection first keeps a page that is navigated to twice from handling each
    // visibility change twice.
    disconnect(_visibilityConnection);
    if (WindowHost* window = WindowHost::Current())
        _visibilityConnection = connect(window, &WindowHost::VisibilityChanged, this,
                                        &VideoPlayerPage::Window_VisibilityChanged);
    // Other modes renew the visibility connection above but load nothing, so the page keeps what
    // it shows.
    if (e.Mode != NavigationMode::New && e.Mode != NavigationMode::Back)
        return;
    Start(Open(this, e.Parameter), QStringLiteral("Open"));
}

void VideoPlayerPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    // Whichever way the page is left, nothing of it plays on.
    LeavePlayback();
    disconnect(_visibilityConnection);
    Page::OnNavigatedFrom(e);
}

void VideoPlayerPage::LeavePlayback()
{
    // Raised before the player stops and the token is cancelled, so a PlayChapterCore call resumed
    // by either already finds itself overtaken. A call started as number 4 sees 5 after its await
    // and returns without touching the page or showing a message.
    ++_playGeneration;
    StopPlayer();
    if (_cancelTokenSource)
        _cancelTokenSource->Cancel();
    _appDisplayRequest.reset();
}

// Loads what the navigation parameter describes. A QCoro task runs at once up to its first
// suspension, so `page` needs no test before the first co_await, but needs one after each.
// HandlerEnded is raised at the end, after a possible failure dialog, as long as the page still
// exists.
QCoro::Task<void> VideoPlayerPage::Open(QPointer<VideoPlayerPage> page, QVariant parameter)
{
    bool success = true;
    BusyScope busy(page, "BusyCount");
    // Each arrival gets a new source, because LeavePlayback may have cancelled the last one and a
    // cancelled source stays cancelled.
    page->_cancelTokenSource = std::make_shared<CancellationTokenSource>();
    const CancellationToken token = page->_cancelTokenSource->Token();
    std::shared_ptr<VideoPlayerPageParams> params;
    if (parameter.canConvert<std::shared_ptr<VideoPlayerPageParams>>())
        params = parameter.value<std::shared_ptr<VideoPlayerPageParams>>();
    // Without parameters of the expected type or without a sign-in record there is nothing to
    // load: the busy counter is lowered and no message is shown.
    if (!params || !page->_userLoginDetail) {
        busy.Release();
        emit page->HandlerEnded(QStringLiteral("Open"));
        co_return;
    }
    page->_videoParam = params;
    // A loader returns Stop when it has already dealt with the end itself, by a message or because
    // the page is gone. It throws for other failures.
    Step step = Step::Continue;
    try {
        page->_context.GetWebPlayerServices();
        const QString param = params->Param;
        switch (params->TypeParam) {
        case VideoPlayerPageParams::ParamType::Video:
            step = co_await OpenVideo(page, param, false);
            break;
        case VideoPlayerPageParams::ParamType::CurriculumVideo:
            step = co_await OpenVideo(page, param, true);
            break;
        case VideoPlayerPageParams::ParamType::TvProgrammesData:
            step = co_await OpenProgramme(page, param);
            break;
        case VideoPlayerPageParams::ParamType::LocalVideo:
            step = co_await OpenLocalVideo(page, param);
            break;
        }
        if (!page)
            co_return;
        // Reached also when the first chapter could not be played: PlayChapterCore catches its own
        // errors and shows its own message, so the loader still returns Continue.
        if (step == Step::Continue)
            page->SetIsContentReady(true);
    } catch (const std::exception& error) {
        if (!page)
            co_return;
        // Cancelling this arrival's token, as leaving the page does, is no failure. The dialog has
        // to wait until after the handler, because C++ forbids co_await inside a catch block.
        if (!IsCallerCancellation(error, {token}))
            success = false;
    }
    // Lowered before the dialog, so the page does not count as busy while the user reads the
    // message.
    busy.Release();
    if (!success)
        co_await FailureDialogs::ShowFailure(FETCH_FAILED);
    if (page)
        emit page->HandlerEnded(QStringLiteral("Open"));
}

// The flags go by position, so check the order at each call. OpenLocalVideo passes false, false,
// true, false, false, false, which leaves the delete button alone; OpenProgramme offers the
// workspace where OpenVideo offers playlists.
void VideoPlayerPage::SetAppBarFlags(bool addToPlaylists, bool addToWorkspace, bool remove, bool download,
                                     bool resolutions, bool share)
{
    SetHasAddToPlaylistsAppBarButton(addToPlaylists);
    SetHasAddToWorkspaceAppBarButton(addToWorkspace);
    SetHasDeleteAppBarButton(remove);
    SetHasDownloadAppBarButton(download);
    SetHasResolutionsAppBarButton(resolutions);
    SetHasShareAppBarButton(share);
}

void VideoPlayerPage::SetChapters(QList<std::shared_ptr<WebPlayerChapter>> chapters)
{
    // Filled completely before it replaces the old list, so Chapters() does not give a half-filled
    // one. ChaptersChanged is emitted at once, while the property notification follows later
    // through the dispatcher.
    auto list = std::make_unique<ChapterList>();
    for (auto& chapter : chapters)
        list->Add(std::move(chapter));
    _chapters = std::move(list);
    emit ChaptersChanged();
    OnPropertyChanged(QStringLiteral("Chapters"));
}

// Takes a web address, a qrc address or the absolute path of an existing file. Anything else
// leaves _videoPoster as it was, and the player is given that value again.
void VideoPlayerPage::SetPoster(const QString& address)
{
    // The poster is a picture from outside: only a web address, or our own placeholder.
    const QUrl url(address);
    if (WebAddress::IsWebAddress(url) || url.scheme() == QLatin1String("qrc"))
        SetVideoPoster(url);
    else if (QFileInfo(address).isAbsolute() && QFileInfo::exists(address))
        SetVideoPoster(QUrl::fromLocalFile(address));
    _mediaelementVideoPlayer->SetPoster(_videoPoster);
}

void VideoPlayerPage::RemoveCurriculumPivotItem()
{
    // The signal is tied to an actual removal, so a second call does nothing.
    if (_pivotItems.removeAll(PIVOT_CURRICULUM) > 0)
        emit PivotItemsChanged();
}

// Opens a library, workspace or curriculum video. The record in `param` supplies the title, the
// module and the licence flag; the service's answer supplies the chapters and most other details.
// Errors thrown here are handled in Open, which shows FETCH_FAILED.
QCoro::Task<VideoPlayerPage::Step> VideoPlayerPage::OpenVideo(QPointer<VideoPlayerPage> page, QString param,
                                                              bool curriculum)
{
    std::shared_ptr<Video> record;
    if (curriculum)
        record = JsonMapper::Deserialize<std::shared_ptr<CurriculumVideo>>(param.toUtf8());
    else
        record = JsonMapper::Deserialize<std::shared_ptr<Video>>(param.toUtf8());
    if (!record)
        throw InvalidOperationException(QStringLiteral("The video record is empty"));
    // Stored as a pointer to Video even for a curriculum video, because AddToPlaylists and
    // DeleteCore ask the QVariant for exactly that type.
    page->_videoObject = QVariant::fromValue(record);
    // Letter case is ignored, so "Workspace" counts too. A curriculum video is not treated as a
    // workspace item whatever its module says.
    const bool fromWorkspace =
        !curriculum && record->Module().compare(QLatin1String("WORKSPACE"), Qt::CaseInsensitive) == 0;
    page->_fromWorkspace = fromWorkspace;
    page->SetTitle(record->Title());
    // A sign-in record without a user counts as no guest.
    const bool notGuest = !page->_userLoginDetail->User || !page->_userLoginDetail->User->IsGuestUser();
    page->SetAppBarFlags(notGuest, false, fromWorkspace, notGuest, true, notGuest);

    // The token is copied out before the await, so that the request does not depend on the page's
    // source, which a new arrival replaces.
    const CancellationToken token = page->_cancelTokenSource->Token();
    auto webPlayer = page->_context.GetWebPlayerServices();
    std::shared_ptr<WebPlayerVideo> answer = co_await webPlayer->GetVideo(token, record->TrackingCode());
    if (!page)
        co_return Step::Stop;
    page->_webplayerVideo = answer;
    // A curriculum video without chapters passes this test, fills the page and then throws below,
    // so it ends with the fetch message instead of the one about a corrupted file.
    const bool noChapters = !answer || answer->Chapters().isEmpty();
    if (!answer || (!curriculum && noChapters)) {
        co_await FailureDialogs::ShowFailure(QStringLiteral("Video file seems to be corrupted."),
                                             QStringLiteral("Corrupted video file"));
        // Tested again because the user may have left the page while the dialog was open.
        if (page && page->GetFrame() && page->GetFrame()->CanGoBack())
            page->GetFrame()->GoBack();
        co_return Step::Stop;
    }
    if (answer->Id())
        page->_videoId = *answer->Id();
    // This code is what OpenCurriculumTab later asks for links with; a curriculum video keeps the
    // one from its own record.
    page->_trackingCode = curriculum ? record->TrackingCode() : answer->TrackingCode();
    page->SetChapters(answer->Chapters());
    // A picture that cannot be had leaves no poster.
    if (const auto& thumbnail = answer->WebPlayerThumbnail()) {
        // The record's picture is used when the answer has no thumbnail object at all. A thumbnail
        // object with an empty address gives no poster and does not fall back to the record.
        if (!thumbnail->SmallThumbUrl().isEmpty())
            page->SetPoster(thumbnail->SmallThumbUrl());
    } else if (!curriculum && !record->ThumbUrl().isEmpty()) {
        page->SetPoster(record->ThumbUrl());
    }
    page->SetShowScreenrightsBanner(record->ShowLicence());
    page->SetVideoDuration(static_cast<int>(answer->Duration()));
    page->SetVideoYear(answer->ProductionYear());
    if (answer->Rating())
        page->SetVideoRating(answer->Rating()->RatingCode());
    page->SetVideoSource(answer->Source());
    page->SetVideoDescription(answer->Description());
    const bool hasTamsel = page->_userLoginDetail->User && page->_userLoginDetail->User->HasTamsel();
    // A curriculum video keeps its curriculum tab in any case. Other videos keep it if the user
    // has Tamsel and the video is not from the workspace: a workspace video loses the tab even for
    // a Tamsel user.
    if (!curriculum && (fromWorkspace || !hasTamsel))
        page->RemoveCurriculumPivotItem();
    if (page->Chapters().isEmpty())
        throw InvalidOperationException(QStringLiteral("The video has no chapters"));
    // Awaited before Continue is returned, so the content is marked ready after the first chapter
    // has been set up.
    co_await page->PlayChapter(page->Chapters().at(0));
    co_return Step::Continue;
}

// Opens a television programme. Title, channel, airing time, duration and year come from the
// record, while the chapters, rating, source and description come from the answer. An empty
// chapter list is not reported as a corrupted file here; it throws and ends in Open's message.
QCoro::Task<VideoPlayerPage::Step> VideoPlayerPage::OpenProgramme(QPointer<VideoPlayerPage> page, QString param)
{
    const auto record = JsonMapper::Deserialize<TVProgrammesData>(param.toUtf8());
    // Stored by value as TVProgrammesData: AddToWorkspaceCore reads it back under that type, and
    // AddToPlaylists, which looks for a Video, does nothing with it.
    page->_videoObject = QVariant::fromValue(record);
    page->SetTitle(record.Title);
    const bool notGuest = !page->_userLoginDetail->User || !page->_userLoginDetail->User->IsGuestUser();
    page->SetAppBarFlags(false, notGuest, false, notGuest, true, notGuest);

    const CancellationToken token = page->_cancelTokenSource->Token();
    auto webPlayer = page->_context.GetWebPlayerServices();
    std::shared_ptr<WebPlayerVideo> answer = co_await webPlayer->GetVideo(token, record.TrackingCode);
    if (!page)
        co_return Step::Stop;
    page->_webplayerVideo = answer;
    if (!answer) {
        co_await FailureDialogs::ShowFailure(QStringLiteral("Video file seems to be corrupted."),
                                             QStringLiteral("Corrupted video file"));
        if (page && page->GetFrame() && page->GetFrame()->CanGoBack())
            page->GetFrame()->GoBack();
        co_return Step::Stop;
    }
    if (answer->Id())
        page->_videoId = *answer->Id();
    page->_trackingCode = record.TrackingCode;
    page->SetChapters(answer->Chapters());
    if (const auto& thumbnail = answer->WebPlayerThumbnail(); thumbnail && !thumbnail->SmallThumbUrl().isEmpty())
        page->SetPoster(thumbnail->SmallThumbUrl());
    page->SetShowScreenrightsBanner(record.ShowLicence);
    page->SetVideoChannel(record.ChannelName);
    QLocale locale;
    // A programme without a start time shows "n/a" both here and as its year.
    page->SetVideoAired(record.StartTime ? locale.toString(*record.StartTime, AIRED_FORMAT) : NOT_AVAILABLE);
    page->SetVideoDuration(record.Duration);
    page->SetVideoYear(record.StartTime ? QString::number(record.StartTime->date().year()) : NOT_AVAILABLE);
    if (answer->Rating())
        page->SetVideoRating(answer->Rating()->RatingCode());
    page->SetVideoSource(answer->Source());
    page->SetVideoDescription(answer->Description());
    page->RemoveCurriculumPivotItem();
    if (page->Chapters().isEmpty())
        throw InvalidOperationException(QStringLiteral("The programme has no chapters"));
    co_await page->PlayChapter(page->Chapters().at(0));
    co_return Step::Continue;
}

// Opens a downloaded video from its record alone, without asking the web player service. There is
// no await before the first chapter is played, so `page` stays valid up to that point.
QCoro::Task<VideoPlayerPage::Step> VideoPlayerPage::OpenLocalVideo(QPointer<VideoPlayerPage> page, QString param)
{
    const auto record = JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(param.toUtf8());
    if (!record)
        throw InvalidOperationException(QStringLiteral("The offline record is empty"));
    page->SetTitle(record->Title());
    page->SetAppBarFlags(false, false, true, false, false, false);
    // Cleared so that nothing left from an earlier video is shared, downloaded or deleted in place
    // of this one.
    page->_videoObject = QVariant();
    page->_webplayerVideo.reset();
    // The id is required because DeleteCore hands it to the local storage to find what to delete.
    if (!record->Id())
        throw InvalidOperationException(QStringLiteral("The offline record has no id"));
    page->_videoId = *record->Id();
    page->_trackingCode = record->TrackingCode();
    // Makes PlayChapterCore skip both cache lookups and take the chapter's address as a file path,
    // which PlayableAddress then checks.
    page->_checkLocalCache = false;
    page->SetChapters(record->Chapters());
    // The record names the packaged placeholder by its stored name: ours is in the resources.
    const QString thumbnail = record->Thumbnail();
    page->SetPoster(thumbnail.isEmpty() || thumbnail == LocalVideo::PLACEHOLDER_THUMBNAIL
                        ? VideoFileProperties::PLACEHOLDER_THUMBNAIL
                        : thumbnail);
    page->SetShowScreenrightsBanner(record->ShowLicence());
    page->SetVideoDuration(static_cast<int>(record->Duration()));
    page->SetVideoYear(record->ProductionYear());
    if (record->Rating())
        page->SetVideoRating(record->Rating()->RatingCode());
    page->SetVideoSource(SOURCE_LOCAL_STORAGE);
    page->SetVideoDescription(record->Description());
    page->RemoveCurriculumPivotItem();
    if (page->Chapters().isEmpty())
        throw InvalidOperationException(QStringLiteral("The offline video has no chapters"));
    co_await page->PlayChapter(page->Chapters().at(0));
    co_return Step::Continue;
}

// --- Playback ------------------------------------------------------------------------------

QCoro::Task<void> VideoPlayerPage::PlayChapter(std::shared_ptr<WebPlayerChapter> chapter)
{
    // Null asks for the chapter now marked as playing, to be continued from its current position;
    // a given chapter starts at zero.
    return PlayChapterCore(this, std::move(chapter));
}

// Stops what plays, finds an address for the chapter, gives the player a new item and marks the
// chapter and its resolution. Calls may overlap, for example when a second chapter is clicked
// while the first still waits for the cache; the later call wins. Errors are caught here and do
// not reach the caller.
QCoro::Task<void> VideoPlayerPage::PlayChapterCore(QPointer<VideoPlayerPage> page,
                                                   std::shared_ptr<WebPlayerChapter> chapter)
{
    const quint64 generation = ++page->_playGeneration;
    // `page` is captured by reference to the coroutine's own parameter, which lives as long as the
    // lambda. The test must follow each await that comes before a change to the page.
    const auto overtaken = [&page, generation] { return !page || page->_playGeneration != generation; };
    // There is no source yet if a chapter is asked for before Open has run.
    if (!page->_cancelTokenSource)
        page->_cancelTokenSource = std::make_shared<CancellationTokenSource>();
    const CancellationToken token = page->_cancelTokenSource->Token();
    bool failed = false;
    try {
        std::chrono::milliseconds currentPosition{0};
        // Read before StopPlayer, which takes the item away and the position with it.
        if (!chapter)
            currentPosition = page->_mediaelementVideoPlayer->Position();
        page->StopPlayer();
        std::shared_ptr<WebPlayerChapter> toPlay = chapter;
        // Leaves one marked chapter at most. With B marked, a call for A clears B; a call with
        // null takes B as the chapter to play and keeps its mark.
        for (const auto& each : page->Chapters()) {
            if (!each->isPlaying())
                continue;
            if (!toPlay)
                toPlay = each;
            else
                each->SetisPlaying(false);
        }
        if (!toPlay || !toPlay->Resolutions())
            throw InvalidOperationException(QStringLiteral("There is no chapter to play"));

        QString address;
        bool offline = false;
        std::shared_ptr<WebPlayerVideo> video = page->_webplayerVideo;
        // Three places are tried in order: the local cache, then the address the web player
        // service offers, then the chapter's own online address. VideoSource is set to tell the
        // user which one was taken.
        if (page->_checkLocalCache) {
            auto cache = page->_context.GetLocalCacheService();
            token.ThrowIfCancellationRequested();
            const PlaybackResolutions wanted = page->_preferredPlaybackResolution;
            const auto cached = co_await cache->GetNewLocalCacheUrl(token, wanted, toPlay, video);
            if (overtaken())
                co_return;
            if (cached) {
                page->SetVideoSource(SOURCE_LOCAL_CACHE);
                // The cache may hold another resolution than the one wanted. The preference
                // follows it, so that the menu marks what really plays, and later chapters ask for
                // the same.
                page->_preferredPlaybackResolution = cached->first;
                address = cached->second;
            } else {
                auto webPlayer = page->_context.GetWebPlayerServices();
                const auto alternative = co_await webPlayer->GetLocalCacheUrlIfAvailable(
                    token, page->_preferredPlaybackResolution, toPlay, video);
                // Without this test a slow lookup for an earlier chapter would overwrite the
                // source and resolution set by a later call.
                if (overtaken())
                    co_return;
                token.ThrowIfCancellationRequested();
                if (alternative) {
                    page->SetVideoSource(SOURCE_PUBLISHER);
                    page->_preferredPlaybackResolution = alternative->first;
                    address = alternative->second;
                } else {
                    page->SetVideoSource(SOURCE_ONLINE);
                    const auto best = WebPlayerResolutions::FindBestResolutionMatch(
                        *toPlay->Resolutions(), page->_preferredPlaybackResolution);
                    address = best->Url();
                }
            }
        } else {
            token.ThrowIfCancellationRequested();
            const auto best =
                WebPlayerResolutions::FindBestResolutionMatch(*toPlay->Resolutions(), page->_preferredPlaybackResolution);
            address = best->Url();
            offline = true;
        }
        // A web address is trimmed before it is parsed and must pass the test below. An offline
        // path becomes a file URL in PlayableAddress, which throws if it does not accept the path.
        const QUrl source = offline ? page->PlayableAddress(address) : QUrl(address.trimmed());
        if (!offline && !WebAddress::IsWebAddress(source))
            throw ArgumentException(QStringLiteral("The chapter's address is not a valid address"));

        // Owned by the page until the next item replaces it, when it is deleted through the event
        // loop.
        auto* item = new MediaPlaybackItem(source, page);
        // The subtitle file is named after the chapter's checksum: a checksum of abc gives the
        // address ending in /abc.srt. It is attached for offline videos as well.
        const QString subtitles = Config::SubtitlesApiUrl() + QStringLiteral("/%1.srt").arg(toPlay->Checksum());
        item->AddExternalTimedTextSource(TimedTextSource::CreateFromUri(QUrl(subtitles), QStringLiteral("English")));
        // The connection belongs to the page and not to the item, so the item is checked before
        // use.
        QPointer<MediaPlaybackItem> guard(item);
        connect(item, &MediaPlaybackItem::TimedMetadataTracksChanged, page,
                [page = page.data(), guard] {
                    if (guard)
                        page->OnTimedMetadataTracksChanged(guard);
                });

        // The last point at which a cancellation can stop the new item from reaching the player.
        token.ThrowIfCancellationRequested();
        if (page->_playbackItem)
            page->_playbackItem->deleteLater();
        page->_playbackItem = item;
        MediaElement* element = page->_mediaelementVideoPlayer;
        element->SetTitle(page->Title());
        // The position can be set once the medium is open, so it waits for MediaOpened. The shared
        // connection lets the handler disconnect itself after its first run; otherwise each later
        // chapter would jump to this old position. It is connected before the item is set, so the
        // signal cannot be missed.
        auto seek = std::make_shared<QMetaObject::Connection>();
        *seek = connect(element, &MediaElement::MediaOpened, page, [element, seek, currentPosition] {
            disconnect(*seek);
            element->SetPosition(currentPosition);
        });
        element->SetPlaybackItem(item);

        toPlay->SetisPlaying(true);
        // Made anew for each chapter with nothing selected, so SelectPlayingResolution has to
        // follow.
        page->_chapterResolutions = EnumerateSupportedResolutions(*toPlay->Resolutions());
        emit page->ChapterResolutionsChanged();
        page->OnPropertyChanged(QStringLiteral("ChapterResolutions"));
        page->SelectPlayingResolution();
    } catch (const std::exception& error) {
        // A call overtaken by a later one, or cancelled with the page, ends silently.
        if (overtaken() || IsCallerCancellation(error, {token}))
            co_return;
        // Remembered, not shown here, since a co_await cannot stand in a catch block.
        failed = true;
    }
    if (failed)
        co_await FailureDialogs::ShowFailure(PLAYING_FAILED);
}

// Turns an offline chapter's path into a file URL, or throws; PlayChapterCore then reports that
// playing failed. The folder depends on the user name, so a user is required.
QUrl VideoPlayerPage::PlayableAddress(const QString& address) const
{
    // An offline video plays only its own files in the user's downloads folder.
    if (!_userLoginDetail || !_userLoginDetail->User)
        throw InvalidOperationException(QStringLiteral("No signed-in user"));
    // Canonical like the file's path below. If a link were resolved on one side alone, the prefix
    // comparison would refuse files that do lie in the folder.
    const QString folder = QFileInfo(LocalStorageLayout::OpenDownloadsFolder(_userLoginDetail->User->Username()))
                               .canonicalFilePath();
    const QFileInfo file(address);
    const QString path = file.isAbsolute() ? file.canonicalFilePath() : QString();
    // canonicalFilePath is empty for a path that does not exist and resolves links and "..". With
    // the folder /home/u/dl, the path /home/u/dl/../x.mp4 becomes /home/u/x.mp4 and is refused.
    // The added slash keeps /home/u/dl2/x.mp4 from passing as a file of the folder.
    if (folder.isEmpty() || path.isEmpty() || !path.startsWith(folder + QLatin1Char('/')) || !file.isFile())
        throw ArgumentException(QStringLiteral("The chapter's file is not a valid address"));
    return QUrl::fromLocalFile(path);
}

QCoro::Task<void> VideoPlayerPage::PlayNextChapter()
{
    qsizetype playing = -1;
    for (qsizetype i = 0; i < Chapters().size(); ++i) {
        if (Chapters().at(i)->isPlaying()) {
            playing = i;
            break;
        }
    }
    // Without a chapter marked, the search counts from the first one.
    const qsizetype next = playing < 0 ? 1 : playing + 1;
    // After the last chapter playback simply ends. This method is not a coroutine, so it has to
    // return a task that is already finished.
    if (next >= Chapters().size())
        return []() -> QCoro::Task<void> { co_return; }();
    return PlayChapter(Chapters().at(next));
}

void VideoPlayerPage::StopPlayer()
{
    // Detaches the item but does not delete it; _playbackItem keeps it until PlayChapterCore puts
    // another in its place.
    _mediaelementVideoPlayer->Stop();
    _mediaelementVideoPlayer->SetPlaybackItem(nullptr);
}

std::unique_ptr<VideoPlayerPage::ResolutionList>
VideoPlayerPage::EnumerateSupportedResolutions(const WebPlayerResolutions& resolutions)
{
    // Slots without a resolution or with an empty address are left out. A chapter with addresses
    // for 720p and 360p gives two entries, 360p first.
    auto list = std::make_unique<ResolutionList>();
    for (PlaybackResolutions slot : SLOTS) {
        const auto resolution = resolutions.Slot(slot);
        if (resolution && !resolution->Url().isEmpty())
            list->Add(std::make_shared<SelectablePlaybackResolution>(*resolution, slot, false));
    }
    return list;
}

// The menu must hold the preferred resolution exactly once. The loop goes on after a match to
// notice a second one, and either exception ends in PlayChapterCore's failure message.
void VideoPlayerPage::SelectPlayingResolution()
{
    std::shared_ptr<SelectablePlaybackResolution> match;
    for (const auto& entry : ChapterResolutions()) {
        if (entry->Resolution() != _preferredPlaybackResolution)
            continue;
        if (match)
            throw InvalidOperationException(QStringLiteral("The resolution menu holds the resolution twice"));
        match = entry;
    }
    if (!match)
        throw InvalidOperationException(QStringLiteral("The resolution menu lacks the resolution played"));
    match->SetIsSelected(true);
}

// Applies the user's caption choice to a new item and then follows changes to it, so that the
// choice carries over from chapter to chapter.
void VideoPlayerPage::OnTimedMetadataTracksChanged(MediaPlaybackItem* item)
{
    // The signal can come more than once for an item. The property set on the item keeps it from
    // being connected again, which would also undo the user's later choice of mode.
    if (item->TimedMetadataTracks().isEmpty() || item->property("pemberluxCaptionsFollowed").toBool())
        return;
    item->SetPresentationMode(0, TimedMetadataTrack::PresentationMode::PlatformPresented);
    if (!_showCaptions)
        item->SetPresentationMode(0, TimedMetadataTrack::PresentationMode::Hidden);
    item->setProperty("pemberluxCaptionsFollowed", true);
    // Connected after the starting mode is set. Earlier, the switch to PlatformPresented above
    // would itself set _showCaptions to true and lose a choice of no captions.
    connect(item, &MediaPlaybackItem::PresentationModeChanged, this,
            [this](int, TimedMetadataTrack::PresentationMode mode) {
                _showCaptions = mode == TimedMetadataTrack::PresentationMode::PlatformPresented;
            });
}

void VideoPlayerPage::listviewChapters_ItemClick(int index)
{
    if (index < 0 || index >= Chapters().size())
        return;
    Start(ChapterClick(Chapters().at(index)), QStringLiteral("listviewChapters_ItemClick"));
}

// A click on another chapter plays it from the start. A click on the one already marked resumes it
// if it is paused or stopped, and does nothing in other states.
QCoro::Task<void> VideoPlayerPage::ChapterClick(std::shared_ptr<WebPlayerChapter> chapter)
{
    if (!chapter)
        return []() -> QCoro::Task<void> { co_return; }();
    if (!chapter->isPlaying())
        return PlayChapter(std::move(chapter));
    const auto state = _mediaelementVideoPlayer->CurrentState();
    if (state == MediaElement::MediaElementState::Paused || state == MediaElement::MediaElementState::Stopped)
        _mediaelementVideoPlayer->Play();
    return []() -> QCoro::Task<void> { co_return; }();
}

void VideoPlayerPage::togglemenuflyoutResolution_Click(int index)
{
    if (index < 0 || index >= ChapterResolutions().size())
        return;
    Start(ResolutionClick(ChapterResolutions().at(index)), QStringLiteral("togglemenuflyoutResolution_Click"));
}

// An entry that arrives selected is a new choice and restarts the chapter in that resolution. One
// that arrives unselected is just selected again, so the menu is not left without a mark and
// playback goes on undisturbed.
QCoro::Task<void> VideoPlayerPage::ResolutionClick(std::shared_ptr<SelectablePlaybackResolution> entry)
{
    QPointer<VideoPlayerPage> page(this);
    if (entry->IsSelected()) {
        for (const auto& other : ChapterResolutions()) {
            if (other != entry && other->Name() != entry->Name())
                other->SetIsSelected(false);
        }
        _preferredPlaybackResolution = entry->Resolution();
        // Null keeps the chapter and its position. The call also replaces the resolution list, so
        // `entry` may no longer be in the menu afterwards; the shared pointer keeps it valid for
        // the line below.
        co_await PlayChapter(nullptr);
        if (!page)
            co_return;
    }
    entry->SetIsSelected(true);
    page->SetIsResolutionsFlyoutOpen(false);
}

void VideoPlayerPage::mediaelementVideoPlayer_MediaEnded()
{
    Start(PlayNextChapter(), QStringLiteral("mediaelementVideoPlayer_MediaEnded"));
}

void VideoPlayerPage::mediaelementVideoPlayer_CurrentStateChanged()
{
    // Sound without a picture does not ask for the display to be kept on.
    if (_mediaelementVideoPlayer->IsAudioOnly())
        return;
    if (_mediaelementVideoPlayer->CurrentState() == MediaElement::MediaElementState::Playing) {
        // One request is held at a time: a repeated Playing state adds none, and a change to
        // another state, such as Paused, releases it.
        if (!_appDisplayRequest) {
            _appDisplayRequest = std::make_unique<DisplayRequest>();
            _appDisplayRequest->RequestActive();
        }
    } else if (_appDisplayRequest) {
        _appDisplayRequest->RequestRelease();
        _appDisplayRequest.reset();
    }
}

void VideoPlayerPage::Window_VisibilityChanged(bool visible)
{
    // Pauses when the window is hidden. Nothing here starts playback again when it becomes
    // visible; that is left to the user.
    if (!visible && _mediaelementVideoPlayer->CurrentState() == MediaElement::MediaElementState::Playing)
        _mediaelementVideoPlayer->Pause();
}

void VideoPlayerPage::mediaelementVideoPlayer_Loaded()
{
    // Loaded may be raised again for the same player, and the old connection goes first so that
    // the handler stays connected once.
    disconnect(_fullWindowConnection);
    _fullWindowConnection = connect(_mediaelementVideoPlayer, &MediaElement::IsFullWindowChanged, this,
                                    [this] { SetIsBottomAppBarVisible(!_mediaelementVideoPlayer->IsFullWindow()); });
}

// --- Layout --------------------------------------------------------------------------------

void VideoPlayerPage::gridRoot_Loaded()
{
    WindowHost* window = WindowHost::Current();
    if (!window)
        return;
    const double narrow = Resource(MIN_NARROW_WIDTH_RESOURCE, 720);
    const double wide = Resource(MIN_WIDE_WIDTH_RESOURCE, DEFAULT_MIN_WIDE_WIDTH);
    const double wider = Resource(MIN_WIDER_WIDTH_RESOURCE, DEFAULT_MIN_WIDER_WIDTH);
    // The limits rise from state to state, 720, 1024 and 1440 by default, and the last is
    // infinity, so the widest state has no upper limit.
    _visualstategroupWindowWidth->SetWidthStates({{STATE_NARROW, narrow},
                                                  {STATE_WIDE, wide},
                                                  {STATE_WIDER, wider},
                                                  {STATE_WIDEST, std::numeric_limits<double>::infinity()}});
    const QString state = _visualstategroupWindowWidth->StateForWidth(window->Width());
    // The handler is called directly for the first state, so the tabs are right before the
    // window's width is followed. Should the state group report the same change as well, the
    // second call finds the state unchanged and returns.
    if (_visualstategroupWindowWidth->GoToState(state, false)) {
        VisualStateChangedEventArgs e;
        e.NewState = _visualstategroupWindowWidth->CurrentState();
        e.Control = this;
        visualstategroupWindowWidth_CurrentStateChanged(e);
    }
    _visualstategroupWindowWidth->FollowWindowWidth(window);
}

// Only the step into or out of the narrow state matters. Entering it puts the description in
// front, so chapters, curriculum, resources become description, chapters, curriculum, resources;
// leaving it takes the description away again.
void VideoPlayerPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // The tabs start without the description, which is the arrangement of a wide window, so a
    // first change to narrow adds it and a first change to a wider state does nothing.
    if (_lastWindowState.isEmpty())
        _lastWindowState = STATE_WIDE;
    const QString state = e.NewState;
    if (state == _lastWindowState)
        return;
    if (state == STATE_NARROW) {
        _pivotItems.prepend(PIVOT_DESCRIPTION);
    } else if (_lastWindowState == STATE_NARROW) {
        // Relies on the description still being first. Code that puts another tab in front would
        // make this remove the wrong one.
        _pivotItems.removeFirst();
    } else {
        // Between the wider states nothing changes, and _lastWindowState keeps its old value,
        // which is enough to tell narrow from not narrow.
        return;
    }
    emit PivotItemsChanged();
    _lastWindowState = state;
    QPointer<VideoPlayerPage> self(this);
    QTimer::singleShot(PIVOT_REFRESH_DELAY, this, [self] {
        if (self)
            self->SelectPivotIndex(0);
    });
}

void VideoPlayerPage::SelectPivotIndex(int index)
{
    if (index < 0 || index >= _pivotItems.size())
        return;
    // The signal is emitted even for the same index, so the view is told after the tabs have
    // moved. A tab's loading starts on a real change of index alone.
    const bool changed = index != _selectedPivotIndex;
    _selectedPivotIndex = index;
    emit SelectedPivotIndexChanged();
    if (changed)
        pivotVideoOptions_SelectionChanged(_pivotItems.at(index));
}

void VideoPlayerPage::appbarbuttonMenu_Click()
{
    SetIsBottomAppBarOpen(!_isBottomAppBarOpen);
}

// --- Tabs ----------------------------------------------------------------------------------

void VideoPlayerPage::pivotVideoOptions_SelectionChanged(const QString& addedItem)
{
    Start(OpenTab(addedItem), QStringLiteral("pivotVideoOptions_SelectionChanged"));
}

QCoro::Task<void> VideoPlayerPage::OpenTab(QString addedItem)
{
    // These two tabs fetch their content when they are selected; the description and the chapters
    // are filled by the loaders and need nothing here.
    if (addedItem == PIVOT_CURRICULUM)
        return OpenCurriculumTab(this);
    if (addedItem == PIVOT_RESOURCES)
        return OpenResourcesTab(this);
    return []() -> QCoro::Task<void> { co_return; }();
}

QCoro::Task<void> VideoPlayerPage::OpenCurriculumTab(QPointer<VideoPlayerPage> page)
{
    bool success = true;
    BusyScope busy(page, "BusyCount");
    const CancellationToken token = page->_cancelTokenSource ? page->_cancelTokenSource->Token() : CancellationToken();
    try {
        // Set once an answer has been dealt with, so a failed or cancelled load is tried again the
        // next time the tab is selected, while a finished one is not appended twice.
        if (!page->_hasCurriculumLinksBeenFetched) {
            auto tamsel = page->_context.GetTamselServices(page->_userLoginDetail->LoginToken.value_or(LoginToken()));
            const auto answer = co_await tamsel->GetVideoLinks(token, page->_trackingCode);
            if (!page)
                co_return;
            if (!answer)
                throw InvalidOperationException(QStringLiteral("The curriculum links answer is empty"));
            const QList<std::shared_ptr<AssignedCurriculums>> links = *answer;
            // With no links the learning areas are not requested, as they serve only to name the
            // links' places in the curriculum.
            if (links.isEmpty()) {
                page->_hasCurriculumLinksBeenFetched = true;
                page->SetEmptyCurriculumLinks(true);
            } else {
                const QString username = page->_userLoginDetail->User ? page->_userLoginDetail->User->Username()
                                                                      : QString();
                const CurriculumLearningAreasDictionary areas = co_await tamsel->GetLearningAreas(token, username);
                if (!page)
                    co_return;
                page->_curriculumBlocks.append(MakeCurriculumLinksParagraph(links, areas));
                emit page->CurriculumBlocksChanged();
                page->_hasCurriculumLinksBeenFetched = true;
                page->SetEmptyCurriculumLinks(false);
            }
        }
    } catch (const std::exception& error) {
        if (!page || IsCallerCancellation(error, {token}))
            co_return;
        success = false;
    }
    // Lowered before the failure dialog, which waits for its answer.
    busy.Release();
    if (!success)
        co_await FailureDialogs::ShowFailure(CURRICULUM_FAILED);
}

QCoro::Task<void> VideoPlayerPage::OpenResourcesTab(QPointer<VideoPlayerPage> page)
{
    bool success = true;
    BusyScope busy(page, "BusyCount");
    const CancellationToken token = page->_cancelTokenSource ? page->_cancelTokenSource->Token() : CancellationToken();
    try {
        if (!page->_hasVideoResourcesBeenFetched) {
            // Hides the note about missing resources while the list is being fetched; an earlier
            // failed attempt may have left it in any state.
            page->SetEmptyVideoResources(false);
            auto webPlayer = page->_context.GetWebPlayerServices();
            const auto answer = co_await webPlayer->GetVideoResources(page->_videoId, token);
            if (!page)
                co_return;
            // A missing answer is a failure and can be tried again, whereas an empty list is a
            // valid result that shows the note and counts as fetched.
            if (!answer)
                throw InvalidOperationException(QStringLiteral("The video has no resource list"));
            auto list = std::make_unique<ResourceList>();
            for (const VideoResource& resource : *answer)
                list->Add(resource);
            page->_videoResources = std::move(list);
            emit page->VideoResourcesChanged();
            page->OnPropertyChanged(QStringLiteral("VideoResources"));
            page->SetEmptyVideoResources(answer->isEmpty());
            page->_hasVideoResourcesBeenFetched = true;
        }
    } catch (const std::exception& error) {
        if (!page || IsCallerCancellation(error, {token}))
            co_return;
        success = false;
    }
    // Lowered before the failure dialog, which waits for its answer.
    busy.Release();
    if (!success)
        co_await FailureDialogs::ShowFailure(FETCH_FAILED);
}

// Builds one paragraph for all links: for each, a box with its path through the learning areas,
// then a line for each curriculum text. No list at all gives an empty paragraph, and null links
// are skipped.
CurriculumParagraph VideoPlayerPage::MakeCurriculumLinksParagraph(
    const std::optional<QList<std::shared_ptr<AssignedCurriculums>>>& links,
    const CurriculumLearningAreasDictionary& learningAreas)
{
    CurriculumParagraph paragraph;
    if (!links)
        return paragraph;
    const QVariant glyphResource = ApplicationResources::Lookup(CHEVRON_GLYPH_RESOURCE);
    const QString chevron = glyphResource.isValid() ? glyphResource.toString() : DEFAULT_CHEVRON_GLYPH;
    // The first group is the text inside the strong element, the second what follows it.
    // "<strong>Code 1</strong> Reads maps" gives a bold "Code 1" and a plain " Reads maps". It is
    // static so that the pattern is built once.
    static const QRegularExpression bold(QStringLiteral("<strong.*?>(.*?)<\\/strong>(.*)"));
    const CurriculumInline lineBreak{CurriculumInline::Kind::LineBreak, {}, {}, false};
    for (const auto& link : *links) {
        if (!link)
            continue;
        // The path from the sub-strand up to its subject; a level not found ends the walk.
        QStringList names;
        // The search climbs from the bottom, and prepending turns the order round: the box reads
        // subject, year, strand, sub-strand. If the year is not found, strand and sub-strand
        // remain; if the sub-strand is not found, the box stays empty.
        if (const auto subStrand = FindById(learningAreas.SubStrands, link->SubStrandId())) {
            names.prepend(subStrand->Name);
            if (const auto strand = FindById(learningAreas.Strands, subStrand->StrandId)) {
                names.prepend(strand->Name);
                if (const auto year = FindById(learningAreas.Years, strand->YearId)) {
                    names.prepend(year->Name);
                    // Subjects is a single list, while FindById expects a collection of lists,
                    // hence the wrapping.
                    if (const auto subject = FindById(QList{learningAreas.Subjects}, year->SubjectId))
                        names.prepend(subject->Name);
                }
            }
        }
        CurriculumInline box{CurriculumInline::Kind::Box, {}, {}, false};
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A chevron goes between two names and not before the first, so four names get three
            // chevrons.
            if (i > 0)
                box.inlines.append(CurriculumInline{CurriculumInline::Kind::Run,
                                                    QStringLiteral(" ") + chevron + QStringLiteral(" "), {}, true});
            box.inlines.append(CurriculumInline{CurriculumInline::Kind::Run, names.at(i), {}, false});
        }
        paragraph << lineBreak << box << lineBreak;
        for (const QString& text : link->Curriculums()) {
            QString flat = text;
            // The dot in the pattern does not match a line feed, so a text broken across lines
            // would lose its end or fail to match. A text without a strong element is added below
            // with its line breaks kept.
            flat.remove(QStringLiteral("\r\n")).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            const QRegularExpressionMatch match = bold.match(flat);
            if (match.hasMatch()) {
                paragraph << CurriculumInline{CurriculumInline::Kind::Bold, match.captured(1), {}, false}
                          << CurriculumInline{CurriculumInline::Kind::Run, match.captured(2), {}, false} << lineBreak;
            } else {
                paragraph << CurriculumInline{CurriculumInline::Kind::Run, text, {}, false} << lineBreak;
            }
        }
        paragraph << lineBreak;
    }
    return paragraph;
}

void VideoPlayerPage::listviewResources_ItemClick(int index)
{
    if (index < 0 || index >= VideoResources().size())
        return;
    Start(ResourceClick(QVariant::fromValue(VideoResources().at(index))), QStringLiteral("listviewResources_ItemClick"));
}

// Nothing of the page is used after the co_await, so this coroutine does without a QPointer to it.
QCoro::Task<void> VideoPlayerPage::ResourceClick(QVariant item)
{
    if (!item.canConvert<::VideoResource>())
        co_return;
    const ::VideoResource resource = item.value<::VideoResource>();
    SetSelectedVideoResource(resource);
    auto* dialog = FindName(QStringLiteral("contentdialogOpenOrSaveVideoResource"));
    auto* openOrSave = qobject_cast<OpenOrSaveVideoResourceContentDialog*>(dialog);
    // Falls back to a dialog that is a direct child of the page and makes one if there is none.
    // The next click finds that child, so no more than one is created this way.
    if (!openOrSave) {
        if (!findChild<OpenOrSaveVideoResourceContentDialog*>(QString(), Qt::FindDirectChildrenOnly))
            new OpenOrSaveVideoResourceContentDialog(this);
        openOrSave = findChild<OpenOrSaveVideoResourceContentDialog*>(QString(), Qt::FindDirectChildrenOnly);
    }
    co_await openOrSave->ShowAsync(resource);
}

// --- Commands ------------------------------------------------------------------------------

void VideoPlayerPage::appbarbuttonDelete_Click()
{
    Start(Delete(), QStringLiteral("appbarbuttonDelete_Click"));
}

QCoro::Task<void> VideoPlayerPage::Delete()
{
    return DeleteCore(this);
}

// Asks first, leaves the page, then deletes, and finally refreshes the page that was gone back to,
// if it lists such videos.
QCoro::Task<void> VideoPlayerPage::DeleteCore(QPointer<VideoPlayerPage> page)
{
    const QStringList commands{QStringLiteral("Yes"), QStringLiteral("No")};
    // No, at index 1, is both the default and the cancel choice, so dismissing the question
    // deletes nothing.
    const int answer = co_await ShowQuestion(QStringLiteral("Delete video"),
                                             QStringLiteral("Are you sure you want to delete this video?"), commands,
                                             1, 1);
    if (!page)
        co_return;
    if (answer != 0) {
        // In the narrow state the app bar is opened again, so the user is back where the command
        // was chosen.
        if (page->_visualstategroupWindowWidth->CurrentState() == STATE_NARROW)
            page->SetIsBottomAppBarOpen(true);
        co_return;
    }
    // What the deletion needs, taken before the page is left.
    const auto type = page->_videoParam ? page->_videoParam->TypeParam : VideoPlayerPageParams::ParamType::Video;
    const QVariant videoObject = page->_videoObject;
    const QUuid videoId = page->_videoId;
    const std::optional<UserLoginDetail> login = page->_userLoginDetail;
    AppContext* context = &page->_context;
    QPointer<Frame> frame = page->GetFrame();
    // Going back may destroy this page, so from here on the deletion works with the copies above.
    // Without a page to go back to, the page stays but hides the content that is being deleted.
    if (frame && frame->CanGoBack())
        frame->GoBack();
    else
        page->SetIsContentReady(false);
    // The deletion outlives the page: it runs under the signed-in user's token.
    const std::shared_ptr<CancellationTokenSource> userSource = App::CancelTokenSourceUserLoggedIn();
    const CancellationToken userToken = userSource ? userSource->Token() : CancellationToken();
    bool success = true;
    try {
        // The type decides which storage is asked. For a curriculum video or a programme neither
        // branch applies and nothing is deleted.
        if (type == VideoPlayerPageParams::ParamType::Video && videoObject.canConvert<std::shared_ptr<Video>>()) {
            const auto video = videoObject.value<std::shared_ptr<Video>>();
            auto libraries = context->GetLibrariesServices(login->LoginToken.value_or(LoginToken()));
            // The page gone back to, when it is the workspace's contents page.
            QPointer<ContentsPage> contents = frame ? qobject_cast<ContentsPage*>(frame->Content()) : nullptr;
            // The task starts as soon as it is created, so the request is on its way while the
            // contents page is cleared, and is awaited afterwards.
            QCoro::Task<void> deletion = libraries->DeleteWorkspaceItem(userToken, video->TrackingCode());
            if (contents)
                contents->ClearContent();
            // Kept as a pointer because the refresh below must be awaited, which a catch block
            // does not allow. Rethrowing it afterwards hands it to the outer handler, which
            // decides on the message.
            std::exception_ptr failure;
            try {
                co_await std::move(deletion);
            } catch (...) {
                failure = std::current_exception();
            }
            // Refreshed whether the deletion succeeded or not.
            if (contents)
                co_await contents->RefreshContent();
            if (failure)
                std::rethrow_exception(failure);
        } else if (type == VideoPlayerPageParams::ParamType::LocalVideo) {
            const QString username = login && login->User ? login->User->Username() : QString();
            auto storage = context->GetLocalStorageServices(username);
            // The page gone back to, when it is the offline videos' page: it lists what is left.
            QPointer<LocalStoragePage> offline = frame ? qobject_cast<LocalStoragePage*>(frame->Content()) : nullptr;
            // If this throws, the refresh below is skipped and the offline page keeps its list,
            // unlike in the workspace branch.
            co_await storage->DeleteVideo(videoId);
            if (offline)
                co_await offline->RefreshContent();
        }
    } catch (const std::exception& error) {
        // A cancellation through the user's token ends silently; other errors lead to the message
        // below.
        if (!IsCallerCancellation(error, {userToken}))
            success = false;
    }
    if (!success)
        co_await FailureDialogs::ShowFailure(DELETE_FAILED);
}

void VideoPlayerPage::appbarbuttonDownload_Click()
{
    Start(Download(), QStringLiteral("appbarbuttonDownload_Click"));
}

QCoro::Task<void> VideoPlayerPage::Download()
{
    return DownloadCore(this);
}

// Offers the download dialog unless the local storage already knows the video. The page is tested
// after each answer that is waited for and used again.
QCoro::Task<void> VideoPlayerPage::DownloadCore(QPointer<VideoPlayerPage> page)
{
    const QString username =
        page->_userLoginDetail && page->_userLoginDetail->User ? page->_userLoginDetail->User->Username() : QString();
    auto storage = page->_context.GetLocalStorageServices(username);
    const std::shared_ptr<WebPlayerVideo> video = page->_webplayerVideo;
    const bool already = co_await storage->IsAlreadyBeingDownloadedOrDownloaded(video);
    if (!page)
        co_return;
    if (already) {
        co_await FailureDialogs::ShowFailure(QStringLiteral("This video is already on download queue or has been "
                                                            "downloaded. Please check your Local Storage."),
                                             QStringLiteral("Already downloaded"));
        co_return;
    }
    // The dialog comes with the navigation parameters and is not made here. If it was not given or
    // has since been deleted, the command does nothing.
    QPointer<DownloadContentDialog> dialog = page->_videoParam ? page->_videoParam->ParentDownloadDialog : nullptr;
    if (dialog)
        co_await dialog->ShowAsync(video, username, page->ShowScreenrightsBanner());
}

void VideoPlayerPage::appbarbuttonSharing_Click()
{
    Start(Share(), QStringLiteral("appbarbuttonSharing_Click"));
}

QCoro::Task<void> VideoPlayerPage::Share()
{
    QPointer<ShareVideoContentDialog> dialog = _videoParam ? _videoParam->ParentShareVideoDialog : nullptr;
    // The finished task stands for nothing to do, so the caller can await the result in either
    // case.
    if (!dialog || !_userLoginDetail)
        return []() -> QCoro::Task<void> { co_return; }();
    return dialog->ShowAsync(_videoObject, *_userLoginDetail);
}

void VideoPlayerPage::appbarbuttonAddToPlaylists_Click()
{
    Start(AddToPlaylists(), QStringLiteral("appbarbuttonAddToPlaylists_Click"));
}

QCoro::Task<void> VideoPlayerPage::AddToPlaylists()
{
    QPointer<AddToPlaylistContentDialog> dialog = _videoParam ? _videoParam->ParentAddToPlaylistDialog : nullptr;
    // Fails for a programme, which is stored under its own type, and for an offline video, whose
    // object is empty.
    if (!dialog || !_userLoginDetail || !_videoObject.canConvert<std::shared_ptr<Video>>())
        return []() -> QCoro::Task<void> { co_return; }();
    return dialog->ShowAsync(_videoObject.value<std::shared_ptr<Video>>(), *_userLoginDetail);
}

void VideoPlayerPage::appbarbuttonAddToWorkspace_Click()
{
    Start(AddToWorkspace(), QStringLiteral("appbarbuttonAddToWorkspace_Click"));
}

QCoro::Task<void> VideoPlayerPage::AddToWorkspace()
{
    return AddToWorkspaceCore(this);
}

QCoro::Task<void> VideoPlayerPage::AddToWorkspaceCore(QPointer<VideoPlayerPage> page)
{
    // Copied out first, so the title is still there for the message if the page goes away during
    // the request.
    const TVProgrammesData programme = page->_videoObject.value<TVProgrammesData>();
    BusyScope busy(page, "BusyCount");
    // Failure is assumed from the start, and just an answer of true replaces it, so a refusal
    // without an exception is reported as well.
    QString message = WORKSPACE_FAILED;
    {
        // A source of its own, not the page's: leaving the page does not cancel the request, and
        // the user still learns how it ended.
        CancellationTokenSource source;
        try {
            auto libraries =
                page->_context.GetLibrariesServices(page->_userLoginDetail->LoginToken.value_or(LoginToken()));
            const bool added = co_await libraries->AddPTVTtemToWorkspace(source.Token(), programme.Id);
            if (added)
                message = WORKSPACE_ADDED;
        } catch (const std::exception&) {
            message = WORKSPACE_FAILED;
        }
    }
    busy.Release();
    // The same dialog helper serves both outcomes, with the programme's title as heading.
    co_await FailureDialogs::ShowFailure(message, programme.Title);
}

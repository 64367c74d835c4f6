/*
 * Offers a video's resolutions and starts its download. Both ways of showing put the dialog up on
 * the loading page and meet in OfferEntries, which lists cached copies before online ones,
 * preselects an entry and turns to the choice page. Each new selection starts a detached size
 * computation, and the primary button starts a detached download that no longer needs the dialog.
 * The showing and sizing coroutines hold the dialog by QPointer and test it after a wait before
 * touching it. One cancellation source serves a showing: it is made before the entries are loaded
 * and is cancelled and disposed on closing.
 */
#include "components/dialogs/DownloadContentDialog.h"

#include "components/dialogs/DialogSupport.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "records/TVProgrammesData.h"
#include "records/Video.h"
#include "records/WebPlayerVideo.h"
#include "services/LocalStorageServices.h"
#include "services/WebPlayerServices.h"

namespace {
const QString ALREADY_TEXT = QStringLiteral(
    "This video is already downloaded or being downloaded. Please check the Local Storage page.");
const QString ALREADY_TITLE = QStringLiteral("Already downloaded or downloading");
const QString ADDED_TEXT = QStringLiteral("Download has been added to background downloader queue. You may "
                                          "view its progress in 'Local Storage' page.");
const QString ADDED_TITLE = QStringLiteral("Download added");
const QString FAILED_TEXT =
    QStringLiteral("Failed to start download. Please check your network connectivity.");
const QString FAILED_TITLE = QStringLiteral("Network problem");

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}
} // namespace

DownloadContentDialog::DownloadContentDialog(AppContext& context, QObject* parent)
    : ContentDialog(parent), _context(context), _downloadableResolutions(std::make_shared<ResolutionList>())
{
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
    SetTitle(QStringLiteral("Download"));
    // Both the names and the selected index are computed from the list, so a change in its count
    // has to announce both, or the quality choice would show stale values.
    connect(_downloadableResolutions.get(), &ObservableCollectionBase::countChanged, this, [this] {
        emit DownloadableResolutionsChanged();
        emit SelectedDownloadableResolutionChanged();
    });
}

DownloadContentDialog::~DownloadContentDialog() = default;

void DownloadContentDialog::CreateCancellationToken()
{
    // Closing leaves a disposed source in the field, so the next showing gets a fresh one here. A
    // source still in use is kept, together with the tokens already taken from it.
    if (!_cancelTokenSource || _cancelTokenSource->IsDisposed() ||
        _cancelTokenSource->IsCancellationRequested())
        _cancelTokenSource = std::make_shared<CancellationTokenSource>();
}

void DownloadContentDialog::SetContentsSelectedIndex(int index)
{
    // The field is written before the handler runs, so the handler reads the new page. Setting the
    // present page again does not run it: with the initial value 1, the first Reset leaves the
    // buttons alone, and OnApplyTemplate sets them instead.
    DialogSupport::SetContentsSelectedIndex(
        *this, _contentsSelectedIndex, index,
        &DownloadContentDialog::pivotDownloadDialogContents_SelectionChanged);
}

QStringList DownloadContentDialog::DownloadableResolutionNames() const
{
    QStringList names;
    // An empty entry still yields a name, so that positions here match the list indexes that
    // selectDownloadableResolutionAt takes.
    for (const auto& entry : *_downloadableResolutions)
        names.append(entry ? entry->Name() : QString());
    return names;
}

void DownloadContentDialog::SetSelectedDownloadableResolution(std::shared_ptr<WebPlayerResolution> resolution)
{
    // Compared before the move below empties the parameter. The pointers are compared, not the
    // resolutions: a cached and an online entry of the same resolution are different choices and
    // trigger a new size computation.
    const bool changed = resolution != _selectedDownloadableResolution;
    _selectedDownloadableResolution = std::move(resolution);
    OnPropertyChanged(QStringLiteral("SelectedDownloadableResolution"));
    emit SelectedDownloadableResolutionChanged();
    if (changed)
        comboboxVideoQuality_SelectionChanged();
}

int DownloadContentDialog::SelectedDownloadableResolutionIndex() const
{
    // The result is -1 without a selection and also when the selected entry is not in the list, as
    // between the two first steps of Reset.
    return _selectedDownloadableResolution
               ? int(_downloadableResolutions->Items().indexOf(_selectedDownloadableResolution))
               : -1;
}

void DownloadContentDialog::selectDownloadableResolutionAt(int index)
{
    // An index outside the list, -1 included, is ignored, so the selection cannot be cleared from
    // here.
    if (index >= 0 && index < _downloadableResolutions->size())
        SetSelectedDownloadableResolution(_downloadableResolutions->at(index));
}

void DownloadContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    DialogSupport::SubscribeOwnEvents(this, &DownloadContentDialog::DownloadContentDialog_Closed,
                                      &DownloadContentDialog::DownloadContentDialog_PrimaryButtonClick);
    // The pivot comes up on the page the dialog is on.
    pivotDownloadDialogContents_SelectionChanged();
}

void DownloadContentDialog::pivotDownloadDialogContents_SelectionChanged()
{
    struct Buttons
    {
        bool primaryEnabled;
        const char* primaryText;
        const char* secondaryText;
    };
    // The row number is the page index: 0 is the failure page, 1 the loading page and 2 the choice
    // page, the only one on which the download can be started.
    static constexpr Buttons PAGES[] = {
        {false, "", "Close"},
        {false, "", "Cancel"},
        {true, "Download", "Cancel"},
    };
    // An index without a row leaves the buttons as they were instead of reading past the table.
    if (_contentsSelectedIndex < 0 || _contentsSelectedIndex >= int(std::size(PAGES)))
        return;
    const Buttons& page = PAGES[_contentsSelectedIndex];
    SetIsPrimaryButtonEnabled(page.primaryEnabled);
    SetPrimaryButtonText(QString::fromLatin1(page.primaryText));
    SetIsSecondaryButtonEnabled(true);
    SetSecondaryButtonText(QString::fromLatin1(page.secondaryText));
}

QCoro::Task<ContentDialogResult> DownloadContentDialog::Reset()
{
    // Clearing the selection runs the quality handler, which returns at once for a null entry, so
    // no size is computed here. The fields of the video, user name and licence are left to the
    // callers.
    _downloadableResolutions->Clear();
    SetSelectedDownloadableResolution(nullptr);
    SetIsDownloadSizeBeingComputed(true);
    SetDownloadSize(NOT_AVAILABLE);
    SetIsUseOnlyNonMeteredNetworkChecked(true);
    SetContentsSelectedIndex(1);
    // The task is handed back without being awaited, so that the caller can load the entries while
    // the dialog is up and wait for its closing last.
    return ContentDialog::ShowAsync();
}

QCoro::Task<void> DownloadContentDialog::ShowAsync(QVariant videoObject, QString username)
{
    // The work is done in a static coroutine with a QPointer, because a member coroutine would
    // keep a raw this across its waits and could not tell that the dialog was destroyed.
    return ShowForRecord(QPointer<DownloadContentDialog>(this), std::move(videoObject), std::move(username));
}

QCoro::Task<void> DownloadContentDialog::ShowAsync(std::shared_ptr<WebPlayerVideo> webplayerVideo,
                                                   QString username, bool showLicence)
{
    return ShowForPlayer(QPointer<DownloadContentDialog>(this), std::move(webplayerVideo),
                         std::move(username), showLicence);
}

QCoro::Task<void> DownloadContentDialog::ShowForRecord(QPointer<DownloadContentDialog> self,
                                                       QVariant videoObject, QString username)
{
    QCoro::Task<ContentDialogResult> showing = self->Reset();
    // Declared outside the try so that the handler can tell a cancellation through this showing's
    // own token from other failures.
    CancellationToken token;
    try {
        self->_username = username;
        auto webplayer = self->_context.GetWebPlayerServices();
        QString trackingCode;
        QString thumbnail;
        // A variant that holds a null Video pointer fails this test as well and ends in the last
        // branch, which throws and so leads to the failure page.
        if (videoObject.canConvert<std::shared_ptr<Video>>() && videoObject.value<std::shared_ptr<Video>>()) {
            const auto video = videoObject.value<std::shared_ptr<Video>>();
            trackingCode = video->TrackingCode();
            thumbnail = video->ThumbUrl();
            self->_showLicence = video->ShowLicence();
        } else if (videoObject.metaType() == QMetaType::fromType<TVProgrammesData>()) {
            const auto programme = videoObject.value<TVProgrammesData>();
            trackingCode = programme.TrackingCode;
            thumbnail = programme.Thumbnail;
            self->_showLicence = programme.ShowLicence;
        } else {
            throw NotImplementedException(UNIMPLEMENTED_OBJECT_TYPE);
        }
        emit self->ShowLicenceChanged();

        self->CreateCancellationToken();
        // A copy of the token is kept because closing the dialog during the fetch disposes the
        // source; the copy also lets the handler below recognise that cancellation.
        token = self->_cancelTokenSource->Token();
        auto video = co_await webplayer->GetVideo(token, trackingCode);
        if (!self)
            co_return;
        // Stored before the check, so a fetch without a result also removes the video of an
        // earlier showing, and neither the size handler nor the primary button can act on it.
        self->_webplayerVideo = video;
        if (!video)
            throw InvalidOperationException(INVALID_VIDEO);
        // The list record's thumbnail stands in when the fetched video has no usable one. This has
        // to precede OfferEntries, whose preselection passes the thumbnail address to the size
        // computation. With both addresses blank the video still gets a thumbnail object, only
        // without an address set here.
        const auto& thumb = video->WebPlayerThumbnail();
        if (!thumb || IsBlank(thumb->SmallThumbUrl())) {
            auto fallback = std::make_shared<WebPlayerThumbnail>();
            if (!IsBlank(thumbnail))
                fallback->SetSmallThumbUrl(thumbnail);
            video->SetWebPlayerThumbnail(std::move(fallback));
        }

        co_await OfferEntries(self, webplayer, token, CacheNames::ListRecord);
    } catch (const std::exception& error) {
        if (self)
            DialogSupport::LoadingFailed(*self, error, {token}, "The video cannot be offered for download");
        co_return;
    }
    // Reached only after a successful load; the failure path returns earlier and does not wait for
    // the dialog to close.
    co_await std::move(showing);
}

QCoro::Task<void> DownloadContentDialog::ShowForPlayer(QPointer<DownloadContentDialog> self,
                                                       std::shared_ptr<WebPlayerVideo> webplayerVideo,
                                                       QString username, bool showLicence)
{
    // Set before Reset shows the dialog, so the licence notice is right from the start. Reset does
    // not touch these fields.
    self->_webplayerVideo = std::move(webplayerVideo);
    self->_username = std::move(username);
    self->_showLicence = showLicence;
    emit self->ShowLicenceChanged();
    QCoro::Task<ContentDialogResult> showing = self->Reset();
    try {
        auto webplayer = self->_context.GetWebPlayerServices();
        self->CreateCancellationToken();
        // Thrown inside the try, after the dialog is up, so that a null video shows the failure
        // page instead of raising an exception in the caller.
        if (!self->_webplayerVideo)
            throw InvalidOperationException(INVALID_VIDEO);
        co_await OfferEntries(self, webplayer, self->_cancelTokenSource->Token(), CacheNames::Player);
    } catch (const std::exception& error) {
        // The player's video has no fetch to cancel: every failure shows the failure page.
        if (self)
            DialogSupport::LoadingFailed(*self, error, {}, "The video cannot be offered for download");
        co_return;
    }
    co_await std::move(showing);
}

QCoro::Task<void> DownloadContentDialog::OfferEntries(QPointer<DownloadContentDialog> self,
                                                      std::shared_ptr<WebPlayerServices> webplayer,
                                                      CancellationToken token, CacheNames names)
{
    const bool cacheFound = co_await AddCacheEntries(self, std::move(webplayer), std::move(token), names);
    if (!self)
        co_return;
    // This throws when there is nothing to offer; the page then stays at 1 until the caller's
    // handler moves it to 0. Page 2 comes last, so the download button is enabled only once an
    // entry is selected.
    self->AddOnlineEntriesAndPreselect(cacheFound);
    self->SetContentsSelectedIndex(2);
}

QCoro::Task<bool> DownloadContentDialog::AddCacheEntries(QPointer<DownloadContentDialog> self,
                                                         std::shared_ptr<WebPlayerServices> webplayer,
                                                         CancellationToken token, CacheNames names)
{
    bool found = false;
    try {
        // The dialog is read here before the first wait, so callers must pass one that is still
        // alive. Afterwards it may be gone, hence the test that follows.
        const auto copies =
            co_await webplayer->GetLocalCacheUrlsForAllResolutions(token, self->_webplayerVideo, QString());
        if (!self || !copies)
            co_return false;
        for (const auto& [resolution, address] : *copies) {
            if (address.isEmpty())
                continue;
            const QString text = UtilityFuncs::PlaybackResolutionToString(resolution);
            auto entry = std::make_shared<WebPlayerResolution>();
            entry->SetAvailable(true);
            entry->SetIsLocalCached(true);
            entry->SetPlaybackResolution(resolution);
            entry->SetUrl(address);
            // The two ways of showing label the copies differently: for a resolution text T, a
            // list record gives "Local Cache T" and the player "Local Cache (T)".
            entry->SetName(names == CacheNames::ListRecord
                               ? QStringLiteral("Local Cache ") + text
                               : QStringLiteral("Local Cache (") + text + QLatin1Char(')'));
            self->_downloadableResolutions->Add(std::move(entry));
            found = true;
        }
    } catch (const std::exception& error) {
        // A failure, a cancellation included, ends only this step. Entries added before it stay in
        // the list, and the online entries are still tried.
        qInfo("The alternative server's copies are not offered: %s", error.what());
    }
    co_return found;
}

void DownloadContentDialog::AddOnlineEntriesAndPreselect(bool cacheFound)
{
    const PlaybackResolutions preferred = _context.AppSettings().VideoPlaybackQuality();
    const auto& chapters = _webplayerVideo->Chapters();
    // Checked even when cached copies were found, so a video without a first chapter always ends
    // on the failure page.
    if (chapters.isEmpty() || !chapters.first())
        throw InvalidOperationException(QStringLiteral("The video has no chapters"));
    // Missing resolutions are no error yet, since cached copies may already fill the list. Slots
    // are taken in ascending order, which the fallback choice below relies on, and those without
    // an address are skipped.
    if (const auto& resolutions = chapters.first()->Resolutions()) {
        for (PlaybackResolutions slot :
             {PlaybackResolutions::_240p, PlaybackResolutions::_360p, PlaybackResolutions::_480p,
              PlaybackResolutions::_720p, PlaybackResolutions::_1080p}) {
            auto entry = resolutions->Slot(slot);
            if (entry && !entry->Url().isEmpty())
                _downloadableResolutions->Add(std::move(entry));
        }
    }
    if (_downloadableResolutions->isEmpty())
        throw InvalidOperationException(QStringLiteral("The video has no resolution to download"));
    std::shared_ptr<WebPlayerResolution> choice;
    // Cached copies were appended first, so entry 0 is one of them and wins over the quality
    // setting.
    if (cacheFound) {
        choice = _downloadableResolutions->at(0);
    } else {
        for (const auto& entry : *_downloadableResolutions)
            if (entry->PlaybackResolution() == preferred)
                choice = entry;
        // Without an exact match the last entry is taken, which is the highest online one. With
        // 360p and 720p offered and 480p preferred, the choice is 720p.
        if (!choice)
            choice = _downloadableResolutions->Items().last();
    }
    SetSelectedDownloadableResolution(std::move(choice));
}

void DownloadContentDialog::comboboxVideoQuality_SelectionChanged()
{
    // Reset's null selection and a source disposed by closing both end here, before a token is
    // asked for.
    if (!_selectedDownloadableResolution || !_webplayerVideo || !_cancelTokenSource ||
        _cancelTokenSource->IsDisposed())
        return;
    SetIsDownloadSizeBeingComputed(true);
    SetIsLocalCacheSelected(_selectedDownloadableResolution->IsLocalCached());
    const auto& thumb = _webplayerVideo->WebPlayerThumbnail();
    // Everything the computation needs is passed by value, with a new number. If one choice starts
    // number 5 and the next number 6, the result of 5 no longer equals _sizeComputation and is
    // dropped, however late it arrives.
    Tasks::RunDetached(ComputeSize(QPointer<DownloadContentDialog>(this), ++_sizeComputation,
                                   _cancelTokenSource->Token(), thumb ? thumb->SmallThumbUrl() : QString(),
                                   _webplayerVideo->Chapters(),
                                   _selectedDownloadableResolution->PlaybackResolution()),
                       QStringLiteral("computing a download size"));
}

QCoro::Task<void> DownloadContentDialog::ComputeSize(QPointer<DownloadContentDialog> self,
                                                     quint64 computation, CancellationToken token,
                                                     QString thumbUrl,
                                                     QList<std::shared_ptr<WebPlayerChapter>> chapters,
                                                     PlaybackResolutions resolution)
{
    // Stays null when the computation is cancelled, which the test below takes as nothing to
    // write. Success and other failures both set a text.
    QString size;
    try {
        const qint64 bytes = co_await LocalStorageServices::ComputeDownloadSize(
            token, std::move(thumbUrl), std::move(chapters), resolution);
        // A negative count is raised to 0 before the unsigned conversion; -1 would otherwise
        // become 18446744073709551615.
        size = UtilityFuncs::SizeSuffix(quint64(std::max<qint64>(bytes, 0)));
    } catch (const std::exception& error) {
        if (!IsCallerCancellation(error, {token})) {
            qInfo("The download size could not be computed: %s", error.what());
            size = NOT_AVAILABLE;
        }
    }
    // A cancelled computation, and one that a later choice overtook, leave the page alone.
    if (!self || computation != self->_sizeComputation || token.IsCancellationRequested() || size.isNull())
        co_return;
    self->SetDownloadSize(size);
    self->SetIsDownloadSizeBeingComputed(false);
}

void DownloadContentDialog::DownloadContentDialog_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>)
{
    if (!_webplayerVideo || !_selectedDownloadableResolution)
        return;
    // Taken now: the dialog closes as this returns, and a new showing changes the fields.
    const bool cache = _selectedDownloadableResolution->IsLocalCached();
    // A cached copy is restricted to unrestricted networks whatever the check box says. An online
    // entry follows the box: checked gives UnrestrictedOnly, unchecked gives Default.
    const auto costPolicy = cache || _isUseOnlyNonMeteredNetworkChecked
                                ? BackgroundTransferCostPolicy::UnrestrictedOnly
                                : BackgroundTransferCostPolicy::Default;
    Tasks::RunDetached(Download(_context.GetLocalStorageServices(_username), _context.GetWebPlayerServices(),
                                _webplayerVideo, costPolicy, _showLicence,
                                _selectedDownloadableResolution->PlaybackResolution(), cache),
                       QStringLiteral("starting a download"));
}

QCoro::Task<void> DownloadContentDialog::Download(std::shared_ptr<LocalStorageServices> storage,
                                                  std::shared_ptr<WebPlayerServices> webplayer,
                                                  std::shared_ptr<WebPlayerVideo> video,
                                                  BackgroundTransferCostPolicy costPolicy, bool showLicence,
                                                  PlaybackResolutions resolution, bool useLocalCache)
{
    // Tested before any transfer is requested, so a repeated click for the same video gives a
    // message and no second download. The video is not moved here because DownloadVideo still
    // needs it.
    if (co_await storage->IsAlreadyBeingDownloadedOrDownloaded(video)) {
        co_await DialogSupport::ShowMessageAsync(ALREADY_TEXT, ALREADY_TITLE);
        co_return;
    }
    // The outcome is carried out of the try in a flag because C++ does not allow co_await inside a
    // catch handler, and both messages are awaited.
    bool started = true;
    try {
        co_await storage->DownloadVideo(std::move(webplayer), std::move(video), costPolicy, showLicence,
                                        resolution, useLocalCache);
    } catch (const OperationCanceledException&) {
        // A cancelled start ends silently, with neither the success nor the failure message.
        co_return;
    } catch (const std::exception& error) {
        qInfo("The download could not be started: %s", error.what());
        started = false;
    }
    if (started)
        co_await DialogSupport::ShowMessageAsync(ADDED_TEXT, ADDED_TITLE);
    else
        co_await DialogSupport::ShowMessageAsync(FAILED_TEXT, FAILED_TITLE);
}

void DownloadContentDialog::DownloadContentDialog_Closed()
{
    if (_cancelTokenSource && !_cancelTokenSource->IsDisposed()) {
        // Cancelling comes before disposing so that a running fetch or size computation sees it
        // through its token. The disposed source stays in the field, where CreateCancellationToken
        // replaces it and the size handler recognises it.
        _cancelTokenSource->Cancel();
        _cancelTokenSource->Dispose();
    }
}

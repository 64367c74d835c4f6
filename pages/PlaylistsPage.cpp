/*
 * Shows the signed-in user's playlists and the chosen playlist's videos, and creates, renames,
 * deletes and shares them. Arriving on the page makes a cancellation source; NewLoad links a fresh
 * token to it for each list, and RetryLoop runs a load under that token until it succeeds, is
 * cancelled or the user gives up. In the wide state a selection change loads the videos, while in
 * the narrow state an item click opens them on the pivot's second page. Coroutines hold the page
 * by QPointer, so after a wait they must test it before touching any member.
 */
#include "pages/PlaylistsPage.h"

#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "foundation/JsonMapper.h"
#include "pages/FailureDialogs.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Frame.h"
#include "platform/ui/KeyEventArgs.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/SystemNavigationManager.h"
#include "services/PlaylistServices.h"

const QString PlaylistsPage::PageTitle = QStringLiteral("Playlists");
const QString PlaylistsPage::FETCH_PLAYLISTS_FAILED =
    QStringLiteral("We had trouble fetching the requested resource, please click Retry button to try again.");
const QString PlaylistsPage::FETCH_VIDEOS_FAILED =
    QStringLiteral("We had trouble fetching the playlist videos, please click Retry button to try again.");
const QString PlaylistsPage::CREATE_FAILED =
    QStringLiteral("We had trouble creating new playlist, please click Retry button to try again.");
const QString PlaylistsPage::RENAME_FAILED = QStringLiteral("We had trouble renaming the playlist, please try again.");
const QString PlaylistsPage::DELETE_FAILED = QStringLiteral("We had trouble deleting the playlist, please try again.");
const QString PlaylistsPage::REMOVE_FAILED =
    QStringLiteral("We had trouble removing video from the playlist, please try again.");
const QString PlaylistsPage::SERVER_RESPONSE_ERROR = QStringLiteral("Server response error");

namespace {

// The width handler, the back button and the first load compare the state group's current state
// with these exact names.
const QString NARROW_STATE = QStringLiteral("Narrow");
const QString WIDE_STATE = QStringLiteral("Wide");

// "Yes" (0) or "No" (1), "No" the default and the cancel command. True for "Yes".
QCoro::Task<bool> Confirm(QString content, QString title)
{
    // The button's callback writes to this local by reference. That works because the coroutine
    // frame, and the local with it, lives on until ShowAsync has finished. Closing the dialog in
    // any way other than "Yes" leaves it false.
    bool confirmed = false;
    MessageDialog confirmation(std::move(content), std::move(title));
    confirmation.AddCommand(
        UICommand(QStringLiteral("Yes"), 0, [&confirmed](const UICommand&) { confirmed = true; }));
    confirmation.AddCommand(UICommand(QStringLiteral("No"), 1));
    confirmation.SetDefaultCommandIndex(1);
    confirmation.SetCancelCommandIndex(1);
    co_await confirmation.ShowAsync();
    co_return confirmed;
}

} // namespace

PlaylistsPage::PlaylistsPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _title(PageTitle),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW_STATE, WIDE_STATE},
                                   this)
{
    // Without a cached sign-in record the constructor stops here, so the dialogs are not created
    // and no handlers are connected. Code that can run on such a page has to test the dialogs for
    // null.
    _userLoginDetail = _context.AppSettings().CachedUserLoginDetail();
    if (!_userLoginDetail)
        return;
    // Connected before anything can be added, so that each playlist has its three commands as soon
    // as its row exists.
    connect(&_playlists, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { DecoratePlaylists(first, last); });
    VideoGrid::VideoMenu menu;
    menu.Download = [this](const std::shared_ptr<Video>& video) { return DownloadCommand(video); };
    menu.RemoveFromPlaylist = [this](const std::shared_ptr<Video>& video) { return RemoveFromPlaylistCommand(video); };
    menu.Share = [this](const std::shared_ptr<Video>& video) { return ShareCommand(video); };
    VideoGrid::DecorateAdditions(this, _selectedPlaylistVideos, std::move(menu));
    // A moved or removed row moves the bound list's selection with it.
    for (auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
        connect(&_playlists, signal, this, &PlaylistsPage::SelectedPlaylistChanged);
    // The selected index is not stored but looked up in the list, so whatever shifts or replaces
    // rows has to announce it as changed.
    connect(&_playlists, &QAbstractItemModel::modelReset, this, &PlaylistsPage::SelectedPlaylistChanged);
    _contentdialogDownload = new DownloadContentDialog(_context, this);
    _contentdialogShareVideo = new ShareVideoContentDialog(_context, this);
    _contentdialogRenamePlaylist = new PlaylistsPageDialog(this, QStringLiteral("PlaylistsPageRenameDialog"));
    _contentdialogRenamePlaylist->SetTitle(QStringLiteral("Rename playlist"));
    _contentdialogRenamePlaylist->SetPrimaryButtonText(QStringLiteral("Rename"));
    _contentdialogRenamePlaylist->SetCloseButtonText(QStringLiteral("Cancel"));
    _contentdialogRenamePlaylist->SetDefaultButton(ContentDialogButton::Primary);
    connect(_contentdialogRenamePlaylist, &ContentDialog::Opened, this,
            &PlaylistsPage::contentdialogRenamePlaylist_Opened);
    // The click arguments are shared with the dialog, which lets the handler refuse the click by
    // setting Cancel on them.
    _contentdialogRenamePlaylist->PrimaryButtonClick.Subscribe(
        this, [this](ContentDialog* sender, std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
            contentdialogRenamePlaylist_PrimaryButtonClick(sender, std::move(args));
        });
    _contentdialogSharePlaylist = new PlaylistsPageDialog(this, QStringLiteral("PlaylistsPageShareDialog"));
    _contentdialogSharePlaylist->SetTitle(QStringLiteral("Share playlist"));
    // The dialog's single button reads "Cancel" while the link is awaited;
    // pivotShareDialogContents_SelectionReported turns it into "Done" once there is a link.
    _contentdialogSharePlaylist->SetPrimaryButtonText(QStringLiteral("Cancel"));
    connect(_contentdialogSharePlaylist, &ContentDialog::Opened, this,
            &PlaylistsPage::contentdialogSharePlaylist_Opened);
    connect(_contentdialogSharePlaylist, &ContentDialog::Closed, this,
            &PlaylistsPage::contentdialogSharePlaylist_Closed);
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &PlaylistsPage::WindowWidthStateChanged);
    _visualstategroupWindowWidth.CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    // The frame keeps the page with its lists, which is why OnNavigatedTo can skip loading when
    // the user comes back to it.
    SetNavigationCacheMode(NavigationCacheMode::Enabled);
}

PlaylistsPage::~PlaylistsPage()
{
    // The QML goes before the lists it shows.
    delete VisualRoot();
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backRequestedToken);
    // Coroutines still waiting hold only a QPointer to the page, so they outlive it. Cancelling
    // ends the requests whose answers nobody can show any more. Renames, deletions and removals
    // use sources of their own and run on.
    for (const auto& source : {_playlistsLoad, _videosLoad, _shareSource})
        if (source && !source->IsDisposed())
            source->Cancel();
    for (ContentDialog* dialog : std::initializer_list<ContentDialog*>{
             _contentdialogDownload, _contentdialogShareVideo, _contentdialogRenamePlaylist,
             _contentdialogSharePlaylist})
        if (dialog)
            dialog->Hide();
}

// Before the first navigation there is no source, and the token returned can never be cancelled.
CancellationToken PlaylistsPage::PageToken() const
{
    return _cancelTokenSource ? _cancelTokenSource->Token() : CancellationToken::None();
}

// Throws instead of returning null, so inside a RetryLoop attempt a missing login token takes the
// same path as a failed request: it is logged and the retry dialog appears.
std::shared_ptr<PlaylistServices> PlaylistsPage::Services() const
{
    if (!_userLoginDetail || !_userLoginDetail->LoginToken)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    return _context.GetPlaylistServices(*_userLoginDetail->LoginToken);
}

// `which` is a set of bits, so one call can change both counters. They are counts and not flags
// because loads overlap: if a second load starts before the first has ended, the count goes 1, 2,
// 1, 0 and the page stays busy until both are done.
void PlaylistsPage::ChangeBusy(int which, int delta)
{
    if (which & BusyPlaylists)
        SetBusyCountPlaylists(_busyCountPlaylists + delta);
    if (which & BusyVideos)
        SetBusyCountPlaylistVideos(_busyCountPlaylistVideos + delta);
}

// Starts a new load of one list and cancels the previous load of the same list. For example, if
// playlist B is chosen while A's videos are still on their way, A's token is cancelled and its
// answer is not added to B's grid. The two lists have separate slots, so loading videos does not
// disturb loading playlists.
CancellationToken PlaylistsPage::NewLoad(List list)
{
    std::shared_ptr<CancellationTokenSource>& slot = list == List::Playlists ? _playlistsLoad : _videosLoad;
    if (slot) {
        slot->Cancel();
        slot->Dispose();
    }
    // Linked to the page's token, so leaving the page cancels the load as well. The slot is a
    // reference, so this assignment replaces the member itself.
    slot = CancellationTokenSource::CreateLinkedTokenSource({PageToken()});
    return slot->Token();
}

// Also lowers the "empty" flag, since a grid that is merely waiting must not claim that the
// playlist has no videos. Only a finished LoadVideos raises it.
void PlaylistsPage::ClearVideos()
{
    _selectedPlaylistVideos.Clear();
    SetEmptySelectedPlaylistVideos(false);
}

// ---- Selection ----------------------------------------------------------------------------------

void PlaylistsPage::SetSelectedPlaylist(std::shared_ptr<Playlist> playlist)
{
    // Must be read before the assignment below, because the index is worked out from
    // _selectedPlaylist.
    const int before = SelectedPlaylistIndex();
    const bool added = playlist && playlist != _selectedPlaylist;
    const bool changed = playlist != _selectedPlaylist;
    _selectedPlaylist = std::move(playlist);
    // Notifies even when the value is the same, so a bound view can bring itself back in line with
    // the page.
    OnPropertyChanged(QStringLiteral("SelectedPlaylist"));
    // The bound list selects the row and raises its change when that is another one.
    if (_isListSelectionBound && changed && (added || before >= 0))
        listviewPlaylists_SelectionChanged(added && SelectedPlaylistIndex() >= 0 ? 1 : 0);
}

// Finds the row by pointer and gives -1 when nothing is selected or when the selected playlist is
// no longer in the list, for instance just after the list was cleared.
int PlaylistsPage::SelectedPlaylistIndex() const
{
    return _selectedPlaylist ? int(_playlists.Items().indexOf(_selectedPlaylist)) : -1;
}

void PlaylistsPage::listviewPlaylists_SelectionReported(int index)
{
    // SetSelectedPlaylist notifies the bound list, which may report the same row back; comparing
    // the indexes ends that round trip. While the selection is unbound, reports are ignored
    // altogether.
    if (!_isListSelectionBound || index == SelectedPlaylistIndex())
        return;
    // An index outside the list, such as -1 for "no row", clears the selection.
    SetSelectedPlaylist(index >= 0 && index < _playlists.size() ? _playlists.at(index) : nullptr);
}

void PlaylistsPage::listviewPlaylists_SelectionChanged(int addedCount)
{
    // A change that only deselects does not touch the grid. Code that sets the selection to null
    // clears the videos itself where it wants them gone.
    if (addedCount <= 0)
        return;
    if (!_selectedPlaylist) {
        ClearVideos();
        return;
    }
    Tasks::RunDetached(RunLoadSelected(QPointer<PlaylistsPage>(this)), QStringLiteral("a playlist's videos"));
}

QCoro::Task<void> PlaylistsPage::RunLoadSelected(QPointer<PlaylistsPage> page)
{
    // Returns when the videos are loaded, the load is cancelled or the user declines a retry; the
    // signal below is sent in each of these cases, provided the page still exists.
    co_await RetryLoop(page, List::Videos, BusyVideos, FETCH_VIDEOS_FAILED, &PlaylistsPage::LoadVideos);
    if (page)
        emit page->VideosLoadFinished();
}

void PlaylistsPage::listviewPlaylists_ItemClick(QObject* clickedItem)
{
    auto* playlist = qobject_cast<Playlist*>(clickedItem);
    if (!playlist)
        return;
    // Takes shared ownership from the raw pointer the QML passes, so the playlist stays alive for
    // the coroutine even if its row is removed meanwhile.
    Tasks::RunDetached(OpenPlaylistAsync(std::static_pointer_cast<Playlist>(playlist->shared_from_this())),
                       QStringLiteral("opening a playlist"));
}

QCoro::Task<void> PlaylistsPage::OpenPlaylistAsync(std::shared_ptr<Playlist> playlist)
{
    return RunOpenPlaylist(QPointer<PlaylistsPage>(this), std::move(playlist));
}

QCoro::Task<void> PlaylistsPage::RunOpenPlaylist(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist)
{
    if (!page || !playlist)
        co_return;
    // In the narrow state the selection is unbound, so this starts no load; the explicit
    // RunLoadSelected at the end does. The playlist has to be selected first, because LoadVideos
    // reads it from the page.
    page->SetSelectedPlaylist(playlist);
    page->ClearVideos();
    page->SetTitle(playlist->Name());
    // Moving to index 1 also enables going back and hides the top app bar, through
    // pivotVirtualFrame_SelectionReported.
    page->SetPivotSelectedIndex(1);
    co_await RunLoadSelected(page);
}

// ---- Loading --------------------------------------------------------------------------------------

QCoro::Task<bool> PlaylistsPage::RetryLoop(QPointer<PlaylistsPage> page, List list, int busy, QString text,
                                           Attempt attempt)
{
    // Each pass takes a new token, so a retry replaces the load before it. The page is tested at
    // the top of the pass and nothing is awaited between that and the attempt, so an attempt may
    // use the page freely until its own first wait.
    for (;;) {
        if (!page)
            co_return false;
        const CancellationToken token = page->NewLoad(list);
        // The outcome is carried in two flags because C++ does not allow co_await inside a catch
        // block; the retry dialog has to be shown after it.
        bool success = true;
        bool cancelled = false;
        page->ChangeBusy(busy, +1);
        try {
            co_await attempt(page, token);
        } catch (const std::exception& error) {
            // A cancellation through this load's own token means that a newer load or the user's
            // departure ended it. That is no failure, so no dialog appears.
            cancelled = IsCallerCancellation(error, {token});
            if (!cancelled) {
                qInfo("A playlists page load failed: %s", error.what());
                success = false;
            }
        }
        // Lowered before the dialog is shown, so the page does not look busy while it waits for
        // the user's answer.
        if (page)
            page->ChangeBusy(busy, -1);
        if (!page || cancelled)
            co_return false;
        if (success)
            co_return true;
        const bool retry = co_await FailureDialogs::ShowRetry(text);
        // A newer load or the page's departure took the list meanwhile.
        if (!retry || token.IsCancellationRequested())
            co_return false;
    }
}

QCoro::Task<void> PlaylistsPage::LoadPlaylists(QPointer<PlaylistsPage> page, CancellationToken token,
                                               bool selectFirst)
{
    // The old rows go at the start, so a failed load leaves the list empty rather than stale.
    page->_playlists.Clear();
    const std::shared_ptr<PlaylistServices> services = page->Services();
    const PlaylistServices::PlaylistList answer = co_await services->EnumeratePlaylists(token);
    // The answer can arrive although the token was cancelled during the wait. Without this check
    // an outdated load would add its rows to those of the newer one.
    token.ThrowIfCancellationRequested();
    if (!page)
        co_return;
    // Each added row raises rowsInserted, and DecoratePlaylists gives the playlist its commands
    // there.
    for (const auto& playlist : answer)
        page->_playlists.Add(playlist);
    // With a bound selection this also starts loading the first playlist's videos. An empty answer
    // selects nothing.
    if (selectFirst)
        page->SetSelectedPlaylist(page->_playlists.isEmpty() ? nullptr : page->_playlists.at(0));
}

QCoro::Task<void> PlaylistsPage::LoadVideos(QPointer<PlaylistsPage> page, CancellationToken token)
{
    // Kept in a local because the selection may change during the wait. With nothing selected the
    // load ends normally, and RetryLoop counts that as a success.
    const std::shared_ptr<Playlist> playlist = page->_selectedPlaylist;
    if (!playlist)
        co_return;
    page->ClearVideos();
    const std::shared_ptr<PlaylistServices> services = page->Services();
    // The favourites are asked afresh: the record's own copy may be stale.
    const PlaylistServices::VideoList answer = co_await services->EnumeratePlaylistVideos(token, playlist, true);
    token.ThrowIfCancellationRequested();
    if (!page)
        co_return;
    for (const auto& video : answer)
        page->_selectedPlaylistVideos.Add(video);
    // Set only after a complete answer, so a failed or cancelled load never shows the playlist as
    // empty.
    page->SetEmptySelectedPlaylistVideos(page->_selectedPlaylistVideos.isEmpty());
}

// Reloads the selected playlist's videos without the retry loop: no busy count and no dialog, and
// a failure reaches whoever awaits the task. An earlier video load is cancelled before this one
// starts.
QCoro::Task<void> PlaylistsPage::RefreshContent()
{
    QPointer<PlaylistsPage> page(this);
    const CancellationToken token = NewLoad(List::Videos);
    return LoadVideos(page, token);
}

void PlaylistsPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    // OnNavigatedFrom cancelled this source and a cancelled source cannot be used again, so each
    // arrival makes a new one. It has to exist before RunArrive starts, because NewLoad links the
    // load's token to it.
    if (_cancelTokenSource && !_cancelTokenSource->IsDisposed())
        _cancelTokenSource->Dispose();
    _cancelTokenSource = std::make_shared<CancellationTokenSource>();
    SystemNavigationManager& navigation = SystemNavigationManager::GetForCurrentView();
    // Dropping the earlier subscription first keeps one back request from being handled twice.
    navigation.BackRequested.Unsubscribe(_backRequestedToken);
    _backRequestedToken = navigation.BackRequested.Subscribe(
        this, [this](SystemNavigationManager*, BackRequestedEventArgs& args) { PlaylistsPage_BackRequested(args); });
    Page::OnNavigatedTo(e);
    // On the way back the cached page still has its lists, and without a sign-in record there is
    // nothing to ask for. The signal is sent all the same, so a listener hears of each arrival
    // that gets this far.
    if (!_userLoginDetail || e.Mode == NavigationMode::Back) {
        emit ArrivalFinished();
        return;
    }
    Tasks::RunDetached(RunArrive(QPointer<PlaylistsPage>(this)), QStringLiteral("opening the playlists"));
}

QCoro::Task<void> PlaylistsPage::RunArrive(QPointer<PlaylistsPage> page)
{
    // Both areas are marked busy, since the videos depend on the playlists. The first playlist is
    // selected except in the narrow state, where the user sees the list and picks one. The width
    // is read at each attempt, so a retry follows a window resized in between.
    const bool loaded = co_await RetryLoop(
        page, List::Playlists, BusyPlaylists | BusyVideos, FETCH_PLAYLISTS_FAILED,
        [](QPointer<PlaylistsPage> page, CancellationToken token) -> QCoro::Task<void> {
            return LoadPlaylists(page, std::move(token), page->WindowWidthState() != NARROW_STATE);
        });
    if (!page)
        co_return;
    if (loaded)
        page->SetIsContentReady(true);
    emit page->ArrivalFinished();
}

QCoro::Task<void> PlaylistsPage::RunReloadPlaylists(QPointer<PlaylistsPage> page)
{
    // The clearing is part of the attempt, so a retry starts from an empty page too. Unlike the
    // arrival, this selects the first playlist in either width state.
    const bool loaded = co_await RetryLoop(
        page, List::Playlists, BusyPlaylists, FETCH_PLAYLISTS_FAILED,
        [](QPointer<PlaylistsPage> page, CancellationToken token) -> QCoro::Task<void> {
            page->ClearVideos();
            page->SetSelectedPlaylist(nullptr);
            return LoadPlaylists(page, std::move(token), true);
        });
    if (page && loaded)
        page->SetIsContentReady(true);
}

void PlaylistsPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    // Cancels the list loads linked to this source; RetryLoop then lowers its busy counts and ends
    // without a dialog. The source is disposed of at the next arrival.
    if (_cancelTokenSource)
        _cancelTokenSource->Cancel();
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backRequestedToken);
    _backRequestedToken = 0;
    Page::OnNavigatedFrom(e);
}

// ---- Decoration and commands ---------------------------------------------------------------------

VideoGrid::VideoDialogs PlaylistsPage::Dialogs() const
{
    // This page supplies no dialog for the first entry. The two dialogs travel together with the
    // sign-in record.
    return {nullptr, _contentdialogDownload, _contentdialogShareVideo, _userLoginDetail};
}

std::shared_ptr<RelayCommand> PlaylistsPage::SharePlaylistCommand(const std::shared_ptr<Playlist>& playlist)
{
    // The playlist is fixed when the command is made, so each row carries commands of its own that
    // act on that row's playlist whatever is selected.
    return VideoGrid::Command(this, &PlaylistsPage::RunShowShare, playlist, "sharing a playlist");
}

std::shared_ptr<RelayCommand> PlaylistsPage::RenamePlaylistCommand(const std::shared_ptr<Playlist>& playlist)
{
    return VideoGrid::Command(this, &PlaylistsPage::RunShowRename, playlist, "renaming a playlist");
}

std::shared_ptr<RelayCommand> PlaylistsPage::DeletePlaylistCommand(const std::shared_ptr<Playlist>& playlist)
{
    return VideoGrid::Command(this, &PlaylistsPage::RunDelete, playlist, "deleting a playlist");
}

std::shared_ptr<RelayCommand> PlaylistsPage::RemoveFromPlaylistCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::Command(this, &PlaylistsPage::RunRemove, video, "removing a video from a playlist");
}

std::shared_ptr<RelayCommand> PlaylistsPage::DownloadCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::DownloadCommand(this, Dialogs(), video, "downloading a video");
}

std::shared_ptr<RelayCommand> PlaylistsPage::ShareCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::ShareCommand(this, Dialogs(), video, "sharing a video");
}

void PlaylistsPage::DecoratePlaylists(int first, int last)
{
    // Both ends are included: adding one playlist to a list of three reports first = last = 3, and
    // the loop runs once.
    for (int row = first; row <= last && row < _playlists.size(); ++row) {
        const std::shared_ptr<Playlist>& playlist = _playlists.at(row);
        if (!playlist)
            continue;
        playlist->SetSharePlaylistCommand(SharePlaylistCommand(playlist));
        playlist->SetRenamePlaylistCommand(RenamePlaylistCommand(playlist));
        playlist->SetDeletePlaylistCommand(DeletePlaylistCommand(playlist));
    }
}

// ---- Creating -------------------------------------------------------------------------------------

void PlaylistsPage::flyoutAddPlaylist_Opened()
{
    // Each opening starts with an empty name, so confirming without typing anything creates
    // nothing.
    SetIsAddPlaylistFlyoutOpen(true);
    SetNewPlaylist(QString());
}

void PlaylistsPage::buttonCreatePlaylist_Click()
{
    Tasks::RunDetached(CreatePlaylistAsync(), QStringLiteral("creating a playlist"));
}

bool PlaylistsPage::textboxNewPlaylist_KeyUp(int key)
{
    // Wraps the key code in event arguments for the overload below and returns whether it took the
    // key.
    KeyEventArgs e;
    e.Key = Qt::Key(key);
    textboxNewPlaylist_KeyUp(e);
    return e.Handled;
}

void PlaylistsPage::textboxNewPlaylist_KeyUp(KeyEventArgs& e)
{
    // Qt tells the main Return key from the keypad's Enter key; both confirm the name.
    if (e.Key != Qt::Key_Return && e.Key != Qt::Key_Enter)
        return;
    e.Handled = true;
    buttonCreatePlaylist_Click();
}

QCoro::Task<void> PlaylistsPage::CreatePlaylistAsync()
{
    return RunCreate(QPointer<PlaylistsPage>(this));
}

QCoro::Task<void> PlaylistsPage::RunCreate(QPointer<PlaylistsPage> page)
{
    // Once the playlist exists, a retry only reloads the list.
    auto created = std::make_shared<bool>(false);
    // The flag is shared by all attempts. If the playlist is created but listing then fails, the
    // flag is already true, so Retry goes straight to the listing and does not create a second
    // playlist of the same name.
    const bool loaded = co_await RetryLoop(
        page, List::Playlists, BusyPlaylists, CREATE_FAILED,
        [created](QPointer<PlaylistsPage> page, CancellationToken token) {
            return CreateAttempt(page, std::move(token), created);
        });
    // An empty name also ends as a success, though nothing was loaded; testing the flag keeps that
    // case from marking the content ready.
    if (page && loaded && *created)
        page->SetIsContentReady(true);
}

QCoro::Task<void> PlaylistsPage::CreateAttempt(QPointer<PlaylistsPage> page, CancellationToken token,
                                               std::shared_ptr<bool> created)
{
    const QString name = page->_newPlaylist;
    // Returns before anything is cleared, so an empty name leaves the page as it was. After a
    // successful creation the name no longer matters, since only the list remains to be loaded.
    if (name.isEmpty() && !*created)
        co_return;
    page->SetIsAddPlaylistFlyoutOpen(false);
    page->_playlists.Clear();
    page->SetEmptySelectedPlaylistVideos(false);
    page->SetSelectedPlaylist(nullptr);
    page->_selectedPlaylistVideos.Clear();
    const std::shared_ptr<PlaylistServices> services = page->Services();
    if (!*created) {
        // The creation runs under the sign-in's token and not the load's, so leaving the page or
        // starting another load does not break it off halfway. Only the listing afterwards obeys
        // the load's token.
        const std::shared_ptr<CancellationTokenSource> signedIn = App::CancelTokenSourceUserLoggedIn();
        const CancellationToken userToken = signedIn ? signedIn->Token() : CancellationToken::None();
        co_await services->CreatePlaylist(userToken, name);
        *created = true;
        if (!page)
            co_return;
    }
    co_await LoadPlaylists(page, std::move(token), true);
}

// ---- Renaming -------------------------------------------------------------------------------------

QCoro::Task<void> PlaylistsPage::RunShowRename(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist)
{
    QPointer<PlaylistsPageDialog> dialog = page->_contentdialogRenamePlaylist;
    page->SetSelectedPlaylist(playlist);
    // Remembered apart from the selection, so the button handler renames the playlist the dialog
    // was opened for. It must be set before the dialog is shown.
    page->_renameTarget = playlist;
    page->SetNewPlaylistName(playlist->Name());
    co_await dialog->ShowAsync();
}

void PlaylistsPage::contentdialogRenamePlaylist_Opened()
{
    emit textboxNewPlaylistNameSelectAll();
}

void PlaylistsPage::contentdialogRenamePlaylist_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs> args)
{
    const std::shared_ptr<Playlist> playlist = _renameTarget;
    const QString newName = _newPlaylistName;
    // An empty or unchanged name is refused without asking the service: "Jazz" to "Jazz" sends no
    // request.
    if (!playlist || newName.isEmpty() || newName == playlist->Name()) {
        args->Cancel = true;
        return;
    }
    // Runs detached, so the dialog does not wait for the service. The target and the name are
    // passed as copies, and later changes to the page's fields cannot affect the request.
    Tasks::RunDetached(RunRename(QPointer<PlaylistsPage>(this), playlist, newName),
                       QStringLiteral("renaming a playlist"));
}

QCoro::Task<void> PlaylistsPage::RunRename(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist,
                                           QString newName)
{
    bool success = true;
    try {
        const std::shared_ptr<PlaylistServices> services = page->Services();
        // A source of its own that nothing else cancels, so the rename is carried through even if
        // the user leaves the page.
        CancellationTokenSource source;
        co_await services->RenamePlaylist(source.Token(), playlist, newName);
        source.Dispose();
        // The shown name changes only after the service has accepted it; on failure the old name
        // is still in place and nothing needs undoing.
        playlist->SetName(newName);
    } catch (const std::exception& error) {
        qInfo("A playlist could not be renamed: %s", error.what());
        success = false;
    }
    if (!success)
        co_await FailureDialogs::ShowFailure(RENAME_FAILED);
    if (page)
        emit page->RenameFinished();
}

// ---- Deleting -------------------------------------------------------------------------------------

QCoro::Task<void> PlaylistsPage::DeletePlaylistAsync(std::shared_ptr<Playlist> playlist)
{
    return RunDelete(QPointer<PlaylistsPage>(this), std::move(playlist));
}

QCoro::Task<void> PlaylistsPage::RunDelete(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist)
{
    page->SetSelectedPlaylist(playlist);
    // Copied because both texts of the question use it.
    const QString name = playlist->Name();
    const bool confirmed = co_await Confirm(
        QStringLiteral("Are you sure you want to delete the playlist '") + name + QStringLiteral("'?"),
        QStringLiteral("Delete '") + name + QStringLiteral("'"));
    if (!page)
        co_return;
    // Declining counts as finished too, so a listener is not left waiting for the signal.
    if (!confirmed) {
        emit page->DeleteFinished();
        co_return;
    }
    // The row goes before the service has answered.
    page->_playlists.Remove(playlist);
    // The grid is emptied before another playlist is selected. Deleting B from A, B, C selects A,
    // and with a bound selection A's videos start to load; deleting the last playlist selects
    // nothing.
    page->ClearVideos();
    page->SetSelectedPlaylist(page->_playlists.isEmpty() ? nullptr : page->_playlists.at(0));
    bool success = true;
    try {
        const std::shared_ptr<PlaylistServices> services = page->Services();
        CancellationTokenSource source;
        co_await services->DeletePlaylist(source.Token(), playlist);
        source.Dispose();
    } catch (const std::exception& error) {
        qInfo("A playlist could not be deleted: %s", error.what());
        success = false;
    }
    // The failure is reported first, then the whole list is fetched again, because the row was
    // already removed from the page.
    if (!success) {
        co_await FailureDialogs::ShowFailure(DELETE_FAILED);
        // The playlist the service still holds comes back.
        if (page)
            co_await RunReloadPlaylists(page);
    }
    if (page)
        emit page->DeleteFinished();
}

// ---- Sharing --------------------------------------------------------------------------------------

QCoro::Task<void> PlaylistsPage::RunShowShare(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist)
{
    // The target must be set before ShowAsync, since the dialog's Opened handler reads it to start
    // the request.
    QPointer<PlaylistsPageDialog> dialog = page->_contentdialogSharePlaylist;
    page->SetSelectedPlaylist(playlist);
    page->_shareTarget = playlist;
    co_await dialog->ShowAsync();
}

void PlaylistsPage::SetShareDialogSelectedIndex(int index)
{
    // Compared before storing, so the handler runs only on a real change. The handler stores the
    // index as well but does not call this setter, so the two cannot loop.
    const bool changed = index != _shareDialogSelectedIndex;
    _shareDialogSelectedIndex = index;
    OnPropertyChanged(QStringLiteral("ShareDialogSelectedIndex"));
    if (changed)
        pivotShareDialogContents_SelectionReported(index);
}

void PlaylistsPage::pivotShareDialogContents_SelectionReported(int index)
{
    // RunShare uses 0 while waiting, 1 when the link has arrived and 2 after a failure, so only
    // index 1 shows "Done".
    _shareDialogSelectedIndex = index;
    if (_contentdialogSharePlaylist)
        _contentdialogSharePlaylist->SetPrimaryButtonText(index == 1 ? QStringLiteral("Done")
                                                                     : QStringLiteral("Cancel"));
}

void PlaylistsPage::contentdialogSharePlaylist_Opened()
{
    // Each opening has a request of its own; an earlier one's answer is dropped.
    if (_shareSource) {
        _shareSource->Cancel();
        _shareSource->Dispose();
    }
    _shareSource = std::make_shared<CancellationTokenSource>();
    // The coroutine gets the source itself and not just the member, so it keeps its own even when
    // closing or reopening the dialog replaces _shareSource.
    Tasks::RunDetached(RunShare(QPointer<PlaylistsPage>(this), _shareTarget, _shareSource),
                       QStringLiteral("sharing a playlist"));
}

QCoro::Task<void> PlaylistsPage::RunShare(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist,
                                          std::shared_ptr<CancellationTokenSource> source)
{
    const CancellationToken token = source->Token();
    try {
        page->SetShareDialogSelectedIndex(0);
        const std::shared_ptr<PlaylistServices> services = page->Services();
        const std::shared_ptr<PlaylistShare> answer = co_await services->SharePlaylist(token, playlist);
        // An answer that comes after the dialog was closed stops here; otherwise an old link could
        // show up in the next opening.
        token.ThrowIfCancellationRequested();
        if (!page)
            co_return;
        // A null answer is turned into an exception, so it ends on the failure page like any other
        // error.
        if (!answer)
            throw InvalidOperationException(SERVER_RESPONSE_ERROR);
        // The link is set before the dialog moves to page 1, so that page never appears without
        // it.
        page->SetShareURL(answer->ShortUrl());
        page->SetShareDialogSelectedIndex(1);
    } catch (const std::exception& error) {
        // After a cancellation the dialog is closed or belongs to a newer request, so neither its
        // page nor the finished signal may be touched.
        if (!page || IsCallerCancellation(error, {token}))
            co_return;
        qInfo("A playlist could not be shared: %s", error.what());
        page->SetShareDialogSelectedIndex(2);
    }
    if (page)
        emit page->ShareFinished();
}

void PlaylistsPage::buttonCopyURL_Click()
{
    try {
        Clipboard::SetText(_shareURL);
        // Reached only if the clipboard took the text; after an error the page does not claim that
        // the link was copied.
        SetIsURLCopied(true);
    } catch (const std::exception& error) {
        qInfo("The share link could not be copied: %s", error.what());
    }
}

void PlaylistsPage::contentdialogSharePlaylist_Closed()
{
    // Closing the dialog gives up a request still running, and its coroutine then leaves the
    // fields reset below alone.
    if (_shareSource) {
        _shareSource->Cancel();
        _shareSource->Dispose();
        _shareSource.reset();
    }
    // Going back to page 0 also restores the button's "Cancel", so the next opening starts in the
    // waiting state with no old link.
    SetShareDialogSelectedIndex(0);
    SetShareURL(QString());
    SetIsURLCopied(false);
}

// ---- The videos' commands -------------------------------------------------------------------------

QCoro::Task<void> PlaylistsPage::RemoveFromPlaylistAsync(std::shared_ptr<Video> video)
{
    return RunRemove(QPointer<PlaylistsPage>(this), std::move(video));
}

QCoro::Task<void> PlaylistsPage::RunRemove(QPointer<PlaylistsPage> page, std::shared_ptr<Video> video)
{
    // The playlist the video was shown in, whatever is selected when the answer comes.
    const std::shared_ptr<Playlist> playlist = page->_selectedPlaylist;
    const bool confirmed = co_await Confirm(QStringLiteral("Are you sure you want to remove this video from playlist?"),
                                            QStringLiteral("Remove video from playlist"));
    if (!confirmed || !page)
        co_return;
    bool success = true;
    try {
        const std::shared_ptr<PlaylistServices> services = page->Services();
        CancellationTokenSource source;
        co_await services->RemoveFromPlaylist(source.Token(), playlist, video);
        source.Dispose();
        // Adjusts the shown count without fetching the playlists again, for instance from 12 to
        // 11, and only once the service has confirmed the removal.
        playlist->SetVideoCount(playlist->VideoCount() - 1);
    } catch (const std::exception& error) {
        qInfo("A video could not be removed from a playlist: %s", error.what());
        success = false;
    }
    if (!success)
        co_await FailureDialogs::ShowFailure(REMOVE_FAILED);
    if (!page)
        co_return;
    // The grid is reloaded after a failure as well as after a success, so it shows what the
    // service holds. LoadVideos uses the playlist selected now, which may no longer be the one the
    // video was removed from.
    const CancellationToken token = page->NewLoad(List::Videos);
    try {
        co_await LoadVideos(page, token);
    } catch (const std::exception& error) {
        qInfo("The playlist's videos could not be reloaded: %s", error.what());
    }
}

QCoro::Task<void> PlaylistsPage::DownloadAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowDownload(Dialogs(), QVariant::fromValue(std::move(video)));
}

QCoro::Task<void> PlaylistsPage::ShareAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowShare(Dialogs(), QVariant::fromValue(std::move(video)));
}

void PlaylistsPage::gridviewPlaylistVideos_ItemClick(QObject* clickedItem)
{
    auto* video = qobject_cast<Video*>(clickedItem);
    if (!video)
        return;
    // The player page receives the video as JSON text together with the type that tells it how to
    // read that text. This page's download and share dialogs go along with it.
    auto params = std::make_shared<VideoPlayerPageParams>();
    params->TypeParam = VideoPlayerPageParams::ParamType::Video;
    params->Param =
        QString::fromUtf8(JsonMapper::Serialize(std::static_pointer_cast<Video>(video->shared_from_this())));
    params->ParentDownloadDialog = _contentdialogDownload;
    params->ParentShareVideoDialog = _contentdialogShareVideo;
    if (Frame* frame = GetFrame())
        frame->Navigate(QString::fromLatin1(VIDEO_PLAYER_PAGE), QVariant::fromValue(params));
}

// ---- Width states, the pivot and back -------------------------------------------------------------

void PlaylistsPage::gridRoot_Loaded()
{
    // The constructor subscribes the same handler to the state group. The handler compares each
    // state with the last one it applied, so a second call for the same state does nothing.
    StartWindowWidthStates(
        _visualstategroupWindowWidth,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); },
        QStringLiteral("The playlists page"));
}

void PlaylistsPage::gridviewPlaylistVideos_Loaded(QQuickItem* grid)
{
    // The grid may load after the width state was applied and would have missed its item set, so
    // it is given here.
    VideoGrid::ApplyItemSet(grid, _visualstategroupWindowWidth.CurrentState() == NARROW_STATE);
}

void PlaylistsPage::gridviewPlaylistVideos_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

void PlaylistsPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // Applying a state resets the pivot and the selection, so a repeated report must not get past
    // this point.
    if (e.NewState == _lastWindowState)
        return;
    // Opening a playlist in the narrow state puts its name in the title; a change of layout
    // returns to the list and so to the page's own title.
    SetTitle(PageTitle);
    const bool narrow = e.NewState == NARROW_STATE;
    if (VisualRoot())
        VideoGrid::ApplyItemSet(qobject_cast<QQuickItem*>(FindName(QStringLiteral("gridviewPlaylistVideos"))), narrow);
    if (narrow) {
        // The video area becomes the pivot's second page; the list takes item clicks.
        SetPivotSelectedIndex(0);
        SetPivotPageCount(2);
        // Unbound before the selection is cleared, so that clearing it does not run the selection
        // handler.
        SetIsListSelectionBound(false);
        SetSelectedPlaylist(nullptr);
    } else {
        // The index goes back to 0 before the page count drops to 1; the other way round, index 1
        // would for a moment point past the last page.
        SetPivotSelectedIndex(0);
        SetPivotPageCount(1);
        // Switched off while the first playlist is selected, so SetSelectedPlaylist starts no
        // load. The load is started once, by the explicit call after the binding is on again.
        _isListSelectionBound = false;
        SetSelectedPlaylist(_playlists.isEmpty() ? nullptr : _playlists.at(0));
        // Binding the selection selects that row, which loads its videos.
        SetIsListSelectionBound(true);
        if (_selectedPlaylist)
            listviewPlaylists_SelectionChanged(1);
    }
    _lastWindowState = e.NewState;
}

// Notifies on each call but runs the reported handler only when the index really changes.
void PlaylistsPage::SetPivotSelectedIndex(int index)
{
    const bool changed = index != _pivotSelectedIndex;
    _pivotSelectedIndex = index;
    OnPropertyChanged(QStringLiteral("PivotSelectedIndex"));
    if (changed)
        pivotVirtualFrame_SelectionReported(index);
}

void PlaylistsPage::pivotVirtualFrame_SelectionReported(int index)
{
    _pivotSelectedIndex = index;
    // Page 0, the list, shows the app bar and has nothing to go back to; page 1, the videos, is
    // the reverse.
    SetCanGoBack(index > 0);
    SetIsTopAppBarVisible(index == 0);
}

void PlaylistsPage::buttonBack_Click()
{
    // In the narrow state "back" leads from the videos to the list within the page; in the wide
    // state it leaves the page through the frame.
    if (_visualstategroupWindowWidth.CurrentState() == NARROW_STATE) {
        SetTitle(PageTitle);
        SetPivotSelectedIndex(0);
        // Needed when the pivot is already at 0: the setter then skips the handler that would
        // otherwise clear this.
        SetCanGoBack(false);
    } else {
        Frame* frame = GetFrame();
        if (frame && frame->CanGoBack())
            frame->GoBack();
        // Asked again because the frame's history has changed; without a frame the result is
        // false.
        SetCanGoBack(frame && frame->CanGoBack());
    }
}

void PlaylistsPage::PlaylistsPage_BackRequested(BackRequestedEventArgs& e)
{
    // An unhandled request is left to other subscribers. Handled is set before acting, so they can
    // see that this page has taken it.
    if (!_canGoBack)
        return;
    e.Handled = true;
    buttonBack_Click();
}

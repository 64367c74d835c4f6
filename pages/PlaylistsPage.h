#pragma once
// The playlists page of the main page's content frame: the signed-in user's favourites and
// playlists in `listviewPlaylists`, and the videos of the one picked in `gridviewPlaylistVideos`.
// Wide, the two stand side by side and the list's single selection is bound to
// SelectedPlaylist; narrow, they are the two pages of `pivotVirtualFrame` and the list takes
// item clicks. The page holds what the layout shows of that (IsListSelectionBound,
// PivotPageCount, PivotSelectedIndex, IsTopAppBarVisible), so its logic runs headless: while
// the selection is bound, a change of SelectedPlaylist raises the list's selection change here.
//
// Each of the two lists is owned by its newest load: starting one cancels the one before it,
// which then adds nothing, sets no flag and shows no dialog. Handlers act on the playlist and
// video they were given, held across their waits. Coroutines hold the page by QPointer; their
// ...Async forms are what the handlers run and what tests await.
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "foundation/ObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "pages/PlaylistsPageDialog.h"
#include "pages/VideoGrid.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Event.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/Playlist.h"
#include "records/UserLoginDetail.h"
#include "records/Video.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class BackRequestedEventArgs;
class KeyEventArgs;
class PlaylistServices;

class PlaylistsPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(QString, Title, _title)
    PEMBERLUX_PAGE_PROPERTY(bool, CanGoBack, _canGoBack)
    PEMBERLUX_PAGE_PROPERTY(bool, IsContentReady, _isContentReady)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountPlaylists, _busyCountPlaylists)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountPlaylistVideos, _busyCountPlaylistVideos)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySelectedPlaylistVideos, _emptySelectedPlaylistVideos)
    Q_PROPERTY(QAbstractListModel* Playlists READ PlaylistsModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* SelectedPlaylistVideos READ SelectedPlaylistVideosModel CONSTANT)
    Q_PROPERTY(Playlist* SelectedPlaylist READ SelectedPlaylistObject NOTIFY SelectedPlaylistChanged)
    // The row of SelectedPlaylist in Playlists, -1 for none: what the bound list shows selected.
    Q_PROPERTY(int SelectedPlaylistIndex READ SelectedPlaylistIndex NOTIFY SelectedPlaylistChanged)
    // listviewPlaylists: single selection bound to SelectedPlaylist (wide), or item clicks.
    PEMBERLUX_PAGE_PROPERTY(bool, IsListSelectionBound, _isListSelectionBound)
    // pivotVirtualFrame: 1 page wide, 2 narrow (the video area being the second), and the
    // page it shows.
    PEMBERLUX_PAGE_PROPERTY(int, PivotPageCount, _pivotPageCount)
    Q_PROPERTY(int PivotSelectedIndex READ PivotSelectedIndex NOTIFY PivotSelectedIndexChanged)
    PEMBERLUX_PAGE_PROPERTY(bool, IsTopAppBarVisible, _isTopAppBarVisible)
    // flyoutAddPlaylist and its textboxNewPlaylist.
    PEMBERLUX_PAGE_PROPERTY(bool, IsAddPlaylistFlyoutOpen, _isAddPlaylistFlyoutOpen)
    PEMBERLUX_PAGE_PROPERTY(QString, NewPlaylist, _newPlaylist)
    Q_PROPERTY(QString newPlaylist READ NewPlaylist WRITE SetNewPlaylist NOTIFY NewPlaylistChanged)
    // textboxNewPlaylistName of the rename dialog.
    PEMBERLUX_PAGE_PROPERTY(QString, NewPlaylistName, _newPlaylistName)
    Q_PROPERTY(QString newPlaylistName READ NewPlaylistName WRITE SetNewPlaylistName NOTIFY NewPlaylistNameChanged)
    // The share dialog: pivotShareDialogContents' page (0 waiting, 1 the link, 2 the error),
    // textboxShareURL and fonticonURLCopied.
    Q_PROPERTY(int ShareDialogSelectedIndex READ ShareDialogSelectedIndex NOTIFY ShareDialogSelectedIndexChanged)
    PEMBERLUX_PAGE_PROPERTY(QString, ShareURL, _shareURL)
    PEMBERLUX_PAGE_PROPERTY(bool, IsURLCopied, _isURLCopied)
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    Q_PROPERTY(DownloadContentDialog* contentdialogDownload READ contentdialogDownload CONSTANT)
    Q_PROPERTY(ShareVideoContentDialog* contentdialogShareVideo READ contentdialogShareVideo CONSTANT)
    Q_PROPERTY(PlaylistsPageDialog* contentdialogRenamePlaylist READ contentdialogRenamePlaylist CONSTANT)
    Q_PROPERTY(PlaylistsPageDialog* contentdialogSharePlaylist READ contentdialogSharePlaylist CONSTANT)

public:
    static const QString PageTitle;
    static constexpr const char* VIDEO_PLAYER_PAGE = "VideoPlayerPage";
    // Item height = item width / this, for the wrap grid of the wide layout.
    static constexpr double ITEM_WIDTH_TO_HEIGHT = 4.5;
    static const QString FETCH_PLAYLISTS_FAILED;
    static const QString FETCH_VIDEOS_FAILED;
    static const QString CREATE_FAILED;
    static const QString RENAME_FAILED;
    static const QString DELETE_FAILED;
    static const QString REMOVE_FAILED;
    static const QString SERVER_RESPONSE_ERROR;

    // Reads the cached sign-in record; without one the page builds nothing further.
    explicit PlaylistsPage(AppContext& context, QObject* parent = nullptr);
    ~PlaylistsPage() override;

    ObservableCollection<std::shared_ptr<Playlist>>& Playlists() { return _playlists; }
    QAbstractListModel* PlaylistsModel() { return &_playlists; }
    ObservableCollection<std::shared_ptr<Video>>& SelectedPlaylistVideos() { return _selectedPlaylistVideos; }
    QAbstractListModel* SelectedPlaylistVideosModel() { return &_selectedPlaylistVideos; }
    const std::shared_ptr<Playlist>& SelectedPlaylist() const { return _selectedPlaylist; }
    Playlist* SelectedPlaylistObject() const { return _selectedPlaylist.get(); }
    // Stores and notifies; while the list's selection is bound, a change of the row raises
    // listviewPlaylists_SelectionChanged, as the bound list does.
    void SetSelectedPlaylist(std::shared_ptr<Playlist> playlist);
    int SelectedPlaylistIndex() const;
    int PivotSelectedIndex() const { return _pivotSelectedIndex; }
    // Moves pivotVirtualFrame and runs its selection handler when the page changes.
    void SetPivotSelectedIndex(int index);
    int ShareDialogSelectedIndex() const { return _shareDialogSelectedIndex; }
    void SetShareDialogSelectedIndex(int index);
    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    DownloadContentDialog* contentdialogDownload() const { return _contentdialogDownload; }
    ShareVideoContentDialog* contentdialogShareVideo() const { return _contentdialogShareVideo; }
    PlaylistsPageDialog* contentdialogRenamePlaylist() const { return _contentdialogRenamePlaylist; }
    PlaylistsPageDialog* contentdialogSharePlaylist() const { return _contentdialogSharePlaylist; }

    // The commands of a row; each call makes a new command bound to that row's record (a
    // RelayCommand's action does not take the command parameter).
    std::shared_ptr<RelayCommand> SharePlaylistCommand(const std::shared_ptr<Playlist>& playlist);
    std::shared_ptr<RelayCommand> RenamePlaylistCommand(const std::shared_ptr<Playlist>& playlist);
    std::shared_ptr<RelayCommand> DeletePlaylistCommand(const std::shared_ptr<Playlist>& playlist);
    std::shared_ptr<RelayCommand> RemoveFromPlaylistCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> DownloadCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> ShareCommand(const std::shared_ptr<Video>& video);

    // Reloads the videos of SelectedPlaylist (nothing without one); reports no failure itself.
    QCoro::Task<void> RefreshContent();

    // The layout's selection of `index` in the bound list (-1 for none).
    Q_INVOKABLE void listviewPlaylists_SelectionReported(int index);
    Q_INVOKABLE void listviewPlaylists_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewPlaylistVideos_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewPlaylistVideos_Loaded(QQuickItem* grid);
    Q_INVOKABLE void gridviewPlaylistVideos_SizeChanged(QQuickItem* grid, double newWidth);
    Q_INVOKABLE void pivotVirtualFrame_SelectionReported(int index);
    Q_INVOKABLE void flyoutAddPlaylist_Opened();
    Q_INVOKABLE void buttonCreatePlaylist_Click();
    // Returns whether the key was handled.
    Q_INVOKABLE bool textboxNewPlaylist_KeyUp(int key);
    void textboxNewPlaylist_KeyUp(KeyEventArgs& e);
    Q_INVOKABLE void buttonBack_Click();
    Q_INVOKABLE void buttonCopyURL_Click();
    Q_INVOKABLE void pivotShareDialogContents_SelectionReported(int index);
    // The page's layout has loaded: the width states start following the window.
    Q_INVOKABLE void gridRoot_Loaded();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);
    void PlaylistsPage_BackRequested(BackRequestedEventArgs& e);
    void listviewPlaylists_SelectionChanged(int addedCount);
    void contentdialogRenamePlaylist_Opened();
    void contentdialogRenamePlaylist_PrimaryButtonClick(ContentDialog* sender,
                                                        std::shared_ptr<ContentDialogButtonClickEventArgs> args);
    void contentdialogSharePlaylist_Opened();
    void contentdialogSharePlaylist_Closed();

    QCoro::Task<void> CreatePlaylistAsync();
    QCoro::Task<void> OpenPlaylistAsync(std::shared_ptr<Playlist> playlist);
    QCoro::Task<void> DeletePlaylistAsync(std::shared_ptr<Playlist> playlist);
    QCoro::Task<void> RemoveFromPlaylistAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> DownloadAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> ShareAsync(std::shared_ptr<Video> video);

signals:
    // The arrival's load of the playlists has ended (loaded, ignored, cancelled or skipped).
    void ArrivalFinished();
    // A load of a playlist's videos started by a selection or a click has ended.
    void VideosLoadFinished();
    // A rename, a deletion or a share request has ended.
    void RenameFinished();
    void DeleteFinished();
    void ShareFinished();
    // The rename dialog opened: its box selects all its text.
    void textboxNewPlaylistNameSelectAll();
    void PivotSelectedIndexChanged();
    void ShareDialogSelectedIndexChanged();
    void SelectedPlaylistChanged();
    void WindowWidthStateChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    enum Busy
    {
        BusyPlaylists = 1,
        BusyVideos = 2
    };
    enum class List
    {
        Playlists,
        Videos
    };
    using Attempt = std::function<QCoro::Task<void>(QPointer<PlaylistsPage>, CancellationToken)>;

    CancellationToken PageToken() const;
    std::shared_ptr<PlaylistServices> Services() const;
    void ChangeBusy(int which, int delta);
    // Cancels the list's running load and gives the new one its token (under the page's).
    CancellationToken NewLoad(List list);
    void ClearVideos();
    void DecoratePlaylists(int first, int last);
    VideoGrid::VideoDialogs Dialogs() const;

    // Runs `attempt` until it succeeds or the user ignores its failure ("Retry"/"Ignore"),
    // with the busy counters `busy` raised around each attempt; a cancelled load ends it.
    static QCoro::Task<bool> RetryLoop(QPointer<PlaylistsPage> page, List list, int busy, QString text,
                                       Attempt attempt);
    static QCoro::Task<void> LoadPlaylists(QPointer<PlaylistsPage> page, CancellationToken token,
                                           bool selectFirst);
    static QCoro::Task<void> LoadVideos(QPointer<PlaylistsPage> page, CancellationToken token);
    static QCoro::Task<void> RunArrive(QPointer<PlaylistsPage> page);
    static QCoro::Task<void> RunReloadPlaylists(QPointer<PlaylistsPage> page);
    static QCoro::Task<void> RunLoadSelected(QPointer<PlaylistsPage> page);
    static QCoro::Task<void> RunCreate(QPointer<PlaylistsPage> page);
    static QCoro::Task<void> CreateAttempt(QPointer<PlaylistsPage> page, CancellationToken token,
                                           std::shared_ptr<bool> created);
    static QCoro::Task<void> RunOpenPlaylist(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist);
    static QCoro::Task<void> RunRename(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist,
                                       QString newName);
    static QCoro::Task<void> RunShowRename(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist);
    static QCoro::Task<void> RunDelete(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist);
    static QCoro::Task<void> RunShowShare(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist);
    static QCoro::Task<void> RunShare(QPointer<PlaylistsPage> page, std::shared_ptr<Playlist> playlist,
                                      std::shared_ptr<CancellationTokenSource> source);
    static QCoro::Task<void> RunRemove(QPointer<PlaylistsPage> page, std::shared_ptr<Video> video);

    AppContext& _context;
    std::optional<::UserLoginDetail> _userLoginDetail;
    // Cancelled when the page is left; kept, cancelled, until the next arrival.
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    std::shared_ptr<CancellationTokenSource> _playlistsLoad;
    std::shared_ptr<CancellationTokenSource> _videosLoad;
    // The share dialog's request of its current opening.
    std::shared_ptr<CancellationTokenSource> _shareSource;
    std::shared_ptr<Playlist> _renameTarget;
    std::shared_ptr<Playlist> _shareTarget;
    QString _lastWindowState = QStringLiteral("Wide");
    EventToken _backRequestedToken = 0;

    QString _title;
    bool _canGoBack = false;
    bool _isContentReady = false;
    int _busyCountPlaylists = 0;
    int _busyCountPlaylistVideos = 0;
    bool _emptySelectedPlaylistVideos = false;
    bool _isListSelectionBound = true;
    int _pivotPageCount = 1;
    int _pivotSelectedIndex = 0;
    bool _isTopAppBarVisible = true;
    bool _isAddPlaylistFlyoutOpen = false;
    QString _newPlaylist;
    QString _newPlaylistName;
    int _shareDialogSelectedIndex = 0;
    QString _shareURL;
    bool _isURLCopied = false;
    ObservableCollection<std::shared_ptr<Playlist>> _playlists;
    ObservableCollection<std::shared_ptr<Video>> _selectedPlaylistVideos;
    std::shared_ptr<Playlist> _selectedPlaylist;
    VisualStateGroup _visualstategroupWindowWidth;
    QPointer<DownloadContentDialog> _contentdialogDownload;
    QPointer<ShareVideoContentDialog> _contentdialogShareVideo;
    QPointer<PlaylistsPageDialog> _contentdialogRenamePlaylist;
    QPointer<PlaylistsPageDialog> _contentdialogSharePlaylist;
};

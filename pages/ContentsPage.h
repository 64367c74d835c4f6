#pragma once
// The library contents page of the main page's content frame: one collection of the school
// (a library, the shared collection or the user's workspace) as a drill-down. Each level is a
// ContentsPageStack in PageBackStack, shown by the breadcrumb pivot with its own grid; the
// heading joins the levels' titles. A library's first level lists its categories, a category
// level its sub-categories and then its videos (with a sort choice), the workspace its videos.
//
// The grids are CategoryOrVideoGridView (Pemberlux.Components) over each level's
// IncrementalObservableCollection: the grid's canFetchMore/fetchMore ask for the next page, and
// each page comes from one of the level loaders here. Videos get their commands as they are
// added (VideoGrid::DecorateAdditions). The page stays in its frame's cache, so a return from the video player
// finds its levels as they were.
//
// Handlers that wait start a coroutine holding the page by QPointer; their ...Async forms are
// what the handlers run and what tests await. Without a window the breadcrumb pivot is the
// page's own selection (PivotSelectedIndex): the view reports what it shows through
// pivotSubfolderNavigationHistory_SelectionReported, as a test does in its place.
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "foundation/ObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "pages/ContentsPageParams.h"
#include "pages/ContentsPageStack.h"
#include "pages/SortBys.h"
#include "pages/VideoGrid.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Event.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/Category.h"
#include "records/Library.h"
#include "records/UserLoginDetail.h"
#include "records/Video.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class BackRequestedEventArgs;
class LibrariesServices;
class PendingCategories;

class ContentsPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(QString, Title, _title)
    PEMBERLUX_PAGE_PROPERTY(bool, CanGoBack, _canGoBack)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyLibrary, _emptyLibrary)
    PEMBERLUX_PAGE_PROPERTY(bool, HasTopAppBar, _hasTopAppBar)
    PEMBERLUX_PAGE_PROPERTY(QString, UsedSize, _usedSize)
    PEMBERLUX_PAGE_PROPERTY(QString, TotalSize, _totalSize)
    PEMBERLUX_PAGE_PROPERTY(double, UsedPercentage, _usedPercentage)
    Q_PROPERTY(QAbstractListModel* PageBackStack READ PageBackStackModel CONSTANT)
    // pivotSubfolderNavigationHistory: its selected level, and whether it is shown (it is
    // collapsed while a drill-down loads).
    PEMBERLUX_PAGE_PROPERTY(int, PivotSelectedIndex, _pivotSelectedIndex)
    PEMBERLUX_PAGE_PROPERTY(bool, IsNavigationHistoryVisible, _isNavigationHistoryVisible)
    // buttonBack is disabled while a back step waits for the pivot; it shows while there is a
    // level to go back to or a page behind this one.
    PEMBERLUX_PAGE_PROPERTY(bool, IsBackButtonEnabled, _isBackButtonEnabled)
    Q_PROPERTY(bool IsBackButtonVisible READ IsBackButtonVisible NOTIFY CanGoBackChanged)
    // pivotUsageInfo's page: 0 after a failure, 1 while the request runs, 2 with the usage.
    PEMBERLUX_PAGE_PROPERTY(int, UsageInfoSelectedIndex, _usageInfoSelectedIndex)
    // The foregrounds of progressbarUsageInfo and textblockUsageInfo; invalid for the default.
    PEMBERLUX_PAGE_PROPERTY(QColor, ProgressBarUsageForeground, _progressBarUsageForeground)
    PEMBERLUX_PAGE_PROPERTY(QColor, TextBlockUsageForeground, _textBlockUsageForeground)
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    Q_PROPERTY(DownloadContentDialog* contentdialogDownload READ contentdialogDownload CONSTANT)
    Q_PROPERTY(ShareVideoContentDialog* contentdialogShareVideo READ contentdialogShareVideo CONSTANT)
    Q_PROPERTY(
        AddToPlaylistContentDialog* contentdialogAddToPlaylist READ contentdialogAddToPlaylist CONSTANT)

public:
    using ContentsPageParams = ::ContentsPageParams;
    using ContentsPageStack = ::ContentsPageStack;
    using SortBys = ::SortBys;
    using LevelPointer = std::shared_ptr<ContentsPageStack>;

    static constexpr const char* VIDEO_PLAYER_PAGE = "VideoPlayerPage";
    static constexpr const char* GRID_VIEW_NAME = "gridviewCategoriesAndVideos";
    // The heading's separator: a space, the rightwards arrow, a space.
    static const QString TITLE_SEPARATOR;
    // Item height = item width / this, for the wrap grid of the wide layout.
    static constexpr double ITEM_WIDTH_TO_HEIGHT = 4.5;
    static constexpr double USAGE_WARNING_FRACTION = 0.9;

    // The sort lists of a shared-collection category (A) and of any other category (B).
    static QList<SortBys> SortByListA();
    static QList<SortBys> SortByListB();
    // Both present and equal, or both absent.
    static bool SameOptionalId(const std::optional<QUuid>& a, const std::optional<QUuid>& b);

    // Reads the cached sign-in record; without one the page builds nothing further.
    explicit ContentsPage(AppContext& context, QObject* parent = nullptr);
    ~ContentsPage() override;

    ObservableCollection<LevelPointer>& PageBackStack() { return _pageBackStack; }
    QAbstractListModel* PageBackStackModel() { return &_pageBackStack; }
    bool IsBackButtonVisible() const;
    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    DownloadContentDialog* contentdialogDownload() const { return _contentdialogDownload; }
    ShareVideoContentDialog* contentdialogShareVideo() const { return _contentdialogShareVideo; }
    AddToPlaylistContentDialog* contentdialogAddToPlaylist() const { return _contentdialogAddToPlaylist; }

    // The commands of a video's row; each call makes a new command that runs the handler for
    // that video (a RelayCommand's action does not take the command parameter).
    std::shared_ptr<RelayCommand> AddToPlaylistCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> DownloadCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> ShareCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> DeleteCommand(const std::shared_ptr<Video>& video);

    // The heading for the levels shown, followed by `newTitle` when it is not empty.
    QString CreateNavigationHistoryForTitle(const QString& newTitle) const;

    // Reloads the deepest level from page 1: the workspace, a library's categories or a
    // category's contents. Completes once the new list is in place; a failure of the library
    // list reaches the caller. NotSupportedException before any arrival.
    QCoro::Task<void> RefreshContent();
    // Empties the deepest level's list and nothing else; InvalidOperationException without a level.
    void ClearContent();

    Q_INVOKABLE void appbarbuttonRefresh_Click();
    Q_INVOKABLE void buttonBack_Click();
    Q_INVOKABLE void gridviewCategoriesAndVideos_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewCategoriesAndVideos_Loaded(QQuickItem* grid);
    Q_INVOKABLE void gridviewCategoriesAndVideos_SizeChanged(QQuickItem* grid, double newWidth);
    // The sort box of `boxLevel` changed its selection to `selectedIndex`, replacing
    // `removedCount` selected entries (none for the box's first selection).
    Q_INVOKABLE void comboboxSortBy_SelectionChanged(ContentsPageStack* boxLevel, int removedCount,
                                                     int selectedIndex);
    // What the breadcrumb pivot shows now, reported by its view.
    Q_INVOKABLE void pivotSubfolderNavigationHistory_SelectionReported(int selectedIndex);
    Q_INVOKABLE void flyoutUsageInfo_Opening();
    Q_INVOKABLE void progressbarUsageInfo_ValueChanged(double newValue);
    // The page's layout has loaded: the width states start following the window.
    Q_INVOKABLE void GridRoot_Loaded();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);
    void ContentsPage_BackRequested(BackRequestedEventArgs& e);

    QCoro::Task<void> DrillIntoCategoryAsync(std::shared_ptr<Category> category);
    QCoro::Task<void> AddToPlaylistAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> DownloadAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> ShareAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> DeleteVideoAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> UsageInfoAsync();
    QCoro::Task<void> RefreshButtonAsync();

signals:
    // The arrival's attempts have ended (loaded, ignored, cancelled or nothing to do).
    void ArrivalFinished();
    void WindowWidthStateChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    using Items = std::optional<QList<ContentsPageStack::Item>>;

    static bool IsActive(const QPointer<ContentsPage>& page) { return page; }
    CancellationToken PageToken() const;
    std::shared_ptr<LibrariesServices> Libraries() const;
    // The signed-in user's school; InvalidOperationException when the record has none.
    QUuid SchoolId() const;
    void RaiseBusy() { SetBusyCount(_busyCount + 1); }
    void LowerBusy() { SetBusyCount(_busyCount - 1); }
    void UpdateCanGoBack() { SetCanGoBack(_pageBackStack.size() > 1); }
    void AppendLevel(LevelPointer level);
    void ClearLevels();
    LevelPointer DeepestLevel() const;

    // The lists of the levels, each with its loader and the failure action of its kind.
    enum class FailureKind
    {
        Standard,
        Refresh
    };
    std::shared_ptr<ContentsPageStack::ItemList> RootList(std::shared_ptr<PendingCategories> categories,
                                                          FailureKind failure);
    std::shared_ptr<ContentsPageStack::ItemList> WorkspaceList(QUuid workspaceId, FailureKind failure);
    std::shared_ptr<ContentsPageStack::ItemList> CategoryList(std::shared_ptr<Category> category,
                                                              SortOrders order, bool forceRefresh,
                                                              FailureKind failure);
    std::shared_ptr<ContentsPageStack::ItemList> NewList(ContentsPageStack::ItemList::FuncGetMoreItems loader,
                                                         FailureKind failure);
    VideoGrid::VideoDialogs Dialogs() const;
    // The commands of a level's videos; a workspace video can also be deleted.
    VideoGrid::VideoMenu Menu(bool workspace);

    // Drill-down and the back step.
    void pivotSubfolderNavigationHistory_SelectionChanged();
    QQuickItem* PivotItemAt(int index) const;

    static QCoro::Task<void> Arrive(QPointer<ContentsPage> page, NavigationMode mode, QString parameter);
    static QCoro::Task<void> ProcessParam(QPointer<ContentsPage> page, ContentsPageParams params);
    static QCoro::Task<void> RunDrillIntoCategory(QPointer<ContentsPage> page,
                                                  std::shared_ptr<Category> category);
    static QCoro::Task<void> RunRefreshContent(QPointer<ContentsPage> page);
    static QCoro::Task<void> RunRefreshButton(QPointer<ContentsPage> page);
    static QCoro::Task<void> RunDeleteVideo(QPointer<ContentsPage> page, std::shared_ptr<Video> video);
    static QCoro::Task<void> RunUsageInfo(QPointer<ContentsPage> page);

    // The level loaders; the workspace and category loaders count as busy while they fetch.
    static QCoro::Task<Items> FetchWorkspace(QPointer<ContentsPage> page,
                                             std::shared_ptr<LibrariesServices> libraries, QUuid workspaceId,
                                             int pageNumber);
    static QCoro::Task<Items> FetchCategory(QPointer<ContentsPage> page,
                                            std::shared_ptr<LibrariesServices> libraries,
                                            std::shared_ptr<Category> category, SortOrders order,
                                            bool forceRefresh, int pageNumber);
    static QCoro::Task<Items> LoadRoot(std::shared_ptr<PendingCategories> categories, int pageNumber);
    static QCoro::Task<Items> LoadWorkspace(QPointer<ContentsPage> page,
                                            std::shared_ptr<LibrariesServices> libraries, QUuid workspaceId,
                                            int pageNumber);
    static QCoro::Task<Items> LoadCategory(QPointer<ContentsPage> page,
                                           std::shared_ptr<LibrariesServices> libraries,
                                           std::shared_ptr<Category> category, SortOrders order,
                                           bool forceRefresh, int pageNumber);

    AppContext& _context;
    std::optional<::UserLoginDetail> _userLoginDetail;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    // The token of the last source; still cancelled after the source was released.
    CancellationToken _pageToken;
    std::optional<ContentsPageParams::ParamType> _pageType;
    std::optional<QString> _lastWindowState;
    EventToken _backRequestedToken = 0;
    bool _pivotSelectionChangedConnected = false;

    QString _title = QStringLiteral("");
    bool _canGoBack = false;
    int _busyCount = 0;
    bool _emptyLibrary = false;
    bool _hasTopAppBar = false;
    QString _usedSize = QStringLiteral("");
    QString _totalSize = QStringLiteral("");
    double _usedPercentage = 0;
    int _pivotSelectedIndex = -1;
    bool _isNavigationHistoryVisible = true;
    bool _isBackButtonEnabled = true;
    int _usageInfoSelectedIndex = 1;
    QColor _progressBarUsageForeground;
    QColor _textBlockUsageForeground;
    ObservableCollection<LevelPointer> _pageBackStack;
    VisualStateGroup _visualstategroupWindowWidth;
    QPointer<DownloadContentDialog> _contentdialogDownload;
    QPointer<ShareVideoContentDialog> _contentdialogShareVideo;
    QPointer<AddToPlaylistContentDialog> _contentdialogAddToPlaylist;
};

#pragma once
// The search page of the main page's content frame: one term searched in each kind of
// collection the signed-in user may search, one tab each (a chosen library of the school, the
// shared collection, the workspace, recorded television in a chosen region, the offline
// videos). The main page's search box is the only way in; it names the term and the tab.
//
// The page stays in its frame's cache, so one instance serves every search made in the frame
// and keeps its lists for a return from the video player.
//
// The tab strip is the page's list of tabs (name, tag); SelectedSearchTab is a position in it
// as it stands. Each chooser is a list of items (text, tag) and a selection the page holds.
// Whenever a selection changes, by the user or by the page, the page runs that element's
// SelectionChanged handler, so the searches happen without a window too.
//
// Each tab's newest search owns its list: an older search of the same tab that ends later adds
// nothing, sets no flag and shows no dialog. An incremental list keeps the term, library and
// type it was made for. Coroutines hold the page by QPointer; the ...Async forms are what the
// handlers run and what tests await.
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "foundation/IncrementalObservableCollection.h"
#include "foundation/ObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "pages/SearchPageParams.h"
#include "pages/VideoGrid.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/Library.h"
#include "records/SearchLocalVideo.h"
#include "records/SkyvRegion.h"
#include "records/SkyvSearchVideo.h"
#include "records/UserLoginDetail.h"
#include "records/Video.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class DataTemplateSelector;

// One entry of a chooser or of the tab strip: what it shows and the number it carries.
struct SearchChoice
{
    QString Name;
    qint32 Tag = 0;
};

class SearchPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(QString, SearchTerm, _searchTerm)
    PEMBERLUX_PAGE_PROPERTY(bool, HasCommonryTab, _hasCommonryTab)
    PEMBERLUX_PAGE_PROPERTY(bool, HasWorkspaceTab, _hasWorkspaceTab)
    PEMBERLUX_PAGE_PROPERTY(bool, HasSkyvaultTab, _hasSkyvaultTab)
    PEMBERLUX_PAGE_PROPERTY(bool, HasLocalStorageTab, _hasLocalStorageTab)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySelectedLibrarySearchResults, _emptySelectedLibrarySearchResults)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyCommonrySearchResults, _emptyCommonrySearchResults)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyWorkspaceSearchResults, _emptyWorkspaceSearchResults)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySkyvSearchResults, _emptySkyvSearchResults)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyLocalStorageSearchResults, _emptyLocalStorageSearchResults)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountLibrary, _busyCountLibrary)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountCommonry, _busyCountCommonry)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountWorkspace, _busyCountWorkspace)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountSkyvault, _busyCountSkyvault)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountLocalStorage, _busyCountLocalStorage)
    // pivotSearchResults: the tabs as they stand ({name, tag} maps) and the selected position.
    Q_PROPERTY(QVariantList SearchTabs READ SearchTabsValue NOTIFY SearchTabsChanged)
    // The tabs as they stand, one bit per tag (1 << tag), and the tag of the selected one (0 for none).
    Q_PROPERTY(int SearchTabMask READ SearchTabMask NOTIFY SearchTabsChanged)
    Q_PROPERTY(int SelectedSearchTabTag READ SelectedSearchTabTag NOTIFY SelectedSearchTabChanged)
    Q_PROPERTY(int SelectedSearchTab READ SelectedSearchTab WRITE SetSelectedSearchTab NOTIFY SelectedSearchTabChanged)
    Q_PROPERTY(QAbstractListModel* Libraries READ LibrariesModel CONSTANT)
    Q_PROPERTY(int SelectedLibraryIndex READ SelectedLibraryIndex WRITE SetSelectedLibraryIndex NOTIFY SelectedLibraryChanged)
    Q_PROPERTY(QAbstractListModel* SkyvaultRegions READ SkyvaultRegionsModel CONSTANT)
    Q_PROPERTY(int SelectedSkyvaultRegionIndex READ SelectedSkyvaultRegionIndex WRITE SetSelectedSkyvaultRegionIndex
                   NOTIFY SelectedSkyvaultRegionChanged)
    // The four type choosers: their items' texts and the selected position of each.
    Q_PROPERTY(QStringList LibraryNames READ LibraryNames NOTIFY ChoosersChanged)
    Q_PROPERTY(QStringList SkyvaultRegionNames READ SkyvaultRegionNames NOTIFY ChoosersChanged)
    Q_PROPERTY(QStringList LibrarySearchTypeNames READ LibrarySearchTypeNames CONSTANT)
    Q_PROPERTY(QStringList SkyvaultSearchTypeNames READ SkyvaultSearchTypeNames CONSTANT)
    Q_PROPERTY(int LibrarySearchTypeIndex READ LibrarySearchTypeIndex WRITE SetLibrarySearchTypeIndex NOTIFY ChoosersChanged)
    Q_PROPERTY(int CommonrySearchTypeIndex READ CommonrySearchTypeIndex WRITE SetCommonrySearchTypeIndex NOTIFY ChoosersChanged)
    Q_PROPERTY(int WorkspaceSearchTypeIndex READ WorkspaceSearchTypeIndex WRITE SetWorkspaceSearchTypeIndex NOTIFY ChoosersChanged)
    Q_PROPERTY(int SkyvaultSearchTypeIndex READ SkyvaultSearchTypeIndex WRITE SetSkyvaultSearchTypeIndex NOTIFY ChoosersChanged)
    Q_PROPERTY(QAbstractListModel* SelectedLibrarySearchResults READ SelectedLibrarySearchResultsModel NOTIFY SelectedLibrarySearchResultsChanged)
    Q_PROPERTY(QAbstractListModel* CommonrySearchResults READ CommonrySearchResultsModel NOTIFY CommonrySearchResultsChanged)
    Q_PROPERTY(QAbstractListModel* WorkspaceSearchResults READ WorkspaceSearchResultsModel NOTIFY WorkspaceSearchResultsChanged)
    Q_PROPERTY(QAbstractListModel* SkyvSearchResults READ SkyvSearchResultsModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* LocalStorageSearchResults READ LocalStorageSearchResultsModel CONSTANT)
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    // The items panel and item template (or selector) keys each grid has applied, by grid name.
    Q_PROPERTY(QVariantMap GridItemSets READ GridItemSetsValue NOTIFY GridItemSetsChanged)
    Q_PROPERTY(DownloadContentDialog* contentdialogDownload READ contentdialogDownload CONSTANT)
    Q_PROPERTY(ShareVideoContentDialog* contentdialogShareVideo READ contentdialogShareVideo CONSTANT)
    Q_PROPERTY(AddToPlaylistContentDialog* contentdialogAddToPlaylist READ contentdialogAddToPlaylist CONSTANT)
    Q_PROPERTY(AddToWorkspaceContentDialog* contentdialogAddToWorkspace READ contentdialogAddToWorkspace CONSTANT)

public:
    using SearchPageParams = ::SearchPageParams;
    using VideoList = IncrementalObservableCollection<std::shared_ptr<Video>>;
    using SkyvList = ObservableCollection<std::shared_ptr<SkyvSearchVideo>>;
    using LocalList = ObservableCollection<std::shared_ptr<SearchLocalVideo>>;
    using LibraryList = ObservableCollection<std::shared_ptr<Library>>;
    using RegionList = AddToWorkspaceContentDialog::RegionList;

    static constexpr const char* VIDEO_PLAYER_PAGE = "VideoPlayerPage";
    static constexpr double ITEM_WIDTH_TO_HEIGHT = 4.5;
    static inline const QString LIBRARY_FAILED =
        QStringLiteral("We had trouble searching videos in Library, please try again.");
    static inline const QString COMMONRY_FAILED =
        QStringLiteral("We had trouble searching videos in Commonry, please try again.");
    static inline const QString WORKSPACE_FAILED =
        QStringLiteral("We had trouble searching videos in Workspace, please try again.");
    static inline const QString SKYVAULT_FAILED =
        QStringLiteral("We had trouble searching videos in TV, please try again.");
    static inline const QString LOCAL_STORAGE_FAILED =
        QStringLiteral("We had trouble searching videos in Local Storage, please try again.");
    // The five grids, in tab order.
    static const QStringList GRID_VIEWS;

    explicit SearchPage(AppContext& context, QObject* parent = nullptr);
    ~SearchPage() override;

    // The tab strip.
    const QList<SearchChoice>& SearchTabs() const { return _searchTabs; }
    QVariantList SearchTabsValue() const;
    int SelectedSearchTab() const { return _selectedSearchTab; }
    int SearchTabMask() const;
    int SelectedSearchTabTag() const;
    // The tab strip's click on the tab with that tag.
    Q_INVOKABLE void SelectSearchTabByTag(int tag)
    {
        if (const int position = TabPosition(tag); position >= 0)
            SetSelectedSearchTab(position);
    }
    // Runs pivotSearchResults_SelectionChanged when the position changes.
    void SetSelectedSearchTab(int value);

    LibraryList& Libraries() { return _libraries; }
    QAbstractListModel* LibrariesModel() { return &_libraries; }
    std::shared_ptr<Library> SelectedLibrary() const { return _selectedLibrary; }
    // Runs comboboxLibraries_SelectionChanged when the selection changes.
    void SetSelectedLibrary(std::shared_ptr<Library> library);
    int SelectedLibraryIndex() const;
    void SetSelectedLibraryIndex(int index);

    RegionList& SkyvaultRegions() { return _skyvaultRegions; }
    QAbstractListModel* SkyvaultRegionsModel() { return &_skyvaultRegions; }
    std::optional<SkyvRegion> SelectedSkyvaultRegion() const { return _selectedSkyvaultRegion; }
    // Runs comboboxRegions_SelectionChanged when the selection changes.
    void SetSelectedSkyvaultRegion(std::optional<SkyvRegion> region);
    int SelectedSkyvaultRegionIndex() const;
    void SetSelectedSkyvaultRegionIndex(int index);

    // The type choosers' items: tags are the match-type numbers. -1 selects nothing.
    static const QList<SearchChoice>& LibrarySearchTypes();
    static const QList<SearchChoice>& SkyvaultSearchTypes();
    static QStringList LibrarySearchTypeNames();
    QStringList LibraryNames() const;
    QStringList SkyvaultRegionNames() const;
    static QStringList SkyvaultSearchTypeNames();
    int LibrarySearchTypeIndex() const { return _librarySearchTypeIndex; }
    int CommonrySearchTypeIndex() const { return _commonrySearchTypeIndex; }
    int WorkspaceSearchTypeIndex() const { return _workspaceSearchTypeIndex; }
    int SkyvaultSearchTypeIndex() const { return _skyvaultSearchTypeIndex; }
    void SetLibrarySearchTypeIndex(int index);
    void SetCommonrySearchTypeIndex(int index);
    void SetWorkspaceSearchTypeIndex(int index);
    void SetSkyvaultSearchTypeIndex(int index);

    VideoList& SelectedLibrarySearchResults() const { return *_selectedLibrarySearchResults; }
    VideoList& CommonrySearchResults() const { return *_commonrySearchResults; }
    VideoList& WorkspaceSearchResults() const { return *_workspaceSearchResults; }
    SkyvList& SkyvSearchResults() { return _skyvSearchResults; }
    LocalList& LocalStorageSearchResults() { return _localStorageSearchResults; }
    QAbstractListModel* SelectedLibrarySearchResultsModel() const { return _selectedLibrarySearchResults.get(); }
    QAbstractListModel* CommonrySearchResultsModel() const { return _commonrySearchResults.get(); }
    QAbstractListModel* WorkspaceSearchResultsModel() const { return _workspaceSearchResults.get(); }
    QAbstractListModel* SkyvSearchResultsModel() { return &_skyvSearchResults; }
    QAbstractListModel* LocalStorageSearchResultsModel() { return &_localStorageSearchResults; }

    // The search history, newest last.
    QStringList SearchHistory() const { return _searchHistory; }

    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }
    QVariantMap GridItemSetsValue() const;
    DownloadContentDialog* contentdialogDownload() const { return _contentdialogDownload; }
    ShareVideoContentDialog* contentdialogShareVideo() const { return _contentdialogShareVideo; }
    AddToPlaylistContentDialog* contentdialogAddToPlaylist() const { return _contentdialogAddToPlaylist; }
    AddToWorkspaceContentDialog* contentdialogAddToWorkspace() const { return _contentdialogAddToWorkspace; }

    // The per-hit commands; each call builds a new command that runs the handler for that hit.
    std::shared_ptr<RelayCommand> AddToPlaylistCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> DownloadCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> ShareCommand(const std::shared_ptr<Video>& video);

    // The element handlers.
    Q_INVOKABLE void pivotSearchResults_SelectionChanged();
    Q_INVOKABLE void comboboxLibraries_SelectionChanged();
    Q_INVOKABLE void comboboxLibrarySearchType_SelectionChanged();
    Q_INVOKABLE void comboboxCommonrySearchType_SelectionChanged();
    Q_INVOKABLE void comboboxWorkspaceSearchType_SelectionChanged();
    Q_INVOKABLE void comboboxSkyvaultSearchType_SelectionChanged();
    Q_INVOKABLE void comboboxRegions_SelectionChanged();
    Q_INVOKABLE void buttonBack_Click();
    Q_INVOKABLE void gridviewLibrarySearchResults_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewCommonrySearchResults_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewWorkspaceSearchResults_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewSkyvSearchResults_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void gridviewLocalStorageSearchResults_ItemClick(QObject* clickedItem);
    // One of the five grids has loaded: it takes the item set of the current width state.
    Q_INVOKABLE void gridviewSearchResults_Loaded(QQuickItem* grid);
    // Any of the five grids: `grid` is its element, `newWidth` its new width.
    Q_INVOKABLE void gridviewSearchResults_SizeChanged(QQuickItem* grid, double newWidth);
    // The page's layout has loaded: the width states start following the window.
    Q_INVOKABLE void rootGrid_Loaded();
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);

    // The tab searches, as the handlers run them.
    void SearchSelectedLibrary();
    QCoro::Task<void> SearchCommonry();
    QCoro::Task<void> SearchWorkspace();
    QCoro::Task<void> SearchSkyvault();
    QCoro::Task<void> SearchLocalStorage();
    QCoro::Task<void> RunSelectedTabSearchAsync();
    QCoro::Task<void> OpenSkyvHitAsync(std::shared_ptr<SkyvSearchVideo> hit);
    QCoro::Task<void> AddToPlaylistAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> DownloadAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> ShareAsync(std::shared_ptr<Video> video);

signals:
    // The handling of a forward navigation has ended (searched, stopped or failed).
    void ArrivalFinished();
    // A tab's search has ended, by its tag (a list's first page is loaded separately).
    void SearchFinished(int tag);
    void SearchTabsChanged();
    void SelectedSearchTabChanged();
    void SelectedLibraryChanged();
    void SelectedSkyvaultRegionChanged();
    void ChoosersChanged();
    void SelectedLibrarySearchResultsChanged();
    void CommonrySearchResultsChanged();
    void WorkspaceSearchResultsChanged();
    void WindowWidthStateChanged();
    void GridItemSetsChanged();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    enum class Kind
    {
        Commonry,
        Workspace
    };
    struct GridItemSet
    {
        QString ItemsPanel;
        QString ItemTemplate;
    };

    CancellationToken PageToken() const;
    const ::LoginToken& Token() const;
    void RemoveTab(const QString& name);
    int TabPosition(qint32 tag) const;
    void SetChooser(int& field, int index, int count, void (SearchPage::*handler)());
    std::shared_ptr<VideoList> NewList(Kind kind, QString term, std::shared_ptr<Library> library,
                                       QList<std::shared_ptr<Library>> libraries, qint32 type);
    std::shared_ptr<VideoList> NewLibraryList(QString term, std::shared_ptr<Library> library, qint32 type);
    // A list of a library-kind tab: its failure text and the flag its empty first page sets.
    std::shared_ptr<VideoList> NewSearchList(VideoList::FuncGetMoreItems loader, QString failure,
                                             void (SearchPage::*setEmpty)(const bool&));
    VideoGrid::VideoDialogs Dialogs() const;
    void OpenVideo(QObject* clickedItem);
    void ApplyItemSets(bool narrow);
    // Gives the grids of the page's layout the item sets last chosen.
    void ApplyItemSetsToGrids();
    void ApplyItemSet(QQuickItem* grid);

    static QCoro::Task<void> Arrive(QPointer<SearchPage> page, QString parameter);
    static QCoro::Task<void> BuildLibraries(QPointer<SearchPage> page);
    static QCoro::Task<void> BuildRegions(QPointer<SearchPage> page);
    static QCoro::Task<void> RunSelectedTabSearch(QPointer<SearchPage> page);
    static QCoro::Task<void> RunCollectionSearch(QPointer<SearchPage> page, Kind kind);
    static QCoro::Task<void> RunSkyvaultSearch(QPointer<SearchPage> page);
    static QCoro::Task<void> RunLocalStorageSearch(QPointer<SearchPage> page);
    static QCoro::Task<VideoList::Page> LoadPage(QPointer<SearchPage> page, const char* counter,
                                                 std::function<QCoro::Task<QList<std::shared_ptr<SearchVideo>>>(CancellationToken)> fetch);
    static QCoro::Task<void> RunOpenSkyvHit(QPointer<SearchPage> page, std::shared_ptr<SkyvSearchVideo> hit);

    AppContext& _context;
    std::optional<::UserLoginDetail> _userLoginDetail;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    QStringList _searchHistory;
    std::optional<QString> _lastWindowState;

    QList<SearchChoice> _searchTabs;
    int _selectedSearchTab = 0;
    LibraryList _libraries;
    std::shared_ptr<Library> _selectedLibrary;
    RegionList _skyvaultRegions;
    std::optional<SkyvRegion> _selectedSkyvaultRegion;
    int _librarySearchTypeIndex = 0;
    int _commonrySearchTypeIndex = 0;
    int _workspaceSearchTypeIndex = 0;
    int _skyvaultSearchTypeIndex = 0;
    // The generation of each tab's newest search, by tag.
    QHash<int, quint64> _searchGenerations;

    QString _searchTerm = QStringLiteral("");
    bool _hasCommonryTab = false;
    bool _hasWorkspaceTab = false;
    bool _hasSkyvaultTab = false;
    bool _hasLocalStorageTab = false;
    bool _emptySelectedLibrarySearchResults = false;
    bool _emptyCommonrySearchResults = false;
    bool _emptyWorkspaceSearchResults = false;
    bool _emptySkyvSearchResults = false;
    bool _emptyLocalStorageSearchResults = false;
    int _busyCountLibrary = 0;
    int _busyCountCommonry = 0;
    int _busyCountWorkspace = 0;
    int _busyCountSkyvault = 0;
    int _busyCountLocalStorage = 0;
    std::shared_ptr<VideoList> _selectedLibrarySearchResults;
    std::shared_ptr<VideoList> _commonrySearchResults;
    std::shared_ptr<VideoList> _workspaceSearchResults;
    SkyvList _skyvSearchResults;
    LocalList _localStorageSearchResults;
    QHash<QString, GridItemSet> _gridItemSets;
    // The template selectors of the grids, by the key of their template (or selector).
    QHash<QString, DataTemplateSelector*> _itemTemplateSelectors;
    VisualStateGroup _visualstategroupWindowWidth;
    QPointer<DownloadContentDialog> _contentdialogDownload;
    QPointer<ShareVideoContentDialog> _contentdialogShareVideo;
    QPointer<AddToPlaylistContentDialog> _contentdialogAddToPlaylist;
    QPointer<AddToWorkspaceContentDialog> _contentdialogAddToWorkspace;
};

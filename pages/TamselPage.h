/*
 * Declares the state and entry points through which a QML view drives curriculum browsing and
 * video search. The view reads Qt properties and calls invokables; these reach private handlers or
 * coroutines, whose outcome comes back through fields and change signals. Subjects, years, strands
 * and sub-strands are held as one list and one optional selection per level, and a search takes
 * its ids from such levels. Results live in two incremental lists, one for the school's libraries
 * and one for the shared collection, which can be swapped as whole objects. Work that waits does
 * so in static coroutines that hold the page weakly, so they have to check that it still exists
 * whenever they resume.
 */
#pragma once
// The curriculum browser of the main page's content frame: the region's curriculum, the home
// library's recently added videos, the subject -> year -> strand -> sub-strand cascade over
// the learning areas, and a search over the school's libraries and the shared collection
// whose results load page by page.
//
// Element state the code reads or sets (pivot indexes, box selections) lives here, named after
// its element. Changing it, from code or from the view, runs that element's handler once;
// setting the value it already has runs nothing, as a control does. Waiting handlers run as
// coroutines holding the page by QPointer; their ...Async forms are what tests await.
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "foundation/IncrementalObservableCollection.h"
#include "foundation/ObservableCollection.h"
#include "foundation/RelayCommand.h"
#include "pages/VideoGrid.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/CurriculumLearningAreasDictionary.h"
#include "records/CurriculumVideo.h"
#include "records/Library.h"
#include "records/UserLoginDetail.h"

#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <optional>
#include <qcoro/qcorotask.h>

// Forward declarations are enough here: the header uses these types just as a reference and as the
// target of a shared_ptr, so the source file has to include their full definitions.
class AppContext;
class TamselServices;

// QML knows this type so that it can read the properties and call the invokables, but it cannot
// create one: the constructor needs an AppContext reference that QML has no way to supply.
class TamselPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(bool, CanGoBack, _canGoBack)
    PEMBERLUX_PAGE_PROPERTY(bool, HasNoTabHeaders, _hasNoTabHeaders)
    PEMBERLUX_PAGE_PROPERTY(QString, TamselDescriptionRegionSpecific, _tamselDescriptionRegionSpecific)
    PEMBERLUX_PAGE_PROPERTY(bool, IsYearsComboBoxEnabled, _isYearsComboBoxEnabled)
    PEMBERLUX_PAGE_PROPERTY(bool, IsStrandsComboBoxEnabled, _isStrandsComboBoxEnabled)
    PEMBERLUX_PAGE_PROPERTY(bool, IsSubStrandsComboBoxEnabled, _isSubStrandsComboBoxEnabled)
    PEMBERLUX_PAGE_PROPERTY(bool, IsSearchButtonEnabled, _isSearchButtonEnabled)
    PEMBERLUX_PAGE_PROPERTY(bool, IsContentReady, _isContentReady)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountSearch, _busyCountSearch)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(bool, HasNoSearchResults, _hasNoSearchResults)
    PEMBERLUX_PAGE_PROPERTY(int, LibrariesSearchCount, _librariesSearchCount)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyAllLibrarySearchResults, _emptyAllLibrarySearchResults)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptySelectedLibrarySearchResults, _emptySelectedLibrarySearchResults)
    PEMBERLUX_PAGE_PROPERTY(int, CommonrySearchCount, _commonrySearchCount)
    PEMBERLUX_PAGE_PROPERTY(bool, EmptyCommonrySearchResults, _emptyCommonrySearchResults)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex NOTIFY PageIndexChanged)
    Q_PROPERTY(int pivotVirtualTamselSearchSelectedIndex READ pivotVirtualTamselSearchSelectedIndex WRITE
                   SetPivotVirtualTamselSearchSelectedIndex NOTIFY pivotVirtualTamselSearchSelectedIndexChanged)
    Q_PROPERTY(int pivotSearchResultsSelectedIndex READ pivotSearchResultsSelectedIndex WRITE
                   SetPivotSearchResultsSelectedIndex NOTIFY pivotSearchResultsSelectedIndexChanged)
    Q_PROPERTY(QString WindowWidthState READ WindowWidthState NOTIFY WindowWidthStateChanged)
    // What the view shows of the lists: the grids' models and the boxes' texts.
    Q_PROPERTY(QAbstractListModel* RecentlyAddedVideosModel READ RecentlyAddedVideosModel CONSTANT)
    Q_PROPERTY(QAbstractListModel* SelectedLibrarySearchResultsModel READ SelectedLibrarySearchResultsModel
                   NOTIFY SelectedLibrarySearchResultsChanged)
    Q_PROPERTY(QAbstractListModel* CommonrySearchResultsModel READ CommonrySearchResultsModel NOTIFY
                   CommonrySearchResultsChanged)
    Q_PROPERTY(QStringList SubjectNames READ SubjectNames NOTIFY SubjectNamesChanged)
    Q_PROPERTY(QStringList YearNames READ YearNames NOTIFY YearsChanged)
    Q_PROPERTY(QStringList StrandNames READ StrandNames NOTIFY StrandsChanged)
    Q_PROPERTY(QStringList SubStrandNames READ SubStrandNames NOTIFY SubStrandsChanged)
    Q_PROPERTY(QStringList SearchLibraryNames READ SearchLibraryNames NOTIFY SearchLibraryNamesChanged)
    Q_PROPERTY(int SelectedSubjectIndex READ SelectedSubjectIndex NOTIFY SelectedSubjectChanged)
    Q_PROPERTY(int SelectedYearIndex READ SelectedYearIndex NOTIFY SelectedYearChanged)
    Q_PROPERTY(int SelectedStrandIndex READ SelectedStrandIndex NOTIFY SelectedStrandChanged)
    Q_PROPERTY(int SelectedSubStrandIndex READ SelectedSubStrandIndex NOTIFY SelectedSubStrandChanged)
    Q_PROPERTY(int SelectedSearchLibraryIndex READ SelectedSearchLibraryIndex NOTIFY SelectedSearchLibraryChanged)

public:
    using VideoPointer = std::shared_ptr<CurriculumVideo>;
    using ResultList = IncrementalObservableCollection<VideoPointer>;
    using VideoList = ObservableCollection<VideoPointer>;
    using SubjectList = ObservableCollection<CurriculumSubject>;
    using YearList = ObservableCollection<CurriculumYear>;
    using StrandList = ObservableCollection<CurriculumStrand>;
    using SubStrandList = ObservableCollection<CurriculumSubStrand>;

    static constexpr const char* VIDEO_PLAYER_PAGE = "VideoPlayerPage";
    static constexpr double ITEM_WIDTH_TO_HEIGHT = 4.5;
    // Being const, the map cannot gain entries through a lookup: asking value() for a missing key
    // gives an empty QString, not an error. It is defined in one source file and built during
    // static initialisation, so other static initialisers must not depend on it.
    static const QMap<QString, QString> RegionalizedTamselDescriptions;

    // The context is kept by reference, not copied or owned, so it must outlive the page.
    explicit TamselPage(AppContext& context, QObject* parent = nullptr);
    ~TamselPage() override;

    int PageIndex() const { return _pageIndex; }
    // Selects that tab of pivotTamselContents; a new tab runs its handler.
    void SetPageIndex(const int& value);
    int pivotVirtualTamselSearchSelectedIndex() const { return _pivotVirtualTamselSearchSelectedIndex; }
    void SetPivotVirtualTamselSearchSelectedIndex(const int& value);
    int pivotSearchResultsSelectedIndex() const { return _pivotSearchResultsSelectedIndex; }
    void SetPivotSearchResultsSelectedIndex(const int& value);
    // Read straight from the group, with no copy kept in the page. A binding therefore notices a
    // new state once WindowWidthStateChanged is emitted, not through the group's change alone.
    QString WindowWidthState() const { return _visualstategroupWindowWidth.CurrentState(); }
    VisualStateGroup& visualstategroupWindowWidth() { return _visualstategroupWindowWidth; }

    // Points at a member that lives as long as the page, which is why the property can be
    // CONSTANT. Its contents may change, but the address never does.
    QAbstractListModel* RecentlyAddedVideosModel() { return &_recentlyAddedVideos; }
    // A raw pointer into a shared list: it does not keep the list alive. When another list takes
    // its place the property must notify, or the view would go on using the former model.
    QAbstractListModel* SelectedLibrarySearchResultsModel() const { return _selectedLibrarySearchResults.get(); }
    QAbstractListModel* CommonrySearchResultsModel() const { return _commonrySearchResults.get(); }
    // The names are returned by value and no field stores them, so a change to the subjects
    // reaches the view's box when SubjectNamesChanged is emitted. The other name lists depend on
    // their own signals in the same way.
    QStringList SubjectNames() const;
    QStringList YearNames() const;
    QStringList StrandNames() const;
    QStringList SubStrandNames() const;
    QStringList SearchLibraryNames() const;
    // The page stores the selected value, not its position, so the index has to be worked out from
    // the selection and the list it belongs to. These index properties have no WRITE; the view
    // changes a selection through the matching _Select call.
    int SelectedSubjectIndex() const;
    int SelectedYearIndex() const;
    int SelectedStrandIndex() const;
    int SelectedSubStrandIndex() const;
    int SelectedSearchLibraryIndex() const;

    VideoList& RecentlyAddedVideos() { return _recentlyAddedVideos; }
    SubjectList& Subjects() { return _subjects; }
    // Hands out shared ownership of the current list. A caller that keeps the pointer still has a
    // valid list after the page moves to another one, but then holds the former years, so fetch it
    // again after YearsChanged.
    std::shared_ptr<YearList> Years() const { return _years; }
    std::shared_ptr<StrandList> Strands() const { return _strands; }
    std::shared_ptr<SubStrandList> SubStrands() const { return _subStrands; }
    ObservableCollection<std::shared_ptr<Library>>& SearchLibraries() { return _searchLibraries; }
    std::shared_ptr<ResultList> SelectedLibrarySearchResults() const { return _selectedLibrarySearchResults; }
    std::shared_ptr<ResultList> CommonrySearchResults() const { return _commonrySearchResults; }

    // The cascade's selections; a new, non-null one runs its box's handler.
    std::optional<CurriculumSubject> SelectedSubject() const { return _selectedSubject; }
    // std::nullopt means no selection, the counterpart of -1 in the index-based calls.
    void SetSelectedSubject(std::optional<CurriculumSubject> value);
    std::optional<CurriculumYear> SelectedYear() const { return _selectedYear; }
    void SetSelectedYear(std::optional<CurriculumYear> value);
    std::optional<CurriculumStrand> SelectedStrand() const { return _selectedStrand; }
    void SetSelectedStrand(std::optional<CurriculumStrand> value);
    std::optional<CurriculumSubStrand> SelectedSubStrand() const { return _selectedSubStrand; }
    // The last level of the cascade: there is no further list to fill, and no private selection
    // handler is declared for it as there is for the subjects, years and strands.
    void SetSelectedSubStrand(std::optional<CurriculumSubStrand> value);
    std::shared_ptr<Library> SelectedSearchLibrary() const { return _selectedSearchLibrary; }
    void SetSelectedSearchLibrary(std::shared_ptr<Library> value);

    // Comes from a QPointer, so it is null before a dialog is assigned and again after that dialog
    // is destroyed. Check it before use, and again after any wait.
    DownloadContentDialog* contentdialogDownload() const { return _contentdialogDownload; }
    ShareVideoContentDialog* contentdialogShareVideo() const { return _contentdialogShareVideo; }
    AddToPlaylistContentDialog* contentdialogAddToPlaylist() const { return _contentdialogAddToPlaylist; }
    std::shared_ptr<RelayCommand> AddToPlaylistCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> DownloadCommand(const std::shared_ptr<Video>& video);
    std::shared_ptr<RelayCommand> ShareCommand(const std::shared_ptr<Video>& video);

    // Index-based forms of the box selections, for the view (-1 for none).
    Q_INVOKABLE void comboboxSubjects_Select(int index);
    // An index has meaning just for the list in place at the time of the call: after the years are
    // replaced, the same number can stand for another year.
    Q_INVOKABLE void comboboxYears_Select(int index);
    Q_INVOKABLE void comboboxStrands_Select(int index);
    Q_INVOKABLE void comboboxSubStrands_Select(int index);
    Q_INVOKABLE void comboboxLibraries_Select(int index);

    Q_INVOKABLE void gridviewRecentlyAdded_Loaded();
    Q_INVOKABLE void buttonSearch_Click();
    Q_INVOKABLE void buttonRetry_Click();
    Q_INVOKABLE void buttonBack_Click();
    // The item arrives as a plain QObject, so its real type has to be established before anything
    // specific to a video is read from it.
    Q_INVOKABLE void gridviewVideos_ItemClick(QObject* clickedItem);
    Q_INVOKABLE void GridRoot_Loaded();
    // A video grid was made or resized: its item set follows the width state.
    Q_INVOKABLE void gridviewVideos_Loaded(QQuickItem* grid);
    Q_INVOKABLE void gridviewVideos_SizeChanged(QQuickItem* grid, double newWidth);
    void visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e);

    QCoro::Task<void> LearningAreasAsync();
    QCoro::Task<void> RecentlyAddedAsync();
    QCoro::Task<void> SearchAsync();
    // The video is taken by value because a coroutine copies its parameters into its frame: that
    // copy keeps the video alive across each wait. A reference could dangle once the caller has
    // returned.
    QCoro::Task<void> AddToPlaylistAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> DownloadAsync(std::shared_ptr<Video> video);
    QCoro::Task<void> ShareAsync(std::shared_ptr<Video> video);

signals:
    void PageIndexChanged();
    void pivotVirtualTamselSearchSelectedIndexChanged();
    void pivotSearchResultsSelectedIndexChanged();
    void WindowWidthStateChanged();
    void SelectedSubjectChanged();
    void SelectedYearChanged();
    void SelectedStrandChanged();
    void SelectedSubStrandChanged();
    void SelectedSearchLibraryChanged();
    void YearsChanged();
    void SubjectNamesChanged();
    void SearchLibraryNamesChanged();
    void StrandsChanged();
    void SubStrandsChanged();
    void SelectedLibrarySearchResultsChanged();
    void CommonrySearchResultsChanged();
    // A learning-area load, a recently-added load or a search run has ended.
    void LearningAreasFinished();
    void RecentlyAddedFinished();
    void SearchFinished();

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

    // The view's pivot reports the tab it shows when it is made.
    Q_INVOKABLE void pivotTamselContents_SelectionChanged();

private:
    void pivotVirtualTamselSearch_SelectionChanged();
    void pivotSearchResults_SelectionChanged();
    void comboboxSubjects_SelectionChanged();
    void comboboxYears_SelectionChanged();
    void comboboxStrands_SelectionChanged();
    void comboboxLibraries_SelectionChanged();
    void SearchSelectedLibrary();
    void SearchCommonry();
    // Added videos are decorated (CurriculumVideos_CollectionChanged) by VideoGrid::LibraryMenu.
    VideoGrid::VideoDialogs Dialogs() const;
    // One builder serves both result lists; what differs is passed in: the loader that fetches a
    // page, the text for a failure, and the setter of the flag that marks that list as empty. The
    // setter must have exactly this signature, taking const bool&, to be accepted as the member
    // pointer.
    std::shared_ptr<ResultList> NewResults(ResultList::FuncGetMoreItems loader, QString failureText,
                                           void (TamselPage::*setEmpty)(const bool&));
    // Takes a whole new list instead of refilling the old one. List models are QObjects and cannot
    // be copied, so replacement means moving the pointer, and YearsChanged is what tells the view
    // to read the names again.
    void SetYears(std::shared_ptr<YearList> value);
    void SetStrands(std::shared_ptr<StrandList> value);
    void SetSubStrands(std::shared_ptr<SubStrandList> value);
    // Returns a token object of its own, not a reference into the page, so a coroutine can keep it
    // while the page may go away.
    CancellationToken PageToken() const;
    std::shared_ptr<TamselServices> Tamsel() const;

    // Static, so there is no implicit this to dangle after a wait. The QPointer is copied into the
    // coroutine's frame and turns null when the page is destroyed; test it after every co_await
    // before touching a member.
    static QCoro::Task<void> RunLearningAreas(QPointer<TamselPage> page);
    static QCoro::Task<void> RunRecentlyAdded(QPointer<TamselPage> page);
    static QCoro::Task<void> RunSearch(QPointer<TamselPage> page);
    // The ids are arguments, not read from the boxes at load time. A loader that binds them goes
    // on asking for pages of the search it was made for, even if the user has since picked another
    // year or strand.
    static QCoro::Task<ResultList::Page> LoadLibraryPage(QPointer<TamselPage> page, QUuid yearId,
                                                         QUuid strandId, QUuid subStrandId, int pageNumber);
    static QCoro::Task<ResultList::Page> LoadCommonryPage(QPointer<TamselPage> page, QUuid yearId,
                                                          QUuid strandId, QUuid subStrandId, int pageNumber);

    AppContext& _context;
    // The leading :: takes the type from the global scope, past any inherited member of the same
    // name. Empty until a login detail is stored.
    std::optional<::UserLoginDetail> _userLoginDetail;
    std::shared_ptr<CancellationTokenSource> _cancelTokenSource;
    CancellationToken _pageToken;
    // Empty means that no dictionary is held, which stays distinct from holding one that has no
    // entries.
    std::optional<CurriculumLearningAreasDictionary> _learningAreasDictionary;
    // Without a value no state has been recorded yet, which differs from a recorded empty name.
    std::optional<QString> _lastWindowState;
    // Held apart from _selectedYear, so assigning one does not change the other; the strand and
    // sub-strand below are paired with their box selections in the same way. Take care which of
    // the two a change is meant for.
    std::optional<CurriculumYear> _currentSelectedYear;
    std::optional<CurriculumStrand> _currentSelectedStrand;
    std::optional<CurriculumSubStrand> _currentSelectedSubStrand;
    // The run started last; an older run, resuming, only lowers its busy count.
    quint64 _searchRun = 0;
    bool _recentlyAddedLoading = false;

    // The outer pivot starts on its second tab, as indexes count from 0; the two inner pivots
    // start on their first.
    int _pageIndex = 1;
    int _pivotVirtualTamselSearchSelectedIndex = 0;
    int _pivotSearchResultsSelectedIndex = 0;
    bool _canGoBack = false;
    bool _hasNoTabHeaders = false;
    QString _tamselDescriptionRegionSpecific = QStringLiteral("");
    // The dependent boxes and the search button start disabled and must be enabled explicitly. The
    // subjects box has no such flag, being the head of the cascade.
    bool _isYearsComboBoxEnabled = false;
    bool _isStrandsComboBoxEnabled = false;
    bool _isSubStrandsComboBoxEnabled = false;
    bool _isSearchButtonEnabled = false;
    bool _isContentReady = false;
    // A count and not a bool, because runs can overlap. With two searches waiting it is 2; when
    // the older one ends it drops to 1 and the page still shows as busy. Each increment therefore
    // needs exactly one decrement, on failure and cancellation too.
    int _busyCountSearch = 0;
    int _busyCount = 0;
    // False does not mean that results exist, just that emptiness has not been established.
    // Starting false, like the other empty flags, it keeps a fresh page from claiming that a
    // search found nothing.
    bool _hasNoSearchResults = false;
    int _librariesSearchCount = 0;
    bool _emptyAllLibrarySearchResults = false;
    bool _emptySelectedLibrarySearchResults = false;
    int _commonrySearchCount = 0;
    bool _emptyCommonrySearchResults = false;

    VideoList _recentlyAddedVideos;
    // Held by value, unlike the years, strands and sub-strands: the list object stays the same and
    // its contents are changed in place.
    SubjectList _subjects;
    // Created empty, not left null, so the accessors and name lists have a list to work with
    // before anything is loaded. Setting a null pointer later would break that.
    std::shared_ptr<YearList> _years = std::make_shared<YearList>();
    std::shared_ptr<StrandList> _strands = std::make_shared<StrandList>();
    std::shared_ptr<SubStrandList> _subStrands = std::make_shared<SubStrandList>();
    std::optional<CurriculumSubject> _selectedSubject;
    std::optional<CurriculumYear> _selectedYear;
    std::optional<CurriculumStrand> _selectedStrand;
    std::optional<CurriculumSubStrand> _selectedSubStrand;
    ObservableCollection<std::shared_ptr<Library>> _searchLibraries;
    std::shared_ptr<Library> _selectedSearchLibrary;
    // Starts as an empty list without a loader passed to it, so the view has a model to bind to
    // before the first search.
    std::shared_ptr<ResultList> _selectedLibrarySearchResults = std::make_shared<ResultList>();
    std::shared_ptr<ResultList> _commonrySearchResults = std::make_shared<ResultList>();
    VisualStateGroup _visualstategroupWindowWidth;
    // The page does not own the dialogs through these pointers: a QPointer neither deletes its
    // target nor keeps it alive, it just becomes null when the dialog goes.
    QPointer<DownloadContentDialog> _contentdialogDownload;
    QPointer<ShareVideoContentDialog> _contentdialogShareVideo;
    QPointer<AddToPlaylistContentDialog> _contentdialogAddToPlaylist;
};

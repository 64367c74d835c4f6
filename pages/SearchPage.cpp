/*
 * Searches several sources for one term, a tab for each, and shows the hits in grids that follow
 * the window's width. Arrive loads libraries and regions, drops the tabs the user has no right to,
 * then sets the term, tab and library; setting a tab or chooser to a new value starts a search
 * itself. Library and collection searches swap in a new list that fetches its own pages, while
 * recorded television and local storage refill one lasting list. Counters in _searchGenerations,
 * one for each tab tag, let a search that waited find out whether a newer one has taken over.
 */
#include "pages/SearchPage.h"

#include "components/controls/ItemsPanel.h"
#include "components/selectors/DataTemplateSelector.h"
#include "components/selectors/GridViewSkyvSearchVideoItemTemplateSelector.h"
#include "components/selectors/GridViewSkyvSearchVideoItemTemplateSelector_Narrow.h"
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
#include "platform/ui/BusyScope.h"
#include "platform/ui/Frame.h"
#include "services/LibrariesServices.h"
#include "services/LocalStorageServices.h"
#include "services/SearchServices.h"
#include "services/SkyvaultServices.h"

#include <QJsonDocument>

namespace {

const QString NARROW_STATE = QStringLiteral("Narrow");
const QString WIDE_STATE = QStringLiteral("Wide");
const QString PIVOT_LIBRARIES = QStringLiteral("pivotitemLibraries");
const QString PIVOT_COMMONRY = QStringLiteral("pivotitemCommonry");
const QString PIVOT_WORKSPACE = QStringLiteral("pivotitemWorkspace");
const QString PIVOT_SKYV = QStringLiteral("pivotitemSkyv");
const QString PIVOT_LOCAL_STORAGE = QStringLiteral("pivotitemLocalStorage");

// The numbers serve in several places: Arrive casts the parameter's preferred tab to a tag,
// SearchTabMask uses them as bit positions, and _searchGenerations and SearchFinished are keyed by
// them. A change here has to match the PreferredSelectedTabs values.
constexpr int TAG_LIBRARIES = 1;
constexpr int TAG_COMMONRY = 2;
constexpr int TAG_WORKSPACE = 3;
constexpr int TAG_SKYVAULT = 4;
constexpr int TAG_LOCAL_STORAGE = 5;

// A dropped list may still be shown by a view until the view reads the new one.
template <class T> std::shared_ptr<T> Owned(T* object)
{
    return std::shared_ptr<T>(object, [](T* doomed) { doomed->deleteLater(); });
}

// The Library a Libraries parameter names: "null", text that is not a library and a library
// without an id name none.
std::optional<QUuid> ParamLibraryId(const SearchPageParams& params)
{
    if (params.PreferredSelectedTab != SearchPageParams::PreferredSelectedTabs::Libraries)
        return std::nullopt;
    // The shape is checked before the mapper runs, and text that cannot be read gives no library
    // instead of an exception, so a bad library part does not stop the arrival.
    try {
        const QJsonDocument document = QJsonDocument::fromJson(params.Param.toUtf8());
        if (!document.isObject())
            return std::nullopt;
        const auto library = JsonMapper::Deserialize<std::shared_ptr<Library>>(params.Param.toUtf8());
        return library ? library->Id() : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A grid whose items all take one item template.
class SingleTemplateSelector : public DataTemplateSelector
{
public:
    SingleTemplateSelector(QString key, QObject* parent) : DataTemplateSelector(parent), _key(std::move(key)) {}
    QUrl SelectTemplateCore(const QVariant&, QObject*) const override { return FindTemplate(_key); }

private:
    QString _key;
};

} // namespace

// The order counts: ApplyItemSets picks out the recorded-television grid as entry 3 and the
// local-storage grid as entry 4.
const QStringList SearchPage::GRID_VIEWS = {
    QStringLiteral("gridviewLibrarySearchResults"), QStringLiteral("gridviewCommonrySearchResults"),
    QStringLiteral("gridviewWorkspaceSearchResults"), QStringLiteral("gridviewSkyvSearchResults"),
    QStringLiteral("gridviewLocalStorageSearchResults")};

// A chooser stores a position in this list and the search sends the Tag found there, so the names
// shown and the positions must stay in the same order. The shared collection and the workspace use
// this list too.
const QList<SearchChoice>& SearchPage::LibrarySearchTypes()
{
    static const QList<SearchChoice> types = {{QStringLiteral("All words"), qint32(SearchMatchType::All)},
                                              {QStringLiteral("Exact phrase"), qint32(SearchMatchType::Exact)},
                                              {QStringLiteral("Related"), qint32(SearchMatchType::Related)}};
    return types;
}

const QList<SearchChoice>& SearchPage::SkyvaultSearchTypes()
{
    static const QList<SearchChoice> types = {
        {QStringLiteral("Everything"), qint32(SkyvSearchMatchType::All)},
        {QStringLiteral("Title or description"), qint32(SkyvSearchMatchType::TitleDesc)},
        {QStringLiteral("Captions only"), qint32(SkyvSearchMatchType::Captions)}};
    return types;
}

QStringList SearchPage::LibrarySearchTypeNames()
{
    QStringList names;
    for (const SearchChoice& choice : LibrarySearchTypes())
        names.append(choice.Name);
    return names;
}

QStringList SearchPage::SkyvaultSearchTypeNames()
{
    QStringList names;
    for (const SearchChoice& choice : SkyvaultSearchTypes())
        names.append(choice.Name);
    return names;
}

QStringList SearchPage::LibraryNames() const
{
    QStringList names;
    for (const auto& library : _libraries)
        names.append(library->Name());
    return names;
}

QStringList SearchPage::SkyvaultRegionNames() const
{
    QStringList names;
    for (const SkyvRegion& region : _skyvaultRegions)
        names.append(region.Name);
    return names;
}

// All five tabs are present at first. BuildLibraries removes those the user has no right to, so a
// position in _searchTabs can change during the first arrival and code should look tabs up by tag.
SearchPage::SearchPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context),
      _searchTabs({{PIVOT_LIBRARIES, TAG_LIBRARIES},
                   {PIVOT_COMMONRY, TAG_COMMONRY},
                   {PIVOT_WORKSPACE, TAG_WORKSPACE},
                   {PIVOT_SKYV, TAG_SKYVAULT},
                   {PIVOT_LOCAL_STORAGE, TAG_LOCAL_STORAGE}}),
      _selectedLibrarySearchResults(Owned(new VideoList)), _commonrySearchResults(Owned(new VideoList)),
      _workspaceSearchResults(Owned(new VideoList)),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW_STATE, WIDE_STATE}, this)
{
    _userLoginDetail = _context.AppSettings().CachedUserLoginDetail();
    if (_userLoginDetail && _userLoginDetail->User) {
        const OnlineUser& user = *_userLoginDetail->User;
        SetHasCommonryTab(user.HasCommonry());
        SetHasWorkspaceTab(user.HasWorkspace());
        SetHasSkyvaultTab(user.HasSkyvault());
        // Local storage depends on no right of the account, only on there being a user.
        SetHasLocalStorageTab(true);
    }
    _contentdialogDownload = new DownloadContentDialog(_context, this);
    _contentdialogShareVideo = new ShareVideoContentDialog(_context, this);
    _contentdialogAddToPlaylist = new AddToPlaylistContentDialog(_context, this);
    _contentdialogAddToWorkspace = new AddToWorkspaceContentDialog(_context, this);
    for (const char* key : {"StandardSearchItemTemplate", "StandardSearchItemTemplate_Narrow",
                            "LocalStorageSearchItemTemplate", "LocalStorageSearchItemTemplate_Narrow"})
        _itemTemplateSelectors.insert(QString::fromLatin1(key), new SingleTemplateSelector(QString::fromLatin1(key), this));
    _itemTemplateSelectors.insert(QStringLiteral("itemtemplateselectorGridViewSkyvSearchVideo"),
                                  new GridViewSkyvSearchVideoItemTemplateSelector(this));
    _itemTemplateSelectors.insert(QStringLiteral("itemtemplateselectorGridViewSkyvSearchVideo_Narrow"),
                                  new GridViewSkyvSearchVideoItemTemplateSelector_Narrow(this));
    // Fills _gridItemSets for the wide layout, so a grid finds its entry as soon as it loads. The
    // width handler counts on this when it takes the wide state as the one before the first
    // change.
    ApplyItemSets(false);
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this, &SearchPage::WindowWidthStateChanged);
    _visualstategroupWindowWidth.CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    // The page is meant to be kept between visits; that is why Arrive tests whether the libraries
    // and regions are already there before it fetches them.
    SetNavigationCacheMode(NavigationCacheMode::Required);
}

SearchPage::~SearchPage()
{
    // The QML goes before the lists it shows.
    delete VisualRoot();
    for (ContentDialog* dialog : std::initializer_list<ContentDialog*>{
             _contentdialogDownload, _contentdialogShareVideo, _contentdialogAddToPlaylist, _contentdialogAddToWorkspace})
        if (dialog)
            dialog->Hide();
}

CancellationToken SearchPage::PageToken() const
{
    // Before the first navigation there is no source: nothing can be cancelled then.
    return _cancelTokenSource ? _cancelTokenSource->Token() : CancellationToken::None();
}

// Throws where there is no sign-in, so callers need no null test but must be ready for the
// exception. The library and collection searches log it, and the recorded-television search shows
// its failure dialog.
const ::LoginToken& SearchPage::Token() const
{
    if (!_userLoginDetail || !_userLoginDetail->LoginToken)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    return *_userLoginDetail->LoginToken;
}

// ---- The tab strip and the choosers ----------------------------------------------------------

QVariantList SearchPage::SearchTabsValue() const
{
    QVariantList tabs;
    for (const SearchChoice& tab : _searchTabs)
        tabs.append(QVariantMap{{QStringLiteral("name"), tab.Name}, {QStringLiteral("tag"), tab.Tag}});
    return tabs;
}

// One bit for each tab still present, at the position of its tag. With all five tabs that is 2 + 4
// + 8 + 16 + 32 = 62; without the shared collection, tag 2, it is 58. Bit 0 stays clear.
int SearchPage::SearchTabMask() const
{
    int mask = 0;
    for (const SearchChoice& tab : _searchTabs)
        mask |= 1 << tab.Tag;
    return mask;
}

// Gives 0 when no tab is selected, a number no tab has as its tag.
int SearchPage::SelectedSearchTabTag() const
{
    return _selectedSearchTab >= 0 && _selectedSearchTab < _searchTabs.size() ? _searchTabs.at(_selectedSearchTab).Tag : 0;
}

// The property change is announced even for an equal value, but the search starts only when the
// value differs. A caller that needs a search in either case has to start it itself, as Arrive
// does at its end.
void SearchPage::SetSelectedSearchTab(int value)
{
    const bool changed = value != _selectedSearchTab;
    _selectedSearchTab = value;
    OnPropertyChanged(QStringLiteral("SelectedSearchTab"));
    if (changed)
        pivotSearchResults_SelectionChanged();
}

int SearchPage::TabPosition(qint32 tag) const
{
    for (int position = 0; position < _searchTabs.size(); ++position)
        if (_searchTabs.at(position).Tag == tag)
            return position;
    return -1;
}

// Looks the tab up by name and stops after the first match; a name that is not there changes
// nothing, so a repeated call does no harm.
void SearchPage::RemoveTab(const QString& name)
{
    for (int position = 0; position < _searchTabs.size(); ++position) {
        if (_searchTabs.at(position).Name != name)
            continue;
        _searchTabs.removeAt(position);
        emit SearchTabsChanged();
        // The tab that was selected stays selected; one removed under it gives way to the first.
        if (position < _selectedSearchTab) {
            // Written straight to the field, because the same tab stays selected and must not be
            // searched again. With position 3 selected, removing position 1 gives position 2,
            // which names the same tab as before.
            _selectedSearchTab -= 1;
            OnPropertyChanged(QStringLiteral("SelectedSearchTab"));
        } else if (position == _selectedSearchTab) {
            // Goes through the setter, so a selection that moves to a different position also
            // starts that tab's search. Without any tabs left the position is -1.
            SetSelectedSearchTab(_searchTabs.isEmpty() ? -1 : 0);
        }
        return;
    }
}

// Libraries are compared by pointer, so another object for the same library counts as a change.
// The field is set and announced before the handler runs, because the search it starts reads
// _selectedLibrary. Null clears the choice.
void SearchPage::SetSelectedLibrary(std::shared_ptr<Library> library)
{
    const bool changed = library != _selectedLibrary;
    _selectedLibrary = std::move(library);
    OnPropertyChanged(QStringLiteral("SelectedLibrary"));
    emit SelectedLibraryChanged();
    if (changed)
        comboboxLibraries_SelectionChanged();
}

int SearchPage::SelectedLibraryIndex() const
{
    return _selectedLibrary ? int(_libraries.indexOf(_selectedLibrary)) : -1;
}

void SearchPage::SetSelectedLibraryIndex(int index)
{
    SetSelectedLibrary(index >= 0 && index < _libraries.size() ? _libraries.at(index) : nullptr);
}

void SearchPage::SetSelectedSkyvaultRegion(std::optional<SkyvRegion> region)
{
    // Regions are held by value, so they are compared by Id and Code. The last part is reached
    // only when both sides are set or both are empty, and the test of region rules out the empty
    // case before anything is dereferenced.
    const bool changed = region.has_value() != _selectedSkyvaultRegion.has_value() ||
                         (region && (region->Id != _selectedSkyvaultRegion->Id || region->Code != _selectedSkyvaultRegion->Code));
    _selectedSkyvaultRegion = std::move(region);
    OnPropertyChanged(QStringLiteral("SelectedSkyvaultRegion"));
    emit SelectedSkyvaultRegionChanged();
    if (changed)
        comboboxRegions_SelectionChanged();
}

// Searches by Id and Code because the selection is a copy, not a pointer into the list. A
// selection that is not in the list gives -1, like no selection at all.
int SearchPage::SelectedSkyvaultRegionIndex() const
{
    if (!_selectedSkyvaultRegion)
        return -1;
    for (int index = 0; index < _skyvaultRegions.size(); ++index)
        if (_skyvaultRegions.at(index).Id == _selectedSkyvaultRegion->Id &&
            _skyvaultRegions.at(index).Code == _selectedSkyvaultRegion->Code)
            return index;
    return -1;
}

void SearchPage::SetSelectedSkyvaultRegionIndex(int index)
{
    SetSelectedSkyvaultRegion(index >= 0 && index < _skyvaultRegions.size()
                                  ? std::optional<SkyvRegion>(_skyvaultRegions.at(index))
                                  : std::nullopt);
}

void SearchPage::SetChooser(int& field, int index, int count, void (SearchPage::*handler)())
{
    // Anything outside the list becomes -1, no choice: with three choices, 3 and -5 both end as
    // -1. The searches do not run without a type, so the handler may be called with -1 in the
    // field.
    const int value = index >= 0 && index < count ? index : -1;
    const bool changed = value != field;
    field = value;
    // Sent even for an unchanged value, so a view that asked for a position out of range reads
    // back the one that was stored.
    emit ChoosersChanged();
    if (changed)
        (this->*handler)();
}

void SearchPage::SetLibrarySearchTypeIndex(int index)
{
    SetChooser(_librarySearchTypeIndex, index, int(LibrarySearchTypes().size()),
               &SearchPage::comboboxLibrarySearchType_SelectionChanged);
}

void SearchPage::SetCommonrySearchTypeIndex(int index)
{
    SetChooser(_commonrySearchTypeIndex, index, int(LibrarySearchTypes().size()),
               &SearchPage::comboboxCommonrySearchType_SelectionChanged);
}

void SearchPage::SetWorkspaceSearchTypeIndex(int index)
{
    SetChooser(_workspaceSearchTypeIndex, index, int(LibrarySearchTypes().size()),
               &SearchPage::comboboxWorkspaceSearchType_SelectionChanged);
}

void SearchPage::SetSkyvaultSearchTypeIndex(int index)
{
    SetChooser(_skyvaultSearchTypeIndex, index, int(SkyvaultSearchTypes().size()),
               &SearchPage::comboboxSkyvaultSearchType_SelectionChanged);
}

void SearchPage::comboboxLibraries_SelectionChanged()
{
    SearchSelectedLibrary();
}

void SearchPage::comboboxLibrarySearchType_SelectionChanged()
{
    SearchSelectedLibrary();
}

void SearchPage::comboboxCommonrySearchType_SelectionChanged()
{
    Tasks::RunDetached(SearchCommonry(), QStringLiteral("searching the shared collection"));
}

void SearchPage::comboboxWorkspaceSearchType_SelectionChanged()
{
    Tasks::RunDetached(SearchWorkspace(), QStringLiteral("searching the workspace"));
}

void SearchPage::comboboxSkyvaultSearchType_SelectionChanged()
{
    Tasks::RunDetached(SearchSkyvault(), QStringLiteral("searching recorded television"));
}

void SearchPage::comboboxRegions_SelectionChanged()
{
    Tasks::RunDetached(SearchSkyvault(), QStringLiteral("searching recorded television"));
}

// ---- Arrival, the back button and leaving ------------------------------------------------------

void SearchPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    // Coming back keeps the term, the tab, the hits and the cancellation source as they were; no
    // search is run.
    if (e.Mode == NavigationMode::Back)
        return;
    // The source before keeps serving the requests that hold its token.
    _cancelTokenSource = std::make_shared<CancellationTokenSource>();
    Tasks::RunDetached(Arrive(QPointer<SearchPage>(this), e.Parameter.toString()), QStringLiteral("opening a search"));
}

void SearchPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    // Stepping back from one search to another must leave the source usable, so only a step back
    // to a different kind of page cancels. Going forward, to the player for instance, cancels
    // nothing either.
    const bool toSearchPage = e.SourcePageType == &SearchPage::staticMetaObject;
    // Cancelled, not released: later searches of the page find it cancelled.
    if (e.Mode == NavigationMode::Back && !toSearchPage && _cancelTokenSource)
        _cancelTokenSource->Cancel();
}

// The order matters. Libraries come first because loading them also settles which tabs remain; the
// preferred tab's position is looked up after that. Each wait is followed by a test of the page.
// An exception ends the arrival with a log line, and ArrivalFinished is still sent as long as the
// page exists.
QCoro::Task<void> SearchPage::Arrive(QPointer<SearchPage> page, QString parameter)
{
    try {
        if (page && page->_libraries.isEmpty())
            co_await BuildLibraries(page);
        const std::shared_ptr<CancellationTokenSource> signedIn = App::CancelTokenSourceUserLoggedIn();
        // If the sign-in's own source has been cancelled, the arrival stops here, before the term
        // or the history changes.
        if (!page || (signedIn && signedIn->IsCancellationRequested()))
            throw OperationCanceledException();
        if (page->_userLoginDetail && page->_userLoginDetail->User && page->_userLoginDetail->User->HasSkyvault()) {
            if (page->_skyvaultRegions.isEmpty())
                co_await BuildRegions(page);
            if (!page)
                throw OperationCanceledException();
            // Reached without a choice when no saved region matched; the first region then stands
            // in, so the tab can search without the user choosing one.
            if (!page->_selectedSkyvaultRegion && !page->_skyvaultRegions.isEmpty())
                page->SetSelectedSkyvaultRegion(page->_skyvaultRegions.at(0));
        }
        // The whole parameter is read before anything changes.
        const auto params = JsonMapper::Deserialize<SearchPageParams>(parameter.toUtf8());
        const std::optional<QUuid> libraryId = ParamLibraryId(params);
        // Set before the tab and the library, because changing either of those starts a search
        // that reads _searchTerm.
        page->SetSearchTerm(params.QueryText);
        // One entry for each arrival, repeated terms included; the back button steps through
        // these.
        page->_searchHistory.append(page->_searchTerm);
        if (params.PreferredSelectedTab != SearchPageParams::PreferredSelectedTabs::Default) {
            // A tab removed for lack of a right leaves the selection as it is.
            const int position = page->TabPosition(qint32(params.PreferredSelectedTab));
            if (position >= 0)
                page->SetSelectedSearchTab(position);
        }
        if (libraryId && page) {
            for (const auto& library : page->_libraries) {
                // The wanted id is known to be set here, so a library without an id cannot match
                // it.
                if (library->Id() == libraryId) {
                    page->SetSelectedLibrary(library);
                    break;
                }
            }
        }
        if (page)
            co_await RunSelectedTabSearch(page);
    } catch (const std::exception& error) {
        qInfo("A search navigation ended early: %s", error.what());
    }
    if (page)
        emit page->ArrivalFinished();
}

// Adds to _libraries only after the fetch has succeeded, so a failed fetch leaves the list empty
// and the next arrival that is not a step back tries again. A failure also skips the removal of
// tabs below. A user without a school gets no libraries, but the tabs are still sorted out.
QCoro::Task<void> SearchPage::BuildLibraries(QPointer<SearchPage> page)
{
    const std::shared_ptr<LibrariesServices> libraries = page->_context.GetLibrariesServices(page->Token());
    const auto& user = page->_userLoginDetail->User;
    if (user && user->SchoolId()) {
        const std::shared_ptr<CancellationTokenSource> signedIn = App::CancelTokenSourceUserLoggedIn();
        // The sign-in's token, not the page's: leaving the page does not cancel this fetch.
        const CancellationToken token = signedIn ? signedIn->Token() : CancellationToken::None();
        const QUuid schoolId = *user->SchoolId();
        const auto fetched = co_await libraries->GetLibraries(token, schoolId, false);
        if (!page)
            co_return;
        const LibrariesServices::LibraryList all(fetched.begin(), fetched.end());
        // The home library goes in first, then hosted collections, then additional libraries.
        // RunSelectedTabSearch takes position 0 when nothing is chosen, so this order also decides
        // the default.
        if (const auto home = LibrariesServices::GetLibrary(all))
            page->_libraries.Add(home);
        for (const auto& hosted : LibrariesServices::GetHostedCollections(all))
            page->_libraries.Add(hosted);
        for (const auto& additional : LibrariesServices::GetAdditionalLibraries(all))
            page->_libraries.Add(additional);
        emit page->ChoosersChanged();
    }
    if (!user || !user->HasCommonry())
        page->RemoveTab(PIVOT_COMMONRY);
    if (!user || !user->HasWorkspace())
        page->RemoveTab(PIVOT_WORKSPACE);
    if (!user || !user->HasSkyvault())
        page->RemoveTab(PIVOT_SKYV);
}

// Handles its own failures: they are logged and not passed on, so the arrival continues without
// regions. The list is then still empty, which makes the next arrival that is not a step back
// fetch again.
QCoro::Task<void> SearchPage::BuildRegions(QPointer<SearchPage> page)
{
    BusyScope busy(page, "BusyCountSkyvault");
    try {
        const auto skyvault = page->_context.GetSkyvaultServices(page->Token());
        const auto regions = co_await skyvault->GetRegions(page->PageToken());
        if (!page)
            co_return;
        for (const SkyvRegion& region : regions)
            page->_skyvaultRegions.Add(region);
        emit page->ChoosersChanged();
        const QString saved = page->_context.AppSettings().SavedSkyvaultRegionForUserInRegion();
        // Picks the region whose code was saved, and Arrive then leaves that choice alone. A saved
        // code that is no longer among the regions selects nothing here.
        if (!saved.isEmpty()) {
            for (const SkyvRegion& region : page->_skyvaultRegions) {
                if (region.Code == saved) {
                    page->SetSelectedSkyvaultRegion(region);
                    break;
                }
            }
        }
    } catch (const std::exception& error) {
        qInfo("The recorded-television regions were not loaded: %s", error.what());
    }
}

void SearchPage::buttonBack_Click()
{
    Page::buttonBack_Click();
    // The current term is the last entry, so at least two are needed to step back. From "cats",
    // "dogs" the last is dropped and "cats" is searched again in the selected tab; with "cats"
    // alone the history stays as it is.
    if (_searchHistory.size() <= 1)
        return;
    _searchHistory.removeLast();
    SetSearchTerm(_searchHistory.last());
    pivotSearchResults_SelectionChanged();
}

// ---- Running the tabs' searches ----------------------------------------------------------------

void SearchPage::pivotSearchResults_SelectionChanged()
{
    Tasks::RunDetached(RunSelectedTabSearch(QPointer<SearchPage>(this)), QStringLiteral("searching the selected tab"));
}

QCoro::Task<void> SearchPage::RunSelectedTabSearchAsync()
{
    return RunSelectedTabSearch(QPointer<SearchPage>(this));
}

QCoro::Task<void> SearchPage::RunSelectedTabSearch(QPointer<SearchPage> page)
{
    if (!page || page->_selectedSearchTab < 0 || page->_selectedSearchTab >= page->_searchTabs.size())
        co_return;
    // Only cancellation is swallowed, as the normal end of a search that is no longer wanted.
    // Other exceptions go on to the caller, and Arrive logs them.
    try {
        switch (page->_searchTabs.at(page->_selectedSearchTab).Tag) {
        case TAG_LIBRARIES:
            // With nothing chosen yet, the first library stands in, which is the home library when
            // there is one.
            if (!page->_selectedLibrary && !page->_libraries.isEmpty())
                page->SetSelectedLibrary(page->_libraries.at(0));
            page->SearchSelectedLibrary();
            break;
        case TAG_COMMONRY:
            co_await RunCollectionSearch(page, Kind::Commonry);
            break;
        case TAG_WORKSPACE:
            co_await RunCollectionSearch(page, Kind::Workspace);
            break;
        case TAG_SKYVAULT:
            co_await RunSkyvaultSearch(page);
            break;
        case TAG_LOCAL_STORAGE:
            co_await RunLocalStorageSearch(page);
            break;
        default:
            break;
        }
    } catch (const OperationCanceledException&) {
    }
}

// Fetches one page of hits for a list, with the named busy counter around the request. The page's
// token is read when the request is made and not when the list was built, so a later request uses
// the source that is current by then.
QCoro::Task<SearchPage::VideoList::Page>
SearchPage::LoadPage(QPointer<SearchPage> page, const char* counter,
                     std::function<QCoro::Task<QList<std::shared_ptr<SearchVideo>>>(CancellationToken)> fetch)
{
    // Raised before the request and lowered after it, whatever it gave.
    std::function<QCoro::Task<QList<std::shared_ptr<SearchVideo>>>()> load = [page, fetch] {
        return fetch(page->PageToken());
    };
    const QList<std::shared_ptr<SearchVideo>> hits =
        co_await VideoGrid::CountBusy<QList<std::shared_ptr<SearchVideo>>>(page, counter, load);
    // A list of SearchVideo pointers does not convert to a list of Video pointers, so each pointer
    // is added singly; the hits themselves are shared, not copied.
    QList<std::shared_ptr<Video>> videos;
    for (const auto& hit : hits)
        videos.append(hit);
    co_return videos;
}

std::shared_ptr<SearchPage::VideoList> SearchPage::NewLibraryList(QString term, std::shared_ptr<Library> library,
                                                                  qint32 type)
{
    auto search = _context.GetSearchServices(Token());
    // Everything that defines the search is captured by value. Further pages of this list
    // therefore ask for the same term, library and type, even after the user has changed the term
    // or a chooser.
    auto loader = [page = QPointer<SearchPage>(this), search, term, library, type](int pageNumber) {
        return LoadPage(page, "BusyCountLibrary",
                        [search, term, library, type, pageNumber](CancellationToken token) {
                            return search->SearchLibrary(std::move(token), library, term, SearchMatchType(type),
                                                         pageNumber);
                        });
    };
    return NewSearchList(std::move(loader), LIBRARY_FAILED, &SearchPage::SetEmptySelectedLibrarySearchResults);
}

// Serves both the shared collection and the workspace; kind decides the request, the busy counter,
// the failure text and the flag for an empty result. The libraries are captured once, so each page
// of the list is asked of the same set.
std::shared_ptr<SearchPage::VideoList> SearchPage::NewList(Kind kind, QString term, std::shared_ptr<Library>,
                                                           QList<std::shared_ptr<Library>> libraries, qint32 type)
{
    auto search = _context.GetSearchServices(Token());
    const bool commonry = kind == Kind::Commonry;
    auto loader = [page = QPointer<SearchPage>(this), search, term, libraries, type, commonry](int pageNumber) {
        return LoadPage(page, commonry ? "BusyCountCommonry" : "BusyCountWorkspace",
                        [search, term, libraries, type, commonry, pageNumber](CancellationToken token) {
                            return commonry ? search->SearchCommonry(std::move(token), libraries, term,
                                                                     SearchMatchType(type), pageNumber)
                                            : search->SearchWorkspace(std::move(token), libraries, term,
                                                                      SearchMatchType(type), pageNumber);
                        });
    };
    return NewSearchList(std::move(loader), commonry ? COMMONRY_FAILED : WORKSPACE_FAILED,
                         commonry ? &SearchPage::SetEmptyCommonrySearchResults
                                  : &SearchPage::SetEmptyWorkspaceSearchResults);
}

std::shared_ptr<SearchPage::VideoList> SearchPage::NewSearchList(VideoList::FuncGetMoreItems loader, QString failure,
                                                                 void (SearchPage::*setEmpty)(const bool&))
{
    VideoGrid::ListEvents events;
    events.Failed = [failure] {
        Tasks::RunDetached(FailureDialogs::ShowFailure(failure), QStringLiteral("a search failure"));
    };
    // Only raises the flag. The search that installs the list lowers it beforehand, so the flag of
    // an earlier search does not carry over.
    events.Empty = [this, setEmpty] { (this->*setEmpty)(true); };
    events.Drop = VideoGrid::Disposal::Deferred;
    auto list = VideoGrid::NewList<std::shared_ptr<Video>>(this, std::move(loader), PageToken(), std::move(events));
    // Attached before the list is handed out, so the caller never puts a list on show that lacks
    // it.
    VideoGrid::DecorateAdditions(this, *list, VideoGrid::LibraryMenu(this, _userLoginDetail));
    return list;
}

void SearchPage::SearchSelectedLibrary()
{
    try {
        // Without a term, a library or a type the hits on show stay, and SearchFinished is not
        // sent, unlike in the searches of the other tabs.
        if (_searchTerm.isEmpty())
            return;
        const std::shared_ptr<Library> library = _selectedLibrary;
        if (!library || _librarySearchTypeIndex < 0)
            return;
        const qint32 type = LibrarySearchTypes().at(_librarySearchTypeIndex).Tag;
        // Built before anything on show is touched, because it throws without a sign-in; the old
        // hits then remain.
        auto list = NewLibraryList(_searchTerm, library, type);
        ++_searchGenerations[TAG_LIBRARIES];
        _selectedLibrarySearchResults->Clear();
        SetEmptySelectedLibrarySearchResults(false);
        _selectedLibrarySearchResults = std::move(list);
        OnPropertyChanged(QStringLiteral("SelectedLibrarySearchResults"));
        // Tells that the new list is in place, not that hits have arrived; those come through the
        // list's own loader.
        emit SearchFinished(TAG_LIBRARIES);
    } catch (const std::exception& error) {
        qInfo("A library search was not started: %s", error.what());
    }
}

QCoro::Task<void> SearchPage::SearchCommonry()
{
    return RunCollectionSearch(QPointer<SearchPage>(this), Kind::Commonry);
}

QCoro::Task<void> SearchPage::SearchWorkspace()
{
    return RunCollectionSearch(QPointer<SearchPage>(this), Kind::Workspace);
}

// Fetches the libraries first, since the service wants them with the term, then builds a list over
// them. Term and type are read before the wait, so the search is the one asked for at the start.
// SearchFinished is sent on each way out while the page exists, also when the run failed or was
// overtaken.
QCoro::Task<void> SearchPage::RunCollectionSearch(QPointer<SearchPage> page, Kind kind)
{
    if (!page)
        co_return;
    const bool commonry = kind == Kind::Commonry;
    const int tag = commonry ? TAG_COMMONRY : TAG_WORKSPACE;
    const int typeIndex = commonry ? page->_commonrySearchTypeIndex : page->_workspaceSearchTypeIndex;
    const QString term = page->_searchTerm;
    // The conditional makes a value of its own and the reference extends its life, so it does not
    // point into the page's login detail.
    const auto& user = page->_userLoginDetail ? page->_userLoginDetail->User : nullptr;
    if (term.isEmpty() || typeIndex < 0 || !user || !user->SchoolId()) {
        emit page->SearchFinished(tag);
        co_return;
    }
    // Taken only once the search can really run. If this run gets 4 and another starts during its
    // wait, the counter stands at 5; on resuming, 4 no longer matches and this run leaves the
    // newer list alone.
    const quint64 generation = ++page->_searchGenerations[tag];
    try {
        const auto librariesService = page->_context.GetLibrariesServices(page->Token());
        const QUuid schoolId = *user->SchoolId();
        const auto fetched = co_await librariesService->GetLibraries(page->PageToken(), schoolId, false);
        // A newer search of the tab owns the list now.
        if (page && generation == page->_searchGenerations.value(tag)) {
            const QList<std::shared_ptr<Library>> libraries(fetched.begin(), fetched.end());
            const qint32 type = LibrarySearchTypes().at(typeIndex).Tag;
            auto list = page->NewList(kind, term, nullptr, libraries, type);
            // A reference into the page, which holds because there is no wait between the check
            // above and the swap below.
            auto& current = commonry ? page->_commonrySearchResults : page->_workspaceSearchResults;
            // The old list is emptied before it is replaced, so a view still bound to it shows no
            // outdated hits.
            current->Clear();
            if (commonry)
                page->SetEmptyCommonrySearchResults(false);
            else
                page->SetEmptyWorkspaceSearchResults(false);
            current = std::move(list);
            page->OnPropertyChanged(commonry ? QStringLiteral("CommonrySearchResults")
                                             : QStringLiteral("WorkspaceSearchResults"));
        }
    } catch (const std::exception& error) {
        qInfo("A collection search was not started: %s", error.what());
    }
    if (page)
        emit page->SearchFinished(tag);
}

QCoro::Task<void> SearchPage::SearchSkyvault()
{
    return RunSkyvaultSearch(QPointer<SearchPage>(this));
}

// Gets all hits in one request and filters them by match type here, because the type is not part
// of the request. The list object stays the same and is only cleared and refilled. A missing
// region, term or type ends the run before the counter is raised, so a search already under way
// keeps its claim on the list.
QCoro::Task<void> SearchPage::RunSkyvaultSearch(QPointer<SearchPage> page)
{
    if (!page)
        co_return;
    const std::optional<SkyvRegion> region = page->_selectedSkyvaultRegion;
    const QString term = page->_searchTerm;
    if (!region || term.isEmpty() || page->_skyvaultSearchTypeIndex < 0) {
        emit page->SearchFinished(TAG_SKYVAULT);
        co_return;
    }
    const quint64 generation = ++page->_searchGenerations[TAG_SKYVAULT];
    // The page is captured by reference, so the test sees the QPointer turn null during a wait;
    // the generation is a copy, the number this run was given.
    const auto owns = [&page, generation] {
        return page && generation == page->_searchGenerations.value(TAG_SKYVAULT);
    };
    BusyScope busy(page, "BusyCountSkyvault");
    // Kept from the start, so a failure is later compared with the token this request really used,
    // even if a new arrival has replaced the source meanwhile.
    const CancellationToken token = page->PageToken();
    std::exception_ptr failure;
    try {
        const auto skyvault = page->_context.GetSkyvaultServices(page->Token());
        const auto search = page->_context.GetSearchServices(page->Token());
        // Emptied before the wait, so old hits do not stand under the new term. An overtaken run
        // adds nothing later, because owns() fails for it.
        page->_skyvSearchResults.Clear();
        page->SetEmptySkyvSearchResults(false);
        const auto hits = co_await search->SearchSkyvault(token, *skyvault, term, *region);
        if (owns()) {
            // Read after the wait, so it is the current choice. The chooser can be cleared
            // meanwhile without a newer run taking over, since a search without a type stops
            // before it raises the counter; the test then keeps at() from being called with -1.
            const qint32 type = page->_skyvaultSearchTypeIndex >= 0
                                    ? SkyvaultSearchTypes().at(page->_skyvaultSearchTypeIndex).Tag
                                    : -1;
            for (const auto& hit : SearchServices::GetMatchTypeFromSkyvaultSearchResults(hits, SkyvSearchMatchType(type)))
                page->_skyvSearchResults.Add(hit);
            page->SetEmptySkyvSearchResults(page->_skyvSearchResults.isEmpty());
        }
    } catch (...) {
        // Kept for later, because a catch block cannot wait for the dialog.
        failure = std::current_exception();
    }
    // An overtaken run and one cancelled through its own token end without a dialog; only a
    // failure of the search the user is still waiting for is shown.
    if (failure && owns() && !IsCallerCancellation(failure, {token}))
        co_await FailureDialogs::ShowFailure(SKYVAULT_FAILED);
    // Released by hand, because the end of the scope would come only after SearchFinished has been
    // sent. The dialog above is still inside the busy time.
    busy.Release();
    if (page)
        emit page->SearchFinished(TAG_SKYVAULT);
}

QCoro::Task<void> SearchPage::SearchLocalStorage()
{
    return RunLocalStorageSearch(QPointer<SearchPage>(this));
}

// Follows the same pattern as the recorded-television search: claim a generation, clear, wait, and
// fill only if still the owner. It has no type to choose, so an empty term is the one thing that
// stops it early.
QCoro::Task<void> SearchPage::RunLocalStorageSearch(QPointer<SearchPage> page)
{
    if (!page)
        co_return;
    const QString term = page->_searchTerm;
    if (term.isEmpty()) {
        emit page->SearchFinished(TAG_LOCAL_STORAGE);
        co_return;
    }
    const quint64 generation = ++page->_searchGenerations[TAG_LOCAL_STORAGE];
    const auto owns = [&page, generation] {
        return page && generation == page->_searchGenerations.value(TAG_LOCAL_STORAGE);
    };
    BusyScope busy(page, "BusyCountLocalStorage");
    const CancellationToken token = page->PageToken();
    std::exception_ptr failure;
    try {
        const auto& user = page->_userLoginDetail ? page->_userLoginDetail->User : nullptr;
        // Thrown inside the try, so a missing user reaches the failure dialog like other errors of
        // this search.
        if (!user)
            throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
        const auto storage = page->_context.GetLocalStorageServices(user->Username());
        page->_localStorageSearchResults.Clear();
        page->SetEmptyLocalStorageSearchResults(false);
        // The storage search takes no token, so this is the one point where the run notices a
        // cancellation; a later one does not stop it.
        token.ThrowIfCancellationRequested();
        const auto hits = co_await storage->Search(term);
        if (owns()) {
            for (const auto& hit : hits)
                page->_localStorageSearchResults.Add(hit);
            page->SetEmptyLocalStorageSearchResults(page->_localStorageSearchResults.isEmpty());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && owns() && !IsCallerCancellation(failure, {token}))
        co_await FailureDialogs::ShowFailure(LOCAL_STORAGE_FAILED);
    busy.Release();
    if (page)
        emit page->SearchFinished(TAG_LOCAL_STORAGE);
}

// ---- The hits' decoration and commands ---------------------------------------------------------

VideoGrid::VideoDialogs SearchPage::Dialogs() const
{
    // Put together anew for each call, so the commands get the dialogs and login detail as they
    // are at that moment.
    return {_contentdialogAddToPlaylist, _contentdialogDownload, _contentdialogShareVideo, _userLoginDetail};
}

std::shared_ptr<RelayCommand> SearchPage::AddToPlaylistCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::AddToPlaylistCommand(this, Dialogs(), video, "adding a found video to a playlist");
}

std::shared_ptr<RelayCommand> SearchPage::DownloadCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::DownloadCommand(this, Dialogs(), video, "downloading a found video");
}

std::shared_ptr<RelayCommand> SearchPage::ShareCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::ShareCommand(this, Dialogs(), video, "sharing a found video");
}

QCoro::Task<void> SearchPage::AddToPlaylistAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowAddToPlaylist(Dialogs(), std::move(video));
}

QCoro::Task<void> SearchPage::DownloadAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowDownload(Dialogs(), QVariant::fromValue(std::move(video)));
}

QCoro::Task<void> SearchPage::ShareAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowShare(Dialogs(), QVariant::fromValue(std::move(video)));
}

// ---- Opening a hit -----------------------------------------------------------------------------

void SearchPage::OpenVideo(QObject* clickedItem)
{
    auto params = std::make_shared<VideoPlayerPageParams>();
    // The local test comes first, so an item that passes both casts is opened as a local video.
    // Null or an object of another type passes neither and opens nothing.
    if (auto* local = qobject_cast<LocalVideo*>(clickedItem)) {
        params->TypeParam = VideoPlayerPageParams::ParamType::LocalVideo;
        // The player gets the video as JSON text, and TypeParam tells it how to read that text, so
        // the two must be set together. shared_from_this needs the item to be owned by a
        // shared_ptr already.
        params->Param = QString::fromUtf8(JsonMapper::Serialize(std::static_pointer_cast<LocalVideo>(local->shared_from_this())));
    } else if (auto* video = qobject_cast<Video*>(clickedItem)) {
        params->TypeParam = VideoPlayerPageParams::ParamType::Video;
        params->Param = QString::fromUtf8(JsonMapper::Serialize(std::static_pointer_cast<Video>(video->shared_from_this())));
    } else {
        return;
    }
    // The player is given this page's own dialogs along with the video.
    params->ParentDownloadDialog = _contentdialogDownload;
    params->ParentShareVideoDialog = _contentdialogShareVideo;
    params->ParentAddToPlaylistDialog = _contentdialogAddToPlaylist;
    if (Frame* frame = GetFrame())
        frame->Navigate(QString::fromLatin1(VIDEO_PLAYER_PAGE), QVariant::fromValue(params));
}

void SearchPage::gridviewLibrarySearchResults_ItemClick(QObject* clickedItem)
{
    OpenVideo(clickedItem);
}

void SearchPage::gridviewCommonrySearchResults_ItemClick(QObject* clickedItem)
{
    OpenVideo(clickedItem);
}

void SearchPage::gridviewWorkspaceSearchResults_ItemClick(QObject* clickedItem)
{
    OpenVideo(clickedItem);
}

void SearchPage::gridviewLocalStorageSearchResults_ItemClick(QObject* clickedItem)
{
    OpenVideo(clickedItem);
}

void SearchPage::gridviewSkyvSearchResults_ItemClick(QObject* clickedItem)
{
    // Hits of recorded television are not opened in the player; a click offers to add the
    // programme to the workspace. The shared pointer made below keeps the hit alive even if a new
    // search clears the list.
    auto* hit = qobject_cast<SkyvSearchVideo*>(clickedItem);
    if (!hit)
        return;
    Tasks::RunDetached(OpenSkyvHitAsync(std::static_pointer_cast<SkyvSearchVideo>(hit->shared_from_this())),
                       QStringLiteral("adding a recorded programme to the workspace"));
}

QCoro::Task<void> SearchPage::OpenSkyvHitAsync(std::shared_ptr<SkyvSearchVideo> hit)
{
    return RunOpenSkyvHit(QPointer<SearchPage>(this), std::move(hit));
}

QCoro::Task<void> SearchPage::RunOpenSkyvHit(QPointer<SearchPage> page, std::shared_ptr<SkyvSearchVideo> hit)
{
    QPointer<AddToWorkspaceContentDialog> dialog = page ? page->_contentdialogAddToWorkspace : nullptr;
    if (!dialog || !hit || !page->_userLoginDetail)
        co_return;
    // A copy in the coroutine's own frame, so the programme lasts as long as the dialog is open.
    const SkyvProgramme programme = *hit;
    co_await dialog->ShowAsync(programme, &page->_skyvaultRegions, *page->_userLoginDetail);
}

// ---- Width states and sizing -------------------------------------------------------------------

QVariantMap SearchPage::GridItemSetsValue() const
{
    QVariantMap sets;
    for (auto it = _gridItemSets.begin(); it != _gridItemSets.end(); ++it)
        sets.insert(it.key(), QVariantMap{{QStringLiteral("itemsPanel"), it->ItemsPanel},
                                          {QStringLiteral("itemTemplate"), it->ItemTemplate}});
    return sets;
}

// Builds the names each grid looks up later. For the local-storage grid, narrow gives
// "itemspaneltemplateVideos_Narrow" and "LocalStorageSearchItemTemplate_Narrow"; wide gives the
// same names without the suffix. The item names have to match the keys put into
// _itemTemplateSelectors by the constructor.
void SearchPage::ApplyItemSets(bool narrow)
{
    const QString suffix = narrow ? QStringLiteral("_Narrow") : QString();
    const QString panel = QStringLiteral("itemspaneltemplateVideos") + suffix;
    for (const QString& grid : GRID_VIEWS) {
        QString itemTemplate = QStringLiteral("StandardSearchItemTemplate");
        if (grid == GRID_VIEWS.at(3))
            itemTemplate = QStringLiteral("itemtemplateselectorGridViewSkyvSearchVideo");
        else if (grid == GRID_VIEWS.at(4))
            itemTemplate = QStringLiteral("LocalStorageSearchItemTemplate");
        _gridItemSets.insert(grid, {panel, itemTemplate + suffix});
    }
    emit GridItemSetsChanged();
    // Comes after the names are stored, because ApplyItemSet reads them from _gridItemSets.
    ApplyItemSetsToGrids();
}

void SearchPage::ApplyItemSetsToGrids()
{
    // A grid that cannot be found gives null, which ApplyItemSet skips;
    // gridviewSearchResults_Loaded sets such a grid up when it loads.
    for (const QString& name : GRID_VIEWS)
        ApplyItemSet(qobject_cast<QQuickItem*>(FindName(name)));
}

// The grid's objectName is the key, so an item in the QML must carry one of the names in
// GRID_VIEWS to be set up; others are left alone.
void SearchPage::ApplyItemSet(QQuickItem* grid)
{
    if (!grid || !_gridItemSets.contains(grid->objectName()))
        return;
    const GridItemSet set = _gridItemSets.value(grid->objectName());
    ItemsPanelTemplate* panel = ItemsPanelTemplate::Find(set.ItemsPanel);
    // Read before the property is overwritten. The old panel is deleted only after the grid has
    // its new one, and then through the event loop, so the grid never points at a deleted panel.
    QObject* previous = grid->property("itemsPanel").value<QObject*>();
    grid->setProperty("itemsPanel", QVariant::fromValue<QObject*>(panel ? panel->LoadContent(grid) : nullptr));
    grid->setProperty("itemTemplateSelector", QVariant::fromValue<QObject*>(_itemTemplateSelectors.value(set.ItemTemplate)));
    if (previous)
        previous->deleteLater();
    // A Qt Quick view keeps the delegates it made: they choose their templates again.
    UtilityFuncs::ReevaluateItemTemplateSelector(grid, true);
}

void SearchPage::gridviewSearchResults_Loaded(QQuickItem* grid)
{
    ApplyItemSet(grid);
}

// Applies the names once more now that the page's items exist, before the width states start to
// report changes.
void SearchPage::rootGrid_Loaded()
{
    ApplyItemSetsToGrids();
    StartWindowWidthStates(
        _visualstategroupWindowWidth,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); },
        QStringLiteral("The search page"));
}

void SearchPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // Before the first change the wide state is assumed, as the constructor applied it: a first
    // report of wide does nothing, a first report of narrow switches the sets. Repeated reports of
    // one state stop here too, which matters because each switch makes new panels and templates.
    if (e.NewState == _lastWindowState.value_or(WIDE_STATE))
        return;
    ApplyItemSets(e.NewState == NARROW_STATE);
    if (QQuickItem* root = VisualRoot())
        root->polish();
    // Recorded last, after the sets are applied, as the state the next report is compared with.
    _lastWindowState = e.NewState;
}

void SearchPage::gridviewSearchResults_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

/*
 * Drives a curriculum page: it loads a tree of learning areas, lets the user narrow it by subject,
 * year, strand and sub-strand, and searches videos by that choice in the user's libraries and in
 * Commonry. The setters of the choices run the handler of their level, which refills and enables
 * the lists below. RunSearch asks for the counts of the libraries first; choosing a library or a
 * results tab then makes an incremental list that fetches its pages through a loader. The
 * coroutines hold the page by QPointer, since it can be deleted while they wait, and a search
 * keeps the token of the visit it began in.
 */
#include "pages/TamselPage.h"

#include "core/App.h"
#include "core/AppContext.h"
#include "core/ExtensionMethods.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "pages/VideoGrid.h"
#include "foundation/JsonMapper.h"
#include "pages/FailureDialogs.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "platform/ui/Frame.h"
#include "services/LibrariesServices.h"
#include "services/TamselServices.h"

#include <QTimer>
#include <algorithm>

namespace {

const QString NARROW_STATE = QStringLiteral("Narrow");
const QString WIDE_STATE = QStringLiteral("Wide");
const QString RUN_FAILED = QStringLiteral("We had trouble fetching the requested resource, please try again.");
const QString LIBRARY_FAILED = QStringLiteral("We had trouble fetching the library videos, please try again.");
const QString COMMONRY_FAILED = QStringLiteral("We had trouble fetching the Commonry videos, please try again.");

template <typename Record>
QUuid IdOf(const std::optional<Record>& record)
{
    // A record that is absent or has no Id becomes the null QUuid, which is how a search request
    // passes a level that was not chosen.
    return record && record->Id ? *record->Id : QUuid();
}

template <typename List>
QStringList NamesOf(const List& list)
{
    QStringList names;
    for (const auto& record : list)
        names.append(record.Name);
    return names;
}

// Compares by value, so a choice is found again in a rebuilt list that holds an equal record; the
// first match wins. The result is -1 both for no choice and for a choice whose list has since been
// replaced by one without it.
template <typename List, typename Record>
int IndexOf(const List& list, const std::optional<Record>& choice)
{
    if (!choice)
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) == *choice)
            return i;
    return -1;
}

// Two empty choices count as the same, an empty and a filled one do not, and the records are
// compared only when both exist. The setters rely on this to skip their handler when the view
// writes the present choice back, which would otherwise reset the levels below.
template <typename Record>
bool SameChoice(const std::optional<Record>& a, const std::optional<Record>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// A result list judges a cancellation by the token of the visit it was started in, which stays
// cancelled once the user has left and come back: a cancellation that this call's own token did
// not make (a time-out) reaches the list as a failed request, whichever visit it is.
QCoro::Task<TamselPage::ResultList::Page> AsListPage(QCoro::Task<TamselPage::ResultList::Page> call,
                                                     CancellationToken callToken)
{
    try {
        // Awaited inside the try, so that a failure of the request surfaces here and not in the
        // caller.
        TamselPage::ResultList::Page page = co_await std::move(call);
        co_return page;
    } catch (const OperationCanceledException& error) {
        if (IsCallerCancellation(error, {callToken}))
            throw;
        // Only the type changes; the cancellation's message is carried over.
        throw HttpRequestException(error.Message());
    }
}

// Starts the dialog without waiting for it, because the list events that call this are plain
// callbacks and cannot co_await.
void ShowDetached(QString content)
{
    Tasks::RunDetached(FailureDialogs::ShowFailure(std::move(content)),
                       QStringLiteral("a curriculum page's failure message"));
}

} // namespace

const QMap<QString, QString> TamselPage::RegionalizedTamselDescriptions{
    {QStringLiteral("AU"), QStringLiteral("Australian curriculum codes and learning areas.")},
    {QStringLiteral("NZ"),
     QStringLiteral("learning areas and achievement objectives for the New Zealand Curriculum.")},
    {QStringLiteral("GB"), QStringLiteral("National curriculum programmes of study.")},
    {QStringLiteral("ZA"), QStringLiteral("National curriculum programmes of study.")},
};

TamselPage::TamselPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW_STATE, WIDE_STATE},
                                   this)
{
    _userLoginDetail = _context.AppSettings().CachedUserLoginDetail();
    // Without a cached login the page stays bare: no dialogs, no media element, no width-state
    // handler and no loading of the recently added videos. Tamsel() and the destructor allow for
    // this by testing before they use what may be missing.
    if (!_userLoginDetail)
        return;
    // A region without a description shows none.
    SetTamselDescriptionRegionSpecific(
        RegionalizedTamselDescriptions.value(_context.AppSettings().Region(), QStringLiteral("")));
    VideoGrid::DecorateAdditions(this, _recentlyAddedVideos, VideoGrid::LibraryMenu(this, _userLoginDetail));
    // SubjectNames and SearchLibraryNames are worked out from these two lists at each call, so
    // their signals must follow rows that come, go or are reset. The years, strands and
    // sub-strands need no such wiring, because their lists are replaced whole by setters that emit
    // the change themselves.
    for (QAbstractItemModel* list : std::initializer_list<QAbstractItemModel*>{&_subjects, &_searchLibraries}) {
        const auto changed = list == &_subjects ? &TamselPage::SubjectNamesChanged
                                                : &TamselPage::SearchLibraryNamesChanged;
        connect(list, &QAbstractItemModel::rowsInserted, this, changed);
        connect(list, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(list, &QAbstractItemModel::modelReset, this, changed);
    }
    _contentdialogDownload = new DownloadContentDialog(_context, this);
    _contentdialogShareVideo = new ShareVideoContentDialog(_context, this);
    _contentdialogAddToPlaylist = new AddToPlaylistContentDialog(_context, this);
    // The view plays it while its panel shows; where it cannot play, the panel's busy
    // indicator stays.
    _mediaelementTamselSearchingVideo = new MediaElement(this);
    _mediaelementTamselSearchingVideo->SetIsMuted(true);
    _mediaelementTamselSearchingVideo->SetIsLooping(true);
    _mediaelementTamselSearchingVideo->SetAutoPlay(false);
    _mediaelementTamselSearchingVideo->SetPlaybackItem(new MediaPlaybackItem(SEARCHING_VIDEO, this));
    // A state change goes two ways: out as the page's own WindowWidthStateChanged signal, and into
    // the handler below, which switches tiles and panels.
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &TamselPage::WindowWidthStateChanged);
    _visualstategroupWindowWidth.CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    // The grid is loaded again each time the page is shown.
    connect(this, &Page::Loaded, this, &TamselPage::gridviewRecentlyAdded_Loaded);
    // The frame can keep this object and show it again, so choices and results may live through
    // several visits. State that belongs to one visit, such as the cancellation source, has to be
    // renewed in OnNavigatedTo and not here.
    SetNavigationCacheMode(NavigationCacheMode::Enabled);
}

TamselPage::~TamselPage()
{
    // The view goes first, while the members that its bindings read still exist. The dialogs are
    // QObject children of the page and are deleted after this body, so here they are only hidden.
    delete VisualRoot();
    for (ContentDialog* dialog : std::initializer_list<ContentDialog*>{
             _contentdialogDownload, _contentdialogShareVideo, _contentdialogAddToPlaylist})
        if (dialog)
            dialog->Hide();
}

// Between visits there is no source, and the last visit's token is handed out, already cancelled.
// Work that starts after the user has left is thus cancelled from the beginning instead of running
// with a token that nobody can cancel.
CancellationToken TamselPage::PageToken() const
{
    return _cancelTokenSource ? _cancelTokenSource->Token() : _pageToken;
}

std::shared_ptr<TamselServices> TamselPage::Tamsel() const
{
    // Throws instead of returning null, so callers use the result untested. RunLearningAreas and
    // RunSearch call it inside their try, where a missing login ends like any other failed load.
    if (!_userLoginDetail || !_userLoginDetail->LoginToken)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    return _context.GetTamselServices(*_userLoginDetail->LoginToken);
}

void TamselPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    // A cancelled source cannot be used again, so each visit gets a new one. Its token is also
    // kept in _pageToken, which outlives the source. Both are set before the base call, so work
    // started from there on already has this visit's token.
    _cancelTokenSource = std::make_shared<CancellationTokenSource>();
    _pageToken = _cancelTokenSource->Token();
    const auto& user = _userLoginDetail ? _userLoginDetail->User : nullptr;
    SetHasNoTabHeaders(!(user && user->HasCommonry()));
    Page::OnNavigatedTo(e);
    // Called directly because the panel index may be the same as on the last visit, and then no
    // setter would run the handler; the frame's back stack, on which CanGoBack depends, may have
    // changed meanwhile.
    pivotVirtualTamselSearch_SelectionChanged();
}

void TamselPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    if (_cancelTokenSource) {
        // Cancel comes before the source is disposed of and dropped, as it is what ends the
        // requests still waiting. _pageToken is left in place and stays cancelled until the next
        // visit.
        _cancelTokenSource->Cancel();
        _cancelTokenSource->Dispose();
        _cancelTokenSource.reset();
    }
    Page::OnNavigatedFrom(e);
}

QStringList TamselPage::SubjectNames() const { return NamesOf(_subjects); }
// The year, strand and sub-strand lists are dereferenced untested, here and in the index look-ups,
// so their pointers must never be null. The cascade keeps to this by passing an empty list where
// the dictionary has no entry.
QStringList TamselPage::YearNames() const { return NamesOf(*_years); }
QStringList TamselPage::StrandNames() const { return NamesOf(*_strands); }
QStringList TamselPage::SubStrandNames() const { return NamesOf(*_subStrands); }

QStringList TamselPage::SearchLibraryNames() const
{
    QStringList names;
    // NamesOf does not fit here, because the libraries are held by pointer and give their name
    // through a method.
    for (const auto& library : _searchLibraries)
        names.append(library->Name());
    return names;
}

int TamselPage::SelectedSubjectIndex() const { return IndexOf(_subjects, _selectedSubject); }
int TamselPage::SelectedYearIndex() const { return IndexOf(*_years, _selectedYear); }
int TamselPage::SelectedStrandIndex() const { return IndexOf(*_strands, _selectedStrand); }
int TamselPage::SelectedSubStrandIndex() const { return IndexOf(*_subStrands, _selectedSubStrand); }

int TamselPage::SelectedSearchLibraryIndex() const
{
    // Unlike the other choices, libraries are matched by pointer and not by value. With none
    // chosen a null pointer is looked up, which matches nothing because no null is put into the
    // list.
    return int(_searchLibraries.indexOf(_selectedSearchLibrary));
}

// ---- Element state ---------------------------------------------------------------------------

void TamselPage::SetPageIndex(const int& value)
{
    // The value is stored and announced even when it is unchanged, but the handler runs only on a
    // real change. It runs after the store because it reads _pageIndex. The two pivot setters
    // below work the same way.
    const bool changed = value != _pageIndex;
    _pageIndex = value;
    OnPropertyChanged(QStringLiteral("PageIndex"));
    if (changed)
        pivotTamselContents_SelectionChanged();
}

void TamselPage::SetPivotVirtualTamselSearchSelectedIndex(const int& value)
{
    const bool changed = value != _pivotVirtualTamselSearchSelectedIndex;
    _pivotVirtualTamselSearchSelectedIndex = value;
    emit pivotVirtualTamselSearchSelectedIndexChanged();
    if (changed)
        pivotVirtualTamselSearch_SelectionChanged();
}

void TamselPage::SetPivotSearchResultsSelectedIndex(const int& value)
{
    const bool changed = value != _pivotSearchResultsSelectedIndex;
    _pivotSearchResultsSelectedIndex = value;
    emit pivotSearchResultsSelectedIndexChanged();
    if (changed)
        pivotSearchResults_SelectionChanged();
}

void TamselPage::SetSelectedSubject(std::optional<CurriculumSubject> value)
{
    // Compared before the move, since afterwards the old choice is gone. The handler comes last,
    // so that whoever listens to the lists it replaces already sees the new subject. The year and
    // strand setters keep the same order.
    const bool changed = !SameChoice(value, _selectedSubject);
    _selectedSubject = std::move(value);
    OnPropertyChanged(QStringLiteral("SelectedSubject"));
    emit SelectedSubjectChanged();
    if (changed)
        comboboxSubjects_SelectionChanged();
}

void TamselPage::SetSelectedYear(std::optional<CurriculumYear> value)
{
    const bool changed = !SameChoice(value, _selectedYear);
    _selectedYear = std::move(value);
    OnPropertyChanged(QStringLiteral("SelectedYear"));
    emit SelectedYearChanged();
    if (changed)
        comboboxYears_SelectionChanged();
}

void TamselPage::SetSelectedStrand(std::optional<CurriculumStrand> value)
{
    const bool changed = !SameChoice(value, _selectedStrand);
    _selectedStrand = std::move(value);
    OnPropertyChanged(QStringLiteral("SelectedStrand"));
    emit SelectedStrandChanged();
    if (changed)
        comboboxStrands_SelectionChanged();
}

void TamselPage::SetSelectedSubStrand(std::optional<CurriculumSubStrand> value)
{
    // The last level has nothing below it to refill, so there is no handler. The value takes
    // effect when RunSearch copies it.
    _selectedSubStrand = std::move(value);
    OnPropertyChanged(QStringLiteral("SelectedSubStrand"));
    emit SelectedSubStrandChanged();
}

void TamselPage::SetSelectedSearchLibrary(std::shared_ptr<Library> value)
{
    // A change means another pointer here: a library object fetched anew counts as a new choice
    // even if it describes the same library.
    const bool changed = value != _selectedSearchLibrary;
    _selectedSearchLibrary = std::move(value);
    OnPropertyChanged(QStringLiteral("SelectedSearchLibrary"));
    emit SelectedSearchLibraryChanged();
    if (changed)
        comboboxLibraries_SelectionChanged();
}

void TamselPage::SetYears(std::shared_ptr<YearList> value)
{
    // The pointer is exchanged and the old list is never cleared, because it may be the very list
    // that _learningAreasDictionary holds. Emptying it would lose those years until the learning
    // areas are loaded again. The same holds for strands and sub-strands.
    _years = std::move(value);
    OnPropertyChanged(QStringLiteral("Years"));
    emit YearsChanged();
}

void TamselPage::SetStrands(std::shared_ptr<StrandList> value)
{
    _strands = std::move(value);
    OnPropertyChanged(QStringLiteral("Strands"));
    emit StrandsChanged();
}

void TamselPage::SetSubStrands(std::shared_ptr<SubStrandList> value)
{
    _subStrands = std::move(value);
    OnPropertyChanged(QStringLiteral("SubStrands"));
    emit SubStrandsChanged();
}

void TamselPage::comboboxSubjects_Select(int index)
{
    // An index outside the list, such as the -1 of a combo box with nothing selected, clears the
    // choice. The other Select methods do likewise.
    SetSelectedSubject(index >= 0 && index < _subjects.size() ? std::optional(_subjects.at(index))
                                                              : std::nullopt);
}

void TamselPage::comboboxYears_Select(int index)
{
    SetSelectedYear(index >= 0 && index < _years->size() ? std::optional(_years->at(index)) : std::nullopt);
}

void TamselPage::comboboxStrands_Select(int index)
{
    SetSelectedStrand(index >= 0 && index < _strands->size() ? std::optional(_strands->at(index))
                                                             : std::nullopt);
}

void TamselPage::comboboxSubStrands_Select(int index)
{
    SetSelectedSubStrand(index >= 0 && index < _subStrands->size() ? std::optional(_subStrands->at(index))
                                                                   : std::nullopt);
}

void TamselPage::comboboxLibraries_Select(int index)
{
    SetSelectedSearchLibrary(index >= 0 && index < _searchLibraries.size() ? _searchLibraries.at(index)
                                                                           : nullptr);
}

// ---- Tabs and learning areas -----------------------------------------------------------------

void TamselPage::pivotTamselContents_SelectionChanged()
{
    // Showing tab 1 starts the load, and RunLearningAreas moves on to tab 2 itself when it
    // succeeds. The info panel of tab 2 is looked up only in the wide state; if the window becomes
    // wide later, the width handler makes up for it.
    if (_pageIndex == 1)
        Tasks::RunDetached(LearningAreasAsync(), QStringLiteral("the learning areas"));
    else if (_pageIndex == 2 && _visualstategroupWindowWidth.CurrentState() == WIDE_STATE)
        FindName(QStringLiteral("gridTamselInfo")); // the look-up makes the info the QML defers
}

void TamselPage::buttonRetry_Click()
{
    // On tab 1, where a failed load leaves the page, SetPageIndex(1) would see no change and load
    // nothing, so the handler is called directly. From another tab the setter runs it.
    if (_pageIndex == 1)
        pivotTamselContents_SelectionChanged();
    else
        SetPageIndex(1);
}

QCoro::Task<void> TamselPage::LearningAreasAsync()
{
    // The coroutine gets a QPointer, kept in its own frame, instead of working through this. After
    // each wait it can therefore tell whether the page still exists. RecentlyAddedAsync and
    // SearchAsync do the same.
    return RunLearningAreas(QPointer<TamselPage>(this));
}

QCoro::Task<void> TamselPage::RunLearningAreas(QPointer<TamselPage> page)
{
    try {
        // Tamsel() throws without a login, so the next line may dereference _userLoginDetail. The
        // shared pointer in the coroutine's frame keeps the service alive during the wait even if
        // the page goes.
        const auto tamsel = page->Tamsel();
        const QString username = page->_userLoginDetail->User ? page->_userLoginDetail->User->Username() : QString();
        CurriculumLearningAreasDictionary dictionary =
            co_await tamsel->GetLearningAreas(page->PageToken(), username);
        if (page) {
            page->_learningAreasDictionary = dictionary;
            // Cleared before the refill, so that a second load does not list the subjects twice.
            // An answer without Subjects leaves the list empty, and the page still moves on.
            page->_subjects.Clear();
            if (dictionary.Subjects) {
                QList<CurriculumSubject> subjects(dictionary.Subjects->begin(), dictionary.Subjects->end());
                // The sort follows the user's locale, keeps subjects of equal name in their order,
                // and works on a copy, so the dictionary keeps its own order.
                std::stable_sort(subjects.begin(), subjects.end(),
                                 [](const CurriculumSubject& a, const CurriculumSubject& b) {
                                     return QString::localeAwareCompare(a.Name, b.Name) < 0;
                                 });
                ExtensionMethods::AddRange(page->_subjects, subjects);
            }
            // Comes after the subjects are in place, so tab 2 never opens on the old list.
            page->SetPageIndex(2);
        }
    } catch (const std::exception& error) {
        // The page stays on this tab; buttonRetry loads again.
        qInfo("The learning areas could not be loaded: %s", error.what());
    }
    // Emitted after success and failure alike, as long as the page still exists.
    if (page)
        emit page->LearningAreasFinished();
}

// ---- Recently added --------------------------------------------------------------------------

void TamselPage::gridviewRecentlyAdded_Loaded()
{
    Tasks::RunDetached(RecentlyAddedAsync(), QStringLiteral("the recently added videos"));
}

QCoro::Task<void> TamselPage::RecentlyAddedAsync()
{
    return RunRecentlyAdded(QPointer<TamselPage>(this));
}

QCoro::Task<void> TamselPage::RunRecentlyAdded(QPointer<TamselPage> page)
{
    const auto& user = page->_userLoginDetail ? page->_userLoginDetail->User : nullptr;
    // One load at a time: a second one while the first waits would add the videos twice.
    if (!page->_recentlyAddedVideos.isEmpty() || page->_recentlyAddedLoading || !user || !user->SchoolId()) {
        // A load that is not needed still reports its end, so that nobody waits for the signal in
        // vain.
        emit page->RecentlyAddedFinished();
        co_return;
    }
    // Set before the first wait and reset after the try, on the failure path too. If it stayed
    // set, no later showing of the page could load the videos.
    page->_recentlyAddedLoading = true;
    try {
        const auto libraries = page->_context.GetLibrariesServices(*page->_userLoginDetail->LoginToken);
        // Worked out before the call: a conditional inside a co_await expression is miscompiled.
        CancellationToken signedInToken;
        // The library list is fetched with the token of the signed-in session, so leaving the page
        // does not cancel it. The request for the videos further down uses the page's token. With
        // no session source the default token is passed.
        if (const auto signedIn = App::CancelTokenSourceUserLoggedIn())
            signedInToken = signedIn->Token();
        const QUuid schoolId = *user->SchoolId();
        const auto list = co_await libraries->GetLibraries(signedInToken, schoolId, false);
        const std::shared_ptr<Library> home = LibrariesServices::GetLibrary(list);
        // The page may have gone during the wait. If there is no home library, or it has no Id,
        // the grid stays empty, and so the next Loaded tries again.
        if (page && home && home->Id()) {
            const auto videos = co_await page->Tamsel()->GetRecentlyAdded(page->PageToken(), *home->Id());
            if (page && videos)
                ExtensionMethods::AddRange(page->_recentlyAddedVideos, *videos);
        }
    } catch (const std::exception& error) {
        // Tried again the next time the grid is loaded.
        qInfo("The recently added videos could not be loaded: %s", error.what());
    }
    if (page) {
        page->_recentlyAddedLoading = false;
        emit page->RecentlyAddedFinished();
    }
}

// ---- The cascade -----------------------------------------------------------------------------

void TamselPage::comboboxSubjects_SelectionChanged()
{
    // Replacing a list can make its combo box report that nothing is selected, which comes back
    // here as an empty choice. Returning at once leaves alone the lists and flags that the level
    // above is setting. The other two handlers start the same way.
    if (!_selectedSubject)
        return;
    if (_selectedSubject->Id) {
        // A subject without years has no entry in the index.
        const auto years = _learningAreasDictionary ? _learningAreasDictionary->Years.value(*_selectedSubject->Id)
                                                    : nullptr;
        SetYears(years ? years : std::make_shared<YearList>());
    }
    // A new subject makes everything below the years stale. Traced through the cascade: a subject
    // turns years on and strands, sub-strands and search off; a year then turns strands and search
    // on and sub-strands off; a strand turns sub-strands on.
    SetStrands(std::make_shared<StrandList>());
    SetSubStrands(std::make_shared<SubStrandList>());
    SetIsYearsComboBoxEnabled(true);
    SetIsStrandsComboBoxEnabled(false);
    SetIsSubStrandsComboBoxEnabled(false);
    SetIsSearchButtonEnabled(false);
}

void TamselPage::comboboxYears_SelectionChanged()
{
    if (!_selectedYear)
        return;
    if (_selectedYear->Id) {
        const auto strands =
            _learningAreasDictionary ? _learningAreasDictionary->Strands.value(*_selectedYear->Id) : nullptr;
        SetStrands(strands ? strands : std::make_shared<StrandList>());
    }
    SetSubStrands(std::make_shared<SubStrandList>());
    SetIsStrandsComboBoxEnabled(true);
    SetIsSubStrandsComboBoxEnabled(false);
    // A year is enough for a search. Strand and sub-strand only narrow it, and go out as null ids
    // while they are not chosen.
    SetIsSearchButtonEnabled(true);
}

void TamselPage::comboboxStrands_SelectionChanged()
{
    if (!_selectedStrand)
        return;
    if (_selectedStrand->Id) {
        const auto subStrands = _learningAreasDictionary
                                    ? _learningAreasDictionary->SubStrands.value(*_selectedStrand->Id)
                                    : nullptr;
        SetSubStrands(subStrands ? subStrands : std::make_shared<SubStrandList>());
    }
    SetIsSubStrandsComboBoxEnabled(true);
}

// ---- Decoration and commands -----------------------------------------------------------------

VideoGrid::VideoDialogs TamselPage::Dialogs() const
{
    // Made at each call, so it carries the dialogs as they are now. They stay owned by the page.
    return {_contentdialogAddToPlaylist, _contentdialogDownload, _contentdialogShareVideo, _userLoginDetail};
}

std::shared_ptr<RelayCommand> TamselPage::AddToPlaylistCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::AddToPlaylistCommand(this, Dialogs(), video, "adding a video to a playlist");
}

std::shared_ptr<RelayCommand> TamselPage::DownloadCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::DownloadCommand(this, Dialogs(), video, "downloading a video");
}

std::shared_ptr<RelayCommand> TamselPage::ShareCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::ShareCommand(this, Dialogs(), video, "sharing a video");
}

QCoro::Task<void> TamselPage::AddToPlaylistAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowAddToPlaylist(Dialogs(), std::move(video));
}

QCoro::Task<void> TamselPage::DownloadAsync(std::shared_ptr<Video> video)
{
    // The variant holds a shared pointer, so the video lives at least as long as the variant does.
    // ShareAsync passes it the same way.
    return VideoGrid::ShowDownload(Dialogs(), QVariant::fromValue(std::move(video)));
}

QCoro::Task<void> TamselPage::ShareAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowShare(Dialogs(), QVariant::fromValue(std::move(video)));
}

// ---- Opening a video and going back ------------------------------------------------------------

void TamselPage::gridviewVideos_ItemClick(QObject* clickedItem)
{
    // The cast gives null for no item and for an item of another class, and the click is then
    // ignored.
    auto* video = qobject_cast<CurriculumVideo*>(clickedItem);
    Frame* frame = GetFrame();
    if (!video || !frame)
        return;
    auto params = std::make_shared<VideoPlayerPageParams>();
    params->TypeParam = VideoPlayerPageParams::ParamType::CurriculumVideo;
    // The video travels as JSON text, so the player page works on its own copy. shared_from_this
    // requires that a shared pointer already owns the video, and the cast down is valid because
    // the qobject_cast above has proved the class.
    params->Param = QString::fromUtf8(
        JsonMapper::Serialize(std::static_pointer_cast<CurriculumVideo>(video->shared_from_this())));
    params->ParentDownloadDialog = _contentdialogDownload;
    params->ParentShareVideoDialog = _contentdialogShareVideo;
    params->ParentAddToPlaylistDialog = _contentdialogAddToPlaylist;
    frame->Navigate(QString::fromLatin1(VIDEO_PLAYER_PAGE), QVariant::fromValue(params));
}

void TamselPage::buttonBack_Click()
{
    // Back leaves the results panel before it leaves the page: at index 1 the first click goes to
    // index 0 and returns, and the second asks the frame to go back.
    if (_pivotVirtualTamselSearchSelectedIndex > 0) {
        SetPivotVirtualTamselSearchSelectedIndex(_pivotVirtualTamselSearchSelectedIndex - 1);
        return;
    }
    if (Frame* frame = GetFrame(); frame && frame->CanGoBack())
        frame->GoBack();
}

void TamselPage::pivotVirtualTamselSearch_SelectionChanged()
{
    // On the first panel back is possible only if the frame has an earlier page. On the second it
    // is always possible, since it leads to the first.
    if (_pivotVirtualTamselSearchSelectedIndex == 0) {
        const Frame* frame = GetFrame();
        SetCanGoBack(frame && frame->CanGoBack());
    } else if (_pivotVirtualTamselSearchSelectedIndex == 1) {
        SetCanGoBack(true);
    }
}

// ---- Width states ----------------------------------------------------------------------------

void TamselPage::GridRoot_Loaded()
{
    // The constructor has already subscribed the same handler. Being told of one state twice does
    // no harm, because the handler returns when the state is the one it handled last.
    StartWindowWidthStates(
        _visualstategroupWindowWidth,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); },
        QStringLiteral("The curriculum page"));
}

void TamselPage::gridviewVideos_Loaded(QQuickItem* grid)
{
    const bool narrow = _visualstategroupWindowWidth.CurrentState() == NARROW_STATE;
    // Recently added keeps the wide tiles; the result grids follow the width state.
    if (grid && grid->objectName() == QLatin1String("gridviewRecentlyAdded"))
        VideoGrid::ApplyItemsPanel(grid, narrow);
    else
        ApplyResultsItemSet(grid, narrow);
}

void TamselPage::ApplyResultsItemSet(QQuickItem* grid, bool narrow)
{
    if (!grid)
        return;
    VideoGrid::ApplyItemsPanel(grid, narrow);
    // A Qt Quick view keeps the tiles it made: they are made again of the template now named.
    UtilityFuncs::ReevaluateItemTemplateSelector(grid, true);
    // Sized last and by hand: the panel and tiles above are new, but the grid's width may be the
    // same as before, and then no size change would come to do it.
    gridviewVideos_SizeChanged(grid, grid->width());
}

void TamselPage::MeasureHeaderClipper()
{
    // The pivot may not be found, for example when the view has not made it yet; the method then
    // ends without a signal.
    auto* pivot = qobject_cast<QQuickItem*>(FindName(QStringLiteral("pivotSearchResults")));
    QQuickItem* clipper = pivot ? UtilityFuncs::FindChildControl<QQuickItem>(pivot, QStringLiteral("HeaderClipper"))
                                : nullptr;
    if (!clipper)
        return;
    // polish() only schedules a layout for the next frame. Where the item also has a forceLayout
    // method the layout is done at once; the look-up avoids the warning that invoking a missing
    // method gives.
    clipper->polish();
    if (clipper->metaObject()->indexOfMethod("forceLayout()") >= 0)
        QMetaObject::invokeMethod(clipper, "forceLayout");
    emit HeaderClipperMeasured();
}

void TamselPage::gridviewVideos_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

void TamselPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // Before the first change the page counts as wide. A window that starts wide therefore returns
    // below with nothing to do, while one that starts narrow goes through the whole switch.
    const QString last = _lastWindowState.value_or(WIDE_STATE);
    if (e.NewState == last)
        return;
    // The view moves gridSearchResults into the pivot's second page, or back, by the state.
    SetPivotVirtualTamselSearchSelectedIndex(0);
    const bool narrow = e.NewState == NARROW_STATE;
    SetSearchResultsItemTemplate(QString::fromLatin1(narrow ? CURRICULUM_ITEM_TEMPLATE_NARROW : CURRICULUM_ITEM_TEMPLATE));
    // More than one item can bear a name, so every match is switched. Without a view there is
    // nothing to redo, and gridviewVideos_Loaded sets up the grids once they appear.
    if (QQuickItem* root = VisualRoot())
        for (const char* name : {"gridviewSelectedLibrarySearchVideos", "gridviewCommonrySearchVideos"})
            for (QQuickItem* grid : root->findChildren<QQuickItem*>(QString::fromLatin1(name)))
                ApplyResultsItemSet(grid, narrow);
    // Covers the window that becomes wide while tab 2 is already open, which the tab handler does
    // not see.
    if (e.NewState == WIDE_STATE && _pageIndex == 2)
        FindName(QStringLiteral("gridTamselInfo"));
    _lastWindowState = e.NewState;
    // The header is measured after a delay, when the view has had time to settle in the new state.
    // With the page as the timer's context, the call is dropped if the page is deleted first.
    QTimer::singleShot(Timing::Scaled(HEADER_CLIPPER_DELAY), this, &TamselPage::MeasureHeaderClipper);
}

// ---- Search ----------------------------------------------------------------------------------

void TamselPage::buttonSearch_Click()
{
    Tasks::RunDetached(SearchAsync(), QStringLiteral("a curriculum search"));
}

QCoro::Task<void> TamselPage::SearchAsync()
{
    return RunSearch(QPointer<TamselPage>(this));
}

QCoro::Task<void> TamselPage::RunSearch(QPointer<TamselPage> page)
{
    // Each run takes the next number, and only the latest is current. If a second click comes
    // while run 1 waits, the counter becomes 2; run 1 then finds 1 != 2 when it resumes, and
    // stops.
    const quint64 run = ++page->_searchRun;
    // Taken once for the whole run. If the user leaves and comes back during a wait, this token is
    // still that of the visit the run began in, and it is cancelled.
    const CancellationToken token = page->PageToken();
    // An older run, resuming, changes nothing more.
    const auto current = [&page, run] { return page && page->_searchRun == run; };
    bool failed = false;
    // A count and not a flag, because runs can overlap: two runs make 2, and when the older one
    // ends the 1 that remains still shows the page as busy.
    page->SetBusyCountSearch(page->_busyCountSearch + 1);
    try {
        // The choices are frozen for this search. Changing a combo box afterwards does not alter
        // what the result tabs load until the next search. A frozen year also tells
        // pivotSearchResults_SelectionChanged that a search has been made.
        page->_currentSelectedYear = page->_selectedYear;
        page->_currentSelectedStrand = page->_selectedStrand;
        page->_currentSelectedSubStrand = page->_selectedSubStrand;
        page->SetIsContentReady(true);
        page->SetHasNoSearchResults(false);
        page->SetLibrariesSearchCount(0);
        page->SetCommonrySearchCount(0);
        // With no library the handler does nothing, so this starts no request. It makes the later
        // choice of the first library a change, even if the same pointer comes back, and that
        // change is what starts its search.
        page->SetSelectedSearchLibrary(nullptr);
        page->SetEmptySelectedLibrarySearchResults(false);
        page->SetEmptyCommonrySearchResults(false);
        page->_searchLibraries.Clear();
        page->_selectedLibrarySearchResults->Clear();
        page->_commonrySearchResults->Clear();
        // The narrow state shows the results on a panel of their own, so the page turns to it
        // before the first request is sent.
        if (page->_visualstategroupWindowWidth.CurrentState() == NARROW_STATE)
            page->SetPivotVirtualTamselSearchSelectedIndex(1);
        const auto& user = page->_userLoginDetail ? page->_userLoginDetail->User : nullptr;
        // Without a user or a school nothing is requested; the lists stay empty and the steps
        // below report no results.
        if (user && user->SchoolId()) {
            const auto libraries = page->_context.GetLibrariesServices(*page->_userLoginDetail->LoginToken);
            const auto tamsel = page->Tamsel();
            const auto list = co_await libraries->GetLibraries(token, *user->SchoolId(), false);
            // The token alone is not enough: a newer run of the same visit shares it, uncancelled.
            // The exception only leads out of the try, and the catch then finds the run no longer
            // current and reports nothing.
            if (!current())
                throw OperationCanceledException();
            LibrariesServices::LibraryList searched;
            if (const auto home = LibrariesServices::GetLibrary(list))
                searched.append(home);
            searched.append(LibrariesServices::GetHostedCollections(list));
            searched.append(LibrariesServices::GetAdditionalLibraries(list));
            const auto commonry = LibrariesServices::GetCommonry(list);
            const QUuid commonryId = commonry && commonry->Id() ? *commonry->Id() : QUuid();
            const auto counts = co_await tamsel->GetVideoCountForLibraries(
                token, QUuid(), IdOf(page->_currentSelectedYear), IdOf(page->_currentSelectedStrand),
                IdOf(page->_currentSelectedSubStrand));
            if (!current())
                throw OperationCanceledException();
            // A missing answer is treated as an empty one, which ends as no results and not as a
            // failure.
            const QList<CurriculumVideoCount> answer = counts.value_or(QList<CurriculumVideoCount>());
            for (const CurriculumVideoCount& count : answer)
                if (count.LibraryId && *count.LibraryId == commonryId) {
                    page->SetCommonrySearchCount(count.VideoCount);
                    break;
                }
            const auto isSearched = [&searched](const std::optional<QUuid>& id) {
                return id && std::any_of(searched.begin(), searched.end(), [&id](const auto& library) {
                           return library->Id() == id;
                       });
            };
            // Adds up the counts of the searched libraries. With 12 and 5 for two of them and 30
            // for Commonry, which is counted apart, the libraries' total becomes 17 and Commonry's
            // 30.
            for (const CurriculumVideoCount& count : answer)
                if (isSearched(count.LibraryId))
                    page->SetLibrariesSearchCount(page->_librariesSearchCount + count.VideoCount);
            LibrariesServices::LibraryList found;
            // What matters is that the answer has an entry for the library, not that its count is
            // above zero: a library with a count of 0 is offered, one without an entry is not.
            for (const auto& library : searched)
                if (library->Id() && std::any_of(answer.begin(), answer.end(), [&library](const auto& count) {
                        return count.LibraryId == library->Id();
                    }))
                    found.append(library);
            // Sorted by the number of the type. The sort is stable, so libraries of one type stay
            // in the order in which they were gathered: home, hosted, additional.
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                return qint16(a->Type()) < qint16(b->Type());
            });
            for (const auto& library : found)
                page->_searchLibraries.Add(library);
        }
        // Choosing the first library starts its search through comboboxLibraries_SelectionChanged.
        // With no library the choice is already null, so nothing runs.
        page->SetSelectedSearchLibrary(page->_searchLibraries.isEmpty() ? nullptr : page->_searchLibraries.at(0));
        // The libraries go before Commonry: totals of 17 and 30 open tab 0, while 0 and 30 open
        // tab 1. With both at zero the tab stays as it is.
        if (page->_librariesSearchCount > 0) {
            page->SetPivotSearchResultsSelectedIndex(0);
        } else if (page->_commonrySearchCount > 0) {
            // The shared collection's grid was emptied above: start it also when its page shows.
            if (page->_pivotSearchResultsSelectedIndex == 1)
                page->SearchCommonry();
            else
                page->SetPivotSearchResultsSelectedIndex(1);
        }
        // The two flags can differ. A single library with a count of 0 is listed, so the first is
        // false, yet there are no videos, so the second is true.
        page->SetEmptyAllLibrarySearchResults(page->_searchLibraries.isEmpty());
        page->SetHasNoSearchResults(page->_librariesSearchCount == 0 && page->_commonrySearchCount == 0);
    } catch (const std::exception& error) {
        // Only the page's own token or a newer run ends the run silently; a time-out is a failure.
        failed = current() && !IsCallerCancellation(error, {token});
        if (failed)
            qInfo("A curriculum search failed: %s", error.what());
    }
    if (!page)
        co_return;
    // An overtaken run must also give back its count, or the page would stay busy for ever.
    page->SetBusyCountSearch(page->_busyCountSearch - 1);
    // C++ forbids co_await in a catch block, so the flag carries the failure out to here, where
    // the dialog can be awaited.
    if (failed)
        co_await FailureDialogs::ShowFailure(RUN_FAILED);
    // Tested once more, because the page can go while the dialog is open.
    if (page)
        emit page->SearchFinished();
}

void TamselPage::pivotSearchResults_SelectionChanged()
{
    // Before the first search there is no frozen year, and changing the tab must not send a
    // request.
    if (!_currentSelectedYear)
        return;
    if (_pivotSearchResultsSelectedIndex == 0)
        SearchSelectedLibrary();
    else if (_pivotSearchResultsSelectedIndex == 1)
        SearchCommonry();
}

void TamselPage::comboboxLibraries_SelectionChanged()
{
    SearchSelectedLibrary();
}

// Makes the list for either results grid. The loader, the failure text and the setter of the
// "empty" flag are what differ between the two, so they are passed in.
std::shared_ptr<TamselPage::ResultList> TamselPage::NewResults(ResultList::FuncGetMoreItems loader,
                                                               QString failureText,
                                                               void (TamselPage::*setEmpty)(const bool&))
{
    // A replaced list's failure or empty first page says nothing about the list shown now.
    QPointer<TamselPage> page(this);
    VideoGrid::ListEvents events;
    // A list is recognised by its address among the two now shown. Once SearchSelectedLibrary or
    // SearchCommonry has put another in its place, it no longer counts as current.
    events.IsCurrent = [page](const IncrementalCollectionBase* list) {
        return page && (list == page->_selectedLibrarySearchResults.get() || list == page->_commonrySearchResults.get());
    };
    events.Failed = [failureText] { ShowDetached(failureText); };
    events.Empty = [this, setEmpty] { (this->*setEmpty)(true); };
    // The token is read now, which ties the list to the visit in which it is made.
    auto list = VideoGrid::NewList<VideoPointer>(this, std::move(loader), PageToken(), std::move(events));
    VideoGrid::DecorateAdditions(this, *list, VideoGrid::LibraryMenu(this, _userLoginDetail));
    return list;
}

void TamselPage::SearchSelectedLibrary()
{
    if (!_selectedSearchLibrary)
        return;
    _selectedLibrarySearchResults->Clear();
    SetEmptySelectedLibrarySearchResults(false);
    // A new list is made for each search because the loader keeps its ids by value: later pages
    // ask for the same year, strand and sub-strand as the first, whatever is chosen meanwhile.
    _selectedLibrarySearchResults = NewResults(
        [page = QPointer<TamselPage>(this), year = IdOf(_currentSelectedYear),
         strand = IdOf(_currentSelectedStrand), subStrand = IdOf(_currentSelectedSubStrand)](int pageNumber) {
            return LoadLibraryPage(page, year, strand, subStrand, pageNumber);
        },
        LIBRARY_FAILED, &TamselPage::SetEmptySelectedLibrarySearchResults);
    // The member is assigned without a setter, so both change notices have to be given here.
    OnPropertyChanged(QStringLiteral("SelectedLibrarySearchResults"));
    emit SelectedLibrarySearchResultsChanged();
}

void TamselPage::SearchCommonry()
{
    // The shown list is emptied at once, so the old videos do not stay on view until the new list
    // takes its place.
    _commonrySearchResults->Clear();
    SetEmptyCommonrySearchResults(false);
    _commonrySearchResults = NewResults(
        [page = QPointer<TamselPage>(this), year = IdOf(_currentSelectedYear),
         strand = IdOf(_currentSelectedStrand), subStrand = IdOf(_currentSelectedSubStrand)](int pageNumber) {
            return LoadCommonryPage(page, year, strand, subStrand, pageNumber);
        },
        COMMONRY_FAILED, &TamselPage::SetEmptyCommonrySearchResults);
    OnPropertyChanged(QStringLiteral("CommonrySearchResults"));
    emit CommonrySearchResultsChanged();
}

QCoro::Task<TamselPage::ResultList::Page> TamselPage::LoadLibraryPage(QPointer<TamselPage> page, QUuid yearId,
                                                                      QUuid strandId, QUuid subStrandId,
                                                                      int pageNumber)
{
    // While a run has no library chosen yet, the grid gets no page and nothing is sent.
    if (!page || !page->_selectedSearchLibrary || !page->_selectedSearchLibrary->Id())
        throw NullReferenceException();
    // Copied out now, so choosing another library does not alter a page request already made.
    const QUuid libraryId = *page->_selectedSearchLibrary->Id();
    // Fetched before CountBusy is entered, so a missing login throws without touching the busy
    // count.
    const auto tamsel = page->Tamsel();
    return VideoGrid::CountBusy<ResultList::Page>(page, "BusyCount", [page, tamsel, libraryId, yearId, strandId,
                                                                      subStrandId, pageNumber] {
        const CancellationToken callToken = page->PageToken();
        QCoro::Task<ResultList::Page> call =
            tamsel->SearchVideosByLibraryId(callToken, libraryId, yearId, strandId, subStrandId, pageNumber);
        // The lambda is not a coroutine itself, so the request does not depend on its captures
        // once it has returned: AsListPage keeps the call and the token in its own frame. It gets
        // the token the request was sent with, and can thus tell a cancelled visit from a
        // time-out.
        return AsListPage(std::move(call), callToken);
    });
}

QCoro::Task<TamselPage::ResultList::Page> TamselPage::LoadCommonryPage(QPointer<TamselPage> page, QUuid yearId,
                                                                       QUuid strandId, QUuid subStrandId,
                                                                       int pageNumber)
{
    // Only the page is needed here, as this search does not depend on a chosen library.
    if (!page)
        throw NullReferenceException();
    const auto tamsel = page->Tamsel();
    return VideoGrid::CountBusy<ResultList::Page>(page, "BusyCount",
                                                  [page, tamsel, yearId, strandId, subStrandId, pageNumber] {
                                                      const CancellationToken callToken = page->PageToken();
                                                      QCoro::Task<ResultList::Page> call = tamsel->SearchVideosInCommonry(
                                                          callToken, yearId, strandId, subStrandId, pageNumber);
                                                      return AsListPage(std::move(call), callToken);
                                                  });
}

/*
 * Runs the television catalogue page: tabs of featured programmes, topics, subjects and curators,
 * with an inner page of programmes for a chosen topic, subject or curator. Selecting a tab starts
 * its fetch unless its mark is set; featured programmes and curators come whole through
 * FetchWithRetry, while topics, subjects and chosen programmes come page by page through
 * incremental lists. Catalogue requests use the token of the current visit, which OnNavigatedFrom
 * cancels. The coroutines hold the page by QPointer, because it can be destroyed while they wait.
 * Programme rows get their commands from WatchAdditions as they are inserted.
 */
#include "pages/PemberluxTVPage.h"

#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "foundation/JsonMapper.h"
#include "pages/FailureDialogs.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Frame.h"
#include "services/LibrariesServices.h"
#include "services/PemberluxTVServices.h"

#include <QQuickItem>

namespace {

const QString NETWORK_PROBLEM = QStringLiteral("Network problem");
const QString FEATURED_FAILED =
    QStringLiteral("Couldn't retrieve featured videos. Please check your network connection.");
const QString TOPICS_FAILED = QStringLiteral("Couldn't retrieve topics. Please check your network connection.");
const QString SUBJECTS_FAILED =
    QStringLiteral("Couldn't retrieve subjects. Please check your network connection.");
const QString CURATORS_FAILED =
    QStringLiteral("Couldn't retrieve curators information. Please check your network connection.");
const QString TOPIC_VIDEOS_FAILED =
    QStringLiteral("Couldn't retrieve topic videos. Please check your network connection.");
const QString SUBJECT_VIDEOS_FAILED =
    QStringLiteral("Couldn't retrieve subject videos. Please check your network connection.");
const QString CURATOR_VIDEOS_FAILED =
    QStringLiteral("Couldn't retrieve curator videos. Please check your network connection.");
const QString WORKSPACE_ADDED = QStringLiteral("Your video has been successfully added to Workspace.");
const QString WORKSPACE_FAILED =
    QStringLiteral("Failed to add to Workspace. Please check that you have enough space on your Workspace "
                   "and that you are connected to the network.");
// These names are both the states given to the width group and the values the handlers compare
// with, so the two uses must stay the same text.
const QString NARROW_STATE = QStringLiteral("Narrow");
const QString WIDE_STATE = QStringLiteral("Wide");

// Lets a plain callback, such as a list's Failed event, show a dialog it cannot await. The text is
// taken by value because the dialog outlasts the call.
void ShowNetworkProblem(QString content)
{
    Tasks::RunDetached(FailureDialogs::ShowFailure(std::move(content), NETWORK_PROBLEM),
                       QStringLiteral("a television catalogue failure message"));
}

// The copy a programme's command holds: without the programme's own commands.
TVProgrammesData Bare(const TVProgrammesData& programme)
{
    // WatchAdditions sets the commands one after another on the same programme. Without the resets
    // the download command, made last, would hold a programme that already carries the share and
    // workspace commands, and would keep both alive.
    TVProgrammesData bare = programme;
    bare.ShareCommand.reset();
    bare.AddToWorkspaceCommand.reset();
    bare.DownloadCommand.reset();
    return bare;
}

// A page of a list: none once the answer is absent or past its last page.
template <class Answer>
auto ListPage(const std::optional<Answer>& answer, int pageNumber)
    -> std::optional<std::remove_cvref_t<decltype(answer->data)>>
{
    // With TotalPages 3, page 3 gives its data and page 4 gives nothing. An answer without
    // Pagination is passed on whatever the page number.
    if (!answer || (answer->Pagination && pageNumber > answer->Pagination->TotalPages))
        return std::nullopt;
    return answer->data;
}

} // namespace

PemberluxTVPage::PemberluxTVPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _byTopics(std::make_shared<TopicList>()),
      _bySubjects(std::make_shared<SubjectList>()),
      _byCurators(std::make_shared<ObservableCollection<TVCurator>>()),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW_STATE, WIDE_STATE},
                                   this)
{
    // The lists exist even when nobody is signed in, so the click handlers and the QML can read
    // them without a null check.
    _chosenTopic.list = std::make_shared<ProgrammeList>();
    _chosenSubject.list = std::make_shared<ProgrammeList>();
    _chosenCurator.list = std::make_shared<ProgrammeList>();
    _userLoginDetail = _context.AppSettings().CachedUserLoginDetail();
    // Without a sign-in record the page stays an empty shell: no dialogs, no width handling and no
    // fetches. Code that uses the dialogs or the record has to allow for their absence.
    if (!_userLoginDetail)
        return;
    // This collection is cleared and refilled rather than replaced, so one connection lasts for
    // the page's life; the chosen lists are replaced and need a new one each time. Connecting
    // before the dialogs exist does no harm, as Dialogs() is read only when a row arrives.
    WatchAdditions(_featuredItems);
    _contentdialogDownload = new DownloadContentDialog(_context, this);
    _contentdialogShareVideo = new ShareVideoContentDialog(_context, this);
    _contentdialogAddToPlaylist = new AddToPlaylistContentDialog(_context, this);
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &PemberluxTVPage::WindowWidthStateChanged);
    _visualstategroupWindowWidth.CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    SetNavigationCacheMode(NavigationCacheMode::Required);
}

PemberluxTVPage::~PemberluxTVPage()
{
    // The QML goes before the lists it shows.
    delete VisualRoot();
    // The dialogs are children of the page, so QObject's destructor deletes them after this body.
    // They are hidden first, while the page's members still exist. The pointers are null if the
    // constructor returned early.
    for (ContentDialog* dialog : std::initializer_list<ContentDialog*>{
             _contentdialogDownload, _contentdialogShareVideo, _contentdialogAddToPlaylist})
        if (dialog)
            dialog->Hide();
}

QVariant PemberluxTVPage::SelectedTopicValue() const
{
    // With nothing chosen the variant is invalid, which QML reads as undefined.
    return _selectedTopic ? QVariant::fromValue(*_selectedTopic) : QVariant();
}

QVariant PemberluxTVPage::SelectedSubjectValue() const
{
    return _selectedSubject ? QVariant::fromValue(*_selectedSubject) : QVariant();
}

QVariant PemberluxTVPage::SelectedCuratorValue() const
{
    return _selectedCurator ? QVariant::fromValue(*_selectedCurator) : QVariant();
}

CancellationToken PemberluxTVPage::PageToken() const
{
    // Between visits there is no source, and the copy kept from the last visit is returned. That
    // visit's source was cancelled, so a load started after leaving gets a cancelled token and not
    // a fresh one that nothing would cancel.
    return _cancelTokenSource ? _cancelTokenSource->Token() : _pageToken;
}

void PemberluxTVPage::Start(QCoro::Task<void> task, const char* what)
{
    Tasks::RunDetached(std::move(task), QString::fromLatin1(what));
}

// ---- Navigation and the tabs ------------------------------------------------------------------

void PemberluxTVPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    // A cancelled source cannot be used again, so each visit makes its own. This happens before
    // the early return below, because on Back the tab and the lists stay as they were but further
    // pages of those lists need a live token.
    _cancelTokenSource = std::make_shared<CancellationTokenSource>();
    _pageToken = _cancelTokenSource->Token();
    Page::OnNavigatedTo(e);
    if (!_userLoginDetail || e.Mode == NavigationMode::Back)
        return;
    // Must be read before the setter overwrites the index. Coming from another tab, the setter
    // itself calls pivotContents_SelectionChanged; only when the featured tab was already selected
    // does the call below have to be made by hand.
    const bool unchanged = _selectedTabIndex == pivotitemFeatured;
    SetSelectedTabIndex(pivotitemFeatured);
    // The pivot reports no selection change when the featured tab is already selected: a
    // featured list that was never filled (a cancelled or failed fetch) is fetched now.
    if (unchanged)
        pivotContents_SelectionChanged(pivotitemFeatured);
}

void PemberluxTVPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    // Cancelling comes before disposing so that waiting requests are told to stop. The reset then
    // makes PageToken() fall back to the copy of the cancelled token.
    if (_cancelTokenSource) {
        _cancelTokenSource->Cancel();
        _cancelTokenSource->Dispose();
        _cancelTokenSource.reset();
    }
    Page::OnNavigatedFrom(e);
}

void PemberluxTVPage::SetSelectedTabIndex(int value)
{
    // The notification goes out even for an unchanged value, but only a real change can start a
    // fetch. The field is written first, so that whoever reacts to the notification reads the new
    // index.
    const bool changed = value != _selectedTabIndex;
    _selectedTabIndex = value;
    OnPropertyChanged(QStringLiteral("SelectedTabIndex"));
    if (changed)
        pivotContents_SelectionChanged(value);
}

void PemberluxTVPage::pivotContents_SelectionChanged(int addedIndex)
{
    // A negative index means no tab is selected. Without a sign-in record a fetch could only end
    // in the exception thrown by Catalogue().
    if (addedIndex < 0 || !_userLoginDetail)
        return;
    switch (addedIndex) {
    case pivotitemFeatured:
        // The mark is set as a fetch begins, not when it ends, so leaving a tab and returning
        // during its first load does not start a second one. A failure clears it, and the next
        // selection of the tab fetches again.
        if (!_hasPemberluxTvFeaturedBeenFetched)
            Start(FetchFeaturedAsync(), "fetching the featured programmes");
        break;
    case pivotitemByTopics:
        if (!_hasPemberluxTvByTopicsBeenFetched)
            FetchTopics();
        break;
    case pivotitemBySubjects:
        if (!_hasPemberluxTvBySubjectsBeenFetched)
            FetchSubjects();
        break;
    case pivotitemByCurators:
        if (!_hasPemberluxTvByCuratorsBeenFetched)
            Start(FetchCuratorsAsync(), "fetching the curators");
        break;
    default:
        break;
    }
}

// ---- Page loaders -----------------------------------------------------------------------------
// Each reads the page's current token when it runs, so that a list built before the page was
// left and shown again uses the new source.

std::shared_ptr<PemberluxTVServices> PemberluxTVPage::Catalogue() const
{
    // The loaders call this inside a coroutine, so the exception travels in their task and is
    // handled like a failed request. FetchWithRetry calls it inside its try block for the same
    // reason.
    if (!_userLoginDetail || !_userLoginDetail->LoginToken)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    return _context.GetPemberluxTvServices(*_userLoginDetail->LoginToken);
}

QCoro::Task<std::optional<QList<TVTopic>>> PemberluxTVPage::LoadTopics(QPointer<PemberluxTVPage> page,
                                                                      int pageNumber)
{
    // The page is used only up to the wait and not after it, so it may be destroyed while the
    // answer is on its way. The local shared pointer keeps the service alive until then.
    const auto tv = page->Catalogue();
    co_return ListPage(co_await tv->GetTopics(page->PageToken(), pageNumber), pageNumber);
}

QCoro::Task<std::optional<QList<TVSubject>>> PemberluxTVPage::LoadSubjects(QPointer<PemberluxTVPage> page,
                                                                          int pageNumber)
{
    const auto tv = page->Catalogue();
    co_return ListPage(co_await tv->GetSubjects(page->PageToken(), pageNumber), pageNumber);
}

QCoro::Task<PemberluxTVPage::Items> PemberluxTVPage::LoadTopicProgrammes(QPointer<PemberluxTVPage> page,
                                                                         TVTopic topic, int pageNumber)
{
    // The topic is a by-value parameter, so it lives in the coroutine's frame for the whole
    // request. Unlike LoadTopics, this loader compares no page count and hands on Data as it came.
    const auto tv = page->Catalogue();
    co_return (co_await tv->GetProgramsByTopic(page->PageToken(), std::move(topic), pageNumber)).Data;
}

QCoro::Task<PemberluxTVPage::Items> PemberluxTVPage::LoadSubjectProgrammes(QPointer<PemberluxTVPage> page,
                                                                           TVSubject subject, int pageNumber)
{
    const auto tv = page->Catalogue();
    co_return (co_await tv->GetProgramsBySubject(page->PageToken(), std::move(subject), pageNumber)).Data;
}

QCoro::Task<PemberluxTVPage::Items> PemberluxTVPage::LoadCuratorProgrammes(QPointer<PemberluxTVPage> page,
                                                                           TVCurator curator, int pageNumber)
{
    const auto tv = page->Catalogue();
    const TVCuratorRecommendations answer =
        co_await tv->GetCuratorRecommendations(page->PageToken(), std::move(curator), pageNumber);
    // An answer without programmes becomes an absent page, not an error, so it does not lead to
    // the failure dialog by itself.
    if (!answer.Programmes)
        co_return std::nullopt;
    co_return answer.Programmes->Data;
}

QCoro::Task<bool> PemberluxTVPage::LoadFeatured(QPointer<PemberluxTVPage> page,
                                          std::shared_ptr<PemberluxTVServices> tv, CancellationToken token)
{
    // The request is begun first, then the old rows go, and only then does the coroutine wait.
    // Clearing keeps a retry or a later fetch from adding the same programmes twice, and doing it
    // before the wait means the page needs no test yet.
    auto answer = tv->GetFeaturedTopics(token);
    page->_featuredItems.Clear();
    const TVFeatured featured = co_await std::move(answer);
    // Programmes without their list fail as no programmes do; an empty list is no failure.
    if (!featured.Programmes || !featured.Programmes->Data)
        throw InvalidOperationException(QStringLiteral("Featured items list is empty"));
    // The page may have gone during the wait. Each Add inserts a row, which is what gives the
    // programme its commands through WatchAdditions. FetchWithRetry ignores the returned bool:
    // success is the absence of an exception.
    if (page)
        for (const TVProgrammesData& programme : *featured.Programmes->Data)
            page->_featuredItems.Add(programme);
    co_return true;
}

QCoro::Task<bool> PemberluxTVPage::LoadCurators(QPointer<PemberluxTVPage> page,
                                          std::shared_ptr<PemberluxTVServices> tv, CancellationToken token)
{
    const auto curators = co_await tv->GetCurators(token);
    // An answer without its list fails; an empty list is no curators.
    if (!curators || !curators->data)
        throw InvalidOperationException(QStringLiteral("Curators list is empty"));
    if (!page)
        co_return false;
    // The list is filled before it is put in place and announced, so the view never shows half of
    // it. After a failure the previous list is still there.
    auto list = std::make_shared<ObservableCollection<TVCurator>>();
    for (const TVCurator& curator : *curators->data)
        list->Add(curator);
    page->_byCurators = std::move(list);
    emit page->ByCuratorsChanged();
    co_return true;
}

// ---- Featured ---------------------------------------------------------------------------------

QCoro::Task<void> PemberluxTVPage::FetchFeaturedAsync()
{
    // The coroutine takes a QPointer and not this, since a coroutine that ran as a member would be
    // left with a dangling this if the page went away during a wait.
    return RunFeatured(QPointer<PemberluxTVPage>(this));
}

QCoro::Task<void> PemberluxTVPage::RunFeatured(QPointer<PemberluxTVPage> page)
{
    co_await FetchWithRetry(page, &PemberluxTVPage::_hasPemberluxTvFeaturedBeenFetched, "BusyCountFeatured",
                            &PemberluxTVPage::LoadFeatured, FEATURED_FAILED);
    // Sent after a success, a cancellation and a declined retry alike, so it says that the attempt
    // is over, not that there are programmes. Only a destroyed page sends nothing.
    if (page)
        emit page->FeaturedFetchFinished();
}

QCoro::Task<void> PemberluxTVPage::FetchWithRetry(QPointer<PemberluxTVPage> page, bool PemberluxTVPage::*fetched,
                                                  const char* counter, TabLoader loader, QString failureText)
{
    page->*fetched = true;
    for (;;) {
        // Read anew in each round: if the user left and returned while the retry dialog was open,
        // the next round runs under the new visit's token.
        const CancellationToken token = page->PageToken();
        // C++ does not allow co_await inside a catch handler, so the exception is carried out of
        // it and the dialog is awaited below.
        std::exception_ptr failure;
        try {
            const auto tv = page->Catalogue();
            // Named, not a temporary of the awaited expression.
            std::function<QCoro::Task<bool>()> load = [page, tv, token, loader] { return loader(page, tv, token); };
            co_await VideoGrid::CountBusy<bool>(page, counter, load);
        } catch (...) {
            failure = std::current_exception();
        }
        // This test has to come before the mark is touched, as the page may have been destroyed
        // during the load.
        if (!page)
            co_return;
        if (!failure)
            break;
        // Leaving the page cancels the fetch: the mark clears so that the tab is fetched when
        // it is shown again, and nothing is shown: there is nobody to tell, and a retry under
        // the cancelled source could only fail again.
        page->*fetched = false;
        // Compared with the token this round used, not with PageToken(). If the user left and
        // returned during the load, PageToken() is already a new, live token, while the failure
        // belongs to the old one.
        if (IsCallerCancellation(failure, {token}))
            break;
        // The page is tested again after the dialog, which can stay open for any length of time.
        // Declining the retry ends the loop with the mark cleared.
        if (!co_await FailureDialogs::ShowRetry(failureText, NETWORK_PROBLEM) || !page)
            break;
    }
}

// ---- Topics and subjects ------------------------------------------------------------------------

template <class Record>
std::shared_ptr<IncrementalObservableCollection<Record>>
PemberluxTVPage::TabList(bool PemberluxTVPage::*fetched, const char* counter, QString failureText,
                         QCoro::Task<std::optional<QList<Record>>> (*load)(QPointer<PemberluxTVPage>, int))
{
    using Items = std::optional<QList<Record>>;
    this->*fetched = true;
    const QPointer<PemberluxTVPage> page(this);
    VideoGrid::ListEvents events;
    // Unlike FetchWithRetry this offers no retry: clearing the mark lets the next selection of the
    // tab build a new list. The page is tested because the list's load can end after the page is
    // gone.
    events.Failed = [page, fetched, failureText] {
        if (!page)
            return;
        page->*fetched = false;
        ShowNetworkProblem(failureText);
    };
    return VideoGrid::NewList<Record>(
        this,
        [page, counter, load](int pageNumber) {
            return VideoGrid::CountBusy<Items>(page, counter, [page, load, pageNumber] { return load(page, pageNumber); });
        },
        PageToken(), std::move(events));
}

void PemberluxTVPage::FetchTopics()
{
    // The programmes of a chosen topic are counted under the same busy counter, so loading either
    // shows the tab as busy. Subjects and curators share theirs in the same way.
    _byTopics = TabList(&PemberluxTVPage::_hasPemberluxTvByTopicsBeenFetched, "BusyCountTopics", TOPICS_FAILED,
                        &PemberluxTVPage::LoadTopics);
    emit ByTopicsChanged();
}

void PemberluxTVPage::FetchSubjects()
{
    _bySubjects = TabList(&PemberluxTVPage::_hasPemberluxTvBySubjectsBeenFetched, "BusyCountSubjects",
                          SUBJECTS_FAILED, &PemberluxTVPage::LoadSubjects);
    emit BySubjectsChanged();
}

// ---- Curators ---------------------------------------------------------------------------------

QCoro::Task<void> PemberluxTVPage::FetchCuratorsAsync()
{
    return RunCurators(QPointer<PemberluxTVPage>(this));
}

QCoro::Task<void> PemberluxTVPage::RunCurators(QPointer<PemberluxTVPage> page)
{
    co_await FetchWithRetry(page, &PemberluxTVPage::_hasPemberluxTvByCuratorsBeenFetched, "BusyCountCurators",
                            &PemberluxTVPage::LoadCurators, CURATORS_FAILED);
    if (page)
        emit page->CuratorsFetchFinished();
}

// ---- A chosen topic, subject or curator -------------------------------------------------------

PemberluxTVPage::ChosenList& PemberluxTVPage::ChosenOf(Chosen kind)
{
    // Curator leaves the switch instead of returning inside it, so that the function ends in a
    // return on every path.
    switch (kind) {
    case Chosen::Topic:
        return _chosenTopic;
    case Chosen::Subject:
        return _chosenSubject;
    case Chosen::Curator:
        break;
    }
    return _chosenCurator;
}

void PemberluxTVPage::SetChosenEmpty(Chosen kind, bool value)
{
    switch (kind) {
    case Chosen::Topic:
        SetEmptySelectedTopicVideos(value);
        break;
    case Chosen::Subject:
        SetEmptySelectedSubjectVideos(value);
        break;
    case Chosen::Curator:
        SetEmptySelectedCuratorVideos(value);
        break;
    }
}

void PemberluxTVPage::EmitChosenChanged(Chosen kind)
{
    // The chosen record and its programme list are announced together, so both must already hold
    // their new values when this is called.
    switch (kind) {
    case Chosen::Topic:
        emit SelectedTopicChanged();
        emit SelectedTopicVideosChanged();
        break;
    case Chosen::Subject:
        emit SelectedSubjectChanged();
        emit SelectedSubjectVideosChanged();
        break;
    case Chosen::Curator:
        emit SelectedCuratorChanged();
        emit SelectedCuratorVideosChanged();
        break;
    }
}

void PemberluxTVPage::SetInnerPage(Chosen kind, int index)
{
    // In each tab index 0 is the list to choose from and 1 the programmes of the chosen item.
    switch (kind) {
    case Chosen::Topic:
        SetpivotByTopicsSelectedIndex(index);
        break;
    case Chosen::Subject:
        SetpivotBySubjectsSelectedIndex(index);
        break;
    case Chosen::Curator:
        SetpivotByCuratorsSelectedIndex(index);
        break;
    }
}

void PemberluxTVPage::Choose(Chosen kind, const char* counter, ProgrammeLoader loader, QString failure)
{
    ChosenList& chosen = ChosenOf(kind);
    // The old programmes vanish from the view at once, and the empty notice is withdrawn before
    // the new list has had time to answer.
    chosen.list->Clear();
    SetChosenEmpty(kind, false);
    // Only the list shown may report itself empty or failed: one the user has left (another
    // item, or the back button) must not touch the notice or show a dialog.
    const int generation = ++chosen.generation;
    const QPointer<PemberluxTVPage> page(this);
    VideoGrid::ListEvents events;
    // Example: choosing one topic makes the generation 1, choosing another makes it 2. When the
    // first list answers late it compares 1 with 2 and is not current. Each kind has its own
    // counter, so choosing a subject does not disown a topic's list.
    events.IsCurrent = [page, kind, generation](const IncrementalCollectionBase*) {
        return page && page->ChosenOf(kind).generation == generation;
    };
    events.Failed = [failure] { ShowNetworkProblem(failure); };
    events.Empty = [this, kind] { SetChosenEmpty(kind, true); };
    chosen.list = VideoGrid::NewList<TVProgrammesData>(
        this,
        [page, counter, loader](int pageNumber) {
            return VideoGrid::CountBusy<Items>(page, counter, [page, loader, pageNumber] { return loader(page, pageNumber); });
        },
        PageToken(), std::move(events));
    // Connected before the list is announced, so that rows loaded on the view's request already
    // get their commands. The inner page is turned last, when the new list is in place.
    WatchAdditions(*chosen.list);
    EmitChosenChanged(kind);
    SetInnerPage(kind, 1);
}

void PemberluxTVPage::BackToList(Chosen kind)
{
    SetInnerPage(kind, 0);
    ChosenList& chosen = ChosenOf(kind);
    // Raising the number with no new list to match it disowns the load still running: a list made
    // as generation 2 finds 3 and stays silent. Choosing the same item again then gives 4.
    ++chosen.generation;
    chosen.list = std::make_shared<ProgrammeList>();
    SetChosenEmpty(kind, false);
    EmitChosenChanged(kind);
}

void PemberluxTVPage::listviewByTopics_ItemClick(int index)
{
    // The index comes from the view and is checked against the present list, which a new fetch may
    // have replaced. With 20 topics, 0 to 19 are accepted.
    if (index < 0 || index >= _byTopics->size())
        return;
    // Set before Choose, which announces the selection. The loader gets its own copy, because
    // later pages may be asked for after the back button has cleared the member.
    _selectedTopic = _byTopics->at(index);
    const TVTopic topic = *_selectedTopic;
    Choose(
        Chosen::Topic, "BusyCountTopics",
        [topic](QPointer<PemberluxTVPage> page, int pageNumber) { return LoadTopicProgrammes(page, topic, pageNumber); },
        TOPIC_VIDEOS_FAILED);
}

void PemberluxTVPage::listviewBySubjects_ItemClick(int index)
{
    if (index < 0 || index >= _bySubjects->size())
        return;
    _selectedSubject = _bySubjects->at(index);
    const TVSubject subject = *_selectedSubject;
    Choose(
        Chosen::Subject, "BusyCountSubjects",
        [subject](QPointer<PemberluxTVPage> page, int pageNumber) {
            return LoadSubjectProgrammes(page, subject, pageNumber);
        },
        SUBJECT_VIDEOS_FAILED);
}

void PemberluxTVPage::listviewByCurators_ItemClick(int index)
{
    if (index < 0 || index >= _byCurators->size())
        return;
    _selectedCurator = _byCurators->at(index);
    const TVCurator curator = *_selectedCurator;
    Choose(
        Chosen::Curator, "BusyCountCurators",
        [curator](QPointer<PemberluxTVPage> page, int pageNumber) {
            return LoadCuratorProgrammes(page, curator, pageNumber);
        },
        CURATOR_VIDEOS_FAILED);
}

void PemberluxTVPage::buttonBackToTopics_Click()
{
    // Cleared before BackToList, whose signals make the QML read the selection again.
    _selectedTopic.reset();
    BackToList(Chosen::Topic);
}

void PemberluxTVPage::buttonBackToSubjects_Click()
{
    _selectedSubject.reset();
    BackToList(Chosen::Subject);
}

void PemberluxTVPage::buttonBackToCurators_Click()
{
    _selectedCurator.reset();
    BackToList(Chosen::Curator);
}

// ---- Programmes: playing and the commands -----------------------------------------------------

void PemberluxTVPage::gridviewProgrammes_ItemClick(const QVariant& programme)
{
    if (!programme.canConvert<TVProgrammesData>())
        return;
    auto params = std::make_shared<VideoPlayerPageParams>();
    params->TypeParam = VideoPlayerPageParams::ParamType::TvProgrammesData;
    // The programme travels as JSON text, and TypeParam tells the player page which type to read
    // it as. The dialogs are passed as pointers and stay owned by this page.
    params->Param = QString::fromUtf8(JsonMapper::Serialize(programme.value<TVProgrammesData>()));
    params->ParentDownloadDialog = _contentdialogDownload;
    params->ParentShareVideoDialog = _contentdialogShareVideo;
    params->ParentAddToPlaylistDialog = _contentdialogAddToPlaylist;
    // A page that is not in a frame has nowhere to navigate, and the click does nothing.
    if (Frame* frame = GetFrame())
        frame->Navigate(QString::fromLatin1(VIDEO_PLAYER_PAGE), QVariant::fromValue(params));
}

VideoGrid::VideoDialogs PemberluxTVPage::Dialogs() const
{
    return {_contentdialogAddToPlaylist, _contentdialogDownload, _contentdialogShareVideo, _userLoginDetail};
}

std::shared_ptr<RelayCommand> PemberluxTVPage::AddToWorkspaceCommand(const TVProgrammesData& programme)
{
    // The command can outlive the page, since copies of a row share it; after that, running it
    // does nothing.
    return std::make_shared<RelayCommand>([page = QPointer<PemberluxTVPage>(this), bare = Bare(programme)] {
        if (page)
            Tasks::RunDetached(RunAddToWorkspace(page, bare), QStringLiteral("adding a programme to the workspace"));
    });
}

std::shared_ptr<RelayCommand> PemberluxTVPage::DownloadCommand(const TVProgrammesData& programme)
{
    return VideoGrid::DownloadCommand(this, Dialogs(), QVariant::fromValue(Bare(programme)), "downloading a programme");
}

std::shared_ptr<RelayCommand> PemberluxTVPage::ShareCommand(const TVProgrammesData& programme)
{
    return VideoGrid::ShareCommand(this, Dialogs(), QVariant::fromValue(Bare(programme)), "sharing a programme");
}

template <class List>
void PemberluxTVPage::WatchAdditions(List& list)
{
    // Qt gives the last row inclusively, so an insertion of rows 20 to 39 handles 20 programmes.
    // The list is both the sender and the raw pointer captured, so the connection ends with it and
    // the pointer is not used afterwards.
    connect(&list, &QAbstractItemModel::rowsInserted, this, [this, list = &list](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last && row < list->size(); ++row) {
            // The row is copied, completed and put back through Set, so the list itself takes in
            // the change. Each command is made from a stripped copy, so the order of the three
            // does not matter.
            TVProgrammesData programme = list->at(row);
            programme.ShareCommand = ShareCommand(programme);
            programme.AddToWorkspaceCommand = AddToWorkspaceCommand(programme);
            programme.DownloadCommand = DownloadCommand(programme);
            list->Set(row, std::move(programme));
        }
    });
}

QCoro::Task<void> PemberluxTVPage::AddToWorkspaceAsync(TVProgrammesData programme)
{
    return RunAddToWorkspace(QPointer<PemberluxTVPage>(this), std::move(programme));
}

QCoro::Task<void> PemberluxTVPage::RunAddToWorkspace(QPointer<PemberluxTVPage> page, TVProgrammesData programme)
{
    if (!page || !page->_userLoginDetail)
        co_return;
    QString message;
    // Raised before the wait and lowered after it, on success and on failure. If the page has gone
    // in the meantime there is no count left to lower.
    page->SetBusyCount(page->_busyCount + 1);
    try {
        if (!page->_userLoginDetail->LoginToken)
            throw InvalidOperationException(QStringLiteral("State error: the sign-in record has no token"));
        const auto libraries = page->_context.GetLibrariesServices(*page->_userLoginDetail->LoginToken);
        // This request has a source of its own, not the page's token, so leaving the page does not
        // cancel an addition under way.
        CancellationTokenSource source;
        const bool added = co_await libraries->AddPTVTtemToWorkspace(source.Token(), programme.Id);
        source.Dispose();
        // A refusal by the service and an exception give the user the same text; only the
        // exception is logged. The text is kept in a variable because the dialog cannot be awaited
        // in the catch handler.
        message = added ? WORKSPACE_ADDED : WORKSPACE_FAILED;
    } catch (const std::exception& error) {
        qInfo("A programme could not be added to the workspace: %s", error.what());
        message = WORKSPACE_FAILED;
    }
    if (!page)
        co_return;
    page->SetBusyCount(page->_busyCount - 1);
    // This dialog also reports success, under the programme's title instead of the network
    // heading.
    co_await FailureDialogs::ShowFailure(message, programme.Title);
}

QCoro::Task<void> PemberluxTVPage::DownloadAsync(TVProgrammesData programme)
{
    return VideoGrid::ShowDownload(Dialogs(), QVariant::fromValue(std::move(programme)));
}

QCoro::Task<void> PemberluxTVPage::ShareAsync(TVProgrammesData programme)
{
    return VideoGrid::ShowShare(Dialogs(), QVariant::fromValue(std::move(programme)));
}

// ---- Sizes and width states -------------------------------------------------------------------

void PemberluxTVPage::gridviewFeatured_SizeChanged(QQuickItem* grid, double newWidth)
{
    // All four programme grids pass the same ratio, so tiles keep one shape across the tabs.
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

void PemberluxTVPage::gridviewSelectedTopicVideos_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

void PemberluxTVPage::gridviewSelectedSubjectVideos_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

void PemberluxTVPage::gridviewSelectedCuratorVideos_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

// Passes on the same handler that the constructor connected, so one change of state may be
// reported more than once; the handler ignores repeats.
void PemberluxTVPage::rootGrid_Loaded()
{
    // Without the narrow width the page keeps the wide layout.
    StartWindowWidthStates(
        _visualstategroupWindowWidth,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); },
        QStringLiteral("The television catalogue"));
}

void PemberluxTVPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // No stored state counts as wide. A first report of Wide is therefore ignored, a first Narrow
    // is applied and stored, and a second Narrow does nothing.
    const QString last = _lastWindowState.value_or(WIDE_STATE);
    if (e.NewState == last)
        return;
    ApplyWidthState(e.NewState);
    // polish() asks Qt Quick to lay the item out again before the next frame. There may be no root
    // item yet, and the templates are set all the same.
    if (QQuickItem* root = VisualRoot())
        root->polish();
    _lastWindowState = e.NewState;
}

void PemberluxTVPage::ApplyWidthState(const QString& state)
{
    // Narrow gives names such as itemspaneltemplateProgrammes_Narrow; any other state gives the
    // plain name. A template renamed here needs both of its variants renamed alike.
    const QString suffix = state == NARROW_STATE ? QStringLiteral("_Narrow") : QString();
    // The programme grids first, then the curator list.
    SetProgrammesItemsPanel(QStringLiteral("itemspaneltemplateProgrammes") + suffix);
    SetProgrammesItemTemplate(QStringLiteral("PemberluxTVItemTemplate") + suffix);
    SetCuratorsItemTemplate(QStringLiteral("PemberluxTVCuratorsItemTemplate") + suffix);
}

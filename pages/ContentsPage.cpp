/*
 * Shows a library, a workspace or a category as a stack of levels in a pivot, with a paged list of
 * categories and videos on each level. Arrive and RunDrillIntoCategory both go through
 * ProcessParam, which builds one level and appends it; going back removes the last one. The lists
 * get their pages from the static Load and Fetch coroutines. A cancellation source made on arrival
 * and cancelled on departure ties the requests to the visit, and the static coroutines hold the
 * page by QPointer because it can go away while they wait. Sorting and refreshing replace the list
 * of the deepest level only.
 */
#include "pages/ContentsPage.h"

#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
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
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/SystemNavigationManager.h"
#include "services/LibrariesServices.h"

#include <QQuickItem>
#include <algorithm>
#include <qcoro/qcorosignal.h>

const QString ContentsPage::TITLE_SEPARATOR = QStringLiteral(" \u2192 ");

namespace {

// Used for a failed arrival and for lists made with FailureKind::Refresh; lists made with
// FailureKind::Standard report FETCH_FAILED instead.
const QString NETWORK_PROBLEM_TITLE = QStringLiteral("Network problem");
const QString NETWORK_PROBLEM_CONTENT =
    QStringLiteral("Couldn't retrieve videos. Please check your network connection.");
const QString FETCH_FAILED =
    QStringLiteral("We had trouble fetching the requested resource, please try again.");
const QString DRILL_FAILED =
    QStringLiteral("We had trouble fetching the requested resource, please click Retry button to try again.");
const QString INVALID_PARAMETER = QStringLiteral("State error: Invalid contents page parameter");
const QString ZERO_QUOTA = QStringLiteral("Total user workspace quota cannot be zero.");
const QString NARROW_STATE = QStringLiteral("Narrow");
const QString WIDE_STATE = QStringLiteral("Wide");

// The name is read as Latin-1, so a label with characters outside that set would come out garbled.
SortBys Sort(SortOrders order, const char* name)
{
    SortBys sortBy;
    sortBy.sortOrder = qint32(order);
    sortBy.Name = QString::fromLatin1(name);
    return sortBy;
}

// Widens a typed collection to the mixed item type that lets categories and videos share one grid.
// A null collection gives an empty list, so FetchWorkspace can test for emptiness without a null
// check of its own.
template <class T>
QList<ContentsPageStack::Item>
AsItems(const std::shared_ptr<ObservableCollection<std::shared_ptr<T>>>& records)
{
    QList<ContentsPageStack::Item> items;
    if (records)
        for (const auto& record : *records)
            items.append(record);
    return items;
}

void ShowDetached(QString content, QString title)
{
    Tasks::RunDetached(FailureDialogs::ShowFailure(std::move(content), std::move(title)),
                       QStringLiteral("a contents page's failure message"));
}

// Looks up a theme colour by key. canConvert alone would also let through values that merely
// convert to a colour, such as a string, so the stored type must be exactly QColor; otherwise the
// result is an invalid QColor.
QColor Brush(const char* key)
{
    const QVariant value = ApplicationResources::Lookup(QString::fromLatin1(key));
    return value.canConvert<QColor>() && value.metaType() == QMetaType::fromType<QColor>()
               ? value.value<QColor>()
               : QColor();
}

} // namespace

// The categories request of a library's first level: started when the level is built, and
// awaited by the level's first page.
class PendingCategories : public QObject
{
    Q_OBJECT
public:
    // Fetch fills in categories or failure first, then sets this flag, then emits Finished. A
    // reader may look at the other two fields only once the flag is true.
    bool finished = false;
    LibrariesServices::CategoryCollection categories;
    std::exception_ptr failure;

    // Starts the request and returns the object that will receive its outcome. The running
    // coroutine and the caller share ownership, so the object survives even if the level or the
    // page is dropped before the answer comes.
    static std::shared_ptr<PendingCategories> Start(std::shared_ptr<LibrariesServices> libraries,
                                                    CancellationToken token, QUuid libraryId,
                                                    bool forceRefresh)
    {
        auto pending = std::make_shared<PendingCategories>();
        // Fetch runs at once up to its first real wait, so it may already be finished when Start
        // returns, before anyone could connect to Finished. LoadRoot checks the flag for that
        // reason.
        Tasks::RunDetached(Fetch(pending, std::move(libraries), std::move(token), libraryId, forceRefresh),
                           QStringLiteral("a library's categories"));
        return pending;
    }

signals:
    void Finished();

private:
    static QCoro::Task<void> Fetch(std::shared_ptr<PendingCategories> pending,
                                   std::shared_ptr<LibrariesServices> libraries, CancellationToken token,
                                   QUuid libraryId, bool forceRefresh)
    {
        // The failure is kept rather than thrown, because this coroutine runs detached. LoadRoot
        // throws it again inside the list's own load, where it is treated like the failure of any
        // other page.
        try {
            pending->categories =
                co_await libraries->GetCategories(std::move(token), libraryId, forceRefresh);
        } catch (...) {
            pending->failure = std::current_exception();
        }
        // Set before the signal, since a waiter may resume inside the emit and must find a settled
        // state.
        pending->finished = true;
        emit pending->Finished();
    }
};

// The choices for a category of the commonry. The first entry matters: ProcessParam selects it and
// loads the level in that order, here Most Recent.
QList<SortBys> ContentsPage::SortByListA()
{
    return {Sort(SortOrders::MostRecent, "Most Recent"), Sort(SortOrders::LeastRecent, "Least Recent"),
            Sort(SortOrders::AtoZ, "Title A - Z"), Sort(SortOrders::ZtoA, "Title Z - A")};
}

// The choices for categories of other libraries, which start with Most Popular because that entry
// comes first.
QList<SortBys> ContentsPage::SortByListB()
{
    return {Sort(SortOrders::Popular, "Most Popular"),     Sort(SortOrders::MostRecent, "Most Recent"),
            Sort(SortOrders::LeastRecent, "Least Recent"), Sort(SortOrders::AtoZ, "Title A - Z"),
            Sort(SortOrders::ZtoA, "Title Z - A"),         Sort(SortOrders::Classic, "Series, Title A - Z")};
}

// Two missing ids count as equal, and a missing id never equals a present one. The has_value
// comparison comes first, so *b is read only when both hold a value.
bool ContentsPage::SameOptionalId(const std::optional<QUuid>& a, const std::optional<QUuid>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

ContentsPage::ContentsPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"), {NARROW_STATE, WIDE_STATE},
                                   this)
{
    // The login is read once, here. Without one the three dialogs are not created, so code that
    // uses them must allow for their absence, as the destructor does.
    _userLoginDetail = _context.AppSettings().CachedUserLoginDetail();
    if (_userLoginDetail) {
        _contentdialogDownload = new DownloadContentDialog(_context, this);
        _contentdialogShareVideo = new ShareVideoContentDialog(_context, this);
        _contentdialogAddToPlaylist = new AddToPlaylistContentDialog(_context, this);
    }
    connect(&_visualstategroupWindowWidth, &VisualStateGroup::StateChanged, this,
            &ContentsPage::WindowWidthStateChanged);
    _visualstategroupWindowWidth.CurrentStateChanged.Subscribe(
        this, [this](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
    // Keeps this instance, with its levels, when the user moves on to another page. Arrive relies
    // on it: on a Back navigation it loads nothing and shows the levels that are still there.
    SetNavigationCacheMode(NavigationCacheMode::Enabled);
}

ContentsPage::~ContentsPage()
{
    // The QML goes before the levels it shows.
    delete VisualRoot();
    // Covers a page that is destroyed while still shown; after a normal departure OnNavigatedFrom
    // has already unsubscribed and zeroed the token.
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backRequestedToken);
    for (ContentDialog* dialog : std::initializer_list<ContentDialog*>{
             _contentdialogDownload, _contentdialogShareVideo, _contentdialogAddToPlaylist})
        if (dialog)
            dialog->Hide();
}

// The button is offered when there is a level to step back to or when the frame itself can go
// back.
bool ContentsPage::IsBackButtonVisible() const
{
    const Frame* frame = GetFrame();
    return _canGoBack || (frame && frame->CanGoBack());
}

// After a departure the source is gone, but _pageToken still holds that visit's cancelled token.
// Work that starts late therefore gets a token that is already cancelled, not one that would let
// it run on.
CancellationToken ContentsPage::PageToken() const
{
    return _cancelTokenSource ? _cancelTokenSource->Token() : _pageToken;
}

// Throws without a signed-in user. WorkspaceList and CategoryList call it while they build the
// list, so the error reaches their caller directly and not through a later page load.
std::shared_ptr<LibrariesServices> ContentsPage::Libraries() const
{
    if (!_userLoginDetail || !_userLoginDetail->LoginToken)
        throw InvalidOperationException(QStringLiteral("State error: userLoginDetail was null"));
    return _context.GetLibrariesServices(*_userLoginDetail->LoginToken);
}

QUuid ContentsPage::SchoolId() const
{
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the method returns.
    const auto& user = _userLoginDetail ? _userLoginDetail->User : nullptr;
    if (!user || !user->SchoolId())
        throw InvalidOperationException(QStringLiteral("State error: the signed-in user has no school"));
    return *user->SchoolId();
}

// ---- Levels and the heading -----------------------------------------------------------------

QString ContentsPage::CreateNavigationHistoryForTitle(const QString& newTitle) const
{
    // Joins the titles of the existing levels and adds the new one, which must not be on the stack
    // yet. With levels "Biology" and "Cells", the new title "Mitosis" gives "Biology → Cells →
    // Mitosis", while an empty one gives "Biology → Cells". On an empty stack no separator is put
    // in front.
    QStringList titles;
    for (const LevelPointer& level : _pageBackStack)
        titles.append(level->Title());
    QString title = titles.join(TITLE_SEPARATOR);
    if (!newTitle.isEmpty()) {
        if (!_pageBackStack.isEmpty())
            title += TITLE_SEPARATOR;
        title += newTitle;
    }
    return title;
}

// Takes over the level and selects it only when it is the first. For a deeper level
// RunDrillIntoCategory moves the pivot itself after ProcessParam returns.
void ContentsPage::AppendLevel(LevelPointer level)
{
    _pageBackStack.Add(std::move(level));
    // A pivot selects its first item as it gets one.
    if (_pageBackStack.size() == 1)
        SetPivotSelectedIndex(0);
}

void ContentsPage::ClearLevels()
{
    _pageBackStack.Clear();
    SetPivotSelectedIndex(-1);
}

// Throws on an empty stack, so callers either check first or are ready for the exception. The
// shared pointer returned keeps the level alive even if it is removed meanwhile.
ContentsPage::LevelPointer ContentsPage::DeepestLevel() const
{
    if (_pageBackStack.isEmpty())
        throw InvalidOperationException(QStringLiteral("State error: the contents page shows no level"));
    return _pageBackStack.at(_pageBackStack.size() - 1);
}

// Binds the list to the token of the current visit, so a list from an earlier visit stays tied to
// its cancelled token. The failure kind only picks the message, and the handlers capture nothing,
// so they don't depend on the page.
std::shared_ptr<ContentsPageStack::ItemList>
ContentsPage::NewList(ContentsPageStack::ItemList::FuncGetMoreItems loader, FailureKind failure)
{
    VideoGrid::ListEvents events;
    if (failure == FailureKind::Standard)
        events.Failed = [] { ShowDetached(FETCH_FAILED, FailureDialogs::OOPS_TITLE); };
    else
        events.Failed = [] { ShowDetached(NETWORK_PROBLEM_CONTENT, NETWORK_PROBLEM_TITLE); };
    return VideoGrid::NewList<ContentsPageStack::Item>(this, std::move(loader), PageToken(), std::move(events));
}

// The loader shares one PendingCategories, so asking for page 1 again reads the stored result or
// failure and sends no new request. A fresh request needs a new list, as RunRefreshContent makes.
// No video commands are attached, since this list holds categories.
std::shared_ptr<ContentsPageStack::ItemList>
ContentsPage::RootList(std::shared_ptr<PendingCategories> categories, FailureKind failure)
{
    return NewList([categories](int pageNumber) { return LoadRoot(categories, pageNumber); }, failure);
}

// The loader keeps the page only as a QPointer, so the list doesn't hold on to it, and shares
// ownership of the service. Menu(true) adds the delete command, which other lists don't get.
std::shared_ptr<ContentsPageStack::ItemList> ContentsPage::WorkspaceList(QUuid workspaceId,
                                                                         FailureKind failure)
{
    auto list =
        NewList([page = QPointer<ContentsPage>(this), libraries = Libraries(), workspaceId](
                    int pageNumber) { return LoadWorkspace(page, libraries, workspaceId, pageNumber); },
                failure);
    VideoGrid::DecorateAdditions(this, *list, Menu(true));
    return list;
}

// The sort order and the refresh flag are fixed in the loader for all pages of the list. Changing
// either takes a new list, which starts again at page 1.
std::shared_ptr<ContentsPageStack::ItemList> ContentsPage::CategoryList(std::shared_ptr<Category> category,
                                                                        SortOrders order, bool forceRefresh,
                                                                        FailureKind failure)
{
    auto list = NewList(
        [page = QPointer<ContentsPage>(this), libraries = Libraries(), category, order,
         forceRefresh](int pageNumber) {
            return LoadCategory(page, libraries, category, order, forceRefresh, pageNumber);
        },
        failure);
    VideoGrid::DecorateAdditions(this, *list, Menu(false));
    return list;
}

// ---- The level loaders ----------------------------------------------------------------------

QCoro::Task<ContentsPage::Items> ContentsPage::LoadRoot(std::shared_ptr<PendingCategories> categories,
                                                        int pageNumber)
{
    // A library's first level is its categories, all on one page.
    if (pageNumber != 1)
        co_return std::nullopt;
    // Finished is emitted only once. If the request is already done, waiting for the signal would
    // never end, so the flag is tested first.
    if (!categories->finished)
        co_await qCoro(categories.get(), &PendingCategories::Finished);
    if (categories->failure)
        std::rethrow_exception(categories->failure);
    co_return AsItems(categories->categories);
}

// This is a plain function that returns the task made by CountBusy. The lambda isn't a coroutine
// either: it passes its captures by value to FetchWorkspace, whose coroutine frame holds its own
// copies, so nothing depends on the lambda living on during the wait.
QCoro::Task<ContentsPage::Items> ContentsPage::LoadWorkspace(QPointer<ContentsPage> page,
                                                             std::shared_ptr<LibrariesServices> libraries,
                                                             QUuid workspaceId, int pageNumber)
{
    return VideoGrid::CountBusy<Items>(page, "BusyCount", [page, libraries, workspaceId, pageNumber] {
        return FetchWorkspace(page, libraries, workspaceId, pageNumber);
    });
}

QCoro::Task<ContentsPage::Items> ContentsPage::FetchWorkspace(QPointer<ContentsPage> page,
                                                              std::shared_ptr<LibrariesServices> libraries,
                                                              QUuid workspaceId, int pageNumber)
{
    const auto videos =
        co_await libraries->GetVideos(page->PageToken(), workspaceId, pageNumber, true, SortOrders::Date);
    Items items = AsItems(videos);
    // Only an empty first page means that the workspace has no videos; an empty page 2 merely
    // follows a full page 1. The page is tested again because it may have gone during the request.
    if (page && items->isEmpty() && pageNumber == 1)
        page->SetEmptyLibrary(true);
    co_return items;
}

QCoro::Task<ContentsPage::Items> ContentsPage::LoadCategory(QPointer<ContentsPage> page,
                                                            std::shared_ptr<LibrariesServices> libraries,
                                                            std::shared_ptr<Category> category,
                                                            SortOrders order, bool forceRefresh,
                                                            int pageNumber)
{
    return VideoGrid::CountBusy<Items>(page, "BusyCount", [page, libraries, category, order, forceRefresh, pageNumber] {
        return FetchCategory(page, libraries, category, order, forceRefresh, pageNumber);
    });
}

// Puts sub-categories and videos into one run of pages. With sub-categories, list page 1 returns
// all of them without a request, list page 2 asks for video page 1 and list page 3 for video page
// 2. Without them, list page 1 is already video page 1.
QCoro::Task<ContentsPage::Items> ContentsPage::FetchCategory(QPointer<ContentsPage> page,
                                                             std::shared_ptr<LibrariesServices> libraries,
                                                             std::shared_ptr<Category> category,
                                                             SortOrders order, bool forceRefresh,
                                                             int pageNumber)
{
    const Category::CategoryList subCategories = category->SubCategories();
    if (pageNumber == 1 && !subCategories.isEmpty())
        co_return QList<ContentsPageStack::Item>(subCategories.begin(), subCategories.end());
    // The videos follow the sub-categories, from the level's second page on.
    const int videoPage = subCategories.isEmpty() ? pageNumber : pageNumber - 1;
    // Checked only after the sub-categories have been served, because just the video request needs
    // both ids.
    if (!category->LibraryId() || !category->Id())
        throw InvalidOperationException(QStringLiteral("State error: the category has no library or id"));
    const auto videos = co_await libraries->GetVideos(page->PageToken(), *category->LibraryId(),
                                                      *category->Id(), videoPage, forceRefresh, order);
    co_return AsItems(videos);
}

// ---- Arrival and loading a parameter --------------------------------------------------------

void ContentsPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    // A new source for each visit, made before Arrive starts, since ProcessParam and the lists
    // take their token from it.
    _cancelTokenSource = std::make_shared<CancellationTokenSource>();
    _pageToken = _cancelTokenSource->Token();
    SystemNavigationManager& navigation = SystemNavigationManager::GetForCurrentView();
    // Drops a subscription that may be left from an earlier arrival, so a back request isn't
    // handled twice.
    navigation.BackRequested.Unsubscribe(_backRequestedToken);
    _backRequestedToken = navigation.BackRequested.Subscribe(
        this,
        [this](SystemNavigationManager*, BackRequestedEventArgs& args) { ContentsPage_BackRequested(args); });
    Page::OnNavigatedTo(e);
    emit CanGoBackChanged();
    // The mode and the parameter are copied out because the event arguments need not outlive this
    // call, while Arrive may run much longer.
    Tasks::RunDetached(Arrive(QPointer<ContentsPage>(this), e.Mode, e.Parameter.toString()),
                       QStringLiteral("opening the library contents"));
}

void ContentsPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backRequestedToken);
    _backRequestedToken = 0;
    if (_cancelTokenSource) {
        // Cancels before the source is disposed and dropped, so requests of this visit that are
        // still running are told to stop. The levels are left as they are for a later return.
        _cancelTokenSource->Cancel();
        _cancelTokenSource->Dispose();
        _cancelTokenSource.reset();
    }
    Page::OnNavigatedFrom(e);
}

// Loads the navigation parameter and repeats the whole attempt for as long as it fails and the
// user chooses Retry. ArrivalFinished is emitted at the end on success, cancellation and refusal
// alike, provided the page still exists.
QCoro::Task<void> ContentsPage::Arrive(QPointer<ContentsPage> page, NavigationMode mode, QString parameter)
{
    for (;;) {
        // Tested at the start of each round, so a sign-out while the retry dialog was open also
        // ends the loop.
        const std::shared_ptr<CancellationTokenSource> signedIn = App::CancelTokenSourceUserLoggedIn();
        if (!page || (signedIn && signedIn->IsCancellationRequested()))
            break;
        bool success = true;
        page->RaiseBusy();
        if (mode == NavigationMode::Back) {
            page->LowerBusy();
            break;
        }
        // Each attempt begins with an empty stack, so a retry can't add its level to one left from
        // before.
        page->ClearLevels();
        page->UpdateCanGoBack();
        // Taken before the wait, because the handler below needs it to recognise a cancellation
        // even when the page is gone.
        const CancellationToken token = page->PageToken();
        try {
            const auto params = JsonMapper::Deserialize<ContentsPageParams>(parameter.toUtf8());
            // Remembered for RunRefreshContent, which has no navigation parameter to go by.
            page->_pageType = params.typeParam;
            page->SetHasTopAppBar(params.typeParam == ContentsPageParams::ParamType::Workspace);
            co_await ProcessParam(page, params);
        } catch (const std::exception& error) {
            if (IsCallerCancellation(error, {token})) {
                if (page)
                    page->LowerBusy();
                break;
            }
            qInfo("The library contents could not be opened: %s", error.what());
            // C++ doesn't allow co_await in a catch block, so the flag carries the failure out to
            // where the dialog can be awaited.
            success = false;
        }
        if (!page)
            co_return;
        // The busy count goes down before the dialog, so the page doesn't look busy while it waits
        // for the user. The dialog is shown only on failure, and declining it ends the loop.
        page->LowerBusy();
        if (success || !co_await FailureDialogs::ShowRetry(NETWORK_PROBLEM_CONTENT, NETWORK_PROBLEM_TITLE))
            break;
    }
    if (page)
        emit page->ArrivalFinished();
}

// Turns a parameter into exactly one new level, or throws. The request for the libraries is its
// only wait; after that the level is built and appended in one go, so the stack can't change in
// between. Both callers catch the exceptions and decide about retrying.
QCoro::Task<void> ContentsPage::ProcessParam(QPointer<ContentsPage> page, ContentsPageParams params)
{
    const CancellationToken token = page->PageToken();
    token.ThrowIfCancellationRequested();
    const std::shared_ptr<LibrariesServices> libraries = page->Libraries();
    const QUuid schoolId = page->SchoolId();
    // Needed only to recognise the commonry in the category case, but it is awaited for each kind
    // of parameter, so its failure fails them all.
    const LibrariesServices::LibraryList list = co_await libraries->GetLibraries(token, schoolId, false);
    if (!page)
        co_return;
    const std::shared_ptr<Library> commonry = LibrariesServices::GetCommonry(list);
    const QByteArray param = params.Param.toUtf8();
    auto level = std::make_shared<ContentsPageStack>();
    switch (params.typeParam) {
    case ContentsPageParams::ParamType::Library:
    case ContentsPageParams::ParamType::Commonry: {
        const auto library = JsonMapper::Deserialize<std::shared_ptr<Library>>(param);
        if (!library || !library->Id())
            throw InvalidOperationException(QStringLiteral("State error: the library has no id"));
        // The heading comes before AppendLevel, because CreateNavigationHistoryForTitle adds the
        // new name to the levels already there; the other way round the name would appear twice.
        page->SetTitle(page->CreateNavigationHistoryForTitle(library->Name()));
        // The request starts here, ahead of the list, so it is already under way when the list
        // asks for page 1.
        auto categories = PendingCategories::Start(libraries, token, *library->Id(), false);
        level->SetTitle(library->Name());
        level->SetParent(library);
        level->SetHasSortBy(false);
        level->SetCategoriesAndVideos(page->RootList(std::move(categories), FailureKind::Standard));
        page->AppendLevel(level);
        break;
    }
    case ContentsPageParams::ParamType::Workspace: {
        const auto library = JsonMapper::Deserialize<std::shared_ptr<Library>>(param);
        if (!library || !library->Id())
            throw InvalidOperationException(QStringLiteral("State error: the workspace has no id"));
        page->SetTitle(page->CreateNavigationHistoryForTitle(library->Name()));
        level->SetTitle(library->Name());
        level->SetParent(library);
        level->SetHasSortBy(false);
        level->SetCategoriesAndVideos(page->WorkspaceList(*library->Id(), FailureKind::Standard));
        page->AppendLevel(level);
        break;
    }
    case ContentsPageParams::ParamType::Category: {
        const auto category = JsonMapper::Deserialize<std::shared_ptr<Category>>(param);
        if (!category)
            throw InvalidOperationException(INVALID_PARAMETER);
        // A category of the commonry gets SortByListA and starts with Most Recent; another one
        // gets SortByListB and starts with Most Popular. With no commonry in the list, the second
        // set applies.
        const bool shared = commonry && SameOptionalId(category->LibraryId(), commonry->Id());
        const QList<SortBys> sortBy = shared ? SortByListA() : SortByListB();
        page->SetTitle(page->CreateNavigationHistoryForTitle(category->Name()));
        level->SetTitle(category->Name());
        level->SetParent(category);
        level->SetHasSortBy(true);
        auto choices = std::make_shared<ObservableCollection<SortBys>>();
        for (const SortBys& choice : sortBy)
            choices->Add(choice);
        level->SetSortBy(choices);
        level->SetSelectedSortBy(sortBy.first());
        // Stored before the list is made, because CategoryList reads it on the next line and a
        // later refresh uses it to keep the chosen order.
        level->SetListSortOrder(SortOrders(sortBy.first().sortOrder));
        level->SetCategoriesAndVideos(
            page->CategoryList(category, level->ListSortOrder(), false, FailureKind::Standard));
        page->AppendLevel(level);
        break;
    }
    default:
        throw InvalidOperationException(INVALID_PARAMETER);
    }
}

// ---- The sort choice ------------------------------------------------------------------------

void ContentsPage::comboboxSortBy_SelectionChanged(ContentsPageStack* boxLevel, int removedCount,
                                                   int selectedIndex)
{
    // When nothing was deselected, the box is only taking its first choice, whose list
    // ProcessParam has already made. Reacting to it would load the same videos twice.
    if (removedCount <= 0 || _pageBackStack.isEmpty())
        return;
    // The new order applies to the deepest level; boxLevel serves only to look up the chosen
    // entry.
    const LevelPointer level = DeepestLevel();
    if (!level->HasSortBy() || !boxLevel || selectedIndex < 0 || selectedIndex >= boxLevel->SortBy().size())
        return;
    const auto order = SortOrders(boxLevel->SortBy().at(selectedIndex).sortOrder);
    const auto category = std::dynamic_pointer_cast<Category>(level->Parent());
    if (!category)
        return;
    // CategoryList throws when there is no login, and an exception must not escape from a handler
    // into Qt's event code.
    try {
        // The grid empties at once; the new list loads from page 1.
        level->SetCategoriesAndVideos(std::make_shared<ContentsPageStack::ItemList>());
        level->SetListSortOrder(order);
        level->SetCategoriesAndVideos(CategoryList(category, order, false, FailureKind::Standard));
    } catch (const std::exception& error) {
        qInfo("The sort order could not be changed: %s", error.what());
    }
}

// ---- Drilling in and going back --------------------------------------------------------------

void ContentsPage::gridviewCategoriesAndVideos_ItemClick(QObject* clickedItem)
{
    if (auto* category = qobject_cast<Category*>(clickedItem)) {
        // shared_from_this gives the coroutine a share in the category, which keeps it alive even
        // if the list that showed it is emptied. It requires that items are owned by shared
        // pointers.
        Tasks::RunDetached(
            DrillIntoCategoryAsync(std::static_pointer_cast<Category>(category->shared_from_this())),
            QStringLiteral("opening a category"));
        return;
    }
    auto* video = qobject_cast<Video*>(clickedItem);
    if (!video)
        return;
    // The video travels as JSON, but the dialogs go as plain pointers to the ones this page made,
    // and these are unset without a login.
    auto params = std::make_shared<VideoPlayerPageParams>();
    params->TypeParam = VideoPlayerPageParams::ParamType::Video;
    params->Param =
        QString::fromUtf8(JsonMapper::Serialize(std::static_pointer_cast<Video>(video->shared_from_this())));
    params->ParentDownloadDialog = _contentdialogDownload;
    params->ParentShareVideoDialog = _contentdialogShareVideo;
    params->ParentAddToPlaylistDialog = _contentdialogAddToPlaylist;
    if (Frame* frame = GetFrame())
        frame->Navigate(QString::fromLatin1(VIDEO_PLAYER_PAGE), QVariant::fromValue(params));
}

// Hands over to a static coroutine with a QPointer. A member coroutine would go on using this
// after a wait, when the page may no longer exist. The refresh, delete and usage entry points
// below do the same.
QCoro::Task<void> ContentsPage::DrillIntoCategoryAsync(std::shared_ptr<Category> category)
{
    return RunDrillIntoCategory(QPointer<ContentsPage>(this), std::move(category));
}

QCoro::Task<void> ContentsPage::RunDrillIntoCategory(QPointer<ContentsPage> page,
                                                     std::shared_ptr<Category> category)
{
    ContentsPageParams params;
    params.typeParam = ContentsPageParams::ParamType::Category;
    params.Param = QString::fromUtf8(JsonMapper::Serialize(category));
    for (;;) {
        if (!page)
            co_return;
        bool success = true;
        page->RaiseBusy();
        // The history is hidden and going back is switched off while the level loads, which also
        // makes ContentsPage_BackRequested ignore the system request. Both outcomes below turn
        // them on again.
        page->SetIsNavigationHistoryVisible(false);
        page->SetCanGoBack(false);
        const CancellationToken token = page->PageToken();
        try {
            co_await ProcessParam(page, params);
            if (!page)
                co_return;
            page->SetIsNavigationHistoryVisible(true);
            // Only now does the new level exist, so the pivot can move to it, for example from
            // index 0 to 1. The removal flag isn't set on this path, so the reported selection
            // deletes nothing.
            page->SetPivotSelectedIndex(page->_pivotSelectedIndex + 1);
            page->UpdateCanGoBack();
        } catch (const std::exception& error) {
            if (!page)
                co_return;
            page->SetIsNavigationHistoryVisible(true);
            page->UpdateCanGoBack();
            // Leaving the page during the load is no failure, so it ends without the retry dialog.
            if (IsCallerCancellation(error, {token})) {
                page->LowerBusy();
                co_return;
            }
            qInfo("A category could not be opened: %s", error.what());
            success = false;
        }
        page->LowerBusy();
        if (success || !co_await FailureDialogs::ShowRetry(DRILL_FAILED))
            co_return;
    }
}

// With one level or none, empties the page and lets the frame go back. With more it only moves the
// pivot, and the level is removed once the pivot reports its new selection.
void ContentsPage::buttonBack_Click()
{
    RaiseBusy();
    if (_pageBackStack.size() <= 1) {
        ClearLevels();
        if (Frame* frame = GetFrame(); frame && frame->CanGoBack())
            frame->GoBack();
        UpdateCanGoBack();
    } else {
        // The last level goes once the pivot shows the one before it.
        SetIsBackButtonEnabled(false);
        // Set before the index changes, so that a report made during the change is seen. With
        // three levels the index goes from 2 to 1, and the report then removes the level at 2. The
        // button stays disabled until then, so a second click can't start another step.
        _pivotSelectionChangedConnected = true;
        SetPivotSelectedIndex(_pivotSelectedIndex - 1);
    }
    LowerBusy();
}

void ContentsPage::pivotSubfolderNavigationHistory_SelectionReported(int selectedIndex)
{
    _pivotSelectedIndex = selectedIndex;
    if (_pivotSelectionChangedConnected)
        pivotSubfolderNavigationHistory_SelectionChanged();
}

void ContentsPage::pivotSubfolderNavigationHistory_SelectionChanged()
{
    // Cleared first, so one step back removes one level and later selections by the user remove
    // none.
    _pivotSelectionChangedConnected = false;
    if (!_pageBackStack.isEmpty())
        _pageBackStack.RemoveAt(_pageBackStack.size() - 1);
    // The removed level has left the stack, so an empty new title gives the heading of the
    // remaining ones.
    SetTitle(CreateNavigationHistoryForTitle(QString()));
    SetIsBackButtonEnabled(true);
    UpdateCanGoBack();
}

void ContentsPage::ContentsPage_BackRequested(BackRequestedEventArgs& e)
{
    // While there is nothing to go back to here, or a category is loading, the request is left
    // unhandled for others to act on.
    if (!_canGoBack)
        return;
    buttonBack_Click();
    e.Handled = true;
}

// ---- Refreshing and clearing ------------------------------------------------------------------

QCoro::Task<void> ContentsPage::RefreshContent()
{
    return RunRefreshContent(QPointer<ContentsPage>(this));
}

// Replaces the list of the deepest level with a newly requested one. It reports problems by
// throwing, including NotSupportedException when nothing has been opened yet; RunRefreshButton and
// RunDeleteVideo decide what the user sees.
QCoro::Task<void> ContentsPage::RunRefreshContent(QPointer<ContentsPage> page)
{
    if (!page->_pageType || page->_pageBackStack.isEmpty())
        throw NotSupportedException();
    const ContentsPageParams::ParamType pageType = *page->_pageType;
    // The empty notice is withdrawn first; FetchWorkspace sets it again if page 1 still brings
    // nothing.
    if (pageType == ContentsPageParams::ParamType::Workspace)
        page->SetEmptyLibrary(false);
    const std::shared_ptr<LibrariesServices> libraries = page->Libraries();
    const CancellationToken token = page->PageToken();
    const LibrariesServices::LibraryList list =
        co_await libraries->GetLibraries(token, page->SchoolId(), false);
    if (!page)
        co_return;
    // Read after the wait, because the user may have opened or left a level meanwhile. If the
    // stack was emptied, this throws.
    const LevelPointer level = page->DeepestLevel();
    if (pageType == ContentsPageParams::ParamType::Workspace) {
        // The workspace id comes from the list just fetched, not from the library stored in the
        // level.
        const std::shared_ptr<Library> workspace = LibrariesServices::GetWorkspace(list);
        if (!workspace || !workspace->Id())
            throw InvalidOperationException(QStringLiteral("State error: the school has no workspace"));
        level->CategoriesAndVideos().Clear();
        level->SetCategoriesAndVideos(page->WorkspaceList(*workspace->Id(), FailureKind::Refresh));
    } else if (const auto category = std::dynamic_pointer_cast<Category>(level->Parent())) {
        level->CategoriesAndVideos().Clear();
        // Keeps the sort order chosen for the level but passes true for the refresh flag, unlike
        // the first load.
        level->SetCategoriesAndVideos(
            page->CategoryList(category, level->ListSortOrder(), true, FailureKind::Refresh));
    } else if (const auto library = std::dynamic_pointer_cast<Library>(level->Parent());
               library && library->Id()) {
        level->CategoriesAndVideos().Clear();
        // The old PendingCategories would only repeat its stored answer, so a refresh has to start
        // a new one.
        level->SetCategoriesAndVideos(page->RootList(
            PendingCategories::Start(libraries, token, *library->Id(), true), FailureKind::Refresh));
    } else {
        throw NotSupportedException();
    }
}

void ContentsPage::ClearContent()
{
    DeepestLevel()->CategoriesAndVideos().Clear();
}

void ContentsPage::appbarbuttonRefresh_Click()
{
    Tasks::RunDetached(RefreshButtonAsync(), QStringLiteral("refreshing the library contents"));
}

QCoro::Task<void> ContentsPage::RefreshButtonAsync()
{
    return RunRefreshButton(QPointer<ContentsPage>(this));
}

QCoro::Task<void> ContentsPage::RunRefreshButton(QPointer<ContentsPage> page)
{
    const CancellationToken token = page->PageToken();
    bool failed = false;
    try {
        co_await RunRefreshContent(page);
    } catch (const std::exception& error) {
        // A cancelled visit stays silent. The dialog waits until after the handler, where co_await
        // is allowed again.
        failed = !IsCallerCancellation(error, {token});
        if (failed)
            qInfo("The library contents could not be refreshed: %s", error.what());
    }
    if (failed)
        co_await FailureDialogs::ShowFailure(FETCH_FAILED);
}

// ---- Item commands ----------------------------------------------------------------------------

VideoGrid::VideoDialogs ContentsPage::Dialogs() const
{
    return {_contentdialogAddToPlaylist, _contentdialogDownload, _contentdialogShareVideo, _userLoginDetail};
}

VideoGrid::VideoMenu ContentsPage::Menu(bool workspace)
{
    VideoGrid::VideoMenu menu = VideoGrid::LibraryMenu(this, _userLoginDetail);
    if (workspace)
        menu.Delete = [this](const std::shared_ptr<Video>& video) { return DeleteCommand(video); };
    return menu;
}

std::shared_ptr<RelayCommand> ContentsPage::AddToPlaylistCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::AddToPlaylistCommand(this, Dialogs(), video, "adding a video to a playlist");
}

std::shared_ptr<RelayCommand> ContentsPage::DownloadCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::DownloadCommand(this, Dialogs(), video, "downloading a video");
}

std::shared_ptr<RelayCommand> ContentsPage::ShareCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::ShareCommand(this, Dialogs(), video, "sharing a video");
}

std::shared_ptr<RelayCommand> ContentsPage::DeleteCommand(const std::shared_ptr<Video>& video)
{
    return VideoGrid::Command(this, &ContentsPage::RunDeleteVideo, video, "deleting a workspace video");
}

QCoro::Task<void> ContentsPage::AddToPlaylistAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowAddToPlaylist(Dialogs(), std::move(video));
}

QCoro::Task<void> ContentsPage::DownloadAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowDownload(Dialogs(), QVariant::fromValue(std::move(video)));
}

QCoro::Task<void> ContentsPage::ShareAsync(std::shared_ptr<Video> video)
{
    return VideoGrid::ShowShare(Dialogs(), QVariant::fromValue(std::move(video)));
}

QCoro::Task<void> ContentsPage::DeleteVideoAsync(std::shared_ptr<Video> video)
{
    return RunDeleteVideo(QPointer<ContentsPage>(this), std::move(video));
}

// Asks for confirmation, sends the deletion, empties the grid and reloads it. The reload follows a
// failed deletion too, because the grid has been cleared by then and must be filled again.
QCoro::Task<void> ContentsPage::RunDeleteVideo(QPointer<ContentsPage> page, std::shared_ptr<Video> video)
{
    if (!page || !video)
        co_return;
    bool confirmed = false;
    MessageDialog confirmation(QStringLiteral("Are you sure you want to delete this video?"),
                               QStringLiteral("Delete video"));
    // The handler writes to a local through a reference, which holds because the coroutine frame
    // lives on while the dialog is awaited.
    confirmation.AddCommand(
        UICommand(QStringLiteral("Yes"), 0, [&confirmed](const UICommand&) { confirmed = true; }));
    confirmation.AddCommand(UICommand(QStringLiteral("No"), 1));
    // "No" is both the default and the cancel choice, so pressing Enter or dismissing the dialog
    // leaves confirmed false and deletes nothing.
    confirmation.SetDefaultCommandIndex(1);
    confirmation.SetCancelCommandIndex(1);
    co_await confirmation.ShowAsync();
    if (!confirmed || !page)
        co_return;
    bool success = true;
    bool cancelled = false;
    const CancellationToken token = page->PageToken();
    try {
        const std::shared_ptr<LibrariesServices> libraries = page->Libraries();
        // Comes after Libraries(), so a missing login throws before the busy count has gone up.
        page->RaiseBusy();
        const QString trackingCode = video->TrackingCode();
        // Uses CancellationToken::None(), so leaving the page doesn't call off a deletion that the
        // user has confirmed. Only the refresh that follows depends on the visit.
        QCoro::Task<void> deletion = libraries->DeleteWorkspaceItem(CancellationToken::None(), trackingCode);
        // The video leaves the screen before the service has answered.
        page->ClearContent();
        // Has its own handler, so a failed deletion is noted and the code still goes on to the
        // refresh.
        try {
            co_await std::move(deletion);
        } catch (const std::exception& error) {
            qInfo("A workspace video could not be deleted: %s", error.what());
            success = false;
        }
        try {
            if (page)
                co_await RunRefreshContent(page);
        } catch (const std::exception& error) {
            if (IsCallerCancellation(error, {token})) {
                // The visit ended during the refresh, so no message is shown, whatever became of
                // the deletion.
                cancelled = true;
            } else {
                qInfo("The workspace could not be refreshed: %s", error.what());
                success = false;
            }
        }
        if (page)
            page->LowerBusy();
    } catch (const std::exception& error) {
        qInfo("A workspace video could not be deleted: %s", error.what());
        success = false;
    }
    if (cancelled)
        co_return;
    if (!success)
        co_await FailureDialogs::ShowFailure(
            QStringLiteral("Failed to delete video. Please check your network connection."),
            QStringLiteral("Delete failed"));
}

// ---- Workspace usage --------------------------------------------------------------------------

void ContentsPage::flyoutUsageInfo_Opening()
{
    Tasks::RunDetached(UsageInfoAsync(), QStringLiteral("the workspace usage"));
}

QCoro::Task<void> ContentsPage::UsageInfoAsync()
{
    return RunUsageInfo(QPointer<ContentsPage>(this));
}

QCoro::Task<void> ContentsPage::RunUsageInfo(QPointer<ContentsPage> page)
{
    // The index picks the view of the flyout: 1 while the request runs, 2 for the figures and 0
    // for a failure.
    page->SetUsageInfoSelectedIndex(1);
    const CancellationToken token = page->PageToken();
    try {
        const std::shared_ptr<LibrariesServices> libraries = page->Libraries();
        const std::optional<WorkspaceSize> size = co_await libraries->GetWorkspaceSize(token);
        if (!page)
            co_return;
        // Throwing here and for a zero quota leads to the handler below, which shows the failure
        // view. The zero check also keeps the division for the percentage from having a zero
        // divisor.
        if (!size)
            throw NullReferenceException();
        if (size->AllocationInBytes == 0)
            throw InvalidOperationException(ZERO_QUOTA);
        // The used size is capped at the quota, so 12 GB in a 10 GB workspace shows as 10 GB used
        // and a full bar. Negative values become 0 before the unsigned conversion, which would
        // turn -1 into a huge number.
        const qint64 used = std::min(size->SizeInBytes, size->AllocationInBytes);
        page->SetUsedSize(UtilityFuncs::SizeSuffix(quint64(std::max<qint64>(used, 0))));
        page->SetTotalSize(UtilityFuncs::SizeSuffix(quint64(std::max<qint64>(size->AllocationInBytes, 0))));
        // Despite its name this is a fraction up to 1.0: 3 GB of 4 GB gives 0.75.
        page->SetUsedPercentage(std::min(1.0, double(size->SizeInBytes) / double(size->AllocationInBytes)));
        page->SetUsageInfoSelectedIndex(2);
    } catch (const std::exception& error) {
        // A visit that has ended gets no failure view. The page is tested first, because the line
        // after this uses it.
        if (!page || IsCallerCancellation(error, {token}))
            co_return;
        qInfo("The workspace usage could not be read: %s", error.what());
        page->SetUsageInfoSelectedIndex(0);
    }
}

void ContentsPage::progressbarUsageInfo_ValueChanged(double newValue)
{
    // A value exactly at the limit already counts as a warning. Below it the bar and the text go
    // back to two different colours, so both are set in each branch.
    if (newValue >= USAGE_WARNING_FRACTION) {
        SetProgressBarUsageForeground(Brush("RoseBrush"));
        SetTextBlockUsageForeground(Brush("RoseBrush"));
    } else {
        SetProgressBarUsageForeground(Brush("SystemAccentBrush"));
        SetTextBlockUsageForeground(Brush("DefaultTextForegroundThemeBrush"));
    }
}

// ---- Item templates by width ------------------------------------------------------------------

void ContentsPage::GridRoot_Loaded()
{
    // Without the narrow width the grids keep the wide layout.
    StartWindowWidthStates(
        _visualstategroupWindowWidth,
        [this](const VisualStateChangedEventArgs& e) { visualstategroupWindowWidth_CurrentStateChanged(e); },
        QStringLiteral("The contents page"));
}

void ContentsPage::gridviewCategoriesAndVideos_Loaded(QQuickItem* grid)
{
    // Gives a newly loaded grid the layout of the current width; grids that already exist are
    // switched by visualstategroupWindowWidth_CurrentStateChanged. Any state other than narrow,
    // including none so far, means wide.
    VideoGrid::ApplyItemSet(grid, _visualstategroupWindowWidth.CurrentState() == NARROW_STATE);
}

// Returns null when the pivot isn't found or has no item to give for the index, and the caller
// skips such levels.
QQuickItem* ContentsPage::PivotItemAt(int index) const
{
    auto* pivot = qobject_cast<QQuickItem*>(FindName(QStringLiteral("pivotSubfolderNavigationHistory")));
    QQuickItem* item = nullptr;
    if (pivot)
        QMetaObject::invokeMethod(pivot, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

void ContentsPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // Until a state has been recorded the layout counts as wide, so a first change to Wide does
    // nothing and a first change to Narrow is applied. The comparison also absorbs a second report
    // of the same state, since this handler is attached both in the constructor and in
    // GridRoot_Loaded.
    const QString last = _lastWindowState.value_or(WIDE_STATE);
    if (e.NewState == last)
        return;
    for (int index = 0; index < _pageBackStack.size(); ++index)
        if (QQuickItem* pivotItem = PivotItemAt(index))
            VideoGrid::ApplyItemSet(
                UtilityFuncs::FindChildControl<QQuickItem>(pivotItem, QString::fromLatin1(GRID_VIEW_NAME)),
                e.NewState == NARROW_STATE);
    // Schedules a polish pass before the next frame instead of laying out at once.
    if (QQuickItem* root = VisualRoot())
        root->polish();
    _lastWindowState = e.NewState;
}

void ContentsPage::gridviewCategoriesAndVideos_SizeChanged(QQuickItem* grid, double newWidth)
{
    VideoGrid::ResizeItems(grid, newWidth, ITEM_WIDTH_TO_HEIGHT);
}

#include "ContentsPage.moc"

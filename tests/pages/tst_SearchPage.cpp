// The search page against the local service: its tabs by the user's rights, its navigation
// parameter, when each tab searches, the result lists with their counters, flags and failure
// dialogs, the hits' decoration and commands, opening a hit, the back button and leaving, the
// width states, and that each tab's newest search owns its list.
#include "components/ComponentsModule.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeFault.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/core/FakeRoutePattern.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/MainPage.h"
#include "pages/SearchPage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "services/LoginServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Tabs = SearchPageParams::PreferredSelectedTabs;

namespace {

// HOME and HOSTED are ids of seeded libraries: the parameter tests expect the first to select
// "Harbourside Library" and the second "Science Collection". HOME's id is also written out in an
// expected request target and in a faked libraries answer further down, so all of these change
// together.
const QUuid HOME = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
const QUuid HOSTED = QUuid::fromString(QStringLiteral("e7b3c9a5-1d24-4f68-9a0e-6c5d8b2f4a93"));
// Route templates, used both to place faults and to count requests. A braced segment matches
// whichever value stands there, so SEARCH_ROUTE covers searches of the home library, the shared
// collection and the workspace alike.
const QString LIBRARIES_ROUTE = QStringLiteral("/v1/customers/{schoolId}/libraries");
const QString SEARCH_ROUTE = QStringLiteral("/v1/libraries/{libraryId}/search");
const QString SKYV_SEARCH_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/search");

// What the signed-in user of a Bed may do. The defaults give a teacher of a school with every tab.
// Tests fill it by position, as in Rights{true, true, false, false, false}, so the order of the
// fields matters and a new one belongs at the end.
struct Rights
{
    bool commonry = true;
    bool workspace = true;
    bool skyvault = true;
    bool guest = false;
    // False clears the user's school id, so there is no school whose libraries could be asked for.
    bool school = true;
    // A sign-in record that carries its user.
    bool withUser = true;
};

// Gives a navigation parameter's library as JSON. The name matches no seeded library on purpose:
// when a test then finds "Harbourside Library" selected, the page must have looked the id up in
// its own list and not shown the library it was handed.
QString LibraryJson(const QUuid& id)
{
    auto library = std::make_shared<Library>();
    library->SetId(id);
    library->SetName(QStringLiteral("Some library"));
    return QString::fromUtf8(JsonMapper::Serialize(library));
}

// Builds the text the page is navigated with. Param is JSON inside JSON: it travels as a string
// that itself holds a serialized library, and its default is the text "null", which reads as no
// library.
QString Parameter(Tabs tab, const QString& query, const QString& param = QStringLiteral("null"))
{
    SearchPageParams params;
    params.PreferredSelectedTab = tab;
    params.Param = param;
    params.QueryText = query;
    return QString::fromUtf8(JsonMapper::Serialize(params));
}

// Returns the names in display order, so comparing them checks the order of the tabs as well as
// which are there.
QStringList TabNames(const SearchPage& page)
{
    QStringList names;
    for (const SearchChoice& tab : page.SearchTabs())
        names.append(tab.Name);
    return names;
}

// Holds the search page alone in a frame, with a user record written straight into the settings
// instead of a sign-in. Members are destroyed in reverse order, so the service bed, declared
// first, outlives the window and the dialog recorder.
struct Bed
{
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;
    QStringList navigations;
    // Counts finished arrivals over every search page and every navigation. It is compared with an
    // earlier value, not with a fixed number.
    int arrivals = 0;

    // The user record is altered and stored before any page can be created, so the first arrival
    // already sees these rights.
    explicit Bed(Rights rights = {})
    {
        ComponentsModule::Register();
        UserLoginDetail user = bed.Teacher();
        user.User->SetHasCommonry(rights.commonry);
        user.User->SetHasWorkspace(rights.workspace);
        user.User->SetHasSkyvault(rights.skyvault);
        user.User->SetIsGuestUser(rights.guest);
        if (!rights.school)
            user.User->SetSchoolId(std::nullopt);
        // Comes last because the lines above write through this pointer.
        if (!rights.withUser)
            user.User = nullptr;
        bed.Services().AppSettings().SetCachedUserLoginDetail(user);
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(bed.Context());
        // This factory hooks the arrival counter to each new page. Without the hook arrivals would
        // stay at 0 and Open would give up after ten seconds. The page is also the connection's
        // context, so the connection ends with it.
        PageRegistry::Register(&SearchPage::staticMetaObject, [this] {
            auto* page = new SearchPage(bed.Context());
            QObject::connect(page, &SearchPage::ArrivalFinished, page, [this] { ++arrivals; });
            return page;
        });
        // A failed navigation is noted in the same list as the player hand-overs, so a test that
        // compares the whole list also finds out that nothing failed.
        frame->NavigationFailed.Subscribe(frame, [this](Frame*, NavigationFailedEventArgs& e) {
            navigations.append(QStringLiteral("failed:") + e.SourcePageTypeName);
            e.Handled = true;
        });
        // The hand-over to the player is recorded and stopped there, so the player never starts.
        frame->Navigating.Subscribe(frame, [this](Frame*, NavigatingCancelEventArgs& e) {
            if (e.SourcePageTypeName() != QLatin1String("VideoPlayerPage"))
                return;
            navigations.append(QStringLiteral("to:VideoPlayerPage"));
            // Cancelling leaves the search page as the frame's content, which lets a test open
            // several hits in a row from one page.
            e.Cancel = true;
        });
    }
    ~Bed()
    {
        // The window host keeps a pointer to a member of this struct, so it is reset before that
        // member is gone. The service instances are released last, while the bed that holds their
        // context still exists.
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
    }
    SearchPage* Page() const { return qobject_cast<SearchPage*>(frame->Content()); }
    // Navigates and waits until the page has handled the parameter and its searches are idle.
    // Returns null when the frame refuses the navigation or the arrival takes over ten seconds.
    // Opening again reuses the page that is already shown, so tests go on using the pointer from
    // their first call.
    SearchPage* Open(const QString& parameter)
    {
        // Taken before Navigate, because an arrival that finished inside that call would otherwise
        // be missed.
        const int before = arrivals;
        if (!frame->Navigate(QStringLiteral("SearchPage"), parameter))
            return nullptr;
        if (!QTest::qWaitFor([&] { return arrivals > before; }, 10000))
            return nullptr;
        // The searches the arrival started have sent what they send.
        Settle();
        return Page();
    }
    // Runs the event loop until every busy counter is back at zero.
    void Settle()
    {
        (void)QTest::qWaitFor([this] {
            // A missing page counts as settled. Running out of time is not reported here; the
            // comparisons that follow in the test show it. The recorded television and offline
            // counters stay up while their failure dialog is open, so a test expecting such a
            // dialog queues an answer first or waits out the ten seconds.
            SearchPage* page = Page();
            return !page || (page->BusyCountLibrary() + page->BusyCountCommonry() + page->BusyCountWorkspace() +
                                 page->BusyCountSkyvault() + page->BusyCountLocalStorage() ==
                             0);
        }, 10000);
        // Zero counters do not prove that the event queue is empty, so work queued behind the last
        // one gets a moment to run.
        QTest::qWait(50);
    }
    // Counts GET requests to a route template, summed over every library or region that fits it.
    qsizetype Count(const QString& route, FakeFamily family = FakeFamily::MainApi)
    {
        return FakeRouteCounter::Count(bed.Log(), family, "GET", route);
    }
    // Returns the matching request targets in log order, so last() is the newest. Matching looks
    // at the path alone, while the returned target still has its query string, with type and page,
    // for tests to inspect.
    QByteArrayList Targets(const QString& route, FakeFamily family = FakeFamily::MainApi)
    {
        QByteArrayList targets;
        const FakeRoutePattern pattern(route);
        for (const FakeRequest& request : bed.Log().Entries(family))
            if (request.method == "GET" && pattern.Match(request.rawPath))
                targets.append(request.rawTarget);
        return targets;
    }
    // Asks the list for one more page and returns the titles of just the rows that page added.
    // With 4 rows before and 8 after, it returns rows 4 to 7; an empty result means the page
    // brought nothing.
    QStringList Load(SearchPage::VideoList& list)
    {
        const auto before = list.size();
        TestSupport::Run(list.LoadMoreItemsAsync(0));
        QStringList titles;
        for (auto row = before; row < list.size(); ++row)
            titles.append(list.at(row)->Title());
        return titles;
    }
};

// The seed teacher signed in on the main page, whose search box opens this page in its
// content frame.
struct Shell
{
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* root = new Frame;
    DialogRecorder dialogs;
    int arrivals = 0;

    Shell()
    {
        // Unlike Bed, this stores no user record: the session comes from the login in Show(), as
        // the main page needs a complete one. Player navigations are not intercepted either.
        ComponentsModule::Register();
        WindowHost::SetCurrent(&window);
        window.SetContent(root);
        PageTestBed::RegisterPages(bed.Context());
        PageRegistry::Register(&SearchPage::staticMetaObject, [this] {
            auto* page = new SearchPage(bed.Context());
            QObject::connect(page, &SearchPage::ArrivalFinished, page, [this] { ++arrivals; });
            return page;
        });
    }
    ~Shell()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
        // This source is held by App itself and not by the bed, so it would outlast the fixture
        // and reach the next test.
        App::SetCancelTokenSourceUserLoggedIn(nullptr);
    }
    // Signs the teacher in and shows the main page once its menu is built.
    MainPage* Show()
    {
        // Null is returned for a refused login, for content that is not the main page, and for a
        // menu not built within ten seconds. Callers need the finished menu, because Entry looks
        // items up in it directly.
        if (!TestSupport::Run(bed.Context().GetLoginServices()->Login({}, ServiceTestBed::TEACHER,
                                                                      ServiceTestBed::TEACHER_PASSWORD)))
            return nullptr;
        root->Navigate(QString::fromLatin1(App::MAIN_PAGE));
        auto* page = qobject_cast<MainPage*>(root->Content());
        if (!page || !QTest::qWaitFor([page] { return page->IsMainMenuItemsReady(); }, 10000))
            return nullptr;
        return page;
    }
    // The search page once the search box's term has arrived and its searches have sent.
    SearchPage* Search(MainPage& shell, const QString& term)
    {
        // Read before the term is sent, for the same reason as in Bed::Open: the arrival may
        // finish while SearchAsync is still being run.
        const int before = arrivals;
        TestSupport::Run(shell.SearchAsync(term));
        if (!QTest::qWaitFor([&] { return arrivals > before; }, 10000))
            return nullptr;
        auto* page = qobject_cast<SearchPage*>(shell.FrameContent()->Content());
        const bool settled = QTest::qWaitFor([page] {
            // Waits for the three tabs that the contents pages lead to. If the content is not a
            // search page, the condition stays false, the wait runs out and the caller gets null.
            return page && page->BusyCountLibrary() + page->BusyCountCommonry() + page->BusyCountWorkspace() == 0;
        }, 10000);
        return settled ? page : nullptr;
    }
};

// Finds a menu item by its visible text and returns null when none has it. The pointer belongs to
// the page's own list, so it lasts no longer than that item does there.
MainPage::MainMenuItem* Entry(MainPage& page, const QString& text)
{
    for (const auto& item : page.MainMenuItems())
        if (item->Text() == text)
            return item.get();
    return nullptr;
}

} // namespace

class TestSearchPage : public QObject
{
    Q_OBJECT

private slots:
    void tabsByRights_data()
    {
        // The libraries and offline tabs stand in every row; the three rights decide about the
        // tabs between them.
        QTest::addColumn<bool>("commonry");
        QTest::addColumn<bool>("workspace");
        QTest::addColumn<bool>("skyvault");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("teacher") << true << true << true
                                 << QStringList{"pivotitemLibraries", "pivotitemCommonry", "pivotitemWorkspace",
                                                "pivotitemSkyv", "pivotitemLocalStorage"};
        QTest::newRow("student") << false << false << false
                                 << QStringList{"pivotitemLibraries", "pivotitemLocalStorage"};
        QTest::newRow("workspace alone") << false << true << false
                                         << QStringList{"pivotitemLibraries", "pivotitemWorkspace",
                                                        "pivotitemLocalStorage"};
    }
    void tabsByRights()
    {
        QFETCH(bool, commonry);
        QFETCH(bool, workspace);
        QFETCH(bool, skyvault);
        QFETCH(QStringList, tabs);
        // Three values are given, so guest stays false and the school and user stay present.
        Bed bed(Rights{commonry, workspace, skyvault});
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("the")));
        QVERIFY(page);
        QCOMPARE(TabNames(*page), tabs);
        QCOMPARE(page->HasCommonryTab(), commonry);
        QVERIFY(page->HasLocalStorageTab());
        // The workspace tab is reached by its number wherever it stands.
        if (workspace) {
            QVERIFY(bed.Open(Parameter(Tabs::Workspace, QStringLiteral("recorded"))));
            // Tag is the tab's fixed number, while the selected value is a position. In the
            // "workspace alone" row the tab stands at position 1 and still has tag 3.
            QCOMPARE(page->SearchTabs().at(page->SelectedSearchTab()).Tag, 3);
            // A list that reports more items is one whose search is set up, so its first page can
            // be loaded.
            QTRY_COMPARE(page->WorkspaceSearchResults().HasMoreItems(), true);
            QCOMPARE(bed.Load(page->WorkspaceSearchResults()),
                     (QStringList{"My Science Fair Project", "Behind the News"}));
        }
        // Removed once, never back.
        QVERIFY(bed.Open(Parameter(Tabs::Commonry, QStringLiteral("the"))));
        // The rows without the shared collection are the telling ones here: even a parameter that
        // names that tab does not bring it back.
        QCOMPARE(TabNames(*page), tabs);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void parameters_data()
    {
        // Param is the library JSON sent along. An id that no library has and a null library both
        // fall back to the home library, while a parameter for the shared collection or the
        // offline tab leaves no library selected.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("selectedTag");
        QTest::newRow("default") << int(Tabs::Default) << QStringLiteral("null") << QStringLiteral("Harbourside Library") << 1;
        QTest::newRow("home") << int(Tabs::Libraries) << LibraryJson(HOME) << QStringLiteral("Harbourside Library") << 1;
        QTest::newRow("hosted") << int(Tabs::Libraries) << LibraryJson(HOSTED) << QStringLiteral("Science Collection") << 1;
        // A newly created id, so it matches none of the seeded libraries.
        QTest::newRow("unknown") << int(Tabs::Libraries) << LibraryJson(QUuid::createUuid())
                                 << QStringLiteral("Harbourside Library") << 1;
        QTest::newRow("null") << int(Tabs::Libraries) << QStringLiteral("null") << QStringLiteral("Harbourside Library") << 1;
        QTest::newRow("commonry") << int(Tabs::Commonry) << QStringLiteral("null") << QString() << 2;
        QTest::newRow("offline") << int(Tabs::LocalStorage) << QStringLiteral("null") << QString() << 5;
    }
    void parameters()
    {
        QFETCH(int, tab);
        QFETCH(QString, param);
        QFETCH(QString, library);
        QFETCH(int, selectedTag);
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs(tab), QStringLiteral("the"), param));
        QVERIFY(page);
        QCOMPARE(page->SearchTerm(), QStringLiteral("the"));
        QCOMPARE(page->SearchHistory(), QStringList{"the"});
        QCOMPARE(page->SearchTabs().at(page->SelectedSearchTab()).Tag, selectedTag);
        // No selection is turned into an empty string, which is what the rows without an expected
        // library hold.
        QCOMPARE(page->SelectedLibrary() ? page->SelectedLibrary()->Name() : QString(), library);
        // Home first, then the hosted collection, then the additional library; never the shared
        // collection or the workspace.
        QCOMPARE(page->Libraries().size(), 3);
        QCOMPARE(page->Libraries().at(0)->Name(), QStringLiteral("Harbourside Library"));
        QCOMPARE(page->Libraries().at(2)->Name(), QStringLiteral("Harbourside Film Archive"));
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void unreadableParameterKeepsTermAndHistory()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("the")));
        QVERIFY(page);
        // Taken after the first arrival, so the later comparison sees just what the unreadable
        // parameter causes.
        const auto searches = bed.Count(SEARCH_ROUTE);
        // Passing here also shows that the arrival finishes when the text cannot be parsed;
        // otherwise Open would time out and return null.
        QVERIFY(bed.Open(QStringLiteral("{not json")));
        QCOMPARE(page->SearchTerm(), QStringLiteral("the"));
        QCOMPARE(page->SearchHistory(), QStringList{"the"});
        QCOMPARE(bed.Count(SEARCH_ROUTE), searches);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void withoutSchoolNothingIsAskedAndTheListIsTriedAgain()
    {
        // Shared collection and workspace stay on, recorded television and guest are off, and the
        // school id is cleared.
        Bed bed(Rights{true, true, false, false, false});
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("the")));
        QVERIFY(page);
        QVERIFY(page->Libraries().isEmpty());
        QVERIFY(!page->SelectedLibrary());
        // The libraries route contains the school id, so without a school there is no request to
        // make.
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 0);
        QVERIFY(bed.Open(Parameter(Tabs::Commonry, QStringLiteral("the"))));
        // A second arrival, for another tab, sends no libraries request either, and with no
        // library known no search follows.
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 0);
        QCOMPARE(bed.Count(SEARCH_ROUTE), 0);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void regions_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("selected");
        // The service's list has AU at position 0 and NZ at position 1. A saved code selects its
        // own region, and without one the first region is taken. When the list cannot be fetched
        // nothing is selected, even though NZ is saved.
        QTest::newRow("saved") << QStringLiteral("NZ") << false << QStringLiteral("NZ");
        QTest::newRow("none saved") << QString() << false << QStringLiteral("AU");
        QTest::newRow("failed") << QStringLiteral("NZ") << true << QString();
    }
    void regions()
    {
        QFETCH(QString, saved);
        QFETCH(bool, fails);
        QFETCH(QString, selected);
        Bed bed;
        // Set before the page opens, because the arrival is what reads it.
        bed.bed.Services().AppSettings().SetSavedSkyvaultRegionForUserInRegion(saved);
        if (fails)
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/skyvault/regions"), FakeFault::Status(500));
        SearchPage* page = bed.Open(Parameter(Tabs::Skyvault, QStringLiteral("reef")));
        QVERIFY(page);
        // Checked in the failing row too: a failed region list must not leave the tab looking
        // busy.
        QCOMPARE(page->BusyCountSkyvault(), 0);
        QCOMPARE(page->SelectedSkyvaultRegion() ? page->SelectedSkyvaultRegion()->Code : QString(), selected);
        // The navigation went on.
        QCOMPARE(page->SearchTerm(), QStringLiteral("reef"));
        if (fails) {
            // Without a region there is no route to search, so the failure ends in silence: no
            // request and no dialog.
            QCOMPARE(bed.Count(SKYV_SEARCH_ROUTE), 0);
            QVERIFY(bed.dialogs.Shown().isEmpty());
            return;
        }
        // Another region is searched and never saved.
        page->SetSelectedSkyvaultRegionIndex(selected == QLatin1String("AU") ? 1 : 0);
        bed.Settle();
        // In the row with nothing saved this also shows that falling back to AU wrote nothing to
        // the settings.
        QCOMPARE(bed.bed.Services().AppSettings().SavedSkyvaultRegionForUserInRegion(), saved);
        // One search comes from the arrival and one from the change of region.
        QVERIFY(bed.Targets(SKYV_SEARCH_ROUTE).size() >= 2);
    }

    void choosersSearchWhateverTabIsSelected()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("the")));
        QVERIFY(page);
        // The library tab is in front, so the choosers changed below belong partly to tabs that
        // are not showing.
        QCOMPARE(page->SelectedSearchTab(), 0);
        page->SetCommonrySearchTypeIndex(1);
        page->SetWorkspaceSearchTypeIndex(2);
        // The shared collection and workspace searches have to be set up before their lists are
        // fetched by reference below; an earlier reference could be to a list that is then
        // replaced.
        bed.Settle();
        // Changing a chooser prepares a new list, but the request goes out when a page of that
        // list is loaded. Without these loads the log would hold nothing to check.
        bed.Load(page->CommonrySearchResults());
        bed.Load(page->WorkspaceSearchResults());
        page->SetLibrarySearchTypeIndex(2);
        bed.Load(page->SelectedLibrarySearchResults());
        const QByteArrayList targets = bed.Targets(SEARCH_ROUTE);
        // Indexes 1 and 2 were both chosen, so both types must occur among the requests. Joining
        // the targets lets each check look through all of them at once and print them on failure.
        const QByteArray all = targets.join(' ');
        QVERIFY2(all.contains("type=EXACT"), all.constData());
        QVERIFY2(all.contains("type=RELATED"), all.constData());
        // A chooser without a selection searches nothing.
        const auto before = bed.Count(SEARCH_ROUTE);
        page->SetLibrarySearchTypeIndex(-1);
        QCOMPARE(bed.Count(SEARCH_ROUTE), before);
        // The four rows loaded above are still there, so an empty selection keeps the current list
        // instead of replacing it.
        QCOMPARE(page->SelectedLibrarySearchResults().size(), 4);
    }

    void emptyTermSearchesNothing()
    {
        Bed bed;
        // An empty term with a tab whose search would otherwise start on arrival, without any list
        // being loaded.
        SearchPage* page = bed.Open(Parameter(Tabs::Skyvault, QString()));
        QVERIFY(page);
        page->SetCommonrySearchTypeIndex(2);
        page->SetSkyvaultSearchTypeIndex(1);
        bed.Settle();
        QCOMPARE(bed.Count(SEARCH_ROUTE), 0);
        QCOMPARE(bed.Count(SKYV_SEARCH_ROUTE), 0);
        // A list with nothing more to offer does not ask the service when the view scrolls.
        QVERIFY(!page->SelectedLibrarySearchResults().HasMoreItems());
    }

    void libraryListPagesCountersAndFlags()
    {
        Bed bed;
        // Holds back the first page for long enough that the busy counter can be seen at 1; the
        // later pages come at once.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SEARCH_ROUTE, FakeFault::Delay(300ms).OnlyCall(1));
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("the"), LibraryJson(HOME)));
        QVERIFY(page);
        auto& list = page->SelectedLibrarySearchResults();
        // Started without waiting. Running it to its end here would hide the raised counter, so
        // that is done after the check.
        auto loading = list.LoadMoreItemsAsync(0);
        QTRY_COMPARE(page->BusyCountLibrary(), 1);
        TestSupport::Run(std::move(loading));
        QCOMPARE(page->BusyCountLibrary(), 0);
        QCOMPARE(list.size(), 4);
        // The ten hits arrive as pages of 4, 4 and 2. A short third page does not end the list;
        // the empty fourth one does.
        QCOMPARE(bed.Load(list).size(), 4);
        QCOMPARE(bed.Load(list).size(), 2);
        // The fourth page is past the hits: the list only ends.
        QVERIFY(bed.Load(list).isEmpty());
        QVERIFY(!list.HasMoreItems());
        // The flag speaks about a search without hits. An empty page after earlier rows must not
        // raise it.
        QVERIFY(!page->EmptySelectedLibrarySearchResults());
        QCOMPARE(bed.Targets(SEARCH_ROUTE).last(),
                 QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/search?query=the&type=ALL&page=4"));
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void emptyFirstPageSetsTheFlag()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("zzzz"), LibraryJson(HOME)));
        QVERIFY(page);
        QVERIFY(bed.Load(page->SelectedLibrarySearchResults()).isEmpty());
        QVERIFY(page->EmptySelectedLibrarySearchResults());
        // The next search clears it.
        QVERIFY(bed.Open(Parameter(Tabs::Libraries, QStringLiteral("the"), LibraryJson(HOME))));
        // No page of the new list has been loaded yet, so the flag falls when the search starts
        // and not when hits arrive.
        QVERIFY(!page->EmptySelectedLibrarySearchResults());
    }

    void failedSecondPageShowsTheLibraryTextOnce()
    {
        Bed bed;
        bed.dialogs.Answer(QStringLiteral("Close"));
        // Opening the page sends no library search by itself, so call 1 is the first Load and call
        // 2 the second.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SEARCH_ROUTE, FakeFault::Status(500).FromCall(2));
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("the"), LibraryJson(HOME)));
        QVERIFY(page);
        auto& list = page->SelectedLibrarySearchResults();
        QCOMPARE(bed.Load(list).size(), 4);
        QVERIFY(bed.Load(list).isEmpty());
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).Text, SearchPage::LIBRARY_FAILED);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        // The rows of the good first page stay, but the list counts as ended. Otherwise the view
        // would keep asking for the failing page and show a dialog each time.
        QCOMPARE(list.size(), 4);
        QVERIFY(!list.HasMoreItems());
        QCOMPARE(page->BusyCountLibrary(), 0);
        // Leaves time for a second dialog to appear before the count is taken.
        QTest::qWait(100);
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.Count(SEARCH_ROUTE), 2);
    }

    void decoration_data()
    {
        QTest::addColumn<bool>("guest");
        QTest::newRow("teacher") << false;
        QTest::newRow("guest") << true;
    }
    void decoration()
    {
        QFETCH(bool, guest);
        Rights rights;
        rights.guest = guest;
        Bed bed(rights);
        // Queued before the share dialog is shown, so that it closes by itself.
        bed.dialogs.Answer(QStringLiteral("Hide"));
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("the"), LibraryJson(HOME)));
        QVERIFY(page);
        auto& list = page->SelectedLibrarySearchResults();
        bed.Load(list);
        for (const auto& video : list) {
            // For a guest just the button disappears. The commands below are attached to the hits
            // in both rows.
            QCOMPARE(video->HasMoreButton(), !guest);
            QVERIFY(video->HasAddToPlaylistCommand() && video->AddToPlaylistCommand());
            QVERIFY(video->HasDownloadCommand() && video->DownloadCommand());
            QVERIFY(video->HasShareCommand() && video->ShareCommand());
            QVERIFY(!video->HasDeleteCommand());
            QVERIFY(!video->HasRemoveFromPlaylistCommand());
        }
        // Each row's command acts on its own hit, whatever parameter it is given.
        list.at(2)->ShareCommand()->Execute(QVariant());
        // The command was run with an empty parameter, so the hit has to come from the row the
        // command was made for.
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).TypeName, QStringLiteral("ShareVideoContentDialog"));
        // The dialog belongs to the page, so it has to be closed before the fixture takes the page
        // down.
        QTRY_VERIFY(!page->contentdialogShareVideo()->IsOpen());
    }

    void skyvaultHitsFilterAndOpen_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("count");
        // Both hits for "reef" match in their captions and not in title or description. That gives
        // 2 for all, 0 for title or description and 2 for captions.
        QTest::newRow("all") << 0 << 2;
        QTest::newRow("title or description") << 1 << 0;
        QTest::newRow("captions") << 2 << 2;
    }
    void skyvaultHitsFilterAndOpen()
    {
        QFETCH(int, filter);
        QFETCH(int, count);
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Skyvault, QStringLiteral("reef")));
        QVERIFY(page);
        page->SetSkyvaultSearchTypeIndex(filter);
        bed.Settle();
        QCOMPARE(page->SkyvSearchResults().size(), count);
        // The flag follows the filtered result: in the middle row the service has hits for the
        // term, but none for this filter.
        QCOMPARE(page->EmptySkyvSearchResults(), count == 0);
        for (const auto& hit : page->SkyvSearchResults())
            QVERIFY(!hit->IsHitInTitleDesc());
        if (count == 0)
            return;
        // A hit is added to the workspace, never played.
        const auto navigationsBefore = bed.navigations.size();
        bed.dialogs.Answer(QStringLiteral("Hide"));
        page->gridviewSkyvSearchResults_ItemClick(page->SkyvSearchResults().at(0).get());
        QVERIFY(bed.dialogs.WaitForCount(1));
        // Together with the next check this shows that the click left the frame alone; the dialog
        // is the whole effect.
        QCOMPARE(bed.navigations.size(), navigationsBefore);
        QCOMPARE(qobject_cast<SearchPage*>(bed.frame->Content()), page);
    }

    void tabFailureShowsOneDialogAndLowersAfterIt_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("recorded television") << false;
        QTest::newRow("offline") << true;
    }
    void tabFailureShowsOneDialogAndLowersAfterIt()
    {
        QFETCH(bool, offline);
        // The offline videos are the signed-in user's: a sign-in record without its user
        // cannot be searched there.
        Rights rights;
        rights.withUser = !offline;
        Bed bed(rights);
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SKYV_SEARCH_ROUTE, FakeFault::Status(500));
        // The arrival goes to the library tab, whose list is loaded on demand, so the failure
        // below comes from the action that follows.
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("reef")));
        QVERIFY(page);
        // The offline search is started by selecting its tab, the recorded television search by
        // changing its chooser.
        if (offline)
            page->SelectSearchTabByTag(5);
        else
            page->SetSkyvaultSearchTypeIndex(2);
        // Reads the counter of the tab under test afresh on each call, which the retrying check
        // below depends on.
        const auto counter = [page, offline] {
            return offline ? page->BusyCountLocalStorage() : page->BusyCountSkyvault();
        };
        // No answer has been queued, so the dialog stays open until the test dismisses it.
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).Text, offline ? SearchPage::LOCAL_STORAGE_FAILED : SearchPage::SKYVAULT_FAILED);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        // Still open: the counter waits for it.
        QCOMPARE(counter(), 1);
        bed.dialogs.Shown().last().Message->Dismiss();
        QTRY_COMPARE(counter(), 0);
        QTest::qWait(100);
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        // A failed search is not a search without hits, so the "nothing found" flag stays down.
        QVERIFY(!(offline ? page->EmptyLocalStorageSearchResults() : page->EmptySkyvSearchResults()));
    }

    void malformedAnswerGetsTheTabsDialog_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("text");
        // The first three tabs share one route, so the dialog's text is what tells which tab
        // reported the failure.
        QTest::newRow("library") << int(Tabs::Libraries) << SEARCH_ROUTE << SearchPage::LIBRARY_FAILED;
        QTest::newRow("shared collection") << int(Tabs::Commonry) << SEARCH_ROUTE << SearchPage::COMMONRY_FAILED;
        QTest::newRow("workspace") << int(Tabs::Workspace) << SEARCH_ROUTE << SearchPage::WORKSPACE_FAILED;
        QTest::newRow("recorded television") << int(Tabs::Skyvault) << SKYV_SEARCH_ROUTE << SearchPage::SKYVAULT_FAILED;
    }
    void malformedAnswerGetsTheTabsDialog()
    {
        QFETCH(int, tab);
        QFETCH(QString, route);
        QFETCH(QString, text);
        Bed bed;
        bed.dialogs.Answer(QStringLiteral("Close"));
        // The body breaks off inside a string, so the request itself succeeds and the failure
        // arises in reading the answer.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route,
                                FakeFault::Body("[{\"Title\": \"The Roman", "application/json"));
        SearchPage* page = bed.Open(Parameter(Tabs(tab), QStringLiteral("the"),
                                              Tabs(tab) == Tabs::Libraries ? LibraryJson(HOME) : QStringLiteral("null")));
        QVERIFY(page);
        // Stays null for recorded television: that search runs during the arrival, so there is no
        // page to load by hand.
        SearchPage::VideoList* list = nullptr;
        if (Tabs(tab) == Tabs::Libraries)
            list = &page->SelectedLibrarySearchResults();
        else if (Tabs(tab) == Tabs::Commonry)
            list = &page->CommonrySearchResults();
        else if (Tabs(tab) == Tabs::Workspace)
            list = &page->WorkspaceSearchResults();
        if (list) {
            QVERIFY(bed.Load(*list).isEmpty());
            // An unreadable page ends the list just as a failed request does.
            QVERIFY(!list->HasMoreItems());
        }
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).Text, text);
        bed.Settle();
        QTest::qWait(100);
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        // Taken after Settle, since a counter may still be up while its dialog is closing.
        QCOMPARE(page->BusyCountLibrary() + page->BusyCountCommonry() + page->BusyCountWorkspace() +
                     page->BusyCountSkyvault(),
                 0);
        QVERIFY(bed.Count(route) >= 1);
    }

    void schoolWithoutSharedCollectionOrWorkspace_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("shared collection") << int(Tabs::Commonry);
        QTest::newRow("workspace") << int(Tabs::Workspace);
    }
    void schoolWithoutSharedCollectionOrWorkspace()
    {
        QFETCH(int, tab);
        Bed bed;
        // The school has its own library and nothing else.
        bed.bed.Service().Fault(
            FakeFamily::MainApi, "GET", LIBRARIES_ROUTE,
            FakeFault::Body("[{\"Id\": \"c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72\", \"Name\": \"Harbourside Library\", "
                            "\"Type\": 0, \"SchoolId\": \"5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51\", \"VideoCount\": 10}]",
                            "application/json"));
        SearchPage* page = bed.Open(Parameter(Tabs(tab), QStringLiteral("the")));
        QVERIFY(page);
        // For these two tabs the parameter's enum value and the tab's tag are the same number, so
        // one column serves both. The tab is selected although the school has no such library.
        QCOMPARE(page->SearchTabs().at(page->SelectedSearchTab()).Tag, tab);
        auto& list = Tabs(tab) == Tabs::Commonry ? page->CommonrySearchResults() : page->WorkspaceSearchResults();
        QVERIFY(bed.Load(list).isEmpty());
        QVERIFY(!list.HasMoreItems());
        // A missing library is treated like a search without hits: the flag is raised, while the
        // checks below find no request, no busy counter and no dialog.
        QVERIFY(Tabs(tab) == Tabs::Commonry ? page->EmptyCommonrySearchResults() : page->EmptyWorkspaceSearchResults());
        QCOMPARE(bed.Count(SEARCH_ROUTE), 0);
        QCOMPARE(page->BusyCountCommonry() + page->BusyCountWorkspace(), 0);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void skyvaultParameterWhileLibraryTabShowsEachHitOnce()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Skyvault, QStringLiteral("reef")));
        QVERIFY(page);
        // On arrival both the choice of a region and the term could start a search. If both filled
        // the list, the two hits would show up as four.
        QCOMPARE(page->SkyvSearchResults().size(), 2);
        QCOMPARE(page->BusyCountSkyvault(), 0);
    }

    void newestRegionOwnsTheList()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("Country")));
        QVERIFY(page);
        // The delay falls on the search started first, so its answer arrives after that of the
        // second search.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SKYV_SEARCH_ROUTE, FakeFault::Delay(400ms).OnlyCall(1));
        // AU (delayed) has no such programme... so search the NZ one first, delayed, then AU.
        page->SetSelectedSkyvaultRegionIndex(1);
        // Gives the first search time to send its request. Without the pause the second choice
        // could come before anything was on its way.
        QTest::qWait(50);
        page->SetSelectedSkyvaultRegionIndex(0);
        bed.Settle();
        // Longer than the 400 ms delay. The counter may be back at zero earlier, and the late NZ
        // answer must have had its chance to spoil the list before the checks.
        QTest::qWait(500);
        QCOMPARE(page->SelectedSkyvaultRegion()->Code, QStringLiteral("AU"));
        // NZ has a hit for this term and AU has none, so any row here would come from the older
        // search.
        QVERIFY(page->SkyvSearchResults().isEmpty());
        QVERIFY(page->EmptySkyvSearchResults());
        QCOMPARE(page->BusyCountSkyvault(), 0);
    }

    void oldListKeepsItsQueryWhileCommonryWaits()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Commonry, QStringLiteral("the")));
        QVERIFY(page);
        // Kept as a reference so that the address can tell later whether the page still shows this
        // very list.
        auto& first = page->CommonrySearchResults();
        QCOMPARE(bed.Load(first).size(), 2);
        // A fresh libraries service asks the service again, late.
        bed.bed.Context().ReleaseServiceInstances();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::Delay(500ms));
        // Calls the frame directly, because Open would wait until the arrival is over, and the
        // state to be tested exists just while the libraries are still on their way.
        bed.frame->Navigate(QStringLiteral("SearchPage"), Parameter(Tabs::Commonry, QStringLiteral("polar")));
        // The term changes at once, before the libraries answer, so from here the page's term and
        // the old list's query differ.
        QTRY_COMPARE(page->SearchTerm(), QStringLiteral("polar"));
        // The new search waits for the libraries: the old list's next page keeps its query.
        QCOMPARE(&page->CommonrySearchResults(), &first);
        bed.Load(first);
        // The trailing "&" makes sure that the whole value is "the" and not just its beginning.
        QVERIFY2(bed.Targets(SEARCH_ROUTE).last().contains("query=the&"), bed.Targets(SEARCH_ROUTE).last().constData());
        bed.Settle();
        // From here the old list is compared by address and not read, since the page may have let
        // go of it.
        QTRY_VERIFY(&page->CommonrySearchResults() != &first);
        QCOMPARE(bed.Load(page->CommonrySearchResults()).size(), 2);
        QVERIFY(bed.Targets(SEARCH_ROUTE).last().contains("query=polar&"));
    }

    void libraryListFailureKeepsThePreviousList()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Commonry, QStringLiteral("the")));
        QVERIFY(page);
        auto* first = &page->CommonrySearchResults();
        QCOMPARE(bed.Load(*first), (QStringList{"Arctic Wildlife", "Deserts of the World"}));
        // Makes the next arrival fetch the libraries again. If the earlier service instance
        // stayed, its list could be reused and the fault would not be met.
        bed.bed.Context().ReleaseServiceInstances();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::Status(500));
        const auto searches = bed.Count(SEARCH_ROUTE);
        QVERIFY(bed.Open(Parameter(Tabs::Commonry, QStringLiteral("polar"))));
        // The same list object, still with its two rows: the page puts up a new list once the
        // libraries are known, and here they are not.
        QCOMPARE(&page->CommonrySearchResults(), first);
        QCOMPARE(first->size(), 2);
        QCOMPARE(bed.Count(SEARCH_ROUTE), searches);
        QCOMPARE(page->BusyCountCommonry(), 0);
        // A failed libraries request stays silent, whereas a failed search shows its tab's dialog.
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void queryReachesTheServiceAsOneValue()
    {
        Bed bed;
        // Unescaped, "&" would start another query parameter and "#" would cut the rest off, so
        // the service would see just a part of the term.
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("Magnets & Motors #1/2"), LibraryJson(HOME)));
        QVERIFY(page);
        bed.Load(page->SelectedLibrarySearchResults());
        // Without this the test would pass when no search was sent at all, because the comparison
        // in the loop would not run.
        bool found = false;
        for (const FakeRequest& request : bed.bed.Log().Entries(FakeFamily::MainApi))
            if (FakeRoutePattern(SEARCH_ROUTE).Match(request.rawPath)) {
                QCOMPARE(request.QueryValue(QStringLiteral("query")), QStringLiteral("Magnets & Motors #1/2"));
                found = true;
            }
        QVERIFY(found);
    }

    // The search box on the contents page of each kind of library: the tab and library it
    // opens, and the term's hits there, every page of them, the term sent as one value.
    void searchBoxOnEachLibrarysContentsPage_data()
    {
        // The hits column is the total over all pages. A null library marks the tabs that have no
        // library chooser, and for them the selected library is not checked.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("hits");
        QTest::newRow("home library") << "Harbourside Library" << "the" << 1 << "Harbourside Library" << 10;
        QTest::newRow("hosted collection") << "Science Collection" << "the" << 1 << "Science Collection" << 2;
        QTest::newRow("additional library") << "Harbourside Film Archive" << "the" << 1 << "Harbourside Film Archive" << 1;
        QTest::newRow("shared collection") << "Commonry" << "the" << 2 << QString() << 2;
        QTest::newRow("workspace") << "Workspace" << "the" << 3 << QString() << 1;
        QTest::newRow("ampersand, hash and slash")
            << "Harbourside Film Archive" << "Ferries & Bridges #2/3" << 1 << "Harbourside Film Archive" << 1;
    }
    void searchBoxOnEachLibrarysContentsPage()
    {
        QFETCH(QString, entry);
        QFETCH(QString, term);
        QFETCH(int, tag);
        QFETCH(QString, library);
        QFETCH(int, hits);
        Shell shell;
        MainPage* main = shell.Show();
        QVERIFY(main);
        MainPage::MainMenuItem* item = Entry(*main, entry);
        QVERIFY(item);
        main->SetSelectedMainMenuItem(item);
        // The search takes its tab and library from the contents page on show, so the term must
        // not be sent before that page has replaced the previous one.
        QTRY_VERIFY(main->FrameContent()->SourcePageType() == &ContentsPage::staticMetaObject);
        SearchPage* page = shell.Search(*main, term);
        QVERIFY(page);
        QCOMPARE(page->SearchTerm(), term);
        QCOMPARE(page->SearchTabs().at(page->SelectedSearchTab()).Tag, tag);
        if (!library.isNull())
            QCOMPARE(page->SelectedLibrary()->Name(), library);
        SearchPage::VideoList& list = tag == 1   ? page->SelectedLibrarySearchResults()
                                      : tag == 2 ? page->CommonrySearchResults()
                                                 : page->WorkspaceSearchResults();
        // The limit keeps a list that does not end from hanging the test. The longest row needs 4
        // rounds: pages of 4, 4 and 2 hits and the empty one.
        int pages = 0;
        while (list.HasMoreItems() && pages < 10) {
            TestSupport::Run(list.LoadMoreItemsAsync(0));
            ++pages;
        }
        QCOMPARE(int(list.size()), hits);
        const FakeRoutePattern route(SEARCH_ROUTE);
        // For 10 hits the expected number is (10 + 3) / 4 + 1 = 4 in whole numbers, for 2 hits or
        // 1 hit it is 1 + 1 = 2. A higher count would mean that a page was asked for twice or that
        // another tab searched as well.
        int sent = 0;
        for (const FakeRequest& request : shell.bed.Log().Entries(FakeFamily::MainApi)) {
            if (request.method != "GET" || !route.Match(request.rawPath))
                continue;
            QCOMPARE(request.QueryValue(QStringLiteral("query")), term);
            ++sent;
        }
        // Pages of four hits; the list learns it has ended from the empty page after the last.
        QCOMPARE(sent, (hits + 3) / 4 + 1);
        QVERIFY(shell.dialogs.Shown().isEmpty());
    }

    void backButtonSearchesTheEarlierTerm()
    {
        Bed bed;
        // Puts another page at the start of the history, so that the second click on the back
        // button has somewhere to go.
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("start")));
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("the"), LibraryJson(HOME)));
        QVERIFY(page);
        QVERIFY(bed.Open(Parameter(Tabs::Libraries, QStringLiteral("river"), LibraryJson(HOME))));
        // Both terms were shown by the same page object, so this step moves through the history
        // without leaving the page and has to bring the earlier parameter back.
        page->buttonBack_Click();
        QCOMPARE(bed.frame->Content(), page);
        QCOMPARE(page->SearchTerm(), QStringLiteral("the"));
        QCOMPARE(bed.Load(page->SelectedLibrarySearchResults()).size(), 4);
        const auto sent = bed.Count(SEARCH_ROUTE);
        // The page is left (there is nothing behind it): nothing is searched.
        page->buttonBack_Click();
        QVERIFY(bed.frame->Content() != page);
        // Leaving does not touch the term, and the count below shows that it starts no search.
        QCOMPARE(page->SearchTerm(), QStringLiteral("the"));
        QTest::qWait(100);
        QCOMPARE(bed.Count(SEARCH_ROUTE), sent);
    }

    void leavingForThePlayerKeepsSearchesRunning()
    {
        Bed bed;
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("start")));
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("reef"), LibraryJson(HOME)));
        QVERIFY(page);
        QPointer<SearchPage> kept(page);
        // Applies to every search of this route from here on, so both the search that runs while
        // the player is opened and the one that runs while the page is left are slow enough to be
        // caught.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SKYV_SEARCH_ROUTE, FakeFault::Delay(400ms));
        page->SetSkyvaultSearchTypeIndex(2);
        // The hit must not be opened before the slow search is known to be running.
        QTRY_COMPARE(page->BusyCountSkyvault(), 1);
        // A library hit goes to the player.
        QCOMPARE(bed.Load(page->SelectedLibrarySearchResults()), QStringList{"Great Barrier Reef"});
        page->gridviewLibrarySearchResults_ItemClick(page->SelectedLibrarySearchResults().at(0).get());
        QCOMPARE(bed.navigations, QStringList{"to:VideoPlayerPage"});
        bed.Settle();
        // The search started before the hand-over has delivered its hits, so opening a hit did not
        // cancel it.
        QCOMPARE(page->SkyvSearchResults().size(), 2);
        // Back to the page before: a running search ends silently.
        page->SetSkyvaultSearchTypeIndex(0);
        // The page must be left in the middle of a search; with an idle page the silent ending
        // would not be tested.
        QTRY_COMPARE(page->BusyCountSkyvault(), 1);
        bed.frame->GoBack();
        QVERIFY(bed.frame->Content() != page);
        // Even after the page has left the frame its counter comes back down, and the check below
        // finds no failure dialog for the search that was cut short.
        QTRY_COMPARE(kept->BusyCountSkyvault(), 0);
        QTest::qWait(100);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void openingHitsHandsThePlayerTheRecordAndTheDialogs()
    {
        Bed bed;
        QList<std::shared_ptr<VideoPlayerPageParams>> handed;
        // A second subscriber beside the one in Bed. It still receives the event after that one
        // has cancelled it, so the parameters can be collected though the player does not open.
        bed.frame->Navigating.Subscribe(bed.frame, [&handed](Frame*, NavigatingCancelEventArgs& e) {
            // Navigations to the search page pass a string, which does not convert and is skipped.
            if (e.Parameter.canConvert<std::shared_ptr<VideoPlayerPageParams>>())
                handed.append(e.Parameter.value<std::shared_ptr<VideoPlayerPageParams>>());
        });
        SearchPage* page = bed.Open(Parameter(Tabs::Libraries, QStringLiteral("reef"), LibraryJson(HOME)));
        QVERIFY(page);
        bed.Load(page->SelectedLibrarySearchResults());
        page->gridviewLibrarySearchResults_ItemClick(page->SelectedLibrarySearchResults().at(0).get());
        // Made by hand, so the test needs no downloaded video on the disk. The shared pointer
        // stays in scope because the click handler is given a raw one.
        auto local = std::make_shared<SearchLocalVideo>(LocalVideo(), QStringLiteral("reef"));
        local->SetTitle(QStringLiteral("Reef offline"));
        page->gridviewLocalStorageSearchResults_ItemClick(local.get());
        QCOMPARE(handed.size(), 2);
        QCOMPARE(handed.at(0)->TypeParam, VideoPlayerPageParams::ParamType::Video);
        // Param holds the record as JSON, and TypeParam tells which type to read it as: Video for
        // a library hit, LocalVideo for an offline one.
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<Video>>(handed.at(0)->Param.toUtf8())->Title(),
                 QStringLiteral("Great Barrier Reef"));
        QCOMPARE(handed.at(1)->TypeParam, VideoPlayerPageParams::ParamType::LocalVideo);
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(handed.at(1)->Param.toUtf8())->Title(),
                 QStringLiteral("Reef offline"));
        for (const auto& params : handed) {
            // Compared by address: the player has to work with the dialogs of this page and not
            // with new ones.
            QCOMPARE(params->ParentDownloadDialog.data(), page->contentdialogDownload());
            QCOMPARE(params->ParentShareVideoDialog.data(), page->contentdialogShareVideo());
            QCOMPARE(params->ParentAddToPlaylistDialog.data(), page->contentdialogAddToPlaylist());
        }
        QCOMPARE(bed.navigations, (QStringList{"to:VideoPlayerPage", "to:VideoPlayerPage"}));
    }

    void widthStatesSwapEveryGrid()
    {
        Bed bed;
        SearchPage* page = bed.Open(Parameter(Tabs::Default, QStringLiteral("the")));
        QVERIFY(page);
        QSignalSpy changes(page, &SearchPage::GridItemSetsChanged);
        // Hands the page a change of state directly, so no window has to be resized.
        const auto apply = [page](const QString& state) {
            VisualStateChangedEventArgs e;
            e.NewState = state;
            page->visualstategroupWindowWidth_CurrentStateChanged(e);
        };
        // Starts with "Narrow" and returns to it after "Wide", so the way back is covered too and
        // each of the three steps is a real change.
        for (const QString& state : {QStringLiteral("Narrow"), QStringLiteral("Wide"), QStringLiteral("Narrow")}) {
            apply(state);
            const QString suffix = state == QLatin1String("Narrow") ? QStringLiteral("_Narrow") : QString();
            const QVariantMap sets = page->GridItemSetsValue();
            // One entry for each result grid. They all share the panel template, while the two
            // grids checked by name below have item templates of their own.
            QCOMPARE(sets.size(), 5);
            for (const QString& grid : SearchPage::GRID_VIEWS)
                QCOMPARE(sets.value(grid).toMap().value("itemsPanel").toString(),
                         QStringLiteral("itemspaneltemplateVideos") + suffix);
            QCOMPARE(sets.value("gridviewSkyvSearchResults").toMap().value("itemTemplate").toString(),
                     QStringLiteral("itemtemplateselectorGridViewSkyvSearchVideo") + suffix);
            QCOMPARE(sets.value("gridviewLocalStorageSearchResults").toMap().value("itemTemplate").toString(),
                     QStringLiteral("LocalStorageSearchItemTemplate") + suffix);
        }
        QCOMPARE(changes.size(), 3);
        // The state is already "Narrow", so the signal count stays at 3: the same state again does
        // not make the view rebuild its grids.
        apply(QStringLiteral("Narrow"));
        QCOMPARE(changes.size(), 3);
    }
};

// Runs each private slot as a test, once for every row of its _data slot. The class is declared in
// a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestSearchPage)
#include "tst_SearchPage.moc"

// The library contents page against the local service: the three kinds of collection, the
// levels and their loaders, the heading, the sort choice, drilling in and going back, the
// public refresh and clear, the failure dialogs, and the videos' commands, deletion and the
// workspace usage.
#include "components/ComponentsModule.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/core/FakeRoutePattern.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/ErrorPage.h"
#include "pages/VideoPlayerPage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/SystemNavigationManager.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using ParamType = ContentsPageParams::ParamType;

namespace {

// The ids the tests give to their libraries. HOME and WORKSPACE are also spelt out inside expected
// request targets, so a change here has to be made there as well.
const QUuid HOME = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
const QUuid COMMONRY = QUuid::fromString(QStringLiteral("8f2d6b15-4c3a-4e97-b0a1-5d7e9c2f6a38"));
const QUuid WORKSPACE = QUuid::fromString(QStringLiteral("a1d4f7c2-5e38-4b96-8c0d-3f2e9a7b6d15"));
const QUuid HOSTED = QUuid::fromString(QStringLiteral("e7b3c9a5-1d24-4f68-9a0e-6c5d8b2f4a93"));
// Route patterns, not literal paths: a part in braces stands for whichever id the request carries.
// The same constants serve to set faults, to count requests and to list their targets.
const QString LIBRARIES_ROUTE = QStringLiteral("/v1/customers/{schoolId}/libraries");
const QString CATEGORY_VIDEOS_ROUTE =
    QStringLiteral("/v1/libraries/{libraryId}/categories/{categoryId}/videos");
const QString LIBRARY_VIDEOS_ROUTE = QStringLiteral("/v1/libraries/{libraryId}/videos");
const QString FETCH_FAILED =
    QStringLiteral("We had trouble fetching the requested resource, please try again.");

// Goes through the program's own Library type and JsonMapper, so the property names are those the
// page's reader expects.
QString LibraryJson(const QUuid& id, const QString& name, Library::LibraryType type)
{
    auto library = std::make_shared<Library>();
    library->SetId(id);
    library->SetName(name);
    library->SetType(type);
    return QString::fromUtf8(JsonMapper::Serialize(library));
}

// The result is JSON within JSON: `param` is already serialised and is stored as a plain string.
// It is not checked here, which lets the failure tests pass a library that lacks an id.
QString Parameter(ParamType type, const QString& param)
{
    ContentsPageParams params;
    params.typeParam = type;
    params.Param = param;
    return QString::fromUtf8(JsonMapper::Serialize(params));
}

// Types other than Workspace and Commonry fall to the home library. The test of an unknown kind
// therefore calls the overload above with its own library.
QString Parameter(ParamType type)
{
    switch (type) {
    case ParamType::Workspace:
        return Parameter(
            type, LibraryJson(WORKSPACE, QStringLiteral("My Workspace"), Library::LibraryType::Workspace));
    case ParamType::Commonry:
        return Parameter(type,
                         LibraryJson(COMMONRY, QStringLiteral("COMMONRY"), Library::LibraryType::Commonry));
    default:
        return Parameter(type, LibraryJson(HOME, QStringLiteral("Harbourside Library"),
                                           Library::LibraryType::HomeLibrary));
    }
}

// Marks a category with "C:" so that expected lists show the kind as well as the name. An item
// that is neither a category nor a video is left out, and LoadPage, which cuts this list by the
// collection's size, relies on there being none.
QStringList NamesOf(const ContentsPageStack::ItemList& list)
{
    QStringList names;
    for (const auto& item : list) {
        if (auto* category = qobject_cast<Category*>(item.get()))
            names.append(QStringLiteral("C:") + category->Name());
        else if (auto* video = qobject_cast<Video*>(item.get()))
            names.append(video->Title());
    }
    return names;
}

// The local service, the teacher's sign-in record and a content frame that shows the page.
struct Bed
{
    // Declared first and so destroyed last: the window and the dialog recorder go while the
    // service and the context still exist.
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;
    // Counts the arrivals that have ended on the pages this bed creates, failed and cancelled ones
    // included. Open compares it with its earlier value.
    int arrivals = 0;

    explicit Bed(bool guest = false)
    {
        ComponentsModule::Register();
        UserLoginDetail teacher = bed.Teacher();
        // The flag must be set before the record is cached, and both come before any page is
        // created, so that a page finds the finished record.
        teacher.User->SetIsGuestUser(guest);
        bed.Services().AppSettings().SetCachedUserLoginDetail(teacher);
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(bed.Context());
        // The factory connects ArrivalFinished before the frame receives the page, so even an
        // arrival that ends at once is counted. It captures this object, so a Bed must stay where
        // it was built.
        PageRegistry::Register(&ContentsPage::staticMetaObject, [this] {
            auto* page = new ContentsPage(bed.Context());
            QObject::connect(page, &ContentsPage::ArrivalFinished, page, [this] { ++arrivals; });
            return page;
        });
    }
    // Takes the frame out of the window and clears the current host before the window, a member,
    // is destroyed. The service instances are released last, while the context is still there.
    ~Bed()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
    }
    // Null when the frame is empty or shows another type of page.
    ContentsPage* Page() const { return qobject_cast<ContentsPage*>(frame->Content()); }
    // Navigates to the page and waits for its arrival to end.
    ContentsPage* Open(const QString& parameter)
    {
        // Read before navigating, because the arrival may end inside Navigate. The result is null
        // when the navigation is refused or the arrival has not ended within 10 seconds; an
        // arrival that fails still ends and gives the page.
        const int before = arrivals;
        if (!frame->Navigate(QStringLiteral("ContentsPage"), parameter))
            return nullptr;
        if (!QTest::qWaitFor([&] { return arrivals > before; }, 10000))
            return nullptr;
        return Page();
    }
    ContentsPage* Open(ParamType type) { return Open(Parameter(type)); }
    // Needs at least one level. After an arrival that failed the stack is empty, and there is
    // nothing to refer to.
    ContentsPageStack& Deepest() const
    {
        return *Page()->PageBackStack().at(Page()->PageBackStack().size() - 1);
    }
    // Loads the deepest level's next page, as its grid does when it scrolls to the end.
    QStringList LoadPage()
    {
        // Returns only what this load added: with three categories already listed and three videos
        // arriving, mid(3) leaves the videos. An empty result means either the end of the list or
        // a failed load.
        auto& list = Deepest().CategoriesAndVideos();
        const auto before = list.size();
        TestSupport::Run(list.LoadMoreItemsAsync(0));
        return NamesOf(list).mid(before);
    }
    // Searches only the items already loaded in the deepest level, so LoadPage has to come first.
    // It returns a pointer that shares ownership with the list, or null when the name is not
    // there.
    std::shared_ptr<Category> CategoryNamed(const QString& name) const
    {
        for (const auto& item : Deepest().CategoriesAndVideos())
            if (auto* category = qobject_cast<Category*>(item.get()); category && category->Name() == name)
                return std::static_pointer_cast<Category>(category->shared_from_this());
        return nullptr;
    }
    void DrillInto(const QString& name)
    {
        // A missing category fails the test but leaves only this helper, since QVERIFY2 returns
        // from the function it stands in.
        const auto category = CategoryNamed(name);
        QVERIFY2(category, qPrintable(name));
        TestSupport::Run(Page()->DrillIntoCategoryAsync(category));
        // The view shows the new level.
        Page()->pivotSubfolderNavigationHistory_SelectionReported(Page()->PivotSelectedIndex());
    }
    // The home library, drilled into along `path` (each level but the last loaded on the way).
    ContentsPage* OpenLibraryAt(const QStringList& path)
    {
        ContentsPage* page = Open(ParamType::Library);
        // For {"Science", "Biology"} this loads the library's level, enters Science, loads that
        // and enters Biology, whose own list stays unloaded for the test. An empty level or an
        // unknown name gives null.
        for (const QString& name : path) {
            if (!page || LoadPage().isEmpty() || !CategoryNamed(name))
                return nullptr;
            DrillInto(name);
        }
        return page;
    }
    // Null when the row holds a category. The row must lie within the loaded items.
    std::shared_ptr<Video> VideoAt(int row) const
    {
        return std::dynamic_pointer_cast<Video>(Deepest().CategoriesAndVideos().at(row));
    }
    // Counts what reached the local service, so an answer taken from the program's cache does not
    // show up here.
    qsizetype Count(const QByteArray& method, const QString& route)
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, method, route);
    }
    // The raw targets of the requests to that route.
    QByteArrayList Targets(const QString& route)
    {
        QByteArrayList targets;
        // The pattern is matched against the path alone, while the target that is returned keeps
        // its query. That is how the tests can check the page number and the orderBy value.
        const FakeRoutePattern pattern(route);
        for (const FakeRequest& request : bed.Log().Entries(FakeFamily::MainApi))
            if (request.method == "GET" && pattern.Match(request.rawPath))
                targets.append(request.rawTarget);
        return targets;
    }
};

} // namespace

class TestContentsPage : public QObject
{
    Q_OBJECT

private slots:
    // ---- Kinds of collection and their first level --------------------------------------------

    void workspaceParameter()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        QVERIFY(page->HasTopAppBar());
        QCOMPARE(page->PageBackStack().size(), 1);
        QCOMPARE(page->Title(), QStringLiteral("My Workspace"));
        QCOMPARE(bed.Deepest().Title(), QStringLiteral("My Workspace"));
        QVERIFY(!bed.Deepest().HasSortBy());
        // A single level leaves nothing within the page to go back to.
        QVERIFY(!page->CanGoBack());
        QCOMPARE(bed.LoadPage().size(), 4);
        // Forced past the service's cache, newest first.
        QCOMPARE(
            bed.Targets(LIBRARY_VIDEOS_ROUTE),
            QByteArrayList{"/v1/libraries/a1d4f7c2-5e38-4b96-8c0d-3f2e9a7b6d15/videos?page=1&orderBy=Date"});
        // Each piece of work has to give back the busy count it took. Many tests end on this
        // check, because a count left raised would keep the page busy after its work is over.
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void libraryFirstLevelIsItsCategoriesOnly_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("home library") << int(ParamType::Library) << "Harbourside Library"
                                      << QStringList{"C:History", "C:Science", "C:Geography"};
        QTest::newRow("shared collection")
            << int(ParamType::Commonry) << "COMMONRY" << QStringList{"C:Shared Documentaries"};
    }
    void libraryFirstLevelIsItsCategoriesOnly()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QStringList, categories);
        Bed bed;
        ContentsPage* page = bed.Open(ParamType(type));
        QVERIFY(page);
        QVERIFY(!page->HasTopAppBar());
        QCOMPARE(page->Title(), title);
        QCOMPARE(bed.LoadPage(), categories);
        // A second load finds nothing and ends the list, since a library's first level does not go
        // on to videos. The counts below confirm it: one request for categories in spite of two
        // loads, and none for videos.
        QVERIFY(bed.LoadPage().isEmpty());
        QVERIFY(!bed.Deepest().CategoriesAndVideos().HasMoreItems());
        QCOMPARE(bed.Count("GET", QStringLiteral("/v1/libraries/{libraryId}/categories")), 1);
        QCOMPARE(bed.Count("GET", LIBRARY_VIDEOS_ROUTE), 0);
        // The first level's categories carry no commands.
        QCOMPARE(page->BusyCount(), 0);
    }

    void subCategoriesComeBeforeVideos_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("firstPage");
        QTest::addColumn<QByteArray>("firstVideoRequest");
        QTest::newRow("three sub-categories")
            << "Science" << QStringList{"C:Biology", "C:Physics", "C:Earth Science"}
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/categories/"
                          "b5e9c3a7-2f4d-4a68-9c1b-8e0f7d3a5c26/videos?page=1&orderBy=Popular");
        QTest::newRow("no sub-category")
            << "Geography" << QStringList{"Great Barrier Reef", "Rivers of Australia"}
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/categories/"
                          "c6f0d4b8-3a5e-4b79-8d2c-9f1a0e4b6d37/videos?page=1&orderBy=Popular");
    }
    // A category's list has two stages. Science answers the first load with its sub-categories
    // alone and the second with videos; Geography has no sub-category, so its first load goes
    // straight on to the videos.
    void subCategoriesComeBeforeVideos()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, firstPage);
        QFETCH(QByteArray, firstVideoRequest);
        Bed bed;
        QVERIFY(bed.OpenLibraryAt({category}));
        QCOMPARE(bed.LoadPage(), firstPage);
        if (firstPage.first().startsWith(QLatin1String("C:"))) {
            // The sub-categories came without any video request, so the load that follows is the
            // one that asks for page 1.
            QCOMPARE(bed.Count("GET", CATEGORY_VIDEOS_ROUTE), 0);
            QCOMPARE(bed.LoadPage(),
                     (QStringList{"The Water Cycle", "Volcanoes and Earthquakes", "Magnets & Motors"}));
        }
        // value(0) gives an empty array when no request was made, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(bed.Targets(CATEGORY_VIDEOS_ROUTE).value(0), firstVideoRequest);
        QCOMPARE(bed.Page()->BusyCount(), 0);
    }

    void sortListByLibrary_data()
    {
        QTest::addColumn<QString>("libraries");       // the library list the service answers, or empty
        QTest::addColumn<QString>("categoryLibrary"); // "" absent
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("count");
        const QString commonry = COMMONRY.toString(QUuid::WithoutBraces);
        // Here the category carries the shared collection's id, so the two are the same and list A
        // is chosen. HOSTED in the next row differs from it and gives list B.
        QTest::newRow("shared collection: list A") << QString() << commonry << "Most Recent" << 4;
        QTest::newRow("any other library: list B")
            << QString() << HOSTED.toString(QUuid::WithoutBraces) << "Most Popular" << 6;
        QTest::newRow("no shared collection: list B")
            << R"([{"Id": "c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72", "Name": "Harbourside Library", "Type": 0}])"
            << commonry << "Most Popular" << 6;
        QTest::newRow("both ids absent: list A")
            << R"([{"Id": null, "Name": "COMMONRY", "Type": 3}])" << QString() << "Most Recent" << 4;
        QTest::newRow("only the category's id absent: list B")
            << QString() << QString() << "Most Popular" << 6;
    }
    // The choice compares the category's library id with the id of the shared collection in the
    // service's library list. Equal ids give list A with 4 entries, others list B with 6, and two
    // absent ids count as equal.
    void sortListByLibrary()
    {
        QFETCH(QString, libraries);
        QFETCH(QString, categoryLibrary);
        QFETCH(QString, selected);
        QFETCH(int, count);
        Bed bed;
        // Set before the page opens, because the arrival already asks for the library list.
        if (!libraries.isEmpty())
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE,
                                    FakeFault::Body(libraries.toUtf8(), FakeResponse::JSON_TYPE));
        QVERIFY(bed.Open(ParamType::Library));
        // Built by hand, so that the library id can be any value or absent. The level's items are
        // not loaded; only its sort list is looked at.
        auto category = std::make_shared<Category>();
        category->SetName(QStringLiteral("Oceans"));
        category->SetId(QUuid::createUuid());
        if (!categoryLibrary.isEmpty())
            category->SetLibraryId(QUuid::fromString(categoryLibrary));
        TestSupport::Run(bed.Page()->DrillIntoCategoryAsync(category));
        ContentsPageStack& level = bed.Deepest();
        QVERIFY(level.HasSortBy());
        QCOMPARE(level.SortBy().size(), count);
        QCOMPARE(level.SelectedSortBy().Name, selected);
        QCOMPARE(level.SortByNames().first(), selected);
        // A new level starts on the first entry of its list, so the chosen sort is also the first
        // name shown.
        QCOMPARE(level.SelectedSortByIndex(), 0);
        QCOMPARE(level.SortBy().Items(),
                 count == 4 ? ContentsPage::SortByListA() : ContentsPage::SortByListB());
    }

    void sharedCollectionCategoryLoadsMostRecentFirst()
    {
        Bed bed;
        QVERIFY(bed.Open(ParamType::Commonry));
        // The first level has to be loaded before DrillInto can find the category by name.
        bed.LoadPage();
        bed.DrillInto(QStringLiteral("Shared Documentaries"));
        QCOMPARE(bed.LoadPage(), (QStringList{"Arctic Wildlife", "Antarctic Journeys"}));
        // The first entry of list A sets the order of the first request. A category of the home
        // library, which has list B, sends orderBy=Popular instead.
        QVERIFY(bed.Targets(CATEGORY_VIDEOS_ROUTE).value(0).endsWith("videos?page=1&orderBy=MostRecent"));
    }

    void titleThroughThreeLevelsAndOneBackStep()
    {
        Bed bed;
        ContentsPage* page = bed.OpenLibraryAt(
            {QStringLiteral("Science"), QStringLiteral("Biology"), QStringLiteral("Cells")});
        QVERIFY(page);
        QCOMPARE(page->Title(),
                 QStringLiteral("Harbourside Library \u2192 Science \u2192 Biology \u2192 Cells"));
        // The library itself and three categories: four levels, with the pivot on the last one at
        // index 3.
        QCOMPARE(page->PageBackStack().size(), 4);
        QCOMPARE(page->PivotSelectedIndex(), 3);
        QVERIFY(page->CanGoBack());
        QCOMPARE(bed.LoadPage(), (QStringList{"Single-Celled Life", "Under the Microscope"}));
        // Going back takes two steps: the click moves the pivot's index, and the report of the new
        // selection then removes the level.
        page->buttonBack_Click();
        page->pivotSubfolderNavigationHistory_SelectionReported(page->PivotSelectedIndex());
        QCOMPARE(page->Title(), QStringLiteral("Harbourside Library \u2192 Science \u2192 Biology"));
        // The title for a level that would come next: the names of the three remaining levels,
        // then the given one.
        QCOMPARE(page->CreateNavigationHistoryForTitle(QStringLiteral("X")),
                 QStringLiteral("Harbourside Library \u2192 Science \u2192 Biology \u2192 X"));
    }

    void backWithTwoLevelsWaitsForThePivot()
    {
        Bed bed;
        ContentsPage* page = bed.OpenLibraryAt({QStringLiteral("History")});
        QVERIFY(page);
        QCOMPARE(page->PageBackStack().size(), 2);
        page->buttonBack_Click();
        // Nothing is removed until the pivot reports that it shows the first level.
        QCOMPARE(page->PageBackStack().size(), 2);
        QCOMPARE(page->PivotSelectedIndex(), 0);
        // Off from the click until the pivot's report, so a second press cannot start another step
        // back while the first is still under way.
        QVERIFY(!page->IsBackButtonEnabled());
        QVERIFY(page->CanGoBack());
        page->pivotSubfolderNavigationHistory_SelectionReported(0);
        QCOMPARE(page->PageBackStack().size(), 1);
        QVERIFY(!page->CanGoBack());
        QVERIFY(page->IsBackButtonEnabled());
        QCOMPARE(page->Title(), QStringLiteral("Harbourside Library"));
        // A later move of the pivot changes no level.
        page->pivotSubfolderNavigationHistory_SelectionReported(0);
        QCOMPARE(page->PageBackStack().size(), 1);
        QCOMPARE(page->BusyCount(), 0);
    }

    void backWithOneLevelLeavesThePage()
    {
        Bed bed;
        // Gives the frame an earlier page, so that leaving the contents page has somewhere to go.
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("before")));
        ContentsPage* page = bed.Open(ParamType::Library);
        QVERIFY(page);
        // The system back request is the main page's while there is one level.
        BackRequestedEventArgs request;
        page->ContentsPage_BackRequested(request);
        // Left unhandled, the request stays open for another handler to take.
        QVERIFY(!request.Handled);
        page->buttonBack_Click();
        // Going back out of the page drops its last level too, whereas navigating forward keeps
        // the levels, as backFromThePlayerKeepsEverything shows.
        QVERIFY(page->PageBackStack().isEmpty());
        QVERIFY(!page->CanGoBack());
        QCOMPARE(bed.frame->SourcePageType(), &ErrorPage::staticMetaObject);
    }

    void systemBackRequestTakesALevel()
    {
        Bed bed;
        ContentsPage* page = bed.OpenLibraryAt({QStringLiteral("History")});
        QVERIFY(page);
        // RequestBack tells whether a handler took the request. With two levels the page does; the
        // level itself goes only with the report that follows.
        QVERIFY(SystemNavigationManager::GetForCurrentView().RequestBack());
        page->pivotSubfolderNavigationHistory_SelectionReported(0);
        QCOMPARE(page->PageBackStack().size(), 1);
        // Once left, the page no longer answers the request.
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("after")));
        QVERIFY(!SystemNavigationManager::GetForCurrentView().RequestBack());
    }

    // ---- The sort choice -----------------------------------------------------------------------

    void sortChoiceReloadsFromPageOne()
    {
        Bed bed;
        ContentsPage* page = bed.OpenLibraryAt({QStringLiteral("Geography")});
        QVERIFY(page);
        ContentsPageStack& level = bed.Deepest();
        QCOMPARE(bed.LoadPage().size(), 2);
        // Watches for the level's list being replaced as a whole, not for changes to the items
        // within one list.
        QSignalSpy replaced(&level, &ContentsPageStack::CategoriesAndVideosChanged);
        // The box's first selection: nothing removed, nothing loads.
        page->comboboxSortBy_SelectionChanged(&level, 0, 0);
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(level.CategoriesAndVideos().size(), 2);
        // One entry has now left the selection, which marks a real change of choice, unlike the
        // first call. Index 4 is counted in list B, because the category belongs to the home
        // library.
        page->comboboxSortBy_SelectionChanged(&level, 1, 4); // "Title Z - A"
        // Emptied at once, then a new list to load.
        QCOMPARE(replaced.count(), 2);
        QVERIFY(level.CategoriesAndVideos().isEmpty());
        QVERIFY(level.CategoriesAndVideos().HasMoreItems());
        QCOMPARE(bed.LoadPage(), (QStringList{"Rivers of Australia", "Great Barrier Reef"}));
        // The first load asked with orderBy=Popular, so the new order is found in the last target.
        // It starts again at page=1 rather than going on from the old list.
        QVERIFY(bed.Targets(CATEGORY_VIDEOS_ROUTE).last().endsWith("videos?page=1&orderBy=ZtoA"));
        // The page never moves the selection itself.
        QCOMPARE(level.SelectedSortBy().Name, QStringLiteral("Most Popular"));
        // The new list's videos get their commands too.
        QVERIFY(bed.VideoAt(0)->HasShareCommand());
    }

    // ---- The workspace's emptiness, refresh and clear -------------------------------------------

    void emptyWorkspaceSetsEmptyLibraryAndRefreshClearsIt()
    {
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARY_VIDEOS_ROUTE,
                                FakeFault::Body("[]", FakeResponse::JSON_TYPE));
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        // An empty workspace is known only after a load has brought nothing, so the flag is still
        // down on arrival.
        QVERIFY(!page->EmptyLibrary());
        QVERIFY(bed.LoadPage().isEmpty());
        QVERIFY(page->EmptyLibrary());
        // The refresh lowers the flag without knowing the answer. The next load, which is empty
        // again, raises it once more.
        TestSupport::Run(page->RefreshContent());
        QVERIFY(!page->EmptyLibrary());
        bed.LoadPage();
        QVERIFY(page->EmptyLibrary());
    }

    void clearThenRefreshRebuildsTheDeepestList()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        const QStringList first = bed.LoadPage();
        // Tells the two calls apart: ClearContent empties the list that is there and raises no
        // signal, while RefreshContent puts a new list in its place and raises one.
        QSignalSpy replaced(&bed.Deepest(), &ContentsPageStack::CategoriesAndVideosChanged);
        page->ClearContent();
        QVERIFY(bed.Deepest().CategoriesAndVideos().isEmpty());
        QCOMPARE(replaced.count(), 0);
        QVERIFY(bed.Deepest().CategoriesAndVideos().HasMoreItems());
        QCOMPARE(page->Title(), QStringLiteral("My Workspace"));
        QCOMPARE(page->PageBackStack().size(), 1);
        TestSupport::Run(page->RefreshContent());
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(bed.LoadPage(), first);
        // One request for each LoadPage. Neither the clearing nor the refresh asked for videos by
        // itself.
        QCOMPARE(bed.Count("GET", LIBRARY_VIDEOS_ROUTE), 2);
    }

    void refreshReloadsALibrarysDeepestLevel_data()
    {
        QTest::addColumn<QString>("category"); // "" the first level
        QTest::addColumn<QString>("route");
        QTest::newRow("first level") << QString() << "/v1/libraries/{libraryId}/categories";
        QTest::newRow("category level") << "Geography" << CATEGORY_VIDEOS_ROUTE;
    }
    void refreshReloadsALibrarysDeepestLevel()
    {
        QFETCH(QString, category);
        QFETCH(QString, route);
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Library);
        QVERIFY(page);
        const QStringList firstLevel = bed.LoadPage();
        if (!category.isEmpty())
            bed.DrillInto(category);
        // What the deepest level showed before the refresh: the first level's own load, or the
        // category's after drilling in. The refreshed list must give the same.
        const QStringList shown = category.isEmpty() ? firstLevel : bed.LoadPage();
        // Taken after the loads above, so that exactly one more request can be put down to the
        // load after the refresh.
        const qsizetype asked = bed.Count("GET", route);
        QSignalSpy replaced(&bed.Deepest(), &ContentsPageStack::CategoriesAndVideosChanged);
        TestSupport::Run(page->RefreshContent());
        QCOMPARE(replaced.count(), 1);
        QVERIFY(bed.Deepest().CategoriesAndVideos().isEmpty());
        QCOMPARE(bed.LoadPage(), shown);
        // Past the service's own cache.
        QCOMPARE(bed.Count("GET", route), asked + 1);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void failedRefreshReachesTheCaller()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        // A new service instance asks for the library list again, and that fails.
        bed.bed.Context().ReleaseServiceInstances();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::Status(500));
        // There are two ways to refresh: RefreshContent lets the failure reach its caller, while
        // RefreshButtonAsync below deals with it and shows a dialog.
        QVERIFY_THROWS_EXCEPTION(std::exception, TestSupport::Run(page->RefreshContent()));
        // Answers are queued before the call that brings up the dialog, because Run returns only
        // when the task is done, and the task waits for the dialog.
        bed.dialogs.Answer(QStringLiteral("Close"));
        TestSupport::Run(page->RefreshButtonAsync());
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Oops!")});
        QCOMPARE(bed.dialogs.Shown().at(0).Text, FETCH_FAILED);
    }

    void refreshBeforeAnyArrivalIsNotSupported()
    {
        Bed bed;
        // Built directly instead of being navigated to, so it has no parameter and no level.
        ContentsPage page(bed.bed.Context());
        QVERIFY_THROWS_EXCEPTION(NotSupportedException, TestSupport::Run(page.RefreshContent()));
        // Clearing throws another type than refreshing does: without a level it is an invalid
        // operation, not an unsupported one.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, page.ClearContent());
    }

    void backFromThePlayerKeepsEverything()
    {
        Bed bed;
        ContentsPage* page = bed.OpenLibraryAt({QStringLiteral("Science")});
        QVERIFY(page);
        bed.LoadPage();
        QSignalSpy replaced(&bed.Deepest(), &ContentsPageStack::CategoriesAndVideosChanged);
        const QStringList shown = NamesOf(bed.Deepest().CategoriesAndVideos());
        const QString title = page->Title();
        // Compared after the return: showing the page again must not send a single request.
        const qsizetype requests = bed.bed.Log().Count();
        // Any page in the player's place.
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("playing")));
        bed.frame->GoBack();
        // The frame brings back the same page object, which is why its levels, its lists and their
        // items are still there.
        QCOMPARE(bed.Page(), page);
        QCOMPARE(page->PageBackStack().size(), 2);
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(NamesOf(bed.Deepest().CategoriesAndVideos()), shown);
        QCOMPARE(page->Title(), title);
        QCOMPARE(page->BusyCount(), 0);
        QCOMPARE(bed.bed.Log().Count(), requests);
        // The grid goes on loading under the page's new token.
        QCOMPARE(bed.LoadPage().size(), 3);
    }

    // ---- Failures -------------------------------------------------------------------------------

    void failedArrivalRetryThenSuccess()
    {
        // Only the first request for the library list fails. The Retry answer makes the page ask
        // again, and that request gets the normal reply, so the arrival ends with one level after
        // a single dialog.
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE,
                                FakeFault::Status(500).OnlyCall(1));
        bed.dialogs.Answer(QStringLiteral("Retry"));
        ContentsPage* page = bed.Open(ParamType::Library);
        QVERIFY(page);
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Network problem")});
        const ShownDialog& shown = bed.dialogs.Shown().at(0);
        QCOMPARE(shown.Text,
                 QStringLiteral("Couldn't retrieve videos. Please check your network connection."));
        QCOMPARE(shown.Buttons, (QStringList{"Retry", "Ignore"}));
        QCOMPARE(page->PageBackStack().size(), 1);
        QCOMPARE(page->BusyCount(), 0);
    }

    void arrivalFailuresOfferRetryAndIgnore_data()
    {
        QTest::addColumn<QString>("parameter");
        // The three rows fail at different points: a kind the page does not know, text that is not
        // complete JSON, and a library that can be read but has no id to ask with.
        QTest::newRow("unknown kind")
            << Parameter(ParamType(7), LibraryJson(HOME, "x", Library::LibraryType::HomeLibrary));
        QTest::newRow("malformed JSON") << QStringLiteral("{\"typeParam\": ");
        QTest::newRow("library without an id")
            << Parameter(ParamType::Library, QStringLiteral("{\"Name\": \"x\"}"));
    }
    void arrivalFailuresOfferRetryAndIgnore()
    {
        QFETCH(QString, parameter);
        Bed bed;
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        // A page comes back although the arrival failed, since ArrivalFinished is raised in that
        // case too. What shows the failure is the empty stack below.
        ContentsPage* page = bed.Open(parameter);
        QVERIFY(page);
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Network problem")});
        QVERIFY(page->PageBackStack().isEmpty());
        QCOMPARE(page->BusyCount(), 0);
    }

    void failedDrillDownKeepsTheLevels_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("levels");
        QTest::newRow("ignore") << "Ignore" << 1;
        QTest::newRow("retry") << "Retry" << 2;
    }
    void failedDrillDownKeepsTheLevels()
    {
        QFETCH(QString, answer);
        QFETCH(int, levels);
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Library);
        QVERIFY(page);
        bed.LoadPage();
        // Picked up before the fault is set, and held by a shared pointer for the call below.
        const auto history = bed.CategoryNamed(QStringLiteral("History"));
        // A new service instance asks for the library list again, and that fails once.
        bed.bed.Context().ReleaseServiceInstances();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE,
                                FakeFault::Status(503).OnlyCall(1));
        bed.dialogs.Answer(answer);
        // A retry takes place inside this same call. With "Retry" the second request succeeds and
        // the level is added; with "Ignore" the call ends with the one level that was there.
        TestSupport::Run(page->DrillIntoCategoryAsync(history));
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Oops!")});
        QCOMPARE(
            bed.dialogs.Shown().at(0).Text,
            QStringLiteral(
                "We had trouble fetching the requested resource, please click Retry button to try again."));
        QCOMPARE(page->PageBackStack().size(), levels);
        QCOMPARE(page->CanGoBack(), levels > 1);
        // The navigation history is back in view after either answer, so a failed step does not
        // leave the page without its content.
        QVERIFY(page->IsNavigationHistoryVisible());
        QCOMPARE(page->Title(), levels > 1 ? QStringLiteral("Harbourside Library \u2192 History")
                                           : QStringLiteral("Harbourside Library"));
        QCOMPARE(page->BusyCount(), 0);
    }

    void failedPageLoadKeepsTheItemsShown()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        QCOMPARE(bed.LoadPage().size(), 4);
        // Set after the first page has loaded, so that only the request for the next one fails.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARY_VIDEOS_ROUTE, FakeFault::Status(500));
        bed.dialogs.Answer(QStringLiteral("Close"));
        QVERIFY(bed.LoadPage().isEmpty());
        // The load itself does not throw: it ends with no items, and the dialog is shown apart
        // from it, so it has to be waited for.
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Oops!")});
        QCOMPARE(bed.dialogs.Shown().at(0).Text, FETCH_FAILED);
        QCOMPARE(bed.Deepest().CategoriesAndVideos().size(), 4);
        // A failed load ends the list, so a grid that asks for more whenever it can does not
        // repeat the failing request.
        QVERIFY(!bed.Deepest().CategoriesAndVideos().HasMoreItems());
        QCOMPARE(page->BusyCount(), 0);
    }

    void refreshedListFailsWithNetworkProblem()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        // The list made by a refresh reports its failure under "Network problem", where the list
        // made on arrival says "Oops!". The fault is set only afterwards, so the refresh itself
        // succeeds.
        TestSupport::Run(page->RefreshContent());
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARY_VIDEOS_ROUTE, FakeFault::Status(500));
        bed.dialogs.Answer(QStringLiteral("Close"));
        bed.LoadPage();
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Network problem")});
        QCOMPARE(bed.dialogs.Shown().at(0).Buttons, QStringList{QStringLiteral("Close")});
    }

    void leavingDuringARequestEndsItSilently()
    {
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::Delay(3s));
        // Navigates directly, because Open would wait for the arrival to end and the test has to
        // leave while the request is still pending.
        QVERIFY(bed.frame->Navigate(QStringLiteral("ContentsPage"), Parameter(ParamType::Library)));
        // A QPointer turns null if the page is deleted, so the check after leaving shows that the
        // page still exists before it is read.
        QPointer<ContentsPage> page = bed.Page();
        QVERIFY(page);
        QCOMPARE(page->BusyCount(), 1);
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // The cancelled arrival ends as well and is counted, here without any level having been
        // added.
        QTRY_COMPARE(bed.arrivals, 1);
        QVERIFY(page);
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(page->PageBackStack().isEmpty());
        // Gives a dialog that comes late the time to appear before the list of dialogs is found
        // empty.
        QTest::qWait(50);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // ---- Items: decoration, opening, commands -----------------------------------------------------

    void videosAreDecoratedByLevelKind_data()
    {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("workspace");
        QTest::newRow("teacher, workspace") << false << true;
        QTest::newRow("guest, workspace") << true << true;
        QTest::newRow("teacher, category") << false << false;
        QTest::newRow("guest, category") << true << false;
    }
    // The guest flag decides only whether the button for more is shown; the commands are set for
    // both kinds of user. Deletion depends on the level alone and is there in the workspace only.
    void videosAreDecoratedByLevelKind()
    {
        QFETCH(bool, guest);
        QFETCH(bool, workspace);
        Bed bed(guest);
        if (workspace) {
            QVERIFY(bed.Open(ParamType::Workspace));
        } else {
            QVERIFY(bed.Open(ParamType::Library));
            bed.LoadPage();
            // Geography has no sub-category, so each row loaded from it is a video and VideoAt
            // does not return null.
            bed.DrillInto(QStringLiteral("Geography"));
        }
        const QStringList titles = bed.LoadPage();
        QVERIFY(!titles.isEmpty());
        for (int row = 0; row < titles.size(); ++row) {
            const auto video = bed.VideoAt(row);
            QVERIFY(video);
            QCOMPARE(video->HasMoreButton(), !guest);
            QVERIFY(video->HasAddToPlaylistCommand() && video->AddToPlaylistCommand());
            QVERIFY(video->HasDownloadCommand() && video->DownloadCommand());
            QVERIFY(video->HasShareCommand() && video->ShareCommand());
            QVERIFY(!video->HasRemoveFromPlaylistCommand());
            QCOMPARE(video->HasDeleteCommand(), workspace);
            QCOMPARE(bool(video->DeleteCommand()), workspace);
        }
    }

    void openingAVideoHandsItToThePlayer()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        bed.LoadPage();
        QVariant handed;
        // Navigating is raised before the frame moves on, which lets the test keep the parameter
        // exactly as the page passed it.
        bed.frame->Navigating.Subscribe(
            [&handed](Frame*, NavigatingCancelEventArgs& e) { handed = e.Parameter; });
        // Stays empty unless the navigation fails, in which case the handler records the type and
        // marks the event as handled.
        QString failedType;
        bed.frame->NavigationFailed.Subscribe([&failedType](Frame*, NavigationFailedEventArgs& e) {
            failedType = e.SourcePageTypeName;
            e.Handled = true;
        });
        const auto video = bed.VideoAt(1);
        page->gridviewCategoriesAndVideos_ItemClick(video.get());
        // The player is registered: it takes the record.
        QCOMPARE(failedType, QString());
        QVERIFY(qobject_cast<VideoPlayerPage*>(bed.frame->Content()));
        const auto params = handed.value<std::shared_ptr<VideoPlayerPageParams>>();
        QVERIFY(params);
        QCOMPARE(params->TypeParam, VideoPlayerPageParams::ParamType::Video);
        // The video travels as JSON, so the player works on a copy, and the two are compared by
        // tracking code instead of by pointer.
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<Video>>(params->Param.toUtf8())->TrackingCode(),
                 video->TrackingCode());
        // The player receives pointers to this page's own three dialogs, not new ones.
        QCOMPARE(params->ParentDownloadDialog.data(), page->contentdialogDownload());
        QCOMPARE(params->ParentShareVideoDialog.data(), page->contentdialogShareVideo());
        QCOMPARE(params->ParentAddToPlaylistDialog.data(), page->contentdialogAddToPlaylist());
        QCOMPARE(page->BusyCount(), 0);
    }

    void commandsShowTheirDialogs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("add to playlist") << "AddToPlaylist"
                                         << "AddToPlaylistContentDialog";
        QTest::newRow("download") << "Download"
                                  << "DownloadContentDialog";
        QTest::newRow("share") << "Share"
                               << "ShareVideoContentDialog";
    }
    void commandsShowTheirDialogs()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        Bed bed;
        QVERIFY(bed.Open(ParamType::Workspace));
        bed.LoadPage();
        const auto video = bed.VideoAt(0);
        // A name other than the first two falls to the share command, which is the third row.
        std::shared_ptr<RelayCommand> relay =
            command == QLatin1String("AddToPlaylist") ? video->AddToPlaylistCommand()
            : command == QLatin1String("Download")    ? video->DownloadCommand()
                                                      : video->ShareCommand();
        // The video is passed wrapped as a QObject pointer, the form in which the command takes
        // its parameter.
        relay->Execute(QVariant::fromValue<QObject*>(video.get()));
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).Kind, DialogKind::Content);
        QCOMPARE(bed.dialogs.Shown().at(0).TypeName, dialog);
        // No answer was queued for it, so the dialog is still open and is closed by hand before
        // the bed goes.
        bed.dialogs.Shown().at(0).Dialog->Hide();
    }

    // ---- Deleting a workspace video ---------------------------------------------------------------

    void deletingTheLastVideoEmptiesTheWorkspace()
    {
        Bed bed;
        {
            // The catalogue is shared with the running service, so it is changed under the
            // service's lock. The inner block releases the lock before the page sends its first
            // request.
            auto lock = bed.bed.Service().LockState();
            auto& videos = bed.bed.catalogue->videos;
            // Runs from the end because removeAt moves the later entries down: removing index 2
            // leaves 0 and 1, which are still to be checked, where they were.
            for (qsizetype i = videos.size() - 1; i >= 0; --i)
                if (FakeApi::Guid(videos[i], "LibraryId") == WORKSPACE &&
                    FakeApi::Text(videos[i], "TrackingCode") != QLatin1String("WS4001"))
                    videos.removeAt(i);
        }
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        QCOMPARE(bed.LoadPage(), QStringList{QStringLiteral("My Science Fair Project")});
        // Holds the answer back for 300 ms, long enough to look at the page while the deletion is
        // still on its way.
        bed.bed.Service().Fault(FakeFamily::MainApi, "DELETE", QStringLiteral("/v1/workspace"),
                                FakeFault::Delay(300ms));
        bed.dialogs.Answer(QStringLiteral("Yes"));
        // The task is kept instead of being run to its end. The polling check below turns the
        // event loop until the "Yes" has been taken and the request has raised the busy count.
        auto deleting = page->DeleteVideoAsync(bed.VideoAt(0));
        // The grid empties before the service has answered.
        QTRY_COMPARE(page->BusyCount(), 1);
        QVERIFY(bed.Deepest().CategoriesAndVideos().isEmpty());
        TestSupport::Run(std::move(deleting));
        // The load after the deletion finds nothing, and it is this empty load that marks the
        // workspace as empty.
        QVERIFY(bed.LoadPage().isEmpty());
        QVERIFY(page->EmptyLibrary());
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Delete video")});
        QCOMPARE(bed.dialogs.Shown().at(0).Text,
                 QStringLiteral("Are you sure you want to delete this video?"));
        QCOMPARE(bed.dialogs.Shown().at(0).Buttons, (QStringList{"Yes", "No"}));
        QCOMPARE(bed.Count("DELETE", QStringLiteral("/v1/workspace")), 1);
        QCOMPARE(page->BusyCount(), 0);
    }

    void failedDeletionRefillsThenSaysSo()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        const QStringList shown = bed.LoadPage();
        bed.bed.Service().Fault(FakeFamily::MainApi, "DELETE", QStringLiteral("/v1/workspace"),
                                FakeFault::Status(500));
        // The two answers are used in the order queued: "Yes" for the question, "Close" for the
        // message about the failure.
        bed.dialogs.Answer(QStringLiteral("Yes"));
        bed.dialogs.Answer(QStringLiteral("Close"));
        TestSupport::Run(page->DeleteVideoAsync(bed.VideoAt(0)));
        QCOMPARE(bed.dialogs.Titles(), (QStringList{"Delete video", "Delete failed"}));
        QCOMPARE(bed.dialogs.Shown().at(1).Text,
                 QStringLiteral("Failed to delete video. Please check your network connection."));
        // The list was emptied for the deletion and stays so after the failure, but it can be
        // loaded again. The service still has the video, so the next load gives the same names as
        // before.
        QVERIFY(bed.Deepest().CategoriesAndVideos().isEmpty());
        QCOMPARE(bed.LoadPage(), shown);
        QCOMPARE(page->BusyCount(), 0);
    }

    void declinedDeletionDoesNothing()
    {
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        bed.LoadPage();
        bed.dialogs.Answer(QStringLiteral("No"));
        TestSupport::Run(page->DeleteVideoAsync(bed.VideoAt(0)));
        // The question comes before any change: after "No" there is no request, and the four
        // videos are still listed without a reload.
        QCOMPARE(bed.Count("DELETE", QStringLiteral("/v1/workspace")), 0);
        QCOMPARE(bed.Deepest().CategoriesAndVideos().size(), 4);
    }

    // ---- Workspace usage ----------------------------------------------------------------------------

    void usageColours_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.95") << 0.95 << "RoseBrush"
                              << "RoseBrush";
        // The limit itself counts as nearly full: 0.9 already gives the rose brush to both bar and
        // text, while 0.899 leaves each with its own normal brush.
        QTest::newRow("exactly 0.9") << 0.9 << "RoseBrush"
                                     << "RoseBrush";
        QTest::newRow("0.899") << 0.899 << "SystemAccentBrush"
                               << "DefaultTextForegroundThemeBrush";
    }
    void usageColours()
    {
        QFETCH(double, fraction);
        QFETCH(QString, bar);
        QFETCH(QString, text);
        Bed bed;
        ContentsPage page(bed.bed.Context());
        page.progressbarUsageInfo_ValueChanged(fraction);
        // The expected brush comes from the same resource lookup by name, so the test does not
        // depend on the actual colour.
        QCOMPARE(QVariant(page.ProgressBarUsageForeground()), ApplicationResources::Lookup(bar));
        QCOMPARE(QVariant(page.TextBlockUsageForeground()), ApplicationResources::Lookup(text));
    }

    void usageNotABrushClearsTheForeground()
    {
        Bed bed;
        ContentsPage page(bed.bed.Context());
        // Resources are shared by the whole process, so the real brush is kept and put back before
        // the checks, since a failing QVERIFY would leave the method at once.
        const QVariant rose = ApplicationResources::Lookup(QStringLiteral("RoseBrush"));
        ApplicationResources::Insert(QStringLiteral("RoseBrush"), QStringLiteral("not a brush"));
        // A full bar, 1, is above the 0.9 limit, so both foregrounds are looked up under the
        // replaced name.
        page.progressbarUsageInfo_ValueChanged(1);
        ApplicationResources::Insert(QStringLiteral("RoseBrush"), rose);
        QVERIFY(!page.ProgressBarUsageForeground().isValid());
        QVERIFY(!page.TextBlockUsageForeground().isValid());
    }

    void usageInfo_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the seed's
        QTest::addColumn<int>("pivot");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("percentage");
        // A null `used` and a percentage of -1 mean that the exact figure is not fixed here. The
        // test then checks only that the size is not empty and that the share lies between 0 and
        // 1.
        QTest::newRow("the workspace")
            << QByteArray() << 2 << QString() << UtilityFuncs::SizeSuffix(2147483648) << -1.0;
        // Usage above the allotment is capped: 3072 of 2048 bytes is shown as 2048 used and a
        // share of 1.0, not 1.5.
        QTest::newRow("used above the allotment")
            << QByteArray(R"({"SizeInBytes": 3072, "AllocationInBytes": 2048})") << 2
            << UtilityFuncs::SizeSuffix(2048) << UtilityFuncs::SizeSuffix(2048) << 1.0;
        // With nothing allotted there is no share to work out. The index ends at 0 with empty
        // sizes, just as after a failed request.
        QTest::newRow("allotment 0") << QByteArray(R"({"SizeInBytes": 10, "AllocationInBytes": 0})") << 0
                                     << ""
                                     << "" << 0.0;
        QTest::newRow("a failed request") << QByteArray("500") << 0 << ""
                                          << "" << 0.0;
    }
    void usageInfo()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, pivot);
        QFETCH(QString, used);
        QFETCH(QString, total);
        QFETCH(double, percentage);
        Bed bed;
        ContentsPage* page = bed.Open(ParamType::Workspace);
        QVERIFY(page);
        // "500" is a marker from the data rows and not a body to send: it makes the request fail
        // with that status.
        if (answer == "500")
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/workspace/size"),
                                    FakeFault::Status(500));
        else if (!answer.isEmpty())
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/workspace/size"),
                                    FakeFault::Body(answer, FakeResponse::JSON_TYPE));
        QSignalSpy pivotPages(page, &ContentsPage::UsageInfoSelectedIndexChanged);
        TestSupport::Run(page->UsageInfoAsync());
        // One call moves the index twice whatever the answer is; the value checked next is where
        // it comes to rest.
        QCOMPARE(pivotPages.count(), 2);
        QCOMPARE(page->UsageInfoSelectedIndex(), pivot);
        QCOMPARE(page->TotalSize(), total);
        // Null and empty differ here: the rows with "" hold an empty string that is not null and
        // still require UsedSize to be empty.
        if (!used.isNull())
            QCOMPARE(page->UsedSize(), used);
        else
            QVERIFY(!page->UsedSize().isEmpty());
        if (percentage >= 0)
            QCOMPARE(page->UsedPercentage(), percentage);
        else
            QVERIFY(page->UsedPercentage() > 0 && page->UsedPercentage() < 1);
    }

    void staticHelpers()
    {
        // Two absent ids count as the same, and one absent id matches nothing. This is the rule
        // behind the rows with absent ids in sortListByLibrary.
        QVERIFY(ContentsPage::SameOptionalId(std::nullopt, std::nullopt));
        QVERIFY(ContentsPage::SameOptionalId(HOME, HOME));
        QVERIFY(!ContentsPage::SameOptionalId(HOME, std::nullopt));
        QVERIFY(!ContentsPage::SameOptionalId(std::nullopt, HOME));
        QVERIFY(!ContentsPage::SameOptionalId(HOME, COMMONRY));
        // The first entry matters most, because a new level takes it as its selected sort and
        // sends it with its first request.
        QCOMPARE(ContentsPage::SortByListA().first().sortOrder, qint32(SortOrders::MostRecent));
        QCOMPARE(ContentsPage::SortByListB().first().sortOrder, qint32(SortOrders::Popular));
        QCOMPARE(ContentsPage::SortByListB().last().Name, QStringLiteral("Series, Title A - Z"));
    }
};

QTEST_MAIN(TestContentsPage)
#include "tst_ContentsPage.moc"

// The search page in a real window, narrow and wide, without a QML warning, driven as the
// seeded teacher would: the library tab's hits, the grid scrolled until its next page comes,
// the recorded-television tab chosen with the mouse, its captions filter chosen with the
// keyboard and a caption hit clicked into the add-to-workspace dialog. End to end from the
// main page: the search box on the home library, the term's third page scrolled into view,
// a hit played and back to the same hits, then the recorded-television term in the
// teacher's saved region. The screenshots are kept under <build>/tests/artefacts.
#include "components/ComponentsModule.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/core/FakeRoutePattern.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/MainPage.h"
#include "pages/SearchPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "services/LoginServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/MediaCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

const QUuid HOME = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
// The seed's terms: the library's fills three pages of the home library; the recorded
// television's is in one programme's title and in another's captions, in both regions.
const QString LIBRARY_TERM = QStringLiteral("the");
const QString TELEVISION_TERM = QStringLiteral("news");
// The region the teacher chose on the recorded-television page.
const QString TEACHER_REGION = QStringLiteral("NZ");

using WindowTestSupport::Click;
using WindowTestSupport::ShownItems;

QString Parameter(SearchPageParams::PreferredSelectedTabs tab, const QString& query, const QString& param)
{
    SearchPageParams params;
    params.PreferredSelectedTab = tab;
    params.Param = param;
    params.QueryText = query;
    return QString::fromUtf8(JsonMapper::Serialize(params));
}

QString HomeLibrary()
{
    auto library = std::make_shared<Library>();
    library->SetId(HOME);
    library->SetName(QStringLiteral("Harbourside Library"));
    return QString::fromUtf8(JsonMapper::Serialize(library));
}

} // namespace

class TestSearchPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    struct Shown
    {
        QuickWindowHost host;
        Frame* frame = new Frame;
        Shown(int width, int height = 700)
        {
            WindowHost::SetCurrent(&host);
            host.Window()->resize(width, height);
            host.SetContent(frame);
        }
        ~Shown()
        {
            host.SetContent(nullptr);
            WindowHost::SetCurrent(nullptr);
        }
    };

    SearchPage* Open(Shown& shown, const QString& parameter)
    {
        if (!shown.frame->Navigate(QStringLiteral("SearchPage"), parameter))
            return nullptr;
        shown.host.Window()->show();
        if (!QTest::qWaitForWindowExposed(shown.host.Window()))
            return nullptr;
        auto* page = qobject_cast<SearchPage*>(shown.frame->Content());
        if (!page || !QTest::qWaitFor([page] { return page->VisualRoot() && page->VisualRoot()->isVisible(); }))
            return nullptr;
        return page;
    }
    QQuickItem* Grid(SearchPage* page, const char* name)
    {
        const auto grids = ShownItems(page->VisualRoot(), QString::fromLatin1(name));
        return grids.isEmpty() ? nullptr : grids.first();
    }
    // The library searches of `term` that asked for that page.
    qsizetype LibraryPageRequests(const QString& term, int page)
    {
        const FakeRoutePattern route(QStringLiteral("/v1/libraries/{libraryId}/search"));
        qsizetype count = 0;
        for (const FakeRequest& request : _bed->Log().Entries(FakeFamily::MainApi))
            if (route.Match(request.rawPath) && request.QueryValue(QStringLiteral("query")) == term &&
                request.QueryValue(QStringLiteral("page")) == QString::number(page))
                ++count;
        return count;
    }
    // The grid's tile of that row of its list, once it stands inside the window.
    static QQuickItem* Tile(QQuickItem* grid, int row)
    {
        QQuickItem* content = grid ? grid->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content)
            return nullptr;
        const QRectF shown = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
        for (QQuickItem* cell : content->childItems()) {
            if (!cell->isVisible() || cell->width() <= 0 || cell->property("index").toInt() != row)
                continue;
            const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
            return shown.contains(centre) ? cell : nullptr;
        }
        return nullptr;
    }
    // Ctrl+S on the main page, the term typed into its search box and Enter: the search page
    // its content frame then shows, once it has taken the term.
    static SearchPage* SearchFromTheBox(QQuickWindow* window, MainPage* main, const QString& term)
    {
        QTest::keyPress(window, Qt::Key_Control);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control);
        QQuickItem* box = WindowTestSupport::Item(main, "autosuggestboxSearch");
        if (!box || !QTest::qWaitFor([&] {
                return main->IsFlyoutOpen(QStringLiteral("flyoutSearch")) && box->hasActiveFocus();
            }))
            return nullptr;
        WindowTestSupport::Type(window, term);
        QTest::keyClick(window, Qt::Key_Return);
        SearchPage* page = nullptr;
        const bool arrived = QTest::qWaitFor([&] {
            page = qobject_cast<SearchPage*>(main->FrameContent()->Content());
            return page && page->SearchTerm() == term && page->VisualRoot() && page->VisualRoot()->isVisible();
        }, 10000);
        return arrived ? page : nullptr;
    }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        WindowTestSupport::Warnings().clear();
        _bed = WindowTestSupport::SignedInBed([](OnlineUser& teacher) {
            teacher.SetHasCommonry(true);
            teacher.SetHasWorkspace(true);
            teacher.SetHasSkyvault(true);
        });
        PageRegistry::Register(&SearchPage::staticMetaObject, [this] { return new SearchPage(_bed->Context()); });
    }

    void cleanup()
    {
        _bed->Context().ReleaseServiceInstances();
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void loadsNarrowAndWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::newRow("narrow") << 420 << QStringLiteral("Narrow");
        QTest::newRow("wide") << 1000 << QStringLiteral("Wide");
    }
    void loadsNarrowAndWide()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        Shown shown(width);
        SearchPage* page = Open(shown, Parameter(SearchPageParams::PreferredSelectedTabs::Default, QStringLiteral("the"), QStringLiteral("null")));
        QVERIFY(page);
        QTRY_COMPARE(page->WindowWidthState(), state);
        const QString suffix = state == QLatin1String("Narrow") ? QStringLiteral("_Narrow") : QString();
        QCOMPARE(page->GridItemSetsValue().value("gridviewLibrarySearchResults").toMap().value("itemTemplate").toString(),
                 QStringLiteral("StandardSearchItemTemplate") + suffix);
        QVERIFY(page->FindName(QStringLiteral("pivotSearchResults")));
        QVERIFY(page->FindName(QStringLiteral("buttonBack")));
    }

    void searchDrivenInTheWindow()
    {
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Hide"));
        Shown shown(1000);
        SearchPage* page =
            Open(shown, Parameter(SearchPageParams::PreferredSelectedTabs::Libraries, QStringLiteral("the"), HomeLibrary()));
        QVERIFY(page);
        QQuickWindow* window = shown.host.Window();
        QQuickItem* grid = Grid(page, "gridviewLibrarySearchResults");
        QVERIFY(grid);
        // The grid asks for the first page by itself.
        QTRY_VERIFY(page->SelectedLibrarySearchResults().size() >= 4);
        QTRY_COMPARE(page->BusyCountLibrary(), 0);
        // The hits show as tiles, the term in bold.
        QTRY_VERIFY(!ShownItems(grid, QStringLiteral("textblockMatchText")).isEmpty());
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("SearchPage")));
        // Scrolling to the end brings the next page.
        const auto pages = [this] {
            return FakeRouteCounter::Count(_bed->Log(), FakeFamily::MainApi, "GET", QStringLiteral("/v1/libraries/{libraryId}/search"));
        };
        const auto before = pages();
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QTRY_VERIFY(pages() > before || !page->SelectedLibrarySearchResults().HasMoreItems());
        QTRY_VERIFY(page->SelectedLibrarySearchResults().size() >= 8);

        // The recorded-television tab, by the mouse.
        const auto tabs = ShownItems(page->VisualRoot(), QStringLiteral("pivotitemSkyv"));
        QCOMPARE(tabs.size(), 1);
        Click(window, tabs.first());
        QTRY_COMPARE(page->SelectedSearchTab(), 3);
        QTRY_COMPARE(page->BusyCountSkyvault(), 0);
        QTRY_VERIFY(!page->SkyvSearchResults().isEmpty());
        // The captions filter keeps only the hits in captions.
        page->SetSkyvaultSearchTypeIndex(2);
        QTRY_COMPARE(page->BusyCountSkyvault(), 0);
        for (const auto& hit : page->SkyvSearchResults())
            QVERIFY(!hit->IsHitInTitleDesc());
        // A hit of the term found only in captions opens the add-to-workspace dialog.
        QVERIFY(shown.frame->Navigate(QStringLiteral("SearchPage"),
                                      Parameter(SearchPageParams::PreferredSelectedTabs::Skyvault, QStringLiteral("reef"), QStringLiteral("null"))));
        QTRY_COMPARE(page->SkyvSearchResults().size(), 2);
        QQuickItem* tvGrid = Grid(page, "gridviewSkyvSearchResults");
        QVERIFY(tvGrid);
        QTRY_VERIFY(!tvGrid->childItems().isEmpty());
        QQuickItem* content = tvGrid->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        QTRY_VERIFY(!content->childItems().isEmpty());
        QQuickItem* tile = nullptr;
        for (QQuickItem* child : content->childItems())
            if (child->isVisible() && child->width() > 0)
                tile = child;
        QVERIFY(tile);
        Click(window, tile);
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).TypeName, QStringLiteral("AddToWorkspaceContentDialog"));
        QCOMPARE(shown.frame->Content(), page);
    }

    void endToEnd()
    {
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Hide"));
        WindowTestSupport::ServeMedia(*_bed);
        QVERIFY(TestSupport::Run(_bed->Context().GetLoginServices()->Login({}, ServiceTestBed::TEACHER,
                                                                           ServiceTestBed::TEACHER_PASSWORD)));
        _bed->Services().AppSettings().SetSavedSkyvaultRegionForUserInRegion(TEACHER_REGION);
        Shown shown(1000, 600);
        QVERIFY(shown.frame->Navigate(QString::fromLatin1(App::MAIN_PAGE)));
        shown.host.Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.host.Window()));
        QQuickWindow* window = shown.host.Window();
        auto* main = qobject_cast<MainPage*>(shown.frame->Content());
        QVERIFY(main);
        QTRY_VERIFY_WITH_TIMEOUT(main->IsMainMenuItemsReady(), 10000);
        // The home library is open; the menu's pane is closed to its strip.
        QCOMPARE(main->SelectedMainMenuItem()->Text(), QStringLiteral("Harbourside Library"));
        QTRY_VERIFY(main->FrameContent()->SourcePageType() == &ContentsPage::staticMetaObject);
        if (main->IsPaneOpen())
            Click(window, WindowTestSupport::Item(main, "buttonToggleMainMenu"));
        QTRY_VERIFY(!main->IsPaneOpen());

        // The library term from the search box: the home library's hits on the library tab.
        SearchPage* page = SearchFromTheBox(window, main, LIBRARY_TERM);
        QVERIFY(page);
        QCOMPARE(page->SelectedSearchTabTag(), 1);
        QCOMPARE(page->SelectedLibrary()->Name(), QStringLiteral("Harbourside Library"));
        QQuickItem* grid = Grid(page, "gridviewLibrarySearchResults");
        QVERIFY(grid);
        QTRY_VERIFY(page->SelectedLibrarySearchResults().size() >= 4);
        QTRY_COMPARE(page->BusyCountLibrary(), 0);
        QTRY_VERIFY(!ShownItems(grid, QStringLiteral("textblockMatchText")).isEmpty());
        // The grid asks for the pages that fill it and its cache buffer (all three of the
        // seed's, four hits each); the last row, of the third page, comes into view as it is
        // scrolled.
        QTRY_COMPARE(page->SelectedLibrarySearchResults().size(), 10);
        constexpr int LAST = 9;
        QTest::qWait(200);
        QVERIFY(!Tile(grid, LAST));
        const QPoint bottom = grid->mapToScene(QPointF(grid->width() / 2, grid->height() - 20)).toPoint();
        for (int drag = 0; drag < 10 && !Tile(grid, LAST); ++drag) {
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, bottom);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, bottom - QPoint(0, step * 20), 10);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, bottom - QPoint(0, 200), 10);
            QTest::qWait(300);
        }
        QVERIFY(Tile(grid, LAST));
        QVERIFY(grid->property("contentY").toDouble() > 0);
        // Each page was asked for once; the empty one after the third ended the list.
        for (int number = 1; number <= 4; ++number)
            QCOMPARE(LibraryPageRequests(LIBRARY_TERM, number), 1);
        QVERIFY(!page->SelectedLibrarySearchResults().HasMoreItems());
        QTRY_COMPARE(page->BusyCountLibrary(), 0);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("SearchPage-library")));

        // A hit plays; back shows the same hits.
        const auto* shownList = &page->SelectedLibrarySearchResults();
        QStringList shownTitles;
        for (const auto& video : *shownList)
            shownTitles.append(video->Title());
        constexpr int REEF = 6;
        QCOMPARE(shownTitles.at(REEF), QStringLiteral("Great Barrier Reef"));
        QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, REEF), Q_ARG(int, 4));
        QTRY_VERIFY(Tile(grid, REEF));
        Click(window, Tile(grid, REEF));
        QTRY_VERIFY(main->FrameContent()->SourcePageType() == &VideoPlayerPage::staticMetaObject);
        auto* player = qobject_cast<VideoPlayerPage*>(main->FrameContent()->Content());
        QVERIFY(player);
        QVERIFY(MediaCheck::WaitForFrame(*player->MediaElementVideoPlayer()));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("SearchPage-played")));
        QQuickItem* back = nullptr;
        QTRY_VERIFY((back = WindowTestSupport::Item(player, "buttonBack")) && back->isVisible());
        Click(window, back);
        QTRY_COMPARE(main->FrameContent()->Content(), page);
        QCOMPARE(&page->SelectedLibrarySearchResults(), shownList);
        QStringList titlesAfter;
        for (const auto& video : page->SelectedLibrarySearchResults())
            titlesAfter.append(video->Title());
        QCOMPARE(titlesAfter, shownTitles);
        QCOMPARE(page->SearchTerm(), LIBRARY_TERM);
        QTRY_VERIFY(Tile(grid, REEF));

        // The recorded-television term, on the TV tab chosen with the mouse, in the saved region.
        QCOMPARE(SearchFromTheBox(window, main, TELEVISION_TERM), page);
        const auto tabs = ShownItems(page->VisualRoot(), QStringLiteral("pivotitemSkyv"));
        QCOMPARE(tabs.size(), 1);
        Click(window, tabs.first());
        QTRY_COMPARE(page->SelectedSearchTabTag(), 4);
        QCOMPARE(page->SelectedSkyvaultRegion()->Code, TEACHER_REGION);
        const auto titles = [page] {
            QStringList found;
            for (const auto& hit : page->SkyvSearchResults())
                found.append(hit->Title);
            return found;
        };
        QTRY_COMPARE(titles(), (QStringList{"Kiwi Kitchen", "Kea Kids News"}));
        QTRY_COMPARE(page->BusyCountSkyvault(), 0);
        // The captions filter, chosen with the keyboard in the chooser's list.
        const auto filters = ShownItems(page->VisualRoot(), QStringLiteral("ComboboxSkyvaultSearchType"));
        QCOMPARE(filters.size(), 1);
        Click(window, filters.first());
        QTest::qWait(200);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(page->SkyvaultSearchTypeIndex(), 2);
        QTRY_COMPARE(titles(), QStringList{"Kiwi Kitchen"});
        QTRY_COMPARE(page->BusyCountSkyvault(), 0);
        QVERIFY(!page->SkyvSearchResults().at(0)->IsHitInTitleDesc());
        QQuickItem* tvGrid = Grid(page, "gridviewSkyvSearchResults");
        QTRY_VERIFY(Tile(tvGrid, 0));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("SearchPage-captions")));
        // The caption hit goes to the workspace, never to the player.
        Click(window, Tile(tvGrid, 0));
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).TypeName, QStringLiteral("AddToWorkspaceContentDialog"));
        QCOMPARE(main->FrameContent()->Content(), page);
    }
};

QTEST_MAIN(TestSearchPageWindow)
#include "tst_SearchPageWindow.moc"

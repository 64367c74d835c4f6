// The curriculum page in a real window, driven as a teacher would: subject and year chosen
// by keyboard, a search, the library grid loading its second page, the Commonry tab, and a
// video opened. The narrow layout shows the results as the choices' second page. End to end,
// the signed-in teacher opens the page from the main menu, scrolls, plays a video and comes
// back from the player to the same results. The info beside the choices is made only when the
// page looks it up. Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeFault.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "pages/MainPage.h"
#include "pages/TamselPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "platform/system/Timing.h"
#include "services/LoginServices.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

using WindowTestSupport::Click;

// The first visible item of the window with that objectName (and that text, when given).
QQuickItem* One(QQuickWindow* window, const QString& name, const QString& text = {})
{
    return WindowTestSupport::ShownItem(window->contentItem(), name, text);
}

// The tile a title of a result grid belongs to (the title sits in the tile's column).
QQuickItem* TileOf(QQuickItem* title)
{
    return title && title->parentItem() ? title->parentItem()->parentItem() : nullptr;
}

// A turn of the mouse wheel down over the item.
void WheelDown(QQuickWindow* window, QQuickItem* item)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent wheel(at, window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &wheel);
}

const QString COUNT_ROUTE = QStringLiteral("/v1/curriculum/{library}/years/{year}/videoCount");

} // namespace

class TestTamselPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    qsizetype Requests(const QByteArray& part)
    {
        qsizetype count = 0;
        for (const FakeRequest& request : _bed->Log().Entries(FakeFamily::MainApi))
            if (request.rawTarget.contains(part))
                ++count;
        return count;
    }
    // What the curriculum page asks: libraries, learning areas, recently added, counts, results.
    qsizetype CurriculumPageRequests()
    {
        return Requests("/libraries") + Requests("/learningareas") + Requests("/curriculum/version") +
               Requests("/recently-added") + Requests("/years/");
    }
    void ChooseByKeyboard(QQuickWindow* window, TamselPage* page)
    {
        // Subject and year by keyboard: "S" finds Science; the first year.
        QQuickItem* subjects = One(window, QStringLiteral("comboboxSubjects"));
        QVERIFY(subjects);
        subjects->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_S);
        QTRY_COMPARE(page->SelectedSubject()->Name, QStringLiteral("Science"));
        QQuickItem* years = One(window, QStringLiteral("comboboxYears"));
        QTRY_VERIFY(years->isEnabled());
        years->forceActiveFocus();
        // Down, then Up: the first year, whichever entry the box showed.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_COMPARE(page->SelectedYear()->Name, QStringLiteral("Year 5"));
        // The strand box, given the year's strands, shows that none is chosen yet.
        QQuickItem* strands = One(window, QStringLiteral("comboboxStrands"));
        QTRY_VERIFY(strands->isEnabled());
        QVERIFY(!page->SelectedStrand());
        QCOMPARE(strands->property("displayText").toString(), QStringLiteral("Strand"));
    }
    void WaitForTheCurriculumTab(TamselPage* page)
    {
        QTRY_COMPARE_WITH_TIMEOUT(page->PageIndex(), 2, 10000);
        // The tabs have slid to the curriculum tab.
        auto* tabs = qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("pivotTamselContents")));
        QVERIFY(tabs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [tabs] {
                auto* list = tabs->property("contentItem").value<QQuickItem*>();
                return list && qAbs(list->property("contentX").toDouble() - 2 * tabs->width()) < 0.5;
            }(),
            10000);
    }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        WindowTestSupport::Warnings().clear();
        _bed = WindowTestSupport::SignedInBed([](OnlineUser& teacher) { teacher.SetHasCommonry(true); });
        PageRegistry::Register(&TamselPage::staticMetaObject, [this] { return new TamselPage(_bed->Context()); });
    }

    void cleanup()
    {
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void chooseSearchAndOpen()
    {
        ShellWindow shell(1100, 700);
        QVERIFY(shell.Show(QStringLiteral("TamselPage")));
        QQuickWindow* window = shell.Window();
        Frame* frame = shell.frame;
        auto* page = qobject_cast<TamselPage*>(frame->Content());
        QVERIFY(page);
        WaitForTheCurriculumTab(page);
        QTRY_VERIFY(page->RecentlyAddedVideos().size() > 0);
        ChooseByKeyboard(window, page);

        QQuickItem* search = One(window, QStringLiteral("buttonSearch"));
        QTRY_VERIFY(search->isEnabled());
        Click(window, search);
        QTRY_VERIFY_WITH_TIMEOUT(page->IsContentReady() && page->BusyCountSearch() == 0, 10000);
        QVERIFY(page->LibrariesSearchCount() > 0);

        // The library grid loads its second page as it fills and scrolls.
        QTRY_VERIFY_WITH_TIMEOUT(Requests("&page=2") >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(page->SelectedLibrarySearchResults()->size() > 2, 10000);
        QTRY_VERIFY(One(window, QStringLiteral("textblockTitle"), QStringLiteral("Plant Cells")));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-results")));

        // The Commonry tab.
        QQuickItem* commonryTab =
            One(window, QString(), QStringLiteral("Commonry (%1)").arg(page->CommonrySearchCount()));
        QVERIFY(commonryTab);
        Click(window, commonryTab, {{0, 0.5}, {20, 0}});
        QTRY_COMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(page->CommonrySearchResults()->size() > 0, 10000);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(tile = One(window, QStringLiteral("textblockTitle"), QStringLiteral("Animal Adaptations")),
                                 10000);

        // A video opens the player; the navigation is stopped at the hand-over, so the page stays.
        QString target;
        frame->Navigating.Subscribe([&target](Frame*, NavigatingCancelEventArgs& e) {
            target = e.SourcePageTypeName();
            e.Cancel = true;
        });
        const qsizetype before = _bed->Log().Entries(FakeFamily::MainApi).size();
        Click(window, tile);
        QTRY_COMPARE(target, QStringLiteral("VideoPlayerPage"));
        QCOMPARE(frame->Content(), page);
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QVERIFY(page->CommonrySearchResults()->size() > 0);
        QCOMPARE(_bed->Log().Entries(FakeFamily::MainApi).size(), before);

        // Narrow: the results are the second page of the choices.
        window->resize(600, 700);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        QTest::qWait(300);
        QQuickItem* narrowSearch = One(window, QStringLiteral("buttonSearch"));
        QVERIFY(narrowSearch && narrowSearch->isEnabled());
        Click(window, narrowSearch);
        QTRY_COMPARE(page->pivotVirtualTamselSearchSelectedIndex(), 1);
        QTRY_VERIFY(page->CanGoBack());
        QTRY_VERIFY_WITH_TIMEOUT(page->BusyCountSearch() == 0, 10000);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-narrow")));
        window->resize(1100, 700);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Wide"));
    }

    // The searching video plays muted in a loop while a run lasts; the result tiles are the
    // page's own, wide and narrow, and each width change lays the results' tab bar out again.
    void searchingVideoTemplatesAndHeaderClipper()
    {
        ShellWindow shell(1100, 700);
        QVERIFY(shell.Show(QStringLiteral("TamselPage")));
        QQuickWindow* window = shell.Window();
        Frame* frame = shell.frame;
        auto* page = qobject_cast<TamselPage*>(frame->Content());
        QVERIFY(page);
        WaitForTheCurriculumTab(page);
        ChooseByKeyboard(window, page);

        // A run held up by a slow count, within the real time-out: the panel plays the video,
        // past its two seconds.
        const double scale = Timing::Scale();
        Timing::SetScale(1.0);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE,
                              FakeFault::Delay(std::chrono::milliseconds(3500)).OnlyCall(1));
        MediaElement* video = page->MediaElementTamselSearchingVideo();
        QVERIFY(video && video->IsMuted() && video->IsLooping());
        QCOMPARE(video->FrameCount(), 0);
        page->buttonSearch_Click();
        QTRY_COMPARE(page->BusyCountSearch(), 1);
        QTRY_VERIFY(One(window, QStringLiteral("panelSearching")));
        QTRY_VERIFY2_WITH_TIMEOUT(video->HasFrame(), qPrintable(video->Player()->errorString()), 5000);
        QTRY_VERIFY(One(window, QStringLiteral("mediaelementTamselSearchingVideo")));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-searching")));
        QTRY_VERIFY_WITH_TIMEOUT(video->FrameCount() > 2 * 15 + 5, 5000);
        QCOMPARE(video->CurrentState(), MediaElement::MediaElementState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(page->BusyCountSearch() == 0, 10000);
        Timing::SetScale(scale);
        QCOMPARE(page->LibrariesSearchCount(), 8);
        QTRY_COMPARE(video->CurrentState(), MediaElement::MediaElementState::Stopped);
        QVERIFY(!One(window, QStringLiteral("panelSearching")));

        // The results' tiles show the videos' curriculum codes.
        QQuickItem* title = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(title = One(window, QStringLiteral("textblockTitle"), QStringLiteral("Plant Cells")),
                                 10000);
        QVERIFY(!TileOf(title)->property("narrow").toBool());
        QVERIFY(One(window, QStringLiteral("textblockSubtitle"), QStringLiteral("ACSSU043")));

        // Narrow and wide again: the tiles are made again of the other template, and the tab
        // bar is laid out once, a moment after each change.
        QSignalSpy measured(page, &TamselPage::HeaderClipperMeasured);
        window->resize(600, 700);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        QCOMPARE(page->SearchResultsItemTemplate(), QStringLiteral("CurriculumItemTemplate_Narrow"));
        QTRY_COMPARE(measured.size(), 1);
        page->SetPivotVirtualTamselSearchSelectedIndex(1);
        QTRY_VERIFY(title = One(window, QStringLiteral("textblockTitle"), QStringLiteral("Plant Cells")));
        QTRY_VERIFY(TileOf(title)->property("narrow").toBool());
        window->resize(1100, 700);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Wide"));
        QCOMPARE(page->SearchResultsItemTemplate(), QStringLiteral("CurriculumItemTemplate"));
        QTRY_COMPARE(measured.size(), 2);
        QTRY_VERIFY(title = One(window, QStringLiteral("textblockTitle"), QStringLiteral("Plant Cells")));
        QTRY_VERIFY(!TileOf(title)->property("narrow").toBool());
        QTest::qWait(100);
        QCOMPARE(measured.size(), 2);
    }

    // The info beside the choices is made only when the page looks it up: on the curriculum
    // tab in the wide layout, or on widening while that tab shows; a narrow window, or the
    // learning-areas tab, leaves it unmade.
    void infoIsMadeWhenLookedUp_data()
    {
        QTest::addColumn<bool>("narrowFirst");
        QTest::newRow("wide") << false;
        QTest::newRow("narrow, then wide") << true;
    }
    void infoIsMadeWhenLookedUp()
    {
        QFETCH(bool, narrowFirst);
        // The first load of the learning areas fails at its first request: the page stays on their tab.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/curriculum/version"),
                              FakeFault::Status(500).OnlyCall(1));
        ShellWindow shell(narrowFirst ? 600 : 1100, 700);
        QQuickWindow* window = shell.Window();
        // Navigated before the window shows, so that the spy is there before the failed load ends.
        QVERIFY(shell.frame->Navigate(QStringLiteral("TamselPage"), QVariant()));
        auto* page = qobject_cast<TamselPage*>(shell.frame->Content());
        QVERIFY(page);
        QSignalSpy finished(page, &TamselPage::LearningAreasFinished);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* info = qobject_cast<QQuickItem*>(ItemFinder::FindByName(page->VisualRoot(), QStringLiteral("gridTamselInfo")));
        QVERIFY(info);
        QVERIFY(finished.wait(10000));
        QCOMPARE(page->PageIndex(), 1);
        QVERIFY(!info->property("active").toBool());

        if (narrowFirst) {
            QCOMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
            // Widened on the learning-areas tab: nothing looks the info up.
            window->resize(1100, 700);
            QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Wide"));
            QVERIFY(!info->property("active").toBool());
            window->resize(600, 700);
            QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        }
        Click(window, One(window, QStringLiteral("buttonRetry")));
        WaitForTheCurriculumTab(page);
        if (narrowFirst) {
            QVERIFY(!info->property("active").toBool());
            window->resize(1100, 700);
            QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Wide"));
        }
        QVERIFY(info->property("active").toBool());
        auto* text = info->property("item").value<QQuickItem*>();
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QStringLiteral("Choose a subject and a year, then search."));
        QTRY_VERIFY(info->isVisible() && text->width() > 0);
        QVERIFY(WindowTestSupport::Keep(window, QString::fromLatin1(narrowFirst ? "TamselPage-info-widened" : "TamselPage-info")));
    }

    // The signed-in teacher, from the main menu to a video and back.
    void endToEndFromTheMenu()
    {
        WindowTestSupport::ServeMedia(*_bed);
        ShellWindow shell(1200, 900);
        QQuickWindow* window = shell.Window();
        QVERIFY(TestSupport::Run(_bed->Context().GetLoginServices()->Login({}, ServiceTestBed::TEACHER,
                                                                           ServiceTestBed::TEACHER_PASSWORD)));
        QVERIFY(shell.Show(QString::fromLatin1(App::MAIN_PAGE)));
        auto* main = qobject_cast<MainPage*>(shell.frame->Content());
        QVERIFY(main);
        QTRY_VERIFY_WITH_TIMEOUT(main->IsMainMenuItemsReady(), 10000);

        // "Tamsel" in the menu.
        QQuickItem* entry = nullptr;
        QTRY_VERIFY(entry = One(window, QString(), QStringLiteral("Tamsel")));
        Click(window, entry);
        Frame* content = main->FrameContent();
        TamselPage* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<TamselPage*>(content->Content())) != nullptr, 10000);
        if (main->IsPaneOpen()) {
            Click(window, WindowTestSupport::Item(main, "buttonToggleMainMenu"));
            QTRY_VERIFY(!main->IsPaneOpen());
        }
        WaitForTheCurriculumTab(page);
        ChooseByKeyboard(window, page);
        // The main page has a search button of its own.
        QQuickItem* search = WindowTestSupport::Item(page, "buttonSearch");
        QTRY_VERIFY(search->isEnabled());
        Click(window, search);
        QTRY_VERIFY_WITH_TIMEOUT(page->IsContentReady() && page->BusyCountSearch() == 0, 10000);
        QCOMPARE(page->LibrariesSearchCount(), 8);

        // The library grid, scrolled to its second page.
        QQuickItem* grid = nullptr;
        QTRY_VERIFY(grid = One(window, QStringLiteral("gridviewSelectedLibrarySearchVideos")));
        QTRY_VERIFY_WITH_TIMEOUT(page->SelectedLibrarySearchResults()->size() >= 2, 10000);
        WheelDown(window, grid);
        QTRY_VERIFY_WITH_TIMEOUT(Requests("&page=2") >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(One(window, QStringLiteral("textblockTitle"), QStringLiteral("Leaves and Light")),
                                 10000);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-menu-results")));

        // The Commonry tab, and a video of it in the player.
        QQuickItem* commonryTab = One(window, QString(), QStringLiteral("Commonry (2)"));
        QVERIFY(commonryTab);
        Click(window, commonryTab, {{0, 0.5}, {20, 0}});
        QTRY_COMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            tile = One(window, QStringLiteral("textblockTitle"), QStringLiteral("Animal Adaptations")), 10000);
        const auto library = page->SelectedLibrarySearchResults();
        const auto commonry = page->CommonrySearchResults();
        const qsizetype libraryShown = library->size();
        const qsizetype commonryShown = commonry->size();
        const qsizetype asked = CurriculumPageRequests();
        Click(window, tile);
        VideoPlayerPage* player = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((player = qobject_cast<VideoPlayerPage*>(content->Content())) != nullptr, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player->IsContentReady(), 10000);
        QCOMPARE(player->Title(), QStringLiteral("Animal Adaptations"));

        // Back from the player: the same results, nothing asked again.
        QQuickItem* back = nullptr;
        QTRY_VERIFY(back = WindowTestSupport::Item(player, "buttonBack"));
        QTRY_VERIFY(back->isVisible());
        Click(window, back);
        QTRY_COMPARE_WITH_TIMEOUT(content->Content(), page, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            One(window, QStringLiteral("textblockTitle"), QStringLiteral("Animal Adaptations")), 10000);
        QTest::qWait(300);
        QCOMPARE(CurriculumPageRequests(), asked);
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QCOMPARE(page->SelectedLibrarySearchResults(), library);
        QCOMPARE(page->CommonrySearchResults(), commonry);
        QCOMPARE(library->size(), libraryShown);
        QCOMPARE(commonry->size(), commonryShown);
        QCOMPARE(page->LibrariesSearchCount(), 8);
        QCOMPARE(page->CommonrySearchCount(), 2);
        QCOMPARE(page->SelectedYear()->Name, QStringLiteral("Year 5"));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-back-from-player")));
    }
};

QTEST_MAIN(TestTamselPageWindow)
#include "tst_TamselPageWindow.moc"

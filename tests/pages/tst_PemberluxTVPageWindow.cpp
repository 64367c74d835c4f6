// The television catalogue page in a real window: its QML narrow and wide without a warning,
// through every tab and a chosen item of each; a curator's biography, one paragraph per tag or
// no block at all; and end to end the seeded teacher's way from the main menu: "TV", then
// "TV catalogue", the featured programmes, a topic's programmes scrolled down to its third
// page and back, a curator, a programme added to the workspace with the dialog answered in the
// window, and a featured programme played. Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/media/FakeMediaLibrary.h"
#include "pages/MainPage.h"
#include "pages/PemberluxTVPage.h"
#include "pages/SkyvaultPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/MessageDialog.h"
#include "services/LoginServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/MediaCheck.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using WindowTestSupport::Click;

// A null root gives null, and so does a found object that is not a QQuickItem. Visibility is not
// asked for, so this can return a hidden item, where VisibleNamed would pass it over.
QQuickItem* Named(QQuickItem* root, const QString& name)
{
    return root ? qobject_cast<QQuickItem*>(ItemFinder::FindByName(root, name)) : nullptr;
}

// The first visible item under `root` that `matches`.
template <class Match>
QQuickItem* FindVisible(QQuickItem* root, Match matches)
{
    // Breadth first: items are taken from the front and their children go to the back, so a match
    // near the root wins over a deeper one, and the root itself can match. With a null root the
    // list holds one null pointer, which the loop condition keeps from being touched.
    QList<QQuickItem*> pending{root};
    while (root && !pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->isVisible() && matches(item))
            return item;
        pending += item->childItems();
    }
    return nullptr;
}

// The first visible item whose text is `text` (a tab, a menu entry, a tile's title).
QQuickItem* WithText(QQuickItem* root, const QString& text)
{
    // An item without a "text" property yields an invalid variant, which reads as an empty string,
    // so it cannot match a non-empty text.
    return FindVisible(root, [&text](QQuickItem* item) { return item->property("text").toString() == text; });
}

// The first visible item of that name: of the menus of every tile, the one open.
QQuickItem* VisibleNamed(QQuickItem* root, const QString& name)
{
    return FindVisible(root, [&name](QQuickItem* item) { return item->objectName() == name; });
}

// The delegate a view shows at that index, or none.
QQuickItem* ItemAt(QQuickItem* view, int index)
{
    // Stays null if there is no view, if the call fails or if the view has no delegate for the
    // index. Views create delegates near their visible area, so null may simply mean "not scrolled
    // there yet".
    QQuickItem* item = nullptr;
    if (view)
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

// Whether the whole item lies inside the view's visible area.
bool InsideView(QQuickItem* item, QQuickItem* view)
{
    // Null is accepted for both arguments, so callers can pass ItemAt's result straight in and
    // poll until the delegate exists.
    if (!item || !view || !item->isVisible())
        return false;
    // Both rectangles are brought into scene coordinates, so a scrolled position or a page still
    // sliding is taken into account. A partly cut item fails, and one taller or wider than the
    // view can never pass.
    const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return shown.contains(place);
}

// Drags the content of a view upwards, as a mouse or a finger scrolls a list.
void DragUp(QQuickWindow* window, QQuickItem* view)
{
    // The press lands on the middle of the view, 20 pixels above its lower edge. The view is used
    // unchecked, so it must not be null.
    const QPoint bottom = view->mapToScene(QPointF(view->width() / 2, view->height() - 20)).toPoint();
    // Half the view's height, covered in ten moves 10 ms apart: a view 400 high gives a reach of
    // 200 and steps of 20 pixels. A single jump from press to release would not look like a drag
    // to the view.
    const int reach = int(view->height() / 2);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, bottom);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, bottom - QPoint(0, step * reach / 10), 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, bottom - QPoint(0, reach), 10);
    // The content may glide on after the release; this pause lets it move before the caller
    // measures positions or drags again.
    QTest::qWait(300);
}

// The texts of the paragraphs a text element shows.
QStringList Paragraphs(QQuickItem* text)
{
    QStringList paragraphs;
    // A null item, or one without a text document, leads to the empty list below.
    auto* document = text ? text->property("textDocument").value<QQuickTextDocument*>() : nullptr;
    if (!document || !document->textDocument())
        return paragraphs;
    // A text document holds one block per paragraph. A line break inside a paragraph stays in its
    // block as a line separator character, which is removed so that the text compares with plain
    // strings. An empty document still has one empty block and so gives one empty string, not an
    // empty list.
    for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text().remove(QChar(QChar::LineSeparator)));
    return paragraphs;
}

} // namespace

// A fresh test bed is made for each test, and the test then builds its own shell window on it, by
// Show() or by hand. The helpers below work on that window, so they are usable once _shell is set.
class TestPemberluxTVPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;
    // Declared after the bed, so it is also destroyed first if cleanup() has not already done so.
    std::unique_ptr<ShellWindow> _shell;

    QQuickWindow* Window() { return _shell->Window(); }

    // The page alone in the window, its featured programmes shown.
    PemberluxTVPage* Show(int width)
    {
        // The teacher is put straight into the settings before the page opens, which skips signing
        // in; teacherBrowsesAddsAndPlays() goes through the login service instead.
        _bed->Services().AppSettings().SetCachedUserLoginDetail(_bed->Teacher());
        _shell = std::make_unique<ShellWindow>(width, 720);
        // Null stands for each kind of failure here: the window did not show, the content is
        // another page, or the two featured programmes did not come within ten seconds. Callers
        // have to check the result before using it.
        if (!_shell->Show(QStringLiteral("PemberluxTVPage")))
            return nullptr;
        auto* page = qobject_cast<PemberluxTVPage*>(_shell->frame->Content());
        if (!page || !QTest::qWaitFor([page] { return page->FeaturedItems().size() == 2; }, 10000))
            return nullptr;
        return page;
    }

    // A tab of the page's tab bar (the recorded-television page has a "pivotContents" too).
    void ClickTab(Page* page, const QString& text)
    {
        // The search for the text is limited to the tab bar, so the same word elsewhere on the
        // page is not clicked. A failed QVERIFY in a helper marks the test as failed but returns
        // from the helper alone; the calling test goes on to its next line.
        QQuickItem* tabs = Named(page->VisualRoot(), QStringLiteral("pivotContents"));
        QQuickItem* tab = WithText(tabs, text);
        QVERIFY(tab);
        Click(Window(), tab);
    }

    // Whether the item shows whole in the view and the window (the tabs slide into place).
    bool Shown(QQuickItem* item, QQuickItem* view)
    {
        // Both checks are needed: while a tab slides in, an entry can already lie whole inside its
        // list although the list itself is still partly outside the window, and a click would miss
        // it.
        return InsideView(item, view) && InsideView(item, Window()->contentItem());
    }

    // Clicks the entry of a list once the list shows it.
    void ClickEntry(Page* page, const QString& list, int index)
    {
        // This waits but does not scroll, so the index must belong to an entry that fits in the
        // list's first screen.
        QQuickItem* view = Named(page->VisualRoot(), list);
        QVERIFY(view);
        QTRY_VERIFY(Shown(ItemAt(view, index), view));
        // The delegate is looked up afresh here and in the wait above, since a view may drop and
        // recreate its delegates while its model fills.
        Click(Window(), ItemAt(view, index));
    }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        // Cleared first, so that cleanup() judges this test by its own warnings. The pages are
        // registered last because they are given the context of the new bed.
        WindowTestSupport::Warnings().clear();
        _bed = std::make_unique<DialogTestBed>();
        PageTestBed::RegisterPages(_bed->Context());
    }

    void cleanup()
    {
        // The window and its pages go before the bed whose context they use. The warnings are
        // checked at the end, so those raised while closing count as well.
        _shell.reset();
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    // Pairs a window width with the state name and the programme template the page should report
    // for it.
    void loadsNarrowAndWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("itemTemplate");
        QTest::newRow("narrow") << 480 << "Narrow" << "PemberluxTVItemTemplate_Narrow";
        QTest::newRow("wide") << 1100 << "Wide" << "PemberluxTVItemTemplate";
    }
    void loadsNarrowAndWide()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        QFETCH(QString, itemTemplate);
        // Nothing fails here; a dialog would say what did.
        DialogRecorder dialogs;
        PemberluxTVPage* page = Show(width);
        // On failure the message carries the text of the first recorded dialog, which usually
        // names the cause better than a null page does.
        QVERIFY2(page, qPrintable(dialogs.Shown().isEmpty() ? QStringLiteral("no dialog") : dialogs.Shown().first().Text));
        QCOMPARE(page->WindowWidthState(), state);
        QCOMPARE(page->ProgrammesItemTemplate(), itemTemplate);
        // The expected curator template follows from the state: "Narrow" gives the name with the
        // _Narrow suffix, any other state the plain one.
        QCOMPARE(page->CuratorsItemTemplate(), state == QLatin1String("Narrow")
                                                   ? QStringLiteral("PemberluxTVCuratorsItemTemplate_Narrow")
                                                   : QStringLiteral("PemberluxTVCuratorsItemTemplate"));
        // Index 1 is the last of the two featured programmes. It has to exist as a visible
        // delegate, which the size of the model alone would not show.
        QQuickItem* featured = Named(page->VisualRoot(), QStringLiteral("gridviewFeatured"));
        QTRY_VERIFY(ItemAt(featured, 1) && ItemAt(featured, 1)->isVisible());
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-featured-") + state));

        // A topic and its programmes.
        ClickTab(page, QStringLiteral("Topics"));
        // The enumerator is cast because QCOMPARE wants both sides of the same type.
        QTRY_COMPARE(page->SelectedTabIndex(), int(PemberluxTVPage::pivotitemByTopics));
        QTRY_COMPARE(page->ByTopics().size(), 40);
        ClickEntry(page, QStringLiteral("listviewByTopics"), 0);
        // Inside the tab, index 0 is the list of topics and index 1 the programmes of the chosen
        // one; the back button must bring it to 0 again.
        QTRY_COMPARE(page->pivotByTopicsSelectedIndex(), 1);
        QQuickItem* topicGrid = Named(page->VisualRoot(), QStringLiteral("gridviewSelectedTopicVideos"));
        QTRY_VERIFY(ItemAt(topicGrid, 0) && ItemAt(topicGrid, 0)->isVisible());
        Click(Window(), Named(page->VisualRoot(), QStringLiteral("buttonBackToTopics")));
        QTRY_COMPARE(page->pivotByTopicsSelectedIndex(), 0);

        // The subject without programmes shows the notice in place of its grid.
        ClickTab(page, QStringLiteral("Subjects"));
        QTRY_COMPARE(page->BySubjects().size(), 4);
        // Index 3 is the last of the four subjects, the one that has no programmes in the seeded
        // data.
        ClickEntry(page, QStringLiteral("listviewBySubjects"), 3);
        QTRY_VERIFY(page->EmptySelectedSubjectVideos());
        QTRY_VERIFY(WithText(page->VisualRoot(), QStringLiteral("There are no programmes here yet.")));
        // Relies on Named finding hidden items: the grid is still in the tree and merely not
        // visible.
        QVERIFY(!Named(page->VisualRoot(), QStringLiteral("gridviewSelectedSubjectVideos"))->isVisible());

        // A curator and the programmes of the curator.
        ClickTab(page, QStringLiteral("Curators"));
        QTRY_COMPARE(page->ByCurators().size(), 2);
        ClickEntry(page, QStringLiteral("listviewByCurators"), 0);
        QQuickItem* curatorGrid = Named(page->VisualRoot(), QStringLiteral("gridviewSelectedCuratorVideos"));
        QTRY_VERIFY(ItemAt(curatorGrid, 0) && ItemAt(curatorGrid, 0)->isVisible());
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-curator-") + state));
        // Checked at the end, so a dialog raised at any step above fails the test.
        QVERIFY(dialogs.Shown().isEmpty());
    }

    // The featured tab's ring turns while its programmes come, and goes with them.
    void ringWhileFeaturedLoads()
    {
        using namespace std::chrono_literals;
        // Set before the window opens, so that it catches the page's first request. Without the
        // 700 ms the answer could arrive before the ring is ever seen turning. Show() is not used
        // here, because it returns once the programmes are in and the ring may be gone.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/topics/featured"),
                              FakeFault::Delay(700ms).OnlyCall(1));
        _bed->Services().AppSettings().SetCachedUserLoginDetail(_bed->Teacher());
        _shell = std::make_unique<ShellWindow>(1100, 720);
        QVERIFY(_shell->Show(QStringLiteral("PemberluxTVPage")));
        auto* page = qobject_cast<PemberluxTVPage*>(_shell->frame->Content());
        QVERIFY(page);
        QTRY_VERIFY(Named(page->VisualRoot(), QStringLiteral("progressringFeatured")));
        QQuickItem* ring = Named(page->VisualRoot(), QStringLiteral("progressringFeatured"));
        QTRY_VERIFY(ring->isVisible() && ring->property("running").toBool());
        // Loading the featured programmes must not set off the ring of the topics tab.
        QVERIFY(!Named(page->VisualRoot(), QStringLiteral("progressringTopics"))->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(page->FeaturedItems().size(), 2, 10000);
        QTRY_VERIFY(!ring->isVisible());
    }

    // The first column is the curator's index in the list; an empty paragraph list means that the
    // biography block must be hidden.
    void biographyByParagraphs_data()
    {
        QTest::addColumn<int>("curator");
        QTest::addColumn<QStringList>("paragraphs");
        QTest::newRow("two paragraph tags")
            << 0
            << QStringList{QStringLiteral("Science teacher and documentary lover."),
                           QStringLiteral("Maya picks programmes that start a conversation in class.")};
        QTest::newRow("none") << 1 << QStringList();
    }
    void biographyByParagraphs()
    {
        QFETCH(int, curator);
        QFETCH(QStringList, paragraphs);
        PemberluxTVPage* page = Show(1100);
        QVERIFY(page);
        ClickTab(page, QStringLiteral("Curators"));
        QTRY_COMPARE(page->ByCurators().size(), 2);
        ClickEntry(page, QStringLiteral("listviewByCurators"), curator);
        QTRY_COMPARE(page->pivotByCuratorsSelectedIndex(), 1);
        QQuickItem* bio = Named(page->VisualRoot(), QStringLiteral("richtextblockBio"));
        QVERIFY(bio);
        // Curator 0 has two paragraphs, so visible is expected; curator 1 has none, so hidden is.
        // The texts are compared in the first case alone, as a hidden block need not have an empty
        // list of paragraphs.
        QTRY_COMPARE(bio->isVisible(), !paragraphs.isEmpty());
        if (!paragraphs.isEmpty())
            QCOMPARE(Paragraphs(bio), paragraphs);
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-biography-%1").arg(curator)));
    }

    // The seeded teacher signs in; narrow, so that a topic's programmes scroll.
    void teacherBrowsesAddsAndPlays()
    {
        // Set up before anything is opened; the player at the end of the way needs the media
        // served.
        FakeMediaLibrary::Serve(_bed->Service());
        QVERIFY(TestSupport::Run(_bed->Context().GetLoginServices()->Login({}, ServiceTestBed::TEACHER,
                                                                          ServiceTestBed::TEACHER_PASSWORD)));
        // A successful login has to leave the user in the settings, where the other tests put the
        // teacher by hand.
        QVERIFY(_bed->Services().AppSettings().CachedUserLoginDetail());
        _shell = std::make_unique<ShellWindow>(600, 560);
        QVERIFY(_shell->Show(QString::fromLatin1(App::MAIN_PAGE)));
        auto* main = qobject_cast<MainPage*>(_shell->frame->Content());
        QVERIFY(main);
        QTRY_VERIFY_WITH_TIMEOUT(main->IsMainMenuItemsReady(), 10000);
        // Pages opened from the menu appear in this inner frame, while the shell's own frame keeps
        // showing the main page. The rest of the test therefore reads its current page from here.
        Frame* content = main->FrameContent();

        // "TV" from the main menu, then "TV catalogue".
        if (!main->IsPaneOpen())
            Click(Window(), qobject_cast<QQuickItem*>(main->FindName(QStringLiteral("buttonToggleMainMenu"))));
        QTRY_VERIFY(main->IsPaneOpen());
        QQuickItem* menu = qobject_cast<QQuickItem*>(main->FindName(QStringLiteral("listviewMainMenuItems")));
        QTRY_VERIFY(WithText(menu, QStringLiteral("TV")));
        // "TV" may lie below the menu's visible part. Five drags are the limit, so an entry that
        // never comes into view fails the check below instead of looping without end.
        for (int drag = 0; drag < 5 && !InsideView(WithText(menu, QStringLiteral("TV")), menu); ++drag)
            DragUp(Window(), menu);
        QTRY_VERIFY(InsideView(WithText(menu, QStringLiteral("TV")), menu));
        Click(Window(), WithText(menu, QStringLiteral("TV")));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SkyvaultPage*>(content->Content()), 10000);
        auto* skyvault = qobject_cast<SkyvaultPage*>(content->Content());
        QTRY_VERIFY(skyvault->VisualRoot());
        // The pane must have closed itself after the choice before the page's button is clicked,
        // or the pane could still lie over it.
        QTRY_VERIFY(!main->IsPaneOpen());
        Click(Window(), Named(skyvault->VisualRoot(), QStringLiteral("buttonPemberluxTV")));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<PemberluxTVPage*>(content->Content()), 10000);
        auto* page = qobject_cast<PemberluxTVPage*>(content->Content());
        QTRY_VERIFY(page->VisualRoot());
        // Taken once and used up to the last tab change, which holds because the frame keeps
        // showing this same page until the player opens.
        QQuickItem* root = page->VisualRoot();

        // The featured programmes.
        QTRY_COMPARE_WITH_TIMEOUT(page->FeaturedItems().size(), 2, 10000);
        QQuickItem* featured = Named(root, QStringLiteral("gridviewFeatured"));
        QTRY_VERIFY(ItemAt(featured, 1) && ItemAt(featured, 1)->isVisible());
        // Searches inside the first tile, so it proves the order of the programmes and not just
        // that the title is somewhere on the page.
        QVERIFY(WithText(ItemAt(featured, 0), QStringLiteral("Coral Reefs Under Threat")));
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-teacher-featured")));

        // Topics, "Our Planet": its five programmes come two a page; dragging brings the last.
        ClickTab(page, QStringLiteral("Topics"));
        QTRY_COMPARE_WITH_TIMEOUT(page->ByTopics().size(), 40, 10000);
        ClickEntry(page, QStringLiteral("listviewByTopics"), 3);
        QTRY_COMPARE(page->pivotByTopicsSelectedIndex(), 1);
        QCOMPARE(page->SelectedTopic()->Name, QStringLiteral("Our Planet"));
        QQuickItem* programmes = Named(root, QStringLiteral("gridviewSelectedTopicVideos"));
        QTRY_VERIFY(ItemAt(programmes, 0) && ItemAt(programmes, 0)->isVisible());
        // Makes sure the scrolling below has something to do: the fifth programme must be out of
        // view, or not created yet, which InsideView also reports as false.
        QVERIFY(!InsideView(ItemAt(programmes, 4), programmes));
        for (int drag = 0; drag < 5 && !InsideView(ItemAt(programmes, 4), programmes); ++drag)
            DragUp(Window(), programmes);
        QTRY_VERIFY(InsideView(ItemAt(programmes, 4), programmes));
        // The model has to hold five programmes in all: two, two and one from three pages, with
        // none lost or repeated.
        QCOMPARE(page->SelectedTopicVideos().size(), 5);
        QVERIFY(WithText(ItemAt(programmes, 4), QStringLiteral("Paper, Glue and Imagination")));
        // The log shows how the programmes were fetched: the page numbers asked for this topic, in
        // the order of the requests.
        QByteArrayList pages;
        for (const FakeRequest& request : _bed->Log().Entries(FakeFamily::MainApi))
            if (request.Path() == QLatin1String("/v1/topics/10/programmes"))
                pages.append(request.RawQueryValue("page"));
        // The first three requests must be for pages 1, 2 and 3 in that order. Taking just the
        // first three leaves room for a further request after the last page.
        QCOMPARE(pages.mid(0, 3), (QByteArrayList{"1", "2", "3"}));
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-teacher-topic")));
        Click(Window(), Named(root, QStringLiteral("buttonBackToTopics")));
        QTRY_COMPARE(page->pivotByTopicsSelectedIndex(), 0);
        // Going back also empties the list, so the next topic does not open on the programmes of
        // this one.
        QCOMPARE(page->SelectedTopicVideos().size(), 0);

        // A curator; the first of her programmes to the workspace by its menu.
        ClickTab(page, QStringLiteral("Curators"));
        QTRY_COMPARE_WITH_TIMEOUT(page->ByCurators().size(), 2, 10000);
        ClickEntry(page, QStringLiteral("listviewByCurators"), 0);
        QTRY_COMPARE(page->pivotByCuratorsSelectedIndex(), 1);
        QQuickItem* picks = Named(root, QStringLiteral("gridviewSelectedCuratorVideos"));
        QTRY_VERIFY_WITH_TIMEOUT(ItemAt(picks, 0) && ItemAt(picks, 0)->isVisible(), 10000);
        QQuickItem* pick = ItemAt(picks, 0);
        QVERIFY(WithText(pick, QStringLiteral("Coral Reefs Under Threat")));
        // The right button opens the tile's menu; a left click on a programme would play it, as at
        // the end of this test.
        Click(Window(), pick, {}, Qt::RightButton);
        QQuickItem* add = nullptr;
        // The assignment sits inside the polled condition, so the search is repeated until the
        // menu is open. It starts at the window's content, as an open menu need not lie below its
        // tile. A width above zero means the entry has been laid out and can be hit by a click.
        QTRY_VERIFY((add = VisibleNamed(Window()->contentItem(), QStringLiteral("menuAddToWorkspace"))) &&
                    add->width() > 0);
        Click(Window(), add);
        QTRY_VERIFY_WITH_TIMEOUT(DialogService::Instance().OpenMessageDialog(), 10000);
        MessageDialog* dialog = DialogService::Instance().OpenMessageDialog();
        QCOMPARE(dialog->Title(), QStringLiteral("Coral Reefs Under Threat"));
        QTRY_VERIFY(dialog->IsPresented());
        // The page must have finished its busy state by the time the dialog stands open.
        QCOMPARE(page->BusyCount(), 0);
        QCOMPARE(dialog->Content(), QStringLiteral("Your video has been successfully added to Workspace."));
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-teacher-added")));
        // The dialog is closed by a click on its own button, so its way back to the page is tested
        // too.
        Click(Window(), VisibleNamed(Window()->contentItem(), QStringLiteral("command0")));
        QTRY_VERIFY(!DialogService::Instance().OpenMessageDialog());
        // Compares the whole list, so a second request for the same video would fail as well as a
        // missing one.
        QCOMPARE(_bed->Requests("/v1/workspace/videos/"), QByteArrayList{"POST /v1/workspace/videos/42"});

        // A featured programme, played.
        ClickTab(page, QStringLiteral("Featured"));
        // `featured` was found before the other tabs were visited and is still the same view; the
        // wait covers its slide back into place.
        QTRY_VERIFY(Shown(ItemAt(featured, 1), featured));
        Click(Window(), ItemAt(featured, 1));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VideoPlayerPage*>(content->Content()), 10000);
        auto* player = qobject_cast<VideoPlayerPage*>(content->Content());
        QTRY_VERIFY_WITH_TIMEOUT(player->IsContentReady(), 20000);
        QCOMPARE(player->Title(), QStringLiteral("The Secret Life of Bees"));
        QVERIFY(MediaCheck::WaitForFrame(*player->MediaElementVideoPlayer(), 480));
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("PemberluxTVPage-teacher-playing")));
    }
};

// Written out instead of using QTEST_MAIN because the protected store has to be in place before
// the first test bed is made. The in-memory store keeps what the tests save out of the system's
// own storage.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    TestPemberluxTVPageWindow test;
    // Sets the source path that QTEST_MAIN would otherwise set, from which Qt Test looks up test
    // data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PemberluxTVPageWindow.moc"

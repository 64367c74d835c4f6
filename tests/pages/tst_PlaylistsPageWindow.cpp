// The playlists page in a real window: its layout and both dialogs load narrow and wide without
// a QML warning, and a teacher drives it end to end: the favourites' videos, arrowing down the
// list, a playlist created by typing and Enter, renamed and shared (the link copied), a
// favourite removed, the new playlist deleted, then the narrow window, where a playlist is
// opened and left again. Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"
#include "pages/PlaylistsPage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using WindowTestSupport::Click;
using WindowTestSupport::ShownItem;
using WindowTestSupport::Type;

// The row of the playlist list that shows that name.
QQuickItem* Row(PlaylistsPage* page, const QString& name)
{
    // The search starts at the list view, so the same name shown in the page's title or in a
    // dialog is not taken for a row.
    QQuickItem* label = ShownItem(qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("listviewPlaylists"))),
                              QStringLiteral("textblockPlaylistName"), name);
    // Climbs from the name label to the row that holds it, because the rename, share and delete
    // buttons are looked up beneath the row. With no such label, or no ancestor called
    // playlistRow, the result is null, which the tests read as "not in the list".
    while (label && label->objectName() != QLatin1String("playlistRow"))
        label = label->parentItem();
    return label;
}

// A video tile of the grid, by its title.
QQuickItem* Tile(PlaylistsPage* page, const QString& title)
{
    // The result is the title label, not the root of the tile. A caller that needs another part of
    // the tile has to climb from it, as the removal of a favourite does.
    return ShownItem(qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("gridviewPlaylistVideos"))),
                 QStringLiteral("textblockTitle"), title);
}

// The playlist names as the fake service holds them, read afresh at each call, so a test can tell
// a change that reached the service from one drawn on the page alone. Duplicates stay in the list,
// which lets count() show a playlist created twice.
QStringList ServiceNames(DialogTestBed& bed)
{
    QStringList names;
    for (const QJsonObject& playlist : bed.playlists->Playlists())
        names.append(playlist.value(QStringLiteral("Name")).toString());
    return names;
}

} // namespace

// Every test, and each row of loads(), runs between its own init() and cleanup(), with a new
// signed-in bed. The tests build their ShellWindow as a local, so window and page are gone before
// cleanup() drops the bed whose context the page was given.
class TestPlaylistsPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    // Where the main page's menu opens the playlists in its content frame.
    static PlaylistsPage* Show(ShellWindow& shell)
    {
        // Null covers both a shell that could not show the page and a frame holding another kind
        // of page, so the caller's QVERIFY(page) catches either.
        return shell.Show(QStringLiteral("PlaylistsPage")) ? qobject_cast<PlaylistsPage*>(shell.frame->Content())
                                                           : nullptr;
    }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        // Emptied before the bed is built, so that warnings raised while signing in count for this
        // test and those of the previous one do not.
        WindowTestSupport::Warnings().clear();
        _bed = WindowTestSupport::SignedInBed();
        // The factory reads _bed when a page is made, not when it is registered, so it uses the
        // bed of the running test. Between cleanup() and the next init() there is no bed and no
        // page may be opened.
        PageRegistry::Register(&PlaylistsPage::staticMetaObject,
                               [this] { return new PlaylistsPage(_bed->Context()); });
    }

    void cleanup()
    {
        // The bed goes first, so that a warning raised while it is torn down is still caught by
        // the check after it.
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void loads_data()
    {
        // The row names are labels; loads() works out the layout it expects from the width itself.
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 600;
        QTest::newRow("wide") << 1100;
    }
    void loads()
    {
        QFETCH(int, width);
        ShellWindow shell(width, 680);
        PlaylistsPage* page = Show(shell);
        QVERIFY(page);
        // Taken from the app's own threshold, so the expected state, the pivot count and the
        // screenshot's name follow if that limit moves.
        const bool narrow = width < App::MIN_NARROW_WIDTH;
        QTRY_COMPARE(page->WindowWidthState(), narrow ? QStringLiteral("Narrow") : QStringLiteral("Wide"));
        QTRY_VERIFY_WITH_TIMEOUT(Row(page, QStringLiteral("Maths warm-ups")), 10000);
        auto* pivot = qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("pivotVirtualFrame")));
        QVERIFY(pivot);
        // Narrow splits the page into two pivot pages, the list and then the videos. Wide shows
        // both side by side in a single one, which is why a video tile is awaited in the wide case
        // alone.
        QCOMPARE(pivot->property("count").toInt(), narrow ? 2 : 1);
        if (!narrow)
            QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);
        // Rename, share and delete show on ordinary playlists only.
        QVERIFY(!ShownItem(Row(page, QStringLiteral("Favourites")), QStringLiteral("buttonRenamePlaylist")));
        // The same search succeeds on an ordinary row, which shows that the miss on Favourites
        // does not come from a misspelt object name.
        QVERIFY(ShownItem(Row(page, QStringLiteral("Maths warm-ups")), QStringLiteral("buttonRenamePlaylist")));
        // The name carries the layout, PlaylistsPage-narrow or PlaylistsPage-wide, so the second
        // row does not overwrite the first one's picture.
        QVERIFY(WindowTestSupport::Keep(shell.Window(), QStringLiteral("PlaylistsPage-%1").arg(narrow ? "narrow" : "wide")));
        // Both dialogs of the page, in the window.
        QTRY_COMPARE(page->BusyCountPlaylistVideos(), 0);
        Click(shell.Window(), ShownItem(Row(page, QStringLiteral("Maths warm-ups")), QStringLiteral("buttonRenamePlaylist")));
        QTRY_VERIFY(page->contentdialogRenamePlaylist()->IsOpen());
        QTRY_VERIFY(ShownItem(shell.Window()->contentItem(), QStringLiteral("textboxNewPlaylistName")));
        // Hidden without confirming, so the playlist keeps its name and the next lookup of "Maths
        // warm-ups" still finds the row.
        page->contentdialogRenamePlaylist()->Hide();
        Click(shell.Window(), ShownItem(Row(page, QStringLiteral("Maths warm-ups")), QStringLiteral("buttonSharePlaylist")));
        QTRY_VERIFY(page->contentdialogSharePlaylist()->IsOpen());
        // The dialog is open before it has a link to show. It moves to index 1 later, where the
        // URL box is, hence a separate wait with a longer limit.
        QTRY_COMPARE_WITH_TIMEOUT(page->ShareDialogSelectedIndex(), 1, 10000);
        QTRY_VERIFY(ShownItem(shell.Window()->contentItem(), QStringLiteral("textboxShareURL")));
        page->contentdialogSharePlaylist()->Hide();
        // Runs the event loop a little longer, so that warnings raised while the dialog closes are
        // recorded before the window goes.
        QTest::qWait(200);
    }

    // One continuous story whose steps depend on each other: "Excursions" is created, becomes
    // "Field trips", is shared under that name and then deleted. Moving or dropping a step breaks
    // the lookups after it.
    void aTeacherKeepsPlaylists()
    {
        ShellWindow shell(1100, 680);
        PlaylistsPage* page = Show(shell);
        QVERIFY(page);
        QQuickWindow* window = shell.Window();
        // The favourites' videos, at once.
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);
        QCOMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Favourites"));

        // Down the list with the arrow keys.
        Click(window, Row(page, QStringLiteral("Favourites")));
        // The key goes to the window, which passes it to the item with the focus. The click on a
        // row just before is what puts the list in that place.
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Year 5 Science"));
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Weather & Seasons")), 10000);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Maths warm-ups"));
        // This playlist has no videos in the service's data, so it serves as the case for the
        // empty message.
        QTRY_VERIFY(page->EmptySelectedPlaylistVideos());
        QTRY_VERIFY(ShownItem(window->contentItem(), QStringLiteral("textblockEmptyPlaylist")));

        // A new playlist: typed into the flyout, created with Enter.
        Click(window, ShownItem(window->contentItem(), QStringLiteral("appbarbuttonAddPlaylist")));
        QTRY_VERIFY(page->IsAddPlaylistFlyoutOpen());
        QTRY_VERIFY(ShownItem(window->contentItem(), QStringLiteral("textboxNewPlaylist")));
        // Nothing clicks the box first, so this also checks that the flyout gives it the focus
        // when it opens.
        Type(window, QStringLiteral("Excursions"));
        QCOMPARE(page->NewPlaylist(), QStringLiteral("Excursions"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(Row(page, QStringLiteral("Excursions")), 10000);
        QVERIFY(!ShownItem(window->contentItem(), QStringLiteral("textboxNewPlaylist")));
        // Exactly one: if Enter both submitted the box and pressed a button, the service would
        // hold two.
        QCOMPARE(ServiceNames(*_bed).count(QStringLiteral("Excursions")), 1);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("PlaylistsPage-created")));

        // Renamed: the box starts with the name, all selected, so typing replaces it.
        Click(window, ShownItem(Row(page, QStringLiteral("Excursions")), QStringLiteral("buttonRenamePlaylist")));
        QTRY_VERIFY(page->contentdialogRenamePlaylist()->IsOpen());
        QQuickItem* box = nullptr;
        // The assignment sits inside the polled expression, so the lookup is repeated until the
        // box appears and box then holds the item found. That is why box is declared outside.
        QTRY_VERIFY((box = ShownItem(window->contentItem(), QStringLiteral("textboxNewPlaylistName"))));
        // Being shown does not yet mean having the focus; keys typed earlier would go to another
        // item.
        QTRY_VERIFY(box->hasActiveFocus());
        QCOMPARE(box->property("selectedText").toString(), QStringLiteral("Excursions"));
        Type(window, QStringLiteral("Field trips"));
        QCOMPARE(page->NewPlaylistName(), QStringLiteral("Field trips"));
        Click(window, ShownItem(window->contentItem(), QStringLiteral("primaryButton")));
        QTRY_VERIFY_WITH_TIMEOUT(Row(page, QStringLiteral("Field trips")), 10000);
        // The row proves the page's side of the rename, this the service's side.
        QTRY_VERIFY(ServiceNames(*_bed).contains(QStringLiteral("Field trips")));

        // Shared: the link is copied.
        Click(window, ShownItem(Row(page, QStringLiteral("Field trips")), QStringLiteral("buttonSharePlaylist")));
        QTRY_COMPARE_WITH_TIMEOUT(page->ShareDialogSelectedIndex(), 1, 10000);
        QTRY_VERIFY(ShownItem(window->contentItem(), QStringLiteral("buttonCopyURL")));
        Click(window, ShownItem(window->contentItem(), QStringLiteral("buttonCopyURL")));
        QTRY_VERIFY(ShownItem(window->contentItem(), QStringLiteral("fonticonURLCopied")));
        // Checked before the comparison, because an empty clipboard would equal an empty link.
        QVERIFY(!page->ShareURL().isEmpty());
        QCOMPARE(Clipboard::GetText(), page->ShareURL());
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("PlaylistsPage-shared")));
        // The rename dialog has a primaryButton as well, so the text "Done" makes sure that the
        // share dialog's button is meant.
        Click(window, ShownItem(window->contentItem(), QStringLiteral("primaryButton"), QStringLiteral("Done")));
        QTRY_VERIFY(!page->contentdialogSharePlaylist()->IsOpen());

        {
            // A favourite removed through its tile's more button.
            DialogRecorder dialogs;
            Click(window, Row(page, QStringLiteral("Favourites")));
            QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);
            QTRY_COMPARE(page->BusyCountPlaylistVideos(), 0);
            // From the title label two parents up lies the item that also contains buttonMore. A
            // change in the nesting of the tile has to be followed here.
            QQuickItem* tile = Tile(page, QStringLiteral("Plant Cells"))->parentItem()->parentItem();
            // Queued before the click, since the confirmation comes up as a result of it and the
            // recorder answers in the teacher's place.
            dialogs.Answer(QStringLiteral("Yes"));
            Click(window, ShownItem(tile, QStringLiteral("buttonMore")));
            QQuickItem* remove = nullptr;
            // Looked up from the window's content, not under the tile, because a popup menu is not
            // part of the tile's own items.
            QTRY_VERIFY((remove = ShownItem(window->contentItem(), QStringLiteral("menuitemRemoveFromPlaylist"))));
            Click(window, remove);
            // Counted by route pattern, so the test need not know the id of "Plant Cells".
            QTRY_COMPARE_WITH_TIMEOUT(FakeRouteCounter::Count(_bed->Log(), FakeFamily::MainApi, "DELETE",
                                                              QStringLiteral("/v1/favourites/videos/{videoId}")),
                                      qsizetype(1), 10000);
            QCOMPARE(dialogs.Titles(), QStringList{QStringLiteral("Remove video from playlist")});
            // One title gone and the other still there shows that a single video was removed, not
            // that the grid was emptied.
            QTRY_VERIFY_WITH_TIMEOUT(!Tile(page, QStringLiteral("Plant Cells")), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);

            // The new playlist deleted.
            dialogs.Answer(QStringLiteral("Yes"));
            Click(window, ShownItem(Row(page, QStringLiteral("Field trips")), QStringLiteral("buttonDeletePlaylist")));
            QTRY_VERIFY_WITH_TIMEOUT(!Row(page, QStringLiteral("Field trips")), 10000);
            QTRY_VERIFY(!ServiceNames(*_bed).contains(QStringLiteral("Field trips")));
            // The recorder keeps the titles of both confirmations, so the last one belongs to this
            // deletion. It must carry the name given by the rename.
            QCOMPARE(dialogs.Titles().last(), QStringLiteral("Delete 'Field trips'"));
        }

        // Narrow: the list alone; a playlist opens as the pivot's second page and back again.
        window->resize(600, 680);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        // The same page object changes its layout and drops its selection, since narrow starts
        // from the list with no playlist open.
        QTRY_VERIFY(!page->SelectedPlaylist());
        QTRY_VERIFY(Row(page, QStringLiteral("Year 5 Science")));
        // The resize may start loads of its own; a click is made once both counts are back at
        // zero.
        QTRY_COMPARE(page->BusyCountPlaylists() + page->BusyCountPlaylistVideos(), 0);
        // The list takes the whole width once the layout has settled.
        QTest::qWait(300);
        Click(window, Row(page, QStringLiteral("Year 5 Science")));
        QTRY_COMPARE(page->PivotSelectedIndex(), 1);
        // The title follows the pivot: the playlist's name on the second page, PageTitle again
        // after going back.
        QCOMPARE(page->Title(), QStringLiteral("Year 5 Science"));
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Weather & Seasons")), 10000);
        QVERIFY(ShownItem(window->contentItem(), QStringLiteral("buttonBack")));
        QVERIFY(!ShownItem(window->contentItem(), QStringLiteral("commandbarTopAppBar")));
        // Lets the change of page settle, so that the picture does not show it halfway.
        QTest::qWait(400);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("PlaylistsPage-narrow-opened")));
        Click(window, ShownItem(window->contentItem(), QStringLiteral("buttonBack")));
        QTRY_COMPARE(page->PivotSelectedIndex(), 0);
        QCOMPARE(page->Title(), PlaylistsPage::PageTitle);
        QTRY_VERIFY(!ShownItem(window->contentItem(), QStringLiteral("buttonBack")));
        QTRY_VERIFY(Row(page, QStringLiteral("Year 5 Science")));
    }
};

// Supplies main(). The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestPlaylistsPageWindow)
#include "tst_PlaylistsPageWindow.moc"

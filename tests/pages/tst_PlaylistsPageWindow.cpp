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
#include "pages/PageTypes.h"
#include "pages/PlaylistsPage.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using WindowTestSupport::Warnings;

void Keep(QQuickWindow* window, const QString& name)
{
    QVERIFY(WindowTestSupport::Keep(window, name));
}

QPoint CentreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void Type(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void Click(QQuickWindow* window, QQuickItem* item)
{
    QVERIFY(item);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, CentreOf(item));
}

// The visible items below `root` with that objectName (and that text, when given).
QList<QQuickItem*> Named(QQuickItem* root, const QString& name, const QString& text = {})
{
    QList<QQuickItem*> found;
    if (!root)
        return found;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name && item->isVisible() &&
            (text.isNull() || item->property("text").toString() == text))
            found.append(item);
        pending += item->childItems();
    }
    return found;
}

QQuickItem* First(QQuickItem* root, const QString& name, const QString& text = {})
{
    const QList<QQuickItem*> found = Named(root, name, text);
    return found.isEmpty() ? nullptr : found.first();
}

// The row of the playlist list that shows that name.
QQuickItem* Row(PlaylistsPage* page, const QString& name)
{
    QQuickItem* label = First(qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("listviewPlaylists"))),
                              QStringLiteral("textblockPlaylistName"), name);
    while (label && label->objectName() != QLatin1String("playlistRow"))
        label = label->parentItem();
    return label;
}

// A video tile of the grid, by its title.
QQuickItem* Tile(PlaylistsPage* page, const QString& title)
{
    return First(qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("gridviewPlaylistVideos"))),
                 QStringLiteral("textblockTitle"), title);
}

QStringList ServiceNames(DialogTestBed& bed)
{
    QStringList names;
    for (const QJsonObject& playlist : bed.playlists->Playlists())
        names.append(playlist.value(QStringLiteral("Name")).toString());
    return names;
}

} // namespace

class TestPlaylistsPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    PlaylistsPage* Show(QuickWindowHost& host, int width)
    {
        WindowHost::SetCurrent(&host);
        host.Window()->resize(width, 680);
        Frame* frame = App::CreateRootFrame();
        host.SetContent(frame);
        // Where the main page's menu opens the playlists in its content frame.
        if (!frame->Navigate(QStringLiteral("PlaylistsPage")))
            return nullptr;
        host.Window()->show();
        if (!QTest::qWaitForWindowExposed(host.Window()))
            return nullptr;
        return qobject_cast<PlaylistsPage*>(frame->Content());
    }

private slots:
    void initTestCase()
    {
        WindowTestSupport::CollectWarnings();
        PageTypes::Register();
        ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), App::MIN_NARROW_WIDTH);
    }

    void init()
    {
        Warnings().clear();
        _bed = std::make_unique<DialogTestBed>();
        _bed->Services().AppSettings().SetCachedUserLoginDetail(_bed->Teacher());
        PageTestBed::RegisterPages(_bed->Context());
        PageRegistry::Register(&PlaylistsPage::staticMetaObject,
                               [this] { return new PlaylistsPage(_bed->Context()); });
    }

    void cleanup()
    {
        WindowHost::SetCurrent(nullptr);
        _bed.reset();
        QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(QLatin1Char('\n'))));
    }

    void loads_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 600;
        QTest::newRow("wide") << 1100;
    }
    void loads()
    {
        QFETCH(int, width);
        QuickWindowHost host;
        PlaylistsPage* page = Show(host, width);
        QVERIFY(page);
        const bool narrow = width < App::MIN_NARROW_WIDTH;
        QTRY_COMPARE(page->WindowWidthState(), narrow ? QStringLiteral("Narrow") : QStringLiteral("Wide"));
        QTRY_VERIFY_WITH_TIMEOUT(Row(page, QStringLiteral("Maths warm-ups")), 10000);
        auto* pivot = qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("pivotVirtualFrame")));
        QVERIFY(pivot);
        QCOMPARE(pivot->property("count").toInt(), narrow ? 2 : 1);
        if (!narrow)
            QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);
        // Rename, share and delete show on ordinary playlists only.
        QVERIFY(!First(Row(page, QStringLiteral("Favourites")), QStringLiteral("buttonRenamePlaylist")));
        QVERIFY(First(Row(page, QStringLiteral("Maths warm-ups")), QStringLiteral("buttonRenamePlaylist")));
        Keep(host.Window(), QStringLiteral("PlaylistsPage-%1").arg(narrow ? "narrow" : "wide"));
        // Both dialogs of the page, in the window.
        QTRY_COMPARE(page->BusyCountPlaylistVideos(), 0);
        Click(host.Window(), First(Row(page, QStringLiteral("Maths warm-ups")), QStringLiteral("buttonRenamePlaylist")));
        QTRY_VERIFY(page->contentdialogRenamePlaylist()->IsOpen());
        QTRY_VERIFY(First(host.Window()->contentItem(), QStringLiteral("textboxNewPlaylistName")));
        page->contentdialogRenamePlaylist()->Hide();
        Click(host.Window(), First(Row(page, QStringLiteral("Maths warm-ups")), QStringLiteral("buttonSharePlaylist")));
        QTRY_VERIFY(page->contentdialogSharePlaylist()->IsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(page->ShareDialogSelectedIndex(), 1, 10000);
        QTRY_VERIFY(First(host.Window()->contentItem(), QStringLiteral("textboxShareURL")));
        page->contentdialogSharePlaylist()->Hide();
        QTest::qWait(200);
    }

    void aTeacherKeepsPlaylists()
    {
        QuickWindowHost host;
        PlaylistsPage* page = Show(host, 1100);
        QVERIFY(page);
        QQuickWindow* window = host.Window();
        // The favourites' videos, at once.
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);
        QCOMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Favourites"));

        // Down the list with the arrow keys.
        Click(window, Row(page, QStringLiteral("Favourites")));
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Year 5 Science"));
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Weather & Seasons")), 10000);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Maths warm-ups"));
        QTRY_VERIFY(page->EmptySelectedPlaylistVideos());
        QTRY_VERIFY(First(window->contentItem(), QStringLiteral("textblockEmptyPlaylist")));

        // A new playlist: typed into the flyout, created with Enter.
        Click(window, First(window->contentItem(), QStringLiteral("appbarbuttonAddPlaylist")));
        QTRY_VERIFY(page->IsAddPlaylistFlyoutOpen());
        QTRY_VERIFY(First(window->contentItem(), QStringLiteral("textboxNewPlaylist")));
        Type(window, QStringLiteral("Excursions"));
        QCOMPARE(page->NewPlaylist(), QStringLiteral("Excursions"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(Row(page, QStringLiteral("Excursions")), 10000);
        QVERIFY(!First(window->contentItem(), QStringLiteral("textboxNewPlaylist")));
        QCOMPARE(ServiceNames(*_bed).count(QStringLiteral("Excursions")), 1);
        Keep(window, QStringLiteral("PlaylistsPage-created"));

        // Renamed: the box starts with the name, all selected, so typing replaces it.
        Click(window, First(Row(page, QStringLiteral("Excursions")), QStringLiteral("buttonRenamePlaylist")));
        QTRY_VERIFY(page->contentdialogRenamePlaylist()->IsOpen());
        QQuickItem* box = nullptr;
        QTRY_VERIFY((box = First(window->contentItem(), QStringLiteral("textboxNewPlaylistName"))));
        QTRY_VERIFY(box->hasActiveFocus());
        QCOMPARE(box->property("selectedText").toString(), QStringLiteral("Excursions"));
        Type(window, QStringLiteral("Field trips"));
        QCOMPARE(page->NewPlaylistName(), QStringLiteral("Field trips"));
        Click(window, First(window->contentItem(), QStringLiteral("primaryButton")));
        QTRY_VERIFY_WITH_TIMEOUT(Row(page, QStringLiteral("Field trips")), 10000);
        QTRY_VERIFY(ServiceNames(*_bed).contains(QStringLiteral("Field trips")));

        // Shared: the link is copied.
        Click(window, First(Row(page, QStringLiteral("Field trips")), QStringLiteral("buttonSharePlaylist")));
        QTRY_COMPARE_WITH_TIMEOUT(page->ShareDialogSelectedIndex(), 1, 10000);
        QTRY_VERIFY(First(window->contentItem(), QStringLiteral("buttonCopyURL")));
        Click(window, First(window->contentItem(), QStringLiteral("buttonCopyURL")));
        QTRY_VERIFY(First(window->contentItem(), QStringLiteral("fonticonURLCopied")));
        QVERIFY(!page->ShareURL().isEmpty());
        QCOMPARE(Clipboard::GetText(), page->ShareURL());
        Keep(window, QStringLiteral("PlaylistsPage-shared"));
        Click(window, First(window->contentItem(), QStringLiteral("primaryButton"), QStringLiteral("Done")));
        QTRY_VERIFY(!page->contentdialogSharePlaylist()->IsOpen());

        {
            // A favourite removed through its tile's more button.
            DialogRecorder dialogs;
            Click(window, Row(page, QStringLiteral("Favourites")));
            QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);
            QTRY_COMPARE(page->BusyCountPlaylistVideos(), 0);
            QQuickItem* tile = Tile(page, QStringLiteral("Plant Cells"))->parentItem()->parentItem();
            dialogs.Answer(QStringLiteral("Yes"));
            Click(window, First(tile, QStringLiteral("buttonMore")));
            QQuickItem* remove = nullptr;
            QTRY_VERIFY((remove = First(window->contentItem(), QStringLiteral("menuitemRemoveFromPlaylist"))));
            Click(window, remove);
            QTRY_COMPARE_WITH_TIMEOUT(FakeRouteCounter::Count(_bed->Log(), FakeFamily::MainApi, "DELETE",
                                                              QStringLiteral("/v1/favourites/videos/{videoId}")),
                                      qsizetype(1), 10000);
            QCOMPARE(dialogs.Titles(), QStringList{QStringLiteral("Remove video from playlist")});
            QTRY_VERIFY_WITH_TIMEOUT(!Tile(page, QStringLiteral("Plant Cells")), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Animal Adaptations")), 10000);

            // The new playlist deleted.
            dialogs.Answer(QStringLiteral("Yes"));
            Click(window, First(Row(page, QStringLiteral("Field trips")), QStringLiteral("buttonDeletePlaylist")));
            QTRY_VERIFY_WITH_TIMEOUT(!Row(page, QStringLiteral("Field trips")), 10000);
            QTRY_VERIFY(!ServiceNames(*_bed).contains(QStringLiteral("Field trips")));
            QCOMPARE(dialogs.Titles().last(), QStringLiteral("Delete 'Field trips'"));
        }

        // Narrow: the list alone; a playlist opens as the pivot's second page and back again.
        window->resize(600, 680);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        QTRY_VERIFY(!page->SelectedPlaylist());
        QTRY_VERIFY(Row(page, QStringLiteral("Year 5 Science")));
        QTRY_COMPARE(page->BusyCountPlaylists() + page->BusyCountPlaylistVideos(), 0);
        // The list takes the whole width once the layout has settled.
        QTest::qWait(300);
        Click(window, Row(page, QStringLiteral("Year 5 Science")));
        QTRY_COMPARE(page->PivotSelectedIndex(), 1);
        QCOMPARE(page->Title(), QStringLiteral("Year 5 Science"));
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Weather & Seasons")), 10000);
        QVERIFY(First(window->contentItem(), QStringLiteral("buttonBack")));
        QVERIFY(!First(window->contentItem(), QStringLiteral("commandbarTopAppBar")));
        QTest::qWait(400);
        Keep(window, QStringLiteral("PlaylistsPage-narrow-opened"));
        Click(window, First(window->contentItem(), QStringLiteral("buttonBack")));
        QTRY_COMPARE(page->PivotSelectedIndex(), 0);
        QCOMPARE(page->Title(), PlaylistsPage::PageTitle);
        QTRY_VERIFY(!First(window->contentItem(), QStringLiteral("buttonBack")));
        QTRY_VERIFY(Row(page, QStringLiteral("Year 5 Science")));
    }
};

QTEST_MAIN(TestPlaylistsPageWindow)
#include "tst_PlaylistsPageWindow.moc"

// The library contents page in a real window, driven as a teacher would: into the home
// library's levels, a grid scrolled until its next page comes, a new sort order, two steps
// back, then the workspace, where a video is deleted through its more button. The narrow and
// wide layouts re-template the grids that exist. Screenshots are kept under
// <build>/tests/artefacts.
#include "components/controls/ItemsPanel.h"
#include "components/selectors/TemplateSelectors.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// These ids have to agree with the fake service's data. HOME and WORKSPACE travel inside the page
// parameter; CELLS is kept as text without braces because it is written into the JSON of the added
// videos and searched for in the raw request targets.
const QUuid HOME = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
const QUuid WORKSPACE = QUuid::fromString(QStringLiteral("a1d4f7c2-5e38-4b96-8c0d-3f2e9a7b6d15"));
const QString CELLS = QStringLiteral("b6f0a4c8-3e5d-4b7a-9c2e-1d3f5a7b9c04");
// Given to the fake catalogue as its page size in init, where twice as many videos are added: 60,
// so Cells has at least two full pages.
constexpr int PAGE_SIZE = 30;

using WindowTestSupport::Click;
using WindowTestSupport::ShownItem;
using WindowTestSupport::ShownItems;

// Builds the navigation parameter as JSON inside JSON: the library is serialised first, and that
// text becomes the Param string of the serialised ContentsPageParams. Both `type` and `kind` are
// passed on unchecked, so a caller has to choose a matching pair.
QString Parameter(ContentsPageParams::ParamType type, const QUuid& id, const QString& name,
                  Library::LibraryType kind)
{
    auto library = std::make_shared<Library>();
    library->SetId(id);
    library->SetName(name);
    library->SetType(kind);
    ContentsPageParams params;
    params.typeParam = type;
    params.Param = QString::fromUtf8(JsonMapper::Serialize(library));
    return QString::fromUtf8(JsonMapper::Serialize(params));
}

// Mapped to the scene, because mouse events and the bounds check in Tile use window coordinates
// rather than the item's own.
QPoint CentreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// The single case runs as one long journey in which each part starts from the state the part
// before left behind, so the order of its blocks matters. The bed is built anew in init and
// dropped in cleanup.
class TestContentsPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    // The grid of the level the pivot shows.
    QQuickItem* ShownGrid(ContentsPage* page)
    {
        // Goes through the pivot's current item because every open level has a grid of the same
        // name. Null means the pivot is missing or its level has no shown grid yet, so callers
        // either poll or check the result.
        auto* pivot =
            qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("pivotSubfolderNavigationHistory")));
        if (!pivot)
            return nullptr;
        auto* current = pivot->property("currentItem").value<QQuickItem*>();
        const QList<QQuickItem*> grids = ShownItems(current, QStringLiteral("gridviewCategoriesAndVideos"));
        return grids.isEmpty() ? nullptr : grids.first();
    }
    // The breadcrumb pivot has come to rest on its current level.
    bool PivotSettled(ContentsPage* page)
    {
        auto* pivot =
            qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("pivotSubfolderNavigationHistory")));
        auto* current = pivot ? pivot->property("currentItem").value<QQuickItem*>() : nullptr;
        // While the pivot slides, contentX lags behind the current item's x. With the item at x
        // 2000, a contentX of 1990 is still moving and 1999.7 has settled. A click sent earlier
        // would aim at a position the tile is about to leave.
        return current && qAbs(pivot->property("contentX").toDouble() - current->x()) < 0.5;
    }
    // The tile of the shown level whose title is `title`, once it stands inside the window.
    QQuickItem* Tile(ContentsPage* page, const QString& title)
    {
        // What comes back is the title's text item, not the whole tile, so a caller wanting the
        // tile's other parts must climb to its parents. With repeated titles the first match
        // counts.
        const QList<QQuickItem*> titles = ShownItems(ShownGrid(page), QStringLiteral("textblockTitle"), title);
        if (titles.isEmpty())
            return nullptr;
        QQuickItem* tile = titles.first();
        const QPoint centre = CentreOf(tile);
        const QSize size = tile->window()->size();
        // The far edges are excluded: in a window 1000 wide, a centre at x 999 is inside and one
        // at 1000 is not. A tile that exists but is scrolled out of view therefore counts as
        // absent.
        return centre.x() >= 0 && centre.y() >= 0 && centre.x() < size.width() && centre.y() < size.height()
                   ? tile
                   : nullptr;
    }
    // The requests for that page of the Cells category's videos.
    qsizetype VideoPageRequests(int page)
    {
        qsizetype count = 0;
        // The closing "&" in the pattern keeps page 2 from matching page=20, and makes the count
        // depend on another query parameter following the page number.
        for (const FakeRequest& request : _bed->Log().Entries(FakeFamily::MainApi))
            if (request.rawTarget.contains(CELLS.toLatin1() + "/videos?page=" + QByteArray::number(page) +
                                           "&"))
                ++count;
        return count;
    }
    // Every thumbnail of the shown grid has loaded.
    bool ThumbnailsReady(ContentsPage* page)
    {
        const QList<QQuickItem*> images = ShownItems(ShownGrid(page), QStringLiteral("imageThumbnail"));
        // Without this check a grid that has not built its tiles yet would pass the loop below
        // with nothing looked at.
        if (images.isEmpty())
            return false;
        // Status 1 is Image.Ready in Qt Quick; an image that is still loading or has failed keeps
        // the answer false.
        for (QQuickItem* image : images)
            if (image->property("status").toInt() != 1)
                return false;
        return true;
    }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        // Cleared before the bed is made, so that warnings raised while it is set up count towards
        // this case.
        WindowTestSupport::Warnings().clear();
        _bed = WindowTestSupport::SignedInBed();
        // Cells gets enough videos for a grid that needs scrolling before its second page.
        auto lock = _bed->Service().LockState();
        // The lock is a local of init and is held until the last video has been added.
        _bed->catalogue->pageSize = PAGE_SIZE;
        for (int i = 0; i < 2 * PAGE_SIZE; ++i) {
            // Each video starts as a copy of the first one in the catalogue, which must therefore
            // not be empty. Fields that are not replaced below keep that video's values.
            QJsonObject video = _bed->catalogue->videos.first();
            video.insert(QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
            video.insert(QStringLiteral("TrackingCode"), QStringLiteral("CL%1").arg(5000 + i));
            // Padded to two digits, so i = 0 gives "Cell study 01" and i = 59 gives "Cell study
            // 60", and the titles sort as text in the order of their numbers.
            video.insert(QStringLiteral("Title"),
                         QStringLiteral("Cell study %1").arg(i + 1, 2, 10, QLatin1Char('0')));
            video.insert(QStringLiteral("CategoryId"), CELLS);
            video.insert(QStringLiteral("ThumbUrl"), QStringLiteral("{Thumbnails}/CL%1.png").arg(5000 + i));
            _bed->catalogue->videos.append(video);
        }
    }

    void cleanup()
    {
        // The bed goes first, so that warnings from tearing it down are still caught by the check
        // that follows.
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void browseSortGoBackAndDelete()
    {
        ShellWindow shell(1000, 640);
        // Where the main page's menu would open the home library in its content frame.
        QVERIFY(shell.Show(QStringLiteral("ContentsPage"),
                           Parameter(ContentsPageParams::ParamType::Library, HOME, QStringLiteral("Harbourside Library"),
                                     Library::LibraryType::HomeLibrary)));
        Frame* frame = shell.frame;
        auto* page = qobject_cast<ContentsPage*>(frame->Content());
        QVERIFY(page);
        QQuickWindow* window = shell.Window();

        for (const QString& category :
             {QStringLiteral("Science"), QStringLiteral("Biology"), QStringLiteral("Cells")}) {
            // Both conditions are needed: the tile can already be inside the window while the
            // pivot is still sliding towards its level.
            QTRY_VERIFY_WITH_TIMEOUT(PivotSettled(page) && Tile(page, category), 10000);
            const qsizetype levels = page->PageBackStack().size();
            Click(window, Tile(page, category));
            // Taking the count before the click makes the check relative: with 1 level open, the
            // click must give 2, and the zero-based pivot index must become 1, the old count.
            QTRY_COMPARE_WITH_TIMEOUT(page->PageBackStack().size(), levels + 1, 10000);
            QTRY_COMPARE(page->PivotSelectedIndex(), int(levels));
        }
        QCOMPARE(page->Title(),
                 QStringLiteral("Harbourside Library \u2192 Science \u2192 Biology \u2192 Cells"));
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Cell study 01")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ThumbnailsReady(page), 10000);
        QTRY_VERIFY(PivotSettled(page));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("ContentsPage-level-with-thumbnails")));

        // The first page fills more than the view: the second comes as the grid scrolls.
        QQuickItem* grid = ShownGrid(page);
        QVERIFY(grid);
        // Shows that the second page has not been fetched in advance; otherwise the scrolling
        // below would prove nothing.
        QCOMPARE(VideoPageRequests(2), 0);
        // Dragged upwards, as a finger or a mouse scrolls a list.
        const QPoint bottom = grid->mapToScene(QPointF(grid->width() / 2, grid->height() - 20)).toPoint();
        // One drag moves 10 steps of 40 pixels, 400 in all, starting 20 pixels above the grid's
        // lower edge. The loop ends as soon as page 2 is requested, and gives up after ten drags.
        for (int drag = 0; drag < 10 && VideoPageRequests(2) == 0; ++drag) {
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, bottom);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, bottom - QPoint(0, step * 40), 10);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, bottom - QPoint(0, 400), 10);
            // Lets the grid finish moving and the request reach the log before the loop condition
            // is read again.
            QTest::qWait(300);
        }
        // Exactly one: a grid that asked for the same page twice while scrolling would fail here.
        QCOMPARE(VideoPageRequests(2), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            page->PageBackStack().Items().last()->CategoriesAndVideos().size() >= 2 * PAGE_SIZE, 10000);

        // A new order: the grid empties and loads again from page 1.
        const auto sortBoxes =
            ShownItems(qobject_cast<QQuickItem*>(grid->parentItem()), QStringLiteral("comboboxSortBy"));
        // The search starts at the parent of the shown grid, so the sort boxes of the other open
        // levels stay out of it.
        QCOMPARE(sortBoxes.size(), 1);
        Click(window, sortBoxes.first());
        // The keys go to the drop-down list, which needs a moment to open after the click. Down
        // then moves to the next entry and Return takes it.
        QTest::qWait(200);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        // Last may have nothing to return, hence the test before it is dereferenced. The list size
        // is checked after the request, because the old order's entries would satisfy it as well.
        QTRY_VERIFY_WITH_TIMEOUT(
            _bed->Log().Last(FakeFamily::MainApi) &&
                _bed->Log().Last(FakeFamily::MainApi)->rawTarget.endsWith("page=1&orderBy=MostRecent"),
            10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            page->PageBackStack().Items().last()->CategoriesAndVideos().size() >= PAGE_SIZE, 10000);

        // Two steps back with the page's own button.
        for (int step = 0; step < 2; ++step) {
            const qsizetype levels = page->PageBackStack().size();
            // A click on a disabled button would be lost, and the wait for a smaller stack would
            // then run out.
            QTRY_VERIFY(page->IsBackButtonEnabled());
            Click(window, qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("buttonBack"))));
            QTRY_COMPARE_WITH_TIMEOUT(page->PageBackStack().size(), levels - 1, 10000);
        }
        QCOMPARE(page->Title(), QStringLiteral("Harbourside Library \u2192 Science"));
        QTRY_VERIFY(Tile(page, QStringLiteral("Biology")));

        // The layouts: every grid that exists takes the narrow set, then the wide one again.
        window->resize(600, 640);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        QTRY_VERIFY(ShownGrid(page));
        // Selectors are compared by identity, so the grid must hold the very object that
        // TemplateSelectors hands out under this name.
        QCOMPARE(ShownGrid(page)->property("itemTemplateSelector").value<QObject*>(),
                 TemplateSelectors::Selector(
                     QStringLiteral("templateselectorGridViewCategoryOrVideoItem_Narrow")));
        QVERIFY(!qobject_cast<ItemsPanel*>(ShownGrid(page)->property("itemsPanel").value<QObject*>())
                     ->IsWrapGrid());
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("ContentsPage-narrow")));
        window->resize(1000, 640);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Wide"));
        QCOMPARE(ShownGrid(page)->property("itemTemplateSelector").value<QObject*>(),
                 TemplateSelectors::Selector(QStringLiteral("templateselectorGridViewCategoryOrVideoItem")));
        auto* panel = qobject_cast<ItemsPanel*>(ShownGrid(page)->property("itemsPanel").value<QObject*>());
        QVERIFY(panel && panel->IsWrapGrid());
        // The tile height is derived from the width the panel has worked out, so the check holds
        // for whatever column count the window gives.
        QCOMPARE(panel->ItemHeight(), panel->ItemWidth() / ContentsPage::ITEM_WIDTH_TO_HEIGHT);

        // The workspace, and one of its videos deleted from its more button.
        QVERIFY(frame->Navigate(QStringLiteral("ContentsPage"),
                                Parameter(ContentsPageParams::ParamType::Workspace, WORKSPACE,
                                          QStringLiteral("My Workspace"), Library::LibraryType::Workspace)));
        // Fetched again because the navigation may have put another page object in the frame, and
        // `page` would still point to the earlier one.
        page = qobject_cast<ContentsPage*>(frame->Content());
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Garden Club")), 10000);
        QVERIFY(page->HasTopAppBar());
        QTRY_VERIFY_WITH_TIMEOUT(ThumbnailsReady(page), 10000);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("ContentsPage-workspace")));
        QQuickItem* title = Tile(page, QStringLiteral("Garden Club"));
        // Two parents up from the title is the item that also holds the more button. Searching
        // from there finds this video's button and not those of its neighbours.
        QQuickItem* tile = title->parentItem()->parentItem();
        const auto moreButtons = ShownItems(tile, QStringLiteral("buttonMore"));
        QCOMPARE(moreButtons.size(), 1);
        DialogRecorder dialogs;
        // The answer is set before the click, so it is ready when the dialog opens.
        dialogs.Answer(QStringLiteral("Yes"));
        Click(window, moreButtons.first());
        QQuickItem* deleteEntry = nullptr;
        // The assignment sits inside the macro so that the lookup is repeated until the menu is
        // open. It searches the whole window, as a menu is not a child of the tile it belongs to.
        QTRY_VERIFY((deleteEntry = ShownItem(window->contentItem(), QStringLiteral("menuitemDelete"))));
        Click(window, deleteEntry);
        QTRY_COMPARE_WITH_TIMEOUT(
            FakeRouteCounter::Count(_bed->Log(), FakeFamily::MainApi, "DELETE", "/v1/workspace"),
            qsizetype(1), 10000);
        QCOMPARE(dialogs.Titles(), QStringList{QStringLiteral("Delete video")});
        // The remaining video is awaited first: an empty grid in the middle of a reload would also
        // lack "Garden Club" and pass the next check too early.
        QTRY_VERIFY_WITH_TIMEOUT(Tile(page, QStringLiteral("Class Excursion")), 10000);
        QTRY_VERIFY(!Tile(page, QStringLiteral("Garden Club")));
        QTRY_COMPARE(page->BusyCount(), 0);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("ContentsPage-workspace-after-delete")));
    }
};

QTEST_MAIN(TestContentsPageWindow)
#include "tst_ContentsPageWindow.moc"

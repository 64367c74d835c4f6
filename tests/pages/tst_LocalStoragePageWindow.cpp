// The offline videos page in a real window, without a QML warning: its layouts narrow and
// wide (crossing the narrow width both ways swaps the layout once per change), and the
// teacher's visit end to end with the mouse and the keyboard: a finished video and a slow
// download, paused and resumed, turning into a finished item in place, opened with Enter,
// and deleted through its dialog. Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "pages/LocalStoragePage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/transfer/NetworkConditions.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "records/LocalVideo.h"
#include "services/LocalStorageServices.h"
#include "tests/support/LocalStorageWindow.h"
#include "tests/support/OfflineVideosBed.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using WindowTestSupport::Click;

// Each data row gets its own bed: init() builds it and cleanup() takes it apart, also after a
// failed check. The list of collected QML warnings is shared by all rows, so init() empties it and
// cleanup() judges it.
class TestLocalStoragePageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<OfflineVideosBed> _bed;

private slots:
    // Runs once before all rows. Collecting must start before the first window exists, and the
    // network override stays in force because nothing in this class takes it back.
    void initTestCase()
    {
        WindowTestSupport::CollectWarnings();
        NetworkConditions::Instance().Override(true, false);
    }

    // The warnings are cleared first, so a row answers for its own alone.
    void init()
    {
        WindowTestSupport::Warnings().clear();
        _bed = std::make_unique<OfflineVideosBed>();
        // The tests compare exact list sizes, such as 2 before a deletion and 1 after it, so
        // videos left on disk by an earlier row would break them.
        QDir(_bed->DownloadsFolder()).removeRecursively();
        _bed->SignIn();
    }

    // The order matters: downloads are cancelled while the bed still exists, then the bed goes,
    // and the warnings are checked last so that those raised during the teardown count too.
    void cleanup()
    {
        // The test's window and page are already gone here, so the videos are reached through a
        // separate service object for the same teacher.
        LocalStorageServices storage(ServiceTestBed::TEACHER, nullptr);
        for (const auto& video : TestSupport::Run(storage.EnumerateVideos()))
            video->CancelDownload();
        _bed.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    // The rows start on either side of the narrow width. The suffix completes the template file
    // names, and an empty one also marks the wide row.
    void layoutsSwapOncePerChangeOfWidthState_data()
    {
        QTest::addColumn<int>("startWidth");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("wide") << 1000 << QString();
        QTest::newRow("narrow") << 600 << QStringLiteral("_Narrow");
    }

    void layoutsSwapOncePerChangeOfWidthState()
    {
        QFETCH(int, startWidth);
        QFETCH(QString, suffix);
        _bed->WriteFinished(QStringLiteral("Wetlands"));
        // The test expects the video begun later at index 0. The pause keeps the two apart in
        // time, so their order does not rest on a tie.
        QThread::msleep(20);
        _bed->StartDownload(QStringLiteral("Deserts"), {TestFiles::RandomBytes(3000000, 1)},
                            {FakeMediaFileFault::RateLimit(100000)});
        LocalStorageWindow window(_bed->Context(), startWidth, 600);
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        // The list fills after the window is shown, so this polls the event loop instead of
        // comparing once.
        QTRY_COMPARE(page->LocalVideosList().size(), 2);
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageDownloadingItemTemplate%1.qml").arg(suffix));
        QTRY_COMPARE(window.TemplateOf(1), QStringLiteral("LocalStorageItemTemplate%1.qml").arg(suffix));
        QVERIFY(page->FindName(QStringLiteral("textblockEmptyList")));
        QVERIFY(!qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("textblockEmptyList")))->isVisible());
        QVERIFY(WindowTestSupport::Keep(window.Host().Window(), QStringLiteral("LocalStoragePage") + (suffix.isEmpty() ? QStringLiteral("-wide") : suffix)));

        // Created only after the starting layout has settled, so the count covers the resizes
        // alone.
        QSignalSpy swaps(page, &LocalStoragePage::ItemsPanelChanged);

        const bool wide = suffix.isEmpty();
        // Across the narrow width and back, each step within a state twice.
        const int across = wide ? int(App::MIN_NARROW_WIDTH) : int(App::MIN_NARROW_WIDTH) + 1;
        // A width equal to MIN_NARROW_WIDTH (M) is still narrow. From 1000 the steps are M (swap),
        // M - 50, 1000 (swap) and 1040; from 600 they are M + 1 (swap), M + 51, 600 (swap) and
        // 560. Both rows therefore give two swaps, and a page that swapped on every resize would
        // give four.
        for (int width : {across, across - (wide ? 50 : -50), startWidth, startWidth + (wide ? 40 : -40)}) {
            QVERIFY(window.Resize(width, 600));
        }
        QCOMPARE(swaps.count(), 2);
        QTRY_COMPARE(window.TemplateOf(1), QStringLiteral("LocalStorageItemTemplate%1.qml").arg(suffix));
        // The wrap grid's tiles follow its width; the narrow list is one column.
        auto* grid = window.Grid();
        // A wide tile is 4.5 times as wide as it is high, so an item width of 450 gives a height
        // of 100.
        if (wide) {
            QCOMPARE(grid->property("cellWidth").toDouble(), page->ItemWidth());
            QCOMPARE(grid->property("cellHeight").toDouble(), page->ItemWidth() / 4.5);
        } else {
            QCOMPARE(grid->property("cellWidth").toDouble(), grid->width());
        }
    }

    // The bed is signed in but holds no video, so the notice must replace the grid, not merely
    // join it.
    void theEmptyListTellsHowToDownload()
    {
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_VERIFY(page->HasEmptyLocalVideosList());
        auto* notice = qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("textblockEmptyList")));
        QTRY_VERIFY(notice->isVisible());
        QVERIFY(notice->property("text").toString().contains(QStringLiteral("Download")));
        QVERIFY(!window.Grid()->isVisible());
        QVERIFY(WindowTestSupport::Keep(window.Host().Window(), QStringLiteral("LocalStoragePage-empty")));
    }

    void aTeachersVisitWithTheMouseAndTheKeyboard()
    {
        _bed->WriteFinished(QStringLiteral("Coral Reefs"), 754);
        QThread::msleep(20);
        // Kept for the comparison with the stored chapter: a gap or a repeated piece where the
        // download was resumed would show there.
        const QByteArray bytes = TestFiles::RandomBytes(1500000, 2);
        QStringList paths;
        _bed->StartDownload(QStringLiteral("Rainforests"), {bytes}, {FakeMediaFileFault::RateLimit(150000)}, &paths);
        LocalStorageWindow window(_bed->Context());
        QQuickWindow* quick = window.Host().Window();
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 2);
        // This one record is held to the end. Finding the same object at index 0 later proves that
        // the item changed in place, and its id still names the folder once the list has dropped
        // it.
        const auto running = page->LocalVideosList().at(0);
        QCOMPARE(running->Title(), QStringLiteral("Rainforests"));
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageDownloadingItemTemplate.qml"));
        // Pausing waits for the first progress, so that it meets a transfer already under way.
        QTRY_VERIFY(running->DownloadProgress() > 0.0);

        Click(quick, window.InTemplate(0, QStringLiteral("buttonPause")));
        QTRY_VERIFY(running->IsPaused());
        QTRY_VERIFY(window.InTemplate(0, QStringLiteral("buttonResume"))->isVisible());
        // Only the first nine characters are compared, since the rest of the text varies with the
        // progress reached.
        QTRY_COMPARE(window.InTemplate(0, QStringLiteral("textblockState"))->property("text").toString().left(9),
                     QStringLiteral("Paused at"));
        QVERIFY(WindowTestSupport::Keep(quick, QStringLiteral("LocalStoragePage-paused")));
        Click(quick, window.InTemplate(0, QStringLiteral("buttonResume")));
        QTRY_VERIFY(!running->IsPaused());

        // It turns into a finished item in place.
        QTRY_VERIFY_WITH_TIMEOUT(!running->IsBeingDownloaded(), 30000);
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageItemTemplate.qml"));
        QCOMPARE(page->LocalVideosList().at(0), running);
        QCOMPARE(_bed->StoredChapter(*running->Id(), 0), bytes);
        QVERIFY(WindowTestSupport::Keep(quick, QStringLiteral("LocalStoragePage-finished")));

        // Enter opens the current item, the finished download.
        Frame& frame = window.GetFrame();
        QVariantList handedOver;
        QStringList failed;
        // Only new navigations are recorded, so going back further down adds no entry.
        frame.Navigating.Subscribe(&frame, [&](Frame*, NavigatingCancelEventArgs& e) {
            if (e.Mode == NavigationMode::New)
                handedOver.append(e.Parameter);
        });
        // Where the player page is not registered, the navigation fails. Marking it handled lets
        // the test go on and check the recorded page name.
        frame.NavigationFailed.Subscribe(&frame, [&](Frame*, NavigationFailedEventArgs& e) {
            failed.append(e.SourcePageTypeName);
            e.Handled = true;
        });
        // Key events go to the item with the focus, so Enter must wait until the grid has it.
        QTRY_VERIFY(window.Grid()->hasActiveFocus());
        QTest::keyClick(quick, Qt::Key_Return);
        QTRY_COMPARE(handedOver.size(), 1);
        const auto parameter = handedOver.at(0).value<std::shared_ptr<VideoPlayerPageParams>>();
        QCOMPARE(parameter->TypeParam, VideoPlayerPageParams::ParamType::LocalVideo);
        QVERIFY(parameter->Param.contains(QStringLiteral("Rainforests")));
        // The parameter was checked above in either case. A registered player page must now be
        // showing; otherwise exactly one failure with its name must have been recorded.
        if (PageRegistry::Find(QString::fromLatin1(LocalStoragePage::VIDEO_PLAYER_PAGE))) {
            QTRY_COMPARE(QString::fromLatin1(frame.SourcePageType()->className()),
                         QString::fromLatin1(LocalStoragePage::VIDEO_PLAYER_PAGE));
            QVERIFY(WindowTestSupport::Keep(quick, QStringLiteral("LocalStoragePage-player")));
            // Back: the kept page and its records, nothing reloaded.
            frame.GoBack();
            QCOMPARE(window.Page(), page);
            QCOMPARE(page->LocalVideosList().at(0), running);
        } else {
            QCOMPARE(failed, QStringList{QString::fromLatin1(LocalStoragePage::VIDEO_PLAYER_PAGE)});
        }
        QCOMPARE(page->BusyCount(), 0);

        // Delete asks first; Tab reaches "Yes" and Space presses it.
        QTRY_VERIFY(window.Grid()->hasActiveFocus());
        QTest::keyClick(quick, Qt::Key_Delete);
        QTRY_VERIFY(DialogService::Instance().OpenMessageDialog());
        MessageDialog* dialog = DialogService::Instance().OpenMessageDialog();
        QCOMPARE(dialog->Title(), QStringLiteral("Delete video"));
        // An open dialog may not be presented yet, and the keys sent below must reach its buttons.
        QTRY_VERIFY(dialog->IsPresented());
        QVERIFY(WindowTestSupport::Keep(quick, QStringLiteral("LocalStoragePage-delete-dialog")));
        QTest::keyClick(quick, Qt::Key_Tab);
        QTest::keyClick(quick, Qt::Key_Space);
        QTRY_COMPARE(page->LocalVideosList().size(), 1);
        QCOMPARE(page->LocalVideosList().at(0)->Title(), QStringLiteral("Coral Reefs"));
        // Polled separately, because a shorter list does not prove that the files are gone from
        // the disk.
        QTRY_VERIFY(!QFileInfo::exists(_bed->VideoFolder(*running->Id())));
        QVERIFY(WindowTestSupport::Keep(quick, QStringLiteral("LocalStoragePage-after-delete")));
    }
};

// The application object comes first because windows need it, and it outlives the test object. The
// result of qExec becomes the exit code, so failed tests make the process fail.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    TestLocalStoragePageWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LocalStoragePageWindow.moc"

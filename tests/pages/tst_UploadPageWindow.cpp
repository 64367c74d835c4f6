// The upload page in a real window: its QML in the narrow and wide, short and tall layouts
// without a warning, with idle and uploading rows; and driven end to end as the seeded teacher:
// a recording handed over as the camera does, two files dropped on the window as a file
// manager drops them (the refused one shows its caption), a preview, a title typed into the
// edit dialog, "Save and Upload" watched until the row says uploaded, a second upload stopped
// halfway. Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "pages/UploadPage.h"
#include "platform/system/Timing.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/QuickWindowHost.h"
#include "services/UploadServices.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using WindowTestSupport::Click;

// Runs ffmpeg to its end with the input arguments first and the output path last; -y overwrites a
// clip that is already there. waitForFinished also returns false when the program could not be
// started, so a machine without ffmpeg ends the run here through qFatal, with no test started on a
// clip that does not exist.
void MakeClip(const QStringList& input, const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + input + QStringList{path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
}

// What a file manager sends while files are dragged over a window and dropped on it.
class Dragging
{
public:
    // The paths become file URLs, the form in which a desktop hands over files. Nothing checks
    // here that a file exists.
    Dragging(QQuickWindow* window, const QStringList& paths) : _window(window)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        _data.setUrls(urls);
    }
    // Enter, then a move; true when the window accepted the drag.
    bool Over(QPoint at)
    {
        // sendEvent delivers at once, so the window has answered by the time it returns. The
        // result is the answer to the move, not to the enter before it.
        QDragEnterEvent enter(at, Qt::CopyAction, &_data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &enter);
        QDragMoveEvent move(at + QPoint(4, 4), Qt::CopyAction, &_data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &move);
        return move.isAccepted();
    }
    void Drop(QPoint at)
    {
        // Uses the same offset as the move in Over, so the files fall where the pointer last was:
        // for (550, 400) both the move and the drop are at (554, 404).
        QDropEvent drop(QPointF(at + QPoint(4, 4)), Qt::CopyAction, &_data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &drop);
    }
    void Leave()
    {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(_window, &leave);
    }

private:
    // Not owned; the window has to outlive the drag.
    QQuickWindow* _window;
    // The events carry only a pointer to this data, so the object must live through the whole
    // enter, move and drop.
    QMimeData _data;
};

} // namespace

class TestUploadPageWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir _clips;
    // Made anew in init and deleted in cleanup, so files of one test do not reach the next. The
    // clips beside it last for the whole run, and ffmpeg runs only twice.
    std::unique_ptr<QTemporaryDir> _files;
    std::unique_ptr<DialogTestBed> _bed;

    // Puts a clip, named by its file name in the clips folder, at the given path and returns that
    // path. The old file goes first because QFile::copy refuses to overwrite; the folder is made
    // because copy does not create one.
    QString Copy(const QString& kind, const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        if (!QFile::copy(_clips.filePath(kind), path))
            qFatal("could not copy a clip");
        // QFile::copy takes over the permissions of its source; this gives the copy plain owner
        // access whatever the clip had.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    // Null when nothing below the root has that name, or when what has it is not a visual item.
    static QQuickItem* Item(QQuickItem* root, const QString& name)
    {
        return qobject_cast<QQuickItem*>(ItemFinder::FindByName(root, name));
    }
    // The row of the list whose record has that file name, once its template is made.
    static QQuickItem* Row(UploadPage* page, const QString& name)
    {
        auto* list = qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("listviewUploadVideosList")));
        if (!list)
            return nullptr;
        // Searches breadth first through the visual children, so of two rows with the same file
        // name the one met first is returned. Null means the row is not there yet, which is why
        // callers poll.
        QList<QQuickItem*> pending{list};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            const QVariant record = item->property("item");
            // inherits also matches a QML type built on Rectangle, whose own class name differs. A
            // rectangle without an "item" property gives an invalid variant and is passed over,
            // but its children are still searched.
            if (item->inherits("QQuickRectangle") && record.isValid()) {
                auto* video = qobject_cast<UploadVideo*>(record.value<QObject*>());
                if (video && QFileInfo(video->Path()).fileName() == name)
                    return item;
            }
            pending += item->childItems();
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        WindowTestSupport::PreparePages();
        MakeClip({"-f", "lavfi", "-i", "testsrc=duration=2:size=320x180:rate=25", "-f", "lavfi", "-i",
                  "sine=frequency=440:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"},
                 _clips.filePath(QStringLiteral("small.mp4")));
        // Random brightness in each pixel, stored without loss, hardly compresses: 100 frames of
        // 320 by 240 are about 7.7 million random samples. The file stays large for its four
        // seconds, and its upload lasts long enough to be stopped.
        MakeClip({"-f", "lavfi", "-i", "nullsrc=s=320x240:d=4:r=25,geq=random(1)*255:128:128", "-c:v", "libx264",
                  "-qp", "0", "-preset", "ultrafast", "-pix_fmt", "yuv420p"},
                 _clips.filePath(QStringLiteral("big.mp4")));
    }
    void init()
    {
        // Cleared first, so that the check at the end of cleanup judges this test alone.
        WindowTestSupport::Warnings().clear();
        // Set for each test again, because the upload test puts the scale back to 1.0 partway.
        Timing::SetScale(0.01);
        _files = std::make_unique<QTemporaryDir>();
        _bed = WindowTestSupport::SignedInBed([](OnlineUser& teacher) { teacher.SetAllowedRating(7); });
        // The queue, the recordings folder and the teacher's saved list all feed the page, so all
        // three are emptied. The upload test relies on it when it expects exactly two entries on
        // arrival.
        App::CurrentUser_UploadVideosList()->Clear();
        QDir(UploadServices::RecordingsFolderPath()).removeRecursively();
        QFile::remove(UploadServices::UploadsListPath(ServiceTestBed::TEACHER));
    }
    // Qt Test calls this after a failed test too, so uploads may still be running. They are
    // stopped first, then the event loop turns for 20 ms while the bed still exists, and only then
    // are the queue, the bed and the files dropped. Warnings are checked last, so those raised by
    // the teardown count as well.
    void cleanup()
    {
        for (const auto& video : App::CurrentUser_UploadVideosList()->Items())
            UploadPage::StopUpload(video);
        QTest::qWait(20);
        App::CurrentUser_UploadVideosList()->Clear();
        _bed.reset();
        _files.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void layouts_data()
    {
        // The expected side follows from the width alone: both 1100 rows keep the uploads at the
        // right and both 480 rows put them below, at either height.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("below");
        QTest::newRow("wide and tall") << QSize(1100, 800) << false;
        QTest::newRow("wide and short") << QSize(1100, 420) << false;
        QTest::newRow("narrow and tall") << QSize(480, 800) << true;
        QTest::newRow("narrow and short") << QSize(480, 420) << true;
    }
    void layouts()
    {
        QFETCH(QSize, size);
        QFETCH(bool, below);
        // Both files must be in place before the page is opened: the test adds nothing to the
        // queue itself and relies on the arrival to find them.
        Copy(QStringLiteral("small.mp4"), QDir(UploadServices::RecordingsFolderPath()).filePath("idle.mp4"));
        Copy(QStringLiteral("small.mp4"), QDir(UploadServices::RecordingsFolderPath()).filePath("sending.mp4"));
        ShellWindow shell(size.width(), size.height());
        QuickWindowHost& host = shell.host;
        QVERIFY(shell.frame->Navigate(QStringLiteral("UploadPage")));
        auto* page = qobject_cast<UploadPage*>(shell.frame->Content());
        QVERIFY(page);
        QTRY_VERIFY(page->Arrival()->IsCompleted());
        // Only the flag is set, no upload starts, so the look of an uploading row is tested
        // without the service. It has to wait for the arrival, since the entries are not in the
        // queue before.
        for (const auto& video : App::CurrentUser_UploadVideosList()->Items())
            if (video->Path().endsWith(QLatin1String("sending.mp4")))
                video->SetIsBeingUploaded(true);
        host.Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.Window()));
        QTRY_VERIFY(page->VisualRoot() && page->VisualRoot()->isVisible());
        QCOMPARE(page->IsUploadsBelow(), below);
        // The name of the parent tells which layout is in use: at 480 by 800 the uploads sit in
        // gridVirtualBelowContent, at 1100 by 800 in gridVirtualRightContent.
        QQuickItem* uploads = Item(page->VisualRoot(), QStringLiteral("gridUploads"));
        QVERIFY(uploads);
        QCOMPARE(uploads->parentItem()->objectName(),
                 below ? QStringLiteral("gridVirtualBelowContent") : QStringLiteral("gridVirtualRightContent"));
        QTRY_VERIFY(Row(page, QStringLiteral("idle.mp4")) && Row(page, QStringLiteral("sending.mp4")));
        QVERIFY(Item(Row(page, QStringLiteral("sending.mp4")), QStringLiteral("buttonStop"))->isVisible());
        QVERIFY(!Item(Row(page, QStringLiteral("sending.mp4")), QStringLiteral("buttonUpload"))->isVisible());
        QVERIFY(Item(Row(page, QStringLiteral("idle.mp4")), QStringLiteral("buttonUpload"))->isVisible());
        QVERIFY(!Item(Row(page, QStringLiteral("idle.mp4")), QStringLiteral("buttonStop"))->isVisible());
        QVERIFY(WindowTestSupport::Keep(host.Window(), QStringLiteral("UploadPage-%1x%2").arg(size.width()).arg(size.height())));
        // No upload stands behind the flag, so it is taken back before cleanup goes over the
        // queue.
        for (const auto& video : App::CurrentUser_UploadVideosList()->Items())
            video->SetIsBeingUploaded(false);
    }

    void recordDropPreviewAndUpload()
    {
        // The camera's hand-over: a recording just made, and the list of what it recorded.
        const QString recording = Copy(QStringLiteral("small.mp4"),
                                       QDir(UploadServices::RecordingsFolderPath()).filePath("Pemberlux_rec_29.12.26_9.15.02.mp4"));
        // Lies outside the recordings folder, so only the saved list written below can bring it
        // into the queue.
        const QString older = Copy(QStringLiteral("small.mp4"), _files->filePath(QStringLiteral("older.mp4")));
        {
            // The inner block closes the file, and so writes out its line, before the page is
            // opened.
            QFile list(UploadServices::UploadsListPath(ServiceTestBed::TEACHER));
            QDir().mkpath(QFileInfo(list.fileName()).absolutePath());
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write("{\"Path\":\"" + older.toUtf8() + "\",\"Rating\":\"PG\",\"HasUploadSucceeded\":false}\n");
        }
        const QString dropped = Copy(QStringLiteral("small.mp4"), _files->filePath(QStringLiteral("Excursion.mp4")));
        const QString big = Copy(QStringLiteral("big.mp4"), _files->filePath(QStringLiteral("Assembly.mp4")));
        QFile notes(_files->filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("notes");
        notes.close();

        ShellWindow shell(1100, 800);
        // The page takes its parameter as text: a JSON array of paths, here with one element.
        const QString handOver = QString::fromUtf8(QJsonDocument(QJsonArray{recording}).toJson(QJsonDocument::Compact));
        QVERIFY(shell.Show(QStringLiteral("UploadPage"), handOver));
        auto* page = qobject_cast<UploadPage*>(shell.frame->Content());
        QTRY_VERIFY(page->Arrival()->IsCompleted());
        QQuickWindow* window = shell.Window();
        auto& queue = *App::CurrentUser_UploadVideosList();
        // One entry is the recording, the other comes from the saved list. The recording is both
        // in the folder and in the hand-over, yet it counts once, and it stands first.
        QCOMPARE(queue.size(), 2);
        QCOMPARE(queue.at(0)->Path(), recording);
        QTRY_VERIFY(Row(page, QFileInfo(recording).fileName()));

        // A text file is refused, with its caption shown over the page.
        const QPoint middle(550, 400);
        Dragging refused(window, {notes.fileName()});
        QVERIFY(!refused.Over(middle));
        QCOMPARE(page->DragCaption(), UploadPage::DRAG_REFUSED_CAPTION);
        QTRY_VERIFY(Item(page->VisualRoot(), QStringLiteral("borderDragCaption"))->isVisible());
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("UploadPage-drag-refused")));
        refused.Leave();
        QTRY_VERIFY(!Item(page->VisualRoot(), QStringLiteral("borderDragCaption"))->isVisible());

        Dragging videos(window, {dropped, big});
        QVERIFY(videos.Over(middle));
        QCOMPARE(page->DragCaption(), UploadPage::DRAG_ACCEPTED_CAPTION);
        videos.Drop(middle);
        // Two entries from the arrival and two from the drop.
        QTRY_COMPARE(queue.size(), 4);
        QTRY_VERIFY(Row(page, QStringLiteral("Excursion.mp4")) && Row(page, QStringLiteral("Assembly.mp4")));
        QVERIFY(!Item(page->VisualRoot(), QStringLiteral("borderDragCaption"))->isVisible());

        // The preview plays the row's file.
        QQuickItem* excursion = Row(page, QStringLiteral("Excursion.mp4"));
        // Connected before the click and kept as a history, so a playing state that has already
        // passed is still found.
        QList<QMediaPlayer::PlaybackState> states;
        connect(page->Preview(), &QMediaPlayer::playbackStateChanged, this,
                [&states](QMediaPlayer::PlaybackState state) { states.append(state); });
        Click(window, Item(excursion, QStringLiteral("textblockTitle")));
        QTRY_VERIFY(page->HasVideoLoaded());
        QCOMPARE(page->Preview()->source(), QUrl::fromLocalFile(dropped));
        QTRY_VERIFY(Item(page->VisualRoot(), QStringLiteral("transportControls"))->isVisible());
        // It plays at once (and may have ended by now: the clip is short).
        QTRY_VERIFY(states.contains(QMediaPlayer::PlayingState));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("UploadPage-preview")));

        // A title typed into the edit dialog, then "Save and Upload".
        Click(window, Item(excursion, QStringLiteral("buttonUpload")));
        QTRY_VERIFY(DialogService::Instance().OpenContentDialog());
        ContentDialog* dialog = DialogService::Instance().OpenContentDialog();
        QTRY_VERIFY(dialog->VisualRoot());
        auto* title = Item(dialog->VisualRoot(), QStringLiteral("textboxVideoTitle"));
        QVERIFY(title);
        // Typing must wait until the dialog has filled in its default, the file name; text typed
        // earlier could be mixed with it or replaced.
        QTRY_COMPARE(title->property("text").toString(), QStringLiteral("Excursion.mp4"));
        Click(window, title);
        QTRY_VERIFY(title->hasActiveFocus());
        // Selects the default title, so the first key replaces it. Without this the typed text
        // would be joined to "Excursion.mp4". The keys go to the item with focus, hence the wait
        // above.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : QStringLiteral("Rock pools"))
            QTest::keyClick(window, c.toLatin1());
        // The dialog's own value is compared, not the text box, because the typed text must have
        // reached it before the button is pressed.
        QTRY_COMPARE(qobject_cast<EditDescriptionContentDialog*>(dialog)->VideoTitle(), QStringLiteral("Rock pools"));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("UploadPage-edit-dialog")));
        auto* primary = Item(dialog->VisualRoot(), QStringLiteral("primaryButton"));
        QVERIFY(primary);
        Click(window, primary);
        // Later drops stand in front: after Excursion and Assembly the queue starts with Assembly
        // at 0 and Excursion at 1. The name check below guards that order.
        const auto excursionEntry = queue.at(1);
        QCOMPARE(QFileInfo(excursionEntry->Path()).fileName(), QStringLiteral("Excursion.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(excursionEntry->HasUploadSucceeded(), 15000);
        // The preview had this very file loaded; it has been let go by the time the upload is
        // done.
        QVERIFY(!page->HasVideoLoaded());
        // The row is looked up again on each poll, so one that is remade after the upload is found
        // too.
        QTRY_COMPARE(Item(Row(page, QStringLiteral("Excursion.mp4")), QStringLiteral("textblockState"))->property("text").toString(),
                     QStringLiteral("Uploaded"));
        QTRY_COMPARE(Item(Row(page, QStringLiteral("Excursion.mp4")), QStringLiteral("textblockTitle"))->property("text").toString(),
                     QStringLiteral("Rock pools"));

        // The second upload is stopped halfway from its row.
        Timing::SetScale(1.0);
        // With a delay on each chunk the upload is still running when the test looks at its row
        // and presses stop.
        _bed->Services().Endpoints().upload->SetChunkDelay(150ms);
        const auto assembly = queue.at(0);
        QCOMPARE(QFileInfo(assembly->Path()).fileName(), QStringLiteral("Assembly.mp4"));
        Click(window, Item(Row(page, QStringLiteral("Assembly.mp4")), QStringLiteral("buttonUpload")));
        QTRY_VERIFY(DialogService::Instance().OpenContentDialog());
        dialog = DialogService::Instance().OpenContentDialog();
        QTRY_VERIFY(dialog->VisualRoot());
        // No title is typed this time, but the dialog must still have its default before it is
        // confirmed.
        QTRY_VERIFY(!qobject_cast<EditDescriptionContentDialog*>(dialog)->VideoTitle().isEmpty());
        Click(window, Item(dialog->VisualRoot(), QStringLiteral("primaryButton")));
        // Progress above zero shows that data has gone out, so the stop below meets an upload
        // under way and not one still waiting to begin.
        QTRY_VERIFY_WITH_TIMEOUT(assembly->UploadProgress() > 0.0, 10000);
        QTRY_VERIFY(Row(page, QStringLiteral("Assembly.mp4")) &&
                    Item(Row(page, QStringLiteral("Assembly.mp4")), QStringLiteral("buttonStop"))->isVisible());
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("UploadPage-uploading")));
        Click(window, Item(Row(page, QStringLiteral("Assembly.mp4")), QStringLiteral("buttonStop")));
        QTRY_VERIFY(!assembly->IsBeingUploaded());
        // A stopped upload ends neither as a success nor with a dialog; its row offers the upload
        // button again, so it can be retried.
        QVERIFY(!assembly->HasUploadSucceeded());
        QTRY_VERIFY(Row(page, QStringLiteral("Assembly.mp4")) &&
                    Item(Row(page, QStringLiteral("Assembly.mp4")), QStringLiteral("buttonUpload"))->isVisible());
        QVERIFY(!DialogService::Instance().OpenContentDialog());
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("UploadPage-after-uploads")));
    }
};

QTEST_MAIN(TestUploadPageWindow)
#include "tst_UploadPageWindow.moc"

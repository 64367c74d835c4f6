// The upload page through its object against the local service: what arrival puts on the
// queue (saved list, recordings folder, the camera's hand-over), adding by the picker and by
// dropping, preview, remove and delete with their dialogs, and uploads: what the session is
// told, the file the service joins, stopping, failures, and uploads that outlive the page.
#include "core/App.h"
#include "core/Config.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "pages/UploadPage.h"
#include "platform/media/VideoFileProperties.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/system/Timing.h"
#include "platform/ui/FakeFileOpenPicker.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "services/UploadServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Runs the real upload page against a fake upload service, with real clips on disk and recorded
// dialogs in place of a user. A test usually writes the saved list or recordings first, calls
// Arrive to show the page and wait for its loading, then acts on the page or on a queue entry.
// Results are read in three places: the application's queue in memory, the teacher's list file,
// and the service's sessions and call log. The queue and the list file belong to no page, so
// Restart can empty the first and have it rebuilt from the second.
const QString UPLOAD_PAGE = QStringLiteral("UploadPage");

// Blocks until ffmpeg ends, for at most two minutes. A failure aborts the whole run through
// qFatal, since the tests depend on the clips. The option -y overwrites without asking, and the
// log level keeps standard error down to what the failure text needs.
void Ffmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + arguments);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
}

// A file that cannot be opened gives the same empty result as an empty file. ListFile relies on
// this to report no entries when there is no list file.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the navigation parameter in the form the camera hand-over uses: a compact JSON array of
// paths, such as ["/r/cam1.mp4","/r/cam2.mp4"].
QString Json(const QStringList& paths)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact));
}

// Anything starting with "http" is parsed as a web address and the rest is taken as a local path,
// which gives the drop tests both kinds of URL.
QList<QUrl> Urls(const QStringList& items)
{
    QList<QUrl> urls;
    for (const QString& item : items)
        urls.append(item.startsWith(QLatin1String("http")) ? QUrl(item) : QUrl::fromLocalFile(item));
    return urls;
}

} // namespace

// Holds the clips for the whole run and rebuilds everything else for each test. The fakes have to
// exist before a page is made and outlive it, so init and cleanup create and destroy them in a
// fixed order instead of leaving it to member destruction.
class TestUploadPage : public QObject
{
    Q_OBJECT

private:
    // Master clips made once in initTestCase. Tests work on copies, because titles are written
    // into the files and some tests delete them.
    QTemporaryDir _clips;
    std::unique_ptr<QTemporaryDir> _files;
    std::unique_ptr<DialogTestBed> _bed;
    std::unique_ptr<DialogRecorder> _dialogs;
    std::unique_ptr<FakeFileOpenPicker> _picker;
    std::unique_ptr<Frame> _frame;

    // The reference goes into the current test bed, so it must not be kept beyond cleanup.
    Settings& AppSettings() { return _bed->Services().AppSettings(); }
    // Reaches the service's upload state directly. The helpers that read sessions hold the
    // service's state lock while they do so.
    FakeUploadEndpoints& Uploads() { return *_bed->Services().Endpoints().upload; }
    QString Teacher() const { return ServiceTestBed::TEACHER; }

    // A copy of a made clip ("small": a two-second clip, one chunk, an MP4 or for a ".wmv"
    // name a WMV; "big": an MP4 of about twelve chunks).
    QString Clip(const QString& path, const QString& kind = QStringLiteral("small"))
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy refuses to overwrite, so an older file of the same name has to go first.
        QFile::remove(path);
        // Picks the master by the target's extension, whatever its case: "b.wmv" is copied from
        // the WMV, while "X.MP4" falls to the MP4 and keeps its upper-case name.
        const QString extension = path.endsWith(QLatin1String(".wmv"), Qt::CaseInsensitive) ? QStringLiteral(".wmv")
                                                                                             : QStringLiteral(".mp4");
        if (!QFile::copy(_clips.filePath(kind + extension), path))
            qFatal("could not copy a clip to %s", qPrintable(path));
        // The page and the tests write titles and descriptions into the copy, so its owner needs
        // write access.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    // Puts the clip in the test's own folder, outside the recordings folder, so that arrival can
    // learn of it only through the list file, the picker or a drop.
    QString File(const QString& name, const QString& kind = QStringLiteral("small"))
    {
        return Clip(_files->filePath(name), kind);
    }
    // Puts a file where the arrival scan looks. A name beginning with "empty" gives a file of zero
    // bytes; other names give a playable clip.
    QString Recording(const QString& name)
    {
        const QString path = QDir(UploadServices::RecordingsFolderPath()).filePath(name);
        if (name.startsWith(QLatin1String("empty"))) {
            QDir().mkpath(UploadServices::RecordingsFolderPath());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            return path;
        }
        return Clip(path);
    }

    // The list belongs to the application and not to a page or this object, so it keeps its
    // entries between tests unless init and cleanup clear it.
    static App::UploadVideosList& Queue() { return *App::CurrentUser_UploadVideosList(); }
    // Keeps the queue's order, which the tests compare too: newly added videos are expected at the
    // front.
    QStringList QueuedNames() const
    {
        QStringList names;
        for (const auto& video : App::CurrentUser_UploadVideosList()->Items())
            names.append(QFileInfo(video->Path()).fileName());
        return names;
    }
    // The entries of the list file: name to (rating, succeeded).
    QList<QJsonObject> ListFile() const
    {
        // The file holds one JSON object per line. The last newline leaves an empty piece after
        // the split, which is skipped here.
        QList<QJsonObject> entries;
        for (const QByteArray& line : Bytes(UploadServices::UploadsListPath(Teacher())).split('\n'))
            if (!line.trimmed().isEmpty())
                entries.append(QJsonDocument::fromJson(line).object());
        return entries;
    }
    // Reduces the paths to file names, so expected values need not contain the temporary folder.
    QStringList ListFileNames() const
    {
        QStringList names;
        for (const QJsonObject& entry : ListFile())
            names.append(QFileInfo(entry.value(QLatin1String("Path")).toString()).fileName());
        return names;
    }
    // Replaces the teacher's list with unfinished entries rated PG. Call it before Arrive when the
    // page is meant to load them; secondArrivalKeepsTheQueue calls it afterwards to show that the
    // file is not read again.
    void WriteListFile(const QStringList& paths)
    {
        const QString path = UploadServices::UploadsListPath(Teacher());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QString& queued : paths)
            file.write(QJsonDocument(QJsonObject{{"Path", queued}, {"Rating", "PG"}, {"HasUploadSucceeded", false}})
                           .toJson(QJsonDocument::Compact) +
                       "\n");
    }

    // The page shown in the test's frame after the arrival's loading.
    UploadPage* Arrive(const QString& parameter = {})
    {
        // A null string means no parameter and becomes an invalid QVariant, while any other string
        // is handed to the page. A failed navigation, a wrong page type or a loading that takes
        // over ten seconds gives nullptr, so callers check the result first.
        if (!_frame->Navigate(UPLOAD_PAGE, parameter.isNull() ? QVariant() : QVariant(parameter)))
            return nullptr;
        auto* page = qobject_cast<UploadPage*>(_frame->Content());
        // qWaitFor keeps the event loop running, which the loading needs in order to finish.
        // Arrival is tested first because it may not be set yet.
        if (!page || !QTest::qWaitFor([page] { return page->Arrival() && page->Arrival()->IsCompleted(); }, 10000))
            return nullptr;
        return page;
    }
    // As after a restart: the queue empty, a new frame and page.
    UploadPage* Restart()
    {
        // Uploads are stopped while their entries are still in the queue; once it is cleared,
        // StopAll would find nothing to stop. Settings, files and the service carry over, so what
        // comes back must have been stored.
        StopAll();
        Queue().Clear();
        _frame = std::make_unique<Frame>();
        return Arrive();
    }
    void StopAll()
    {
        // Goes over every entry, whether or not it is uploading, so StopUpload is also called on
        // idle videos.
        for (const auto& video : Queue().Items())
            UploadPage::StopUpload(video);
    }
    std::shared_ptr<UploadVideo> Entry(const QString& name) const
    {
        // The comparison is case-sensitive and the first match wins. With no match the result is
        // null.
        for (const auto& video : App::CurrentUser_UploadVideosList()->Items())
            if (QFileInfo(video->Path()).fileName() == name)
                return video;
        return nullptr;
    }
    QList<ShownDialog> Messages() const
    {
        // Keeps only message boxes, so the edit dialog shown before an upload does not count. An
        // empty result therefore means the user was told nothing.
        QList<ShownDialog> messages;
        for (const ShownDialog& shown : _dialogs->Shown())
            if (shown.Kind == DialogKind::Message)
                messages.append(shown);
        return messages;
    }
    qsizetype Count(const QByteArray& method, const QString& route) const
    {
        // Counts requests in the service's log by method and route. Refused requests count too,
        // which is why the failure rows expect one session even when the service answers 500.
        return FakeRouteCounter::Count(_bed->Log(), FakeFamily::UploadApi, method, route);
    }
    qsizetype Sessions() const { return Count("POST", QStringLiteral("/v1/upload")); }
    qsizetype ChunkCalls() const { return Count("POST", QStringLiteral("/v1/uploadchunk")); }
    // The metadata of the one session opened so far.
    QJsonObject SessionMetadata()
    {
        // The lock is held to the end of the function, so the list of ids and the session looked
        // up from it belong to the same moment.
        auto lock = _bed->Service().LockState();
        const QList<QUuid> ids = Uploads().SessionIds();
        // With no session, or more than one, the object is empty and the callers' comparisons fail
        // instead of reading some other upload's data.
        return ids.size() == 1 ? Uploads().FindSession(ids.first())->metadata : QJsonObject();
    }
    // Gives the file as the service put it together, and only when exactly one session exists and
    // is complete. Otherwise it is empty, so a partial upload cannot pass for a finished one.
    QByteArray Joined()
    {
        auto lock = _bed->Service().LockState();
        const QList<QUuid> ids = Uploads().SessionIds();
        return ids.size() == 1 && Uploads().FindSession(ids.first())->complete ? Uploads().ReceivedBytes(ids.first())
                                                                             : QByteArray();
    }
    // Looks at all sessions, unlike Joined, so it can show that a stopped upload was never
    // completed however many sessions were opened.
    bool AnySessionComplete()
    {
        auto lock = _bed->Service().LockState();
        for (const QUuid& id : Uploads().SessionIds())
            if (Uploads().FindSession(id)->complete)
                return true;
        return false;
    }

    // Starts the entry's upload with "Save and Upload" and waits for it to be under way.
    void StartUpload(UploadPage* page, const std::shared_ptr<UploadVideo>& video)
    {
        // The answer is lined up before the dialog opens. UploadAsync finishes while chunks are
        // still being sent, so callers wait for HasUploadSucceeded or UploadProgress themselves.
        _dialogs->Answer(QStringLiteral("Primary"));
        TestSupport::Run(page->UploadAsync(video));
    }

private slots:
    void initTestCase()
    {
        // Two seconds of test picture and tone at ten frames a second. The generatedRecord test
        // relies on that length when it expects a duration near 2000 ms.
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=duration=2:size=160x90:rate=10", "-f", "lavfi", "-i",
                "sine=frequency=440:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                _clips.filePath(QStringLiteral("small.mp4"))});
        // The same content in the other accepted format, used for names ending in .wmv.
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=duration=2:size=160x90:rate=10", "-f", "lavfi", "-i",
                "sine=frequency=440:duration=2", "-c:v", "wmv2", "-c:a", "wmav2", "-shortest",
                _clips.filePath(QStringLiteral("small.wmv"))});
        // Noise does not compress: about twelve chunks of a mebibyte.
        Ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=320x240:d=4:r=25,geq=random(1)*255:128:128", "-c:v", "libx264",
                "-qp", "0", "-preset", "ultrafast", "-pix_fmt", "yuv420p", _clips.filePath(QStringLiteral("big.mp4"))});
        // Tests that stop an upload need many chunks still to send, so a clip of eight chunks or
        // fewer ends the run's setup here.
        QVERIFY(QFileInfo(_clips.filePath(QStringLiteral("big.mp4"))).size() > 8 * UploadPage::UPLOAD_CHUNK_SIZE);
        App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    }
    void init()
    {
        // Shrinks scaled waits to a hundredth so that retries pass quickly. Tests that hold chunks
        // back set the scale to 1.0, and this line undoes that for the next test.
        Timing::SetScale(0.01);
        _files = std::make_unique<QTemporaryDir>();
        _bed = std::make_unique<DialogTestBed>();
        _dialogs = std::make_unique<DialogRecorder>();
        _picker = std::make_unique<FakeFileOpenPicker>();
        UserLoginDetail teacher = _bed->Teacher();
        teacher.User->SetAllowedRating(7);
        AppSettings().SetCachedUserLoginDetail(teacher);
        // Follows the creation of the bed because the page factories are given its context.
        PageTestBed::RegisterPages(_bed->Context());
        _frame = std::make_unique<Frame>();
        // The queue, the recordings folder and the list file are not part of the new temporary
        // folder, so what an earlier test left in them is cleared by hand.
        Queue().Clear();
        QDir(UploadServices::RecordingsFolderPath()).removeRecursively();
        QFile::remove(UploadServices::UploadsListPath(Teacher()));
    }
    void cleanup()
    {
        // Uploads can outlive their page, so they are stopped first, and the short wait lets their
        // endings run while the service still exists. Then the frame goes with its page, and only
        // after that the picker, dialogs and bed they use.
        StopAll();
        QTest::qWait(20);
        _frame.reset();
        Queue().Clear();
        _picker.reset();
        _dialogs.reset();
        _bed.reset();
        _files.reset();
    }

    // The columns are what the list file names, which of those files is then deleted, what lies in
    // the recordings folder, what the camera hands over, and the queue and list file expected
    // afterwards.
    void arrival_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("recordings");
        QTest::addColumn<QStringList>("camera");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("listFile");
        // With no saved list the folder is scanned. The file of zero bytes is left out, and the
        // two clips found are also written to the list file.
        QTest::newRow("three recordings, one empty")
            << QStringList() << QString() << QStringList{"rec1.mp4", "empty.mp4", "rec2.wmv"} << QStringList()
            << QStringList{"rec1.mp4", "rec2.wmv"} << QStringList{"rec1.mp4", "rec2.wmv"};
        // A saved list keeps the folder from being scanned, so rec1.mp4 does not appear. The
        // missing file is left out of the queue, but its line stays in the list file.
        QTest::newRow("saved queue of two, one file gone")
            << QStringList{"kept.mp4", "gone.mp4"} << "gone.mp4" << QStringList{"rec1.mp4"} << QStringList()
            << QStringList{"kept.mp4"} << QStringList{"kept.mp4", "gone.mp4"};
        // Videos handed over go to the front one at a time: older, then cam1 and older, then cam2,
        // cam1 and older.
        QTest::newRow("camera with two new recordings")
            << QStringList{"older.mp4"} << QString() << QStringList{"cam1.mp4", "cam2.mp4"}
            << QStringList{"cam1.mp4", "cam2.mp4"} << QStringList{"cam2.mp4", "cam1.mp4", "older.mp4"}
            << QStringList{"cam2.mp4", "cam1.mp4", "older.mp4"};
        // The scan has already queued cam1.mp4 by the time the hand-over names it, so it neither
        // appears twice nor moves to the front.
        QTest::newRow("camera with one the scan found")
            << QStringList() << QString() << QStringList{"a-rec.mp4", "cam1.mp4"} << QStringList{"cam1.mp4"}
            << QStringList{"a-rec.mp4", "cam1.mp4"} << QStringList{"a-rec.mp4", "cam1.mp4"};
        // A parameter that is not a JSON array is ignored, and the saved queue still loads.
        QTest::newRow("camera hand-over that is not a list")
            << QStringList{"older.mp4"} << QString() << QStringList() << QStringList{"{"}
            << QStringList{"older.mp4"} << QStringList{"older.mp4"};
    }
    void arrival()
    {
        QFETCH(QStringList, saved);
        QFETCH(QString, deleted);
        QFETCH(QStringList, recordings);
        QFETCH(QStringList, camera);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, listFile);
        QStringList savedPaths;
        for (const QString& name : saved)
            savedPaths.append(File(name));
        // Without saved names no file is written at all, which is the state in which arrival scans
        // the recordings folder.
        if (!saved.isEmpty())
            WriteListFile(savedPaths);
        if (!deleted.isEmpty())
            QVERIFY(QFile::remove(_files->filePath(deleted)));
        for (const QString& name : recordings)
            Recording(name);
        QString parameter;
        // The single entry "{" is passed on as it stands; in other rows the names become full
        // paths in the recordings folder.
        if (camera == QStringList{"{"}) {
            parameter = QStringLiteral("{");
        } else if (!camera.isEmpty()) {
            QStringList paths;
            for (const QString& name : camera)
                paths.append(QDir(UploadServices::RecordingsFolderPath()).filePath(name));
            parameter = Json(paths);
        }

        UploadPage* page = Arrive(parameter);
        QVERIFY(page);
        QCOMPARE(QueuedNames(), expected);
        QCOMPARE(ListFileNames(), listFile);
        QVERIFY(page->IsContentReady());
        QCOMPARE(page->HasEmptyUploadVideosList(), expected.isEmpty());
        QCOMPARE(page->BusyCount(), 0);
        // Whether an entry came from the list, the scan or the camera, its buttons work only if
        // all five commands were attached.
        for (const auto& video : Queue().Items()) {
            QVERIFY(video->UploadCommand() && video->StopUploadCommand() && video->DeleteCommand() &&
                    video->RemoveFromListCommand() && video->EditDescriptionCommand());
            QVERIFY(video->Size() > 0);
        }
    }

    // Coming back finds the queue as it was in memory, running uploads included.
    void secondArrivalKeepsTheQueue()
    {
        Recording(QStringLiteral("rec1.mp4"));
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto entry = Queue().at(0);
        // Set by hand with no transfer behind it, to see that the second arrival leaves the
        // entry's state alone. It is cleared at the end of the test.
        entry->SetIsBeingUploaded(true);
        // Both the list file and the folder now name a video the queue lacks. If the second
        // arrival read either of them, the queue would no longer hold just rec1.mp4.
        WriteListFile({File(QStringLiteral("other.mp4"))});
        Recording(QStringLiteral("rec2.mp4"));
        QVERIFY(_frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        UploadPage* again = Arrive();
        // The frame gives back the same page object, and the entry below is compared by pointer,
        // so a rebuilt but equal entry would fail.
        QCOMPARE(again, page);
        QCOMPARE(Queue().size(), 1);
        QCOMPARE(Queue().at(0), entry);
        QVERIFY(entry->IsBeingUploaded());
        QCOMPARE(ListFileNames(), QStringList{"other.mp4"});
        entry->SetIsBeingUploaded(false);
    }

    // The default rating depends on the exact text of the region: "GB" gives UC, while "gb" gets
    // the same E as other regions.
    void generatedRecord_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("rating");
        QTest::newRow("GB") << "GB" << "UC";
        QTest::newRow("gb") << "gb" << "E";
        QTest::newRow("AU") << "AU" << "E";
    }
    void generatedRecord()
    {
        QFETCH(QString, region);
        QFETCH(QString, rating);
        AppSettings().SetRegion(region);
        const QString path = File(QStringLiteral("Rock pools.mp4"));
        // The title is left empty and the description filled, so the record has to fall back to
        // the file name for the title and still read the description from the file.
        VideoFileProperties::Write(path, QString(), QStringLiteral("Low tide"));
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = TestSupport::Run(page->GenerateUploadVideoFromStorageFile(path));
        QVERIFY(video);
        QCOMPARE(video->Rating(), rating);
        QCOMPARE(video->Title(), QStringLiteral("Rock pools.mp4"));
        QCOMPARE(video->Description(), QStringLiteral("Low tide"));
        QCOMPARE(video->Size(), quint64(QFileInfo(path).size()));
        // Milliseconds, as the upload services fill it when they rebuild the queue.
        QVERIFY(video->Duration() >= 1900 && video->Duration() <= 2200);
        QVERIFY(!video->Thumbnail().isEmpty());
        // A path with no file gives a null record, which callers have to check for.
        QVERIFY(!TestSupport::Run(page->GenerateUploadVideoFromStorageFile(_files->filePath(QStringLiteral("none.mp4")))));
    }

    void picker_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("messages");
        // Picked files go to the front one by one, so new2.wmv, picked last, ends up first. The
        // queued one is skipped with a message and does not hold up the others.
        QTest::newRow("one already queued") << QStringList{"queued.mp4", "new1.mp4", "new2.wmv"}
                                            << QStringList{"new2.wmv", "new1.mp4", "queued.mp4"}
                                            << QStringList{"The video file 'queued.mp4' is already on the uploads list."};
        QTest::newRow("cancelled") << QStringList() << QStringList{"queued.mp4"} << QStringList();
        // The filter lists lower-case extensions, yet a file named in upper case is accepted and
        // keeps its name.
        QTest::newRow("upper-case extension") << QStringList{"X.MP4"} << QStringList{"X.MP4", "queued.mp4"}
                                              << QStringList();
    }
    void picker()
    {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, messages);
        Recording(QStringLiteral("queued.mp4"));
        UploadPage* page = Arrive();
        QVERIFY(page);
        QStringList paths;
        for (const QString& name : picked)
            paths.append(name == QLatin1String("queued.mp4") ? QDir(UploadServices::RecordingsFolderPath()).filePath(name)
                                                             : File(name));
        _picker->Answers.append(paths);
        // Lines up one Close for each message the row expects.
        for (int i = 0; i < messages.size(); ++i)
            _dialogs->Answer(QStringLiteral("Close"));
        // Arrival has just written this file. With it gone, a later list can only come from the
        // picker run, and a cancelled picker has to leave it absent.
        QFile::remove(UploadServices::UploadsListPath(Teacher()));

        TestSupport::Run(page->AddFromStorageAsync());

        QCOMPARE(_picker->Pickers.size(), 1);
        const FakeFileOpenPicker::Shown& shown = _picker->Pickers.first();
        QCOMPARE(shown.ViewMode, PickerViewMode::Thumbnail);
        QCOMPARE(shown.SuggestedStartLocation, PickerLocationId::VideosLibrary);
        QCOMPARE(shown.CommitButtonText, QStringLiteral("Select"));
        QCOMPARE(shown.FileTypeFilter, (QStringList{".wmv", ".mp4"}));
        QVERIFY(shown.Multiple);
        QCOMPARE(QueuedNames(), expected);
        QStringList texts;
        for (const ShownDialog& message : Messages()) {
            QCOMPARE(message.Title, QStringLiteral("Already added"));
            texts.append(message.Text);
        }
        QCOMPARE(texts, messages);
        QCOMPARE(ListFileNames(), picked.isEmpty() ? QStringList() : expected);
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(!page->HasEmptyUploadVideosList());
    }

    void drop_data()
    {
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        const QString yes = UploadPage::DRAG_ACCEPTED_CAPTION;
        const QString no = UploadPage::DRAG_REFUSED_CAPTION;
        // Accepting a drag takes one usable item, as the row with two new files and a queued one
        // shows. Refused items among accepted ones are left out without a message.
        QTest::newRow("upper-case .MP4") << QStringList{"Big.MP4"} << true << yes << QStringList{"Big.MP4", "queued.mp4"};
        QTest::newRow("a text file") << QStringList{"notes.txt"} << false << no << QStringList{"queued.mp4"};
        // The slash at the end tells the test to make a folder. Its name ends in .mp4, so a check
        // of the extension alone would let it in.
        QTest::newRow("a folder") << QStringList{"folder.mp4/"} << false << no << QStringList{"queued.mp4"};
        QTest::newRow("a web address") << QStringList{"http://127.0.0.1/clip.mp4"} << false << no
                                       << QStringList{"queued.mp4"};
        QTest::newRow("a queued file") << QStringList{"queued.mp4"} << false << no << QStringList{"queued.mp4"};
        QTest::newRow("two new and one queued") << QStringList{"queued.mp4", "a.mp4", "b.wmv"} << true << yes
                                                << QStringList{"b.wmv", "a.mp4", "queued.mp4"};
        // Paths are compared with their case. This row needs a file system that does so too, since
        // both files lie in the same folder.
        QTest::newRow("a name differing only in case") << QStringList{"Queued.mp4"} << true << yes
                                                       << QStringList{"Queued.mp4", "queued.mp4"};
        // The link has a new name but leads to the queued file, so duplicates are judged by the
        // file a path resolves to.
        QTest::newRow("a link to a queued file") << QStringList{"link-to-queued.mp4"} << false << no
                                                 << QStringList{"queued.mp4"};
    }
    void drop()
    {
        QFETCH(QStringList, dragged);
        QFETCH(bool, accepted);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        const QString queued = File(QStringLiteral("queued.mp4"));
        WriteListFile({queued});
        UploadPage* page = Arrive();
        QVERIFY(page);
        QStringList items;
        for (const QString& name : dragged) {
            if (name.startsWith(QLatin1String("http")) || name == QLatin1String("queued.mp4")) {
                items.append(name == QLatin1String("queued.mp4") ? queued : name);
            } else if (name.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(_files->filePath(name));
                // The slash is cut off, so the page sees a path like that of an ordinary video.
                items.append(_files->filePath(name.chopped(1)));
            } else if (name.startsWith(QLatin1String("link-to"))) {
                QVERIFY(QFile::link(queued, _files->filePath(name)));
                items.append(_files->filePath(name));
            } else if (name.endsWith(QLatin1String(".txt"))) {
                QFile text(_files->filePath(name));
                QVERIFY(text.open(QIODevice::WriteOnly));
                text.write("notes");
                items.append(text.fileName());
            } else {
                items.append(File(name));
            }
        }
        const QList<QUrl> urls = Urls(items);

        // The answer and the caption have to agree, and leaving clears the caption so that it does
        // not linger after the drag.
        QCOMPARE(page->gridRoot_DragOver(urls), accepted);
        QCOMPARE(page->DragCaption(), caption);
        page->gridRoot_DragLeave();
        QCOMPARE(page->DragCaption(), QString());
        // The drop is made even in rows where the drag was refused, so DropAsync has to filter the
        // items itself and cannot rely on DragOver.
        TestSupport::Run(page->DropAsync(urls));

        QCOMPARE(QueuedNames(), expected);
        QVERIFY(Messages().isEmpty());
        // What was added is in the list file at once.
        QCOMPARE(ListFileNames(), expected);
    }

    void previewAndRemove()
    {
        const QString kept = File(QStringLiteral("kept.mp4"));
        const QString shown = File(QStringLiteral("shown.mp4"));
        WriteListFile({kept, shown});
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = Entry(QStringLiteral("shown.mp4"));
        // Clicking an entry loads its file into the preview, which the next step needs: removing
        // the video on show also has to unload it.
        page->listviewUploadVideosList_ItemClick(video.get());
        QVERIFY(page->HasVideoLoaded());
        QCOMPARE(page->Preview()->source(), QUrl::fromLocalFile(shown));

        TestSupport::Run(page->RemoveFromListAsync(video));
        QVERIFY(!page->HasVideoLoaded());
        QVERIFY(page->Preview()->source().isEmpty());
        QCOMPARE(QueuedNames(), QStringList{"kept.mp4"});
        QCOMPARE(ListFileNames(), QStringList{"kept.mp4"});
        // Removing takes the entry off the queue and the list file only; the video stays on disk,
        // unlike with DeleteAsync.
        QVERIFY(QFileInfo::exists(shown));

        // A file that cannot be opened shows nothing.
        QFile::remove(kept);
        page->listviewUploadVideosList_ItemClick(Entry(QStringLiteral("kept.mp4")).get());
        QVERIFY(!page->HasVideoLoaded());
        // An entry whose file is gone can still be removed, and taking out the last one raises the
        // empty-list flag.
        TestSupport::Run(page->RemoveFromListAsync(Entry(QStringLiteral("kept.mp4"))));
        QVERIFY(page->HasEmptyUploadVideosList());
    }

    // Only Yes removes the entry. In the last row the file is gone beforehand, so the deletion
    // fails and is reported, but the entry leaves the list all the same.
    void deleting_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("goneBefore");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("failure");
        QTest::newRow("Yes") << "Yes" << false << true << QString();
        QTest::newRow("No") << "No" << false << false << QString();
        QTest::newRow("Escape") << "" << false << false << QString();
        QTest::newRow("file already gone") << "Yes" << true << true << "Permanent deletion failed";
    }
    void deleting()
    {
        QFETCH(QString, answer);
        QFETCH(bool, goneBefore);
        QFETCH(bool, removed);
        QFETCH(QString, failure);
        const QString path = File(QStringLiteral("Excursion.mp4"));
        // The title inside the file differs from its name, so the question must show 'Excursion'
        // and not 'Excursion.mp4'.
        VideoFileProperties::Write(path, QStringLiteral("Excursion"), QString());
        WriteListFile({path});
        UploadPage* page = Arrive();
        QVERIFY(page);
        if (goneBefore)
            QVERIFY(QFile::remove(path));
        _dialogs->Answer(answer);
        // A second answer for the failure message. In rows without a failure no second message
        // appears, so it is not used.
        _dialogs->Answer(QStringLiteral("Close"));
        TestSupport::Run(page->DeleteAsync(Queue().at(0)));

        const ShownDialog question = _dialogs->Shown().first();
        QCOMPARE(question.Title, QStringLiteral("Delete 'Excursion'"));
        QCOMPARE(question.Text, QStringLiteral("Would you also like to permanently delete the video 'Excursion'?\n"
                                               "Deleted videos cannot be recovered."));
        QCOMPARE(question.Buttons, (QStringList{"Yes", "No"}));
        QCOMPARE(Queue().isEmpty(), removed);
        QCOMPARE(page->HasEmptyUploadVideosList(), removed);
        QCOMPARE(ListFileNames().isEmpty(), removed);
        QCOMPARE(QFileInfo::exists(path), !removed);
        // The question is itself a message box, so one message is the normal count and a failure
        // makes it two.
        QCOMPARE(Messages().size(), failure.isEmpty() ? 1 : 2);
        if (!failure.isEmpty()) {
            QCOMPARE(Messages().at(1).Title, failure);
            QCOMPARE(Messages().at(1).Text,
                     QStringLiteral("Failed to delete the video. Please check that you have permission to delete this file."));
        }
    }

    void editedRatingSurvivesRestart()
    {
        WriteListFile({File(QStringLiteral("clip.mp4"))});
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = Queue().at(0);
        // The result is kept and not waited for yet, because the dialog has to be filled in and
        // clicked while the call is still open. It is awaited after the click.
        auto editing = page->EditDescriptionAsync(video);
        QVERIFY(_dialogs->WaitForCount(1));
        auto* dialog = qobject_cast<EditDescriptionContentDialog*>(_dialogs->Shown().first().Dialog.data());
        QVERIFY(dialog);
        QCOMPARE(dialog->Title(), QStringLiteral("Edit description"));
        QCOMPARE(dialog->PrimaryButtonText(), QStringLiteral("Save"));
        dialog->SetVideoTitle(QStringLiteral("Rock pools"));
        QVERIFY(dialog->RatingCodes().size() > 1);
        const QString rating = dialog->RatingCodes().last();
        // The entry starts as PG from WriteListFile. If the last code were the same, finding it
        // again after the restart would prove nothing.
        QVERIFY(rating != video->Rating());
        dialog->selectRatingAt(int(dialog->RatingCodes().size()) - 1);
        dialog->Click(ContentDialogButton::Primary);
        TestSupport::Run(std::move(editing));
        QCOMPARE(video->Rating(), rating);
        // Polls because the title may reach the file a little after the dialog's call has
        // finished.
        QTRY_COMPARE(VideoFileProperties::Read(video->Path()).Title, QStringLiteral("Rock pools"));

        // Empties the queue in memory, so the rating and title checked next have to come from what
        // was stored.
        Restart();
        QCOMPARE(Queue().size(), 1);
        QCOMPARE(Queue().at(0)->Rating(), rating);
        QCOMPARE(Queue().at(0)->Title(), QStringLiteral("Rock pools"));
    }

    void cameraItemOpensTheCameraPage()
    {
        // A second frame becomes the window's content, apart from the frame holding the upload
        // page, so the test can tell which of the two was navigated.
        FakeWindowHost window;
        WindowHost::SetCurrent(&window);
        auto* root = new Frame();
        window.SetContent(root);
        QStringList failed;
        root->NavigationFailed.Subscribe(this, [&failed](Frame*, NavigationFailedEventArgs& e) {
            failed.append(e.SourcePageTypeName);
            e.Handled = true;
        });
        QStringList navigated;
        root->Navigated.Subscribe(this, [&navigated](Frame*, const NavigationEventArgs& e) {
            navigated.append(e.SourcePageTypeName());
        });
        UploadPage* page = Arrive();
        QVERIFY(page);
        // The camera page is its own work: while it is not registered the navigation fails
        // by its name, once registered it is shown in the root frame, not the page's own.
        if (!PageRegistry::Find(QStringLiteral("CameraPage"))) {
            page->menuflyoutitemFromCamera_Click();
            QCOMPARE(failed, QStringList{"CameraPage"});
            QVERIFY(navigated.isEmpty());
        } else {
            page->menuflyoutitemFromCamera_Click();
            QCOMPARE(navigated, QStringList{"CameraPage"});
        }
        // Whichever branch ran, the upload page must still be showing in its own frame.
        QCOMPARE(_frame->Content(), page);
        // The window is a local variable, so the host must stop pointing to it before the function
        // returns.
        WindowHost::SetCurrent(nullptr);
    }

    // GB in either case is sent as UK, and other regions go unchanged. The rating goes as a
    // number: PG is 3 in both GB and AU, 12A is 4 and R13 is 8.
    void sessionRequest_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<int>("ratingId");
        QTest::newRow("gb") << "gb" << "UK" << "PG" << 3;
        QTest::newRow("GB") << "GB" << "UK" << "12A" << 4;
        QTest::newRow("AU") << "AU" << "AU" << "PG" << 3;
        QTest::newRow("NZ") << "NZ" << "NZ" << "R13" << 8;
    }
    void sessionRequest()
    {
        QFETCH(QString, region);
        QFETCH(QString, sent);
        QFETCH(QString, rating);
        QFETCH(int, ratingId);
        // A region stored in lower case has the upload address of its upper-case form.
        auto urls = std::make_shared<Config::RegionMap>(*Config::UploadApiUrls());
        urls->insert(QStringLiteral("gb"), urls->value(QStringLiteral("GB")));
        // The map applies to the whole process, which is why a changed copy is set here and
        // withdrawn with nullptr at the end.
        Config::SetUploadApiUrls(urls);
        AppSettings().SetRegion(region);
        WriteListFile({File(QStringLiteral("Excursion.mp4"))});
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = Queue().at(0);
        // Set on the entry before the dialog opens, so the number sent shows that the dialog kept
        // the entry's own rating.
        video->SetRating(rating);
        StartUpload(page, video);
        QTRY_VERIFY(video->HasUploadSucceeded());
        const QJsonObject metadata = SessionMetadata();
        QCOMPARE(metadata.value("Region").toString(), sent);
        QCOMPARE(metadata.value("RatingId").toInt(), ratingId);
        QCOMPARE(metadata.value("Username").toString(), Teacher());
        QCOMPARE(QUuid::fromString(metadata.value("CustomerId").toString()), DialogTestBed::SCHOOL);
        QCOMPARE(metadata.value("FileExtension").toString(), QStringLiteral(".mp4"));
        QCOMPARE(metadata.value("Title").toString(), QStringLiteral("Excursion.mp4"));
        QCOMPARE(metadata.value("Origin").toString(), QStringLiteral("WINDOWS_APP"));
        Config::SetUploadApiUrls(nullptr);
    }
    void dialogClosedWithoutPrimarySendsNothing()
    {
        WriteListFile({File(QStringLiteral("clip.mp4"))});
        UploadPage* page = Arrive();
        QVERIFY(page);
        _dialogs->Answer(QStringLiteral("Secondary"));
        TestSupport::Run(page->UploadAsync(Queue().at(0)));
        QCOMPARE(_dialogs->Shown().first().Title, QStringLiteral("Edit description and Upload"));
        QCOMPARE(_dialogs->Shown().first().Buttons.first(), QStringLiteral("Save and Upload"));
        // Gives an upload started by mistake time to reach the service before the calls are
        // counted.
        QTest::qWait(50);
        QCOMPARE(Sessions(), 0);
        QVERIFY(!Queue().at(0)->IsBeingUploaded());
    }

    void completedUploadSurvivesRestart()
    {
        const QString path = File(QStringLiteral("clip.mp4"));
        WriteListFile({path});
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = Queue().at(0);
        StartUpload(page, video);
        QTRY_VERIFY(video->HasUploadSucceeded());
        QVERIFY(!video->IsBeingUploaded());
        // Progress goes back to zero on success as well, so a finished upload is known by
        // HasUploadSucceeded and not by a progress of 1.
        QCOMPARE(video->UploadProgress(), 0.0);
        QVERIFY(!Joined().isEmpty());
        // Byte for byte against the file as it is now, after the dialog has saved into it, so
        // chunks lost, doubled or out of order would show.
        QVERIFY(Joined() == Bytes(path));
        QCOMPARE(Messages().size(), 0);
        // The entry's flag can be set before the list file is rewritten, so the file is polled.
        // The restart below depends on that write.
        QTRY_VERIFY(!ListFile().isEmpty() && ListFile().first().value("HasUploadSucceeded").toBool());

        Restart();
        QCOMPARE(Queue().size(), 1);
        QVERIFY(Queue().at(0)->HasUploadSucceeded());
    }

    // The mended fault: the dialog writes the title into the file, which grows; the session is
    // told the size the file has when it is asked for, and gets exactly that many bytes.
    void grownTitleSendsTheNewSize()
    {
        const QString path = File(QStringLiteral("clip.mp4"));
        WriteListFile({path});
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = Queue().at(0);
        // Taken before the dialog saves, to prove further down that the file really grew.
        const quint64 queuedSize = video->Size();
        auto starting = page->UploadAsync(video);
        QVERIFY(_dialogs->WaitForCount(1));
        auto* dialog = qobject_cast<EditDescriptionContentDialog*>(_dialogs->Shown().first().Dialog.data());
        QVERIFY(dialog);
        // Long texts are used so that the file has to grow; with short ones the old and new sizes
        // might be equal and the test would show nothing.
        dialog->SetVideoTitle(QString(4000, QLatin1Char('T')));
        dialog->SetDescription(QString(4000, QLatin1Char('D')));
        dialog->Click(ContentDialogButton::Primary);
        TestSupport::Run(std::move(starting));
        QTRY_VERIFY(video->HasUploadSucceeded());
        const qint64 size = QFileInfo(path).size();
        QVERIFY(quint64(size) > queuedSize);
        QCOMPARE(SessionMetadata().value("Size").toInteger(), size);
        // The queue entry must follow the new size too, not just the session request.
        QCOMPARE(video->Size(), quint64(size));
        QVERIFY(Joined() == Bytes(path));
    }

    void stoppedHalfway()
    {
        WriteListFile({File(QStringLiteral("big.mp4"), QStringLiteral("big"))});
        UploadPage* page = Arrive();
        QVERIFY(page);
        // Real time-outs: a chunk held back must not look like a lost one.
        Timing::SetScale(1.0);
        // Slows the dozen or so chunks enough for the test to catch the progress strictly between
        // 0 and 1 and stop there.
        Uploads().SetChunkDelay(150ms);
        const auto video = Queue().at(0);
        StartUpload(page, video);
        QVERIFY(video->IsBeingUploaded());
        QTRY_VERIFY(video->UploadProgress() > 0.0);
        QVERIFY(video->UploadProgress() < 1.0);
        video->StopUploadCommand()->Execute();
        QTRY_VERIFY(!video->IsBeingUploaded());
        // Twice the chunk delay, so chunks already on their way are in the count taken next.
        QTest::qWait(300);
        const qsizetype chunksAtStop = ChunkCalls();
        QVERIFY(!video->HasUploadSucceeded());
        QCOMPARE(video->UploadProgress(), 0.0);
        // Once the upload has ended its cancel source is disposed of, so code holding the entry
        // must not cancel through it again.
        QVERIFY(video->CancelTokenSource()->IsDisposed());
        // Four chunk delays: an upload still running would add calls in that time and the two
        // counts would differ.
        QTest::qWait(600);
        QCOMPARE(ChunkCalls(), chunksAtStop);
        QVERIFY(!AnySessionComplete());
        QVERIFY(Messages().isEmpty());
        QCOMPARE(ListFile().size(), 1);
        QVERIFY(!ListFile().first().value("HasUploadSucceeded").toBool());
    }

    void stoppedDuringTheSessionRequest()
    {
        WriteListFile({File(QStringLiteral("clip.mp4"))});
        UploadPage* page = Arrive();
        QVERIFY(page);
        // Holds the session's answer back for 800 ms, which leaves time to stop the upload after
        // the request is logged but before a session is known to the page.
        _bed->Service().Fault(FakeFamily::UploadApi, "POST", QStringLiteral("/v1/upload"), FakeFault::Delay(800ms));
        const auto video = Queue().at(0);
        _dialogs->Answer(QStringLiteral("Primary"));
        auto starting = page->UploadAsync(video);
        // Waits until the service has seen the request, so that the stop falls during it and not
        // before it.
        QTRY_COMPARE(Sessions(), 1);
        QVERIFY(video->IsBeingUploaded());
        UploadPage::StopUpload(video);
        TestSupport::Run(std::move(starting));
        QVERIFY(!video->IsBeingUploaded());
        QVERIFY(!video->HasUploadSucceeded());
        QCOMPARE(video->UploadProgress(), 0.0);
        // Longer than the 800 ms delay, so the late answer has had time to arrive, and it must not
        // set off any chunks.
        QTest::qWait(1000);
        QCOMPARE(ChunkCalls(), 0);
        QVERIFY(Messages().isEmpty());
    }

    // Two texts are told apart: one for uploads that never got going and one for those that failed
    // while sending. One session request is expected in each row, even with the file deleted.
    void failures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sessions");
        QTest::newRow("file deleted after queueing") << "deleted" << UploadPage::UPLOAD_START_FAILED_TEXT << 1;
        QTest::newRow("session refused") << "refused" << UploadPage::UPLOAD_START_FAILED_TEXT << 1;
        QTest::newRow("a chunk failing five times") << "chunk" << UploadPage::UPLOAD_FAILED_TEXT << 1;
    }
    void failures()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(int, sessions);
        const QString path = File(QStringLiteral("clip.mp4"));
        WriteListFile({path});
        UploadPage* page = Arrive();
        QVERIFY(page);
        const auto video = Queue().at(0);
        if (how == QLatin1String("deleted"))
            QVERIFY(QFile::remove(path));
        if (how == QLatin1String("refused"))
            _bed->Service().Fault(FakeFamily::UploadApi, "POST", QStringLiteral("/v1/upload"), FakeFault::Status(500));
        // Refuses the first chunk five times. The page gives up after the fifth refusal, which the
        // count at the end confirms.
        if (how == QLatin1String("chunk"))
            Uploads().FailChunk(0, 5);
        auto starting = page->UploadAsync(video);
        QVERIFY(_dialogs->WaitForCount(1));
        auto* dialog = qobject_cast<EditDescriptionContentDialog*>(_dialogs->Shown().first().Dialog.data());
        QVERIFY(dialog);
        // A file gone has no title to show: the user types one (and is told that it could not
        // be written into the file).
        dialog->SetVideoTitle(QStringLiteral("Excursion"));
        // Two answers cover the longest case, the deleted file: one for the title that could not
        // be written, one for the failed start.
        _dialogs->Answer(QStringLiteral("Close"));
        _dialogs->Answer(QStringLiteral("Close"));
        dialog->Click(ContentDialogButton::Primary);
        TestSupport::Run(std::move(starting));
        // Picks out the upload's own failure by its title, because the deleted file brings another
        // message that must not be counted with it.
        const auto oops = [this] {
            QList<ShownDialog> shown;
            for (const ShownDialog& message : Messages())
                if (message.Title == QLatin1String("Oops!"))
                    shown.append(message);
            return shown;
        };
        QTRY_COMPARE(oops().size(), 1);
        QCOMPARE(oops().first().Text, message);
        QCOMPARE(Messages().size(), how == QLatin1String("deleted") ? 2 : 1);
        QCOMPARE(Sessions(), qsizetype(sessions));
        // The message can appear before the upload has finished clearing up, so the flag is
        // polled.
        QTRY_VERIFY(!video->IsBeingUploaded());
        QVERIFY(!video->HasUploadSucceeded());
        QCOMPARE(video->UploadProgress(), 0.0);
        if (how == QLatin1String("chunk"))
            QCOMPARE(Uploads().RefusedChunkCalls(0), 5);
    }

    void twoUploadsOneStopped()
    {
        const QString first = File(QStringLiteral("first.mp4"), QStringLiteral("big"));
        const QString second = File(QStringLiteral("second.mp4"), QStringLiteral("big"));
        WriteListFile({first, second});
        UploadPage* page = Arrive();
        QVERIFY(page);
        Timing::SetScale(1.0);
        Uploads().SetChunkDelay(100ms);
        // Entries are looked up by name, so the test does not depend on their order in the queue.
        const auto stopped = Entry(QStringLiteral("first.mp4"));
        const auto completed = Entry(QStringLiteral("second.mp4"));
        StartUpload(page, stopped);
        // The second upload starts while the first is running, so stopping one has to leave the
        // other's cancel source alone.
        StartUpload(page, completed);
        QTRY_VERIFY(stopped->UploadProgress() > 0.0);
        UploadPage::StopUpload(stopped);
        QTRY_VERIFY(!stopped->IsBeingUploaded());
        QVERIFY(completed->IsBeingUploaded());
        // Waits up to 15 seconds instead of QTRY_VERIFY's usual five, because the large clip's
        // chunks are held back in real time.
        QTRY_VERIFY_WITH_TIMEOUT(completed->HasUploadSucceeded(), 15000);
        QVERIFY(!stopped->HasUploadSucceeded());
        QVERIFY(Messages().isEmpty());
        QTRY_COMPARE(ListFile().size(), 2);
        // Each line is checked by its path: true for second.mp4 and false for first.mp4, so saving
        // one result must not overwrite the other.
        for (const QJsonObject& entry : ListFile())
            QCOMPARE(entry.value("HasUploadSucceeded").toBool(), entry.value("Path").toString() == completed->Path());
    }

    // Uploads outlive the page; the sign-out cancels them without a word.
    void signOutDuringAnUpload()
    {
        FakeWindowHost window;
        WindowHost::SetCurrent(&window);
        WriteListFile({File(QStringLiteral("big.mp4"), QStringLiteral("big"))});
        UploadPage* page = Arrive();
        QVERIFY(page);
        // Real time-outs: a chunk held back must not look like a lost one.
        Timing::SetScale(1.0);
        Uploads().SetChunkDelay(150ms);
        const auto video = Queue().at(0);
        StartUpload(page, video);
        QTRY_VERIFY(video->UploadProgress() > 0.0);
        // A QPointer turns null when its object is deleted, which proves that the page is really
        // gone while its upload goes on.
        QPointer<UploadPage> shown = page;
        _frame.reset();
        QVERIFY(!shown);
        // With the page gone, the sign-out itself has to find the running uploads and cancel them.
        // The test's shared pointer keeps the entry readable after the queue is emptied.
        TestSupport::Run(App::NotifyUserLoggedOut());
        QTRY_VERIFY(!video->IsBeingUploaded());
        QVERIFY(Queue().isEmpty());
        // Chunks already on their way may still arrive; none is sent after them.
        QTest::qWait(300);
        const qsizetype chunksAtSignOut = ChunkCalls();
        QTest::qWait(600);
        QCOMPARE(ChunkCalls(), chunksAtSignOut);
        QVERIFY(Messages().isEmpty());
        QVERIFY(!AnySessionComplete());
        WindowHost::SetCurrent(nullptr);
        _frame = std::make_unique<Frame>();
    }
};

// Supplies main with the Qt application whose event loop the pages, dialogs and waits depend on.
QTEST_MAIN(TestUploadPage)
#include "tst_UploadPage.moc"

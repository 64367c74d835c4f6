// The edit-description dialog through its object, on MP4 and WMV files the test makes: what it
// reads from the file, the ratings it offers, what "Save" writes into the record and the file,
// and that a file it cannot rewrite, or a rewrite that fails part-way, leaves the user's video
// exactly as it was.
#include "components/dialogs/EditDescriptionContentDialog.h"
#include "core/Settings.h"
#include "platform/media/VideoFileProperties.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using TestSupport::Run;

namespace {

// MakeClip splices these codec arguments into its ffmpeg command. The container is not named here:
// ffmpeg picks it from the extension of the output path, so each list belongs with its own
// extension.
const QStringList MP4 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"};
const QStringList WMV = {"-c:v", "wmv2", "-c:a", "wmav2"};
// Marks a run of this same executable as the one-save child: saveFailingPartWay passes it as the
// first argument and main looks for it before anything else.
const char* SAVE_CHILD = "--save-video-file-properties";

// Encodes two seconds of generated picture and tone. Any failure ends the whole run through
// qFatal, since every test that copies a clip depends on it.
void MakeClip(const QString& path, const QStringList& codecs)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x90:rate=10",
                             "-f", "lavfi", "-i", "sine=frequency=440:duration=2"} +
                     codecs + QStringList{"-shortest", path});
    // waitForFinished is also false when ffmpeg could not start or ran past 60 seconds, so it is
    // asked before the exit code, which means something only for a process that ended.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        qFatal("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
}

// A file that cannot be opened gives an empty array, so a clip that vanished during a save
// compares unequal to the bytes read before it.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Most tests take the same path: Clip puts a video in the folder, Upload makes a record for it,
// ShowAsync opens the dialog, the test edits and clicks, and Run collects the result. After that
// the record, the file's tags or bytes, the messages and the folder's entries are compared.
class TestEditDescriptionContentDialog : public QObject
{
    Q_OBJECT

private:
    // Holds the two encoded clips for the life of the test object. Tests work on copies, so
    // encoding happens once and one test's save cannot reach another's input.
    QTemporaryDir _clips;
    // Replaced before each test, so that FolderEntries sees only what the current test and its
    // save left behind.
    std::unique_ptr<QTemporaryDir> _folder;
    std::unique_ptr<DialogTestBed> _bed;
    std::unique_ptr<DialogRecorder> _dialogs;

    // A fresh copy of the made clip of that kind ("mp4", "wmv"), named "Excursion.<kind>".
    QString Clip(const QString& kind, const QString& title = {}, const QString& subtitle = {})
    {
        const QString path = _folder->filePath(QStringLiteral("Excursion.") + kind);
        // QFile::copy refuses to overwrite, so a copy already at this path has to go first.
        QFile::remove(path);
        if (!QFile::copy(_clips.filePath(QStringLiteral("clip.") + kind), path))
            qFatal("could not copy the clip");
        // Sets the mode outright, so the copy starts out writable by its owner whatever mode came
        // with it. The tag write below needs that, and readOnlyFile takes the right away
        // afterwards.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // With both texts empty the clip is left as ffmpeg made it, which is what the "without
        // tags" rows need. With one text given, the other is written as empty.
        if (!title.isEmpty() || !subtitle.isEmpty())
            VideoFileProperties::Write(path, title, subtitle);
        return path;
    }

    // The record's texts differ from the tags the tests put in files and from what they type into
    // the dialog. A check can therefore tell a value read from the file from one taken from the
    // record, and a changed record from an untouched one.
    std::shared_ptr<UploadVideo> Upload(const QString& path, const QString& rating = QStringLiteral("PG"))
    {
        auto upload = std::make_shared<UploadVideo>();
        upload->SetPath(path);
        upload->SetTitle(QStringLiteral("Old title"));
        upload->SetDescription(QStringLiteral("Old description"));
        upload->SetRating(rating);
        return upload;
    }

    // The allowed rating helps decide which codes the dialog offers: in the ratings rows, 7 in
    // region AU gives four codes and 1 in region GB gives none.
    UserLoginDetail User(qint32 allowedRating = 7)
    {
        UserLoginDetail detail = _bed->Teacher();
        detail.User->SetAllowedRating(allowedRating);
        return detail;
    }

    // The message dialogs shown (the recorder also sees the dialog itself).
    QList<ShownDialog> Messages() const
    {
        QList<ShownDialog> messages;
        for (const ShownDialog& shown : _dialogs->Shown())
            if (shown.Kind == DialogKind::Message)
                messages.append(shown);
        return messages;
    }

    QStringList FolderEntries() const
    {
        // Hidden entries are listed too, so a temporary file with a leading dot left behind by a
        // rewrite would also be seen.
        return QDir(_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        MakeClip(_clips.filePath(QStringLiteral("clip.mp4")), MP4);
        MakeClip(_clips.filePath(QStringLiteral("clip.wmv")), WMV);
    }
    void init()
    {
        // Qt Test calls init before each data row as well, so rows of one test do not share a
        // folder, a bed or recorded dialogs.
        _folder = std::make_unique<QTemporaryDir>();
        _bed = std::make_unique<DialogTestBed>();
        _dialogs = std::make_unique<DialogRecorder>();
    }
    void cleanup()
    {
        // Releases in the reverse of init's order, so the recorder, made last, never outlives the
        // bed.
        _dialogs.reset();
        _bed.reset();
        _folder.reset();
    }

    void reading_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownDescription");
        for (const QString kind : {"mp4", "wmv"}) {
            QTest::addRow("%s with tags", qPrintable(kind)) << kind << "Rock pools" << "Low tide at the bay"
                                                            << "Rock pools" << "Low tide at the bay";
            QTest::addRow("%s without a title", qPrintable(kind))
                << kind << "" << "Low tide" << "Excursion." + kind << "Low tide";
            QTest::addRow("%s without tags", qPrintable(kind)) << kind << "" << "" << "Excursion." + kind << "";
        }
        // A file that cannot be read as a video still opens the dialog, but with an empty title:
        // the file name is used only for a readable video that lacks one.
        QTest::newRow("not a video") << "txt" << "" << "" << "" << "";
        QTest::newRow("missing file") << "missing" << "" << "" << "" << "";
    }
    void reading()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownDescription);
        QString path = _folder->filePath(QStringLiteral("Excursion.") + kind);
        if (kind == QLatin1String("txt")) {
            // The file object ends with this block, which flushes and closes it, so the text is on
            // disk before the dialog reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a video at all");
        } else if (kind != QLatin1String("missing")) {
            path = Clip(kind, title, subtitle);
        }
        EditDescriptionContentDialog dialog(_bed->Context());
        // The result is not ready until the dialog closes, so it is kept here while the test
        // drives the dialog. QTRY_VERIFY runs the event loop until the dialog has opened.
        auto showing = dialog.ShowAsync(Upload(path), User(), false);
        QTRY_VERIFY(dialog.IsOpen());
        // The record says "Old title", so these two comparisons also prove that the shown texts
        // come from the file and not from the record.
        QCOMPARE(dialog.VideoTitle(), shownTitle);
        QCOMPARE(dialog.Description(), shownDescription);
        dialog.Hide();
        QCOMPARE(Run(std::move(showing)), ContentDialogResult::None);
    }

    void ratings_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("recordRating");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("selected");
        // The order counts as well as the content: the first code is the fallback, and
        // SelectedRatingIndex is compared with a position in this list.
        const QStringList au7{"Exempt", "G", "PG", "M"};
        QTest::newRow("the record's rating") << "AU" << 7 << "PG" << au7 << "PG";
        // The match ignores case and gives the offered spelling: a record with "pg" selects "PG",
        // and saving writes "PG" back.
        QTest::newRow("in another case") << "AU" << 7 << "pg" << au7 << "PG";
        // A rating outside the offered list, or none at all, falls back to the first code,
        // "Exempt".
        QTest::newRow("not offered") << "AU" << 7 << "R18+" << au7 << "Exempt";
        QTest::newRow("no rating") << "AU" << 7 << "" << au7 << "Exempt";
        QTest::newRow("nothing offered") << "GB" << 1 << "PG" << QStringList() << "";
    }
    void ratings()
    {
        QFETCH(QString, region);
        QFETCH(int, allowed);
        QFETCH(QString, recordRating);
        QFETCH(QStringList, offered);
        QFETCH(QString, selected);
        // Set before the dialog is made, because the region and the user's allowed rating together
        // decide the codes.
        _bed->Services().AppSettings().SetRegion(region);
        const QString path = Clip(QStringLiteral("mp4"));
        auto upload = Upload(path, recordRating);
        EditDescriptionContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(upload, User(allowed), false);
        QTRY_VERIFY(dialog.IsOpen());
        QCOMPARE(dialog.RatingCodes(), offered);
        QCOMPARE(dialog.Ratings()->size(), offered.size());
        QCOMPARE(dialog.SelectedRating(), selected);
        // For "PG" among the four AU codes this is 2. With nothing offered, indexOf gives -1, and
        // the dialog must report the same for no selection.
        QCOMPARE(dialog.SelectedRatingIndex(), int(offered.indexOf(selected)));
        dialog.Click(ContentDialogButton::Primary);
        QCOMPARE(Run(std::move(showing)), ContentDialogResult::Primary);
        QCOMPARE(upload->Rating(), selected);
        // Saving leaves the rating empty only when there was nothing to choose from. A record that
        // came without a rating leaves with "Exempt" if codes were offered.
        QCOMPARE(upload->Rating().isEmpty(), offered.isEmpty());
        // The title shown, the file's name, goes into the file; the rating never does.
        QTRY_COMPARE(VideoFileProperties::Read(path).Title, QStringLiteral("Excursion.mp4"));
    }

    void texts_data()
    {
        QTest::addColumn<bool>("toUpload");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("primary");
        QTest::newRow("edit") << false << "Edit description" << "Save";
        QTest::newRow("before upload") << true << "Edit description and Upload" << "Save and Upload";
    }
    void texts()
    {
        QFETCH(bool, toUpload);
        QFETCH(QString, title);
        QFETCH(QString, primary);
        EditDescriptionContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(Upload(Clip(QStringLiteral("mp4"))), User(), toUpload);
        QTRY_VERIFY(dialog.IsOpen());
        QCOMPARE(dialog.Title(), title);
        QCOMPARE(dialog.PrimaryButtonText(), primary);
        QCOMPARE(dialog.SecondaryButtonText(), QStringLiteral("Cancel"));
        // The Cancel button ends the dialog with its own result, Secondary, whereas Hide in the
        // reading test gives None.
        dialog.Click(ContentDialogButton::Secondary);
        QCOMPARE(Run(std::move(showing)), ContentDialogResult::Secondary);
    }

    void saving_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("MP4") << "mp4";
        QTest::newRow("WMV") << "wmv";
    }
    void saving()
    {
        QFETCH(QString, kind);
        // The clip starts with other tags than the ones typed below, so the checks on the file
        // cannot pass on its old content.
        const QString path = Clip(kind, QStringLiteral("Rock pools"), QStringLiteral("Low tide"));
        auto upload = Upload(path);
        EditDescriptionContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(upload, User(), false);
        QTRY_VERIFY(dialog.IsOpen());
        dialog.SetVideoTitle(QStringLiteral("Rock pools at dawn"));
        dialog.SetDescription(QStringLiteral("Crabs, anemones and a curious gull"));
        // Positions count from zero. The record came with "PG", so finding "M" in it afterwards
        // shows that the choice was carried over.
        dialog.selectRatingAt(3);
        dialog.Click(ContentDialogButton::Primary);
        QCOMPARE(Run(std::move(showing)), ContentDialogResult::Primary);
        QCOMPARE(upload->Title(), QStringLiteral("Rock pools at dawn"));
        QCOMPARE(upload->Description(), QStringLiteral("Crabs, anemones and a curious gull"));
        QCOMPARE(upload->Rating(), QStringLiteral("M"));
        // The dialog's result may arrive before the file is rewritten, so the title is polled.
        // Once it is there the subtitle can be compared directly, as the same save writes both.
        QTRY_COMPARE(VideoFileProperties::Read(path).Title, QStringLiteral("Rock pools at dawn"));
        QCOMPARE(VideoFileProperties::Read(path).Subtitle, QStringLiteral("Crabs, anemones and a curious gull"));
        // Leaves a moment for a late failure message to appear. An absence cannot be polled for,
        // because the check would pass on its first try.
        QTest::qWait(20);
        QVERIFY(Messages().isEmpty());
        // The clip must be the only entry left: a working file forgotten by the rewrite would show
        // up as a second one.
        QCOMPARE(FolderEntries(), QStringList{"Excursion." + kind});
    }

    // A blank title keeps the dialog open; "Cancel" and Escape leave record and file alone.
    void nothingWritten_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("blank title") << "blank";
        QTest::newRow("Cancel") << "Secondary";
        QTest::newRow("Escape") << "Hide";
    }
    void nothingWritten()
    {
        QFETCH(QString, how);
        const QString path = Clip(QStringLiteral("mp4"), QStringLiteral("Rock pools"), QStringLiteral("Low tide"));
        // Taken after Clip has written the tags, so the later comparison covers the dialog's
        // doings alone.
        const QByteArray before = Bytes(path);
        auto upload = Upload(path);
        EditDescriptionContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(upload, User(), true);
        QTRY_VERIFY(dialog.IsOpen());
        // Done on all three paths, so that a record or file written by mistake would differ from
        // its old state.
        dialog.SetDescription(QStringLiteral("Changed"));
        if (how == QLatin1String("blank")) {
            // Two spaces are not an empty string but still count as blank. The refused click
            // leaves the dialog open, so this path needs Hide to let the pending result finish.
            dialog.SetVideoTitle(QStringLiteral("  "));
            dialog.Click(ContentDialogButton::Primary);
            QVERIFY(dialog.IsOpen());
            dialog.Hide();
        } else if (how == QLatin1String("Secondary")) {
            dialog.Click(ContentDialogButton::Secondary);
        } else {
            dialog.Hide();
        }
        Run(std::move(showing));
        // Gives a save started by mistake time to reach the record or the file before both are
        // compared with their old state.
        QTest::qWait(50);
        QCOMPARE(upload->Title(), QStringLiteral("Old title"));
        QCOMPARE(upload->Description(), QStringLiteral("Old description"));
        QCOMPARE(upload->Rating(), QStringLiteral("PG"));
        QCOMPARE(Bytes(path), before);
        QVERIFY(Messages().isEmpty());
    }

    void readOnlyFile_data()
    {
        QTest::addColumn<bool>("toUpload");
        QTest::addColumn<QString>("text");
        QTest::newRow("edit") << false << "Failed to save description to video file properties.";
        // The second line of the message belongs only to the upload case, where the failed file
        // write does not stop what follows.
        QTest::newRow("before upload") << true
                                       << "Failed to save description to video file properties.\n"
                                          "Upload will continue with new description.";
    }
    void readOnlyFile()
    {
        QFETCH(bool, toUpload);
        QFETCH(QString, text);
        const QString path = Clip(QStringLiteral("mp4"), QStringLiteral("Rock pools"), QStringLiteral("Low tide"));
        // Has to follow Clip, which needs write access to put the tags in. From here on the owner
        // can only read.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QByteArray before = Bytes(path);
        auto upload = Upload(path);
        EditDescriptionContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(upload, User(), toUpload);
        QTRY_VERIFY(dialog.IsOpen());
        dialog.SetVideoTitle(QStringLiteral("Rock pools at dawn"));
        // Prepared before the click, so the recorder already has its answer when the failure
        // message comes up.
        _dialogs->Answer(QString());
        dialog.Click(ContentDialogButton::Primary);
        // The failed file write does not change the dialog's outcome: it still ends with Primary,
        // and the record takes the new title.
        QCOMPARE(Run(std::move(showing)), ContentDialogResult::Primary);
        QCOMPARE(upload->Title(), QStringLiteral("Rock pools at dawn"));
        QTRY_COMPARE(Messages().size(), 1);
        QCOMPARE(Messages().first().Title, QStringLiteral("Failed to save description"));
        QCOMPARE(Messages().first().Text, text);
        QCOMPARE(Bytes(path), before);
        QCOMPARE(FolderEntries(), QStringList{"Excursion.mp4"});
    }

    // A child process that may write less than the file's size stands for a full disk.
    void saveFailingPartWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("MP4") << "mp4";
        QTest::newRow("WMV") << "wmv";
    }
    void saveFailingPartWay()
    {
        QFETCH(QString, kind);
        const QString path = Clip(kind, QStringLiteral("Rock pools"), QStringLiteral("Low tide"));
        const QByteArray before = Bytes(path);
        // The limit applies to the size of a file the child writes. A clip of 100,000 bytes would
        // give 50,000, so a full rewrite of about the old size runs out half-way.
        const rlim_t limit = rlim_t(before.size() / 2);
        QProcess child;
        // The modifier runs in the child between fork and exec, so the limit binds only the child
        // and the test process can go on writing freely.
        child.setChildProcessModifier([limit] {
            // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored,
            // a setting that survives exec, it lets the write fail with an error instead, so the
            // save can handle it.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
        // With the program's own name this makes five arguments, the count main requires before it
        // acts as the child.
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(SAVE_CHILD), path, QStringLiteral("Rock pools at dawn"), QStringLiteral("x")});
        QVERIFY(child.waitForFinished(30000));
        // Checked ahead of the exit code, which has no meaning after a crash. Code 3 is main's
        // answer when the save throws.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 3);
        QCOMPARE(Bytes(path), before);
        QCOMPARE(FolderEntries(), QStringList{"Excursion." + kind});

        // The same save with room to write succeeds.
        QProcess roomy;
        // Runs with the same arguments on the same untouched file but without the limit, which
        // shows that the limit caused the failure above.
        roomy.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(SAVE_CHILD), path, QStringLiteral("Rock pools at dawn"), QStringLiteral("x")});
        QVERIFY(roomy.waitForFinished(30000));
        QCOMPARE(roomy.exitCode(), 0);
        QCOMPARE(VideoFileProperties::Read(path).Title, QStringLiteral("Rock pools at dawn"));
    }
};

int main(int argc, char** argv)
{
    // The child of saveFailingPartWay: one save, its outcome as the exit code.
    if (argc == 5 && qstrcmp(argv[1], SAVE_CHILD) == 0) {
        // The exception must not leave main, as that would abort the child and lose the exit code.
        // The parent expects exactly 0 for a finished save and 3 for one that threw.
        try {
            EditDescriptionContentDialog::SaveVideoFileProperties(QString::fromLocal8Bit(argv[2]),
                                                                  QString::fromLocal8Bit(argv[3]),
                                                                  QString::fromLocal8Bit(argv[4]));
            return 0;
        } catch (const std::exception&) {
            return 3;
        }
    }
    // Made only after the child branch, so the child saves without an application object. The
    // tests need one, because QTRY_VERIFY and the dialogs rely on its event loop.
    QGuiApplication application(argc, argv);
    TestEditDescriptionContentDialog test;
    // Done by hand because this program has its own main instead of QTEST_MAIN, which would
    // otherwise record the source path that Qt Test uses to find test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditDescriptionContentDialog.moc"

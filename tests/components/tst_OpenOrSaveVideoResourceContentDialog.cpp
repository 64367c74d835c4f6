// The resource dialog through its object against the local service, its messages answered by
// the test and the desktop's launcher replaced by a recorder: opening downloads into the
// private temporary folder and launches the file; failures, hostile types and addresses,
// saving, repeated and overlapping opens.
#include "components/dialogs/OpenOrSaveVideoResourceContentDialog.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/Errors.h"
#include "platform/ui/FakeLauncher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using TestSupport::Run;
using namespace std::chrono_literals;

namespace {

// Shows the dialog for a made-up VideoResource, clicks, and then looks for the outcome in the fake
// service's request log, the launcher's list of opened addresses, the recorded messages and the
// files in the temporary folder. The fixture, launcher and recorder are rebuilt for each row,
// while the folder outlives a row and is emptied by init(), so the counts start from zero. A
// download may still run after the dialog has closed, so cases wait for a launch or a message with
// the QTRY macros. Where nothing is expected, several cases let the event loop run briefly first,
// to give a late effect time to show.
const QString NOTES_PATH = QStringLiteral("/resources/HB1001/teacher-notes.pdf");
// Has to match, byte for byte, what the local service serves under NOTES_PATH.
const QByteArray NOTES_CONTENT = "%PDF-1.4 teacher notes of The Roman Empire";

QStringList TemporaryFiles()
{
    // Hidden files are listed too, so a leftover whose name starts with a dot would be counted.
    // The order by name lets callers compare whole lists.
    return QDir(ApplicationData::TemporaryFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestOpenOrSaveVideoResourceContentDialog : public QObject
{
    Q_OBJECT

private:
    // These three are created in this order by init() and released in the reverse order by
    // cleanup(), so the recorder and the launcher go while the service is still there.
    std::unique_ptr<FakeServiceFixture> _fixture;
    std::unique_ptr<FakeLauncher> _launcher;
    std::unique_ptr<DialogRecorder> _dialogs;

    // Needs a live _fixture, since the address is built on the service's base URL. The defaults
    // describe a resource that opens without trouble; a case changes only the part it is about.
    VideoResource Resource(const QString& ext = QStringLiteral(".pdf"), const QString& path = NOTES_PATH) const
    {
        VideoResource resource;
        resource.Id = QStringLiteral("r-1001-2");
        resource.Ext = ext;
        resource.Title = QStringLiteral("Teacher notes");
        resource.Filename = QStringLiteral("Roman Empire - teacher notes.pdf");
        resource.FileUrl = _fixture->Service().BaseUrl(FakeFamily::WebPlayer) + path;
        return resource;
    }

    QList<FakeRequest> Requests() const { return _fixture->Log().Entries(FakeFamily::WebPlayer); }

    // Shows the dialog for the resource and presses "Open"; the message that follows when
    // `failing` is dismissed.
    void Open(OpenOrSaveVideoResourceContentDialog& dialog, const VideoResource& resource, bool failing = false)
    {
        auto showing = dialog.ShowAsync(resource);
        // ShowAsync has the dialog up by the time it returns, so its buttons can be checked before
        // the event loop runs.
        QVERIFY(dialog.IsOpen());
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Open"));
        QVERIFY(dialog.IsPrimaryButtonEnabled());
        // Queued before the click, so that an answer is ready whenever the message comes up.
        if (failing)
            _dialogs->Answer(QString());
        dialog.Click(ContentDialogButton::Primary);
        QVERIFY(!dialog.IsOpen());
        // The closing clears the resource at once; the open goes on with what it took.
        QVERIFY(!dialog.HasVideoResource());
        // This ends with the showing, not with the download: a delayed download is still running
        // when Open returns, and the caller has to wait for its result.
        Run(std::move(showing));
    }

private slots:
    void init()
    {
        _fixture = std::make_unique<FakeServiceFixture>();
        FakeWebPlayerEndpoints::Install(_fixture->Service());
        _launcher = std::make_unique<FakeLauncher>();
        _dialogs = std::make_unique<DialogRecorder>();
        // Files of earlier rows or runs would otherwise be counted by TemporaryFiles().
        for (const QString& name : TemporaryFiles())
            QFile::remove(QDir(ApplicationData::TemporaryFolder()).filePath(name));
    }
    void cleanup()
    {
        _dialogs.reset();
        _launcher.reset();
        _fixture.reset();
    }

    void pages()
    {
        OpenOrSaveVideoResourceContentDialog dialog;
        auto showing = dialog.ShowAsync(Resource());
        QCOMPARE(dialog.ContentsSelectedIndex(), 0);
        QCOMPARE(QStringList({dialog.PrimaryButtonText(), dialog.SecondaryButtonText()}),
                 QStringList({"Open", "Cancel"}));
        QVERIFY(dialog.IsPrimaryButtonEnabled() && dialog.IsSecondaryButtonEnabled());
        // The second page has nothing to confirm: its primary button loses both its text and its
        // enabled state, and only "Cancel" remains.
        dialog.SetContentsSelectedIndex(1);
        QCOMPARE(QStringList({dialog.PrimaryButtonText(), dialog.SecondaryButtonText()}),
                 QStringList({"", "Cancel"}));
        QVERIFY(!dialog.IsPrimaryButtonEnabled() && dialog.IsSecondaryButtonEnabled());
        // An index beyond the pages used above must still leave a way out of the dialog.
        dialog.SetContentsSelectedIndex(5);
        QCOMPARE(dialog.SecondaryButtonText(), QStringLiteral("Cancel"));
        dialog.Click(ContentDialogButton::Secondary);
        Run(std::move(showing));
        QVERIFY(!dialog.HasVideoResource());
        // Neither showing the dialog nor cancelling it may contact the service.
        QVERIFY(Requests().isEmpty());
    }

    void openDownloadsIntoTheTemporaryFolderAndLaunches()
    {
        OpenOrSaveVideoResourceContentDialog dialog;
        // The upper-case type must still be openable, and the file is stored with the lower-case
        // ending checked below.
        Open(dialog, Resource(QStringLiteral(".PDF")));
        QTRY_COMPARE(_launcher->Opened.size(), 1);
        // A second showing of the same dialog downloads again, under another name.
        Open(dialog, Resource());
        QTRY_COMPARE(_launcher->Opened.size(), 2);

        const QStringList files = TemporaryFiles();
        // The first file is still there: a finished download is not removed or overwritten by the
        // next one.
        QCOMPARE(files.size(), 2);
        QStringList launched;
        for (const QUrl& url : _launcher->Opened) {
            QVERIFY(url.isLocalFile());
            const QFileInfo file(url.toLocalFile());
            QCOMPARE(file.absolutePath(), ApplicationData::TemporaryFolder());
            QVERIFY(file.fileName().endsWith(QLatin1String(".pdf")));
            // Masks out the read bits of group and others and expects none of them to be set.
            QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
            QFile content(file.filePath());
            QVERIFY(content.open(QIODevice::ReadOnly));
            QCOMPARE(content.readAll(), NOTES_CONTENT);
            launched.append(file.fileName());
        }
        // The launches are in order of time and the files in order of name, so the names are
        // sorted before the lists are compared.
        launched.sort();
        QCOMPARE(launched, files);
        QVERIFY(_dialogs->Shown().isEmpty());

        const QList<FakeRequest> requests = Requests();
        QCOMPARE(requests.size(), 2);
        for (const FakeRequest& request : requests) {
            QCOMPARE(request.rawTarget, NOTES_PATH.toLatin1());
            // The session's credentials and cookies must not travel with the download, even though
            // it goes to the service's own address.
            for (const char* header : {"Authorization", "x-webplayer-auth-token", "Cookie", "x-psuedo-subdomain"})
                QVERIFY2(!request.HasHeader(header), header);
        }
        // In Qt's permission flags 0x0070 is the group's read, write and execute, and 0x0007 that
        // of others. A folder with mode 0700 passes and one with 0750 fails.
        QCOMPARE(QFileInfo(ApplicationData::TemporaryFolder()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("launchAnswer");
        QTest::addColumn<int>("launches");
        QTest::addColumn<int>("filesLeft");
        // A failed download leaves no file and launches nothing. In the next row the download
        // succeeds and only the launch fails, so its file stays in the folder.
        QTest::newRow("404") << "/resources/HB1001/missing.pdf" << true << 0 << 0;
        QTest::newRow("launch refused") << NOTES_PATH << false << 1 << 1;
    }
    void openFailures()
    {
        QFETCH(QString, path);
        QFETCH(bool, launchAnswer);
        QFETCH(int, launches);
        QFETCH(int, filesLeft);
        _launcher->Answer = launchAnswer;
        OpenOrSaveVideoResourceContentDialog dialog;
        Open(dialog, Resource(QStringLiteral(".pdf"), path), true);
        QTRY_COMPARE(_dialogs->Shown().size(), 1);
        const ShownDialog& message = _dialogs->Shown().at(0);
        QCOMPARE(message.Kind, DialogKind::Message);
        QCOMPARE(message.Title, QStringLiteral("Download failed"));
        // Both rows expect the same text, whether the download or the launch went wrong.
        QCOMPARE(message.Text, QStringLiteral("Failed to download resource file. The file may not exist on server."));
        QCOMPARE(_launcher->Opened.size(), launches);
        QCOMPARE(TemporaryFiles().size(), filesLeft);
        // One request in either row: a failure is not followed by another attempt.
        QCOMPARE(Requests().size(), 1);
    }

    void hostileResources_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("fileUrl");
        // Data functions run before init(), when this row's fixture does not exist yet. The rows
        // therefore carry a {base} mark, which the test replaces with the service's address.
        const QString good = QStringLiteral("{base}") + NOTES_PATH;
        // The rows down to "no dot" spoil only the type and keep an address that works; the four
        // after them keep ".pdf" and spoil only the address. A refusal thus has a single cause.
        QTest::newRow("climbing out") << "../../x.pdf" << good;
        QTest::newRow("a path") << "/.pdf" << good;
        QTest::newRow("desktop launcher") << ".desktop" << good;
        QTest::newRow("shell script") << ".sh" << good;
        QTest::newRow("program") << ".exe" << good;
        QTest::newRow("svg, which runs script") << ".svg" << good;
        QTest::newRow("macro document") << ".docm" << good;
        QTest::newRow("no extension") << "" << good;
        QTest::newRow("no dot") << "pdf" << good;
        QTest::newRow("a local file") << ".pdf" << "file:///etc/passwd";
        QTest::newRow("ftp") << ".pdf" << "ftp://127.0.0.1/x.pdf";
        QTest::newRow("relative") << ".pdf" << "resources/HB1001/teacher-notes.pdf";
        QTest::newRow("script") << ".pdf" << "javascript:alert(1)";
    }
    void hostileResources()
    {
        QFETCH(QString, ext);
        QFETCH(QString, fileUrl);
        VideoResource resource = Resource(ext);
        resource.FileUrl = QString(fileUrl).replace(QStringLiteral("{base}"),
                                                    _fixture->Service().BaseUrl(FakeFamily::WebPlayer));
        // Called without the dialog, a refused resource gives an empty path rather than an
        // exception. This shows that the download checks for itself and does not lean on a
        // disabled button.
        QCOMPARE(Run(OpenOrSaveVideoResourceContentDialog::DownloadFileToTemporary(resource, {})), QString());

        OpenOrSaveVideoResourceContentDialog dialog;
        auto showing = dialog.ShowAsync(resource);
        // True for the rows with a bad address, since their type is ".pdf". Those get as far as
        // the click and end in a message.
        const bool openable = !OpenOrSaveVideoResourceContentDialog::OpenableExtension(ext).isEmpty();
        // A type that is not opened is offered for saving only.
        QCOMPARE(dialog.IsPrimaryButtonEnabled(), openable);
        QCOMPARE(dialog.CanOpen(), openable);
        if (openable)
            _dialogs->Answer(QString());
        dialog.Click(ContentDialogButton::Primary);
        if (openable) {
            QTRY_COMPARE(_dialogs->Shown().size(), 1);
            QCOMPARE(_dialogs->Shown().at(0).Text, OpenOrSaveVideoResourceContentDialog::OPEN_FAILED_TEXT);
        } else {
            // The click on a disabled button does nothing, so the dialog has to be hidden here for
            // the showing to end.
            QVERIFY(dialog.IsOpen());
            dialog.Hide();
        }
        Run(std::move(showing));
        // Leaves time for a request, file or launch that might still follow.
        QTest::qWait(50);
        QVERIFY(Requests().isEmpty());
        QVERIFY(TemporaryFiles().isEmpty());
        QVERIFY(_launcher->Opened.isEmpty());
    }

    void openableExtensions_data()
    {
        QTest::addColumn<QString>("ext");
        // The ending under which a file is stored, in lower case and with its dot: ".DOC" gives
        // ".doc". An empty value means that the type is not opened.
        QTest::addColumn<QString>("saved");
        QTest::newRow("pdf") << ".pdf" << ".pdf";
        QTest::newRow("Word, upper case") << ".DOC" << ".doc";
        QTest::newRow("Word document") << ".docx" << ".docx";
        QTest::newRow("slides") << ".pptx" << ".pptx";
        QTest::newRow("sheet") << ".xls" << ".xls";
        QTest::newRow("macro sheet") << ".xlsm" << "";
        QTest::newRow("text") << ".txt" << ".txt";
        QTest::newRow("rich text") << ".rtf" << ".rtf";
        QTest::newRow("picture") << ".png" << ".png";
        QTest::newRow("sound") << ".mp3" << ".mp3";
        QTest::newRow("video") << ".mp4" << ".mp4";
        QTest::newRow("web page") << ".html" << "";
        QTest::newRow("subtitles, unknown to the table") << ".srt" << "";
        QTest::newRow("program") << ".bin" << "";
    }
    void openableExtensions()
    {
        QFETCH(QString, ext);
        QFETCH(QString, saved);
        QCOMPARE(OpenOrSaveVideoResourceContentDialog::OpenableExtension(ext), saved);
    }

    void save_data()
    {
        QTest::addColumn<QString>("fileUrl");
        QTest::addColumn<bool>("launchAnswer");
        // Tells whether the address reached the launcher at all, whatever the launcher answered.
        // The "refused" row therefore has both a launch and a message.
        QTest::addColumn<bool>("launched");
        QTest::addColumn<bool>("message");
        QTest::newRow("launched") << "{base}/resources/HB1001/teacher-notes.pdf" << true << true << false;
        QTest::newRow("refused") << "{base}/resources/HB1001/teacher-notes.pdf" << false << true << true;
        // This row and the two below never reach the launcher; the dialog turns the address down
        // itself, although the launcher would have accepted it.
        QTest::newRow("a local file") << "file:///etc/passwd" << true << false << true;
        QTest::newRow("mail") << "mailto:someone@example.com" << true << false << true;
        QTest::newRow("relative") << "teacher-notes.pdf" << true << false << true;
    }
    void save()
    {
        QFETCH(QString, fileUrl);
        QFETCH(bool, launchAnswer);
        QFETCH(bool, launched);
        QFETCH(bool, message);
        _launcher->Answer = launchAnswer;
        VideoResource resource = Resource();
        resource.FileUrl = fileUrl.replace(QStringLiteral("{base}"), _fixture->Service().BaseUrl(FakeFamily::WebPlayer));
        OpenOrSaveVideoResourceContentDialog dialog;
        auto showing = dialog.ShowAsync(resource);
        if (message)
            _dialogs->Answer(QString());
        // The link closes the dialog by itself; no button is clicked.
        dialog.hyperlinkbuttonSaveVideoResource_Click();
        QVERIFY(!dialog.IsOpen());
        Run(std::move(showing));
        QTest::qWait(20);
        // The launcher gets the resource's own address, not a downloaded copy.
        QCOMPARE(_launcher->Opened, launched ? QList<QUrl>{QUrl(resource.FileUrl)} : QList<QUrl>{});
        QCOMPARE(_dialogs->Shown().size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(_dialogs->Shown().at(0).Title, QStringLiteral("Download failed"));
            QCOMPARE(_dialogs->Shown().at(0).Text,
                     QStringLiteral("Failed to download resource file. The file may be corrupt or not exist on the server."));
        }
        // The browser fetches it, not we.
        QVERIFY(Requests().isEmpty());
    }

    void aNewerOpenCancelsTheOlderSilently()
    {
        // Only the first request is held back for three seconds, so the second download can
        // overtake it.
        _fixture->Service().Fault(FakeFamily::WebPlayer, "GET", NOTES_PATH, FakeFault::Delay(3s).OnlyCall(1));
        OpenOrSaveVideoResourceContentDialog dialog;
        Open(dialog, Resource());
        // The first request must have arrived before the second open; otherwise there would be no
        // running download to cancel.
        QVERIFY(_fixture->Log().WaitForCount(FakeFamily::WebPlayer, 1));
        // The file exists before the answer has come, so a cancelled download has something to
        // remove.
        QCOMPARE(TemporaryFiles().size(), 1);
        const QString older = TemporaryFiles().first();
        Open(dialog, Resource());
        QTRY_COMPARE(_launcher->Opened.size(), 1);
        // Still one file, and by the next check a different one: the older download took its file
        // away, and the newer one has its own.
        QCOMPARE(TemporaryFiles().size(), 1);
        QVERIFY(TemporaryFiles().first() != older);
        QCOMPARE(QFileInfo(_launcher->Opened.first().toLocalFile()).fileName(), TemporaryFiles().first());
        // Time for the cancelled open to report or launch something, which it must not do.
        QTest::qWait(50);
        // No message.
        QVERIFY(_dialogs->Shown().isEmpty());
        QCOMPARE(_launcher->Opened.size(), 1);
    }

    void aCancelledDownloadLeavesNoFile()
    {
        _fixture->Service().Fault(FakeFamily::WebPlayer, "GET", NOTES_PATH, FakeFault::Delay(3s));
        CancellationTokenSource source;
        auto download = OpenOrSaveVideoResourceContentDialog::DownloadFileToTemporary(Resource(), source.Token());
        QVERIFY(_fixture->Log().WaitForCount(FakeFamily::WebPlayer, 1));
        QCOMPARE(TemporaryFiles().size(), 1);
        source.Cancel();
        // Cancelling surfaces as an exception, unlike a refused resource, which yields an empty
        // path. A caller can thus tell the two apart and stay silent about the first.
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, Run(std::move(download)));
        // Checked without waiting: the file must be gone by the time the exception reaches the
        // caller.
        QVERIFY(TemporaryFiles().isEmpty());
    }
};

QTEST_MAIN(TestOpenOrSaveVideoResourceContentDialog)
#include "tst_OpenOrSaveVideoResourceContentDialog.moc"

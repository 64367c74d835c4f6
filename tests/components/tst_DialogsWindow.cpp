// Every dialog's style loads in a real window (under Xvfb, see support/xvfb-session.sh) on
// each of its pages without a QML warning, and the download dialog is driven end to end:
// opened by a click, another quality chosen with the keys, "Download" pressed.
#include "components/ComponentsModule.h"
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "platform/transfer/DownloadOperation.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/QuickDialogPresenter.h"
#include "records/Video.h"
#include "records/WebPlayerVideo.h"
#include "tests/support/DownloadTestBed.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Searches below the dialog's visual root, so call it only after the dialog has been shown through
// a presenter. The cast gives null for an object that is not a QQuickItem, which is why callers
// check the result before using it.
QQuickItem* Part(ContentDialog& dialog, const char* name)
{
    return qobject_cast<QQuickItem*>(ItemFinder::FindByName(dialog.VisualRoot(), QString::fromLatin1(name)));
}

// Fills a dialog with what its pages show, without the service.
std::unique_ptr<ContentDialog> Filled(const QString& kind, DialogTestBed& bed,
                                      ObservableCollection<SkyvRegion>& regions)
{
    // The kind strings must match those in pageLoads_data(). A kind that none of the tests on it
    // match falls through to the download dialog at the end.
    if (kind == QLatin1String("share")) {
        auto dialog = std::make_unique<ShareVideoContentDialog>(bed.Context());
        auto options = std::make_shared<ObservableCollection<LibrariesServices::PrivacyIds>>();
        options->Add(LibrariesServices::PrivacyIds::Private);
        options->Add(LibrariesServices::PrivacyIds::School);
        dialog->SetShareOptions(options);
        // The selection is one of the two options added above, so the page has a matching entry to
        // show as chosen.
        dialog->SetSelectedShareOption(LibrariesServices::PrivacyIds::School);
        dialog->SetCanShareWith(true);
        dialog->SetShareURL(QStringLiteral("https://go.pemberlux.example/px0001"));
        dialog->SetIsShareURLCopied(true);
        return dialog;
    }
    if (kind == QLatin1String("playlist")) {
        auto dialog = std::make_unique<AddToPlaylistContentDialog>(bed.Context());
        Playlist playlist;
        playlist.SetName(QStringLiteral("Year 5 Science"));
        // The playlist's command is an empty lambda, because the page is only drawn here and the
        // entry is never pressed.
        dialog->Playlists()->Add(
            std::make_shared<SelectablePlaylist>(playlist, true, std::make_shared<RelayCommand>([] {})));
        return dialog;
    }
    if (kind == QLatin1String("workspace")) {
        auto dialog = std::make_unique<AddToWorkspaceContentDialog>(bed.Context());
        SkyvProgramme programme;
        programme.Title = QStringLiteral("Coastal Life");
        programme.ChannelName = QStringLiteral("ABC");
        programme.RegionCode = QStringLiteral("AU");
        programme.StartTime = QDateTime(QDate(2024, 1, 12), QTime(19, 30));
        programme.Description = QStringLiteral("Rock pools at low tide.");
        dialog->SetProgramme(programme);
        dialog->SetRegionName(QStringLiteral("Australia"));
        dialog->SetAddToWorkspaceServerMsg(QStringLiteral("The recording has been added to your workspace."));
        Q_UNUSED(regions);
        return dialog;
    }
    auto dialog = std::make_unique<DownloadContentDialog>(bed.Context());
    auto entry = std::make_shared<WebPlayerResolution>();
    entry->SetName(QStringLiteral("Local Cache 720"));
    entry->SetIsLocalCached(true);
    dialog->DownloadableResolutions().Add(entry);
    dialog->SetDownloadSize(QStringLiteral("12.5 MB"));
    dialog->SetIsLocalCacheSelected(true);
    return dialog;
}

} // namespace

// Runs what a click asks for.
class Opener : public QObject
{
    Q_OBJECT
public:
    // Has to be set before the signal can reach Open(): calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> action;
public slots:
    void Open() { action(); }
};

// Both tests show dialogs through a presenter of their own, registered with the shared
// DialogService instance. The presenter is a local of the test, so each test hands the service a
// null presenter again as its last step.
class TestDialogsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The registration has to come before any dialog's style is
    // loaded.
    void initTestCase() { ComponentsModule::Register(); }
    // Qt forgets the failOnWarning() pattern after each test function, so it is set here, before
    // each test and data row, and not once in initTestCase().
    void init() { QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer()); }

    void pageLoads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pivot");
        QTest::addColumn<int>("page");
        const QList<std::pair<const char*, const char*>> dialogs{
            {"share", "pivotShareDialogContents"},
            {"playlist", "pivotAddToPlaylistContents"},
            {"workspace", "pivotAddToWorkspaceDialogContents"},
            {"download", "pivotDownloadDialogContents"}};
        // Four dialogs with three pages each give twelve rows, from "share page 0" to "download
        // page 2".
        for (const auto& [kind, pivot] : dialogs)
            for (int page = 0; page < 3; ++page)
                QTest::addRow("%s page %d", kind, page)
                    << QString::fromLatin1(kind) << QString::fromLatin1(pivot) << page;
    }
    void pageLoads()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pivot);
        QFETCH(int, page);
        DialogTestBed bed;
        ObservableCollection<SkyvRegion> regions;
        QQuickView view;
        view.resize(800, 600);
        // Declared before the dialog, and after the view it draws into. Locals are destroyed in
        // reverse order, so the dialog goes first, then the presenter, then the view.
        QuickDialogPresenter presenter(view.engine(), view.contentItem());
        DialogService::Instance().SetPresenter(&presenter);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        std::unique_ptr<ContentDialog> dialog = Filled(kind, bed, regions);
        // The visual root is checked on the next line without waiting, so it must exist as soon as
        // ShowAsync() returns its task. The task is kept because it is still to be run to its end
        // below.
        auto showing = dialog->ShowAsync();
        QVERIFY(dialog->VisualRoot());
        // The page is set by property name because the dialog is held as a plain ContentDialog.
        // setProperty() returns false when the class declares no such property, so a dialog
        // without it fails here.
        QVERIFY(dialog->setProperty("ContentsSelectedIndex", page));
        auto* pivotItem = Part(*dialog, pivot.toLatin1().constData());
        QVERIFY(pivotItem);
        // Nothing sets the pivot directly: it has to follow the dialog's index, for which it is
        // given some time.
        QTRY_COMPARE(pivotItem->property("currentIndex").toInt(), page);
        // Lets the event loop lay out and draw the page, so that warnings which come late are
        // still raised inside this test.
        QTest::qWait(50);
        QVERIFY(!view.grabWindow().isNull());
        // The dialog is closed first, as nobody presses a button here that would end the task
        // Run() waits for.
        dialog->Hide();
        TestSupport::Run(std::move(showing));
        DialogService::Instance().SetPresenter(nullptr);
    }

    void downloadEndToEnd()
    {
        DownloadTestBed bed;
        QQuickView view;
        view.resize(800, 600);
        QQmlComponent host(view.engine());
        host.setData("import QtQuick\nimport QtQuick.Controls\n"
                     "Item { anchors.fill: parent\n"
                     "  Button { objectName: \"buttonDownload\"; x: 16; y: 16; text: \"Download\" } }\n",
                     QUrl(QStringLiteral("qrc:/host.qml")));
        std::unique_ptr<QObject> root(host.create());
        QVERIFY2(root, qPrintable(host.errorString()));
        auto* rootItem = qobject_cast<QQuickItem*>(root.get());
        // Sets only the visual parent. The item is drawn in the view, but root still owns it and,
        // being declared later, is deleted before the view.
        rootItem->setParentItem(view.contentItem());
        QuickDialogPresenter presenter(view.engine(), view.contentItem());
        DialogService::Instance().SetPresenter(&presenter);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The click opens the dialog for a list record, as a list's download command does.
        DownloadContentDialog dialog(bed.Context());
        auto video = std::make_shared<Video>();
        video->SetTrackingCode(QStringLiteral("HB1008"));
        // Optional because there is no task until the click. It also shows whether the click
        // reached the opener: it stays empty otherwise.
        std::optional<QCoro::Task<void>> showing;
        Opener opener;
        opener.action = [&] {
            showing.emplace(dialog.ShowAsync(QVariant::fromValue(video), ServiceTestBed::TEACHER));
        };
        auto* button = rootItem->findChild<QQuickItem*>(QStringLiteral("buttonDownload"));
        QVERIFY(button);
        // The button's type comes from QML, so its signal is connected by name. Such a connection
        // is resolved at run time, hence the check of its result.
        QVERIFY(connect(button, SIGNAL(clicked()), &opener, SLOT(Open())));
        // A click needs a place to land, so the test waits until the button has a size.
        QTRY_VERIFY(button->width() > 0);
        WindowTestSupport::Click(&view, button);
        QVERIFY(showing);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);

        // The preselected entry (480, the default quality) is the one shown.
        auto* combo = Part(dialog, "comboboxVideoQuality");
        QVERIFY(combo);
        // Kept as a number, because the key press below changes the dialog's index and is measured
        // against this one.
        const int preselected = dialog.SelectedDownloadableResolutionIndex();
        QCOMPARE(dialog.DownloadableResolutionNames().at(preselected),
                 dialog.SelectedDownloadableResolution()->Name());
        QTRY_COMPARE(combo->property("currentIndex").toInt(), preselected);
        QCOMPARE(combo->property("displayText").toString(), dialog.SelectedDownloadableResolution()->Name());
        QTRY_COMPARE(dialog.DownloadSize(), bed.SizeOf(QStringLiteral("HB1008"), QStringLiteral("480")));

        // Another entry chosen with the keys changes the size.
        combo->forceActiveFocus();
        // Key events go to the item with active focus, so Down would miss the combo box if it were
        // sent earlier.
        QTRY_VERIFY(combo->hasActiveFocus());
        // One step down moves from 480 to the next entry, 720, whose size is expected below.
        QTest::keyClick(&view, Qt::Key_Down);
        QTRY_COMPARE(dialog.SelectedDownloadableResolutionIndex(), preselected + 1);
        QCOMPARE(combo->property("currentIndex").toInt(), preselected + 1);
        QTRY_COMPARE(dialog.DownloadSize(), bed.SizeOf(QStringLiteral("HB1008"), QStringLiteral("720")));
        QTest::qWait(50);
        const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
        QVERIFY(QDir().mkpath(artefacts));
        QVERIFY(view.grabWindow().save(artefacts + QStringLiteral("/DownloadContentDialog.png")));

        // "Download" starts the transfer, and then says so.
        bed.Service().Fault(FakeFamily::WebPlayer, "*", QStringLiteral("/media/{file}"),
                            FakeFault::Delay(3s));
        // The transfers are looked up by the video's id, written without braces. The media are
        // delayed by 3 seconds, so the transfers are still current when they are asked for.
        const QString group = dialog.WebplayerVideo()->Id()->toString(QUuid::WithoutBraces);
        auto* download = Part(dialog, "primaryButton");
        QVERIFY(download);
        QCOMPARE(download->property("text").toString(), QStringLiteral("Download"));
        WindowTestSupport::Click(&view, download);
        QTRY_VERIFY(!dialog.IsOpen());
        TestSupport::Run(std::move(*showing));
        // The message may open some time after the dialog's task has ended, so its pointer is
        // waited for before it is used.
        QTRY_VERIFY(DialogService::Instance().OpenMessageDialog());
        MessageDialog* message = DialogService::Instance().OpenMessageDialog();
        QCOMPARE(message->Title(), QStringLiteral("Download added"));
        const auto transfers =
            TestSupport::Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(group));
        QVERIFY(!transfers.isEmpty());
        // The first chapter comes at the quality chosen.
        QVERIFY(std::any_of(transfers.begin(), transfers.end(), [](const auto& transfer) {
            return transfer->RequestedUri().path().endsWith(QLatin1String("_720.mp4"));
        }));
        // Part() takes a ContentDialog, so the message's button is searched for in the view the
        // presenter holds for it.
        auto* close = qobject_cast<QQuickItem*>(
            ItemFinder::FindByName(presenter.ViewOf(message), QStringLiteral("command0")));
        QVERIFY(close);
        QTRY_VERIFY(close->width() > 0);
        WindowTestSupport::Click(&view, close);
        QTRY_VERIFY(!DialogService::Instance().OpenMessageDialog());
        // The delayed transfers would otherwise still be under way when the test bed is destroyed.
        for (const auto& transfer : transfers)
            transfer->Cancel();
        DialogService::Instance().SetPresenter(nullptr);
    }
};

// The window tests need a GUI application object, which QTEST_MAIN creates. The moc file is
// included below because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestDialogsWindow)
#include "tst_DialogsWindow.moc"

// The offline videos page through its object, against real folders and real downloads of
// files the local service serves: loading (order, decoration, no user, back navigation,
// overlapping loads), the stop and delete dialogs, pause and resume, downloads ending in
// place (also after a failure and a resume), opening a video in the player, the player's
// reload, and the width states. The grid's templates are read from the page's own QML in
// an offscreen window.
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "components/dialogs/DownloadContentDialog.h"
#include "components/dialogs/ShareVideoContentDialog.h"
#include "components/selectors/DataTemplateSelector.h"
#include "components/selectors/TemplateSelectors.h"
#include "core/App.h"
#include "foundation/JsonMapper.h"
#include "pages/ErrorPage.h"
#include "pages/LocalStoragePage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/Tasks.h"
#include "platform/transfer/NetworkConditions.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "records/LocalVideo.h"
#include "services/LocalStorageServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/LocalStorageWindow.h"
#include "tests/support/OfflineVideosBed.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

using TestFiles::RandomBytes;

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList Titles(const LocalStoragePage::LocalVideos& list)
{
    QStringList titles;
    for (const auto& video : list)
        titles.append(video->Title());
    return titles;
}

// One entry per transfer, in the order of the video's chapters, in the same text form that Status
// gives, so the two can be compared directly.
QStringList TransferStatuses(const LocalVideo& video)
{
    QStringList statuses;
    // A finished video has no transfers to report and gives an empty list. The fallback returns
    // the list by value, and the range loop keeps that temporary alive until it ends.
    for (const auto& pair : video.DownloadOperationsAndProgress().value_or(QList<DownloadOperationAndProgress>()))
        statuses.append(QString::number(int(pair.Operation->Progress().Status)));
    return statuses;
}

QString Status(BackgroundTransferStatus status)
{
    return QString::number(int(status));
}

// Loads the page as the frame does for a new navigation, and waits for the list.
void Load(LocalStoragePage& page)
{
    // Used by the cases that hold a bare page object. Those with a LocalStorageWindow leave
    // loading to the frame and poll the list instead.
    TestSupport::Run(page.RefreshContent());
}

} // namespace

// Cases come in two kinds: some drive a bare page and run its load themselves, others show the
// page in a window because they look at templates, delegates or navigation. Each starts with a
// fresh bed and an emptied downloads folder, and signs the user in itself if it needs one.
class TestLocalStoragePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<OfflineVideosBed> _bed;

private slots:
    void initTestCase()
    {
        // Set once for the whole run; no case changes it back.
        NetworkConditions::Instance().Override(true, false);
        // Registered by hand before any page exists, because the boundary between the narrow and
        // wide states that widthStates checks is looked up as a resource under this name.
        ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), App::MIN_NARROW_WIDTH);
    }

    // Qt Test forgets a failOnWarning pattern when the test function ends, so it has to be set
    // again for each case.
    void init()
    {
        // The page's QML among them: a warning is a fault.
        QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer());
        _bed = std::make_unique<OfflineVideosBed>();
        // Files left by an earlier case would otherwise turn up in this one's list. The bed must
        // exist first, since it supplies the path.
        QDir(_bed->DownloadsFolder()).removeRecursively();
    }

    void cleanup()
    {
        // No transfer of one case may run into the next.
        LocalStorageServices storage(ServiceTestBed::TEACHER, nullptr);
        // The storage is made for the teacher directly, so this also works after a case that
        // signed nobody in. Cancelling is called on finished videos too, without sorting them out
        // first.
        for (const auto& video : TestSupport::Run(storage.EnumerateVideos()))
            video->CancelDownload();
        // Dropped after the cancelling, so that the service outlives the transfers that read from
        // it.
        _bed.reset();
    }

    void withoutVideosTheNoticeShows()
    {
        // Signing in comes before the page is constructed: ContentLoaded and the cache mode are
        // already checked before the first load.
        _bed->SignIn();
        LocalStoragePage page(_bed->Context());
        QVERIFY(page.ContentLoaded());
        QCOMPARE(page.GetNavigationCacheMode(), NavigationCacheMode::Enabled);
        // Attached before the load, so that even a busy state that came and went again would be
        // counted.
        QSignalSpy busy(&page, &LocalStoragePage::BusyCountChanged);
        Load(page);
        QVERIFY(page.LocalVideosList().isEmpty());
        QVERIFY(page.HasEmptyLocalVideosList());
        // A load never shows the busy ring.
        QCOMPARE(busy.count(), 0);
    }

    void withoutASignedInUserThePageStaysEmpty()
    {
        const QString userFolder = QDir(ApplicationData::Current().LocalFolder()).filePath(ServiceTestBed::TEACHER);
        // Earlier cases sign in as the same user and leave this folder behind. It has to be gone
        // before the load, or its absence afterwards could not be checked.
        QDir(userFolder).removeRecursively();
        LocalStoragePage page(_bed->Context());
        QVERIFY(!page.ContentLoaded());
        QCOMPARE(page.GetNavigationCacheMode(), NavigationCacheMode::Disabled);
        Load(page);
        QVERIFY(page.LocalVideosList().isEmpty());
        // An empty list alone must not raise the notice: it says that a user has no videos, and
        // here there is no user.
        QVERIFY(!page.HasEmptyLocalVideosList());
        // Nothing read, nothing made: no user's storage was opened.
        QVERIFY(!QFileInfo::exists(userFolder));
        // The load must not have sent a request to the service either.
        QCOMPARE(_bed->Log().Count(), 0);
    }

    void finishedVideosNewestFolderFirst()
    {
        _bed->SignIn();
        const QUuid monday = _bed->WriteFinished(QStringLiteral("Monday"));
        // The pause gives the folders different times. With equal times the order of the list
        // would be left to chance.
        QThread::msleep(20);
        const QUuid tuesday = _bed->WriteFinished(QStringLiteral("Tuesday"));
        QThread::msleep(20);
        const QUuid wednesday = _bed->WriteFinished(QStringLiteral("Wednesday"));
        // The list names them in another order still.
        TestFiles::WriteAll(_bed->DownloadsListPath(), (tuesday.toString(QUuid::WithoutBraces) + "\r\n" +
                                                        wednesday.toString(QUuid::WithoutBraces) + "\r\n" +
                                                        monday.toString(QUuid::WithoutBraces) + "\r\n")
                                                           .toUtf8());
        LocalStoragePage page(_bed->Context());
        Load(page);
        // The file names Tuesday, Wednesday, Monday. The expected order is neither that one nor
        // its reverse, so it can only come from the times of the folders.
        QCOMPARE(Titles(page.LocalVideosList()),
                 (QStringList{QStringLiteral("Wednesday"), QStringLiteral("Tuesday"), QStringLiteral("Monday")}));
        QVERIFY(!page.HasEmptyLocalVideosList());
        for (const auto& video : page.LocalVideosList()) {
            QVERIFY(!video->IsBeingDownloaded());
            // All four commands are set on finished videos as well, though some of them do nothing
            // there; the commands cases and the pause case rely on that.
            QVERIFY(video->ResumeDownloadCommand() && video->PauseDownloadCommand() &&
                    video->CancelDownloadCommand() && video->DeleteCommand());
        }
    }

    void aFinishedAndARunningVideo()
    {
        _bed->SignIn();
        _bed->WriteFinished(QStringLiteral("Finished"));
        QThread::msleep(20);
        // Three million bytes under a rate limit keep this download unfinished for as long as the
        // case needs it.
        _bed->StartDownload(QStringLiteral("Running"), {RandomBytes(3000000, 1)}, {FakeMediaFileFault::RateLimit(100000)});
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 2);
        QCOMPARE(Titles(page->LocalVideosList()), (QStringList{QStringLiteral("Running"), QStringLiteral("Finished")}));
        // Index 0 is the running video because its folder is the newer one.
        const auto running = page->LocalVideosList().at(0);
        QVERIFY(running->IsBeingDownloaded());
        QVERIFY(running->CancelTokenSource());
        for (const auto& video : page->LocalVideosList())
            QVERIFY(video->ResumeDownloadCommand() && video->PauseDownloadCommand() &&
                    video->CancelDownloadCommand() && video->DeleteCommand());
        // Polled, because the delegates are made some time after the list has been filled. Once
        // the first has its template, the second is expected to have one too.
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageDownloadingItemTemplate.qml"));
        QCOMPARE(window.TemplateOf(1), QStringLiteral("LocalStorageItemTemplate.qml"));
        QTRY_VERIFY(running->DownloadProgress() > 0.0);
        // Each button is looked up inside its own delegate, which ties it to the template just
        // checked.
        QVERIFY(window.InTemplate(0, QStringLiteral("buttonPause"))->isVisible());
        QVERIFY(window.InTemplate(1, QStringLiteral("buttonDelete"))->isVisible());
    }

    void backNavigationKeepsTheListAndThePlayersDeletionReloadsIt()
    {
        _bed->SignIn();
        const QUuid first = _bed->WriteFinished(QStringLiteral("First"));
        QThread::msleep(20);
        const QUuid second = _bed->WriteFinished(QStringLiteral("Second"));
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 2);
        // Holding the old records keeps them alive, so a reloaded record cannot reuse an old
        // address and pass for the same object in the comparisons below.
        const QList<std::shared_ptr<LocalVideo>> shown = page->LocalVideosList().Items();

        // The player stands in the frame meanwhile; going back finds the page as it was.
        QVERIFY(window.GetFrame().Navigate(QStringLiteral("ErrorPage"), QString()));
        // If going back loaded the list again and rewrote the downloads file, its time would
        // change.
        const auto folderTime = QFileInfo(_bed->DownloadsListPath()).lastModified();
        window.GetFrame().GoBack();
        QCOMPARE(window.Page(), page);
        // Gives a reload that going back might have queued the chance to run, so that the
        // comparison below would notice it.
        QCoreApplication::processEvents();
        // Compares the records as pointers; equal titles would not reveal a reload.
        QCOMPARE(page->LocalVideosList().Items(), shown);
        QCOMPARE(QFileInfo(_bed->DownloadsListPath()).lastModified(), folderTime);

        // The player's deletion: the storage deletes, the page found in the frame reloads.
        TestSupport::Run(_bed->Storage()->DeleteVideo(second));
        // Deleting through the storage does not update the page, so the list changes with this
        // call.
        TestSupport::Run(page->RefreshContent());
        QCOMPARE(Titles(page->LocalVideosList()), QStringList{QStringLiteral("First")});
        // The old list was Second, First, so index 1 is the earlier record of the video that
        // remains. The reload must have made a new one.
        QVERIFY(page->LocalVideosList().at(0) != shown.at(1));
        // The reloaded record's own command works.
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Yes"));
        page->LocalVideosList().at(0)->DeleteCommand()->Execute();
        // The command returns before the deletion is done, hence the wait for the folder to
        // disappear.
        QTRY_VERIFY(!QFileInfo::exists(_bed->VideoFolder(first)));
        QVERIFY(page->HasEmptyLocalVideosList());
    }

    void overlappingLoadsListEachVideoOnce()
    {
        _bed->SignIn();
        // The pause in this loop keeps the folder times apart, so the list must come back as
        // Three, Two, One.
        for (const char* title : {"One", "Two", "Three"}) {
            _bed->WriteFinished(QString::fromLatin1(title));
            QThread::msleep(10);
        }
        LocalStoragePage page(_bed->Context());
        // The player's call while the navigation's load still runs.
        auto first = page.RefreshContent();
        // Started before the first load has been waited for. If both simply appended what they
        // found, the list would hold six entries instead of three.
        auto second = page.RefreshContent();
        // Moved because a task is handed over to the call that waits for it.
        TestSupport::Run(std::move(first));
        TestSupport::Run(std::move(second));
        QCOMPARE(Titles(page.LocalVideosList()),
                 (QStringList{QStringLiteral("Three"), QStringLiteral("Two"), QStringLiteral("One")}));
    }

    void commands_data()
    {
        // Each row gives the kind of video, the command to run, the reply to the dialog, the title
        // the dialog must have and whether the video must be gone afterwards. A row without a
        // title expects no dialog at all, and its reply is then not used.
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("removed");
        const QString stop = QStringLiteral("Stop video download");
        const QString remove = QStringLiteral("Delete video");
        QTest::newRow("stop a download, yes") << true << "CancelDownloadCommand" << "Yes" << stop << true;
        QTest::newRow("stop a download, no") << true << "CancelDownloadCommand" << "No" << stop << false;
        QTest::newRow("stop a download, escape") << true << "CancelDownloadCommand" << "Escape" << stop << false;
        QTest::newRow("stop a download, enter") << true << "CancelDownloadCommand" << "Enter" << stop << false;
        // Stopping a finished video and, in the last row, deleting a running one are mismatched
        // pairs: neither may ask anything or change anything.
        QTest::newRow("stop a finished video") << false << "CancelDownloadCommand" << "Yes" << QString() << false;
        QTest::newRow("delete a video, yes") << false << "DeleteCommand" << "Yes" << remove << true;
        QTest::newRow("delete a video, no") << false << "DeleteCommand" << "No" << remove << false;
        QTest::newRow("delete a video, escape") << false << "DeleteCommand" << "Escape" << remove << false;
        QTest::newRow("delete a video, enter") << false << "DeleteCommand" << "Enter" << remove << false;
        QTest::newRow("delete a download") << true << "DeleteCommand" << "Yes" << QString() << false;
    }

    void commands()
    {
        QFETCH(bool, running);
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QString, dialog);
        QFETCH(bool, removed);
        _bed->SignIn();
        // Null for a finished video, so `started` may be dereferenced only where `running` is
        // true, as the next line does.
        const auto started =
            running ? _bed->StartDownload(QStringLiteral("Subject"), {RandomBytes(3000000, 2)},
                                          {FakeMediaFileFault::RateLimit(100000)})
                    : nullptr;
        const QUuid id = running ? *started->Id() : _bed->WriteFinished(QStringLiteral("Subject"));
        LocalStoragePage page(_bed->Context());
        Load(page);
        QCOMPARE(page.LocalVideosList().size(), 1);
        const auto item = page.LocalVideosList().at(0);
        QCOMPARE(item->IsBeingDownloaded(), running);
        // Copied before the command runs, so the transfers can still be examined once the video
        // has left the list. For a finished video this is empty and the loops over it do nothing.
        const QList<DownloadOperationAndProgress> transfers =
            item->DownloadOperationsAndProgress().value_or(QList<DownloadOperationAndProgress>());

        DialogRecorder dialogs;
        const auto execute = command == QLatin1String("DeleteCommand") ? item->DeleteCommand()
                                                                        : item->CancelDownloadCommand();
        execute->Execute();
        // That no dialog opens cannot be waited for, so the case allows a short time and then
        // checks that none was recorded.
        if (dialog.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(dialogs.Shown().isEmpty());
        } else {
            // The recorder was given no answer in advance, so the dialog stays open and the case
            // can inspect it before replying.
            QVERIFY(dialogs.WaitForCount(1));
            const ShownDialog shown = dialogs.Shown().at(0);
            QCOMPARE(shown.Title, dialog);
            QCOMPARE(shown.Text, running ? QStringLiteral("Are you sure you want to stop this download?")
                                         : QStringLiteral("Are you sure you want to delete this video?"));
            QCOMPARE(shown.Buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
            QVERIFY(shown.Message);
            // Enter and Escape both answer "No".
            QCOMPARE(shown.Message->DefaultCommandIndex(), 1);
            QCOMPARE(shown.Message->CancelCommandIndex(), 1);
            // Escape dismisses the dialog and Enter accepts its default, and both must end as
            // button 1, "No". Any other reply is chosen by position: "Yes" is 0 and "No" is 1.
            if (answer == QLatin1String("Escape"))
                shown.Message->Dismiss();
            else if (answer == QLatin1String("Enter"))
                shown.Message->Accept();
            else
                shown.Message->Choose(int(shown.Buttons.indexOf(answer)));
        }
        if (removed) {
            // The folder is awaited, the list is not: by the time the files are gone, the page
            // must already have dropped the record and raised the notice.
            QTRY_VERIFY(!QFileInfo::exists(_bed->VideoFolder(id)));
            QVERIFY(page.LocalVideosList().isEmpty());
            QVERIFY(page.HasEmptyLocalVideosList());
            // The id must leave the downloads file too, or a later load would still find it named
            // there.
            QVERIFY(!_bed->DownloadsList().contains(id.toString(QUuid::WithoutBraces)));
            for (const auto& pair : transfers)
                QTRY_COMPARE(pair.Operation->Progress().Status, BackgroundTransferStatus::Canceled);
        } else {
            // Allows time for a removal that should not happen, so that the checks below do not
            // pass merely by being early.
            QTest::qWait(100);
            QCOMPARE(page.LocalVideosList().size(), 1);
            QVERIFY(!page.HasEmptyLocalVideosList());
            QVERIFY(QFileInfo::exists(_bed->VideoFolder(id)));
            // The downloads file names videos still in transfer, so the id is expected there for a
            // running video and not for a finished one.
            QCOMPARE(_bed->DownloadsList().contains(id.toString(QUuid::WithoutBraces)), running);
            for (const auto& pair : transfers)
                QCOMPARE(pair.Operation->Progress().Status, BackgroundTransferStatus::Running);
        }
    }

    void aStoppedDownloadsContinuationNeverRuns()
    {
        _bed->SignIn();
        _bed->WriteFinished(QStringLiteral("Kept"));
        QThread::msleep(20);
        _bed->StartDownload(QStringLiteral("Stopped"), {RandomBytes(3000000, 3)}, {FakeMediaFileFault::RateLimit(100000)});
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 2);
        // Waiting for the template makes sure the delegate exists before a pointer to it is taken
        // below.
        QTRY_COMPARE(window.TemplateOf(1), QStringLiteral("LocalStorageItemTemplate.qml"));
        const auto stopped = page->LocalVideosList().at(0);
        // Kept apart from the record, so the transfer's status can be read after the video has
        // left the list.
        const auto operation = stopped->DownloadOperationsAndProgress()->at(0).Operation;
        // The kept item's delegate is made again only by a re-application of the templates.
        const QPointer<QQuickItem> kept = window.Delegate(1);
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Yes"));
        stopped->CancelDownloadCommand()->Execute();
        // The record leaves the list and the transfer ends as cancelled, each at its own time, so
        // both are polled.
        QTRY_COMPARE(page->LocalVideosList().size(), 1);
        QTRY_COMPARE(operation->Progress().Status, BackgroundTransferStatus::Canceled);
        // Leaves room for a continuation that would run when the transfer ends and apply the
        // templates again.
        QTest::qWait(300);
        // The QPointer turns null when its item is destroyed. Removing the first video moves the
        // kept one from index 1 to 0, and it must still be shown by the same delegate.
        QVERIFY(kept);
        QCOMPARE(window.Delegate(0), kept.data());
    }

    void pauseAndResume()
    {
        _bed->SignIn();
        // A small chapter that is done at once, and a slow one.
        const auto started = _bed->StartDownload(QStringLiteral("Paused"), {RandomBytes(20000, 4), RandomBytes(3000000, 5)},
                                                 {FakeMediaFileFault{}, FakeMediaFileFault::RateLimit(100000)});
        LocalStoragePage page(_bed->Context());
        Load(page);
        const auto item = page.LocalVideosList().at(0);
        // Waits until the small chapter has ended and the slow one is under way, so that the pause
        // meets one transfer in each state.
        QTRY_COMPARE(TransferStatuses(*item),
                     (QStringList{Status(BackgroundTransferStatus::Completed), Status(BackgroundTransferStatus::Running)}));

        item->PauseDownloadCommand()->Execute();
        // The record's flag changes as soon as the command runs, while the transfer's status
        // follows later and has to be polled.
        QVERIFY(item->IsPaused());
        // The finished chapter must stay Completed: pausing concerns the transfer that is still
        // running.
        QTRY_COMPARE(TransferStatuses(*item), (QStringList{Status(BackgroundTransferStatus::Completed),
                                                           Status(BackgroundTransferStatus::PausedByApplication)}));
        item->ResumeDownloadCommand()->Execute();
        QVERIFY(!item->IsPaused());
        QVERIFY(!item->IsInError());
        QTRY_COMPARE(TransferStatuses(*item),
                     (QStringList{Status(BackgroundTransferStatus::Completed), Status(BackgroundTransferStatus::Running)}));
    }

    void pauseAndResumeOfAFinishedVideoDoNothing()
    {
        _bed->SignIn();
        _bed->WriteFinished(QStringLiteral("Done"));
        LocalStoragePage page(_bed->Context());
        Load(page);
        const auto item = page.LocalVideosList().at(0);
        // The flag must stay false on a video without transfers; otherwise a finished video would
        // count as paused.
        item->PauseDownloadCommand()->Execute();
        QVERIFY(!item->IsPaused());
        item->ResumeDownloadCommand()->Execute();
        QVERIFY(!item->IsPaused());
    }

    void aFinishedDownloadTurnsPlayableInPlace()
    {
        _bed->SignIn();
        // Large enough, with the rate limit, for the downloading template to be seen before the
        // transfer ends, and small enough to end well within the 20 seconds allowed below.
        const QByteArray bytes = RandomBytes(600000, 6);
        const auto started =
            _bed->StartDownload(QStringLiteral("Arriving"), {bytes}, {FakeMediaFileFault::RateLimit(300000)});
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 1);
        const auto item = page->LocalVideosList().at(0);
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageDownloadingItemTemplate.qml"));

        QTRY_VERIFY_WITH_TIMEOUT(!item->IsBeingDownloaded(), 20000);
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageItemTemplate.qml"));
        // The same record must still be in the list: the change of template comes from its changed
        // state and not from a reload.
        QCOMPARE(page->LocalVideosList().at(0), item);
        // The stored chapter must match the served bytes exactly, so a file cut short would be
        // noticed.
        QCOMPARE(_bed->StoredChapter(*item->Id(), 0), bytes);
    }

    void aFailedDownloadResumedTurnsPlayableInPlace()
    {
        _bed->SignIn();
        const QByteArray first = RandomBytes(200000, 7);
        const QByteArray second = RandomBytes(400000, 8);
        // The first chapter downloads normally, while the second is answered with status 500 until
        // the faults are cleared further down.
        const auto started = _bed->StartDownload(QStringLiteral("Flaky"), {first, second},
                                                 {FakeMediaFileFault{}, FakeMediaFileFault::Status(500).Times(0)});
        // Announced before the failure can occur, since init makes any other warning a fault. Qt
        // Test also fails the case if an announced message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Transfer .* failed: .*500")));
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 1);
        const auto item = page->LocalVideosList().at(0);
        QTRY_VERIFY_WITH_TIMEOUT(item->IsInError(), 20000);
        // A failed download counts as paused and as still being downloaded, which is why it keeps
        // the downloading template and offers its resume button.
        QVERIFY(item->IsPaused());
        QVERIFY(item->IsBeingDownloaded());
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageDownloadingItemTemplate.qml"));
        QVERIFY(window.InTemplate(0, QStringLiteral("buttonResume"))->isVisible());

        // The faults must go before the resume, or the second chapter would fail again.
        _bed->Service().ClearFaults();
        item->ResumeDownloadCommand()->Execute();
        // Resuming clears the error at once, and it must still be clear when the download has
        // ended.
        QVERIFY(!item->IsInError());
        QTRY_VERIFY_WITH_TIMEOUT(!item->IsBeingDownloaded(), 20000);
        QVERIFY(!item->IsInError());
        QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageItemTemplate.qml"));
        // Both chapters are compared: the one that was complete before the failure must survive
        // the resume, and the failed one must arrive whole.
        QCOMPARE(_bed->StoredChapter(*item->Id(), 0), first);
        QCOMPARE(_bed->StoredChapter(*item->Id(), 1), second);
    }

    void aClickOpensAFinishedVideoInThePlayer()
    {
        _bed->SignIn();
        _bed->WriteFinished(QStringLiteral("Playable"), 125);
        QThread::msleep(20);
        // Started later, so the download stands at index 0 and the playable video at index 1.
        _bed->StartDownload(QStringLiteral("Downloading"), {RandomBytes(3000000, 9)}, {FakeMediaFileFault::RateLimit(100000)});
        LocalStorageWindow window(_bed->Context());
        QVERIFY(window.Show());
        LocalStoragePage* page = window.Page();
        QTRY_COMPARE(page->LocalVideosList().size(), 2);
        Frame& frame = window.GetFrame();
        QVariantList parameters;
        QStringList failed;
        // The case has to work whether or not the player page is registered in this program, and
        // the two handlers below cover one situation each.
        const bool playerRegistered = PageRegistry::Find(QString::fromLatin1(LocalStoragePage::VIDEO_PLAYER_PAGE));
        // The parameter is recorded in either situation. A registered player is then cancelled
        // before it is built; without one the navigation goes on and ends in the failure handler.
        frame.Navigating.Subscribe(&frame, [&](Frame*, NavigatingCancelEventArgs& e) {
            parameters.append(e.Parameter);
            // The player is not this test's business.
            e.Cancel = playerRegistered;
        });
        frame.NavigationFailed.Subscribe(&frame, [&](Frame*, NavigationFailedEventArgs& e) {
            failed.append(e.SourcePageTypeName);
            // Marks the failure as dealt with, so it goes no further than this list.
            e.Handled = true;
        });
        QSignalSpy busy(page, &LocalStoragePage::BusyCountChanged);

        // The video at index 0 is still downloading, so the click must not start a navigation.
        page->gridviewLocalVideos_ItemClick(page->LocalVideosList().at(0).get());
        QVERIFY(parameters.isEmpty());
        QCOMPARE(page->BusyCount(), 0);

        const auto playable = page->LocalVideosList().at(1);
        page->gridviewLocalVideos_ItemClick(playable.get());
        QCOMPARE(page->BusyCount(), 0);
        // The spy has been listening since before the first click, so the four changes are the
        // total for both clicks, and they must bring the count back to 0.
        QCOMPARE(busy.count(), 4);
        QCOMPARE(parameters.size(), 1);
        // If the frame had been given a parameter of another type, this would be a null pointer,
        // which the next line catches.
        const auto parameter = parameters.at(0).value<std::shared_ptr<VideoPlayerPageParams>>();
        QVERIFY(parameter);
        QCOMPARE(int(parameter->TypeParam), 3);
        // The player receives the record as JSON text and not as a shared object.
        QCOMPARE(parameter->Param.toUtf8(), JsonMapper::Serialize(*playable));
        QVERIFY(!parameter->ParentDownloadDialog && !parameter->ParentShareVideoDialog &&
                !parameter->ParentAddToPlaylistDialog);
        // Reads the text back as the player's side would: the title and the 125 given to
        // WriteFinished must survive the trip.
        const auto reread = JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(parameter->Param.toUtf8());
        QCOMPARE(reread->Title(), QStringLiteral("Playable"));
        QCOMPARE(reread->Duration(), qint64(125));
        // A failed navigation is expected only without a registered player; with one, the
        // navigation was cancelled instead.
        if (!playerRegistered)
            QCOMPARE(failed, QStringList{QStringLiteral("VideoPlayerPage")});
    }

    void widthStates_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("panels");
        const QString wide = QString::fromLatin1(LocalStoragePage::ITEMS_PANEL);
        const QString narrow = QString::fromLatin1(LocalStoragePage::ITEMS_PANEL_NARROW);
        // The first width is the window's when the page loads; a wide start changes nothing.
        QTest::newRow("wide, then across and back") << QList<int>{1000, 700, 650, 721, 1200} << QStringList{narrow, wide};
        // The boundary belongs to the narrow state: 720 is narrow, 721 is wide and 720 is narrow
        // again, which gives three changes.
        QTest::newRow("exactly the narrow width") << QList<int>{720, 721, 720} << QStringList{narrow, wide, narrow};
        // All three widths are in the narrow state, so the panel is set once at loading and the
        // resizes add nothing.
        QTest::newRow("narrow all along") << QList<int>{400, 500, 720} << QStringList{narrow};
    }

    void widthStates()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, panels);
        _bed->SignIn();
        FakeWindowHost window;
        // The fake window is made current and given its first width before the page loads, since
        // loading is when the page takes up its first state.
        WindowHost::SetCurrent(&window);
        window.Resize(widths.first(), 600);
        LocalStoragePage page(_bed->Context());
        QStringList seen;
        QList<DataTemplateSelector*> selectors;
        // Connected before the grid loads, so that the change made by loading itself is recorded.
        // In the first row 1000 changes nothing, 700 gives narrow, 650 nothing, 721 wide and 1200
        // nothing: two changes in all.
        connect(&page, &LocalStoragePage::ItemsPanelChanged, &page, [&] { seen.append(page.ItemsPanel()); });
        connect(&page, &LocalStoragePage::ItemTemplateSelectorChanged, &page,
                [&] { selectors.append(page.ItemTemplateSelector()); });
        page.gridRoot_Loaded();
        for (int width : widths.mid(1))
            window.Resize(width, 600);
        // Taken back before the first comparison, because a failing QCOMPARE returns at once and
        // would leave a pointer to a local window behind.
        WindowHost::SetCurrent(nullptr);
        QCOMPARE(seen, panels);
        // Panel and selector have to change together, the same number of times; the loop then
        // checks that each pair belongs to the same width state.
        QCOMPARE(selectors.size(), panels.size());
        for (int i = 0; i < panels.size(); ++i)
            QCOMPARE(selectors.at(i), TemplateSelectors::Selector(panels.at(i).endsWith(QLatin1String("_Narrow"))
                                                                      ? QStringLiteral("templateselectorGridViewLocalVideoItem_Narrow")
                                                                      : QStringLiteral("templateselectorGridViewLocalVideoItem")));
    }

    void wideTilesFollowTheGridsWidth()
    {
        _bed->SignIn();
        LocalStoragePage page(_bed->Context());
        page.gridviewLocalVideos_SizeChanged(1000);
        // A width of 1000 is shared by two columns, giving 500 each, and the height is that width
        // divided by 4.5, about 111. A width of 1400 makes room for three columns of about 466.7.
        QCOMPARE(page.ItemWidth(), 500.0);
        QCOMPARE(page.ItemHeight(), 500.0 / 4.5);
        page.gridviewLocalVideos_SizeChanged(1400);
        QCOMPARE(page.ItemWidth(), 1400.0 / 3);
        // One column in the narrow layout: the wrap grid's sizes are left alone.
        FakeWindowHost window;
        WindowHost::SetCurrent(&window);
        window.Resize(500, 600);
        // Loading at a window width of 500 puts the page in the narrow state, and it stays there
        // after the window has been withdrawn.
        page.gridRoot_Loaded();
        WindowHost::SetCurrent(nullptr);
        page.gridviewLocalVideos_SizeChanged(300);
        // Still the value from the 1400 call: in the narrow state a new grid width of 300 is
        // ignored.
        QCOMPARE(page.ItemWidth(), 1400.0 / 3);
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before the cases create windows and load QML, and it has
    // to outlive the test object declared after it.
    QGuiApplication application(argc, argv);
    TestLocalStoragePage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LocalStoragePage.moc"

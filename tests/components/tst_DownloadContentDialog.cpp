// The download dialog through its object against the local service, a video's alternative
// server and the background downloader: the entries and their names from a list record and
// from the player, the preselection, the failure page, closing during the fetch, the size
// and its overtaken computations, the cost policy the transfers get, and the messages that
// follow "Download" only once the transfer exists or could not start.
#include "components/dialogs/DownloadContentDialog.h"
#include "core/Settings.h"
#include "core/UserFolders.h"
#include "core/UtilityFuncs.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "platform/transfer/DownloadOperation.h"
#include "platform/ui/MessageDialog.h"
#include "records/Video.h"
#include "records/WebPlayerVideo.h"
#include "services/WebPlayerServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DownloadTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

using TestSupport::Run;
using namespace std::chrono_literals;

// Test data columns are stored as metatypes, so the cost policy has to be declared before
// download_data() can use it as a column type.
Q_DECLARE_METATYPE(PlaybackResolutions)
Q_DECLARE_METATYPE(BackgroundTransferCostPolicy)

namespace {

// The dialogs are shown for this user, and cleanup() deletes this user's folder. A test that used
// another name would leave its offline videos behind.
const QString USER = QStringLiteral("teacher@harbourside.example");
// The placeholder stands for the tracking code, so a fault set on this route applies whichever
// video is requested.
const QString VIDEO_ROUTE = QStringLiteral("/v2/videos/{trackingCode}");

// Builds the little a list knows about a video. entries() expects the licence flag to reach the
// dialog, while the thumbnail address may show up only when the fetched video has none of its own,
// as in thumbnailFallsBackToTheListRecord().
std::shared_ptr<Video> ListVideo(const QString& trackingCode)
{
    auto video = std::make_shared<Video>();
    video->SetTrackingCode(trackingCode);
    video->SetThumbUrl(QStringLiteral("https://thumbs.example/never-used.jpg"));
    video->SetShowLicence(true);
    return video;
}

// The message dialogs among the dialogs shown.
QList<ShownDialog> Messages(const DialogRecorder& dialogs)
{
    // A new list is built on each call, so a test has to call this again, as QTRY_COMPARE does, to
    // see messages that came later.
    QList<ShownDialog> messages;
    for (const ShownDialog& shown : dialogs.Shown())
        if (shown.Kind == DialogKind::Message)
            messages.append(shown);
    return messages;
}

} // namespace

// The tests follow the dialog by its page index: 1 while the video is being fetched, 2 once the
// entries are there, 0 when loading failed. Faults that should hit only the media or the transfers
// are therefore set after page 2 has appeared.
class TestDownloadContentDialog : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test and data row, so faults, settings and changed video records do not
    // carry over to the next one.
    std::unique_ptr<DownloadTestBed> _bed;

    // The pointer leads into the record the service answers with, so a change made through it has
    // to come before the dialog is shown.
    QJsonObject* VideoJson(const QString& trackingCode) { return _bed->VideoJson(trackingCode); }
    void UseAlternativeServer(const QString& trackingCode) { _bed->UseAlternativeServer(trackingCode); }
    std::shared_ptr<WebPlayerVideo> Fetched(const QString& trackingCode)
    {
        return _bed->Fetched(trackingCode);
    }
    QString SizeOf(const QString& trackingCode, const QString& resolution)
    {
        return _bed->SizeOf(trackingCode, resolution);
    }

    // Starts the dialog in one of two ways: with the full record, as the player has it, or with a
    // list record that holds little more than the tracking code. It is no coroutine itself but
    // passes on the dialog's task, which the caller has to run to its end.
    QCoro::Task<void> Show(DownloadContentDialog& dialog, const QString& trackingCode, bool fromPlayer)
    {
        if (fromPlayer)
            return dialog.ShowAsync(Fetched(trackingCode), USER, true);
        return dialog.ShowAsync(QVariant::fromValue(ListVideo(trackingCode)), USER);
    }

private slots:
    void init() { _bed = std::make_unique<DownloadTestBed>(); }
    void cleanup()
    {
        // The bed is destroyed before the folder is deleted. A folder left by alreadyDownloaded()
        // would make a later download of the same video end in the "already downloaded" message.
        _bed.reset();
        // Every test starts without offline videos.
        QDir(UserFolders::OpenOrCreate(USER)).removeRecursively();
    }

    // "online" counts the entries that do not come from the alternative server. The "selected"
    // columns describe the entry chosen before the user does anything.
    void entries_data()
    {
        QTest::addColumn<QString>("trackingCode");
        QTest::addColumn<bool>("fromPlayer");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QStringList>("cacheNames");
        QTest::addColumn<int>("online");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("selectedCache");
        // The same two entries are named differently by origin: without brackets for a list
        // record, with brackets from the player. In both cases 1080 comes before 720.
        const QStringList listNames{QStringLiteral("Local Cache 1080"), QStringLiteral("Local Cache 720")};
        const QStringList playerNames{QStringLiteral("Local Cache (1080)"),
                                      QStringLiteral("Local Cache (720)")};
        // An entry of the alternative server wins over the preferred quality: 240 is preferred and
        // online, yet the cached 1080 is selected. The list has 2 + 5 = 7 names.
        QTest::newRow("list record, alternative server")
            << "HB1008" << false << true << "240" << listNames << 5 << "1080" << true;
        QTest::newRow("player, alternative server")
            << "HB1008" << true << true << "240" << playerNames << 5 << "1080" << true;
        QTest::newRow("list record, no server")
            << "HB1008" << false << false << "240" << QStringList() << 5 << "240" << false;
        QTest::newRow("player, no server")
            << "HB1008" << true << false << "720" << QStringList() << 5 << "720" << false;
        QTest::newRow("preferred present")
            << "HB1001" << false << false << "360" << QStringList() << 3 << "360" << false;
        // This video has three online entries. 1080 is not among them, so the choice falls to 720.
        QTest::newRow("preferred absent: the highest")
            << "HB1001" << false << false << "1080" << QStringList() << 3 << "720" << false;
        // The choice does not go to the nearest quality: 240 lies below all three entries, and
        // still the highest, 720, is taken.
        QTest::newRow("preferred below all: the highest")
            << "HB1001" << true << false << "240" << QStringList() << 3 << "720" << false;
    }
    void entries()
    {
        QFETCH(QString, trackingCode);
        QFETCH(bool, fromPlayer);
        QFETCH(bool, server);
        QFETCH(QString, preferred);
        QFETCH(QStringList, cacheNames);
        QFETCH(int, online);
        QFETCH(QString, selected);
        QFETCH(bool, selectedCache);
        if (server)
            UseAlternativeServer(trackingCode);
        // The server and the preferred quality have to be in place before the dialog is shown,
        // because the preselection is made while it loads.
        _bed->Services().AppSettings().SetVideoPlaybackQuality(
            UtilityFuncs::StringToPlaybackResolution(preferred));
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, trackingCode, fromPlayer);
        QVERIFY(dialog.IsOpen());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Download"));
        QVERIFY(dialog.IsPrimaryButtonEnabled());
        QCOMPARE(dialog.SecondaryButtonText(), QStringLiteral("Cancel"));
        const QStringList names = dialog.DownloadableResolutionNames();
        // With no cached names expected this compares two empty lists and proves nothing. The
        // count on the next line then shows that no cached entry is there: 0 + 5 names.
        QCOMPARE(names.mid(0, cacheNames.size()), cacheNames);
        QCOMPARE(names.size(), cacheNames.size() + online);
        for (const auto& entry : dialog.DownloadableResolutions())
            QVERIFY(!entry->Url().isEmpty());
        const auto& choice = dialog.SelectedDownloadableResolution();
        QVERIFY(choice);
        QCOMPARE(UtilityFuncs::PlaybackResolutionToString(choice->PlaybackResolution()), selected);
        QCOMPARE(choice->IsLocalCached(), selectedCache);
        QCOMPARE(dialog.IsLocalCacheSelected(), selectedCache);
        QVERIFY(dialog.ShowLicence());
        // The preselection itself starts a size computation. Its end is awaited, as the text is
        // not final before that.
        QTRY_VERIFY(!dialog.IsDownloadSizeBeingComputed());
        QVERIFY(dialog.DownloadSize() != DownloadContentDialog::NOT_AVAILABLE);
        // The thumbnail is the video's own, not the list record's.
        QVERIFY(dialog.WebplayerVideo()->WebPlayerThumbnail()->SmallThumbUrl().startsWith(
            _bed->Service().BaseUrl(FakeFamily::WebPlayer)));
        dialog.Click(ContentDialogButton::Secondary);
        Run(std::move(showing));
    }

    void thumbnailFallsBackToTheListRecord()
    {
        // A null in the answer leaves the fetched video without a thumbnail. It is the counterpart
        // of the last check in entries(), where the video's own picture has to win.
        VideoJson(QStringLiteral("HB1001"))->insert(QStringLiteral("WebPlayerThumbnail"), QJsonValue::Null);
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, QStringLiteral("HB1001"), false);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.WebplayerVideo()->WebPlayerThumbnail()->SmallThumbUrl(),
                 QStringLiteral("https://thumbs.example/never-used.jpg"));
        dialog.Hide();
        Run(std::move(showing));
    }

    // The "record" row never reads fromPlayer: loadingFails() then bypasses Show() and hands the
    // dialog a bare string.
    void loadingFails_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fromPlayer");
        QTest::newRow("no entry at all") << "no addresses" << false;
        QTest::newRow("no entry at all, player") << "no addresses" << true;
        QTest::newRow("no chapters") << "no chapters" << false;
        QTest::newRow("no chapters, player") << "no chapters" << true;
        QTest::newRow("404") << "404" << false;
        QTest::newRow("another kind of record") << "record" << false;
    }
    void loadingFails()
    {
        QFETCH(QString, change);
        QFETCH(bool, fromPlayer);
        QJsonObject* json = VideoJson(QStringLiteral("HB1001"));
        if (change == QLatin1String("no addresses")) {
            // Qt's JSON values are copies, so the changed chapter has to be put back into the
            // array and the array into the record. Emptying the first chapter alone is enough to
            // leave the dialog without an entry.
            QJsonArray chapters = json->value(QLatin1String("Chapters")).toArray();
            QJsonObject first = chapters.at(0).toObject();
            first.insert(QStringLiteral("Resolutions"), QJsonObject{});
            chapters.replace(0, first);
            json->insert(QStringLiteral("Chapters"), chapters);
        } else if (change == QLatin1String("no chapters")) {
            json->insert(QStringLiteral("Chapters"), QJsonArray());
        } else if (change == QLatin1String("404")) {
            _bed->Service().Fault(FakeFamily::WebPlayer, "GET", VIDEO_ROUTE, FakeFault::Status(404));
        }
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        // A QVariant holding a string is neither a list record nor a player's video, although its
        // text is a valid tracking code.
        if (change == QLatin1String("record"))
            Run(dialog.ShowAsync(QVariant(QStringLiteral("HB1001")), USER));
        else
            Run(Show(dialog, QStringLiteral("HB1001"), fromPlayer));
        // The task has ended, but the dialog is still open: it stays on the failure page until the
        // user closes it. The second button now says "Close", not "Cancel", as there is nothing
        // left to cancel.
        QCOMPARE(dialog.ContentsSelectedIndex(), 0);
        QVERIFY(dialog.IsOpen());
        QVERIFY(!dialog.IsPrimaryButtonEnabled());
        QCOMPARE(dialog.SecondaryButtonText(), QStringLiteral("Close"));
        dialog.Click(ContentDialogButton::Secondary);
        QVERIFY(!dialog.IsOpen());
    }

    void closingDuringTheFetch()
    {
        // The answer takes 5 seconds, while the task below is given 3. The test can pass only if
        // closing ends the task without waiting for the answer.
        _bed->Service().Fault(FakeFamily::WebPlayer, "GET", VIDEO_ROUTE, FakeFault::Delay(5s));
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, QStringLiteral("HB1001"), false);
        QCOMPARE(dialog.SecondaryButtonText(), QStringLiteral("Cancel"));
        // Waits until the request has reached the service. Without this the click could come
        // before the fetch had begun.
        QTRY_VERIFY(_bed->Log().Count(FakeFamily::WebPlayer) >= 1);
        dialog.Click(ContentDialogButton::Secondary);
        Run(std::move(showing), 3000);
        QVERIFY(!dialog.IsOpen());
        // The index stays on the loading page: being closed is not treated as a failure, which
        // would show page 0.
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
    }

    void size()
    {
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, QStringLiteral("HB1008"), false);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        // The default quality is 480.
        QTRY_VERIFY(!dialog.IsDownloadSizeBeingComputed());
        QCOMPARE(dialog.DownloadSize(), SizeOf(QStringLiteral("HB1008"), QStringLiteral("480")));
        // There is no alternative server here, so the list holds the five online entries alone,
        // from 240 at index 0 to 1080 at index 4.
        dialog.selectDownloadableResolutionAt(4);
        // The flag has to be set by the time the call returns. The wait on the next line would
        // otherwise end at once and the old size would be read.
        QVERIFY(dialog.IsDownloadSizeBeingComputed());
        QTRY_VERIFY(!dialog.IsDownloadSizeBeingComputed());
        QCOMPARE(dialog.DownloadSize(), SizeOf(QStringLiteral("HB1008"), QStringLiteral("1080")));

        // A failed computation shows "n/a".
        _bed->Service().Fault(FakeFamily::WebPlayer, "*", QStringLiteral("/media/{file}"), FakeFault::Drop());
        // The fault is set before this selection, because choosing an entry is what sends the
        // requests for its size.
        dialog.selectDownloadableResolutionAt(0);
        QTRY_VERIFY(!dialog.IsDownloadSizeBeingComputed());
        QCOMPARE(dialog.DownloadSize(), DownloadContentDialog::NOT_AVAILABLE);

        // Closing during a computation leaves the page as it was.
        _bed->Service().ClearFaults();
        // The 3 second delay keeps the computation running while the dialog is closed.
        _bed->Service().Fault(FakeFamily::WebPlayer, "*", QStringLiteral("/media/{file}"),
                              FakeFault::Delay(3s));
        dialog.selectDownloadableResolutionAt(1);
        QVERIFY(dialog.IsDownloadSizeBeingComputed());
        dialog.Hide();
        Run(std::move(showing));
        QTest::qWait(200);
        // The text is still the one from the failed computation and the flag is still set, so the
        // interrupted computation has written nothing after the close.
        QCOMPARE(dialog.DownloadSize(), DownloadContentDialog::NOT_AVAILABLE);
        QVERIFY(dialog.IsDownloadSizeBeingComputed());
    }

    // Two computations overlap: the one for the preselected 1080 is slow, the one for 240 started
    // after it is quick. The later choice has to keep its size when the earlier answer arrives.
    void slowComputationOvertaken()
    {
        _bed->Services().AppSettings().SetVideoPlaybackQuality(PlaybackResolutions::_1080p);
        // Only the 1080 files are slowed, each by 800 ms, so the requests for 240 can finish
        // first.
        for (const QString& checksum :
             {QStringLiteral("7ea154fc03d4"), QStringLiteral("8fb26501f4e5"), QStringLiteral("90c376120506")})
            _bed->Service().Fault(FakeFamily::WebPlayer, "*",
                                  QStringLiteral("/media/PX_%1_1080.mp4").arg(checksum),
                                  FakeFault::Delay(800ms));
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, QStringLiteral("HB1008"), false);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        // Makes sure that the slow computation is the one started by the preselection; the test
        // would show nothing otherwise.
        QCOMPARE(dialog.SelectedDownloadableResolution()->PlaybackResolution(), PlaybackResolutions::_1080p);
        dialog.selectDownloadableResolutionAt(0);
        QTRY_VERIFY(!dialog.IsDownloadSizeBeingComputed());
        const QString size240 = SizeOf(QStringLiteral("HB1008"), QStringLiteral("240"));
        QCOMPARE(dialog.DownloadSize(), size240);
        // 1200 ms is longer than the 800 ms delay, which gives a late answer for 1080 time to
        // arrive and, if it were accepted, to replace the size.
        QTest::qWait(1200);
        QCOMPARE(dialog.DownloadSize(), size240);
        QVERIFY(!dialog.IsDownloadSizeBeingComputed());
        dialog.Hide();
        Run(std::move(showing));
    }

    // The user's choice decides for online entries only. Transfers from the alternative server are
    // limited to unrestricted networks even when any network is allowed, as the last row expects.
    void download_data()
    {
        QTest::addColumn<bool>("cacheEntry");
        QTest::addColumn<bool>("unmeteredOnly");
        QTest::addColumn<BackgroundTransferCostPolicy>("policy");
        QTest::newRow("online, unmetered only")
            << false << true << BackgroundTransferCostPolicy::UnrestrictedOnly;
        QTest::newRow("online, any network") << false << false << BackgroundTransferCostPolicy::Default;
        QTest::newRow("alternative server, any network")
            << true << false << BackgroundTransferCostPolicy::UnrestrictedOnly;
    }
    void download()
    {
        QFETCH(bool, cacheEntry);
        QFETCH(bool, unmeteredOnly);
        QFETCH(BackgroundTransferCostPolicy, policy);
        // With the server in use its entry is preselected, so the test does not have to choose
        // one. The check after loading confirms this.
        if (cacheEntry)
            UseAlternativeServer(QStringLiteral("HB1008"));
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, QStringLiteral("HB1008"), false);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.SelectedDownloadableResolution()->IsLocalCached(), cacheEntry);
        // The media come slowly, so the transfers are still there to be looked at.
        _bed->Service().Fault(FakeFamily::WebPlayer, "*", QStringLiteral("/media/{file}"),
                              FakeFault::Delay(3s));
        // The alternative server has a delay of its own, since the service's fault does not cover
        // it. Both are set after page 2 has appeared and so do not slow the loading.
        _bed->server.SetDelay(3s);
        dialog.SetIsUseOnlyNonMeteredNetworkChecked(unmeteredOnly);
        const QString group = dialog.WebplayerVideo()->Id()->toString(QUuid::WithoutBraces);
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        // The dialog's task may end before the message is shown, so the message is waited for
        // separately.
        QTRY_COMPARE(Messages(dialogs).size(), 1);
        // The message comes once the transfers exist.
        const auto transfers = Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(group));
        // The loop below would pass on an empty list without checking a single policy.
        QVERIFY(!transfers.isEmpty());
        for (const auto& transfer : transfers)
            QCOMPARE(transfer->CostPolicy(), policy);
        QCOMPARE(Messages(dialogs).at(0).Title, QStringLiteral("Download added"));
        QCOMPARE(Messages(dialogs).at(0).Text,
                 QStringLiteral(
                     "Download has been added to background downloader queue. You may view its progress "
                     "in 'Local Storage' page."));
        // Answers the message. After a short wait the count is still 1, so no second message
        // follows the first.
        Messages(dialogs).at(0).Message->Choose(0);
        QTest::qWait(50);
        QCOMPARE(Messages(dialogs).size(), 1);
        for (const auto& transfer : transfers)
            transfer->Cancel();
    }

    void alreadyDownloaded()
    {
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = Show(dialog, QStringLiteral("HB1001"), true);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        const QString group = dialog.WebplayerVideo()->Id()->toString(QUuid::WithoutBraces);
        // An empty folder named after the video's id, under the user's VideosDownload, is enough
        // for the dialog to take the video as downloaded.
        QVERIFY(QDir(UserFolders::OpenOrCreate(USER)).mkpath(QStringLiteral("VideosDownload/") + group));
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        QTRY_COMPARE(Messages(dialogs).size(), 1);
        QCOMPARE(Messages(dialogs).at(0).Title, QStringLiteral("Already downloaded or downloading"));
        QCOMPARE(Messages(dialogs).at(0).Text,
                 QStringLiteral("This video is already downloaded or being downloaded. "
                                "Please check the Local Storage page."));
        // Besides showing the message, the dialog must not have queued a transfer for this video.
        QVERIFY(Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(group)).isEmpty());
    }

    void startFailureIsTheOnlyMessage()
    {
        // The test fetches the record itself and passes that same object to the dialog, so the
        // change to its chapters is what the download gets to see.
        auto video = Fetched(QStringLiteral("HB1001"));
        // Two chapters of one file name: the offline storage refuses the download.
        video->Chapters().at(1)->SetId(video->Chapters().at(0)->Id());
        DialogRecorder dialogs;
        DownloadContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(video, USER, false);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        QTRY_COMPARE(Messages(dialogs).size(), 1);
        // Leaves time for a second message, such as "Download added", which must not appear after
        // a failed start.
        QTest::qWait(100);
        QCOMPARE(Messages(dialogs).size(), 1);
        QCOMPARE(Messages(dialogs).at(0).Title, QStringLiteral("Network problem"));
        QCOMPARE(Messages(dialogs).at(0).Text,
                 QStringLiteral("Failed to start download. Please check your network connectivity."));
    }
};

QTEST_MAIN(TestDownloadContentDialog)
#include "tst_DownloadContentDialog.moc"

// Playback and offline records: resolution slots, the best-resolution choice, the offline
// copy with one resolution per chapter, its thumbnail and progress, and pause, resume and
// cancel against fake transfers.
#include "foundation/JsonMapper.h"
#include "records/OfflineRecords.h"
#include "records/PlaybackRecords.h"
#include "records/SearchRecords.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

// Stands in for a real transfer: it reports the status it was built with and counts the calls it
// receives. Pausing or resuming doesn't change that status, so a test sees the decision the video
// took from the starting status.
class FakeDownloadOperation : public IDownloadOperation
{
public:
    // The parameter has the member's name; in the initialiser the outer name is the member and the
    // inner one the parameter.
    explicit FakeDownloadOperation(BackgroundTransferStatus status) : status(status) {}
    BackgroundDownloadProgress Progress() const override { return {0, 0, status}; }
    QUrl RequestedUri() const override { return QUrl(QStringLiteral("http://127.0.0.1/x")); }
    QString ResultFile() const override { return QStringLiteral("/tmp/x"); }
    BackgroundTransferCostPolicy CostPolicy() const override { return BackgroundTransferCostPolicy::Default; }
    void Pause() override { ++paused; }
    void Resume() override { ++resumed; }
    void Cancel() override { ++cancelled; }

    BackgroundTransferStatus status;
    int paused = 0;
    int resumed = 0;
    int cancelled = 0;
};

using Status = BackgroundTransferStatus;

// A local video together with the fake transfers behind it. The video and this struct share the
// same fakes, so a test acts on the video and then reads the counters here, in the order in which
// the statuses were given.
struct Download
{
    std::shared_ptr<LocalVideo> video = std::make_shared<LocalVideo>();
    QList<std::shared_ptr<FakeDownloadOperation>> operations;

    explicit Download(const QList<Status>& statuses, bool downloading = true)
    {
        video->SetIsBeingDownloaded(downloading);
        QList<DownloadOperationAndProgress> pairs;
        for (Status status : statuses) {
            operations.append(std::make_shared<FakeDownloadOperation>(status));
            // Only the operation matters to these tests, so the other half of the pair is null.
            pairs.append({operations.last(), nullptr});
        }
        video->SetDownloadOperationsAndProgress(pairs);
    }
    QList<int> Paused() const
    {
        QList<int> result;
        for (const auto& op : operations)
            result.append(op->paused);
        return result;
    }
    QList<int> Resumed() const
    {
        QList<int> result;
        for (const auto& op : operations)
            result.append(op->resumed);
        return result;
    }
};

// Decodes a new record on each call, so a test may change its copy's chapters without affecting
// another test.
std::shared_ptr<WebPlayerVideo> FixtureVideo()
{
    return JsonMapper::Deserialize<std::shared_ptr<WebPlayerVideo>>(
        TestSupport::Fixture("records/webplayer-video.json"));
}

// Builds the five slots with an address only at the levels asked for; Slots({240, 720}) gives
// "u240" and "u720" and leaves the other three null. The address carries the level, so a result
// shows which slot it came from.
std::shared_ptr<WebPlayerResolutions> Slots(const QList<int>& withAddress)
{
    auto resolutions = std::make_shared<WebPlayerResolutions>();
    // The return type is deduced, so both returns must have the same type. That is why the first
    // one spells out an empty shared pointer instead of nullptr.
    const auto make = [&](int level) {
        if (!withAddress.contains(level))
            return std::shared_ptr<WebPlayerResolution>();
        auto resolution = std::make_shared<WebPlayerResolution>();
        resolution->SetUrl(QStringLiteral("u%1").arg(level));
        return resolution;
    };
    resolutions->Set_240p(make(240));
    resolutions->Set_360p(make(360));
    resolutions->Set_480p(make(480));
    resolutions->Set_720p(make(720));
    resolutions->Set_1080p(make(1080));
    return resolutions;
}

} // namespace

// Follows a playable video from its decoded form to its offline copy and on to the transfer
// controls. The fixture video supplies three chapters whose available resolutions differ, which
// the copying tests rely on, while the choice of resolution and the transfer controls are tried on
// hand-built slots and fakes. Signal spies are attached after the setup, so they count only the
// events of the step under test.
class TestPlaybackRecords : public QObject
{
    Q_OBJECT

private slots:
    // A slot without a key stays null instead of becoming an empty record, so a null check is
    // enough to see whether a level was offered. Writing still names all five levels.
    void slotsAbsentUnlessGiven()
    {
        const auto resolutions = JsonMapper::Deserialize<std::shared_ptr<WebPlayerResolutions>>(
            R"({"_480p":{"Url":"u","Available":true}})");
        QVERIFY(!resolutions->_240p() && !resolutions->_360p() && !resolutions->_720p() &&
                !resolutions->_1080p());
        QCOMPARE(resolutions->_480p()->Url(), QStringLiteral("u"));
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(resolutions)).object();
        // QJsonObject returns its keys sorted as text, not by level, so "_1080p" comes before
        // "_240p".
        QCOMPARE(json.keys(), (QStringList{"_1080p", "_240p", "_360p", "_480p", "_720p"}));
        QVERIFY(json.value("_720p").isNull());

        // The spy starts after decoding, so the setter calls made while reading are not counted.
        QSignalSpy spy(resolutions.get(), &NotifyingRecord::PropertyChanged);
        resolutions->Set_720p(std::make_shared<WebPlayerResolution>());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("_720p"));
    }

    void chapterKeysAreSpelledAsDeclared()
    {
        WebPlayerChapter chapter;
        chapter.SetisPlaying(true);
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(chapter)).object();
        QCOMPARE(json.value("isPlaying"), QJsonValue(true));
        // JSON keys are case-sensitive, so a capitalised key would be a different key to whoever
        // reads the text.
        QVERIFY(!json.contains("IsPlaying"));
        QVERIFY(
            JsonMapper::Deserialize<std::shared_ptr<WebPlayerChapter>>(R"({"isPlaying":true})")->isPlaying());
    }

    void webPlayerVideoDecodes()
    {
        const auto video = FixtureVideo();
        QCOMPARE(video->Title(), QStringLiteral("Plant Cells"));
        QCOMPARE(video->Rating()->RatingCode(), QStringLiteral("PG"));
        QCOMPARE(video->WebPlayerThumbnail()->SmallThumbUrl(), QStringLiteral("https://img.example/1.jpg"));
        QCOMPARE(video->Chapters().size(), 3);
        QCOMPARE(video->Chapters().at(0)->Resolutions()->_720p()->Url(), QStringLiteral("u720"));
        QVERIFY(!video->CustomerId());
    }

    // The search takes the preferred level if it has an address, then goes down, and only when
    // nothing lies below goes up. With 360 and 1080 on offer and 720 wanted, 720 and 480 are empty
    // and 360 wins, although 1080 exists. With 720 and 1080 on offer and 240 wanted, the nearest
    // level above, 720, is taken.
    void bestResolution_data()
    {
        QTest::addColumn<QList<int>>("withAddress");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<int>("chosen");
        QTest::newRow("preferred there")
            << QList<int>{240, 720} << int(PlaybackResolutions::_720p) << int(PlaybackResolutions::_720p);
        QTest::newRow("steps down") << QList<int>{360, 1080} << int(PlaybackResolutions::_720p)
                                    << int(PlaybackResolutions::_360p);
        QTest::newRow("only above") << QList<int>{1080} << int(PlaybackResolutions::_720p)
                                    << int(PlaybackResolutions::_1080p);
        QTest::newRow("lowest above")
            << QList<int>{720, 1080} << int(PlaybackResolutions::_240p) << int(PlaybackResolutions::_720p);
    }
    void bestResolution()
    {
        QFETCH(QList<int>, withAddress);
        QFETCH(int, preferred);
        QFETCH(int, chosen);
        const auto resolutions = Slots(withAddress);
        // This variable is both input and output: the call replaces the wanted level with the one
        // it found, so it can't be const, and a caller who still needs the original must keep a
        // copy.
        auto wanted = PlaybackResolutions(preferred);
        const auto best = WebPlayerResolutions::FindBestResolutionMatch(*resolutions, wanted);
        QCOMPARE(int(wanted), chosen);
        // The result must be the record in the chosen slot, so that the returned level and the
        // returned record agree.
        QCOMPARE(best, resolutions->Slot(PlaybackResolutions(chosen)));
    }

    void noUsableResolutionFails()
    {
        auto resolutions = Slots({});
        auto blank = std::make_shared<WebPlayerResolution>();
        // An address made only of spaces counts as no address. The slot itself is not null, so
        // testing the pointer alone would wrongly accept it.
        blank->SetUrl(QStringLiteral("  "));
        resolutions->Set_480p(blank);
        auto wanted = PlaybackResolutions::_480p;
        QVERIFY_THROWS_EXCEPTION(NullReferenceException,
                                 WebPlayerResolutions::FindBestResolutionMatch(*resolutions, wanted));
        // A level outside the known ones is refused with a different exception, even though 240
        // has an address here. It is not treated as a wish that can fall back to another level.
        auto outside = PlaybackResolutions(9);
        QVERIFY_THROWS_EXCEPTION(NotSupportedException,
                                 WebPlayerResolutions::FindBestResolutionMatch(*Slots({240}), outside));
    }

    // Whatever level is chosen, its record ends up in the 480 slot of the copied chapter and the
    // other four slots are null. Code that plays an offline copy can therefore look in one fixed
    // place, but that slot's name no longer tells the real level.
    void offlineCopyKeepsOneResolutionPerChapter()
    {
        const auto source = FixtureVideo();
        const LocalVideo local(*source, PlaybackResolutions::_720p, true, true);
        QVERIFY(local.IsBeingDownloaded());
        QVERIFY(local.ShowLicence());
        QCOMPARE(local.Title(), source->Title());
        QCOMPARE(local.Chapters().size(), 3);
        // Best matches for 720: 720, then 480 (1080 is blank), then 360.
        const QStringList expected{"u720", "u480", "u360"};
        for (int i = 0; i < 3; ++i) {
            const auto& resolutions = local.Chapters().at(i)->Resolutions();
            QVERIFY(!resolutions->_240p() && !resolutions->_360p() && !resolutions->_720p() &&
                    !resolutions->_1080p());
            QCOMPARE(resolutions->_480p()->Url(), expected.at(i));
        }
        // The source keeps its own slots.
        QVERIFY(source->Chapters().at(0)->Resolutions()->_720p());
        // The chapters must be new objects. If the copy shared them, clearing its unused slots
        // would clear those of the source as well.
        QVERIFY(local.Chapters().at(0) != source->Chapters().at(0));
    }

    // One unusable chapter makes the whole construction throw, so no half-filled offline copy
    // comes into being. The middle chapter is the one changed, which shows that a good first
    // chapter doesn't hide it.
    void offlineCopyFailsOnAChapterWithoutResolutions()
    {
        auto source = FixtureVideo();
        source->Chapters().at(1)->SetResolutions(Slots({}));
        QVERIFY_THROWS_EXCEPTION(NullReferenceException,
                                 LocalVideo(*source, PlaybackResolutions::_480p, true, false));
        // The second case has no slots record at all, unlike the first, where the record exists
        // with five null slots. Both give the same exception.
        source->Chapters().at(1)->SetResolutions(nullptr);
        QVERIFY_THROWS_EXCEPTION(NullReferenceException,
                                 LocalVideo(*source, PlaybackResolutions::_480p, true, false));
    }

    // Writes an offline video as text and reads it back. State that belongs to the running program
    // stays out of the text, and the computed thumbnail is written although it has no setter to
    // read it back with.
    void offlineRecordRoundTripsThroughItsFile()
    {
        LocalVideo local(*FixtureVideo(), PlaybackResolutions::_240p, true, false);
        local.SetDownloadProgress(0.25);
        // The source is set on purpose: its absence from the text then comes from the property
        // being left out and not from its being null.
        local.SetCancelTokenSource(std::make_shared<CancellationTokenSource>());
        const QByteArray text = JsonMapper::Serialize(local);
        const QJsonObject json = JsonMapper::Parse(text).object();
        QCOMPARE(json.value("Thumbnail").toString(), QStringLiteral("https://img.example/1.jpg"));
        QVERIFY(!json.contains("CancelTokenSource") && !json.contains("DeleteCommand"));
        const auto back = JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(text);
        QCOMPARE(back->DownloadProgress(), 0.25);
        QVERIFY(back->IsBeingDownloaded());
        QVERIFY(!back->CancelTokenSource());
        // The third chapter has nothing at 240, so the choice went up to 360, and that address
        // sits in the 480 slot after reading too.
        QCOMPARE(back->Chapters().at(2)->Resolutions()->_480p()->Url(), QStringLiteral("u360"));
    }

    // Progress is held between 0 and 1: 1.7 becomes 1, -0.2 becomes 0 and 0.625 stays.
    void progressIsClamped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("above") << 1.7 << 1.0;
        QTest::newRow("below") << -0.2 << 0.0;
        QTest::newRow("inside") << 0.625 << 0.625;
        // Ordered comparisons with NaN are false, so a clamp built on comparisons alone could let
        // it through. It has to end as 0.
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void progressIsClamped()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        LocalVideo video;
        QSignalSpy spy(&video, &NotifyingRecord::PropertyChanged);
        video.SetDownloadProgress(value);
        QCOMPARE(video.DownloadProgress(), stored);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("DownloadProgress"));
        // Reading goes through the same setter.
        const auto read = JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(R"({"DownloadProgress":3})");
        QCOMPARE(read->DownloadProgress(), 1.0);
    }

    // The placeholder replaces an address that was not given, not one that is empty: an empty
    // string in the answer is passed on as it is.
    void thumbnailFallsBackToThePlaceholder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("no record") << QByteArray("{}") << LocalVideo::PLACEHOLDER_THUMBNAIL;
        QTest::newRow("no address") << QByteArray(R"({"WebPlayerThumbnail":{}})")
                                    << LocalVideo::PLACEHOLDER_THUMBNAIL;
        QTest::newRow("empty address") << QByteArray(R"({"WebPlayerThumbnail":{"SmallThumbUrl":""}})") << "";
        QTest::newRow("address") << QByteArray(R"({"WebPlayerThumbnail":{"SmallThumbUrl":"/t.jpg"}})")
                                 << "/t.jpg";
    }
    void thumbnailFallsBackToThePlaceholder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, thumbnail);
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(json)->Thumbnail(), thumbnail);
    }

    // Pausing takes effect only when the video is marked as downloading and has transfers;
    // otherwise even the paused flag stays off. When it does take effect, only running transfers
    // are paused, so the four statuses give the counts 1, 0, 0, 1.
    void pauseOnlyWhileDownloading()
    {
        Download notDownloading({Status::Running}, false);
        notDownloading.video->PauseDownload();
        QVERIFY(!notDownloading.video->IsPaused());
        QCOMPARE(notDownloading.Paused(), (QList<int>{0}));

        LocalVideo withoutTransfers;
        withoutTransfers.SetIsBeingDownloaded(true);
        withoutTransfers.PauseDownload();
        QVERIFY(!withoutTransfers.IsPaused());

        Download download({Status::Running, Status::PausedByApplication, Status::Completed, Status::Running});
        download.video->PauseDownload();
        QVERIFY(download.video->IsPaused());
        QCOMPARE(download.Paused(), (QList<int>{1, 0, 0, 1}));
    }

    // Resuming skips transfers that already run or have finished and resumes the rest, idle ones
    // included, which gives 0, 1, 0, 1, 1. The restart function is set only to show that it isn't
    // called without an error.
    void resumeResumesWhatIsNeitherRunningNorCompleted()
    {
        Download download({Status::Running, Status::PausedByApplication, Status::Completed,
                           Status::PausedNoNetwork, Status::Idle});
        download.video->SetIsPaused(true);
        bool restarted = false;
        download.video->SetRestartErrorDownloadFunction([&] { restarted = true; });
        download.video->ResumeDownload();
        QVERIFY(!download.video->IsPaused());
        QCOMPARE(download.Resumed(), (QList<int>{0, 1, 0, 1, 1}));
        QVERIFY(!restarted);
    }

    // With the error flag set, restarting takes the place of resuming. Both statuses here are
    // neither running nor completed, so an ordinary resume would have touched them, yet their
    // counters stay at 0.
    void resumeAfterAnErrorRestarts()
    {
        Download download({Status::Canceled, Status::Error});
        download.video->SetIsPaused(true);
        download.video->SetIsInError(true);
        int restarts = 0;
        download.video->SetRestartErrorDownloadFunction([&] { ++restarts; });
        QSignalSpy spy(download.video.get(), &NotifyingRecord::PropertyChanged);
        download.video->ResumeDownload();
        QCOMPARE(restarts, 1);
        QCOMPARE(download.Resumed(), (QList<int>{0, 0}));
        QCOMPARE(spy.count(), 2);
        // The order of the events is fixed: the pause is lifted before the error is cleared.
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("IsPaused"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("IsInError"));

        // Without a restart function both flags are still cleared, and the transfers are still not
        // resumed.
        Download withoutRestart({Status::Error});
        withoutRestart.video->SetIsPaused(true);
        withoutRestart.video->SetIsInError(true);
        withoutRestart.video->ResumeDownload();
        QVERIFY(!withoutRestart.video->IsPaused() && !withoutRestart.video->IsInError());
        QCOMPARE(withoutRestart.Resumed(), (QList<int>{0}));
    }

    // Cancelling does nothing until the video is marked as downloading. After that it cancels the
    // source and disposes of it, and a further call must be harmless.
    void cancelCancelsAndDisposesOnce()
    {
        LocalVideo video;
        auto source = std::make_shared<CancellationTokenSource>();
        // The token is taken before the source is disposed, and it must still report the
        // cancellation afterwards.
        const CancellationToken token = source->Token();
        video.SetCancelTokenSource(source);
        video.CancelDownload();
        QVERIFY(!token.IsCancellationRequested());

        video.SetIsBeingDownloaded(true);
        video.CancelDownload();
        QVERIFY(token.IsCancellationRequested());
        QVERIFY(source->IsDisposed());
        // There is nothing to compare here: the test passes if a second cancel doesn't throw on
        // the disposed source.
        video.CancelDownload();
    }

    // The match ignores case but the pieces keep the record's own spelling: "BASICS" splits
    // "Biology Basics" into "Biology ", "Basics" and an empty rest. Where the term doesn't occur,
    // as in the title, the whole text goes into the leading piece and the middle one is empty but
    // not null.
    void searchLocalVideoCopiesAndSplits()
    {
        LocalVideo local(*FixtureVideo(), PlaybackResolutions::_480p, false, true);
        local.SetDownloadProgress(0.5);
        // A command is given to the original so that the null one in the result shows that
        // commands are not copied.
        local.SetDeleteCommand(std::make_shared<RelayCommand>([] {}));
        SearchLocalVideo found(local, QStringLiteral("BASICS"));
        QCOMPARE(found.Title(), local.Title());
        QCOMPARE(found.DownloadProgress(), 0.5);
        QVERIFY(found.ShowLicence());
        QVERIFY(!found.DeleteCommand());
        QCOMPARE(found.PreTextSeriesSearchText(), QStringLiteral("Biology "));
        QCOMPARE(found.SeriesSearchText(), QStringLiteral("Basics"));
        QCOMPARE(found.PostTextSeriesSearchText(), QStringLiteral(""));
        QCOMPARE(found.PreTextTitleSearchText(), QStringLiteral("Plant Cells"));
        QVERIFY(found.TitleSearchText().isEmpty() && !found.TitleSearchText().isNull());
        QCOMPARE(found.Thumbnail(), local.Thumbnail());
    }

    void uploadRecords()
    {
        UploadChunk chunk;
        chunk.ChunkIndex = 2;
        chunk.Count = 3;
        // The length is passed because the first byte is zero; taken as a C string, the data would
        // end before it began.
        chunk.Bytes = QByteArray("\x00\xff\x10", 3);
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(chunk)).object();
        // The bytes travel as Base64: 00 FF 10 splits into the six-bit values 0, 15, 60 and 16,
        // which are A, P, 8 and Q.
        QCOMPARE(json.value("Bytes").toString(), QStringLiteral("AP8Q"));
        QCOMPARE(json.value("Offset"), QJsonValue(0));
        QCOMPARE(JsonMapper::Deserialize<UploadChunk>(JsonMapper::Serialize(chunk)), chunk);
        // Null and an empty string stay distinct after reading: the first gives a null byte array
        // and the second an empty one that isn't null.
        QVERIFY(JsonMapper::Deserialize<UploadChunk>(R"({"Bytes":null})").Bytes.isNull());
        QVERIFY(!JsonMapper::Deserialize<UploadChunk>(R"({"Bytes":""})").Bytes.isNull());
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<UploadChunk>(R"({"Bytes":"@@@"})"));
        // Three characters without padding are refused as well, so the decoder is strict about
        // length and not only about the alphabet.
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<UploadChunk>(R"({"Bytes":"AP8"})"));

        UploadVideo upload;
        QSignalSpy spy(&upload, &NotifyingRecord::PropertyChanged);
        upload.SetThumbnail(QUrl(QStringLiteral("file:///tmp/t.png")));
        upload.SetUploadProgress(1.5);
        QCOMPARE(spy.count(), 2);
        // Upload progress is stored as given, unlike the offline video's download progress, which
        // would have turned 1.5 into 1.
        QCOMPARE(upload.UploadProgress(), 1.5);
        const QJsonObject uploadJson = JsonMapper::Parse(JsonMapper::Serialize(upload)).object();
        QVERIFY(!uploadJson.contains("Thumbnail"));

        UploadFileMetadata metadata;
        QCOMPARE(JsonMapper::Parse(JsonMapper::Serialize(metadata)).object().value("CustomerId").toString(),
                 QStringLiteral("00000000-0000-0000-0000-000000000000"));
        // The session identifier is a plain GUID and not an optional one, so null has nothing to
        // map to and reading fails.
        QVERIFY_THROWS_EXCEPTION(JsonException,
                                 JsonMapper::Deserialize<UploadResponse>(R"({"SessionId":null})"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPlaybackRecords)
#include "tst_PlaybackRecords.moc"

// The video player page through its object against the local service and its peers:
// opening by record type, where each chapter plays from (judged by decoded frames), the
// resolution menu, chapters and their end, captions, the screen kept on, the window hidden,
// the tabs and commands, and the two orders of events that must not mix chapters or keep
// anything playing after the page is left.
#include "core/Config.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "fakeservice/media/FakeMediaLibrary.h"
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/peers/FakeCacheDevice.h"
#include "foundation/JsonMapper.h"
#include "pages/ErrorPage.h"
#include "pages/LocalStoragePage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/media/SystemMediaTransportControls.h"
#include "platform/media/VideoFileProperties.h"
#include "platform/system/Timing.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "records/LocalVideo.h"
#include "records/TVProgrammesData.h"
#include "records/Video.h"
#include "records/WebPlayerResolutions.h"
#include "services/LocalStorageLayout.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/MediaCheck.h"
#include "tests/support/TestSessionBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using ParamType = VideoPlayerPageParams::ParamType;
using Source = FakeMediaLibrary::Source;
using State = MediaElement::MediaElementState;

namespace {
// Three seed videos of the local service carry the tests. HB1001 has two chapters and is the
// ordinary case, HB1008 has at least three and serves for the alternative server, slot matching
// and quick chapter changes, and HB1004 plays its first chapter at 480 lines.
const QString HB1001 = QStringLiteral("HB1001");
const QString HB1008 = QStringLiteral("HB1008");
const QString HB1004 = QStringLiteral("HB1004");
// In chapter order. The alternative server is asked for files by checksum, so the first entry
// stands for the chapter that HB1008 opens with.
const QStringList HB1008_CHECKSUMS{QStringLiteral("7ea154fc03d4"), QStringLiteral("8fb26501f4e5"),
                                   QStringLiteral("90c376120506")};
// The text for a chapter that can't be played, which is a different failure from an opening that
// can't fetch its video. Tests compare the dialog with it to tell the two apart.
const QString PLAYING_FAILED = QStringLiteral("We had trouble playing this video chapter, please try again.");
const QString HARBOURSIDE_CUSTOMER = FakeCacheDevice::HARBOURSIDE_CUSTOMER;

// Builds the JSON record that a caller hands to the page. It holds no chapters, duration or year,
// so whatever a test sees of those came from the service's answer. With the default empty thumbUrl
// the same is true of the poster.
QString VideoJson(const QString& trackingCode, const QString& module = QStringLiteral("LIBRARY"),
                  const QString& thumbUrl = {})
{
    auto video = std::make_shared<Video>();
    video->SetTrackingCode(trackingCode);
    video->SetTitle(QStringLiteral("Video ") + trackingCode);
    video->SetModule(module);
    video->SetThumbUrl(thumbUrl);
    video->SetShowLicence(true);
    return QString::fromUtf8(JsonMapper::Serialize(video));
}

// The same for a television programme. Its Duration of 1800 differs on purpose-sized ground from
// the 1560 that the service gives for HB1001, so a test can tell which of the two the page shows.
// An empty start has to appear on the page as "n/a".
QString ProgrammeJson(const QString& trackingCode, std::optional<QDateTime> start)
{
    TVProgrammesData programme;
    programme.Id = 5014;
    programme.ShowLicence = true;
    programme.Title = QStringLiteral("Evening News");
    programme.TrackingCode = trackingCode;
    programme.ChannelName = QStringLiteral("ABC");
    programme.Duration = 1800;
    programme.StartTime = start;
    return QString::fromUtf8(JsonMapper::Serialize(programme));
}

// The page takes its record as serialised text beside a type that says how to read it, so type and
// param have to match: ProgrammeJson goes with TvProgrammesData, and VideoJson with Video or
// CurriculumVideo.
std::shared_ptr<VideoPlayerPageParams> Params(ParamType type, const QString& param)
{
    auto params = std::make_shared<VideoPlayerPageParams>();
    params->TypeParam = type;
    params->Param = param;
    return params;
}
} // namespace

// One service bed, bus and window live through the whole run, while the frame and its pages are
// new for each test. Changes made to the service's seed videos therefore outlast a test unless it
// puts them back.
class tst_VideoPlayerPage : public QObject
{
    Q_OBJECT

private:
    TestSessionBus _bus;
    // Takes the place of the desktop's screen saver on the test bus. Inhibits keeps a running
    // total of requests, while ActiveCount tells how many are held at the moment, so tests can
    // check both that a request was released and how often one was made.
    ScreenSaverStandIn _screenSaver;
    std::unique_ptr<DialogTestBed> _bed;
    FakeWindowHost _window;
    // Owned by the test: init creates it and cleanup deletes it. The window merely shows it, so it
    // has to be detached there before it is deleted.
    Frame* _frame = nullptr;
    // Set by the page factory's connection when the page reports that its Open handler has ended.
    // Code that navigates must clear it first, or a wait would be satisfied by the previous page's
    // opening.
    bool _opened = false;

    FakeService& Service() { return _bed->Service(); }

    // Stores a signed-in teacher in the settings, replacing the record already there. It must run
    // before the page opens, as the opening decides commands and tabs from it: guest takes away
    // commands such as download and share, and hasTamsel gives library videos their curriculum
    // tab.
    void SignIn(bool guest = false, bool hasTamsel = true)
    {
        UserLoginDetail record = _bed->Teacher();
        record.User->SetIsGuestUser(guest);
        record.User->SetHasTamsel(hasTamsel);
        record.User->SetMasterAuthToken(
            FakeAuth::IssueMasterToken({FakeAuth::Kind::User, ServiceTestBed::TEACHER}));
        record.User->SetMasterCustomerId(HARBOURSIDE_CUSTOMER.toULongLong());
        _bed->Services().AppSettings().SetCachedUserLoginDetail(record);
    }

    // The player opened over a first page of the frame, once its opening has ended.
    VideoPlayerPage* Open(std::shared_ptr<VideoPlayerPageParams> params, bool waitForOpening = true)
    {
        // Cleared before navigating, since the handler's end may be reported at any moment after
        // that.
        _opened = false;
        // Puts a page beneath the player, so that going back has a target. Tests recognise a page
        // that went back by finding an ErrorPage as the frame's content.
        _frame->Navigate<ErrorPage>(QStringLiteral("home"));
        _frame->Navigate<VideoPlayerPage>(QVariant::fromValue(params));
        auto* page = qobject_cast<VideoPlayerPage*>(_frame->Content());
        // A timeout gives just a warning here, and the caller's own checks then fail. If the page
        // goes back by itself during this wait it may already be deleted, so a caller that expects
        // this must not use the returned pointer.
        if (page && waitForOpening && !QTest::qWaitFor([this] { return _opened; }, 30000))
            qWarning("The opening did not end");
        return page;
    }
    VideoPlayerPage* OpenVideo(const QString& trackingCode, const QString& module = QStringLiteral("LIBRARY"))
    {
        return Open(Params(ParamType::Video, VideoJson(trackingCode, module)));
    }

    // A copy of a seed video's state for a test to change (under the state lock).
    template <typename Change> void ChangeVideo(const QString& trackingCode, Change change)
    {
        // The service answers requests from the same objects, so they are changed under its lock.
        // The loop takes references, which means that the seed video itself changes and stays
        // changed until a test writes the saved value back.
        auto lock = Service().LockState();
        for (QJsonObject& video : _bed->Services().Endpoints().webPlayer->videos) {
            if (video.value(QLatin1String("TrackingCode")).toString() == trackingCode)
                change(video);
        }
    }
    // Keeps only the given heldSlots of every chapter of the video.
    void KeepSlots(const QString& trackingCode, const QStringList& heldSlots)
    {
        // Empties slots rather than removing them: with _240p and _480p held, a _720p entry stays
        // in the object but becomes null. A slot that the seed video already has as null is not
        // filled by naming it in heldSlots.
        ChangeVideo(trackingCode, [&heldSlots](QJsonObject& video) {
            QJsonArray chapters = video.value(QLatin1String("Chapters")).toArray();
            for (QJsonValueRef chapterRef : chapters) {
                QJsonObject chapter = chapterRef.toObject();
                QJsonObject resolutions = chapter.value(QLatin1String("Resolutions")).toObject();
                // keys() returns a list of its own, so inserting into the object during the loop
                // does not disturb the iteration.
                for (const QString& slot : resolutions.keys()) {
                    if (!heldSlots.contains(slot))
                        resolutions.insert(slot, QJsonValue::Null);
                }
                // Qt's JSON objects and arrays are values, and each one read above is a copy. The
                // change has to be written back at every level, resolutions into chapter, chapter
                // into array and array into video, or it would be lost.
                chapter.insert(QStringLiteral("Resolutions"), resolutions);
                chapterRef = chapter;
            }
            video.insert(QStringLiteral("Chapters"), chapters);
        });
    }

    // Tells from the picture itself what is playing. Each pair of chapter and source has its
    // expected colour, so a wrong chapter or a file from another source does not pass, whatever
    // the page says about itself. The height tells resolutions apart, and 0 accepts any height.
    static bool WaitForColour(VideoPlayerPage* page, int chapterIndex, Source source, int height = 0)
    {
        MediaElement& element = *page->MediaElementVideoPlayer();
        return QTest::qWaitFor(
            [&] {
                // The frame is taken once per poll, so that validity, height and colour are judged
                // on the same picture even while playback moves on.
                const QVideoFrame frame = element.LastFrame();
                return frame.isValid() && (height == 0 || frame.height() == height) &&
                       MediaCheck::IsNear(MediaCheck::CentreColour(frame),
                                          FakeMediaLibrary::ColourOf(chapterIndex, source));
            },
            30000);
    }
    // Returns the whole list and not just the first match, so that two chapters marked at once
    // show up as {0, 1} and fail a comparison with {1}.
    static QList<int> PlayingChapters(VideoPlayerPage* page)
    {
        QList<int> playing;
        for (qsizetype i = 0; i < page->Chapters().size(); ++i) {
            if (page->Chapters().at(i)->isPlaying())
                playing.append(int(i));
        }
        return playing;
    }
    // A list for the same reason: after a change of resolution the old entry must have lost its
    // check mark, and comparing with a single name proves both halves.
    static QStringList SelectedResolutions(VideoPlayerPage* page)
    {
        QStringList names;
        for (const auto& entry : page->ChapterResolutions()) {
            if (entry->IsSelected())
                names.append(entry->Name());
        }
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_bus.Start());
        QVERIFY(_screenSaver.Register(_bus.Connect(QStringLiteral("screensaver"))));
        // Sets a floor under the time scale: a scale of 0.01 becomes 0.1, while 1.0 stays as it
        // is. Real media is decoded here, and the fixed waits in the tests leave no room for much
        // shorter timings.
        Timing::SetScale(std::max(Timing::Scale(), 0.1));
        _bed = std::make_unique<DialogTestBed>();
        FakeMediaLibrary::Serve(Service());
        // The factories run at navigation time, not here, and reach the bed through this object.
        // The frame can thus create a page from its type, or from its name as in
        // Navigate("LocalStoragePage").
        PageRegistry::Register(&ErrorPage::staticMetaObject, [this] { return new ErrorPage(_bed->Context()); });
        PageRegistry::Register(&LocalStoragePage::staticMetaObject,
                               [this] { return new LocalStoragePage(_bed->Context()); });
        PageRegistry::Register(&VideoPlayerPage::staticMetaObject, [this] {
            auto* page = new VideoPlayerPage(_bed->Context());
            // The page reports the end of several handlers by name. Just "Open" counts, since
            // otherwise the end of another handler could pass for the end of the opening.
            connect(page, &VideoPlayerPage::HandlerEnded, this, [this](const QString& handler) {
                if (handler == QLatin1String("Open"))
                    _opened = true;
            });
            return page;
        });
    }

    void init()
    {
        // Written anew for each test and each data row, because openingByRecordType leaves a guest
        // or a teacher without the curriculum right in the settings.
        SignIn();
        // The wanted resolution at the start of each test. It explains the 720 expected where
        // nothing else is said, and resets the preference after a test that picks 360p.
        _bed->Services().AppSettings().SetVideoPlaybackQuality(PlaybackResolutions::_720p);
        WindowHost::SetCurrent(&_window);
        _frame = new Frame;
        _window.SetContent(_frame);
        // Inhibits is a total that some tests compare exactly, so entries left by an earlier test
        // would spoil the count.
        _screenSaver.Inhibits.clear();
        _screenSaver.UnInhibits.clear();
        _screenSaver.Held.clear();
    }

    void cleanup()
    {
        // The order matters: the window lets go of the frame first, then the frame is deleted with
        // its pages, and the current host is withdrawn last, so that a page can still reach it
        // while it is being destroyed.
        _window.SetContent(nullptr);
        delete _frame;
        _frame = nullptr;
        WindowHost::SetCurrent(nullptr);
        // Faults are removed here for all tests, which is why the tests that set one don't do it
        // themselves. It also runs after a failed check, when the rest of the test body is
        // skipped.
        Service().ClearFaults();
        // Gives the event loop a turn, so that work posted while the pages were being destroyed is
        // done before the next test starts.
        QTest::qWait(20);
    }

    // Ends the service while the application and the test bus still exist, instead of leaving it
    // to this object's destruction.
    void cleanupTestCase() { _bed.reset(); }

    // --- Opening ---------------------------------------------------------------------------

    void openingByRecordType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("param");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("hasTamsel");
        // add to playlists, add to workspace, delete, download, resolutions, share
        QTest::addColumn<QList<bool>>("flags");
        QTest::addColumn<bool>("curriculumTab");
        QTest::addColumn<QString>("aired");
        QTest::addColumn<QString>("year");
        // The expected text is built with the same locale as the test's process, so it holds on
        // machines with other AM and PM texts. For this start the digits read "07 03 2024, 07:30",
        // and the year shown must be 2024, not the video's own 2019.
        const QDateTime start(QDate(2024, 3, 7), QTime(19, 30));
        const QString aired = QLocale().toString(start, QStringLiteral("dd MM yyyy, hh:mm AP"));
        QTest::newRow("library video, teacher")
            << int(ParamType::Video) << VideoJson(HB1001) << false << true
            << QList<bool>{true, false, false, true, true, true} << true << QString() << QStringLiteral("2019");
        QTest::newRow("library video, guest")
            << int(ParamType::Video) << VideoJson(HB1001) << true << true
            << QList<bool>{false, false, false, false, true, false} << true << QString() << QStringLiteral("2019");
        // The mixed case shows that the module is compared without regard to case. A workspace
        // video gains the delete command and has no curriculum tab, even though this teacher has
        // the right to it.
        QTest::newRow("workspace video in any case")
            << int(ParamType::Video) << VideoJson(HB1001, QStringLiteral("WorkSpace")) << false << true
            << QList<bool>{true, false, true, true, true, true} << false << QString() << QStringLiteral("2019");
        QTest::newRow("no curriculum right")
            << int(ParamType::Video) << VideoJson(HB1001) << false << false
            << QList<bool>{true, false, false, true, true, true} << false << QString() << QStringLiteral("2019");
        // The record type alone brings the tab here. The row above has the same video and the same
        // missing right, but opens it as a library video and gets no tab.
        QTest::newRow("curriculum video, no right needed")
            << int(ParamType::CurriculumVideo) << VideoJson(HB1001) << false << false
            << QList<bool>{true, false, false, true, true, true} << true << QString() << QStringLiteral("2019");
        // A programme is offered for the workspace instead of for playlists. The next row opens
        // one as a guest, and then just the resolution menu is left.
        QTest::newRow("programme with start time")
            << int(ParamType::TvProgrammesData) << ProgrammeJson(HB1001, start) << false << true
            << QList<bool>{false, true, false, true, true, true} << false << aired << QStringLiteral("2024");
        QTest::newRow("programme without start time")
            << int(ParamType::TvProgrammesData) << ProgrammeJson(HB1001, std::nullopt) << true << true
            << QList<bool>{false, false, false, false, true, false} << false << QStringLiteral("n/a")
            << QStringLiteral("n/a");
    }

    void openingByRecordType()
    {
        QFETCH(int, type);
        QFETCH(QString, param);
        QFETCH(bool, guest);
        QFETCH(bool, hasTamsel);
        QFETCH(QList<bool>, flags);
        QFETCH(bool, curriculumTab);
        QFETCH(QString, aired);
        QFETCH(QString, year);
        // Replaces the record that init stored, before the page reads it.
        SignIn(guest, hasTamsel);
        DialogRecorder dialogs;
        VideoPlayerPage* page = Open(Params(ParamType(type), param));
        QVERIFY(page);
        QVERIFY(page->IsContentReady());
        QCOMPARE(page->BusyCount(), 0);
        QCOMPARE(dialogs.Shown().size(), 0);
        const QList<bool> actual{page->HasAddToPlaylistsAppBarButton(), page->HasAddToWorkspaceAppBarButton(),
                                 page->HasDeleteAppBarButton(),         page->HasDownloadAppBarButton(),
                                 page->HasResolutionsAppBarButton(),    page->HasShareAppBarButton()};
        QCOMPARE(actual, flags);
        QCOMPARE(page->PivotItems().contains(VideoPlayerPage::PIVOT_CURRICULUM), curriculumTab);
        QCOMPARE(page->VideoAired(), aired);
        QCOMPARE(page->VideoYear(), year);
        QCOMPARE(page->Chapters().size(), 2);
        // A programme keeps the duration from its own record, while a library video takes the one
        // the service answers with.
        QCOMPARE(page->VideoDuration(), type == int(ParamType::TvProgrammesData) ? 1800 : 1560);
        QCOMPARE(page->VideoRating(), QStringLiteral("G"));
        // VideoJson was given no thumbnail address, so in the video rows this one can't have come
        // from the record.
        QCOMPARE(page->VideoPoster(), QUrl(QStringLiteral("https://thumbs.pemberlux.example/HB1001_small.jpg")));
        QVERIFY(page->ShowScreenrightsBanner());
        // The record's source line gives way to where the first chapter plays from.
        QCOMPARE(page->VideoSource(), VideoPlayerPage::SOURCE_ONLINE);
        // The label above is the page's own statement. This confirms it with a decoded frame, from
        // the first chapter's online file in the wanted 720 lines.
        QVERIFY(WaitForColour(page, 0, Source::Online, 720));
    }

    void noChapters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("trackingCode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("wentBack");
        QTest::newRow("library video") << int(ParamType::Video) << HB1001 << QStringLiteral("Corrupted video file")
                                       << true;
        QTest::newRow("curriculum video") << int(ParamType::CurriculumVideo) << HB1001 << QStringLiteral("Oops!")
                                          << false;
        // An empty tracking code is a signal to the test body, not a value sent to the page: the
        // page still opens HB1001, but the service answers with a JSON null in place of the video.
        QTest::newRow("no video in the answer") << int(ParamType::Video) << QString()
                                                << QStringLiteral("Corrupted video file") << true;
    }

    void noChapters()
    {
        QFETCH(int, type);
        QFETCH(QString, trackingCode);
        QFETCH(QString, title);
        QFETCH(bool, wentBack);
        QJsonArray saved;
        // Keeps the chapters aside and leaves an empty array, so that the video itself is still
        // found and just has nothing to play.
        ChangeVideo(HB1001, [&saved](QJsonObject& video) {
            saved = video.value(QLatin1String("Chapters")).toArray();
            video.insert(QStringLiteral("Chapters"), QJsonArray());
        });
        if (trackingCode.isEmpty())
            Service().Fault(FakeFamily::WebPlayer, "GET", QStringLiteral("/v2/videos/{trackingCode}"),
                            FakeFault::JsonNull());
        DialogRecorder dialogs;
        // Queued before the page opens, because the dialog comes up during the opening.
        dialogs.Answer(QString());
        VideoPlayerPage* page = Open(Params(ParamType(type), VideoJson(trackingCode.isEmpty() ? HB1001 : trackingCode)));
        // Put back before the first check. A failing QVERIFY or QCOMPARE returns from the test at
        // once, and the later tests need these chapters.
        ChangeVideo(HB1001, [&saved](QJsonObject& video) { video.insert(QStringLiteral("Chapters"), saved); });
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).Title, title);
        QCOMPARE(qobject_cast<ErrorPage*>(_frame->Content()) != nullptr, wentBack);
        // The page pointer is used just in the row where the page stays. In the others the frame
        // has gone back and the player may no longer exist.
        if (!wentBack) {
            QVERIFY(!page->IsContentReady());
            QCOMPARE(page->BusyCount(), 0);
            QCOMPARE(dialogs.Shown().at(0).Text,
                     QStringLiteral("We had trouble fetching the requested resource, please try again."));
        }
    }

    void wrongParameterLeavesAnEmptyPage()
    {
        DialogRecorder dialogs;
        _frame->Navigate<ErrorPage>(QStringLiteral("home"));
        _opened = false;
        // Passes the parameter as plain text where the page expects a VideoPlayerPageParams
        // pointer. The opening then has nothing to read and must still end, with no busy count
        // left over, no dialog and no media source.
        _frame->Navigate<VideoPlayerPage>(QStringLiteral("{\"TypeParam\":0}"));
        auto* page = qobject_cast<VideoPlayerPage*>(_frame->Content());
        QVERIFY(page);
        QTRY_VERIFY(_opened);
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(!page->IsContentReady());
        // A short wait before checking that nothing was shown, so that a dialog that comes up
        // slightly late would still be counted.
        QTest::qWait(50);
        QCOMPARE(dialogs.Shown().size(), 0);
        QVERIFY(!page->MediaElementVideoPlayer()->HasSource());
    }

    void leavingDuringTheFetchEndsSilently()
    {
        // Holds the answer back for 800 ms, so that the page is left while its request is still
        // under way.
        Service().Fault(FakeFamily::WebPlayer, "GET", QStringLiteral("/v2/videos/{trackingCode}"),
                        FakeFault::Delay(800ms));
        DialogRecorder dialogs;
        // Opens without waiting, since waiting for the end of the opening would let the delayed
        // answer arrive first. The busy count of 1 below confirms that the fetch is running.
        VideoPlayerPage* page = Open(Params(ParamType::Video, VideoJson(HB1001)), false);
        QPointer<VideoPlayerPage> watched(page);
        QCOMPARE(page->BusyCount(), 1);
        _frame->GoBack();
        QTRY_VERIFY(!watched);
        // Longer than the 800 ms delay, so the answer's time has passed when the checks run. By
        // then the page is gone, and nothing may show a dialog or leave media controls registered
        // with the desktop.
        QTest::qWait(1200);
        QCOMPARE(dialogs.Shown().size(), 0);
        QVERIFY(!SystemMediaTransportControls::Current());
    }

    // --- Where chapters play from ------------------------------------------------------------

    void playsFromTheCacheDevice()
    {
        FakeCacheDevice device(nullptr);
        // The device knows the file by its online address.
        const QString onlineAddress = Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") +
                                      FakeMediaLibrary::FileName(QStringLiteral("4b7e21c9d0a1"), 720, Source::Online);
        // The device keeps a clip in its own colour under the address of the online file. Both
        // have the same chapter and height, so the colour is what proves that the bytes came from
        // the device.
        QFile clip(FakeMediaLibrary::DefaultFolder() + QStringLiteral("/") +
                   FakeMediaLibrary::FileName(QStringLiteral("4b7e21c9d0a1"), 720, Source::CacheDevice));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        device.Hold(onlineAddress, clip.readAll());
        device.Start();
        // Lists the device as holding HB1001 before the page opens, as that is when the look-up is
        // made. The list is emptied straight after the opening, so that later tests find no device
        // even if a check below fails.
        FakeCacheDevice::ListInDirectory(Service(), {device.DirectoryEntry(3001, {HB1001}, std::nullopt)});
        VideoPlayerPage* page = OpenVideo(HB1001);
        FakeCacheDevice::ListInDirectory(Service(), {});
        QCOMPARE(page->VideoSource(), VideoPlayerPage::SOURCE_LOCAL_CACHE);
        QVERIFY2(WaitForColour(page, 0, Source::CacheDevice, 720),
                 qPrintable(MediaCheck::Describe(page->MediaElementVideoPlayer()->LastFrame())));
        StopAll(page);
    }

    void playsFromTheAlternativeServer()
    {
        FakeAlternativeServer server;
        QFile clip(FakeMediaLibrary::DefaultFolder() + QStringLiteral("/") +
                   FakeMediaLibrary::FileName(HB1008_CHECKSUMS.at(0), 720, Source::AlternativeServer));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        // The file is held under the chapter's checksum and the plain number "720", without the
        // "p" that the menu names carry.
        server.Hold(HB1008_CHECKSUMS.at(0), {QStringLiteral("720")}, clip.readAll());
        server.Start();
        // The video's record names just a host, and the port comes from the configuration. Both
        // have to be set before the page opens, and the port goes back to 0 at the end.
        Config::SetAlternativeServerPort(quint16(server.Port()));
        ChangeVideo(HB1008, [&server](QJsonObject& video) {
            video.insert(QStringLiteral("AlternativeServer"), server.Host());
        });
        VideoPlayerPage* page = OpenVideo(HB1008);
        QCOMPARE(page->VideoSource(), VideoPlayerPage::SOURCE_PUBLISHER);
        QCOMPARE(page->PreferredPlaybackResolution(), PlaybackResolutions::_720p);
        QVERIFY(WaitForColour(page, 0, Source::AlternativeServer, 720));
        StopAll(page);
        Config::SetAlternativeServerPort(0);
    }

    void bestOnlineMatch_data()
    {
        QTest::addColumn<QStringList>("heldSlots");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("selected");
        // With 720 wanted and not held, the choice goes down to the higher of the two that are
        // left, 480 and not 240. In the next row nothing lower exists, so it goes up to 1080.
        QTest::newRow("720 wanted, 240 and 480 held")
            << QStringList{QStringLiteral("_240p"), QStringLiteral("_480p")} << 480 << QStringLiteral("480p");
        QTest::newRow("only 1080") << QStringList{QStringLiteral("_1080p")} << 1080 << QStringLiteral("1080p");
    }

    void bestOnlineMatch()
    {
        QFETCH(QStringList, heldSlots);
        QFETCH(int, height);
        QFETCH(QString, selected);
        QJsonObject saved;
        ChangeVideo(HB1008, [&saved](QJsonObject& video) {
            saved = video;
            // Without an alternative server the chapter has to come from the online slots, which
            // are what this test is about. The whole video was saved first, so the restore below
            // undoes both this and KeepSlots.
            video.insert(QStringLiteral("AlternativeServer"), QJsonValue::Null);
        });
        KeepSlots(HB1008, heldSlots);
        VideoPlayerPage* page = OpenVideo(HB1008);
        ChangeVideo(HB1008, [&saved](QJsonObject& video) { video = saved; });
        QCOMPARE(page->VideoSource(), VideoPlayerPage::SOURCE_ONLINE);
        QCOMPARE(SelectedResolutions(page), QStringList{selected});
        // The menu offers just the held slots: two entries in the first row, one in the second.
        QCOMPARE(page->ChapterResolutions().size(), heldSlots.size());
        QVERIFY(WaitForColour(page, 0, Source::Online, height));
        StopAll(page);
    }

    void addressesThatAreNotWebAddressesAreNotPlayed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << QString();
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("v4l2") << QStringLiteral("v4l2:///dev/video0");
    }

    void addressesThatAreNotWebAddressesAreNotPlayed()
    {
        QFETCH(QString, address);
        QJsonObject saved;
        // Changes one address deep inside the first chapter. As in KeepSlots, each level read is a
        // copy and has to be inserted again on the way out.
        ChangeVideo(HB1004, [&](QJsonObject& video) {
            saved = video;
            QJsonArray chapters = video.value(QLatin1String("Chapters")).toArray();
            QJsonObject chapter = chapters.at(0).toObject();
            QJsonObject resolutions = chapter.value(QLatin1String("Resolutions")).toObject();
            QJsonObject slot = resolutions.value(QLatin1String("_480p")).toObject();
            slot.insert(QStringLiteral("Url"), address);
            resolutions.insert(QStringLiteral("_480p"), slot);
            chapter.insert(QStringLiteral("Resolutions"), resolutions);
            chapters[0] = chapter;
            video.insert(QStringLiteral("Chapters"), chapters);
        });
        DialogRecorder dialogs;
        dialogs.Answer(QString());
        VideoPlayerPage* page = OpenVideo(HB1004);
        ChangeVideo(HB1004, [&saved](QJsonObject& video) { video = saved; });
        QVERIFY(dialogs.WaitForCount(1));
        // The message is the chapter's, not the one for a failed fetch, and the page still becomes
        // ready below. A chapter that can't be played leaves the rest of the page usable.
        QCOMPARE(dialogs.Shown().at(0).Text, PLAYING_FAILED);
        // The opening itself did not fail.
        QTRY_VERIFY(page->IsContentReady());
        QVERIFY(!page->MediaElementVideoPlayer()->HasSource());
        // Exactly one dialog: the same failure must not be reported twice, once by the chapter and
        // once by the opening.
        QCOMPARE(dialogs.Shown().size(), 1);
    }

    void offlineVideoPlaysItsOwnFiles()
    {
        // Lays out a stored video as the page expects to find it: a folder named by the video's id
        // inside the teacher's downloads, the media file named by the chapter's id, the
        // description written into the folder and the id in the downloads list.
        const QString downloads = LocalStorageLayout::OpenDownloadsFolder(ServiceTestBed::TEACHER);
        const QUuid id = QUuid::createUuid();
        const QString folder = LocalStorageLayout::CreateVideoFolder(downloads, LocalStorageLayout::IdText(id));
        const QString file = QDir(folder).filePath(QStringLiteral("c1"));
        QVERIFY(QFile::copy(FakeMediaLibrary::DefaultFolder() + QStringLiteral("/") +
                                FakeMediaLibrary::FileName(QStringLiteral("6d9043ebf2c3"), 480, Source::Online),
                            file));
        auto video = std::make_shared<LocalVideo>();
        video->SetId(id);
        video->SetTitle(QStringLiteral("Offline"));
        video->SetTrackingCode(QStringLiteral("HB1004"));
        auto chapter = std::make_shared<WebPlayerChapter>();
        chapter->SetId(QStringLiteral("c1"));
        chapter->SetChecksum(QStringLiteral("6d9043ebf2c3"));
        auto resolutions = std::make_shared<WebPlayerResolutions>();
        auto resolution = std::make_shared<WebPlayerResolution>();
        // The slot holds a local file path where an online video has a web address. The path is
        // inside the video's own folder, which is what sets this test apart from the one after it.
        resolution->SetUrl(file);
        resolution->SetName(QStringLiteral("480"));
        resolutions->Set_480p(resolution);
        chapter->SetResolutions(resolutions);
        video->SetChapters({chapter});
        LocalStorageLayout::WriteVideo(folder, *video);
        LocalStorageLayout::WriteLines(LocalStorageLayout::OpenDownloadsList(downloads),
                                       {LocalStorageLayout::IdText(id)});
        // Counts the requests made so far, so that the opening's own can be cut out of the log
        // afterwards.
        const auto before = Service().Log().Entries().size();

        VideoPlayerPage* page = Open(Params(ParamType::LocalVideo, QString::fromUtf8(JsonMapper::Serialize(video))));
        QVERIFY(page->IsContentReady());
        QCOMPARE(page->VideoSource(), VideoPlayerPage::SOURCE_LOCAL_STORAGE);
        QCOMPARE(page->VideoPoster(), QUrl(VideoFileProperties::PLACEHOLDER_THUMBNAIL));
        const QList<bool> flags{page->HasAddToPlaylistsAppBarButton(), page->HasAddToWorkspaceAppBarButton(),
                                page->HasDeleteAppBarButton(),         page->HasDownloadAppBarButton(),
                                page->HasResolutionsAppBarButton(),    page->HasShareAppBarButton()};
        QCOMPARE(flags, (QList<bool>{false, false, true, false, false, false}));
        QVERIFY(WaitForColour(page, 0, Source::Online, 480));
        // Only the subtitles were asked for: no cache look-up, no alternative server.
        const auto entries = Service().Log().Entries().mid(before);
        QCOMPARE(entries.size(), 1);
        // The subtitle request is named after the chapter's checksum, not after its id "c1" or the
        // name of the local file.
        QCOMPARE(entries.at(0).rawPath, QByteArray("/6d9043ebf2c3.srt"));

        // Deleting it goes back and removes its folder.
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Yes"));
        TestSupport::Run(page->Delete());
        QVERIFY(qobject_cast<ErrorPage*>(_frame->Content()));
        // The folder is polled for, as the page goes back first and the removal may finish after
        // that.
        QTRY_VERIFY(!QFileInfo::exists(folder));
        QCOMPARE(dialogs.Titles(), QStringList{QStringLiteral("Delete video")});

        // Opened from the offline videos' page, the deletion goes back there and reloads it.
        const QString second = LocalStorageLayout::CreateVideoFolder(downloads, LocalStorageLayout::IdText(id));
        QVERIFY(QFile::copy(FakeMediaLibrary::DefaultFolder() + QStringLiteral("/") +
                                FakeMediaLibrary::FileName(QStringLiteral("6d9043ebf2c3"), 480, Source::Online),
                            QDir(second).filePath(QStringLiteral("c1"))));
        // The video holds this same resolution object through shared pointers, so the new path
        // reaches both the stored description and the JSON passed to the page below. The path is
        // new because the first folder was deleted.
        resolution->SetUrl(QDir(second).filePath(QStringLiteral("c1")));
        LocalStorageLayout::WriteVideo(second, *video);
        LocalStorageLayout::WriteLines(LocalStorageLayout::OpenDownloadsList(downloads),
                                       {LocalStorageLayout::IdText(id)});
        QVERIFY(_frame->Navigate(QStringLiteral("LocalStoragePage")));
        auto* offline = qobject_cast<LocalStoragePage*>(_frame->Content());
        QVERIFY(offline);
        QTRY_COMPARE(offline->LocalVideosList().size(), 1);
        _opened = false;
        // Navigates directly instead of through Open, which would put an ErrorPage between the
        // two. Here the offline videos' page has to be the one that going back returns to.
        _frame->Navigate<VideoPlayerPage>(
            QVariant::fromValue(Params(ParamType::LocalVideo, QString::fromUtf8(JsonMapper::Serialize(video)))));
        page = qobject_cast<VideoPlayerPage*>(_frame->Content());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(_opened, 30000);
        dialogs.Answer(QStringLiteral("Yes"));
        TestSupport::Run(page->Delete());
        // Compares pointers: going back shows the same page object again, not a new one. Its list
        // must therefore be reloaded to drop from one entry to none.
        QCOMPARE(_frame->Content(), offline);
        QTRY_VERIFY(!QFileInfo::exists(second));
        QTRY_COMPARE(offline->LocalVideosList().size(), 0);
        QVERIFY(offline->HasEmptyLocalVideosList());
    }

    void offlineFileOutsideTheDownloadsFolderIsNotPlayed()
    {
        auto video = std::make_shared<LocalVideo>();
        video->SetId(QUuid::createUuid());
        auto chapter = std::make_shared<WebPlayerChapter>();
        chapter->SetChecksum(QStringLiteral("6d9043ebf2c3"));
        auto resolutions = std::make_shared<WebPlayerResolutions>();
        auto resolution = std::make_shared<WebPlayerResolution>();
        // This file exists and is the same clip that the test above plays from a downloads folder.
        // Its place is the only reason for the failure, not a missing or unreadable file.
        resolution->SetUrl(FakeMediaLibrary::DefaultFolder() + QStringLiteral("/") +
                           FakeMediaLibrary::FileName(QStringLiteral("6d9043ebf2c3"), 480, Source::Online));
        resolutions->Set_480p(resolution);
        chapter->SetResolutions(resolutions);
        video->SetChapters({chapter});
        DialogRecorder dialogs;
        dialogs.Answer(QString());
        VideoPlayerPage* page = Open(Params(ParamType::LocalVideo, QString::fromUtf8(JsonMapper::Serialize(video))));
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).Text, PLAYING_FAILED);
        QVERIFY(!page->MediaElementVideoPlayer()->HasSource());
    }

    // --- The resolution menu, chapters and their end ----------------------------------------

    void resolutionChangeResumesWhereItWas()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        QVERIFY(WaitForColour(page, 0, Source::Online, 720));
        MediaElement& element = *page->MediaElementVideoPlayer();
        // Plays far enough in for a restart to be noticed. The position after the change may fall
        // 300 ms short of the one reached, so it must be at least about 1200 ms.
        QTRY_VERIFY_WITH_TIMEOUT(element.Position() >= 1500ms, 10000);
        // Paused so that the position read next is a settled one, and not one that playback has
        // already passed.
        element.Pause();
        QTRY_COMPARE(element.CurrentState(), State::Paused);
        const auto reached = element.Position();
        QCOMPARE(SelectedResolutions(page), QStringList{QStringLiteral("720p")});

        // The entry in use stays checked and nothing is asked for.
        const auto before = Service().Log().Entries().size();
        auto inUse = page->ChapterResolutions().at(2);
        // Imitates the menu, where clicking a checked entry takes its check mark away before the
        // handler runs. The handler has to put the mark back, and must not load anything or resume
        // the paused player.
        inUse->SetIsSelected(false);
        TestSupport::Run(page->ResolutionClick(inUse));
        QVERIFY(inUse->IsSelected());
        QCOMPARE(Service().Log().Entries().size(), before);
        QCOMPARE(element.CurrentState(), State::Paused);

        auto lower = page->ChapterResolutions().at(0);
        QCOMPARE(lower->Name(), QStringLiteral("360p"));
        lower->SetIsSelected(true);
        TestSupport::Run(page->ResolutionClick(lower));
        QVERIFY(WaitForColour(page, 0, Source::Online, 360));
        QTRY_VERIFY(element.Position() >= reached - 300ms);
        QCOMPARE(SelectedResolutions(page), QStringList{QStringLiteral("360p")});
        // The pick also becomes the preference for what plays next, replacing the 720p from the
        // settings.
        QCOMPARE(page->PreferredPlaybackResolution(), PlaybackResolutions::_360p);
        StopAll(page);
    }

    void chapterClicks()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        MediaElement& element = *page->MediaElementVideoPlayer();
        QTRY_COMPARE_WITH_TIMEOUT(element.CurrentState(), State::Playing, 20000);
        // Both clicks on the current chapter have to leave this count alone: resuming continues
        // with the media already loaded, without another look-up.
        const auto requests = Service().Log().Entries().size();
        // The chapter playing: nothing while it plays, play while paused.
        TestSupport::Run(page->ChapterClick(page->Chapters().at(0)));
        QCOMPARE(element.CurrentState(), State::Playing);
        element.Pause();
        QTRY_COMPARE(element.CurrentState(), State::Paused);
        TestSupport::Run(page->ChapterClick(page->Chapters().at(0)));
        QTRY_COMPARE(element.CurrentState(), State::Playing);
        QCOMPARE(Service().Log().Entries().size(), requests);
        // Another one starts from its beginning.
        TestSupport::Run(page->ChapterClick(page->Chapters().at(1)));
        QVERIFY(WaitForColour(page, 1, Source::Online));
        // The new chapter must not take over the old one's position. That carrying over belongs to
        // a change of resolution within one chapter.
        QVERIFY(element.Position() < 1500ms);
        QCOMPARE(PlayingChapters(page), QList<int>{1});
        StopAll(page);
    }

    void theEndPlaysTheNextChapterAndTheLastStays()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        MediaElement& element = *page->MediaElementVideoPlayer();
        QVERIFY(WaitForColour(page, 0, Source::Online));
        // Nothing is clicked between these two waits, so the second chapter can appear just
        // because the first one ended.
        QVERIFY(WaitForColour(page, 1, Source::Online));
        QCOMPARE(PlayingChapters(page), QList<int>{1});
        // Created once the second chapter is on screen, so the signal it waits for is the last
        // chapter's end and not the first one's.
        QSignalSpy ended(&element, &MediaElement::MediaEnded);
        QVERIFY(ended.wait(20000));
        // Leaves time for a wrong restart or a jump back to the first chapter to show. The last
        // chapter then keeps its mark and its last picture.
        QTest::qWait(500);
        QCOMPARE(PlayingChapters(page), QList<int>{1});
        QVERIFY(element.CurrentState() != State::Playing);
        QVERIFY(MediaCheck::IsNear(MediaCheck::CentreColour(element.LastFrame()),
                                   FakeMediaLibrary::ColourOf(1, Source::Online)));
    }

    // --- Captions --------------------------------------------------------------------------

    void captionsStartHiddenAndTheChoiceCarriesOver()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        MediaElement& element = *page->MediaElementVideoPlayer();
        // The item can exist before its subtitles have been fetched and parsed, so both are
        // awaited. Checking the presentation mode of track 0 needs a track to be there.
        QTRY_VERIFY_WITH_TIMEOUT(element.PlaybackItem() && !element.PlaybackItem()->TimedMetadataTracks().isEmpty(),
                                 20000);
        QVERIFY(!page->ShowCaptions());
        QVERIFY(!element.AreCaptionsShown());
        QCOMPARE(element.PlaybackItem()->GetPresentationMode(0), TimedMetadataTrack::PresentationMode::Hidden);
        const auto subtitles = Service().Log().Entries(FakeFamily::Subtitles);
        QCOMPARE(subtitles.last().rawPath, QByteArray("/4b7e21c9d0a1.srt"));

        // Switched on at the player element, as a viewer would do it, and the page has to take the
        // choice over. It is the page's value that carries it to the next chapter's new playback
        // item.
        element.SetCaptionsShown(true);
        QVERIFY(page->ShowCaptions());
        TestSupport::Run(page->ChapterClick(page->Chapters().at(1)));
        // The malformed file's good cues.
        QTRY_VERIFY_WITH_TIMEOUT(element.PlaybackItem() && !element.PlaybackItem()->TimedMetadataTracks().isEmpty(),
                                 20000);
        QCOMPARE(element.PlaybackItem()->TimedMetadataTracks().at(0)->Cues().size(), 2);
        QVERIFY(element.AreCaptionsShown());
        QTRY_VERIFY_WITH_TIMEOUT(element.CaptionText().contains(QStringLiteral("Good")), 10000);
        StopAll(page);
    }

    void missingSubtitlesPlayWithout()
    {
        Service().MediaFault(FakeFamily::Subtitles, QStringLiteral("/6d9043ebf2c3.srt"), FakeMediaFileFault::Status(404));
        VideoPlayerPage* page = OpenVideo(HB1004);
        MediaElement& element = *page->MediaElementVideoPlayer();
        QVERIFY(WaitForColour(page, 0, Source::Online, 480));
        // An empty track list would also be seen before the request was answered. Waiting until
        // the source counts as resolved makes the check below mean that the 404 was handled and
        // gave no track.
        QTRY_VERIFY(element.PlaybackItem()->ExternalTimedTextSources().at(0)->IsResolved());
        QCOMPARE(Service().Log().Last(FakeFamily::Subtitles)->rawPath, QByteArray("/6d9043ebf2c3.srt"));
        QVERIFY(element.PlaybackItem()->TimedMetadataTracks().isEmpty());
        StopAll(page);
    }

    // --- The screen, the window and the desktop's controls -----------------------------------

    void screenKeptOnWhilePlaying()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        MediaElement& element = *page->MediaElementVideoPlayer();
        QTRY_COMPARE_WITH_TIMEOUT(element.CurrentState(), State::Playing, 20000);
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        element.Pause();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
        QVERIFY(!page->HoldsDisplayRequest());
        element.Play();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        // Play-pause from the desktop's controls.
        const QDBusMessage playPause = QDBusMessage::createMethodCall(
            SystemMediaTransportControls::SERVICE_NAME, SystemMediaTransportControls::OBJECT_PATH,
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("PlayPause"));
        // Sent over a second connection, as another program on the desktop would do it. The call
        // therefore goes through the registered media controls and not straight to the element.
        _bus.Connect(QStringLiteral("desktop")).send(playPause);
        QTRY_COMPARE(element.CurrentState(), State::Paused);
        _bus.Connect(QStringLiteral("desktop")).send(playPause);
        QTRY_COMPARE(element.CurrentState(), State::Playing);
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        // Leaving releases it.
        _frame->GoBack();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
        // One request for each time playback started: the opening, Play after the pause, and the
        // second PlayPause. Pausing and leaving release a request and add none.
        QCOMPARE(_screenSaver.Inhibits.size(), 3);
    }

    void audioOnlyDoesNotKeepTheScreenOn()
    {
        QJsonObject saved;
        ChangeVideo(HB1004, [this, &saved](QJsonObject& video) {
            saved = video;
            QJsonArray chapters = video.value(QLatin1String("Chapters")).toArray();
            QJsonObject chapter = chapters.at(0).toObject();
            QJsonObject resolutions = chapter.value(QLatin1String("Resolutions")).toObject();
            QJsonObject slot = resolutions.value(QLatin1String("_480p")).toObject();
            // Points the 480p slot at a clip without a picture. It is still a web address of the
            // service, so the player accepts it and starts playing.
            slot.insert(QStringLiteral("Url"), Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") +
                                                   FakeMediaLibrary::AUDIO_ONLY_CLIP);
            resolutions.insert(QStringLiteral("_480p"), slot);
            chapter.insert(QStringLiteral("Resolutions"), resolutions);
            chapters[0] = chapter;
            video.insert(QStringLiteral("Chapters"), chapters);
        });
        VideoPlayerPage* page = OpenVideo(HB1004);
        MediaElement& element = *page->MediaElementVideoPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(element.IsAudioOnly(), 20000);
        QTRY_COMPARE(element.CurrentState(), State::Playing);
        QTest::qWait(300);
        // Checks the total and not ActiveCount, so that a request made and released again during
        // the wait would fail as well.
        QCOMPARE(_screenSaver.Inhibits.size(), 0);
        StopAll(page);
        ChangeVideo(HB1004, [&saved](QJsonObject& video) { video = saved; });
    }

    void hiddenWindowPausesAndShowingDoesNotResume()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        MediaElement& element = *page->MediaElementVideoPlayer();
        QTRY_COMPARE_WITH_TIMEOUT(element.CurrentState(), State::Playing, 20000);
        _window.SetVisible(false);
        QTRY_COMPARE(element.CurrentState(), State::Paused);
        _window.SetVisible(true);
        // Time for an unwanted resume to happen, since a check made right after showing the window
        // could pass too early.
        QTest::qWait(300);
        QCOMPARE(element.CurrentState(), State::Paused);
        StopAll(page);
    }

    // --- The mended orders of events --------------------------------------------------------

    void theChapterPickedLastPlaysAlone()
    {
        VideoPlayerPage* page = OpenVideo(HB1008);
        QVERIFY(WaitForColour(page, 0, Source::Online));
        // Chapter 2's cache look-up is slow; chapter 3 is picked while it runs.
        const int calls = int(Service().Log().Count(FakeFamily::CacheDirectory));
        Service().Fault(FakeFamily::CacheDirectory, "GET", QStringLiteral("/v1/internal/playback/devices"),
                        FakeFault::Delay(1500ms).OnlyCall(calls + 1));
        DialogRecorder dialogs;
        // Started through the list's click handler and not awaited, so that the second pick can
        // come while this one is still looking up its source. The indexes count from 0: 1 is
        // chapter 2.
        page->listviewChapters_ItemClick(1);
        QTest::qWait(100);
        TestSupport::Run(page->ChapterClick(page->Chapters().at(2)));
        QVERIFY(WaitForColour(page, 2, Source::Online));
        // Longer than the 1500 ms delay, so chapter 2's late answer has come by now. It must
        // neither replace chapter 3 nor mark a second chapter as playing, nor show an error.
        QTest::qWait(2500);
        QCOMPARE(PlayingChapters(page), QList<int>{2});
        QVERIFY(MediaCheck::IsNear(MediaCheck::CentreColour(page->MediaElementVideoPlayer()->LastFrame()),
                                   FakeMediaLibrary::ColourOf(2, Source::Online)));
        QCOMPARE(dialogs.Shown().size(), 0);
        StopAll(page);
    }

    void aNewNavigationEndsPlaybackAndTheInhibit()
    {
        VideoPlayerPage* page = OpenVideo(HB1001);
        // A guarded pointer, because the frame may or may not keep the page when a new one is
        // opened on top. A deleted element counts as stopped in the check below.
        QPointer<MediaElement> element = page->MediaElementVideoPlayer();
        QTRY_COMPARE_WITH_TIMEOUT(element->CurrentState(), State::Playing, 20000);
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        _frame->Navigate<ErrorPage>(QStringLiteral("elsewhere"));
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
        QVERIFY(!element || element->CurrentState() != State::Playing);
        QVERIFY(!SystemMediaTransportControls::Current());
    }

    // --- Tabs and commands -------------------------------------------------------------------

    void resourcesAreFetchedOnce_data()
    {
        QTest::addColumn<QString>("trackingCode");
        QTest::addColumn<int>("count");
        QTest::newRow("with resources") << HB1001 << 3;
        QTest::newRow("without") << HB1004 << 0;
    }

    void resourcesAreFetchedOnce()
    {
        QFETCH(QString, trackingCode);
        QFETCH(int, count);
        VideoPlayerPage* page = OpenVideo(trackingCode);
        const auto before = FakeRouteCounter::Count(Service().Log(), FakeFamily::WebPlayer, "GET",
                                                    QStringLiteral("/videos/{video}/resources"));
        // Opened twice, yet the log may grow by just one request. The row without resources shows
        // that an empty answer is remembered too, and is not taken for one that still has to be
        // fetched.
        TestSupport::Run(page->OpenTab(VideoPlayerPage::PIVOT_RESOURCES));
        TestSupport::Run(page->OpenTab(VideoPlayerPage::PIVOT_RESOURCES));
        QCOMPARE(FakeRouteCounter::Count(Service().Log(), FakeFamily::WebPlayer, "GET",
                                         QStringLiteral("/videos/{video}/resources")),
                 before + 1);
        QCOMPARE(page->VideoResources().size(), count);
        QCOMPARE(page->EmptyVideoResources(), count == 0);
        QCOMPARE(page->BusyCount(), 0);
        StopAll(page);
    }

    void curriculumParagraph()
    {
        const QString subStrand = QStringLiteral("f9a0b1c2-d3e4-4f5a-8b78-c9d0e1f2a3b4");
        // Replaces the links answer with one sub-strand that has two paragraphs, one with a marked
        // code and line ends, the other with no marked code but with something that looks like a
        // tag.
        Service().Route(FakeFamily::MainApi, "GET", QStringLiteral("/v1/curriculum/videos/{trackingCode}/links"),
                        [subStrand](const FakeRequest&, FakeResponse& response) {
                            response.SetJson(QJsonArray{QJsonObject{
                                {QStringLiteral("SubStrandId"), subStrand},
                                {QStringLiteral("Curriculums"),
                                 QJsonArray{QStringLiteral("<strong class=\"c\">ACSSU043</strong> Plants\r\nneed light"),
                                            QStringLiteral("Unmarked\ntext <img src=x>")}}}});
                        });
        VideoPlayerPage* page = OpenVideo(HB1001);
        TestSupport::Run(page->OpenTab(VideoPlayerPage::PIVOT_CURRICULUM));
        QVERIFY(!page->EmptyCurriculumLinks());
        const QVariantList blocks = page->CurriculumBlocks();
        QCOMPARE(blocks.size(), 1);
        const QVariantList inlines = blocks.at(0).toList();
        QStringList kinds;
        for (const QVariant& each : inlines)
            kinds.append(each.toMap().value(QStringLiteral("kind")).toString());
        // A line break, the box with the path and another break come first. The marked paragraph
        // then gives Bold, Run and LineBreak, the unmarked one Run and LineBreak, and one more
        // break closes the block: nine in all.
        QCOMPARE(kinds, (QStringList{"LineBreak", "Box", "LineBreak", "Bold", "Run", "LineBreak", "Run", "LineBreak",
                                     "LineBreak"}));
        QCOMPARE(inlines.at(3).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("ACSSU043"));
        // In the marked paragraph the "\r\n" is taken out without a space in its place, so
        // "Plants" and "need" run together. The unmarked paragraph is passed on unchanged, with
        // its "\n" and its tag as plain text.
        QCOMPARE(inlines.at(4).toMap().value(QStringLiteral("text")).toString(), QStringLiteral(" Plantsneed light"));
        QCOMPARE(inlines.at(6).toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("Unmarked\ntext <img src=x>"));
        const QVariantList box = inlines.at(1).toMap().value(QStringLiteral("inlines")).toList();
        // Subject, year, strand and sub-strand, a chevron between two.
        QCOMPARE(box.size(), 7);
        QCOMPARE(box.at(0).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Science"));
        QCOMPARE(box.at(6).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Living things"));
        QVERIFY(box.at(1).toMap().value(QStringLiteral("isSymbol")).toBool());
        QVERIFY(!box.at(2).toMap().value(QStringLiteral("isSymbol")).toBool());
        // Fetched once.
        TestSupport::Run(page->OpenTab(VideoPlayerPage::PIVOT_CURRICULUM));
        QCOMPARE(page->CurriculumBlocks().size(), 1);
        StopAll(page);
    }

    void deleteAnsweredNoInANarrowWindowReopensTheAppBar()
    {
        // Made narrow before the page is created, so that its first layout is already the narrow
        // one, where the description becomes a tab and comes first.
        _window.Resize(500, 800);
        VideoPlayerPage* page = OpenVideo(HB1001, QStringLiteral("WORKSPACE"));
        page->gridRoot_Loaded();
        QCOMPARE(page->WindowWidthGroup()->CurrentState(), VideoPlayerPage::STATE_NARROW);
        QCOMPARE(page->PivotItems().first(), VideoPlayerPage::PIVOT_DESCRIPTION);
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("No"));
        TestSupport::Run(page->Delete());
        // Answering "No" has to leave things as they were: the player stays the current page and
        // the app bar, from which the command came, is open again.
        QVERIFY(page->IsBottomAppBarOpen());
        QCOMPARE(_frame->Content(), page);
        // Wider again: the description goes back below the player.
        _window.Resize(1200, 800);
        QTRY_VERIFY(!page->PivotItems().contains(VideoPlayerPage::PIVOT_DESCRIPTION));
        // The window is shared by the tests, so it isn't left at a size that belongs to this one.
        _window.Resize(1280, 800);
        StopAll(page);
    }

    void deletingAWorkspaceVideoGoesBackThenDeletes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("deleted") << 200 << QStringList{QStringLiteral("Delete video")};
        // The failure can be reported just after the page has gone back, so the second title also
        // shows that the dialog does not depend on the player still being there.
        QTest::newRow("failed") << 500 << QStringList{QStringLiteral("Delete video"), QStringLiteral("Oops!")};
    }

    void deletingAWorkspaceVideoGoesBackThenDeletes()
    {
        QFETCH(int, status);
        QFETCH(QStringList, titles);
        if (status != 200)
            Service().Fault(FakeFamily::MainApi, "DELETE", QStringLiteral("/v1/workspace"), FakeFault::Status(status));
        VideoPlayerPage* page = OpenVideo(QStringLiteral("WS4001"), QStringLiteral("workspace"));
        QVERIFY(page->HasDeleteAppBarButton());
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Yes"));
        // For the "Oops!" dialog of the failing row. In the other row no second dialog asks for
        // it, as the titles compared below confirm.
        dialogs.Answer(QString());
        QPointer<VideoPlayerPage> watched(page);
        // Runs to its end although the page goes back, and is deleted, on the way. The guarded
        // pointer above is there to see that the page really goes.
        TestSupport::Run(page->Delete());
        QVERIFY(qobject_cast<ErrorPage*>(_frame->Content()));
        QTRY_VERIFY(!watched);
        const auto deletion = FakeRouteCounter::Count(Service().Log(), FakeFamily::MainApi, "DELETE",
                                                      QStringLiteral("/v1/workspace"));
        QVERIFY(deletion >= 1);
        // Takes the last request to the main API, so the deletion must also be the final call
        // there. It names the video by its tracking code in the query.
        const auto request = *Service().Log().Last(FakeFamily::MainApi);
        QCOMPARE(request.rawTarget, QByteArray("/v1/workspace?trackingCode=WS4001"));
        QCOMPARE(dialogs.Titles(), titles);
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
    }

    void downloadOfAVideoAlreadyStored()
    {
        const QString downloads = LocalStorageLayout::OpenDownloadsFolder(ServiceTestBed::TEACHER);
        // An empty folder with this id is enough for the video to count as downloaded, so neither
        // a media file nor a list entry has to be written.
        const QString folder = LocalStorageLayout::CreateVideoFolder(
            downloads, LocalStorageLayout::IdText(QUuid::fromString(QStringLiteral("0a1b2c3d-1111-4a5b-8c6d-000000000001"))));
        VideoPlayerPage* page = OpenVideo(HB1001);
        DialogRecorder dialogs;
        dialogs.Answer(QString());
        TestSupport::Run(page->Download());
        QCOMPARE(dialogs.Titles(), QStringList{QStringLiteral("Already downloaded")});
        // Removed so that the next Download isn't stopped by the same dialog. The count of 1
        // further down then shows that none of the three commands brought up anything new.
        LocalStorageLayout::DeleteFolder(folder);
        // Without parent dialogs the other commands do nothing.
        TestSupport::Run(page->Download());
        TestSupport::Run(page->Share());
        TestSupport::Run(page->AddToPlaylists());
        QCOMPARE(dialogs.Shown().size(), 1);
        StopAll(page);
    }

    void addProgrammeToWorkspace_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("added") << 200 << QStringLiteral("Your video has been successfully added to Workspace.");
        QTest::newRow("failed") << 500
                                << QStringLiteral("Failed to add to Workspace. Please check that you have enough "
                                                  "space on your Workspace and that you are connected to the network.");
    }

    void addProgrammeToWorkspace()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        VideoPlayerPage* page = Open(Params(ParamType::TvProgrammesData, ProgrammeJson(HB1001, std::nullopt)));
        // Set after the page has opened, so just the command meets it. The path is a pattern,
        // since the address ends with a part that varies, and "*" leaves the method open.
        if (status != 200)
            Service().Fault(FakeFamily::MainApi, "*", QStringLiteral("^/v1/workspace/videos/.*$"),
                            FakeFault::Status(status));
        DialogRecorder dialogs;
        dialogs.Answer(QString());
        TestSupport::Run(page->AddToWorkspace());
        QCOMPARE(dialogs.Shown().size(), 1);
        // Success and failure both use the programme's title as the heading and differ just in the
        // text. The busy count must return to 0 in both rows.
        QCOMPARE(dialogs.Shown().at(0).Title, QStringLiteral("Evening News"));
        QCOMPARE(dialogs.Shown().at(0).Text, message);
        QCOMPARE(page->BusyCount(), 0);
        StopAll(page);
    }

private:
    // Ends a test's playback by leaving the page, then waits until no screen saver request is
    // held, so that none reaches into the next test. The page may be deleted by this, so tests
    // don't touch it afterwards.
    void StopAll(VideoPlayerPage* page)
    {
        // Goes back just if the page is still the current one. Otherwise the call would take the
        // frame away from whatever page came after it.
        if (_frame->Content() == page)
            _frame->GoBack();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
    }
};

QTEST_MAIN(tst_VideoPlayerPage)
#include "tst_VideoPlayerPage.moc"

// The camera page on in-process cameras: the resolution menu, the image settings, the
// failures and their dialogs, recording and its files, and leaving with the recordings.
#include "core/App.h"
#include "pages/CameraPage.h"
#include "pages/MainPage.h"
#include "pages/UploadPage.h"
#include "platform/capture/CaptureElement.h"
#include "platform/capture/FakeCaptureBackend.h"
#include "platform/media/SoundEffect.h"
#include "platform/system/Timing.h"
#include "platform/ui/DisplayInformation.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/SystemNavigationManager.h"
#include "services/UploadServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSessionBus.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// The dialog texts are compared whole with these constants, so a change of wording in the page has
// to be made here too.
const QString NO_CAMERA = QStringLiteral("No video capture device was found. Connect a webcam to use this feature");
const QString PERMISSION =
    QStringLiteral("Camera device couldn't be initialized because user has revoked Webcam and/or Microphone permission "
                   "for this app.\nPlease restore these permissions for Pemberlux app to use this feature.");
const QString INITIALIZE =
    QStringLiteral("Camera device failed to initialize.\nPlease make sure no other app is currently using this device.");

// The value starts at the minimum, so a test that finds another value on the device knows it was
// written: Control(-64, 64, 1) starts at -64, and 0 after opening was set by the page.
FakeControl Control(double min, double max, double step, bool autoMode = false)
{
    FakeControl control;
    control.Min = min;
    control.Max = max;
    control.Step = step;
    control.Value = min;
    control.AutoModeSupported = autoMode;
    return control;
}

// The recordings the cameras were asked to start.
int RecordStarts(const QStringList& log)
{
    // The prefix with its trailing space leaves out "format record 480" and "stop record", which
    // also mention recording.
    return int(std::count_if(log.begin(), log.end(), [](const QString& entry) { return entry.startsWith("record "); }));
}

// Marks the selected entry with a star, so one comparison covers order, names and selection, as in
// "1080p", "720p*", "480p".
QStringList Names(CameraPage& page)
{
    QStringList names;
    for (auto* entry : page.SupportedResolutions())
        names.append(entry->Name() + (entry->IsSelected() ? QStringLiteral("*") : QString()));
    return names;
}

} // namespace

class TestCameraPage : public QObject
{
    Q_OBJECT

    TestSessionBus _bus;
    ScreenSaverStandIn _screenSaver;
    std::unique_ptr<DialogTestBed> _bed;
    // WindowHost and CaptureBackend are given raw pointers to the window and the cameras, while
    // ownership stays here. Cleanup has to withdraw those pointers before it destroys the objects.
    std::unique_ptr<FakeWindowHost> _window;
    std::unique_ptr<FakeCaptureBackend> _cameras;
    std::unique_ptr<DialogRecorder> _dialogs;
    // Created in init and handed to the window as its content; the tests never delete it
    // themselves.
    Frame* _root = nullptr;
    // Turns null by itself when the page is destroyed, which OpenMain and ShownUploadPage check
    // before they use it.
    QPointer<MainPage> _main;
    // Borrowed from the sound the factory made last. The factory's caller owns that sound, so the
    // pointer is good only as long as the caller keeps it.
    FakeSoundEffect* _sound = nullptr;
    // Copied into a sound at the moment the factory makes it; a later change does not reach that
    // sound. Tests therefore set it before Open.
    bool _silentSound = false;
    // What the main page's content frame showed once its menu was built: type name and parameter.
    QStringList _handOvers;

    Settings& AppSettings() { return _bed->Services().AppSettings(); }

    // The main page in the root frame, its menu built and its first entry shown.
    MainPage* OpenMain()
    {
        _root->Navigate<MainPage>();
        _main = qobject_cast<MainPage*>(_root->Content());
        if (!_main)
            return nullptr;
        // A destroyed page also ends the wait, because !_main counts as done; the second !_main
        // then turns that case into a failure instead of a null access.
        if (!QTest::qWaitFor([this] { return !_main || _main->IsMainMenuItemsReady(); }, 10000) || !_main)
            return nullptr;
        // Subscribed after the menu is ready, so the navigation to the first entry is not
        // recorded. Each navigation adds two strings: a hand-over without files reads
        // "UploadPage", "[]".
        _main->FrameContent()->Navigated.Subscribe([this](Frame*, const NavigationEventArgs& e) {
            _handOvers.append(e.SourcePageTypeName());
            _handOvers.append(e.Parameter.toString());
        });
        return _main;
    }

    // The upload page the camera handed its recordings to, shown in the main page's content frame.
    UploadPage* ShownUploadPage() const
    {
        return _main ? qobject_cast<UploadPage*>(_main->FrameContent()->Content()) : nullptr;
    }

    // Polls while the event loop runs, for at most ten seconds. On a timeout the macro marks the
    // test as failed but returns from Idle alone, so the caller carries on.
    void Idle(CameraPage* page)
    {
        QTRY_COMPARE_WITH_TIMEOUT(page->RunningWork(), 0, 10000);
    }

    // Returns with the page's initial work finished: the camera is previewing, or its failure
    // dialog has been answered. A test must therefore set up devices, stored quality and dialog
    // answers before this call. Returns null if either page does not appear.
    CameraPage* Open()
    {
        if (!OpenMain())
            return nullptr;
        _root->Navigate<CameraPage>();
        auto* page = qobject_cast<CameraPage*>(_root->Content());
        if (page)
            Idle(page);
        return page;
    }

    // A folder that does not exist yet gives an empty list, the same as an empty folder.
    QStringList RecordedFiles() const
    {
        return QDir(UploadServices::RecordingsFolderPath()).entryList(QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_bus.Start());
        QVERIFY(_screenSaver.Register(_bus.Connect(QStringLiteral("screensaver"))));
    }

    void init()
    {
        _screenSaver.Inhibits.clear();
        _bed = std::make_unique<DialogTestBed>();
        AppSettings().SetCachedUserLoginDetail(_bed->Teacher());
        // The baseline for tests that expect "720p*" with the default camera.
        AppSettings().SetCameraRecordingQuality(RecordingResolutions::_720p);
        _window = std::make_unique<FakeWindowHost>();
        // The page gives up its camera while the window is hidden, so the window is visible before
        // any page opens.
        _window->SetVisible(true);
        WindowHost::SetCurrent(_window.get());
        _cameras = std::make_unique<FakeCaptureBackend>();
        _cameras->Devices = {FakeCameraDevice::WithHeights(QStringLiteral("front"), {1080, 720, 480})};
        CaptureBackend::SetCurrent(_cameras.get());
        _silentSound = false;
        // The factory runs when a sound is asked for, not here, and captures this to read the flag
        // and to leave the borrowed pointer behind.
        SoundEffect::SetFactory([this] {
            auto sound = std::make_unique<FakeSoundEffect>();
            sound->Silent = _silentSound;
            _sound = sound.get();
            return sound;
        });
        _dialogs = std::make_unique<DialogRecorder>();
        PageTestBed::RegisterPages(_bed->Context());
        _handOvers.clear();
        _root = new Frame;
        _window->SetContent(_root);
        // File counts start from nothing, and recordingSequence can see that the folder appears
        // only with a recording.
        QDir(UploadServices::RecordingsFolderPath()).removeRecursively();
    }

    void cleanup()
    {
        // The pages go first, while window host, cameras and sound factory are still in place for
        // anything their destruction calls. Deferred deletions are delivered explicitly, and the
        // short wait lets events that follow from them run.
        _window->SetContent(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
        // The global pointers are withdrawn before the objects behind them are reset below, so
        // none of them dangles in between.
        WindowHost::SetCurrent(nullptr);
        CaptureBackend::SetCurrent(nullptr);
        SoundEffect::SetFactory({});
        _dialogs.reset();
        _cameras.reset();
        _window.reset();
        // This list is reached through App and not through an object built in init, so recordings
        // handed over by one test would still be in it for the next. The teacher's stored list is
        // removed for the same reason.
        App::CurrentUser_UploadVideosList()->Clear();
        QFile::remove(UploadServices::UploadsListPath(ServiceTestBed::TEACHER));
        _bed.reset();
    }

    // The menu holds those of 1080, 720 and 480 that the camera offers, highest first. If the
    // stored height is missing, the rows expect the next lower entry: 720 stored with 1080 and 480
    // selects 480. With nothing lower the first entry is taken: 480 stored with 1080 and 720
    // selects 1080.
    void formatsMakeTheMenu_data()
    {
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("formats");
        const QStringList at480 = {QStringLiteral("format preview 480"), QStringLiteral("format record 480")};
        QTest::newRow("1080 and 480, 720 stored") << QList<int>{1080, 480} << int(RecordingResolutions::_720p)
                                                  << QStringList{"1080p", "480p*"} << at480;
        // With no usable height the menu still shows a single 480p entry, but no format is sent,
        // so the camera stays with its own.
        QTest::newRow("none of the three") << QList<int>{360, 240} << int(RecordingResolutions::_1080p)
                                           << QStringList{"480p*"} << QStringList{};
        QTest::newRow("only 720") << QList<int>{720} << int(RecordingResolutions::_480p) << QStringList{"720p*"}
                                  << QStringList{"format preview 720", "format record 720"};
        QTest::newRow("1080 and 720, 480 stored") << QList<int>{1080, 720} << int(RecordingResolutions::_480p)
                                                  << QStringList{"1080p*", "720p"}
                                                  << QStringList{"format preview 1080", "format record 1080"};
        QTest::newRow("720 and 480, 1080 stored") << QList<int>{720, 480} << int(RecordingResolutions::_1080p)
                                                  << QStringList{"720p*", "480p"}
                                                  << QStringList{"format preview 720", "format record 720"};
    }
    void formatsMakeTheMenu()
    {
        QFETCH(QList<int>, heights);
        QFETCH(int, stored);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, formats);
        _cameras->Devices = {FakeCameraDevice::WithHeights(QStringLiteral("front"), heights)};
        AppSettings().SetCameraRecordingQuality(RecordingResolutions(stored));
        CameraPage* page = Open();
        QCOMPARE(Names(*page), menu);
        // Keeps the entries that contain "format", in order, so the preview format has to be set
        // before the record format.
        QStringList formatLog = _cameras->Log.filter(QStringLiteral("format"));
        QCOMPARE(formatLog, formats);
        QVERIFY(page->CameraInitialized());
        QVERIFY(_dialogs->Shown().isEmpty());
        // QStringList::contains matches whole entries, so "format preview 480" does not satisfy
        // this; the preview itself must have started.
        QVERIFY(_cameras->Log.contains(QStringLiteral("preview")));
    }

    void clickingAResolution()
    {
        CameraPage* page = Open();
        QCOMPARE(Names(*page), (QStringList{"1080p", "720p*", "480p"}));
        // Drops what opening the page logged, so the comparisons below see the clicks alone.
        _cameras->Log.clear();
        // The selected entry: its binding cleared it, the click selects it again and sends nothing.
        CameraPage::SupportedResolution* selected = page->SupportedResolutions().at(1);
        selected->SetIsSelected(false);
        page->togglemenuflyoutResolution_Click(selected);
        Idle(page);
        QCOMPARE(Names(*page), (QStringList{"1080p", "720p*", "480p"}));
        QVERIFY(_cameras->Log.isEmpty());
        // Another entry, clicked in its menu item: the others are cleared and the camera takes its format.
        CameraPage::SupportedResolution* other = page->SupportedResolutions().at(2);
        other->SetIsSelected(true);
        other->Click();
        Idle(page);
        QCOMPARE(Names(*page), (QStringList{"1080p", "720p", "480p*"}));
        // The whole log is compared: a change of resolution sends the two formats and does not
        // start the preview a second time.
        QCOMPARE(_cameras->Log, (QStringList{"format preview 480", "format record 480"}));
        // Not written back to the setting.
        QCOMPARE(AppSettings().CameraRecordingQuality(), RecordingResolutions::_720p);
    }

    void bestMatchOfAnEmptyListFails()
    {
        // There is no fallback for an empty list; a caller has to make sure that at least one
        // entry exists.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 CameraPage::FindBestResolutionMatch(RecordingResolutions::_720p, {}));
        QVERIFY_THROWS_EXCEPTION(NotSupportedException, CameraPage::SupportedResolution::EnumToString(RecordingResolutions(7)));
    }

    void imageSettings_data()
    {
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<bool>("others");
        QTest::newRow("none") << false << false;
        QTest::newRow("brightness only") << true << false;
        QTest::newRow("all three") << true << true;
    }
    void imageSettings()
    {
        QFETCH(bool, brightness);
        QFETCH(bool, others);
        // The controls are put on the device before Open, because the page reads their ranges
        // while it initialises.
        FakeCameraDevice& device = _cameras->Devices[0];
        if (brightness)
            device.Brightness = Control(-64, 64, 1);
        if (others) {
            device.Contrast = Control(0, 100, 2);
            device.WhiteBalance = Control(2800, 6500, 10, true);
        }
        CameraPage* page = Open();
        QCOMPARE(page->HasBrightnessControl(), brightness);
        QCOMPARE(page->HasContrastControl(), others);
        QCOMPARE(page->HasWhiteBalanceControl(), others);
        if (brightness) {
            QCOMPARE(page->BrightnessMinimum(), -64.0);
            QCOMPARE(page->BrightnessMaximum(), 64.0);
            QCOMPARE(page->BrightnessStep(), 1.0);
            // The page starts a control at the middle of its range: (-64 + 64) / 2 = 0 here, (0 +
            // 100) / 2 = 50 for contrast and (2800 + 6500) / 2 = 4650 for white balance.
            QCOMPARE(page->Brightness(), 0.0);
            // The fake control started at -64, so the middle value was written to the camera and
            // not merely shown.
            QCOMPARE(_cameras->Device("front")->Brightness->Value, 0.0);
            QSignalSpy changed(page, &CameraPage::BrightnessChanged);
            // The new value reaches the device within this call, so no Idle is needed before the
            // checks.
            page->sliderBrightness_ValueChanged(20);
            QCOMPARE(changed.size(), 1);
            QCOMPARE(_cameras->Device("front")->Brightness->Value, 20.0);
            QCOMPARE(page->Brightness(), 20.0);
        } else {
            // Without the control the properties read 0 instead of failing, so bindings to them
            // still get a number.
            QCOMPARE(page->Brightness(), 0.0);
            QCOMPARE(page->BrightnessMaximum(), 0.0);
        }
        if (others) {
            QCOMPARE(page->ContrastMaximum(), 100.0);
            QCOMPARE(page->ContrastStep(), 2.0);
            QCOMPARE(page->Contrast(), 50.0);
            QCOMPARE(page->WhiteBalanceMinimum(), 2800.0);
            QCOMPARE(page->WhiteBalance(), 4650.0);
            // This control supports an automatic mode, which must be off for a value chosen by
            // hand to hold.
            QVERIFY(!_cameras->Device("front")->WhiteBalance->Auto);
            page->sliderWhiteBalance_ValueChanged(3000);
            QCOMPARE(_cameras->Device("front")->WhiteBalance->Value, 3000.0);
        }
    }

    void noCameraLeavesWithAnEmptyList()
    {
        _cameras->Devices.clear();
        // Queued before Open, because the dialog appears while Open is still waiting for the page.
        _dialogs->Answer(QStringLiteral("Close"));
        // The returned page is not used: without a camera it leaves for the main page on its own.
        Open();
        QTRY_COMPARE(_root->SourcePageType(), &MainPage::staticMetaObject);
        QCOMPARE(_dialogs->Titles(), QStringList{QStringLiteral("No camera device")});
        QCOMPARE(_dialogs->Shown().at(0).Text, NO_CAMERA);
        // The camera page hands over its recordings even when there are none, as an empty JSON
        // array.
        QCOMPARE(_handOvers, (QStringList{QStringLiteral("UploadPage"), QStringLiteral("[]")}));
        QVERIFY(ShownUploadPage());
        QCOMPARE(_cameras->CapturesCreated(), 0);
        // The upload page leaves no entry behind it in the content frame, so there is nothing to
        // go back to there.
        QCOMPARE(_main->FrameContent()->BackStackDepth(), 0);
        // Inhibit requests travel over the bus; the pause gives a stray one time to arrive before
        // the list is checked.
        QTest::qWait(50);
        QVERIFY(_screenSaver.Inhibits.isEmpty());
    }

    void initialisationFailures_data()
    {
        QTest::addColumn<bool>("accessDenied");
        QTest::addColumn<bool>("previewFails");
        QTest::addColumn<QString>("text");
        QTest::newRow("access denied") << true << false << PERMISSION;
        QTest::newRow("preview refused") << false << true << INITIALIZE;
    }
    void initialisationFailures()
    {
        QFETCH(bool, accessDenied);
        QFETCH(bool, previewFails);
        QFETCH(QString, text);
        _cameras->Devices[0].AccessDenied = accessDenied;
        _cameras->Devices[0].PreviewFails = previewFails;
        // Present in both rows, so a missing brightness control on the page can only mean that the
        // range was not read.
        _cameras->Devices[0].Brightness = Control(0, 10, 1);
        _dialogs->Answer(QStringLiteral("Close"));
        CameraPage* page = Open();
        QCOMPARE(_dialogs->Shown().size(), 1);
        QCOMPARE(_dialogs->Shown().at(0).Title, QStringLiteral("Error with video device"));
        QCOMPARE(_dialogs->Shown().at(0).Text, text);
        QVERIFY(!page->CameraInitialized());
        // Refused access reads neither the ranges nor the menu.
        QCOMPARE(page->HasBrightnessControl(), !accessDenied);
        QCOMPARE(page->SupportedResolutions().isEmpty(), accessDenied);
    }

    void switchingCameras()
    {
        _cameras->Devices.append(FakeCameraDevice::WithHeights(QStringLiteral("back"), {480}));
        CameraPage* page = Open();
        QVERIFY(page->IsSwitchCameraEnabled());
        QCOMPARE(_cameras->LastCapture()->DeviceId(), QStringLiteral("front"));
        page->appbarbuttonSwitchCamera_Click();
        Idle(page);
        // The first capture has been released by the time the second one runs; the page never ends
        // up holding two cameras.
        QCOMPARE(_cameras->LiveCaptures(), 1);
        QCOMPARE(_cameras->LastCapture()->DeviceId(), QStringLiteral("back"));
        QCOMPARE(Names(*page), QStringList{"480p*"});
        QVERIFY(page->CameraInitialized());
        // From the last camera the button goes round to the first again.
        page->appbarbuttonSwitchCamera_Click();
        Idle(page);
        QCOMPARE(_cameras->LastCapture()->DeviceId(), QStringLiteral("front"));

        // One camera left: the button goes, nothing else changes.
        _cameras->Devices.removeLast();
        // Remembered so that the check below can tell a kept capture from one that was released
        // and made again for the same device.
        const int made = _cameras->CapturesCreated();
        page->appbarbuttonSwitchCamera_Click();
        Idle(page);
        QVERIFY(!page->IsSwitchCameraEnabled());
        QCOMPARE(_cameras->CapturesCreated(), made);
        QVERIFY(page->CameraInitialized());
    }

    // Names hold day, month and two-digit year, then a twelve-hour clock without a leading zero on
    // the hour and without a mark for morning or afternoon. 14:07:09 becomes 2.07.09, and midnight
    // and noon both become 12, so different times can share a name.
    void fileNames_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("name");
        QTest::newRow("afternoon") << QTime(14, 7, 9) << "Pemberlux_rec_05.03.17_2.07.09.mp4";
        QTest::newRow("midnight") << QTime(0, 5, 0) << "Pemberlux_rec_05.03.17_12.05.00.mp4";
        QTest::newRow("noon") << QTime(12, 5, 0) << "Pemberlux_rec_05.03.17_12.05.00.mp4";
        QTest::newRow("morning") << QTime(9, 0, 59) << "Pemberlux_rec_05.03.17_9.00.59.mp4";
    }
    void fileNames()
    {
        QFETCH(QTime, time);
        QFETCH(QString, name);
        QCOMPARE(CameraPage::RecordingFileName(QDateTime(QDate(2017, 3, 5), time)), name);
    }

    // Both rows lead to one base name: the same second twice, or 2:07:09 and 14:07:09, which the
    // twelve-hour clock writes alike.
    void sameNameTwice_data()
    {
        QTest::addColumn<QTime>("first");
        QTest::addColumn<QTime>("second");
        QTest::newRow("one second") << QTime(14, 7, 9) << QTime(14, 7, 9);
        QTest::newRow("twelve hours apart") << QTime(2, 7, 9) << QTime(14, 7, 9);
    }
    void sameNameTwice()
    {
        QFETCH(QTime, first);
        QFETCH(QTime, second);
        CameraPage* page = Open();
        QDateTime now(QDate(2017, 3, 5), first);
        // Captures now by reference, so the assignment at the end of the loop moves the page's
        // clock for the second recording.
        page->SetClock([&now] { return now; });
        for (int i = 0; i < 2; ++i) {
            page->imageRecordButton_Tapped();
            Idle(page);
            QVERIFY(page->IsRecording());
            page->imageRecordButton_Tapped();
            Idle(page);
            QVERIFY(!page->IsRecording());
            now = QDateTime(QDate(2017, 3, 5), second);
        }
        const QString folder = UploadServices::RecordingsFolderPath();
        // The second file gets " (2)" before its extension, so the first recording is neither
        // overwritten nor listed twice.
        const QStringList expected = {QDir(folder).filePath("Pemberlux_rec_05.03.17_2.07.09.mp4"),
                                      QDir(folder).filePath("Pemberlux_rec_05.03.17_2.07.09 (2).mp4")};
        QCOMPARE(page->Recordings().Items(), expected);
        // The upload service offers both.
        UploadServices uploads(AppSettings());
        QStringList offered = TestSupport::Run(uploads.EnumerateDefaultRecordingsFolder());
        // Both lists are sorted, since this test does not depend on the service's order. The
        // expected list needs it as well: a space sorts before a dot, which puts the " (2)" name
        // first.
        offered.sort();
        QStringList sorted = expected;
        sorted.sort();
        QCOMPARE(offered, sorted);
    }

    void recordingSequence()
    {
        _cameras->Devices[0].Brightness = Control(0, 10, 1);
        CameraPage* page = Open();
        // Opening the page creates no folder; that is left to the first recording.
        QVERIFY(!QDir(UploadServices::RecordingsFolderPath()).exists());
        QSignalSpy recording(page, &CameraPage::IsRecordingChanged);
        page->imageRecordButton_Tapped();
        Idle(page);
        QVERIFY(page->IsRecording());
        QCOMPARE(recording.size(), 1);
        QCOMPARE(page->RecordTime(), CameraPage::StartRecordTime);
        // The file is listed as soon as recording has started, not when it stops, so leaving in
        // mid-recording can still hand it over.
        QCOMPARE(page->Recordings().size(), 1);
        QCOMPARE(_sound->Played, QStringList{QStringLiteral("qrc:/Assets/StartRecord.wav")});
        QVERIFY(_cameras->LastCapture()->Recording());
        // The clock ticks once a second.
        QTRY_COMPARE_WITH_TIMEOUT(page->RecordTime(), QStringLiteral("00:00:01"), 3000);
        page->imageRecordButton_Tapped();
        Idle(page);
        QVERIFY(!page->IsRecording());
        // Stopped, the clock keeps its last value.
        QTest::qWait(1100);
        QCOMPARE(page->RecordTime(), QStringLiteral("00:00:01"));
        QCOMPARE(_sound->Played.last(), QStringLiteral("qrc:/Assets/StopRecord.wav"));
        QCOMPARE(RecordedFiles().size(), 1);
        QCOMPARE(QFileInfo(page->Recordings().at(0)).size(), qint64(14));
    }

    void timerFormat()
    {
        CameraPage* page = Open();
        // A recording started and stopped at once leaves the clock at its start and its timer
        // halted, so only the ticks below count.
        page->imageRecordButton_Tapped();
        Idle(page);
        page->imageRecordButton_Tapped();
        Idle(page);
        // 3661 ticks are 3600 + 60 + 1 seconds: one hour, one minute, one second.
        for (int i = 0; i < 3661; ++i)
            page->_timerRecordTime_Tick();
        QCOMPARE(page->RecordTime(), QStringLiteral("01:01:01"));
        // 23 hours more would make 24:01:01; the hours wrap after a day and show 00.
        for (int i = 0; i < 23 * 3600; ++i)
            page->_timerRecordTime_Tick();
        QCOMPARE(page->RecordTime(), QStringLiteral("00:01:01"));
    }

    void silentStartSoundWaits()
    {
        _silentSound = true;
        CameraPage* page = Open();
        QElapsedTimer elapsed;
        elapsed.start();
        page->imageRecordButton_Tapped();
        // A tap while the start runs is ignored.
        page->imageRecordButton_Tapped();
        // The command counts as running while it waits for the sound, although the camera has not
        // begun to record; this state is what blocks the second tap.
        QVERIFY(page->IsRecordCommandRunning());
        QVERIFY(!_cameras->LastCapture()->Recording());
        Idle(page);
        // The clock was started before the tap, so it covers the whole wait. A sound that stays
        // silent holds the start back for START_SOUND_WAIT but does not prevent it.
        QVERIFY(elapsed.elapsed() >= Timing::Scaled(CameraPage::START_SOUND_WAIT).count());
        QVERIFY(page->IsRecording());
        QCOMPARE(page->Recordings().size(), 1);
        // The second tap was neither kept for later nor taken as a stop.
        QCOMPARE(RecordStarts(_cameras->Log), 1);
    }

    void regionSoundMeansNoSound()
    {
        _silentSound = true;
        // With a camera that has to make its own sound, the page plays none, at the start or at
        // the stop.
        _cameras->Devices[0].CameraSoundRequired = true;
        CameraPage* page = Open();
        QElapsedTimer elapsed;
        elapsed.start();
        page->imageRecordButton_Tapped();
        QTRY_VERIFY(page->IsRecording());
        page->imageRecordButton_Tapped();
        Idle(page);
        QVERIFY(_sound->Played.isEmpty());
    }

    void failedStartListsNothing()
    {
        _cameras->Devices[0].RecordFails = true;
        _dialogs->Answer(QStringLiteral("Close"));
        CameraPage* page = Open();
        page->imageRecordButton_Tapped();
        Idle(page);
        QVERIFY(!page->IsRecording());
        // A path is kept in the list only if the camera really started, unlike a recording that
        // breaks off later, which stays listed.
        QVERIFY(page->Recordings().isEmpty());
        QCOMPARE(_dialogs->Titles(), QStringList{QStringLiteral("Failed to record")});
        QCOMPARE(_dialogs->Shown().at(0).Text,
                 QStringLiteral("Camera failed to start recording. Make sure no other application is using it."));
        // Nothing was recorded into the file made for it, and the upload page is not offered it.
        QVERIFY(RecordedFiles().isEmpty());
    }

    void cameraStopsARecording_data()
    {
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QString>("text");
        QTest::newRow("failed") << false << QStringLiteral("Video capture device failed. Recording will stop.");
        QTest::newRow("time limit")
            << true
            << QStringLiteral("Recording time limit imposed by the operating system has been exceeded. Recording will stop.");
    }
    // A failure and the time limit take the same course: the recording is stopped, one warning is
    // shown and the file recorded so far is kept.
    void cameraStopsARecording()
    {
        QFETCH(bool, limit);
        QFETCH(QString, text);
        _dialogs->Answer(QStringLiteral("Close"));
        CameraPage* page = Open();
        page->imageRecordButton_Tapped();
        Idle(page);
        // Fetched once recording runs, because the events have to come from the capture that the
        // page is using now.
        FakeMediaCapture* capture = _cameras->LastCapture();
        if (limit)
            capture->RaiseRecordLimitationExceeded();
        else
            capture->RaiseFailed(QStringLiteral("unplugged"));
        Idle(page);
        QVERIFY(!page->IsRecording());
        QVERIFY(!capture->Recording());
        QCOMPARE(_dialogs->Titles(), QStringList{QStringLiteral("Warning")});
        QCOMPARE(_dialogs->Shown().at(0).Text, text);
        QCOMPARE(page->Recordings().size(), 1);
        QVERIFY(QFileInfo(page->Recordings().at(0)).size() > 0);
    }

    void backWhileRecordingHandsOverTheFile()
    {
        CameraPage* page = Open();
        page->imageRecordButton_Tapped();
        Idle(page);
        // Read before going back, since the page need not exist afterwards.
        const QString path = page->Recordings().at(0);
        // True means that the page handled the request itself, which gives it the chance to pass
        // its recordings on.
        QVERIFY(SystemNavigationManager::GetForCurrentView().RequestBack());
        QTRY_COMPARE(_root->SourcePageType(), &MainPage::staticMetaObject);
        // Built with the same compact JSON form as the parameter, so special characters in the
        // path are escaped alike.
        const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact));
        QCOMPARE(_handOvers, (QStringList{QStringLiteral("UploadPage"), json}));
        QVERIFY(ShownUploadPage());
        // The capture is released after the navigation, not during it, hence the wait. The file is
        // checked only then, when the recording has been closed.
        QTRY_COMPARE(_cameras->LiveCaptures(), 0);
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(_cameras->Log.contains(QStringLiteral("stop record")));
    }

    void otherNavigationHandsNothing()
    {
        CameraPage* page = Open();
        QPointer<CameraPage> guard(page);
        page->imageRecordButton_Tapped();
        Idle(page);
        // Reaches the main page by a plain navigation instead of the page's own way back. The
        // recording is still stopped and its file kept, but no upload page is opened for it.
        _root->Navigate<MainPage>();
        QTRY_COMPARE(_cameras->LiveCaptures(), 0);
        QTRY_VERIFY(_main->IsMainMenuItemsReady());
        QVERIFY(!_handOvers.contains(QStringLiteral("UploadPage")));
        QVERIFY(!ShownUploadPage());
        QVERIFY(_cameras->Log.contains(QStringLiteral("stop record")));
        QCOMPARE(RecordedFiles().size(), 1);
    }

    void leavingDuringTheStartSound()
    {
        _silentSound = true;
        CameraPage* page = Open();
        QPointer<CameraPage> guard(page);
        page->imageRecordButton_Tapped();
        // Makes sure that the page is left while the start is still waiting for its sound, which
        // is the case under test.
        QVERIFY(page->IsRecordCommandRunning());
        page->buttonBack_Click();
        QTRY_COMPARE(_root->SourcePageType(), &MainPage::staticMetaObject);
        // Nothing is listed before the camera starts, so the list handed over is empty even though
        // a start was under way.
        QCOMPARE(_handOvers, (QStringList{QStringLiteral("UploadPage"), QStringLiteral("[]")}));
        QVERIFY(ShownUploadPage());
        // The start resumes for a page nobody sees: it records nothing and keeps no file.
        QTest::qWait(int(Timing::Scaled(CameraPage::START_SOUND_WAIT).count()) * 3);
        QCOMPARE(_cameras->LiveCaptures(), 0);
        QCOMPARE(RecordStarts(_cameras->Log), 0);
        QVERIFY(RecordedFiles().isEmpty());
        QVERIFY(_dialogs->Shown().isEmpty());
    }

    void leavingDuringInitialisation()
    {
        // Keeps initialisation pending until it is released. Open cannot be used here, because its
        // Idle would wait for work that does not finish.
        _cameras->HoldInitialization = true;
        QVERIFY(OpenMain());
        _root->Navigate<CameraPage>();
        // Once the capture exists the page is in the middle of initialising; leaving earlier would
        // test a different moment.
        QTRY_COMPARE(_cameras->CapturesCreated(), 1);
        QVERIFY(SystemNavigationManager::GetForCurrentView().RequestBack());
        QTRY_COMPARE(_root->SourcePageType(), &MainPage::staticMetaObject);
        // Initialisation now completes for a page that has been left: the capture has to be
        // released, with no preview started and no dialog shown.
        _cameras->ReleaseInitialization();
        QTRY_COMPARE(_cameras->LiveCaptures(), 0);
        QTest::qWait(50);
        QVERIFY(!_cameras->Log.contains(QStringLiteral("preview")));
        QVERIFY(_dialogs->Shown().isEmpty());
    }

    void screenTakenAndRestored()
    {
        // A preference other than the default 0, so the check after leaving can tell restoring the
        // old value from merely resetting it.
        DisplayInformation::SetAutoRotationPreferences(int(DisplayOrientations::Portrait));
        CameraPage* page = Open();
        QVERIFY(_window->IsFullScreenMode());
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        QCOMPARE(DisplayInformation::AutoRotationPreferences(),
                 int(DisplayOrientations::Landscape) | int(DisplayOrientations::LandscapeFlipped));
        DisplayInformation* display = DisplayInformation::GetForCurrentView();
        // Upside-down landscape turns preview, recording and the element on screen together by 180
        // degrees, so the picture stays upright in all three.
        display->SetCurrentOrientation(DisplayOrientations::LandscapeFlipped);
        QCOMPARE(_cameras->LastCapture()->GetPreviewRotation(), VideoRotation::Clockwise180Degrees);
        QCOMPARE(_cameras->LastCapture()->GetRecordRotation(), VideoRotation::Clockwise180Degrees);
        QCOMPARE(page->captureelementCamera()->Rotation(), 180);
        // Portrait is not followed: the rotation stays at 180 degrees until a landscape
        // orientation arrives.
        display->SetCurrentOrientation(DisplayOrientations::Portrait);
        QCOMPARE(_cameras->LastCapture()->GetPreviewRotation(), VideoRotation::Clockwise180Degrees);
        display->SetCurrentOrientation(DisplayOrientations::Landscape);
        QCOMPARE(_cameras->LastCapture()->GetPreviewRotation(), VideoRotation::None);
        page->buttonBack_Click();
        QTRY_COMPARE(_root->SourcePageType(), &MainPage::staticMetaObject);
        QVERIFY(!_window->IsFullScreenMode());
        QCOMPARE(DisplayInformation::AutoRotationPreferences(), int(DisplayOrientations::Portrait));
        // The release travels over the session bus, so it may arrive after the main page is
        // already shown.
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
        // The preference is static and not rebuilt by init; left at portrait it would carry over
        // into the next test.
        DisplayInformation::SetAutoRotationPreferences(0);
    }

    void minimisingReleasesTheCamera()
    {
        CameraPage* page = Open();
        page->imageRecordButton_Tapped();
        Idle(page);
        // Hiding the window in mid-recording closes the file and releases the camera, but the page
        // and its list of recordings remain.
        _window->SetVisible(false);
        Idle(page);
        QCOMPARE(_cameras->LiveCaptures(), 0);
        QVERIFY(!page->CameraInitialized());
        QVERIFY(!page->IsRecording());
        QVERIFY(QFileInfo(page->Recordings().at(0)).size() > 0);
        _window->SetVisible(true);
        Idle(page);
        // Shown again, the page makes a new capture and starts its preview without any action by
        // the user.
        QCOMPARE(_cameras->LiveCaptures(), 1);
        QVERIFY(page->CameraInitialized());
        QVERIFY(_cameras->LastCapture()->Previewing());
        // Shown again while the camera runs: it is kept.
        _window->SetVisible(true);
        Idle(page);
        // One capture from opening and one from being shown again; the repeated SetVisible(true)
        // added none.
        QCOMPARE(_cameras->CapturesCreated(), 2);
    }
};

QTEST_MAIN(TestCameraPage)
#include "tst_CameraPage.moc"

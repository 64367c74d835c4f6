// The real capture layer (Qt Multimedia's camera and recorder) on the virtual cameras:
// devices, preview frames of the chosen size and colour, a recording decoded afterwards,
// and a camera that another program holds.
#include "pages/CameraPage.h"
#include "platform/capture/CaptureBackend.h"
#include "platform/capture/QtMediaCapture.h"
#include "platform/media/SoundEffect.h"
#include "platform/system/Errors.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FakeV4l2Io.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualCameras.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// Returns the first preview format of that height, or a default-constructed one when the camera
// offers none. Recording uses it as well, so both streams share one list here.
VideoEncodingProperties FormatOfHeight(const MediaCapture& capture, int height)
{
    for (const VideoEncodingProperties& format : capture.GetAvailableMediaStreamProperties(MediaStreamType::VideoPreview))
        if (format.Height == height)
            return format;
    return {};
}

// The colour in the middle of the sink's latest frame.
QColor Middle(const QVideoSink& sink)
{
    // Converting to an image first makes the check independent of the frame's pixel format.
    // Without a frame the colour is invalid.
    const QImage image = sink.videoFrame().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Each channel may be off by up to 23, since video conversion rarely returns exact values: a red
// of 232 still passes for 255, and 231 does not.
bool Near(const QColor& colour, int red, int green, int blue)
{
    return std::abs(colour.red() - red) < 24 && std::abs(colour.green() - green) < 24 &&
           std::abs(colour.blue() - blue) < 24;
}

// ffprobe's view of a file's video stream: height, decoded frame height and duration.
QJsonObject Probe(const QString& path)
{
    // Counting frames makes ffprobe decode the whole stream, so nb_read_frames tells how many
    // pictures can really be read and not what the header claims.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                            "stream=height,codec_name,nb_read_frames:format=duration,format_name",
                                            "-of", "json", path});
    probe.waitForFinished(30000);
    const QJsonObject all = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    // Missing JSON parts turn into empty values and not errors, so an unreadable or unfinished
    // file gives height 0 and duration 0. Callers can therefore probe repeatedly until a file is
    // complete.
    QJsonObject result = all.value("streams").toArray().at(0).toObject();
    // ffprobe writes the duration as text, so it is converted here; the height is already a
    // number, while the frame count stays text for the caller to convert.
    result.insert("duration", all.value("format").toObject().value("duration").toString().toDouble());
    result.insert("format_name", all.value("format").toObject().value("format_name"));
    return result;
}

// The default camera previewing at 480 lines and recording into a new file of the folder;
// empty when a step failed. Stopping a recording that does not run fails first.
QString StartRecording(QtMediaCapture& capture, const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("clip.mp4"));
    QFile made(path);
    // The recording is given a file that already exists and is empty. NewOnly makes this step fail
    // if something of that name is there.
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    made.close();
    TestSupport::Run(capture.InitializeAsync({}));
    TestSupport::Run(capture.SetMediaStreamPropertiesAsync(MediaStreamType::VideoRecord, FormatOfHeight(capture, 480)));
    TestSupport::Run(capture.StartPreviewAsync());
    // The sense is reversed here: a stop that succeeds is the failure and returns an empty path,
    // while the exception is the expected way on.
    try {
        TestSupport::Run(capture.StopRecordAsync());
        return {};
    } catch (const InvalidOperationException&) {
    }
    // The automatic quality names no size, so the 480 lines found in the finished file come from
    // the format set above.
    TestSupport::Run(capture.StartRecordToStorageFileAsync(MediaEncodingProfile::CreateMp4(VideoEncodingQuality::Auto), path));
    return path;
}

} // namespace

class TestVirtualCamera : public QObject
{
    Q_OBJECT

private slots:
    void devicesAreListed()
    {
        const auto devices = TestSupport::Run(DeviceInformation::FindAllAsync(DeviceClass::VideoCapture));
        QVERIFY(devices.has_value());
        // The third device is the one held by another program; it is listed like the others and
        // fails later, when its preview starts.
        QCOMPARE(devices->size(), 3);
        QCOMPARE(devices->at(0).Name, QStringLiteral("Front"));
        QCOMPARE(devices->at(1).Name, QStringLiteral("Back"));
        QVERIFY(devices->at(0).IsDefault);
        QtMediaCapture capture;
        // Empty settings pick the default camera, which the comparison below shows to be the first
        // in the list.
        TestSupport::Run(capture.InitializeAsync({}));
        QCOMPARE(capture.MediaCaptureSettings().VideoDeviceId, devices->at(0).Id);
        QList<int> heights;
        for (const auto& format : capture.GetAvailableMediaStreamProperties(MediaStreamType::VideoPreview))
            heights.append(format.Height);
        // Order matters in this comparison: the larger format comes first.
        QCOMPARE(heights, (QList<int>{1080, 480}));
        // A virtual camera has no V4L2 node, so no image settings.
        QVERIFY(!capture.VideoDeviceController().Brightness().Capabilities().Supported);
        QVERIFY(!capture.MediaCaptureSettings().CameraSoundRequiredForRegion);
    }

    void framesOfTheChosenSizeAndColour_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("height");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("front at 480") << 0 << 480 << QColor(255, 0, 0);
        QTest::newRow("front at 1080") << 0 << 1080 << QColor(255, 0, 0);
        QTest::newRow("back at 720") << 1 << 720 << QColor(0, 0, 255);
    }
    void framesOfTheChosenSizeAndColour()
    {
        QFETCH(int, device);
        QFETCH(int, height);
        QFETCH(QColor, colour);
        const auto devices = TestSupport::Run(DeviceInformation::FindAllAsync(DeviceClass::VideoCapture));
        QtMediaCapture capture;
        // The id is passed in capitals on purpose: finding the device must not depend on letter
        // case.
        TestSupport::Run(capture.InitializeAsync({devices->at(device).Id.toUpper()}));
        const VideoEncodingProperties format = FormatOfHeight(capture, height);
        TestSupport::Run(capture.SetMediaStreamPropertiesAsync(MediaStreamType::VideoPreview, format));
        QVideoSink sink;
        // The sink is attached before the preview starts, so the first frames already have
        // somewhere to go.
        capture.SetPreviewSink(&sink);
        TestSupport::Run(capture.StartPreviewAsync());
        // Frames arrive through the event loop some time after the start has finished, so the test
        // polls for one before looking at its size and colour.
        QTRY_VERIFY(sink.videoFrame().isValid());
        QCOMPARE(sink.videoFrame().size().height(), height);
        QVERIFY2(Near(Middle(sink), colour.red(), colour.green(), colour.blue()), qPrintable(Middle(sink).name()));
        // Ends the flow of frames while the sink still exists; being declared after the capture,
        // it is destroyed first.
        TestSupport::Run(capture.StopPreviewAsync());
    }

    void recordingDecodes()
    {
        QTemporaryDir folder;
        QtMediaCapture capture;
        const QString path = StartRecording(capture, folder);
        QVERIFY(!path.isEmpty());
        // A new format would break the file.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 TestSupport::Run(capture.SetMediaStreamPropertiesAsync(
                                     MediaStreamType::VideoPreview, FormatOfHeight(capture, 1080))));
        // Waits with the event loop running, since the recording needs it to make progress.
        QTest::qWait(2000);
        TestSupport::Run(capture.StopRecordAsync());
        const QJsonObject probe = Probe(path);
        QCOMPARE(probe.value("codec_name").toString(), QStringLiteral("h264"));
        QVERIFY(probe.value("format_name").toString().contains(QStringLiteral("mp4")));
        QCOMPARE(probe.value("height").toInt(), 480);
        // Two seconds must yield more than 20 decodable frames, a little over ten a second, which
        // a file with a header and hardly any pictures would miss.
        QVERIFY(probe.value("nb_read_frames").toString().toInt() > 20);
        // The bounds of 1.4 and 2.8 seconds around the two-second wait leave room for a late first
        // frame and a slow stop.
        const double duration = probe.value("duration").toDouble();
        QVERIFY2(duration > 1.4 && duration < 2.8, qPrintable(QString::number(duration)));
    }

    void stoppingThePreviewWhileRecordingKeepsTheFile()
    {
        QTemporaryDir folder;
        QtMediaCapture capture;
        const QString path = StartRecording(capture, folder);
        QVERIFY(!path.isEmpty());
        QTest::qWait(1000);
        // The page stops the preview first, then the recording.
        TestSupport::Run(capture.StopPreviewAsync());
        TestSupport::Run(capture.StopRecordAsync());
        const QJsonObject probe = Probe(path);
        QCOMPARE(probe.value("height").toInt(), 480);
        // Half of the one-second wait is enough here: the point is that the file was finished
        // properly although its preview had gone first.
        QVERIFY(probe.value("duration").toDouble() > 0.5);
    }

    void busyCameraFailsItsPreview()
    {
        const auto devices = TestSupport::Run(DeviceInformation::FindAllAsync(DeviceClass::VideoCapture));
        QtMediaCapture capture;
        // Choosing the busy camera succeeds; the conflict shows when the preview tries to take the
        // device.
        TestSupport::Run(capture.InitializeAsync({devices->at(2).Id}));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, TestSupport::Run(capture.StartPreviewAsync()));
    }

    void releasedWhileStarting()
    {
        auto capture = std::make_unique<QtMediaCapture>();
        TestSupport::Run(capture->InitializeAsync({}));
        bool failed = false;
        bool done = false;
        // The lambda captures nothing and takes what it needs as parameters. A coroutine keeps its
        // parameters across a suspension, while captures would live in the lambda object. The two
        // references stay valid because the test waits for done before returning.
        auto start = [](MediaCapture* camera, bool& failed, bool& done) -> QCoro::Task<void> {
            try {
                co_await camera->StartPreviewAsync();
            } catch (const InvalidOperationException&) {
                failed = true;
            }
            done = true;
        };
        // A QCoro task starts running when called, so the preview is already being started when
        // the next line destroys the capture.
        auto task = start(capture.get(), failed, done);
        capture.reset();
        // The flag is set on both ways out of the coroutine, so this wait ends as soon as the
        // abandoned start is resumed. It must be resumed with an exception and not left hanging.
        QTRY_VERIFY(done);
        QVERIFY(failed);
    }

    void refusedNodeIsAccessDenied()
    {
        FakeV4l2Io io;
        // The node carries the name of the default camera, which is how the capture finds it. The
        // refusal surfaces during initialization, before a preview is attempted.
        io.AddNode(QStringLiteral("/dev/video0"), "Front").OpenError = EACCES;
        V4l2Io::SetCurrent(&io);
        QtMediaCapture capture;
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException, TestSupport::Run(capture.InitializeAsync({})));
        // The fake is a local variable, so it has to be uninstalled before the function ends and
        // leaves a dangling pointer.
        V4l2Io::SetCurrent(nullptr);
    }

    void imageSettingsGoToTheNode()
    {
        FakeV4l2Io io;
        // A decoy: the node is chosen by the camera's name and not by its position, so the
        // settings must go to /dev/video2.
        io.AddNode(QStringLiteral("/dev/video0"), "Other");
        io.AddNode(QStringLiteral("/dev/video2"), "Back");
        io.AddControl(QStringLiteral("/dev/video2"), V4L2_CID_CONTRAST, 0, 255, 1, 32);
        V4l2Io::SetCurrent(&io);
        const auto devices = TestSupport::Run(DeviceInformation::FindAllAsync(DeviceClass::VideoCapture));
        {
            // The inner block destroys the capture before the counts are compared, so a node it
            // kept open would show, and while the fake that receives the close is still there.
            QtMediaCapture capture;
            TestSupport::Run(capture.InitializeAsync({devices->at(1).Id}));
            const MediaDeviceControlCapabilities contrast = capture.VideoDeviceController().Contrast().Capabilities();
            QVERIFY(contrast.Supported);
            QCOMPARE(contrast.Max, 255.0);
            // The node has a contrast control and nothing else, so support is decided per control
            // and not for the camera as a whole.
            QVERIFY(!capture.VideoDeviceController().Brightness().Capabilities().Supported);
            QVERIFY(capture.VideoDeviceController().Contrast().TrySetValue(128));
            QCOMPARE(io.Written, (QList<QPair<quint32, qint32>>{{V4L2_CID_CONTRAST, 128}}));
        }
        QCOMPARE(io.CloseCount, io.OpenCount);
        V4l2Io::SetCurrent(nullptr);
    }

    void leavingByAnotherWayKeepsTheFile()
    {
        PageTestBed bed;
        FakeWindowHost window;
        // The window host and the sound factory are global, and both are set before the page
        // exists; the fake sound lets the page run without an audio device.
        WindowHost::SetCurrent(&window);
        SoundEffect::SetFactory([] { return std::make_unique<FakeSoundEffect>(); });
        PageTestBed::RegisterPages(bed.Context());
        auto* frame = new Frame;
        window.SetContent(frame);
        frame->Navigate<CameraPage>();
        // A guarded pointer, which turns null when the page is destroyed; the wait further down
        // depends on that.
        QPointer<CameraPage> page = qobject_cast<CameraPage*>(frame->Content());
        // The page starts its camera asynchronously, and a count of zero means this work has
        // ended. The long limit allows for the real capture layer.
        QTRY_COMPARE_WITH_TIMEOUT(page->RunningWork(), 0, 20000);
        QVERIFY(page->CameraInitialized());
        page->imageRecordButton_Tapped();
        QTRY_COMPARE_WITH_TIMEOUT(page->RunningWork(), 0, 20000);
        QVERIFY(page->IsRecording());
        // Copied while the page still exists, since the list belongs to the page and the path is
        // needed after it has gone.
        const QString path = page->Recordings().at(0);
        QTest::qWait(1000);
        // Another page replaces it, and the page goes at once.
        window.SetContent(new Frame);
        QTRY_VERIFY(!page);
        // The recording still ends into a whole file.
        QTRY_VERIFY_WITH_TIMEOUT(Probe(path).value("height").toInt() == 480, 10000);
        // The wait above probes again and again until the height appears, which tells that the
        // file was completed; now its length is worth checking.
        QVERIFY(Probe(path).value("duration").toDouble() > 0.5);
        // The frame is taken down while its host is still current, and the globals are cleared
        // after that.
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        SoundEffect::SetFactory({});
    }

    void pageOnTheBusyCameraShowsTheSecondDialog()
    {
        PageTestBed bed;
        FakeWindowHost window;
        WindowHost::SetCurrent(&window);
        SoundEffect::SetFactory([] { return std::make_unique<FakeSoundEffect>(); });
        DialogRecorder dialogs;
        // The page waits for its dialog to be answered, so the answer is prepared beforehand;
        // otherwise the call that shows it would not finish.
        dialogs.Answer(QStringLiteral("Close"));
        PageTestBed::RegisterPages(bed.Context());
        auto* frame = new Frame;
        window.SetContent(frame);
        CameraPage* page = nullptr;
        // The busy camera is the third: switch to it from the second by hand.
        const auto devices = TestSupport::Run(DeviceInformation::FindAllAsync(DeviceClass::VideoCapture));
        frame->Navigate<CameraPage>();
        page = qobject_cast<CameraPage*>(frame->Content());
        QTRY_COMPARE_WITH_TIMEOUT(page->RunningWork(), 0, 20000);
        // Starting normally without a dialog makes sure that the one counted at the end belongs to
        // the busy camera.
        QVERIFY(page->CameraInitialized());
        QVERIFY(page->IsSwitchCameraEnabled());
        QVERIFY(dialogs.Shown().isEmpty());
        // The working camera is released first, the same order as in a switch by hand, before the
        // busy one is tried.
        TestSupport::Run(page->UninitializeMediaDevice());
        MediaCaptureInitializationSettings busy;
        busy.VideoDeviceId = devices->at(2).Id;
        TestSupport::Run(page->InitializeMediaDeviceAndStartPreview(busy));
        // Comparing the whole list also demands that exactly one dialog appeared, so a second one
        // for the same failure would be noticed.
        QCOMPARE(dialogs.Titles(), QStringList{QStringLiteral("Error with video device")});
        QCOMPARE(dialogs.Shown().at(0).Text,
                 QStringLiteral("Camera device failed to initialize.\nPlease make sure no other app is currently using this device."));
        QVERIFY(!page->CameraInitialized());
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        SoundEffect::SetFactory({});
    }
};

int main(int argc, char** argv)
{
    // Goes before the application object so that the virtual cameras are in place before Qt looks
    // for devices. This order is the reason for a written-out main in place of the usual QTest
    // macro. The tests count on this set: a red Front with 1080 and 480 lines, a blue Back that
    // offers 720, and a busy third.
    VirtualCameras::Install(VirtualCameras::STANDARD);
    QGuiApplication app(argc, argv);
    TestVirtualCamera test;
    // The number of failed tests becomes the exit code, so zero means success.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VirtualCamera.moc"

// The camera page in a real window on the virtual cameras, without a QML warning: a teacher
// signs in, opens the camera, sees the red camera, picks 480p, records with Space, stops and
// goes back; the upload page arrives in the main page's content frame with the file.
// Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "pages/CameraPage.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/TutorialPage.h"
#include "pages/UploadPage.h"
#include "platform/capture/CaptureElement.h"
#include "platform/capture/MediaCapture.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "services/AppServices.h"
#include "services/UploadServices.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/VirtualCameras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

using namespace WindowTestSupport;

namespace {

// Tests bounds, not an exact colour: red must be above 200 with green and blue both below 60, so
// (230, 20, 20) passes and (200, 0, 0) does not. It serves both for a frame taken from the sink
// and for a pixel grabbed from the window.
bool Reddish(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

} // namespace

class TestCameraPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceTestBed> _service;
    // The context is built from the service's settings and a raw pointer to this object, so init
    // creates the three from top to bottom and cleanup resets them in reverse.
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<AppContext> _context;
    // Two entries for each navigation of the main page's content frame: the page type's name, then
    // the parameter as text.
    QStringList _handOvers;

private slots:
    void initTestCase()
    {
        // Qt's GStreamer video sink waits a second for the UI thread when a camera's format
        // changes; on a loaded machine it says so, and the frames come all the same.
        WindowTestSupport::PreparePages();
        WindowTestSupport::IgnoreWarning(QStringLiteral("Failed to start video surface due to main thread blocked."));
    }

    void init()
    {
        // The list is shared by the whole program, so it is emptied here for cleanup to judge only
        // what this test raised.
        Warnings().clear();
        _handOvers.clear();
        _service = std::make_unique<ServiceTestBed>();
        _services = std::make_unique<AppServices>();
        _context = std::make_unique<AppContext>(_service->AppSettings(), _services.get());
        _service->Service().Fault(FakeFamily::MainApi, "GET", "/v1/schools/requestip",
                                  FakeFault::Body("[]", FakeResponse::JSON_TYPE));
        PageTestBed::RegisterPages(*_context);
        // Removes recordings left by an earlier run. A folder that does not exist yet is no error
        // here.
        QDir(UploadServices::RecordingsFolderPath()).removeRecursively();
    }

    void cleanup()
    {
        // The upload list hangs on the static App, not on the objects reset below, so it and its
        // file would otherwise outlive the test.
        App::CurrentUser_UploadVideosList()->Clear();
        QFile::remove(UploadServices::UploadsListPath(ServiceTestBed::TEACHER));
        _context.reset();
        _services.reset();
        _service.reset();
        // Comes last so that warnings raised while the context and the services are torn down
        // count too.
        VerifyNoWarnings();
    }

    // One continuous session in which each step needs the state the step before has left. Most
    // checks poll, because sign-in, camera and navigation finish later than the key or click that
    // starts them.
    void recordAndGoBack()
    {
        ShellWindow shell(960, 640);
        QVERIFY(shell.Show(QStringLiteral("LoginPage")));
        QuickWindowHost& host = shell.host;
        Frame* frame = shell.frame;

        // The seeded teacher signs in with the keyboard.
        auto* login = qobject_cast<LoginPage*>(frame->Content());
        QTRY_VERIFY(login->VisualRoot());
        QTRY_VERIFY(login->InputsEnabled());
        Click(host.Window(), Item(login, "textboxUsername"));
        // Typed keys go to the item with the focus, so the test waits for it before typing here
        // and again at the password box.
        QTRY_VERIFY(Item(login, "textboxUsername")->hasActiveFocus());
        Type(host.Window(), QStringLiteral("jordan.lee@bayside.example"));
        QTest::keyClick(host.Window(), Qt::Key_Return);
        QTRY_VERIFY(Item(login, "passwordboxPassword")->hasActiveFocus());
        // The focus moves on before the page has finished its work on the user name, so that is
        // waited for separately.
        QTRY_VERIFY(!login->NonBlockingBusy());
        Type(host.Window(), QStringLiteral("Bayside teacher 1"));
        QTest::keyClick(host.Window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(frame->SourcePageType(), &TutorialPage::staticMetaObject, 15000);
        auto* tutorial = qobject_cast<TutorialPage*>(frame->Content());
        QTRY_VERIFY_WITH_TIMEOUT(tutorial->IsContentReady(), 10000);
        QTest::keyClick(host.Window(), Qt::Key_Return);
        // The first Return takes the tutorial to index 2 and the next one leaves it. Without this
        // wait both presses could fall on the same step.
        QTRY_COMPARE(tutorial->SelectedIndex(), 2);
        QTest::keyClick(host.Window(), Qt::Key_Return);
        QTRY_COMPARE(frame->SourcePageType(), &MainPage::staticMetaObject);
        auto* mainPage = qobject_cast<MainPage*>(frame->Content());
        QTRY_VERIFY_WITH_TIMEOUT(mainPage->IsMainMenuItemsReady(), 10000);
        // Subscribed before the camera opens, so that the navigation which brings the upload page
        // on the way back is caught.
        mainPage->FrameContent()->Navigated.Subscribe([this](Frame*, const NavigationEventArgs& e) {
            _handOvers.append(e.SourcePageTypeName());
            _handOvers.append(e.Parameter.toString());
        });

        // The main page's record entry opens the camera page in the root frame.
        _context->AppSettings().SetCameraRecordingQuality(RecordingResolutions::_720p);
        QVERIFY(frame->Navigate<CameraPage>());
        auto* page = qobject_cast<CameraPage*>(frame->Content());
        QTRY_VERIFY(page->VisualRoot() && page->VisualRoot()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(page->CameraInitialized(), 20000);
        QTRY_VERIFY(host.IsFullScreenMode());
        QVideoSink* sink = page->captureelementCamera()->VideoSink();
        QVERIFY(sink);
        QTRY_VERIFY_WITH_TIMEOUT(sink->videoFrame().isValid(), 10000);
        // The front camera is red, at the stored 720 lines.
        QTRY_VERIFY_WITH_TIMEOUT(Reddish(sink->videoFrame().toImage().pixelColor(640, 360)), 10000);
        // A frame at the sink may not have been drawn yet. The pause lets the window render it
        // before its pixels are read.
        QTest::qWait(200);
        QVERIFY(Reddish(host.Window()->grabWindow().pixelColor(480, 200)));
        // The front camera is installed with 1280x720 and 640x480, which gives two entries: index
        // 0 is 720p and index 1 is 480p.
        QCOMPARE(page->SupportedResolutions().size(), 2);
        QVERIFY(page->SupportedResolutions().at(0)->IsSelected());
        QTRY_COMPARE_WITH_TIMEOUT(sink->videoFrame().size().height(), 720, 10000);
        QVERIFY(Keep(host.Window(), QStringLiteral("CameraPage-preview")));

        // Picks 480p from the menu.
        Click(host.Window(), Item(page, "appbarbuttonResolutions"));
        // Assigned inside the polling condition below, so the search is repeated until the opened
        // menu holds the item.
        QQuickItem* item480 = nullptr;
        // The menu is laid out in the window's overlay.
        QTRY_VERIFY((item480 = qobject_cast<QQuickItem*>(ItemFinder::FindByName(
                         host.Window()->contentItem(), QStringLiteral("togglemenuflyoutResolution_480p")))) &&
                    item480->isVisible());
        // The click is aimed by the item's geometry, which must exist and have come to rest first.
        QTRY_VERIFY(item480->height() > 0);
        QTest::qWait(300);
        Click(host.Window(), item480);
        QTRY_VERIFY(page->SupportedResolutions().at(1)->IsSelected());
        QVERIFY(!page->SupportedResolutions().at(0)->IsSelected());
        // The frame height shows that the camera itself has changed format, not just the tick in
        // the menu.
        QTRY_COMPARE_WITH_TIMEOUT(sink->videoFrame().size().height(), 480, 10000);

        // Records with Space, and stops with Space.
        page->VisualRoot()->forceActiveFocus();
        QTest::keyClick(host.Window(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(page->IsRecording(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(page->RecordTime(), QStringLiteral("00:00:01"), 10000);
        QVERIFY(Keep(host.Window(), QStringLiteral("CameraPage-recording")));
        QTest::qWait(1000);
        QTest::keyClick(host.Window(), Qt::Key_Space);
        // Stopping goes on after the key press. The recording's path and size are read only once
        // no work is left.
        QTRY_COMPARE_WITH_TIMEOUT(page->RunningWork(), 0, 10000);
        QVERIFY(!page->IsRecording());
        QCOMPARE(page->Recordings().size(), 1);
        const QString path = page->Recordings().at(0);
        // QFileInfo gives size 0 for a missing file, so this also proves that the file exists.
        QVERIFY(QFileInfo(path).size() > 0);

        // Back: the main page again, showing the upload page with the file.
        Click(host.Window(), Item(page, "buttonBack"));
        QTRY_COMPARE_WITH_TIMEOUT(frame->SourcePageType(), &MainPage::staticMetaObject, 10000);
        const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact));
        // Exact equality also rules out a second navigation, which would add two more entries.
        QCOMPARE(_handOvers, (QStringList{QStringLiteral("UploadPage"), json}));
        // The same main page object comes back, which is why the subscription made on it earlier
        // still reports.
        QCOMPARE(frame->Content(), mainPage);
        auto* upload = qobject_cast<UploadPage*>(mainPage->FrameContent()->Content());
        QVERIFY(upload);
        QTRY_VERIFY(upload->VisualRoot() && upload->VisualRoot()->isVisible());
        QTRY_VERIFY(!host.IsFullScreenMode());
        QVERIFY(Keep(host.Window(), QStringLiteral("CameraPage-back")));
    }
};

int main(int argc, char** argv)
{
    // Cameras are separated by semicolons, each written as name, sizes joined by plus signs, and
    // colour. The checks on red, on two resolutions and on their order rest on the first entry.
    VirtualCameras::Install("Front:1280x720+640x480:red;Back:1280x720:blue");
    QGuiApplication application(argc, argv);
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    TestCameraPageWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CameraPageWindow.moc"

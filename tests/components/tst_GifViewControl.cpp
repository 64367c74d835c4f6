// The GIF view's loading: local files and the local service's answers by content type, quiet
// endings for a missing file and a 404, a newer address beating a slower older load, and the
// animation following the control's window.
#include "components/ComponentsModule.h"
#include "components/controls/GifViewControl.h"
#include "platform/ui/FakeWindowHost.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QQuickWindow>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The macro has to expand to a string literal, because it is joined with the text beside it at
// compile time.
QUrl FixtureUrl(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral(PEMBERLUX_FIXTURES_DIR "/gif/") + name);
}

// Shows a fixture in the control and waits until it has loaded.
bool Show(GifViewControl& control, const QString& file)
{
    // The spy is in place before the address is set, so the signal cannot be missed. wait gives
    // false if no load succeeds within its default five seconds.
    QSignalSpy loaded(&control, &GifViewControl::gifImageLoaded);
    control.SetUriSource(FixtureUrl(file));
    return loaded.wait();
}

} // namespace

class TestGifViewControl : public QObject
{
    Q_OBJECT

private slots:
    // Turns any logged warning into a failure. Qt Test drops this setting after each test
    // function, so init sets it anew, and the tests of failed loads thereby also check that
    // nothing is logged.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void loadsALocalFileAndPlaysInAWindow()
    {
        // Declared before the control, so it is destroyed after it and the control never has a
        // window that is already gone.
        QQuickWindow window;
        GifViewControl control;
        QSignalSpy loaded(&control, &GifViewControl::gifImageLoaded);
        control.SetUriSource(FixtureUrl(QStringLiteral("loop2-netscape.gif")));
        QCOMPARE(loaded.count(), 0); // loads begin on the next turn
        QVERIFY(loaded.wait());
        QCOMPARE(loaded.first().first().value<GifViewControl*>(), &control);
        QVERIFY(control.Presenter());
        QVERIFY(!control.Presenter()->IsAnimating()); // not in a window yet
        QCOMPARE(control.implicitWidth(), 2.0);

        // Entering a window starts the loaded animation and leaving it stops it. Both happen
        // within the call, so no waiting is needed.
        control.setParentItem(window.contentItem());
        QVERIFY(control.Presenter()->IsAnimating());
        control.setParentItem(nullptr);
        QVERIFY(!control.Presenter()->IsAnimating());
    }

    void followsTheWindowsVisibility()
    {
        FakeWindowHost host;
        // Installs the fake as the current host, which the control follows for visibility. The
        // pointer is shared by the whole process and the host is a local, so the last line takes
        // it out again.
        WindowHost::SetCurrent(&host);
        host.SetVisible(true);
        QQuickWindow window;
        GifViewControl control;
        control.setParentItem(window.contentItem());
        QVERIFY(Show(control, QStringLiteral("loop2-netscape.gif")));
        GifPresenter* gif = control.Presenter();
        // Frames may have played while Show was waiting. Starting again goes back to frame 0 and
        // stopping keeps the timer from ticking, so the next advance is sure to draw frame 0,
        // which is red.
        control.StartAnimation();
        control.StopAnimation();
        gif->AdvanceFrame();
        QCOMPARE(gif->ShownImage().pixel(0, 0), qRgb(255, 0, 0));

        host.SetVisible(false);
        QVERIFY(!gif->IsAnimating());
        // Advanced by hand while hidden: frame 1, green, reaches the accumulated image, while the
        // shown image stays red.
        gif->AdvanceFrame();
        QCOMPARE(gif->AccumulatedImage().pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(gif->ShownImage().pixel(0, 0), qRgb(255, 0, 0)); // not redrawn while hidden
        host.SetVisible(true);
        QVERIFY(gif->IsAnimating());
        QCOMPARE(gif->CurrentFrameIndex(), 0); // from the first frame
        WindowHost::SetCurrent(nullptr);
    }

    void lostSurfacesAreRebuilt()
    {
        QQuickWindow window;
        GifViewControl control;
        control.setParentItem(window.contentItem());
        QVERIFY(Show(control, QStringLiteral("one-frame.gif")));
        QTRY_COMPARE(control.Presenter()->ShownImage().pixel(0, 0), qRgb(0, 0, 255));
        // Sent by hand in place of a real loss of the scene graph. The surfaces are replaced
        // within the call, so the empty picture can be checked before the timer gets a chance to
        // draw again.
        emit window.sceneGraphInvalidated();
        QCOMPARE(control.Presenter()->ShownImage().pixel(0, 0), 0u); // new, empty surfaces
        QVERIFY(control.Presenter()->IsAnimating());
        // The restarted animation has to fill the new surfaces by itself, without another load.
        QTRY_COMPARE(control.Presenter()->ShownImage().pixel(0, 0), qRgb(0, 0, 255));
    }

    void autoPlayOffWaitsForStartAnimation()
    {
        QQuickWindow window;
        GifViewControl control;
        control.SetAutoPlay(false);
        control.setParentItem(window.contentItem());
        control.StartAnimation(); // nothing loaded yet: nothing happens
        QVERIFY(Show(control, QStringLiteral("subrect.gif")));
        // A load into a control already in its window starts at once, whatever AutoPlay says.
        QVERIFY(control.Presenter()->IsAnimating());
        // With the picture loaded, explicit calls stop and start the animation at once, AutoPlay
        // being off or not.
        control.StopAnimation();
        QVERIFY(!control.Presenter()->IsAnimating());
        control.StartAnimation();
        QVERIFY(control.Presenter()->IsAnimating());
    }

    void failedLoadsShowNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing file") << "no-such-file.gif";
        QTest::newRow("corrupt file") << "corrupt.gif";
        QTest::newRow("no frames") << "no-frames.gif";
        QTest::newRow("not a GIF by name") << "../json/none.png";
    }
    void failedLoadsShowNothing()
    {
        QFETCH(QString, file);
        GifViewControl control;
        QSignalSpy loaded(&control, &GifViewControl::gifImageLoaded);
        control.SetUriSource(FixtureUrl(file));
        // A failed load sends no signal to wait for, so the test gives it 200 ms and expects
        // silence. The control then holds neither a presenter nor an image.
        QVERIFY(!loaded.wait(200));
        QVERIFY(!control.Presenter());
        QVERIFY(!control.HasImage());
    }

    void readsTheContentTypeOfTheService_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("image/gif") << QByteArray("image/gif") << true;
        QTest::newRow("image/GIF") << QByteArray("image/GIF") << true;
        QTest::newRow("image/png") << QByteArray("image/png") << false;
    }
    void readsTheContentTypeOfTheService()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, shown);
        FakeServiceFixture fixture;
        // All rows serve the same valid GIF bytes, so the content type alone decides. It is
        // compared without regard to case, and image/png is refused.
        fixture.Service().ServeBytes(FakeFamily::Web, QStringLiteral("/anim.gif"),
                                     TestSupport::Fixture(QStringLiteral("gif/subrect.gif")), contentType);
        GifViewControl control;
        QSignalSpy loaded(&control, &GifViewControl::gifImageLoaded);
        control.SetUriSource(fixture.Url(FakeFamily::Web, "/anim.gif"));
        // The wait ends as soon as the signal comes, so five seconds is only an upper bound. A
        // refused type uses up its whole 500 ms, hence the shorter time.
        QCOMPARE(loaded.wait(shown ? 5000 : 500), shown);
        QCOMPARE(control.HasImage(), shown);
        // Shows that the request did reach the service, so a row that shows nothing was refused on
        // its answer.
        QVERIFY(fixture.Log().WaitForCount(FakeFamily::Web, 1));
    }

    void notFoundEndsQuietly()
    {
        FakeServiceFixture fixture;
        GifViewControl control;
        QSignalSpy loaded(&control, &GifViewControl::gifImageLoaded);
        control.SetUriSource(fixture.Url(FakeFamily::Web, "/missing.gif"));
        // Waits for the request to be logged first, so the 300 ms below count from then and not
        // from a load that has yet to begin.
        QVERIFY(fixture.Log().WaitForCount(FakeFamily::Web, 1));
        QVERIFY(!loaded.wait(300));
        QVERIFY(!control.HasImage());
    }

    void newerSourceBeatsASlowerOlderLoad()
    {
        FakeServiceFixture fixture;
        fixture.Service().ServeBytes(FakeFamily::Web, QStringLiteral("/slow.gif"),
                                     TestSupport::Fixture(QStringLiteral("gif/subrect.gif")), "image/gif");
        fixture.Service().ServeBytes(FakeFamily::Web, QStringLiteral("/fast.gif"),
                                     TestSupport::Fixture(QStringLiteral("gif/one-frame.gif")), "image/gif");
        // Set before the request is made. The 400 ms leave room for the second address to load
        // completely while the first answer is still held back.
        fixture.Service().Fault(FakeFamily::Web, "GET", QStringLiteral("/slow.gif"), FakeFault::Delay(400ms));
        GifViewControl control;
        QSignalSpy loaded(&control, &GifViewControl::gifImageLoaded);
        control.SetUriSource(fixture.Url(FakeFamily::Web, "/slow.gif"));
        // Loads begin on a later turn of the event loop. Without this wait the second address
        // could replace the first before any request was sent, and no older load would be there to
        // beat.
        QVERIFY(fixture.Log().WaitForCount(FakeFamily::Web, 1));
        control.SetUriSource(fixture.Url(FakeFamily::Web, "/fast.gif"));
        QVERIFY(loaded.wait());
        // Longer than the 400 ms delay, so a late answer that was wrongly accepted would show up
        // as a second signal in the count below.
        QTest::qWait(600); // the slow answer has come and gone
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(control.Presenter()->Properties().PixelWidth, 2); // one-frame.gif, not subrect.gif
        // An empty address clears the picture at once, without waiting for the event loop.
        control.SetUriSource(QUrl());
        QVERIFY(!control.HasImage());
    }
};

// Needs the full GUI application, unlike the presenter's tests, because these make QQuickWindow
// objects.
QTEST_MAIN(TestGifViewControl)
#include "tst_GifViewControl.moc"

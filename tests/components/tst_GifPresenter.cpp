// The GIF presenter over our own tiny fixtures (scripts/make-gif-fixtures.py), frame by frame:
// the composed pixels, the timer's interval and its stop at the loop limit; and files that
// must fail the load.
#include "components/controls/GifPresenter.h"
#include "platform/system/Errors.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

namespace {

QByteArray Fixture(const QString& name)
{
    return TestSupport::Fixture(QStringLiteral("gif/") + name);
}

// qRgb sets full alpha, so Clear, with alpha 0, differs from opaque black as well as from the four
// colours.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), Yellow = qRgb(255, 255, 0),
           Clear = 0;

// A presenter that is loaded, started and always counts as visible, so each advance reaches the
// shown image at once.
struct Presenter
{
    explicit Presenter(const QString& name)
    {
        // Order matters here: the visibility test is in place before a frame can be drawn, and
        // StartAnimation comes after Initialize because it starts no timer without frames.
        gif.SetVisibilityTest([] { return true; });
        gif.Initialize(Fixture(name));
        gif.StartAnimation();
    }
    // Advances n frames and gives the shown pixel at (x, y).
    QRgb After(int frames, int x, int y)
    {
        // The first advance draws frame 0, so After(2, ...) shows the picture with frame 1 on top.
        // Calls add up: a second After goes on from where the first stopped.
        for (int i = 0; i < frames; ++i)
            gif.AdvanceFrame();
        return Pixel(x, y);
    }
    QRgb Pixel(int x, int y) const { return gif.ShownImage().pixel(x, y); }
    GifPresenter gif;
};

} // namespace

// The tests step frames by calling AdvanceFrame themselves, without running the event loop, so the
// started timer cannot slip in a tick of its own. Only timerDrivesFramesInOrder lets the real
// timer do the work.
class TestGifPresenter : public QObject
{
    Q_OBJECT

private slots:
    void composesFrames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("expected");
        // Two advances draw frame 0, red, and then frame 1, which covers only the 2 by 2 square
        // from (1, 1). The corner at (0, 0) must therefore stay red.
        QTest::newRow("sub-rectangle inside") << "subrect.gif" << 2 << QPoint(1, 1) << Green;
        QTest::newRow("sub-rectangle leaves the rest") << "subrect.gif" << 2 << QPoint(0, 0) << Red;
        QTest::newRow("opaque pixel of a transparent frame") << "transparency.gif" << 2 << QPoint(0, 0) << Blue;
        QTest::newRow("transparent pixels keep what is below") << "transparency.gif" << 2 << QPoint(3, 3) << Red;
        // Disposal takes effect when the next frame is drawn, not when the frame's own time ends:
        // (0, 0) is still green after two advances and clear after three.
        QTest::newRow("disposal 2 clears before the next frame") << "dispose2.gif" << 3 << QPoint(0, 0) << Clear;
        QTest::newRow("disposal 2 clears only its rectangle") << "dispose2.gif" << 3 << QPoint(3, 0) << Red;
        QTest::newRow("the next frame is drawn") << "dispose2.gif" << 3 << QPoint(3, 3) << Blue;
        QTest::newRow("disposal 2 leaves its frame until the next") << "dispose2.gif" << 2 << QPoint(0, 0) << Green;
        QTest::newRow("disposal 3 keeps the frame") << "dispose3.gif" << 3 << QPoint(0, 0) << Green;
        // The third advance is frame 0 of the second pass. It paints its own pixels, so (0, 0) is
        // red again, but (3, 3) keeps the green of the pass before.
        QTest::newRow("frame 0 never clears at the wrap") << "wrap.gif" << 3 << QPoint(3, 3) << Green;
        QTest::newRow("frame 0 drawn again at the wrap") << "wrap.gif" << 3 << QPoint(0, 0) << Red;
        QTest::newRow("local colour table wins") << "local-colour-table.gif" << 1 << QPoint(1, 1) << Yellow;
        QTest::newRow("frame past the screen is clipped") << "past-screen.gif" << 1 << QPoint(3, 3) << Green;
        QTest::newRow("outside a frame stays transparent") << "past-screen.gif" << 1 << QPoint(1, 1) << Clear;
        // StartAnimation draws nothing by itself; with zero advances the shown image is still
        // fully transparent.
        QTest::newRow("before the first tick nothing shows") << "subrect.gif" << 0 << QPoint(0, 0) << Clear;
    }
    void composesFrames()
    {
        QFETCH(QString, file);
        QFETCH(int, frames);
        QFETCH(QPoint, at);
        QFETCH(QRgb, expected);
        Presenter presenter(file);
        QCOMPARE(presenter.After(frames, at.x(), at.y()), expected);
    }

    void deinterlacesRows()
    {
        Presenter presenter(QStringLiteral("interlaced.gif"));
        presenter.gif.AdvanceFrame();
        // Expected colours from top to bottom. An interlaced GIF of eight rows stores them in the
        // order 0, 4, 2, 6, 1, 3, 5, 7, so a decoder that kept the stored order would show yellow,
        // the colour of row 4, in row 1.
        const QRgb rows[] = {qRgb(0, 0, 0), Red, Green, Blue, Yellow, qRgb(255, 255, 255), qRgb(0, 255, 255),
                             qRgb(255, 0, 255)};
        for (int y = 0; y < 8; ++y)
            QCOMPARE(presenter.Pixel(1, y), rows[y]);
    }

    void readsDelaysIntoTheTimer_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("interval");
        // GIF delays count hundredths of a second, so 10 becomes 100 ms and 3 becomes 30 ms.
        // Shorter ones, 0 and 2 here, are raised to 30 ms.
        QTest::newRow("delay 0 plays at 30 ms") << 0 << 30;
        QTest::newRow("delay 2 plays at 30 ms") << 1 << 30;
        QTest::newRow("delay 3 plays at 30 ms") << 2 << 30;
        QTest::newRow("delay 10 plays at 100 ms") << 3 << 100;
    }
    void readsDelaysIntoTheTimer()
    {
        QFETCH(int, frame);
        QFETCH(int, interval);
        Presenter presenter(QStringLiteral("delays.gif"));
        QCOMPARE(presenter.gif.AnimationTimer().interval(), 0); // the first frame comes at once
        // The frame number counts from zero, so frame 3 takes four advances. The interval then
        // belongs to the frame just drawn, as it is the time until the next one.
        for (int i = 0; i <= frame; ++i)
            presenter.gif.AdvanceFrame();
        QCOMPARE(presenter.gif.AnimationTimer().interval(), interval);
        QVERIFY(presenter.gif.AnimationTimer().isActive());
    }

    void stopsOnTheLastFrameOfTheSecondPass_data()
    {
        QTest::addColumn<QString>("file");
        // Two application extension names carry the loop count in the same way, and both have to
        // be understood.
        QTest::newRow("NETSCAPE2.0") << "loop2-netscape.gif";
        QTest::newRow("ANIMEXTS1.0") << "loop2-animexts.gif";
    }
    void stopsOnTheLastFrameOfTheSecondPass()
    {
        QFETCH(QString, file);
        Presenter presenter(file);
        QCOMPARE(presenter.gif.Properties().LoopCount, 2);
        QVERIFY(presenter.gif.Properties().IsAnimated);
        // Two passes of three frames make six ticks. The timer has to survive the first five,
        // including the wrap after the third, and stop on the sixth.
        for (int tick = 1; tick <= 5; ++tick) {
            presenter.gif.AdvanceFrame();
            QVERIFY2(presenter.gif.AnimationTimer().isActive(), qPrintable(QString::number(tick)));
        }
        presenter.gif.AdvanceFrame();
        QVERIFY(!presenter.gif.AnimationTimer().isActive());
        // Stopping leaves the last frame in view, and the pass that ended with it counts as
        // completed.
        QCOMPARE(presenter.Pixel(0, 0), Blue);
        QCOMPARE(presenter.gif.CompletedLoops(), 2);
    }

    void subBlockIdOtherThanOneIsNotAnimated()
    {
        Presenter presenter(QStringLiteral("subblock-id2.gif"));
        QVERIFY(!presenter.gif.Properties().IsAnimated);
        // A file that is not animated still gets its first frame drawn; after that one advance the
        // timer is stopped.
        QCOMPARE(presenter.After(1, 0, 0), Red);
        QVERIFY(!presenter.gif.AnimationTimer().isActive());
    }

    void defaultsWithoutExtensions()
    {
        Presenter presenter(QStringLiteral("no-extension.gif"));
        QVERIFY(presenter.gif.Properties().IsAnimated);
        // Zero stands for no limit, not for no passes: the third advance below wraps to frame 0
        // and the timer keeps running.
        QCOMPARE(presenter.gif.Properties().LoopCount, 0);
        for (const GifPresenter::FrameProperties& frame : presenter.gif.Frames()) {
            QCOMPARE(frame.DelayMilliseconds, 30.0);
            QVERIFY(!frame.ShouldDispose);
        }
        QCOMPARE(presenter.After(2, 0, 0), Green);
        QCOMPARE(presenter.After(1, 0, 0), Red); // no loop limit: it wraps
        QVERIFY(presenter.gif.AnimationTimer().isActive());
    }

    void oneFrameKeepsTicking()
    {
        Presenter presenter(QStringLiteral("one-frame.gif"));
        QCOMPARE(presenter.After(1, 0, 0), Blue);
        // Each advance of a one-frame file completes a pass, so one advance and then three more
        // give the four completed loops checked below.
        QCOMPARE(presenter.After(3, 1, 1), Blue);
        QVERIFY(presenter.gif.AnimationTimer().isActive());
        QCOMPARE(presenter.gif.AnimationTimer().interval(), 30);
        QCOMPARE(presenter.gif.CompletedLoops(), 4);
    }

    void restartBeginsAtFrameZeroOverTheLastPicture()
    {
        Presenter presenter(QStringLiteral("wrap.gif"));
        presenter.After(2, 0, 0);
        presenter.gif.StopAnimation();
        QVERIFY(!presenter.gif.IsAnimating());
        // Starting again resets the frame index and the loop count but does not wipe the surface,
        // so the green that the second advance drew at (3, 3) is still there.
        presenter.gif.StartAnimation();
        QCOMPARE(presenter.gif.CurrentFrameIndex(), 0);
        QCOMPARE(presenter.gif.CompletedLoops(), 0);
        QCOMPARE(presenter.Pixel(3, 3), Green);
    }

    void hiddenWindowDefersTheShownImage()
    {
        // Built directly, since the Presenter helper always counts as visible. The test captures
        // the flag by reference, so changing it below takes effect at the next frame.
        GifPresenter gif;
        bool visible = false;
        gif.SetVisibilityTest([&] { return visible; });
        gif.Initialize(Fixture(QStringLiteral("subrect.gif")));
        QSignalSpy updates(&gif, &GifPresenter::ImageUpdated);
        gif.AdvanceFrame();
        QCOMPARE(gif.ShownImage().pixel(0, 0), Clear);
        // While hidden, frames are still composed into the accumulated image; only the copy to the
        // shown image and its signal are held back.
        QCOMPARE(gif.AccumulatedImage().pixel(0, 0), Red);
        QCOMPARE(updates.count(), 0);
        visible = true;
        gif.AdvanceFrame();
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.first().first().toRect(), QRect(1, 1, 2, 2)); // only the changed rectangle
        QCOMPARE(gif.ShownImage().pixel(1, 1), Green);
        // Only the second frame's rectangle was copied to the shown image, so the red that frame 0
        // drew at (0, 0) while hidden is not in it.
        QCOMPARE(gif.ShownImage().pixel(0, 0), Clear);
    }

    void recreatedSurfacesRestartTheAnimation()
    {
        Presenter presenter(QStringLiteral("subrect.gif"));
        presenter.After(2, 0, 0);
        // Gives the new, empty shown image, or null when no file has been loaded, as the last two
        // lines check. The animation goes back to frame 0, so the next advance draws red again.
        const QImage* shown = presenter.gif.RecreateSurfaces();
        QVERIFY(shown);
        QCOMPARE(shown->pixel(0, 0), Clear);
        QCOMPARE(presenter.gif.CurrentFrameIndex(), 0);
        QCOMPARE(presenter.After(1, 0, 0), Red);
        GifPresenter empty;
        QVERIFY(!empty.RecreateSurfaces());
    }

    void badFilesFailTheLoad_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* name : {"truncated.gif", "corrupt.gif", "no-colour-table.gif", "no-frames.gif",
                                 "huge-screen.gif", "not-a-gif.gif"})
            QTest::newRow(name) << name;
        QTest::newRow("empty") << "";
    }
    void badFilesFailTheLoad()
    {
        QFETCH(QString, file);
        GifPresenter gif;
        // The empty row stands for no bytes at all and has no fixture file, so it must not go
        // through Fixture.
        QVERIFY_THROWS_EXCEPTION(FormatException, gif.Initialize(file.isEmpty() ? QByteArray() : Fixture(file)));
        QVERIFY(!gif.IsInitialized());
        // After a failed load the presenter must still accept calls: starting leaves the timer
        // off, and advancing with no frames must return without harm.
        gif.StartAnimation();
        QVERIFY(!gif.AnimationTimer().isActive()); // no timer spins without frames
        gif.AdvanceFrame();
    }

    void timerDrivesFramesInOrder()
    {
        Presenter presenter(QStringLiteral("loop2-netscape.gif"));
        // The timer was started by the helper, and the waiting macro runs the event loop so that
        // it can tick. It goes inactive on reaching the loop limit, the same end as in the
        // hand-stepped test.
        QTRY_VERIFY_WITH_TIMEOUT(!presenter.gif.AnimationTimer().isActive(), 3000);
        QCOMPARE(presenter.Pixel(1, 1), Blue);
        QCOMPARE(presenter.gif.CompletedLoops(), 2);
    }
};

// No GUI application is needed, as the pictures are plain QImage objects.
QTEST_GUILESS_MAIN(TestGifPresenter)
#include "tst_GifPresenter.moc"

// The marquee: a text that fits rests; each mode's scroll with the defaults and with a speed
// ratio of 2 (applied once); IsStopped; the easing mirrored on the way back; MinHeight from
// the font size.
#include "components/ComponentsModule.h"
#include "components/controls/MarqueeTextControl.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QtTest>

namespace {

// Builds a MarqueeTextControl from QML for each case, sets its properties from C++ and compares
// the text's offset, the animation's length and the visual state with values worked out by hand.
// The Marquee struct supplies the control, and its OffsetAt freezes the scroll at a chosen time,
// so no case waits for real time to pass. OffsetAt needs a storyboard, so a case first gives the
// control a text wider than itself. Expected offsets are derived from the measured text width,
// because that depends on the font in use.
const QString LongText = QStringLiteral("A title far too long for its little place on the page");

struct Marquee
{
    Marquee()
    {
        ComponentsModule::Register();
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Pemberlux.Components\nMarqueeTextControl { width: 100; height: 30 }",
                          QUrl(QStringLiteral("qrc:/marquee.qml")));
        root.reset(component.create());
        control = qobject_cast<MarqueeTextControl*>(root.get());
        // A null root also casts to null, so this one check covers a component that failed to
        // build and one of another type.
        if (!control)
            qFatal("%s", qPrintable(component.errorString()));
        // This sets the visual parent only; root still owns the item.
        control->setParentItem(view.contentItem());
    }
    double TextWidth() const
    {
        return qobject_cast<QQuickItem*>(control->GetTemplateChild(MarqueeTextControl::TEXTBLOCK_NAME))->width();
    }
    // The text's place at a time of the scroll.
    double OffsetAt(int milliseconds) const
    {
        // Paused first, so the clock cannot move on between the seek and the reading.
        control->Storyboard()->pause();
        control->Storyboard()->setCurrentTime(milliseconds);
        return control->TextOffset();
    }

    // Declared before root and so destroyed after it: the item goes while its engine and parent
    // item still exist.
    QQuickView view;
    std::unique_ptr<QObject> root;
    // Points into the object that root owns.
    MarqueeTextControl* control = nullptr;
};

} // namespace

class TestMarqueeTextControl : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row; the pattern matches every message, so a mere QML binding warning fails
    // the case.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void textThatFitsRests()
    {
        Marquee marquee;
        marquee.control->SetText(LongText);
        QVERIFY(marquee.control->Storyboard());
        marquee.control->setWidth(marquee.TextWidth()); // exactly as wide as the text
        // A width equal to the text's counts as fitting, so the running storyboard is dropped; one
        // unit less starts the scroll again.
        QVERIFY(!marquee.control->Storyboard());
        QCOMPARE(marquee.control->CurrentState(), MarqueeTextControl::VISUALSTATE_STOPPED);
        QCOMPARE(marquee.control->TextOffset(), 0.0);
        marquee.control->setWidth(marquee.TextWidth() - 1);
        QCOMPARE(marquee.control->CurrentState(), MarqueeTextControl::VISUALSTATE_MARQUEE);
    }

    // One way takes 4000 ms divided by the ratio: 4000 / 2 = 2000 and 4000 / 0.5 = 8000.
    void backAndForth_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("slide"); // one way, in milliseconds
        QTest::newRow("defaults") << 1.0 << 4000;
        QTest::newRow("ratio 2") << 2.0 << 2000;
        QTest::newRow("ratio 0.5") << 0.5 << 8000;
    }
    void backAndForth()
    {
        QFETCH(double, ratio);
        QFETCH(int, slide);
        Marquee marquee;
        marquee.control->SetAnimationSpeedRatio(ratio);
        marquee.control->SetText(LongText);
        const double width = marquee.TextWidth();
        QCOMPARE(marquee.control->CurrentState(), MarqueeTextControl::VISUALSTATE_MARQUEE);
        // A loop count of -1 makes a Qt animation repeat without end.
        QCOMPARE(marquee.control->Storyboard()->loopCount(), -1);
        // One loop holds both ways. With ratio 2 that is 2 x 2000 = 4000 ms; a ratio applied twice
        // would give 2000.
        QCOMPARE(marquee.control->Storyboard()->duration(), 2 * slide);
        QCOMPARE(marquee.OffsetAt(0), 0.0);
        QCOMPARE(marquee.OffsetAt(slide / 2), -width / 2);
        QCOMPARE(marquee.OffsetAt(slide), -width); // the text's end reached the left edge
        // With the defaults this is 6000 ms of 8000, halfway through the return.
        QCOMPARE(marquee.OffsetAt(slide + slide / 2), -width / 2);
    }

    void ticker_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("pass");
        QTest::newRow("defaults") << 1.0 << 4000;
        QTest::newRow("ratio 2") << 2.0 << 2000;
    }
    void ticker()
    {
        QFETCH(double, ratio);
        QFETCH(int, pass);
        Marquee marquee;
        marquee.control->SetIsTicker(true);
        marquee.control->SetAnimationSpeedRatio(ratio);
        marquee.control->SetText(LongText);
        const double width = marquee.TextWidth();
        QCOMPARE(marquee.control->Storyboard()->duration(), pass);
        QCOMPARE(marquee.OffsetAt(0), 100.0); // enters at the right edge
        // Halfway between 100 and -width: a text 300 wide would be at 100 + (-400) / 2 = -100.
        QCOMPARE(marquee.OffsetAt(pass / 2), 100 + (-width - 100) / 2);
        // One millisecond before the end, the text has at most 1/2000 of its path left, well
        // inside the hundredth allowed.
        QVERIFY(qAbs(marquee.OffsetAt(pass - 1) + width) < (width + 100) / 100); // has left on the left
    }

    void easingIsMirroredOnTheWayBack()
    {
        Marquee marquee;
        marquee.control->SetEasingFunction(QEasingCurve(QEasingCurve::InQuad));
        marquee.control->SetText(LongText);
        const double width = marquee.TextWidth();
        // InQuad squares the progress: 1000 of 4000 ms is 0.25, and 0.25 x 0.25 = 0.0625.
        QCOMPARE(marquee.OffsetAt(1000), -width * 0.0625);
        QCOMPARE(marquee.OffsetAt(7000), -width * 0.0625);
        // 5000 ms lies as far from the turn at 4000 as 3000 does, so it mirrors 0.75 x 0.75 =
        // 0.5625. An InQuad merely restarted for the return would give 0.9375 here.
        QCOMPARE(marquee.OffsetAt(5000), -width * 0.5625);
    }

    void isStoppedShowsTheTextAtRest()
    {
        Marquee marquee;
        marquee.control->SetText(LongText);
        // Moves the text away from rest, so that the zero below can only come from stopping.
        marquee.OffsetAt(1000);
        QVERIFY(marquee.control->TextOffset() < 0);
        marquee.control->SetIsStopped(true);
        QVERIFY(!marquee.control->Storyboard());
        QCOMPARE(marquee.control->TextOffset(), 0.0);
        QCOMPARE(marquee.control->CurrentState(), MarqueeTextControl::VISUALSTATE_STOPPED);
        // A new text that overflows must not restart the scroll while the control is stopped.
        marquee.control->SetText(LongText + QStringLiteral(" again"));
        QVERIFY(!marquee.control->Storyboard());
        marquee.control->SetIsStopped(false);
        QVERIFY(marquee.control->Storyboard());
    }

    void textStyleSetsTheFontAndMinHeight()
    {
        // The numbers agree with 18 x 96 / 72 = 24, and a device pixel ratio of 2 halves that to
        // 12.
        QCOMPARE(MarqueeTextControl::MinHeightFor(18, 96, 1), 24.0);
        QCOMPARE(MarqueeTextControl::MinHeightFor(18, 96, 2), 12.0);
        Marquee marquee;
        QFont style(QStringLiteral("DejaVu Sans"));
        style.setPixelSize(18);
        marquee.control->SetTextStyle(style);
        QCOMPARE(marquee.control->FontSize(), 18.0);
        QCOMPARE(marquee.control->FontFamily(), QStringLiteral("DejaVu Sans"));
        QScreen* screen = marquee.view.screen();
        // The expected height is computed for the window's own screen, so this holds at any
        // density; the fixed 24 below applies only at 96 dpi and a ratio of 1.
        QCOMPARE(marquee.control->MinHeight(),
                 MarqueeTextControl::MinHeightFor(18, screen->logicalDotsPerInch(), screen->devicePixelRatio()));
        if (qFuzzyCompare(screen->logicalDotsPerInch(), 96.0) && qFuzzyCompare(screen->devicePixelRatio(), 1.0))
            QCOMPARE(marquee.control->MinHeight(), 24.0);
        QVERIFY(marquee.control->implicitHeight() >= marquee.control->MinHeight());
    }
};

QTEST_MAIN(TestMarqueeTextControl)
#include "tst_MarqueeTextControl.moc"

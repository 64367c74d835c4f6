// Taps in a real window reach the frames whose pages they land on: the kind of pointer, the
// position, elements that take the click themselves, nested frames and what lies above the
// pages.
#include "platform/ui/Frame.h"
#include "platform/ui/FrameHost.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One tap as a frame heard it.
struct Heard
{
    QString frame;
    // In window coordinates, as GetPosition gives them when asked with no item.
    QPointF position;
    PointerDeviceType kind;
};

// The check inside leaves only this helper when it fails; the test is marked as failed but the
// caller carries on.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// A page with an element that takes its clicks (a mouse area) and an inner frame on its
// right half.
class OuterPage : public Page
{
    Q_OBJECT
    Q_PROPERTY(QObject* InnerFrame READ InnerFrame CONSTANT)
public:
    // The inner frame is made with the page, so the constant property already has its final value
    // when the QML binds to it.
    explicit OuterPage(QObject* parent = nullptr) : Page(parent), _inner(new Frame(this)) {}
    // Typed as a plain QObject for the QML side; the tests use Inner() to get the real type.
    QObject* InnerFrame() const { return _inner; }
    Frame* Inner() const { return _inner; }

private:
    Frame* _inner;
};

class InnerPage : public Page
{
    Q_OBJECT
public:
    explicit InnerPage(QObject* parent = nullptr) : Page(parent) {}
};

class tst_FrameTapped : public QObject
{
    Q_OBJECT

private:
    // Holds the pages' QML files, which are written once and loaded again for every test.
    QTemporaryDir _qml;
    // The page source base is static, so the value found at the start is kept and put back at the
    // end.
    QUrl _previousBase;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<Frame> _root;
    QList<Heard> _heard;
    // Read by the inner frame's handler when the tap arrives, so a test can still change it after
    // init has subscribed.
    bool _innerHandles = false;
    // A stylus of the test's own, so the events built with it report a pen as their pointer type.
    QPointingDevice _pen{QStringLiteral("test pen"),
                         4242,
                         QInputDevice::DeviceType::Stylus,
                         QPointingDevice::PointerType::Pen,
                         QInputDevice::Capability::Position,
                         1,
                         1};
    QPointingDevice* _touch = QTest::createTouchDevice();

    // Reads through _root, so it may only be used while the root frame exists; gives null when
    // another kind of page is showing.
    OuterPage* Outer() const { return qobject_cast<OuterPage*>(_root->Content()); }
    QQuickItem* Item(const QString& name) const { return qobject_cast<QQuickItem*>(Outer()->FindName(name)); }
    // Gives the centre in window coordinates. The "plain" rectangle sits at (10, 100) and measures
    // 100 by 40, so its centre is (60, 120).
    QPoint CentreOf(const QString& name) const
    {
        QQuickItem* item = Item(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void Pen(QEvent::Type type, QPoint at)
    {
        // On release no button is down any more, so the pressed-buttons argument is empty although
        // the left button is still the one that caused the event.
        QTabletEvent event(type, &_pen, QPointF(at), _window->mapToGlobal(QPointF(at)), 0.5, 0, 0, 0, 0, 0,
                           Qt::NoModifier, Qt::LeftButton,
                           type == QEvent::TabletPress ? Qt::LeftButton : Qt::NoButton);
        QCoreApplication::sendEvent(_window.get(), &event);
    }
    // Any kind other than "mouse" and "touch" is played as a pen.
    void Tap(const QString& kind, QPoint at)
    {
        if (kind == QLatin1String("mouse")) {
            QTest::mouseClick(_window.get(), Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind == QLatin1String("touch")) {
            // The temporary sequence sends its event when it is destroyed at the end of the
            // statement, so press and release go out as two separate events.
            QTest::touchEvent(_window.get(), _touch).press(0, at);
            QTest::touchEvent(_window.get(), _touch).release(0, at);
        } else {
            Pen(QEvent::TabletPress, at);
            Pen(QEvent::TabletRelease, at);
        }
    }

private slots:
    void initTestCase()
    {
        // Must come before a page is loaded, since OuterPage.qml imports the module and uses
        // FrameHost.
        FrameHost::RegisterQmlTypes();
        // The three targets do not overlap: the mouse area and the plain rectangle lie on the
        // left, and the inner frame covers everything from x = 200. A tap at the centre of one
        // therefore cannot land on another.
        WriteFile(_qml.filePath(QStringLiteral("OuterPage.qml")),
                  "import QtQuick\nimport Pemberlux.Platform\n"
                  "Item {\n required property QtObject page\n property int clicks: 0\n"
                  " objectName: \"outerRoot\"\n"
                  " MouseArea { objectName: \"button\"; x: 10; y: 10; width: 100; height: 40;"
                  " onClicked: parent.clicks += 1 }\n"
                  " Rectangle { objectName: \"plain\"; x: 10; y: 100; width: 100; height: 40 }\n"
                  " FrameHost { objectName: \"innerHost\"; x: 200; y: 0; width: 200; height: 300;"
                  " frame: page.InnerFrame }\n}\n");
        WriteFile(_qml.filePath(QStringLiteral("InnerPage.qml")),
                  "import QtQuick\nRectangle { required property QtObject page; color: \"#eeeeee\" }\n");
        _previousBase = Frame::PageSourceBase();
        // The trailing slash matters: without it a relative URL would replace the folder's own
        // name instead of being looked up inside it.
        Frame::SetPageSourceBase(QUrl::fromLocalFile(_qml.path() + QLatin1Char('/')));
        // Fixed at 300 ms so that the held-down touch, which lasts 400 ms, is surely too long for
        // a tap whatever the platform's default.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(300);
    }

    void cleanupTestCase() { Frame::SetPageSourceBase(_previousBase); }

    void init()
    {
        _heard.clear();
        _innerHandles = false;
        _engine = std::make_unique<QQmlEngine>();
        _window = std::make_unique<QQuickWindow>();
        _window->resize(400, 300);
        _root = std::make_unique<Frame>();
        // The root frame gets its parent item and engine before the first navigation, which has to
        // create the page's QML.
        _root->SetHost(_window->contentItem(), _engine.get());
        QVERIFY(_root->Navigate<OuterPage>());
        // The inner frame belongs to the outer page, so it can be reached only after the root has
        // navigated. The handlers below are attached after that for the same reason.
        QVERIFY(Outer()->Inner()->Navigate<InnerPage>());
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        _root->Tapped.Subscribe([this](Frame*, TappedRoutedEventArgs& e) {
            _heard.append({QStringLiteral("root"), e.GetPosition(nullptr), e.PointerDeviceType});
        });
        Outer()->Inner()->Tapped.Subscribe([this](Frame*, TappedRoutedEventArgs& e) {
            _heard.append({QStringLiteral("inner"), e.GetPosition(nullptr), e.PointerDeviceType});
            e.Handled = _innerHandles;
        });
    }

    void cleanup()
    {
        // Taken down in the reverse order of creation: the frame uses the window's content item
        // and the engine, so both must outlive it. The root may already be gone, and resetting an
        // empty pointer does nothing.
        _root.reset();
        _window.reset();
        _engine.reset();
    }

    void tapsCarryTheirPointerAndPosition_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("mouse") << "mouse" << int(PointerDeviceType::Mouse);
        QTest::newRow("touch") << "touch" << int(PointerDeviceType::Touch);
        QTest::newRow("pen") << "pen" << int(PointerDeviceType::Pen);
    }
    void tapsCarryTheirPointerAndPosition()
    {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        const QPoint at = CentreOf(QStringLiteral("plain"));
        Tap(kind, at);
        QTRY_COMPARE(_heard.size(), 1);
        QCOMPARE(_heard[0].frame, QStringLiteral("root"));
        QCOMPARE(int(_heard[0].kind), expected);
        QCOMPARE(_heard[0].position, QPointF(at));
        // GetPosition maps into an item: the rectangle is 100 by 40.
        TappedRoutedEventArgs args;
        args.Position = _heard[0].position;
        // The tap at (60, 120), less the rectangle's corner at (10, 100), is (50, 20) in its own
        // coordinates.
        QCOMPARE(args.GetPosition(Item(QStringLiteral("plain"))), QPointF(50, 20));
        // One physical tap must not be told twice; the pause gives a late second report time to
        // show up.
        QTest::qWait(20);
        QCOMPARE(_heard.size(), 1);
    }

    // The element's own click happens, and the frame still hears the tap.
    void anElementThatTakesTheClickStillCounts()
    {
        Tap(QStringLiteral("mouse"), CentreOf(QStringLiteral("button")));
        QTRY_COMPARE(_heard.size(), 1);
        QCOMPARE(Item(QStringLiteral("outerRoot"))->property("clicks").toInt(), 1);
    }

    void innerFrameFirstAndHandledStopsIt_data()
    {
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("frames");
        // The innermost frame is told first, then the one around it; marking the event handled
        // ends the chain there.
        QTest::newRow("not handled") << false << QStringList{QStringLiteral("inner"), QStringLiteral("root")};
        QTest::newRow("handled") << true << QStringList{QStringLiteral("inner")};
    }
    void innerFrameFirstAndHandledStopsIt()
    {
        QFETCH(bool, handled);
        QFETCH(QStringList, frames);
        _innerHandles = handled;
        Tap(QStringLiteral("touch"), CentreOf(QStringLiteral("innerHost")));
        QTRY_COMPARE(_heard.size(), frames.size());
        // In the handled row the list reaches its expected size with the first entry, so a wrong
        // call to the root would come later and needs this time to be seen.
        QTest::qWait(20);
        QStringList heardBy;
        for (const Heard& heard : _heard)
            heardBy.append(heard.frame);
        QCOMPARE(heardBy, frames);
    }

    void whatIsNoTap_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("mouse drag") << "drag";
        QTest::newRow("right button") << "right";
        QTest::newRow("touch held down") << "hold";
        QTest::newRow("two fingers") << "two fingers";
        QTest::newRow("mouse made from touch") << "synthesized";
        QTest::newRow("on an item above the pages") << "above";
    }
    void whatIsNoTap()
    {
        QFETCH(QString, gesture);
        const QPoint at = CentreOf(QStringLiteral("plain"));
        if (gesture == QLatin1String("drag")) {
            QTest::mousePress(_window.get(), Qt::LeftButton, Qt::NoModifier, at);
            // Moves from (60, 120) to (90, 120), which is still on the rectangle: it is the
            // distance moved that rules out a tap, not leaving the item.
            QTest::mouseMove(_window.get(), at + QPoint(30, 0));
            QTest::mouseRelease(_window.get(), Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 0));
        } else if (gesture == QLatin1String("right")) {
            QTest::mouseClick(_window.get(), Qt::RightButton, Qt::NoModifier, at);
        } else if (gesture == QLatin1String("hold")) {
            QTest::touchEvent(_window.get(), _touch).press(0, at);
            // 100 ms longer than the press-and-hold interval set in initTestCase.
            QTest::qWait(400);
            QTest::touchEvent(_window.get(), _touch).release(0, at);
        } else if (gesture == QLatin1String("two fingers")) {
            QTest::touchEvent(_window.get(), _touch).press(0, at);
            // The first finger has to be listed as stationary, since a touch event describes every
            // point on the device. The second lands only 5 pixels away in each direction, so the
            // count of fingers, not the distance, is what disqualifies the gesture.
            QTest::touchEvent(_window.get(), _touch).stationary(0).press(1, at + QPoint(5, 5));
            QTest::touchEvent(_window.get(), _touch).release(0, at).release(1, at + QPoint(5, 5));
        } else if (gesture == QLatin1String("synthesized")) {
            // The events name the touch screen as their device, which is how a mouse event made
            // from touch is told from a real one. Counting it as well would report a single touch
            // twice.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(
                    type, QPointF(at), QPointF(at), _window->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, _touch);
                QCoreApplication::sendEvent(_window.get(), &event);
            }
        } else {
            // What a dialog's layer is: an item of the window above the frame's pages.
            auto* layer = new QQuickItem(_window->contentItem());
            // The layer covers the whole window, and its high z puts it over the page, so the tap
            // at the same point no longer belongs to the frame.
            layer->setSize(_window->contentItem()->size());
            layer->setZ(100);
            Tap(QStringLiteral("mouse"), at);
            delete layer;
        }
        QTest::qWait(50);
        // The count is checked only after a pause, since a tap may be reported after the input
        // call has returned.
        QCOMPARE(_heard.size(), 0);
        // The next plain tap is heard.
        Tap(QStringLiteral("mouse"), at);
        // Exactly one entry shows that the gesture left nothing behind, such as a finger still
        // thought to be down, that would swallow or double the next tap.
        QTRY_COMPARE(_heard.size(), 1);
    }

    // A handler may replace the frame that is told next.
    void aFrameDroppedByAHandlerIsPassedOver()
    {
        // Destroys the root frame while the tap is still being passed along, just before the
        // root's own turn.
        Outer()->Inner()->Tapped.Subscribe([this](Frame*, TappedRoutedEventArgs&) { _root.reset(); });
        Tap(QStringLiteral("mouse"), CentreOf(QStringLiteral("innerHost")));
        QTRY_VERIFY(!_root);
        QTest::qWait(20);
        // The single entry comes from the inner frame; the root was gone before it could be told.
        QCOMPARE(_heard.size(), 1);
    }
};

QTEST_MAIN(tst_FrameTapped)
#include "tst_FrameTapped.moc"

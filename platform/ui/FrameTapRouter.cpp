#include "platform/ui/FrameTapRouter.h"

#include "platform/ui/Frame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>

FrameTapRouter::FrameTapRouter() = default;

FrameTapRouter& FrameTapRouter::Instance()
{
    // Lives as long as the process; filters the application once there is one.
    static FrameTapRouter* const router = new FrameTapRouter;
    return *router;
}

void FrameTapRouter::Track(Frame* frame)
{
    _frames.removeAll(nullptr);
    if (!_frames.contains(frame))
        _frames.append(frame);
    if (!_filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        _filtering = true;
    }
}

void FrameTapRouter::Untrack(Frame* frame)
{
    _frames.removeAll(frame);
    _frames.removeAll(nullptr);
}

bool FrameTapRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        break;
    default:
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window || _frames.isEmpty())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const PointerDeviceType kind = PointerDeviceTypeOf(mouse->pointingDevice());
        // Mouse events made from touch repeat what the touch events already told.
        if (mouse->button() != Qt::LeftButton || kind == PointerDeviceType::Touch)
            break;
        if (event->type() == QEvent::MouseButtonPress)
            Press(window, mouse->position(), kind);
        else
            Release(window, mouse->position(), kind);
        break;
    }
    case QEvent::TabletPress:
    case QEvent::TabletRelease: {
        auto* tablet = static_cast<QTabletEvent*>(event);
        if (tablet->button() != Qt::LeftButton)
            break;
        if (event->type() == QEvent::TabletPress)
            Press(window, tablet->position(), PointerDeviceType::Pen);
        else
            Release(window, tablet->position(), PointerDeviceType::Pen);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A second finger makes it a gesture, not a tap.
        if (touch->points().size() != 1) {
            _pressed = false;
            break;
        }
        const QPointF position = touch->points().first().position();
        if (event->type() == QEvent::TouchBegin)
            Press(window, position, PointerDeviceType::Touch);
        else if (event->type() == QEvent::TouchEnd)
            Release(window, position, PointerDeviceType::Touch);
        break;
    }
    case QEvent::TouchCancel:
        _pressed = false;
        break;
    default:
        break;
    }
    return false;
}

void FrameTapRouter::Press(QQuickWindow* window, QPointF position, PointerDeviceType kind)
{
    // The same press told twice (a pen's tablet event, then the mouse event made from it).
    if (_pressed && _window == window && _kind == kind)
        return;
    _pressed = true;
    _window = window;
    _position = position;
    _kind = kind;
    _held.start();
    // Where the press lands is decided now, before the press changes anything on screen.
    _pressedFrames = FramesAt(window, position);
}

void FrameTapRouter::Release(QQuickWindow* window, QPointF position, PointerDeviceType kind)
{
    if (!_pressed || _window != window || _kind != kind)
        return;
    _pressed = false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    if ((position - _position).manhattanLength() > hints->startDragDistance())
        return;
    // Touch and pen held down long are a hold, not a tap.
    if (kind != PointerDeviceType::Mouse && _held.elapsed() >= hints->mousePressAndHoldInterval())
        return;
    if (_pressedFrames.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this, [this, frames = _pressedFrames, at = _position, kind] { Raise(frames, at, kind); },
        Qt::QueuedConnection);
}

QList<QPointer<Frame>> FrameTapRouter::FramesAt(QQuickWindow* window, QPointF position) const
{
    QList<QPointer<Frame>> found;
    QQuickItem* item = window->contentItem();
    if (!item)
        return found;
    // The topmost visible item under the point...
    for (;;) {
        const QPointF local = item->mapFromScene(position);
        QQuickItem* child = item->childAt(local.x(), local.y());
        if (!child)
            break;
        item = child;
    }
    // ...and the frames whose pages hold it, from the inside out.
    for (QQuickItem* ancestor = item; ancestor; ancestor = ancestor->parentItem()) {
        for (const QPointer<Frame>& frame : _frames) {
            if (frame && frame->Content() && frame->Content()->VisualRoot() == ancestor)
                found.append(frame);
        }
    }
    return found;
}

void FrameTapRouter::Raise(QList<QPointer<Frame>> frames, QPointF position, PointerDeviceType kind)
{
    TappedRoutedEventArgs args;
    args.Position = position;
    args.PointerDeviceType = kind;
    for (const QPointer<Frame>& frame : frames) {
        // A handler may have replaced the frames further out.
        if (!frame)
            continue;
        frame->Tapped.Invoke(frame, args);
        if (args.Handled)
            return;
    }
}

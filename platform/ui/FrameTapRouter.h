#pragma once
// Turns the pointer input of the application's windows into Frame::Tapped. A tap belongs to
// every frame whose shown page holds the topmost item under the press, the innermost frame
// first; a handler that marks it handled keeps it from the frames further out. Items above
// the pages (dialogs, pop-ups and their dismissal layer) are not in any frame, so taps there
// reach none. The frames are told once the release has been delivered, so the tapped
// element has seen its own click first.
#include "platform/ui/TappedRoutedEventArgs.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class Frame;
class QQuickWindow;

class FrameTapRouter : public QObject
{
    Q_OBJECT
public:
    static FrameTapRouter& Instance();

    // A frame with a host is tracked; one without is not.
    void Track(Frame* frame);
    void Untrack(Frame* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameTapRouter();
    void Press(QQuickWindow* window, QPointF position, PointerDeviceType kind);
    void Release(QQuickWindow* window, QPointF position, PointerDeviceType kind);
    // The frames whose shown page holds the topmost item at `position`, innermost first.
    QList<QPointer<Frame>> FramesAt(QQuickWindow* window, QPointF position) const;
    void Raise(QList<QPointer<Frame>> frames, QPointF position, PointerDeviceType kind);

    QList<QPointer<Frame>> _frames;
    bool _filtering = false;

    // The press that may become a tap.
    bool _pressed = false;
    QPointer<QQuickWindow> _window;
    QPointF _position;
    PointerDeviceType _kind = PointerDeviceType::Mouse;
    QElapsedTimer _held;
    QList<QPointer<Frame>> _pressedFrames;
};

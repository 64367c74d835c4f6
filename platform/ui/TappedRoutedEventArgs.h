#pragma once
// A tap: a press and release of the same pointer close together in place (and, for touch and
// pen, in time). Raised by Frame::Tapped with the pointer's kind and where it happened.
#include <QPointF>

class QPointingDevice;
class QQuickItem;

enum class PointerDeviceType
{
    Touch = 0,
    Pen = 1,
    Mouse = 2
};

// The kind of a Qt pointing device (touch screens and pads are touch, styluses pen, the rest
// mouse); a mouse when there is none.
PointerDeviceType PointerDeviceTypeOf(const QPointingDevice* device);

class TappedRoutedEventArgs
{
public:
    // Where the pointer was pressed, in the window's (scene) coordinates.
    QPointF Position;
    ::PointerDeviceType PointerDeviceType = ::PointerDeviceType::Mouse;
    // Set by a handler that dealt with the tap: frames further out are not told of it.
    bool Handled = false;

    // The position in the coordinates of `relativeTo` (its top-left corner is 0,0); in the
    // window's coordinates when none is given.
    QPointF GetPosition(const QQuickItem* relativeTo) const;
};

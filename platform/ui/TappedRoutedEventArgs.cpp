#include "platform/ui/TappedRoutedEventArgs.h"

#include <QPointingDevice>
#include <QQuickItem>

PointerDeviceType PointerDeviceTypeOf(const QPointingDevice* device)
{
    if (!device)
        return PointerDeviceType::Mouse;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::TouchPad:
        return PointerDeviceType::Touch;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return PointerDeviceType::Pen;
    default:
        break;
    }
    const QPointingDevice::PointerType pointer = device->pointerType();
    if (pointer == QPointingDevice::PointerType::Pen || pointer == QPointingDevice::PointerType::Eraser)
        return PointerDeviceType::Pen;
    return PointerDeviceType::Mouse;
}

QPointF TappedRoutedEventArgs::GetPosition(const QQuickItem* relativeTo) const
{
    return relativeTo ? relativeTo->mapFromScene(Position) : Position;
}

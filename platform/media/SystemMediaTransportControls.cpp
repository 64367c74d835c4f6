/*
 * Puts the element that last took the controls on the session bus as a media player, and removes
 * it when that element lets go. Object and service name are registered together or not at all, and
 * _published records which. Taking over from another element only swaps the element behind the
 * registered object.
 */
#include "platform/media/SystemMediaTransportControls.h"

#include "platform/media/MediaElement.h"
#include "platform/media/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnection>

SystemMediaTransportControls& SystemMediaTransportControls::Instance()
{
    // Goes with the application object, before the bus connections are torn down.
    static QPointer<SystemMediaTransportControls> instance;
    if (!instance) {
        instance = new SystemMediaTransportControls();
        instance->setParent(QCoreApplication::instance());
    }
    return *instance;
}

void SystemMediaTransportControls::Take(MediaElement* element)
{
    SystemMediaTransportControls& self = Instance();
    self._element = element;
    self.Publish();
}

void SystemMediaTransportControls::Release(MediaElement* element)
{
    SystemMediaTransportControls& self = Instance();
    // An element that has already been replaced must not take the controls from its successor.
    if (self._element && self._element != element)
        return;
    self._element = nullptr;
    self.Withdraw();
}

MediaElement* SystemMediaTransportControls::Current()
{
    return Instance()._element;
}

void SystemMediaTransportControls::Publish()
{
    if (!_object)
        _object = new MprisObject(this);
    // Set before registering, so the first client to ask already finds the element.
    _object->SetElement(_element);
    if (_published)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The object comes before the name, because clients may call as soon as the name appears.
    if (!bus.registerObject(OBJECT_PATH, _object, QDBusConnection::ExportAdaptors))
        return;
    if (!bus.registerService(SERVICE_NAME)) {
        // Undone so that a later Take() can try both steps again.
        bus.unregisterObject(OBJECT_PATH);
        return;
    }
    _published = true;
}

void SystemMediaTransportControls::Withdraw()
{
    if (_object)
        _object->SetElement(nullptr);
    if (!_published)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(SERVICE_NAME);
    bus.unregisterObject(OBJECT_PATH);
    _published = false;
}

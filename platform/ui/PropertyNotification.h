#pragma once
// The second half of a view object's OnPropertyChanged(name): after its PropertyChanged(name)
// event, the property's own NOTIFY signal, so that QML bindings of that property read it
// again. An empty name raises the NOTIFY signals of every property from `firstOwner` down.
// Signals with parameters (PropertyChanged itself) are left alone.
#include <QString>

class QObject;
struct QMetaObject;

namespace PropertyNotification {

void RaiseNotifySignals(QObject* object, const QMetaObject& firstOwner, const QString& propertyName);

} // namespace PropertyNotification

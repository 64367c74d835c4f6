#include "platform/ui/PropertyNotification.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

namespace {
void RaiseNotifySignal(QObject* object, int propertyIndex)
{
    const QMetaMethod notify = object->metaObject()->property(propertyIndex).notifySignal();
    if (notify.isValid() && notify.parameterCount() == 0)
        notify.invoke(object, Qt::DirectConnection);
}
} // namespace

namespace PropertyNotification {

void RaiseNotifySignals(QObject* object, const QMetaObject& firstOwner, const QString& propertyName)
{
    const QMetaObject* meta = object->metaObject();
    if (propertyName.isEmpty()) {
        for (int i = firstOwner.propertyOffset(); i < meta->propertyCount(); ++i)
            RaiseNotifySignal(object, i);
        return;
    }
    const int index = meta->indexOfProperty(propertyName.toLatin1().constData());
    if (index >= 0)
        RaiseNotifySignal(object, index);
}

} // namespace PropertyNotification

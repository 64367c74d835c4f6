#pragma once
// Chooses the item template of a list's item by the item's kind or state. A template is a QML
// component address kept in the application resources under its key. QML asks once per
// delegate (SelectedItemTemplate); a failure there is a JavaScript error of the caller.
#include "platform/system/Errors.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class DataTemplateSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A template selector is one of its kinds.")

public:
    using QObject::QObject;

    // The template for the item; throws for an item the selector does not know and for a key
    // missing from the application resources. container is not read.
    virtual QUrl SelectTemplateCore(const QVariant& item, QObject* container) const = 0;

    Q_INVOKABLE QUrl SelectTemplate(const QVariant& item, QObject* container = nullptr);

protected:
    // The template registered under the key.
    static QUrl FindTemplate(const QString& key);
    // The item as the record it must be; throws InvalidCastException for anything else.
    template <typename T> static T* CastItem(const QVariant& item)
    {
        auto* record = item.metaType().flags().testFlag(QMetaType::PointerToQObject)
                           ? qobject_cast<T*>(item.value<QObject*>())
                           : nullptr;
        if (!record)
            throw InvalidCastException();
        return record;
    }
};

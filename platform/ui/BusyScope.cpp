/*
 * Adds one to a named int property of a QObject and takes it off again once, on Release or
 * destruction, whichever comes first.
 */
#include "platform/ui/BusyScope.h"

#include "platform/system/Errors.h"

#include <QMetaProperty>

BusyScope::BusyScope(QObject* owner, const char* counterProperty) : _owner(owner), _property(counterProperty)
{
    if (!owner)
        throw ArgumentNullException(QStringLiteral("owner"));
    const int index = owner->metaObject()->indexOfProperty(counterProperty);
    // Checked up front because setProperty with an undeclared name would quietly create a dynamic
    // property instead of moving a counter.
    if (index < 0 || owner->metaObject()->property(index).metaType().id() != QMetaType::Int)
        throw ArgumentException(QStringLiteral("'%1' is not an integer property of %2")
                                    .arg(QString::fromLatin1(counterProperty),
                                         QString::fromLatin1(owner->metaObject()->className())),
                                QStringLiteral("counterProperty"));
    Adjust(owner, _property, +1);
}

BusyScope::~BusyScope()
{
    Release();
}

void BusyScope::Release()
{
    if (_released)
        return;
    // Keeps the destructor from lowering the counter again after an early Release.
    _released = true;
    // The page may be gone by the time a long operation ends.
    if (_owner)
        Adjust(_owner, _property, -1);
}

void BusyScope::Adjust(QObject* owner, const QByteArray& property, int delta)
{
    // Works from the current value, so scopes overlap: two take 0 to 2, and it is 0 again only
    // after both end.
    owner->setProperty(property.constData(), owner->property(property.constData()).toInt() + delta);
}

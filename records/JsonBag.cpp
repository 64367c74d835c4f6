/*
 * Keeps named members in a list, so that ToJsonText can write them in the order set, while
 * ToJsonValue gives a QJsonObject with sorted keys. A member that is itself a bag is held as a
 * shared const copy and takes precedence over the entry's plain value. A plain JsonBag bypasses
 * the list and yields its single value.
 */
#include "records/JsonBag.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray ValueText(const QJsonValue& value)
{
    // QJsonDocument writes only arrays and objects: write the value as an array of one.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

} // namespace

JsonBag::JsonBag(const QJsonObject& object)
{
    // Nested objects become bags at every depth, but objects inside an array stay plain JSON
    // values.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isObject())
            Set(it.key(), JsonBag(it->toObject()));
        else
            Set(it.key(), QJsonValue(*it));
    }
}

JsonBag JsonBag::Value(const QJsonValue& value)
{
    JsonBag bag;
    bag._plain = true;
    bag._value = value;
    return bag;
}

JsonBag& JsonBag::Set(const QString& name, const QJsonValue& value)
{
    // Setting a member turns a plain value into a bag, and the former value is no longer written.
    _plain = false;
    for (Entry& entry : _members) {
        if (entry.name == name) {
            entry.value = value;
            // A bag left here would hide the new value, since readers look at the bag first.
            entry.bag.reset();
            return *this;
        }
    }
    _members.append({name, value, nullptr});
    return *this;
}

JsonBag& JsonBag::Set(const QString& name, const JsonBag& bag)
{
    // The other overload finds or appends the entry, which keeps the place of a known name; the
    // loop then attaches the copy.
    Set(name, QJsonValue());
    for (Entry& entry : _members) {
        if (entry.name == name)
            entry.bag = std::make_shared<const JsonBag>(bag);
    }
    return *this;
}

QStringList JsonBag::Keys() const
{
    QStringList keys;
    for (const Entry& entry : _members)
        keys.append(entry.name);
    return keys;
}

QJsonValue JsonBag::Member(const QString& name) const
{
    for (const Entry& entry : _members) {
        if (entry.name == name)
            return entry.bag ? entry.bag->ToJsonValue() : entry.value;
    }
    // Undefined tells a missing member from one set to null.
    return QJsonValue(QJsonValue::Undefined);
}

QJsonValue JsonBag::ToJsonValue() const
{
    if (_plain)
        return _value;
    QJsonObject object;
    for (const Entry& entry : _members)
        object.insert(entry.name, entry.bag ? entry.bag->ToJsonValue() : entry.value);
    return object;
}

QByteArray JsonBag::ToJsonText() const
{
    if (_plain)
        return ValueText(_value);
    QByteArray text = "{";
    for (const Entry& entry : _members) {
        if (text.size() > 1)
            text += ',';
        text += ValueText(entry.name) + ':' + (entry.bag ? entry.bag->ToJsonText() : ValueText(entry.value));
    }
    return text + '}';
}

bool JsonBag::operator==(const JsonBag& other) const
{
    // Object equality ignores order, so the keys are compared as lists too: a, b differs from b,
    // a. Order inside nested bags does not count.
    return _plain == other._plain && Keys() == other.Keys() && ToJsonValue() == other.ToJsonValue();
}

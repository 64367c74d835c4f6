#pragma once
// A free-form set of named members, written as a JSON object whose members keep the order
// in which they were set (a QJsonObject sorts its keys). A member is any JSON value, a
// record written as its JSON object, or another bag. A JsonBag may also stand for a plain
// JSON value that is not a bag (an object a caller supplied, or null).
#include "foundation/JsonMapper.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>

class JsonBag
{
public:
    // An empty bag: {}.
    JsonBag() = default;
    // A bag of the object's members, in the object's order (nested objects become bags).
    JsonBag(const QJsonObject& object);
    // Not a bag: the value as it stands (written as the JSON writer writes it).
    static JsonBag Value(const QJsonValue& value);

    // Sets a member; a name already set keeps its place and takes the new value.
    JsonBag& Set(const QString& name, const QJsonValue& value);
    JsonBag& Set(const QString& name, const JsonBag& bag);
    // A record, as its JSON object (null for a null pointer).
    template <class R> JsonBag& SetRecord(const QString& name, const R& record)
    {
        return Set(name, JsonMapper::ToJson(record));
    }

    bool IsBag() const { return !_plain; }
    // The member names in order; empty for a plain value.
    QStringList Keys() const;
    QJsonValue Member(const QString& name) const;

    QJsonValue ToJsonValue() const;
    // Compact JSON text, members in the order set.
    QByteArray ToJsonText() const;

    bool operator==(const JsonBag& other) const;
    bool operator!=(const JsonBag& other) const { return !(*this == other); }

private:
    struct Entry
    {
        QString name;
        QJsonValue value;
        // Set when the member is a bag of its own.
        std::shared_ptr<const JsonBag> bag;
    };
    QList<Entry> _members;
    bool _plain = false;
    QJsonValue _value;
};

Q_DECLARE_METATYPE(JsonBag)

namespace JsonMapper::detail {
template <> struct Traits<JsonBag>
{
    template <class V> static JsonBag Read(const V& v, Context&)
    {
        const QJsonValue value(v);
        return value.isObject() ? JsonBag(value.toObject()) : JsonBag::Value(value.isUndefined() ? QJsonValue() : value);
    }
    static QJsonValue Write(const JsonBag& v, Context&) { return v.ToJsonValue(); }
};
} // namespace JsonMapper::detail

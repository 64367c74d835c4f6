#pragma once
// Reads and writes every data record as JSON through Qt's meta-object system.
//
// The rules, for all records alike:
// - A property's key is its name as spelled ("access_token", "isPlaying", "_240p").
// - Every readable stored property is written, computed read-only ones included; they are
//   skipped on reading. Properties declared STORED false (commands, run-time handles) take
//   no part in either direction.
// - Nulls are written: a null QString, an empty std::optional, a null shared_ptr and a null
//   QByteArray all become JSON null, and JSON null reads back as the same null.
// - Enumerations are written as numbers; on reading a number (within the enumeration's
//   width) or a member name (ignoring case) is accepted.
// - Dates are ISO 8601 with their kind kept: Qt::UTC is written with "Z", a date with a zone
//   or an offset (Qt::TimeZone, Qt::OffsetFromUTC) with its offset ("+10:00"), and
//   Qt::LocalTime without zone: a zone-less clock time, which is also what a zone-less text
//   reads back as. A text with an offset reads as the device's local time (Qt::TimeZone of
//   the system zone). Send "now" as QDateTime::currentDateTimeUtc().
// - GUIDs: 36 characters, lower case, hyphenated; the braced and the 32-digit forms are
//   accepted on reading. 64-bit and unsigned integers are JSON numbers (above 2^53 a JSON
//   number carries only double precision). Byte arrays are base64 text. A QJsonValue
//   property keeps whatever JSON value was read.
// - Reading matches a key to the property of exactly that name, else to the one whose name
//   matches ignoring case (an exact key wins over a case variant). Unknown keys are ignored;
//   a missing key leaves the constructor's value.
// - A list is never null in memory: JSON null reads as an empty QList, and an empty QList is
//   written as []. Observable lists are shared_ptr<ObservableCollection<T>> and keep null.
// - Text that does not parse, or a value of the wrong JSON kind (null included, for a
//   property that cannot be null), throws JsonException naming the path of the value.
//
// Shapes: plain records are Q_GADGET value types (T); notifying records are read as
// std::shared_ptr<T>; lists as QList<T> / QList<std::shared_ptr<T>>; std::optional<T>
// turns a top-level JSON null into std::nullopt.
//
//   auto videos = JsonMapper::Deserialize<QList<std::shared_ptr<Video>>>(body);
//   auto token = JsonMapper::Deserialize<LoginToken>(body);
//   QByteArray text = JsonMapper::Serialize(userLoginDetail);
//
// The record types of this layer are registered on first use. A record declared in a
// higher layer is registered by the first FromJson/Deserialize/ToJson/Serialize of it; a
// property type that no record of this layer uses (a QList or std::optional of that
// record, say) needs JsonMapper::RegisterType<T>() once before it is mapped, and a missing
// registration throws JsonException naming the type.
#include "foundation/ObservableCollection.h"
#include "platform/system/Errors.h"
#include "foundation/NotifyingRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace JsonMapper {

// JSON text to a document (an object or an array at the top).
QJsonDocument Parse(const QByteArray& json);
// JSON text to a value; a scalar (null, a number, a text) at the top is accepted.
QJsonValue ParseValue(const QByteArray& json);

template <class T> T FromJson(const QJsonValue& value);
template <class T> QJsonValue ToJson(const T& value);
template <class T> T Deserialize(const QByteArray& json);
template <class T> QByteArray Serialize(const T& value);

// Assigns to `target`, through its setters and in declaration order, every writable
// property that `asType` declares, from `source` written as JSON (with every property of
// its run-time type). Nested records come out as independent copies; run-time members
// carry nothing. `target` must be an `asType`.
void CopyProperties(const QObject& source, QObject& target, const QMetaObject& asType);

// Reads the object's keys into an existing notifying record.
void Populate(QObject& record, const QJsonObject& object);

template <class T> void RegisterType();
// A record and the wrappers it is commonly held in: for a notifying record R,
// shared_ptr<R>, QList<shared_ptr<R>> and shared_ptr<ObservableCollection<shared_ptr<R>>>;
// for a plain record G, std::optional<G>, QList<G> and shared_ptr<ObservableCollection<G>>.
template <class R> void RegisterRecord();

// The layers above register their records through a registrar each. Registrars are added
// while the program starts (from a static initialiser) and run once, on the mapper's first
// use, after the built-in types.
void AddTypeRegistrar(void (*registrar)());

// The record types registered so far, in registration order.
QList<const QMetaObject*> RegisteredRecords();
// Whether values of the type can be mapped (builtin, enumeration, gadget or registered).
bool HasMapping(QMetaType type);

namespace detail {

constexpr int MAX_DEPTH = 200;

struct Context
{
    int depth = 0;
};

// Thrown inside the mapper; the public entry points turn it into JsonException with the
// path of the offending value.
struct MappingError
{
    QString message;
    QStringList reversedPath;
};

// The readers take a value or a reference into an object or array (QJsonValueConstRef),
// which saves making a QJsonValue of every member read.
template <class V> [[noreturn]] void ThrowKind(const V& value, const char* expected);
[[noreturn]] void ThrowError(QString message);
[[noreturn]] void Rethrow(const MappingError& error, const char* typeName);
void EnsureInitialised();

struct TypeOps
{
    void (*read)(const QJsonValue& json, void* destination, QMetaType type, Context& context);
    void (*readRef)(const QJsonValueConstRef& json, void* destination, QMetaType type, Context& context);
    QJsonValue (*write)(const void* source, QMetaType type, Context& context);
};
void RegisterOps(QMetaType type, const TypeOps* ops);
void RegisterRecordMetaObject(const QMetaObject* metaObject);

void ReadObject(QObject* record, const QMetaObject* asType, const QJsonObject& json, Context& context);
void ReadObjectInOrder(QObject* record, const QMetaObject* asType, const QJsonObject& json, Context& context);
void ReadGadget(void* gadget, const QMetaObject* metaObject, const QJsonObject& json, Context& context);
QJsonObject WriteObject(const QObject* record, const QMetaObject* asType, Context& context);
QJsonObject WriteGadget(const void* gadget, const QMetaObject* metaObject, Context& context);

template <class V> bool ReadBool(const V& value);
template <class V> QString ReadString(const V& value);
QJsonValue WriteString(const QString& value);
template <class V> qint64 ReadSigned(const V& value, qint64 min, qint64 max);
template <class V> quint64 ReadUnsigned(const V& value, quint64 max);
template <class V> double ReadDouble(const V& value);
QJsonValue WriteDouble(double value);
template <class V> QByteArray ReadBytes(const V& value);
QJsonValue WriteBytes(const QByteArray& value);
// `text` is a GUID in the 36-character, braced or 32-digit form; anything else throws.
QUuid ParseGuid(const QString& text);
QString GuidText(const QUuid& value);
template <class V> QUuid ReadGuid(const V& value);
QDateTime ParseDate(const QString& text);
QString DateText(const QDateTime& value);
template <class V> QDateTime ReadDate(const V& value);
template <class V> qint64 ReadEnum(const V& value, QMetaType type);

// Instantiated in JsonMapper.cpp for both kinds of value.
#define PX_JSON_READERS_(V)                                                                                  \
    extern template void ThrowKind(const V&, const char*);                                                   \
    extern template bool ReadBool(const V&);                                                                 \
    extern template QString ReadString(const V&);                                                            \
    extern template qint64 ReadSigned(const V&, qint64, qint64);                                             \
    extern template quint64 ReadUnsigned(const V&, quint64);                                                 \
    extern template double ReadDouble(const V&);                                                             \
    extern template QByteArray ReadBytes(const V&);                                                          \
    extern template QUuid ReadGuid(const V&);                                                                \
    extern template QDateTime ReadDate(const V&);                                                            \
    extern template qint64 ReadEnum(const V&, QMetaType);
PX_JSON_READERS_(QJsonValue)
PX_JSON_READERS_(QJsonValueConstRef)
#undef PX_JSON_READERS_

template <class T> inline constexpr bool always_false = false;

template <class T>
concept GadgetRecord = requires
{
    T::staticMetaObject;
    typename T::QtGadgetHelper;
}
&&!std::is_base_of_v<QObject, T>;

template <class T>
concept ObjectRecord = std::is_base_of_v<QObject, T>;

template <class T, class Enable = void> struct Traits
{
    static_assert(always_false<T>, "JsonMapper has no mapping for this type");
};

template <> struct Traits<bool>
{
    template <class V> static bool Read(const V& v, Context&) { return ReadBool(v); }
    static QJsonValue Write(bool v, Context&) { return v; }
};

template <> struct Traits<QString>
{
    template <class V> static QString Read(const V& v, Context&) { return ReadString(v); }
    static QJsonValue Write(const QString& v, Context&) { return WriteString(v); }
};

template <class I> struct Traits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
{
    template <class V> static I Read(const V& v, Context&)
    {
        if constexpr (std::is_signed_v<I>)
            return I(ReadSigned(v, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
        else
            return I(ReadUnsigned(v, std::numeric_limits<I>::max()));
    }
    static QJsonValue Write(I v, Context&)
    {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) == 8)
            return v > quint64(std::numeric_limits<qint64>::max()) ? QJsonValue(double(v))
                                                                   : QJsonValue(qint64(v));
        else
            return QJsonValue(qint64(v));
    }
};

template <> struct Traits<double>
{
    template <class V> static double Read(const V& v, Context&) { return ReadDouble(v); }
    static QJsonValue Write(double v, Context&) { return WriteDouble(v); }
};

template <> struct Traits<QByteArray>
{
    template <class V> static QByteArray Read(const V& v, Context&) { return ReadBytes(v); }
    static QJsonValue Write(const QByteArray& v, Context&) { return WriteBytes(v); }
};

// A GUID that cannot be null; std::optional<QUuid> is the one that can.
template <> struct Traits<QUuid>
{
    template <class V> static QUuid Read(const V& v, Context&) { return ReadGuid(v); }
    static QJsonValue Write(const QUuid& v, Context&) { return GuidText(v); }
};

// A date that cannot be null; std::optional<QDateTime> is the one that can. An invalid
// value is written as null.
template <> struct Traits<QDateTime>
{
    template <class V> static QDateTime Read(const V& v, Context&) { return ReadDate(v); }
    static QJsonValue Write(const QDateTime& v, Context&)
    {
        return v.isValid() ? QJsonValue(DateText(v)) : QJsonValue(QJsonValue::Null);
    }
};

template <> struct Traits<QJsonValue>
{
    template <class V> static QJsonValue Read(const V& v, Context&)
    {
        return v.isUndefined() ? QJsonValue() : QJsonValue(v);
    }
    static QJsonValue Write(const QJsonValue& v, Context&)
    {
        return v.isUndefined() ? QJsonValue() : QJsonValue(v);
    }
};

template <> struct Traits<QJsonObject>
{
    template <class V> static QJsonObject Read(const V& v, Context&)
    {
        if (v.isNull())
            return {};
        if (!v.isObject())
            ThrowKind(v, "an object");
        return v.toObject();
    }
    static QJsonValue Write(const QJsonObject& v, Context&) { return v; }
};

template <class E> struct Traits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    template <class V> static E Read(const V& v, Context&)
    {
        return E(ReadEnum(v, QMetaType::fromType<E>()));
    }
    static QJsonValue Write(E v, Context&) { return QJsonValue(qint64(std::underlying_type_t<E>(v))); }
};

template <class U> struct Traits<std::optional<U>>
{
    template <class V> static std::optional<U> Read(const V& v, Context& c)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        if constexpr (std::is_same_v<U, QUuid> || std::is_same_v<U, QDateTime>) {
            if (!v.isString())
                ThrowKind(v, std::is_same_v<U, QUuid> ? "a GUID text" : "an ISO 8601 date text");
            // Json.NET's nullable reading: an empty text is no value.
            const QString text = v.toString();
            if (text.isEmpty())
                return std::nullopt;
            if constexpr (std::is_same_v<U, QUuid>)
                return ParseGuid(text);
            else
                return ParseDate(text);
        } else {
            return Traits<U>::Read(v, c);
        }
    }
    static QJsonValue Write(const std::optional<U>& v, Context& c)
    {
        if (!v)
            return QJsonValue::Null;
        return Traits<U>::Write(*v, c);
    }
};

template <class U> struct Traits<QList<U>>
{
    template <class V> static QList<U> Read(const V& v, Context& c)
    {
        if (v.isNull())
            return {};
        if (!v.isArray())
            ThrowKind(v, "an array");
        const QJsonArray array = v.toArray();
        QList<U> result;
        result.reserve(array.size());
        qsizetype i = 0;
        for (auto it = array.constBegin(); it != array.constEnd(); ++it, ++i) {
            try {
                result.append(Traits<U>::Read(*it, c));
            } catch (MappingError& error) {
                error.reversedPath.append(QStringLiteral("[%1]").arg(i));
                throw;
            }
        }
        return result;
    }
    static QJsonValue Write(const QList<U>& v, Context& c)
    {
        QJsonArray array;
        for (qsizetype i = 0; i < v.size(); ++i) {
            try {
                array.append(Traits<U>::Write(v.at(i), c));
            } catch (MappingError& error) {
                error.reversedPath.append(QStringLiteral("[%1]").arg(i));
                throw;
            }
        }
        return array;
    }
};

template <class K> struct MapKey;
template <> struct MapKey<QString>
{
    static QString Read(const QString& key) { return key; }
    static QString Write(const QString& key) { return key; }
};
template <> struct MapKey<QUuid>
{
    static QUuid Read(const QString& key) { return ParseGuid(key); }
    static QString Write(const QUuid& key) { return GuidText(key); }
};

template <class K, class U> struct Traits<QMap<K, U>>
{
    template <class V> static QMap<K, U> Read(const V& v, Context& c)
    {
        if (v.isNull())
            return {};
        if (!v.isObject())
            ThrowKind(v, "an object");
        const QJsonObject object = v.toObject();
        QMap<K, U> result;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QString key = it.key();
            try {
                result.insert(MapKey<K>::Read(key), Traits<U>::Read(*it, c));
            } catch (MappingError& error) {
                error.reversedPath.append(key);
                throw;
            }
        }
        return result;
    }
    static QJsonValue Write(const QMap<K, U>& v, Context& c)
    {
        QJsonObject object;
        for (auto it = v.constBegin(); it != v.constEnd(); ++it)
            object.insert(MapKey<K>::Write(it.key()), Traits<U>::Write(it.value(), c));
        return object;
    }
};

template <class U> struct Traits<std::shared_ptr<ObservableCollection<U>>>
{
    template <class V> static std::shared_ptr<ObservableCollection<U>> Read(const V& v, Context& c)
    {
        if (v.isNull())
            return nullptr;
        const QList<U> items = Traits<QList<U>>::Read(v, c);
        auto list = std::make_shared<ObservableCollection<U>>();
        for (const U& item : items)
            list->Add(item);
        return list;
    }
    static QJsonValue Write(const std::shared_ptr<ObservableCollection<U>>& v, Context& c)
    {
        if (!v)
            return QJsonValue::Null;
        return Traits<QList<U>>::Write(v->Items(), c);
    }
};

// Marks a record the reader has just made, for the time it fills it.
class FreshRecord
{
public:
    explicit FreshRecord(NotifyingRecord& record) : _record(record) { _record._beingRead = true; }
    ~FreshRecord() { _record._beingRead = false; }
    FreshRecord(const FreshRecord&) = delete;
    FreshRecord& operator=(const FreshRecord&) = delete;

private:
    NotifyingRecord& _record;
};

template <ObjectRecord R> struct Traits<std::shared_ptr<R>>
{
    template <class V> static std::shared_ptr<R> Read(const V& v, Context& c)
    {
        if (v.isNull())
            return nullptr;
        if (!v.isObject())
            ThrowKind(v, "an object");
        if constexpr (std::is_default_constructible_v<R>) {
            auto record = std::make_shared<R>();
            if constexpr (std::is_base_of_v<NotifyingRecord, R>) {
                FreshRecord fresh(*record);
                ReadObject(record.get(), &R::staticMetaObject, v.toObject(), c);
            } else {
                ReadObject(record.get(), &R::staticMetaObject, v.toObject(), c);
            }
            return record;
        } else {
            ThrowError(QStringLiteral("%1 is built from another record and cannot be read from JSON")
                           .arg(QLatin1StringView(R::staticMetaObject.className())));
        }
    }
    // The record's run-time type decides what is written.
    static QJsonValue Write(const std::shared_ptr<R>& v, Context& c)
    {
        if (!v)
            return QJsonValue::Null;
        return WriteObject(v.get(), v->metaObject(), c);
    }
};

// A notifying record is only written by reference; it is read as std::shared_ptr<R>.
template <ObjectRecord R> struct Traits<R>
{
    static QJsonValue Write(const R& v, Context& c) { return WriteObject(&v, v.metaObject(), c); }
};

template <GadgetRecord G> struct Traits<G>
{
    template <class V> static G Read(const V& v, Context& c)
    {
        if (!v.isObject())
            ThrowKind(v, "an object");
        G record;
        ReadGadget(&record, &G::staticMetaObject, v.toObject(), c);
        return record;
    }
    static QJsonValue Write(const G& v, Context& c) { return WriteGadget(&v, &G::staticMetaObject, c); }
};

template <class T> struct OpsFor
{
    template <class V> static void Read(const V& json, void* destination, QMetaType, Context& context)
    {
        *static_cast<T*>(destination) = Traits<T>::Read(json, context);
    }
    static QJsonValue Write(const void* source, QMetaType, Context& context)
    {
        return Traits<T>::Write(*static_cast<const T*>(source), context);
    }
    static constexpr TypeOps ops{&Read<QJsonValue>, &Read<QJsonValueConstRef>, &Write};
};

template <class T> void RegisterTypeNow()
{
    RegisterOps(QMetaType::fromType<T>(), &OpsFor<T>::ops);
}

template <class T> struct IsSharedRecord : std::false_type
{
};
template <ObjectRecord R> struct IsSharedRecord<std::shared_ptr<R>> : std::true_type
{
};

template <class R> void RegisterRecordNow()
{
    if constexpr (ObjectRecord<R>) {
        RegisterRecordMetaObject(&R::staticMetaObject);
        RegisterTypeNow<std::shared_ptr<R>>();
        RegisterTypeNow<QList<std::shared_ptr<R>>>();
        // Lets QVariant-level code (converters, QML helpers) reach the object.
        if (!QMetaType::hasRegisteredConverterFunction<std::shared_ptr<R>, QObject*>())
            QMetaType::registerConverter<std::shared_ptr<R>, QObject*>(
                [](const std::shared_ptr<R>& record) -> QObject* { return record.get(); });
    } else {
        static_assert(GadgetRecord<R>, "a record is a Q_GADGET or a QObject");
        RegisterRecordMetaObject(&R::staticMetaObject);
        RegisterTypeNow<R>();
        RegisterTypeNow<std::optional<R>>();
        RegisterTypeNow<QList<R>>();
    }
}

// The records that a top-level call names, so that they are listed and their common
// wrappers can appear as properties of other records.
template <class T> struct RecordsIn
{
    static void Register()
    {
        if constexpr (ObjectRecord<T> || GadgetRecord<T>) {
            static const bool once = (RegisterRecordNow<T>(), true);
            (void)once;
        }
    }
};
template <class U> struct RecordsIn<std::shared_ptr<U>> : RecordsIn<U>
{
};
template <class U> struct RecordsIn<std::optional<U>> : RecordsIn<U>
{
};
template <class U> struct RecordsIn<QList<U>> : RecordsIn<U>
{
};

} // namespace detail

template <class T> void RegisterType()
{
    detail::EnsureInitialised();
    detail::RegisterTypeNow<T>();
}

template <class R> void RegisterRecord()
{
    detail::EnsureInitialised();
    detail::RegisterRecordNow<R>();
}

template <class T> T FromJson(const QJsonValue& value)
{
    detail::EnsureInitialised();
    detail::RecordsIn<T>::Register();
    detail::Context context;
    try {
        return detail::Traits<T>::Read(value, context);
    } catch (const detail::MappingError& error) {
        detail::Rethrow(error, QMetaType::fromType<T>().name());
    }
}

template <class T> QJsonValue ToJson(const T& value)
{
    detail::EnsureInitialised();
    detail::RecordsIn<T>::Register();
    detail::Context context;
    try {
        return detail::Traits<T>::Write(value, context);
    } catch (const detail::MappingError& error) {
        detail::Rethrow(error, QMetaType::fromType<T>().name());
    }
}

template <class T> T Deserialize(const QByteArray& json)
{
    return FromJson<T>(ParseValue(json));
}

QByteArray ToText(const QJsonValue& value);

template <class T> QByteArray Serialize(const T& value)
{
    return ToText(ToJson(value));
}

} // namespace JsonMapper

/*
 * Maps JSON to and from Qt records, both QObjects and gadgets, by walking the stored properties of
 * their meta-objects. The public functions first run EnsureInitialised, then InfoOf hands out a
 * property table that is built once per meta-object, and ReadRecord or WriteRecord takes each
 * property through the TypeOps of its type, which lead back here for nested gadgets. Tables and
 * type mappings sit in one registry behind a read-write lock. A failure travels up as a
 * MappingError that gathers property names on the way, and Rethrow turns it into a JsonException
 * with the full path.
 */
#include "foundation/JsonMapper.h"

#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QReadWriteLock>
#include <QTimeZone>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace JsonMapper {
namespace detail {
namespace {

// One stored property, resolved ahead so that mapping a record needs no search in the meta-object.
// `ops` stays null when the type had no mapping at that moment; OpsOf then asks the registry again
// on each use.
struct PropertyInfo
{
    QMetaProperty property;
    QString name;
    QLatin1StringView latin1Name; // points into the meta-object's static string data
    QMetaType type;
    const TypeOps* ops = nullptr;
    // The moc-generated accessor of the class that declares the property, and the
    // property's index there: what QMetaProperty::write/writeOnGadget end up calling.
    QMetaObject::Data::StaticMetacallFunction metacall = nullptr;
    int relativeIndex = 0;
};

// What the mapper needs of one record type, worked out once from its meta-object.
struct RecordInfo
{
    // Chooses between QMetaProperty::read and readOnGadget when writing, and makes BuildInfo leave
    // out the properties that QObject itself declares, such as objectName.
    bool isObject = false;
    std::vector<PropertyInfo> written;  // readable and stored, computed ones included
    std::vector<PropertyInfo> assigned; // writable and stored, in declaration order
    QHash<QString, int> known;          // every stored name, as spelled -> index into `assigned`, or -1
    QHash<QString, int> folded;         // case-folded name -> index into `assigned`
    std::vector<QLatin1StringView> readOnlyNames; // written, not read: keys to recognise
    // Every stored name in the order a QJsonObject keeps its keys, with its `known` value:
    // the keys of an object mostly come in this order, so the next one is usually found by
    // comparing with the name after the last one found.
    std::vector<std::pair<QString, int>> sortedNames;
};

// `lock` covers all three containers. Entries of `infos` are not removed and a RecordInfo does not
// change once it is stored, so a reference to one may be used after the lock is released.
struct Registry
{
    QReadWriteLock lock;
    QHash<int, const TypeOps*> ops;
    QList<const QMetaObject*> records;
    QHash<const QMetaObject*, std::shared_ptr<const RecordInfo>> infos;
};

// A function-local static is built on the first call, so the registry exists whatever order the
// static objects of other source files are initialised in.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Serves every gadget type: the meta-type leads to the meta-object, and the nested record is read
// in place at `destination`. Null is refused like any other non-object, with "expected an object,
// found null".
template <class V> void ReadAnyGadget(const V& json, void* destination, QMetaType type, Context& context)
{
    if (!json.isObject())
        ThrowKind(json, "an object");
    ReadGadget(destination, type.metaObject(), json.toObject(), context);
}

QJsonValue WriteAnyGadget(const void* source, QMetaType type, Context& context)
{
    return WriteGadget(source, type.metaObject(), context);
}

constexpr TypeOps GADGET_OPS{&ReadAnyGadget<QJsonValue>, &ReadAnyGadget<QJsonValueConstRef>, &WriteAnyGadget};

// The concrete enum type is unknown here, so the number is copied in as raw bytes of the right
// width. Narrowing to a signed type keeps the low bits: 200 for a one-byte unsigned enum becomes
// qint8 -56, byte 0xC8, which the enum reads as 200 again.
template <class V> void ReadAnyEnum(const V& json, void* destination, QMetaType type, Context&)
{
    const qint64 value = ReadEnum(json, type);
    switch (type.sizeOf()) {
    case 1: {
        const qint8 v = qint8(value);
        std::memcpy(destination, &v, 1);
        break;
    }
    case 2: {
        const qint16 v = qint16(value);
        std::memcpy(destination, &v, 2);
        break;
    }
    case 4: {
        const qint32 v = qint32(value);
        std::memcpy(destination, &v, 4);
        break;
    }
    default:
        std::memcpy(destination, &value, 8);
        break;
    }
}

// The signedness decides how the stored bytes widen: the byte 0xC8 is written as 200 for an
// unsigned enum and as -56 for a signed one.
QJsonValue WriteAnyEnum(const void* source, QMetaType type, Context&)
{
    const bool isUnsigned = type.flags().testFlag(QMetaType::IsUnsignedEnumeration);
    switch (type.sizeOf()) {
    case 1:
        return isUnsigned ? qint64(*static_cast<const quint8*>(source))
                          : qint64(*static_cast<const qint8*>(source));
    case 2:
        return isUnsigned ? qint64(*static_cast<const quint16*>(source))
                          : qint64(*static_cast<const qint16*>(source));
    case 4:
        return isUnsigned ? qint64(*static_cast<const quint32*>(source))
                          : qint64(*static_cast<const qint32*>(source));
    default:
        if (isUnsigned) {
            // A QJsonValue integer is a qint64, so larger values go out as a double and lose low
            // digits. The maximum, 2^64 - 1, rounds to 2^64, which ReadUnsigned turns back into
            // the maximum.
            const quint64 value = *static_cast<const quint64*>(source);
            return value > quint64(std::numeric_limits<qint64>::max()) ? QJsonValue(double(value))
                                                                       : QJsonValue(qint64(value));
        }
        return qint64(*static_cast<const qint64*>(source));
    }
}

constexpr TypeOps ENUM_OPS{&ReadAnyEnum<QJsonValue>, &ReadAnyEnum<QJsonValueConstRef>, &WriteAnyEnum};

// The caller must hold the registry lock. BuildInfo runs under the write lock and has to use this
// one, since FindOps would wait for a lock its own thread holds. An explicit registration comes
// first, so it can override the general enum and gadget mappings.
const TypeOps* FindOpsLocked(const Registry& registry, QMetaType type)
{
    if (const auto it = registry.ops.constFind(type.id()); it != registry.ops.constEnd())
        return *it;
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return &ENUM_OPS;
    if (type.flags().testFlag(QMetaType::IsGadget) && type.metaObject())
        return &GADGET_OPS;
    return nullptr;
}

const TypeOps* FindOps(QMetaType type)
{
    Registry& registry = TheRegistry();
    QReadLocker locker(&registry.lock);
    return FindOpsLocked(registry, type);
}

// Runs with the registry's write lock held. It looks up only the types of the direct properties,
// not the tables of nested records, so a record type that contains itself through a list does not
// recurse here.
std::shared_ptr<const RecordInfo> BuildInfo(const Registry& registry, const QMetaObject* metaObject)
{
    auto info = std::make_shared<RecordInfo>();
    info->isObject = metaObject->inherits(&QObject::staticMetaObject);
    const int first = info->isObject ? QObject::staticMetaObject.propertyCount() : 0;
    for (int i = first; i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        if (!property.isStored())
            continue;
        const QMetaObject* enclosing = property.enclosingMetaObject();
        PropertyInfo p{property,
                       QString::fromLatin1(property.name()),
                       QLatin1StringView(property.name()),
                       property.metaType(),
                       FindOpsLocked(registry, property.metaType()),
                       enclosing->d.static_metacall,
                       property.propertyIndex() - enclosing->propertyOffset()};
        // The index is the position the property gets in `assigned` when it is pushed further
        // down, so this line and the one filling `folded` must run before that push. -1 marks a
        // name that is known but cannot be set.
        info->known.insert(p.name, property.isWritable() ? int(info->assigned.size()) : -1);
        if (property.isReadable())
            info->written.push_back(p);
        if (property.isReadable() && !property.isWritable())
            info->readOnlyNames.push_back(p.latin1Name);
        if (property.isWritable()) {
            // When two names differ only in case, the one declared first receives the keys spelled
            // in neither way.
            const QString folded = p.name.toCaseFolded();
            if (!info->folded.contains(folded))
                info->folded.insert(folded, int(info->assigned.size()));
            info->assigned.push_back(p);
        }
    }
    for (auto it = info->known.constBegin(); it != info->known.constEnd(); ++it)
        info->sortedNames.emplace_back(it.key(), it.value());
    // The names are unique, coming from hash keys, so the order is decided by the names alone and
    // the indexes never take part.
    std::sort(info->sortedNames.begin(), info->sortedNames.end());
    return info;
}

// Returns the table of a meta-object, building it on first use. The reference points at the shared
// object and not into the hash, so it stays valid when later insertions make the hash grow.
const RecordInfo& InfoOf(const QMetaObject* metaObject)
{
    Registry& registry = TheRegistry();
    {
        QReadLocker locker(&registry.lock);
        if (const auto it = registry.infos.constFind(metaObject); it != registry.infos.constEnd())
            return **it;
    }
    QWriteLocker locker(&registry.lock);
    // The read lock was given up before the write lock was taken, so another thread may have
    // stored the table in between. Building a second one and replacing the first would leave
    // references held elsewhere dangling.
    if (const auto it = registry.infos.constFind(metaObject); it != registry.infos.constEnd())
        return **it;
    const auto info = BuildInfo(registry, metaObject);
    registry.infos.insert(metaObject, info);
    return *info;
}

// Finds the mapping when the record is used and not when its table is built, so a property of an
// unmapped type only fails once it is really read or written.
const TypeOps& OpsOf(const PropertyInfo& p, const QMetaObject* metaObject)
{
    if (p.ops)
        return *p.ops;
    // Registered after the record was first seen.
    if (const TypeOps* ops = FindOps(p.type))
        return *ops;
    ThrowError(
        QStringLiteral("no JSON mapping is registered for type %1 of %2::%3")
            .arg(QLatin1StringView(p.type.name()), QLatin1StringView(metaObject->className()), p.name));
}

// Counts one level of record nesting for as long as it lives. Sibling records share a level
// because the destructor gives it back; only records inside records add up. The limit stops deeply
// nested input before the recursion uses up the stack.
class DepthGuard
{
public:
    explicit DepthGuard(Context& context) : _context(context)
    {
        if (++_context.depth > MAX_DEPTH)
            ThrowError(QStringLiteral("records are nested deeper than %1 levels").arg(MAX_DEPTH));
    }
    ~DepthGuard() { --_context.depth; }

private:
    Context& _context;
};

// A value of a property's type, constructed in place when it is small enough.
class PropertyValue
{
public:
    explicit PropertyValue(QMetaType type) : _type(type)
    {
        // Types of up to 96 bytes with ordinary alignment are built in the buffer and need no
        // allocation of their own; a type of 104 bytes would go to the heap through create().
        if (type.sizeOf() <= qsizetype(sizeof(_buffer)) &&
            type.alignOf() <= qsizetype(alignof(std::max_align_t)))
            _data = type.construct(_buffer);
        else
            _data = type.create();
    }
    ~PropertyValue()
    {
        // The address tells how the value was made. destruct() only runs the destructor, as the
        // buffer belongs to this object, while destroy() also frees what create() allocated.
        if (_data == static_cast<void*>(_buffer))
            _type.destruct(_data);
        else
            _type.destroy(_data);
    }
    // `_data` may point into this object's own buffer, so a copy would refer to the buffer of the
    // original.
    PropertyValue(const PropertyValue&) = delete;
    PropertyValue& operator=(const PropertyValue&) = delete;
    void* Data() const { return _data; }

private:
    QMetaType _type;
    void* _data = nullptr;
    alignas(std::max_align_t) unsigned char _buffer[96];
};

// `record` is a QObject* when the record is an object, else the gadget's address.
void Assign(const PropertyInfo& p, const QMetaObject* metaObject, void* record,
            const QJsonValueConstRef& json, Context& context)
{
    try {
        const TypeOps& ops = OpsOf(p, metaObject);
        // The value is read into a temporary first, so a setter is not called for JSON that cannot
        // be read. Properties assigned earlier keep their new values when a later one fails.
        PropertyValue value(p.type);
        ops.readRef(json, value.Data(), p.type, context);
        // QMetaProperty::write and writeOnGadget do this once the value has the property's
        // own type; calling it directly saves a QVariant copy of every value.
        int status = -1;
        int flags = 0;
        void* argv[] = {value.Data(), nullptr, &status, &flags};
        p.metacall(reinterpret_cast<QObject*>(record), QMetaObject::WriteProperty, p.relativeIndex, argv);
    } catch (MappingError& error) {
        // Each enclosing level appends its own name while the exception passes, so the path grows
        // from the innermost property outwards.
        error.reversedPath.append(p.name);
        throw;
    }
}

// A key not spelled like its property matches ignoring case, unless the exact key is there too.
void AssignCaseVariant(const RecordInfo& info, const QMetaObject* metaObject, void* record,
                       const QJsonObject& json, const QString& key, const QJsonValueConstRef& value,
                       Context& context)
{
    const auto folded = info.folded.constFind(key.toCaseFolded());
    if (folded == info.folded.constEnd())
        return;
    const PropertyInfo& p = info.assigned[*folded];
    // With "Name" and "NAME" both present, only "Name" counts for a property Name. With only
    // "NAME" and "name", both are assigned in turn and the later one in the object's key order
    // stays.
    if (!json.contains(p.latin1Name))
        Assign(p, metaObject, record, value, context);
}

// Looking a key up costs about as much as reading one from the object, so the cheaper walk
// is the shorter one: over the keys present, or over the record's properties.
void ReadRecord(const RecordInfo& info, const QMetaObject* metaObject, void* record, const QJsonObject& json,
                Context& context)
{
    DepthGuard guard(context);
    const qsizetype keys = json.size();
    // With 3 settable and 1 read-only property against 10 keys, 4 <= 10 and the properties are
    // walked; against 2 keys, the keys are walked instead.
    if (qsizetype(info.assigned.size() + info.readOnlyNames.size()) <= keys) {
        qsizetype matched = 0;
        for (const PropertyInfo& p : info.assigned) {
            const auto it = json.constFind(p.latin1Name);
            if (it == json.constEnd())
                continue;
            ++matched;
            Assign(p, metaObject, record, it.value(), context);
        }
        for (const QLatin1StringView name : info.readOnlyNames)
            matched += json.contains(name) ? 1 : 0;
        // Every key was accounted for by exact name, so none can be a case variant and the second
        // pass is not needed. The read-only names are counted above for this test alone; without
        // them, an object that carries computed values would always need the second pass.
        if (matched == keys)
            return;
        for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
            const QString key = it.key();
            if (!info.known.contains(key))
                AssignCaseVariant(info, metaObject, record, json, key, it.value(), context);
        }
        return;
    }
    constexpr std::size_t LOOK_AHEAD = 8;
    const auto& names = info.sortedNames;
    std::size_t next = 0;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        const QString key = it.key();
        // -2 means not found yet, -1 a known name that cannot be set, and 0 or more a position in
        // `assigned`.
        int index = -2;
        for (std::size_t i = next; i < names.size() && i < next + LOOK_AHEAD; ++i) {
            if (names[i].first == key) {
                index = names[i].second;
                // Moves the window past the match. With the names A, B, C, D and the keys B, D, B
                // is found at 1 and the window starts at 2, then D is found at 3. A key that is
                // not found leaves the window where it was.
                next = i + 1;
                break;
            }
        }
        if (index == -2) {
            // The name may lie outside the window, so the hash decides before the key is treated
            // as a case variant.
            const auto exact = info.known.constFind(key);
            if (exact == info.known.constEnd()) {
                AssignCaseVariant(info, metaObject, record, json, key, it.value(), context);
                continue;
            }
            index = *exact;
        }
        if (index >= 0)
            Assign(info.assigned[index], metaObject, record, it.value(), context);
    }
}

// As ReadRecord, assigning in the declaration order of the record's properties.
void ReadRecordInOrder(const RecordInfo& info, const QMetaObject* metaObject, void* record,
                       const QJsonObject& json, Context& context)
{
    DepthGuard guard(context);
    // ReadRecord may assign in key order. Here a setter can count on the properties declared
    // before its own being set already, if the JSON holds them.
    for (const PropertyInfo& p : info.assigned) {
        auto it = json.constFind(p.name);
        if (it == json.constEnd()) {
            // No exact key, so the first key that matches ignoring case is taken. Without any
            // match the property keeps its current value.
            for (it = json.constBegin(); it != json.constEnd(); ++it)
                if (it.key().compare(p.name, Qt::CaseInsensitive) == 0)
                    break;
            if (it == json.constEnd())
                continue;
        }
        Assign(p, metaObject, record, it.value(), context);
    }
}

QJsonObject WriteRecord(const RecordInfo& info, const QMetaObject* metaObject, const void* record,
                        Context& context)
{
    DepthGuard guard(context);
    QJsonObject json;
    for (const PropertyInfo& p : info.written) {
        try {
            const TypeOps& ops = OpsOf(p, metaObject);
            // The variant must stay alive during the write, as the mapping reads straight from the
            // value inside it.
            const QVariant value = info.isObject ? p.property.read(static_cast<const QObject*>(record))
                                                 : p.property.readOnGadget(record);
            json.insert(p.name, ops.write(value.constData(), p.type, context));
        } catch (MappingError& error) {
            error.reversedPath.append(p.name);
            throw;
        }
    }
    return json;
}

template <class V> const char* KindOf(const V& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a text";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}

// Keeps error messages readable when the input is long: a text of 41 characters becomes its first
// 40 and three dots.
QString Shorten(const QString& text)
{
    constexpr qsizetype LIMIT = 40;
    return text.size() <= LIMIT ? text : text.left(LIMIT) + QStringLiteral("...");
}

// Built at compile time: -1 for every character that is not a hex digit, else its value, so 'b'
// and 'B' both give 11.
constexpr auto HEX_VALUES = [] {
    std::array<qint8, 128> values{};
    for (auto& v : values)
        v = -1;
    for (int c = '0'; c <= '9'; ++c)
        values[c] = qint8(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[c] = qint8(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        values[c] = qint8(c - 'A' + 10);
    return values;
}();

// Characters from 128 up lie outside the table and must be turned away before indexing.
inline int HexValue(char16_t c)
{
    return c < 128 ? HEX_VALUES[c] : -1;
}

// Reads `count` decimal digits at `at`; -1 when they are not all digits.
int Digits(QStringView text, qsizetype at, int count)
{
    // Lets the caller probe fixed positions in a text of any length, the empty one included,
    // without checking the size first.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The forms the service and Json.NET write, "yyyy-MM-dd[THH:mm[:ss[.f...]]][Z|+hh:mm|+hhmm|+hh]";
// nullopt for anything else, which Qt's own parser then gets to read.
std::optional<QDateTime> ParseCommonDate(QStringView text)
{
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    // The digit tests must come first: a valid day proves that there are at least 10 characters,
    // so the two hyphens can be read without a check of their own.
    if (year < 0 || month < 0 || day < 0 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    qsizetype at = 10;
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (at < text.size() && text[at] == u'T') {
        hour = Digits(text, at + 1, 2);
        minute = Digits(text, at + 4, 2);
        // `at` is 10 here, so the hour is at 11, the colon at 13 and the minute at 14. Reading the
        // minute successfully proves that the colon's position exists.
        if (hour < 0 || minute < 0 || text[at + 3] != u':')
            return std::nullopt;
        at += 6;
        if (at < text.size() && text[at] == u':') {
            second = Digits(text, at + 1, 2);
            if (second < 0)
                return std::nullopt;
            at += 3;
            if (at < text.size() && text[at] == u'.') {
                ++at;
                int digits = 0;
                while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80) {
                    // Digits after the third are passed over and not rounded: ".1234567" gives 123
                    // ms.
                    if (digits < 3)
                        ms = ms * 10 + (text[at].unicode() - u'0');
                    ++digits;
                    ++at;
                }
                if (digits == 0)
                    return std::nullopt;
                // Scales short fractions to milliseconds: ".5" has one digit, so 5 is multiplied
                // by ten twice and gives 500.
                for (int i = digits; i < 3; ++i)
                    ms *= 10;
            }
        }
    }
    const QTime time(hour, minute, second, ms);
    if (!time.isValid())
        return std::nullopt;
    // Without a zone the time is taken as local. A date alone gets here too, as midnight.
    if (at == text.size())
        return QDateTime(date, time, Qt::LocalTime);
    if ((text[at] == u'Z' || text[at] == u'z') && at + 1 == text.size())
        return QDateTime(date, time, Qt::UTC);
    if (text[at] != u'+' && text[at] != u'-')
        return std::nullopt;
    const int sign = text[at] == u'-' ? -1 : 1;
    const int offsetHours = Digits(text, at + 1, 2);
    int offsetMinutes = 0;
    // For "+05:30" this is the colon; the minutes follow it and `end` lands on the end of the
    // text, giving 19800 seconds. For "+05" the text already ends here and the minutes stay 0.
    // Anything left over fails the test against the size below.
    qsizetype end = at + 3;
    if (end < text.size()) {
        if (text[end] == u':')
            ++end;
        offsetMinutes = Digits(text, end, 2);
        end += 2;
    }
    if (offsetHours < 0 || offsetHours > 14 || offsetMinutes < 0 || offsetMinutes > 59 || end != text.size())
        return std::nullopt;
    // A text with an offset is a local time of this device.
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * (offsetHours * 3600 + offsetMinutes * 60))
        .toTimeZone(QTimeZone::systemTimeZone());
}

// Leaves `start` at the first byte that counts: 4 for a byte-order mark, a space and then '{'. For
// a text with nothing else in it `start` equals the size, which the caller must test before it
// reads that byte.
void SkipLeadingSpace(const QByteArray& json, qsizetype& start)
{
    // A UTF-8 byte-order mark and leading white space carry nothing.
    start = 0;
    if (json.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < json.size() &&
           (json[start] == ' ' || json[start] == '\t' || json[start] == '\n' || json[start] == '\r'))
        ++start;
}

// `shift` converts the parser's offset back to one in the caller's own text: it is the number of
// characters put in front minus the number cut off. An error on an added bracket is held at 0.
[[noreturn]] void ThrowParse(const QJsonParseError& error, qsizetype shift)
{
    throw JsonException(QStringLiteral("Invalid JSON at offset %1: %2.")
                            .arg(qMax<qsizetype>(0, error.offset - shift))
                            .arg(error.errorString()));
}

} // namespace

// Adds the start of the value itself only for texts, as in: expected an integer, found a text
// "abc".
template <class V> [[noreturn]] void ThrowKind(const V& value, const char* expected)
{
    QString found = QLatin1StringView(KindOf(value));
    if (value.isString())
        found += QStringLiteral(" \"%1\"").arg(Shorten(value.toString()));
    throw MappingError{QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected), found), {}};
}

[[noreturn]] void ThrowError(QString message)
{
    throw MappingError{std::move(message), {}};
}

// Walks the gathered names backwards, outermost first. From "Name", "[2]", "Items" it builds
// "Items[2].Name", since a part that starts with a bracket is joined without a dot.
[[noreturn]] void Rethrow(const MappingError& error, const char* typeName)
{
    QString path;
    for (auto it = error.reversedPath.crbegin(); it != error.reversedPath.crend(); ++it) {
        if (!path.isEmpty() && !it->startsWith(u'['))
            path += u'.';
        path += *it;
    }
    QString message = QStringLiteral("JSON mapping of %1 failed").arg(QLatin1StringView(typeName));
    if (!path.isEmpty())
        message += QStringLiteral(" at '%1'").arg(path);
    throw JsonException(message + QStringLiteral(": ") + error.message + u'.');
}

// Access needs RegistrarsLock. Like the lock, the list is created on first use, so
// AddTypeRegistrar can be called while static objects are still being initialised.
std::vector<void (*)()>& Registrars()
{
    static std::vector<void (*)()> registrars;
    return registrars;
}

std::mutex& RegistrarsLock()
{
    static std::mutex lock;
    return lock;
}

// Must run before the registry is used, as the public functions that touch it do. Other threads
// wait until the first call is done. A registrar must not call this again, because call_once would
// then wait for itself. If one throws, the next call starts over.
void EnsureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTypeNow<bool>();
        RegisterTypeNow<QString>();
        RegisterTypeNow<qint8>();
        RegisterTypeNow<quint8>();
        RegisterTypeNow<qint16>();
        RegisterTypeNow<quint16>();
        RegisterTypeNow<qint32>();
        RegisterTypeNow<quint32>();
        RegisterTypeNow<qint64>();
        RegisterTypeNow<quint64>();
        // long is a type of its own to QMetaType, different from both qint32 and qint64 even where
        // the width is the same, so it needs its own entry.
        RegisterTypeNow<long>();
        RegisterTypeNow<unsigned long>();
        RegisterTypeNow<double>();
        RegisterTypeNow<QByteArray>();
        RegisterTypeNow<QUuid>();
        RegisterTypeNow<QDateTime>();
        RegisterTypeNow<QJsonValue>();
        RegisterTypeNow<QJsonObject>();
        RegisterTypeNow<std::optional<QUuid>>();
        RegisterTypeNow<std::optional<QDateTime>>();
        RegisterTypeNow<QStringList>();
        RegisterTypeNow<QList<qint32>>();
        RegisterTypeNow<QList<qint64>>();
        RegisterTypeNow<QList<std::optional<QUuid>>>();
        RegisterTypeNow<std::shared_ptr<ObservableCollection<QString>>>();
        RegisterTypeNow<std::shared_ptr<ObservableCollection<std::optional<QUuid>>>>();
        // So that QVariant-level code (converters, QML helpers) can read the optional values.
        QMetaType::registerConverter<std::optional<QDateTime>, QDateTime>(
            [](const std::optional<QDateTime>& v) { return v.value_or(QDateTime()); });
        QMetaType::registerConverter<std::optional<QUuid>, QString>(
            [](const std::optional<QUuid>& v) { return v ? GuidText(*v) : QString(); });
        // The registrars run on a copy, after the lock is released, so one that adds another
        // registrar does not block on the lock.
        std::vector<void (*)()> registrars;
        {
            std::lock_guard guard(RegistrarsLock());
            registrars = Registrars();
        }
        for (auto registrar : registrars)
            registrar();
    });
}

// Stores the pointer and not a copy, so the ops must outlive the registry's use. A second
// registration for a type replaces the first, but record tables built before it keep the pointer
// they found.
void RegisterOps(QMetaType type, const TypeOps* ops)
{
    Registry& registry = TheRegistry();
    QWriteLocker locker(&registry.lock);
    registry.ops.insert(type.id(), ops);
}

void RegisterRecordMetaObject(const QMetaObject* metaObject)
{
    Registry& registry = TheRegistry();
    QWriteLocker locker(&registry.lock);
    if (!registry.records.contains(metaObject))
        registry.records.append(metaObject);
}

// `asType` bounds what is read: properties that a class derived from it adds are not touched.
void ReadObject(QObject* record, const QMetaObject* asType, const QJsonObject& json, Context& context)
{
    ReadRecord(InfoOf(asType), asType, record, json, context);
}

void ReadObjectInOrder(QObject* record, const QMetaObject* asType, const QJsonObject& json, Context& context)
{
    ReadRecordInOrder(InfoOf(asType), asType, record, json, context);
}

void ReadGadget(void* gadget, const QMetaObject* metaObject, const QJsonObject& json, Context& context)
{
    ReadRecord(InfoOf(metaObject), metaObject, gadget, json, context);
}

QJsonObject WriteObject(const QObject* record, const QMetaObject* asType, Context& context)
{
    return WriteRecord(InfoOf(asType), asType, record, context);
}

QJsonObject WriteGadget(const void* gadget, const QMetaObject* metaObject, Context& context)
{
    return WriteRecord(InfoOf(metaObject), metaObject, gadget, context);
}

// Strict: the number 1, the text "true" and null are all refused.
template <class V> bool ReadBool(const V& value)
{
    if (!value.isBool())
        ThrowKind(value, "true or false");
    return value.toBool();
}

// Null becomes a null QString, which WriteString turns into null again.
template <class V> QString ReadString(const V& value)
{
    if (value.isString())
        return value.toString();
    if (value.isNull())
        return QString();
    ThrowKind(value, "a text");
}

QJsonValue WriteString(const QString& value)
{
    // QJsonValue(QString()) would be an empty text, not null.
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

// Reads a whole number and checks it against the range of the target type. With the limits -128
// and 127, 300 is read as an integer and then refused as out of range.
template <class V> qint64 ReadSigned(const V& value, qint64 min, qint64 max)
{
    if (!value.isDouble())
        ThrowKind(value, "an integer");
    const qint64 number = value.toInteger(0);
    // toInteger returns its argument when the value is no exact qint64. Two different defaults
    // expose that without reserving a value: 1.5 gives 0 and 1, while 3.0 gives 3 twice and is
    // accepted.
    if (number != value.toInteger(1))
        ThrowError(
            QStringLiteral("%1 is not an integer of %2 to %3").arg(value.toDouble()).arg(min).arg(max));
    if (number < min || number > max)
        ThrowError(QStringLiteral("%1 is outside the range %2 to %3").arg(number).arg(min).arg(max));
    return number;
}

// Works as ReadSigned does up to the qint64 maximum and falls back to the double above it, where
// neighbouring integers can no longer all be told apart.
template <class V> quint64 ReadUnsigned(const V& value, quint64 max)
{
    if (!value.isDouble())
        ThrowKind(value, "an integer");
    quint64 number = 0;
    const qint64 asSigned = value.toInteger(0);
    if (asSigned == value.toInteger(1)) {
        if (asSigned < 0)
            ThrowError(QStringLiteral("%1 is outside the range 0 to %2").arg(asSigned).arg(max));
        number = quint64(asSigned);
    } else {
        // Above the signed range the parser keeps only a double.
        const double d = value.toDouble();
        constexpr double TWO_TO_64 = 18446744073709551616.0;
        // Written as a negated comparison so that NaN is refused as well. 2^64 is let through here
        // because the conversion below handles it separately; casting it to quint64 would be
        // undefined.
        if (!(d >= 0) || d > TWO_TO_64 || std::trunc(d) != d)
            ThrowError(QStringLiteral("%1 is not an integer of 0 to %2").arg(d).arg(max));
        // 2^64 itself is what the largest values round to.
        number = d >= TWO_TO_64 ? std::numeric_limits<quint64>::max() : quint64(d);
    }
    if (number > max)
        ThrowError(QStringLiteral("%1 is outside the range 0 to %2").arg(number).arg(max));
    return number;
}

template <class V> double ReadDouble(const V& value)
{
    if (value.isDouble())
        return value.toDouble();
    // Json.NET writes the values that JSON numbers cannot hold as these texts.
    if (value.isString()) {
        const QString text = value.toString();
        if (text == QLatin1StringView("NaN"))
            return std::numeric_limits<double>::quiet_NaN();
        if (text == QLatin1StringView("Infinity"))
            return std::numeric_limits<double>::infinity();
        if (text == QLatin1StringView("-Infinity"))
            return -std::numeric_limits<double>::infinity();
    }
    // Null, other texts and different spellings such as "nan" end here.
    ThrowKind(value, "a number");
}

QJsonValue WriteDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return value;
}

// Keeps null and empty apart in both directions: null gives a null array, and an empty text gives
// an empty array that is not null. WriteBytes relies on that difference.
template <class V> QByteArray ReadBytes(const V& value)
{
    if (value.isNull())
        return QByteArray();
    if (!value.isString())
        ThrowKind(value, "a base64 text");
    const QString text = value.toString();
    // QByteArray("") is empty but not null, unlike QByteArray().
    if (text.isEmpty())
        return QByteArray("");
    // Json.NET (Convert.FromBase64String) requires the padding.
    if (text.size() % 4 != 0)
        ThrowError(QStringLiteral("\"%1\" is not base64").arg(Shorten(text)));
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            ThrowError(QStringLiteral("\"%1\" is not base64").arg(Shorten(text)));
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        ThrowError(QStringLiteral("\"%1\" is not base64").arg(Shorten(text)));
    return decoded.decoded.isNull() ? QByteArray("") : decoded.decoded;
}

QJsonValue WriteBytes(const QByteArray& value)
{
    if (value.isNull())
        return QJsonValue::Null;
    return QString::fromLatin1(value.toBase64());
}

// Accepts 32 hex digits, the 36-character form with hyphens, and that form in braces. Other
// lengths are refused, among them 32 digits in braces and the empty text.
QUuid ParseGuid(const QString& text)
{
    // Where each byte's two digits start, in the hyphenated and in the 32-digit form.
    static constexpr int HYPHENATED[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    static constexpr int PLAIN[16] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype size = text.size();
    // Steps over the opening brace and leaves the closing one out of the size, so the offsets
    // below fit the braced form too.
    if (size == 38 && c[0] == u'{' && c[37] == u'}') {
        ++c;
        size = 36;
    }
    const bool hyphenated = size == 36;
    // The length is settled first, so the hyphen positions are read only when 36 characters are
    // there.
    if (hyphenated ? (c[8] != u'-' || c[13] != u'-' || c[18] != u'-' || c[23] != u'-') : size != 32)
        ThrowError(QStringLiteral("\"%1\" is not a GUID").arg(Shorten(text)));
    const int* offsets = hyphenated ? HYPHENATED : PLAIN;
    char bytes[16];
    int failed = 0;
    for (int i = 0; i < 16; ++i) {
        const char16_t h = c[offsets[i]];
        const char16_t l = c[offsets[i] + 1];
        const int high = HexValue(h);
        const int low = HexValue(l);
        // HexValue gives -1 for a bad character, and OR-ing it in makes `failed` negative for
        // good. One test after the loop thus covers all 32 digits.
        failed |= high | low;
        bytes[i] = char((high << 4) | (low & 0xf));
    }
    if (failed < 0)
        ThrowError(QStringLiteral("\"%1\" is not a GUID").arg(Shorten(text)));
    // This order takes the bytes as they stand in the text, so no group needs its bytes swapped.
    return QUuid::fromRfc4122(QByteArrayView(bytes, 16));
}

QString GuidText(const QUuid& value)
{
    return value.toString(QUuid::WithoutBraces);
}

template <class V> QUuid ReadGuid(const V& value)
{
    if (!value.isString())
        ThrowKind(value, "a GUID text");
    return ParseGuid(value.toString());
}

// Tries the quick reader for the common forms first and leaves the rest to Qt. UTC texts stay UTC,
// texts with an offset are moved to the system time zone, and texts without a zone are local.
QDateTime ParseDate(const QString& text)
{
    if (const auto common = ParseCommonDate(text); common && common->isValid())
        return *common;
    const qsizetype t = text.indexOf(u'T');
    // Qt also reads a space between date and time and some other looser forms; a date must
    // at least start with its four-digit year.
    if (text.size() < 10 || !text[0].isDigit() || !text[3].isDigit() || text[4] != u'-')
        ThrowError(QStringLiteral("\"%1\" is not an ISO 8601 date").arg(Shorten(text)));
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        ThrowError(QStringLiteral("\"%1\" is not an ISO 8601 date").arg(Shorten(text)));
    const bool utc = text.endsWith(u'Z') || text.endsWith(u'z');
    // The search starts at the 'T' because the date part has hyphens of its own, which would
    // otherwise pass for a negative offset.
    const bool offset = !utc && t >= 0 && (text.indexOf(u'+', t) >= 0 || text.indexOf(u'-', t) >= 0);
    if (utc) {
        if (value.timeSpec() != Qt::UTC)
            value = value.toUTC();
    } else if (offset) {
        // A text with an offset is a local time of this device.
        value = value.toTimeZone(QTimeZone::systemTimeZone());
    } else if (value.timeSpec() != Qt::LocalTime) {
        // Keeps the date and clock time as written and only labels them local; a conversion would
        // shift the hour.
        value = QDateTime(value.date(), value.time(), Qt::LocalTime);
    }
    return value;
}

// The counterpart of ParseDate. Local times get no suffix, which reads back as local; fractions
// are left out when they are zero.
QString DateText(const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(),
                                     time.hour(), time.minute(), time.second());
    if (const int ms = time.msec()) {
        QString fraction = QString::asprintf("%03d", ms);
        // 120 ms becomes "120" and then "12", so ".12" is written, and ParseCommonDate scales it
        // back to 120. `ms` is not zero here, so at least one digit remains.
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    switch (value.timeSpec()) {
    case Qt::UTC:
        text += u'Z';
        break;
    case Qt::LocalTime:
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone: {
        const int offset = value.offsetFromUtc();
        // The sign is taken from the offset itself and not from the hours: -1800 seconds is 30
        // minutes and 0 hours, and must still come out as "-00:30".
        const int minutes = std::abs(offset) / 60;
        text += QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
        break;
    }
    }
    return text;
}

template <class V> QDateTime ReadDate(const V& value)
{
    if (!value.isString())
        ThrowKind(value, "an ISO 8601 date text");
    return ParseDate(value.toString());
}

// Takes a member name in any case, or a number. A number only has to fit the width of the enum; it
// need not belong to a member. A number given as a text is refused, since it matches no name.
template <class V> qint64 ReadEnum(const V& value, QMetaType type)
{
    const int size = type.sizeOf();
    const bool isUnsigned = type.flags().testFlag(QMetaType::IsUnsignedEnumeration);
    if (value.isString()) {
        const QString text = value.toString();
        const QMetaObject* scope = type.metaObject();
        const QByteArray typeName = type.name();
        // The meta-object lists enumerators without their scope: for "Ns::Kind" the last colon is
        // at 3 and "Kind" remains. Without a colon lastIndexOf gives -1, and the whole name is
        // kept.
        const QByteArray enumName = typeName.mid(typeName.lastIndexOf(':') + 1);
        const int index = scope ? scope->indexOfEnumerator(enumName.constData()) : -1;
        if (index >= 0) {
            const QMetaEnum metaEnum = scope->enumerator(index);
            for (int i = 0; i < metaEnum.keyCount(); ++i)
                if (text.compare(QLatin1StringView(metaEnum.key(i)), Qt::CaseInsensitive) == 0)
                    return metaEnum.value(i);
        }
        ThrowError(
            QStringLiteral("\"%1\" names no member of %2").arg(Shorten(text), QLatin1StringView(typeName)));
    }
    // Eight bytes are handled apart because shifting a 64-bit number by 64 is undefined. Unsigned
    // values above the qint64 maximum come back negative with the same bits, which ReadAnyEnum
    // copies unchanged.
    if (size >= 8)
        return isUnsigned ? qint64(ReadUnsigned(value, std::numeric_limits<quint64>::max()))
                          : ReadSigned(value, std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max());
    const int bits = size * 8;
    if (isUnsigned)
        return qint64(ReadUnsigned(value, (quint64(1) << bits) - 1));
    // One byte gives 8 bits, so -128 to 127 here and 0 to 255 in the unsigned case above.
    return ReadSigned(value, -(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1);
}

// The bodies of these templates are in this source file, so code elsewhere can only link to the
// instances made here. A new reader template needs a line in this list, and a new value type needs
// a use of the macro.
#define PX_JSON_READERS_(V)                                                                                  \
    template void ThrowKind(const V&, const char*);                                                          \
    template bool ReadBool(const V&);                                                                        \
    template QString ReadString(const V&);                                                                   \
    template qint64 ReadSigned(const V&, qint64, qint64);                                                    \
    template quint64 ReadUnsigned(const V&, quint64);                                                        \
    template double ReadDouble(const V&);                                                                    \
    template QByteArray ReadBytes(const V&);                                                                 \
    template QUuid ReadGuid(const V&);                                                                       \
    template QDateTime ReadDate(const V&);                                                                   \
    template qint64 ReadEnum(const V&, QMetaType);
PX_JSON_READERS_(QJsonValue)
PX_JSON_READERS_(QJsonValueConstRef)
#undef PX_JSON_READERS_

} // namespace detail

// QJsonDocument cannot hold a lone number, text, boolean or null, so those are refused here even
// though ParseValue reads them.
QJsonDocument Parse(const QByteArray& json)
{
    const QJsonValue value = ParseValue(json);
    if (value.isObject())
        return QJsonDocument(value.toObject());
    if (value.isArray())
        return QJsonDocument(value.toArray());
    throw JsonException(
        QStringLiteral("Invalid JSON document: the text holds a single value, not an object or an array."));
}

// Parses a complete text of any JSON kind. Blank input throws, as does a second value after the
// first.
QJsonValue ParseValue(const QByteArray& json)
{
    qsizetype start = 0;
    detail::SkipLeadingSpace(json, start);
    if (start >= json.size())
        throw JsonException(QStringLiteral("Invalid JSON: the text is empty."));
    // Dropping the prefix makes the first byte tell which of the two ways below applies.
    const QByteArray text = start > 0 ? json.mid(start) : json;
    QJsonParseError error;
    if (text[0] == '{' || text[0] == '[') {
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError)
            detail::ThrowParse(error, -start);
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    // QJsonDocument holds only objects and arrays: read a lone value as a one-element array.
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    // The added '[' moves the parser's offsets by one, and the skipped prefix moves them the other
    // way. With 3 bytes skipped, an error at 5 is reported as 5 - (1 - 3) = 7.
    if (error.error != QJsonParseError::NoError)
        detail::ThrowParse(error, 1 - start);
    // A text such as "1, 2" is a valid array once it is wrapped, so the parser alone would let it
    // pass.
    if (document.array().size() != 1)
        throw JsonException(QStringLiteral("Invalid JSON: more than one value at the top level."));
    return document.array().at(0);
}

QByteArray ToText(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // Wraps the value as ParseValue does and cuts the brackets off again: "[5]" has 3 bytes, and
    // the 1 after the first is kept.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Copies by way of JSON, so source and target may be unrelated classes and match by property name.
// `target` must be an `asType`, because the generated accessors cast it to that class. Properties
// that the source lacks keep their value.
void CopyProperties(const QObject& source, QObject& target, const QMetaObject& asType)
{
    detail::EnsureInitialised();
    Q_ASSERT(target.metaObject()->inherits(&asType));
    detail::Context context;
    try {
        // The source is written out completely before the target is touched, so a failure there
        // leaves the target unchanged. Every readable stored property of the source needs a
        // mapping, even one that `asType` does not have.
        const QJsonObject json = detail::WriteObject(&source, source.metaObject(), context);
        detail::ReadObjectInOrder(&target, &asType, json, context);
    } catch (const detail::MappingError& error) {
        detail::Rethrow(error, asType.className());
    }
}

// Uses the record's run-time class, so properties of derived classes are filled too. Properties
// without a matching key keep their value, and unknown keys are ignored.
void Populate(QObject& record, const QJsonObject& object)
{
    detail::EnsureInitialised();
    detail::Context context;
    try {
        detail::ReadObject(&record, record.metaObject(), object, context);
    } catch (const detail::MappingError& error) {
        detail::Rethrow(error, record.metaObject()->className());
    }
}

// Call this before the first mapping: EnsureInitialised takes its copy of the list only once.
void AddTypeRegistrar(void (*registrar)())
{
    std::lock_guard guard(detail::RegistrarsLock());
    detail::Registrars().push_back(registrar);
}

// Returns a copy made under the lock, in the order of registration and without duplicates, so the
// caller can go through it while other threads register more.
QList<const QMetaObject*> RegisteredRecords()
{
    detail::EnsureInitialised();
    auto& registry = detail::TheRegistry();
    QReadLocker locker(&registry.lock);
    return registry.records;
}

// Enums, and gadgets with a meta-object, count as mapped without being registered. For a gadget
// this says nothing about the types of its properties, which are only checked when it is read or
// written.
bool HasMapping(QMetaType type)
{
    detail::EnsureInitialised();
    return detail::FindOps(type) != nullptr;
}

} // namespace JsonMapper

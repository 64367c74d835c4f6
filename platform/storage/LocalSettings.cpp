/*
 * Keeps typed values in a map and mirrors them in a JSON file. The constructor loads the file
 * once; from then on reads answer from the map, while Set and Remove change the map, rewrite the
 * whole file under the same lock and roll the map back when saving throws. In the file each entry
 * is an object holding the name of its kind and its value, so a load can check one against the
 * other. An unreadable file is renamed out of the way, and if that fails, saving is switched off
 * for the life of the object.
 */
#include "platform/storage/LocalSettings.h"

#include "platform/system/Errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
constexpr int FORMAT_VERSION = 1;
const QString VERSION_KEY = QStringLiteral("Version");
const QString VALUES_KEY = QStringLiteral("Values");
const QString KIND_KEY = QStringLiteral("Kind");
const QString VALUE_KEY = QStringLiteral("Value");

// The reverse of KindName, found by trying each kind in this list. An unknown or missing name
// gives nullopt and Load drops the entry, so a new kind must be added here too.
std::optional<LocalSettings::ValueKind> KindFromName(const QString& name)
{
    for (auto kind : {LocalSettings::ValueKind::String, LocalSettings::ValueKind::Boolean,
                      LocalSettings::ValueKind::Int64, LocalSettings::ValueKind::Double}) {
        if (LocalSettings::KindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

// 64-bit integers travel as text: a JSON number is a double and would round them.
QJsonValue ToJson(const LocalSettings::Value& value)
{
    switch (LocalSettings::KindOfValue(value)) {
    case LocalSettings::ValueKind::String:
        return std::get<QString>(value);
    case LocalSettings::ValueKind::Boolean:
        return std::get<bool>(value);
    case LocalSettings::ValueKind::Int64:
        // For example, 9007199254740993 (2^53 + 1) would come back from a double as
        // 9007199254740992.
        return QString::number(std::get<qint64>(value));
    case LocalSettings::ValueKind::Double:
        return std::get<double>(value);
    }
    return {};
}

// Accepts only the JSON type that ToJson writes for the kind and converts nothing else: a Boolean
// stored as the text "true" gives nullopt, not true.
std::optional<LocalSettings::Value> FromJson(LocalSettings::ValueKind kind, const QJsonValue& json)
{
    switch (kind) {
    case LocalSettings::ValueKind::String:
        if (json.isString())
            return LocalSettings::Value(json.toString());
        break;
    case LocalSettings::ValueKind::Boolean:
        if (json.isBool())
            return LocalSettings::Value(json.toBool());
        break;
    case LocalSettings::ValueKind::Int64:
        if (json.isString()) {
            bool ok = false;
            const qint64 number = json.toString().toLongLong(&ok);
            // toLongLong clears ok for text that is no number or does not fit, such as
            // "9223372036854775808", one above the largest qint64.
            if (ok)
                return LocalSettings::Value(number);
        }
        break;
    case LocalSettings::ValueKind::Double:
        if (json.isDouble())
            return LocalSettings::Value(json.toDouble());
        break;
    }
    return std::nullopt;
}

// Keeps a copy of a file with unreadable entries for inspection: the next save replaces it.
void SetAsideCopy(const QString& path)
{
    const QString aside = path + QStringLiteral(".corrupt");
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(aside);
    if (!QFile::copy(path, aside))
        qWarning("Could not keep a copy of the unreadable settings file %s", qPrintable(path));
    else
        qWarning("The unreadable settings file was kept as %s", qPrintable(aside));
}

// Where an unreadable file (or folder) goes: ".corrupt", replacing an earlier file of that
// name; a numbered name when a folder already holds it. Empty when none is free.
QString FreeAsidePath(const QString& path)
{
    const QString base = path + QStringLiteral(".corrupt");
    const auto isFree = [](const QString& candidate) {
        const QFileInfo info(candidate);
        // exists() follows links and is false for a dangling one, so the link itself is tested
        // too; otherwise its name would pass as free.
        return !info.exists() && !info.isSymLink();
    };
    const QFileInfo previous(base);
    if (previous.isSymLink() || previous.isFile())
        QFile::remove(base);
    if (isFree(base))
        return base;
    // Reached when base is still taken, by a folder or by a file that could not be removed. For
    // "settings.json" the names tried are "settings.json.corrupt.1" to "settings.json.corrupt.99".
    for (int number = 1; number < 100; ++number) {
        const QString candidate = base + QLatin1Char('.') + QString::number(number);
        if (isFree(candidate))
            return candidate;
    }
    return {};
}
} // namespace

LocalSettings::LocalSettings(QString filePath) : _filePath(std::move(filePath))
{
    Load();
}

QString LocalSettings::KindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::String:
        return QStringLiteral("String");
    case ValueKind::Boolean:
        return QStringLiteral("Boolean");
    case ValueKind::Int64:
        return QStringLiteral("Int64");
    case ValueKind::Double:
        return QStringLiteral("Double");
    }
    return {};
}

// Called only from the constructor, before another thread can use the object, so it fills _values
// without the lock. A missing file leaves the map empty and is no failure. A bad document sets the
// whole file aside, while a bad entry costs only that entry.
void LocalSettings::Load()
{
    // Done before the existence check, so a leftover goes even when no save ever completed and the
    // settings file itself is missing.
    RemoveStaleTemporaries();
    const QFileInfo info(_filePath);
    if (!info.exists())
        return;
    if (info.isDir()) {
        SetAsideUnreadable(QStringLiteral("it is a folder"));
        return;
    }
    QFile file(_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        SetAsideUnreadable(file.errorString());
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    file.close();
    // A document can parse and still be unusable, such as a top-level array or an object without
    // "Values". The parser then reports no error, and the reason becomes "unexpected layout".
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object().value(VALUES_KEY).isObject()) {
        SetAsideUnreadable(parseError.error != QJsonParseError::NoError
                               ? parseError.errorString()
                               : QStringLiteral("unexpected layout"));
        return;
    }
    const QJsonObject values = document.object().value(VALUES_KEY).toObject();
    bool droppedAny = false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Something that is not an object turns into an empty one here, so its kind is unknown and
        // it is dropped like any other bad entry.
        const QJsonObject entry = it.value().toObject();
        const auto kind = KindFromName(entry.value(KIND_KEY).toString());
        const auto value = kind ? FromJson(*kind, entry.value(VALUE_KEY)) : std::nullopt;
        if (!value) {
            qWarning("The settings file %s holds an unreadable entry \"%s\"; it is left out",
                     qPrintable(_filePath), qPrintable(it.key()));
            droppedAny = true;
            continue;
        }
        _values.emplace(it.key(), *value);
    }
    // A copy rather than a rename, because the file stays in use with its good entries. It is made
    // once, however many entries were dropped.
    if (droppedAny)
        SetAsideCopy(_filePath);
}

// QSaveFile writes to an unnamed file where the file system can make one, and otherwise to
// "<name>.XXXXXX" (six random letters) beside the file. A save that was killed leaves that
// one behind, with the user's e-mail address in it.
void LocalSettings::RemoveStaleTemporaries() const
{
    const QFileInfo info(_filePath);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return;
    // The wildcard below lets any six characters through; this pattern accepts only letters and
    // digits. "settings.json.a1B2c3" matches, while "settings.json.corrupt" does not, since
    // "corrupt" has seven letters, so files set aside survive. The escape keeps dots in the file
    // name literal.
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    const QStringList names =
        folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (QFile::remove(folder.filePath(name)))
            qInfo("Removed %s, left behind by an interrupted settings save", qPrintable(name));
        else
            qWarning("Could not remove %s, left behind by an interrupted settings save",
                     qPrintable(folder.filePath(name)));
    }
}

// A rename needs no read access to the file and frees its place for the next save. One
// warning tells what happened to the file.
void LocalSettings::SetAsideUnreadable(const QString& reason)
{
    const QString aside = FreeAsidePath(_filePath);
    if (!aside.isEmpty() && QDir().rename(_filePath, aside)) {
        qWarning("The settings file %s cannot be read (%s); it was kept as %s and the settings start empty",
                 qPrintable(_filePath), qPrintable(reason), qPrintable(aside));
        // _inMemoryOnly stays false here: the path is free now, so the next save makes a new file.
        _loadFailure = LoadFailure{reason, aside};
        return;
    }
    // Saving over the file would lose whatever it still holds.
    _inMemoryOnly = true;
    _loadFailure = LoadFailure{reason, QString()};
    qWarning("The settings file %s cannot be read (%s) nor set aside: it is left as it is, and the settings "
             "of this session start empty and are kept in memory only",
             qPrintable(_filePath), qPrintable(reason));
}

// The caller must hold _mutex, as Set and Remove do; QMutex is not recursive, so locking again
// here would deadlock. The complete map is written each time, and a failure is reported by
// throwing, which the callers rely on to undo their change.
void LocalSettings::SaveLocked() const
{
    if (_inMemoryOnly)
        return;
    QJsonObject values;
    for (const auto& [key, value] : _values)
        values.insert(key, QJsonObject{{KIND_KEY, KindName(KindOfValue(value))}, {VALUE_KEY, ToJson(value)}});
    const QJsonObject root{{VERSION_KEY, FORMAT_VERSION}, {VALUES_KEY, values}};

    const QFileInfo info(_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        throw InvalidOperationException(
            QStringLiteral("Could not create the settings folder %1").arg(info.absolutePath()));
    }
    // The steps below run left to right and stop at the first failure. Permissions are narrowed
    // before the first byte is written, and only commit() replaces the old file, so an earlier
    // failure leaves that file as it was.
    QSaveFile file(_filePath);
    // The e-mail address is kept here: readable by its owner only.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        throw InvalidOperationException(
            QStringLiteral("Could not save the settings file %1: %2").arg(_filePath, file.errorString()));
    }
}

bool LocalSettings::Contains(const QString& key) const
{
    QMutexLocker lock(&_mutex);
    return _values.count(key) != 0;
}

std::optional<LocalSettings::ValueKind> LocalSettings::KindOf(const QString& key) const
{
    QMutexLocker lock(&_mutex);
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    return KindOfValue(it->second);
}

std::optional<LocalSettings::Value> LocalSettings::Lookup(const QString& key) const
{
    QMutexLocker lock(&_mutex);
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    // Copied out while the lock is held; a reference could dangle once another thread changes the
    // map.
    return it->second;
}

QStringList LocalSettings::Keys() const
{
    QMutexLocker lock(&_mutex);
    // The keys come out sorted, because std::map iterates in key order and not in the order they
    // were set.
    QStringList keys;
    for (const auto& entry : _values)
        keys.append(entry.first);
    return keys;
}

// Backs the four typed getters. T must be the variant alternative that belongs to expected, such
// as qint64 for Int64: the check compares kinds only, and std::get would throw its own exception
// if the two disagreed.
template <typename T> std::optional<T> LocalSettings::GetTyped(const QString& key, ValueKind expected) const
{
    QMutexLocker lock(&_mutex);
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    if (KindOfValue(it->second) != expected) {
        throw InvalidOperationException(QStringLiteral("The setting \"%1\" holds a %2 value, not a %3 value.")
                                            .arg(key, KindName(KindOfValue(it->second)), KindName(expected)));
    }
    return std::get<T>(it->second);
}

std::optional<QString> LocalSettings::GetString(const QString& key) const
{
    return GetTyped<QString>(key, ValueKind::String);
}

std::optional<bool> LocalSettings::GetBoolean(const QString& key) const
{
    return GetTyped<bool>(key, ValueKind::Boolean);
}

std::optional<qint64> LocalSettings::GetInt64(const QString& key) const
{
    return GetTyped<qint64>(key, ValueKind::Int64);
}

std::optional<double> LocalSettings::GetDouble(const QString& key) const
{
    return GetTyped<double>(key, ValueKind::Double);
}

void LocalSettings::Set(const QString& key, Value value)
{
    QMutexLocker lock(&_mutex);
    // Stays empty for a new key, which tells the rollback to erase rather than restore. If a key
    // holds 5 and saving 7 fails, 5 is put back; if the key was absent, it is absent again.
    std::optional<Value> previous;
    if (const auto it = _values.find(key); it != _values.end())
        previous = it->second;
    // The map changes first because SaveLocked writes what the map holds.
    _values.insert_or_assign(key, std::move(value));
    try {
        SaveLocked();
    } catch (...) {
        if (previous)
            _values.insert_or_assign(key, *previous);
        else
            _values.erase(key);
        throw;
    }
}

bool LocalSettings::Remove(const QString& key)
{
    QMutexLocker lock(&_mutex);
    const auto it = _values.find(key);
    // An absent key returns before any save, so the file is not rewritten for nothing.
    if (it == _values.end())
        return false;
    // Taken before the erase, which invalidates the iterator, so that a failed save can put the
    // value back.
    Value previous = it->second;
    _values.erase(it);
    try {
        SaveLocked();
    } catch (...) {
        _values.insert_or_assign(key, std::move(previous));
        throw;
    }
    return true;
}

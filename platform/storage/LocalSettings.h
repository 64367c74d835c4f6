#pragma once
// The application's plain key-value settings container. Values keep the kind they were
// stored with, so reading a text where a boolean was stored is told apart from an absent
// key. Every change is written through to one file, atomically: a crash mid-write leaves
// either the old or the new file (and at most a temporary file beside it, removed at the
// next load). Safe to use from any thread.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <variant>

class LocalSettings
{
public:
    enum class ValueKind
    {
        String,
        Boolean,
        Int64,
        Double
    };
    using Value = std::variant<QString, bool, qint64, double>;

    // Why the file was not read at load, and what became of it.
    struct LoadFailure
    {
        QString Reason;
        // Where the file was set aside; empty when it could not be moved.
        QString KeptAs;
    };

    // Loads the file when it exists; never throws. A file that cannot be opened or parsed
    // (a folder, an unreadable or corrupt file) is set aside next to it (".corrupt") and the
    // container starts empty. When it cannot be set aside either, it is left untouched and
    // the container keeps every change in memory only, for this run.
    explicit LocalSettings(QString filePath);
    LocalSettings(const LocalSettings&) = delete;
    LocalSettings& operator=(const LocalSettings&) = delete;

    const QString& FilePath() const { return _filePath; }
    // None when the file was read or did not exist.
    const std::optional<LoadFailure>& LoadFailed() const { return _loadFailure; }
    // True when nothing is written to the file (see the constructor).
    bool IsInMemoryOnly() const { return _inMemoryOnly; }

    bool Contains(const QString& key) const;
    std::optional<ValueKind> KindOf(const QString& key) const;
    std::optional<Value> Lookup(const QString& key) const;
    QStringList Keys() const;

    // Absent keys give nullopt; a value stored under another kind throws
    // InvalidOperationException naming the key and both kinds.
    std::optional<QString> GetString(const QString& key) const;
    std::optional<bool> GetBoolean(const QString& key) const;
    std::optional<qint64> GetInt64(const QString& key) const;
    std::optional<double> GetDouble(const QString& key) const;

    // Each write is saved before it returns. When the file cannot be written the change is
    // undone and InvalidOperationException is thrown. In memory only, nothing is saved.
    void Set(const QString& key, Value value);
    void SetString(const QString& key, const QString& value) { Set(key, Value(value)); }
    void SetBoolean(const QString& key, bool value) { Set(key, Value(value)); }
    void SetInt64(const QString& key, qint64 value) { Set(key, Value(value)); }
    void SetDouble(const QString& key, double value) { Set(key, Value(value)); }
    // True when the key was present.
    bool Remove(const QString& key);

    static QString KindName(ValueKind kind);
    static ValueKind KindOfValue(const Value& value) { return static_cast<ValueKind>(value.index()); }

private:
    void Load();
    void RemoveStaleTemporaries() const;
    void SetAsideUnreadable(const QString& reason);
    void SaveLocked() const;
    template <typename T> std::optional<T> GetTyped(const QString& key, ValueKind expected) const;

    QString _filePath;
    mutable QMutex _mutex;
    std::map<QString, Value> _values;
    std::optional<LoadFailure> _loadFailure;
    bool _inMemoryOnly = false;
};

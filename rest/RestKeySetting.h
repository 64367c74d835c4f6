#pragma once
// A fixed authentication key that the service's operator issues: a process-wide setting of
// a client class with a placeholder default, read and changed from any thread. Nothing
// here prints it; keep it out of log lines and messages.
#include <QString>
#include <mutex>

class RestKeySetting
{
public:
    explicit RestKeySetting(QString defaultValue) : _default(defaultValue), _value(std::move(defaultValue)) {}

    QString Value() const
    {
        std::scoped_lock lock(_mutex);
        return _value;
    }
    void Set(QString value)
    {
        std::scoped_lock lock(_mutex);
        _value = std::move(value);
    }
    void Reset() { Set(_default); }
    const QString& DefaultValue() const { return _default; }

private:
    const QString _default;
    mutable std::mutex _mutex;
    QString _value;
};

#pragma once
// A protected store that lives in memory only, for tests. It can play an unavailable
// keyring: every operation then fails as the real one does.
#include "platform/storage/IProtectedStore.h"

#include <QMap>
#include <QMutex>
#include <chrono>

class InMemoryProtectedStore : public IProtectedStore
{
public:
    QCoro::Task<std::optional<QString>> Read(QString key) override;
    QCoro::Task<void> Write(QString key, QString value) override;
    QCoro::Task<void> Remove(QString key) override;

    void SetAvailable(bool available);
    bool IsAvailable() const;
    // Direct access for test set-up and checks; bypasses availability.
    QMap<QString, QString> Entries() const;
    void SetEntry(const QString& key, const QString& value);
    int WriteCount() const;
    // Makes every operation wait this long first, as a keyring on D-Bus does.
    void SetLatency(std::chrono::milliseconds latency);

private:
    void ThrowIfUnavailable() const;
    std::chrono::milliseconds LatencyNow() const;

    mutable QMutex _mutex;
    QMap<QString, QString> _entries;
    bool _available = true;
    int _writeCount = 0;
    std::chrono::milliseconds _latency{0};
};

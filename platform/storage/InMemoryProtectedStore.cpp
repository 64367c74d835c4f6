/*
 * Keeps the entries in a map in memory, with an adjustable delay and an availability switch that
 * imitate a slow or unreachable store. Read, Write and Remove first wait, then lock, then check
 * availability, then touch the map. One mutex guards the entries, settings and write count.
 */
#include "platform/storage/InMemoryProtectedStore.h"

#include "platform/storage/ProtectedStoreException.h"
#include "platform/system/Tasks.h"

namespace {
QCoro::Task<void> Wait(std::chrono::milliseconds latency)
{
    if (latency.count() > 0)
        co_await Tasks::Delay(latency);
}
} // namespace

// Takes no lock itself: callers must already hold _mutex.
void InMemoryProtectedStore::ThrowIfUnavailable() const
{
    if (!_available)
        throw ProtectedStoreException(QStringLiteral("No protected store is available."));
}

QCoro::Task<std::optional<QString>> InMemoryProtectedStore::Read(QString key)
{
    // The wait comes before the lock, so no mutex is held while the coroutine is suspended. A
    // store switched off during the wait makes the call fail.
    co_await Wait(LatencyNow());
    QMutexLocker lock(&_mutex);
    ThrowIfUnavailable();
    const auto it = _entries.constFind(key);
    if (it == _entries.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> InMemoryProtectedStore::Write(QString key, QString value)
{
    co_await Wait(LatencyNow());
    QMutexLocker lock(&_mutex);
    ThrowIfUnavailable();
    _entries.insert(key, value);
    // Reached only when the write succeeded, so refused writes are not counted.
    ++_writeCount;
}

QCoro::Task<void> InMemoryProtectedStore::Remove(QString key)
{
    co_await Wait(LatencyNow());
    QMutexLocker lock(&_mutex);
    ThrowIfUnavailable();
    _entries.remove(key);
}

std::chrono::milliseconds InMemoryProtectedStore::LatencyNow() const
{
    QMutexLocker lock(&_mutex);
    return _latency;
}

void InMemoryProtectedStore::SetLatency(std::chrono::milliseconds latency)
{
    QMutexLocker lock(&_mutex);
    _latency = latency;
}

void InMemoryProtectedStore::SetAvailable(bool available)
{
    QMutexLocker lock(&_mutex);
    _available = available;
}

bool InMemoryProtectedStore::IsAvailable() const
{
    QMutexLocker lock(&_mutex);
    return _available;
}

QMap<QString, QString> InMemoryProtectedStore::Entries() const
{
    QMutexLocker lock(&_mutex);
    return _entries;
}

// Bypasses the delay, the availability check and the write count.
void InMemoryProtectedStore::SetEntry(const QString& key, const QString& value)
{
    QMutexLocker lock(&_mutex);
    _entries.insert(key, value);
}

int InMemoryProtectedStore::WriteCount() const
{
    QMutexLocker lock(&_mutex);
    return _writeCount;
}

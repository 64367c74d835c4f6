/*
 * Stores requests behind one mutex and wakes waiting threads after each change. Append hands out a
 * sequence number, SetAnswerStatus later uses it to find the entry again, and WaitFor re-tests its
 * condition whenever it wakes. Readers get copies, so what they hold stays valid after later
 * appends or a Clear.
 */
#include "fakeservice/core/FakeRequestLog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

quint64 FakeRequestLog::Append(FakeRequest request)
{
    quint64 sequence;
    {
        std::scoped_lock lock(_mutex);
        // Numbering and appending share one lock, so the entries always stand in rising sequence
        // order.
        sequence = _nextSequence++;
        request.sequence = sequence;
        _entries.append(std::move(request));
    }
    // Notified after the lock is released, so a woken thread does not run straight into a held
    // mutex.
    _changed.notify_all();
    return sequence;
}

void FakeRequestLog::SetAnswerStatus(quint64 sequence, int status)
{
    {
        std::scoped_lock lock(_mutex);
        // Searches from the newest, since an answer usually belongs to a recent request. If Clear
        // has removed the entry, no status is stored.
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (it->sequence == sequence) {
                it->answerStatus = status;
                break;
            }
        }
    }
    _changed.notify_all();
}

QList<FakeRequest> FakeRequestLog::Entries() const
{
    std::scoped_lock lock(_mutex);
    return _entries;
}

QList<FakeRequest> FakeRequestLog::Entries(FakeFamily family) const
{
    std::scoped_lock lock(_mutex);
    QList<FakeRequest> found;
    for (const auto& entry : _entries) {
        if (entry.family == family)
            found.append(entry);
    }
    return found;
}

qsizetype FakeRequestLog::Count() const
{
    std::scoped_lock lock(_mutex);
    return _entries.size();
}

qsizetype FakeRequestLog::Count(FakeFamily family) const
{
    // Takes no lock here: Entries locks the mutex itself, and a std::mutex must not be locked
    // twice by one thread.
    return Entries(family).size();
}

std::optional<FakeRequest> FakeRequestLog::Last(FakeFamily family) const
{
    std::scoped_lock lock(_mutex);
    for (auto it = _entries.crbegin(); it != _entries.crend(); ++it) {
        if (it->family == family)
            return *it;
    }
    return std::nullopt;
}

void FakeRequestLog::Clear()
{
    {
        std::scoped_lock lock(_mutex);
        // The counter is left alone, so a late SetAnswerStatus for a forgotten request cannot hit
        // a newer entry that reuses its number.
        _entries.clear();
    }
    _changed.notify_all();
}

bool FakeRequestLog::WaitFor(const std::function<bool(const QList<FakeRequest>&)>& condition,
                             std::chrono::milliseconds timeout) const
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Events can be pumped only with an application object and an event dispatcher on the calling
    // thread; other threads simply sleep.
    const bool pumpEvents = QCoreApplication::instance() && QThread::currentThread()->eventDispatcher();
    std::unique_lock lock(_mutex);
    for (;;) {
        // Runs with the mutex held, so the condition must use the list it is given and not call
        // this log. It is tested before the deadline, so even a zero timeout gets one look.
        if (condition(_entries))
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        if (!pumpEvents) {
            // Needs no predicate: a spurious wake-up or a timeout just goes round the loop, where
            // the condition and deadline are tested again.
            _changed.wait_until(lock, deadline);
            continue;
        }
        // The mutex must be free while events run, as a slot may itself read the log and the
        // server threads need to append.
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        lock.lock();
        // A short sleep keeps the loop from spinning, and a change ends it early. It must stay
        // short, because no events are handled during it.
        _changed.wait_for(lock, 2ms);
    }
}

bool FakeRequestLog::WaitForCount(qsizetype count, std::chrono::milliseconds timeout) const
{
    return WaitFor([count](const QList<FakeRequest>& entries) { return entries.size() >= count; }, timeout);
}

bool FakeRequestLog::WaitForCount(FakeFamily family, qsizetype count, std::chrono::milliseconds timeout) const
{
    return WaitFor(
        [family, count](const QList<FakeRequest>& entries) {
            return std::count_if(entries.begin(), entries.end(), [family](const FakeRequest& entry) {
                       return entry.family == family;
                   }) >= count;
        },
        timeout);
}

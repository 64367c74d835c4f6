#pragma once
// Every request the service received, in arrival order, kept from the moment it arrived
// (before any delay or answer). Written by the server threads, read by the test's thread.
#include "fakeservice/core/FakeRequest.h"

#include <QList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class FakeRequestLog
{
public:
    // Returns the sequence number given to the request.
    quint64 Append(FakeRequest request);
    void SetAnswerStatus(quint64 sequence, int status);

    QList<FakeRequest> Entries() const;
    QList<FakeRequest> Entries(FakeFamily family) const;
    qsizetype Count() const;
    qsizetype Count(FakeFamily family) const;
    std::optional<FakeRequest> Last(FakeFamily family) const;
    // Forgets the entries; sequence numbers go on counting.
    void Clear();

    // Waits until the entries satisfy the condition or the time is up. On a thread with a
    // Qt event loop the loop keeps running meanwhile, so a client on that thread can send.
    bool WaitFor(const std::function<bool(const QList<FakeRequest>&)>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool WaitForCount(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool WaitForCount(FakeFamily family, qsizetype count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    QList<FakeRequest> _entries;
    quint64 _nextSequence = 1;
};

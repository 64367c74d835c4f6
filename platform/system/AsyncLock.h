#pragma once
// A lock that a coroutine holds across its waits and that is released from wherever the
// coroutine ends. Waiters are let in in the order they came.
//
//     const AsyncLock::Holder held = co_await _lock.LockAsync();
//     ... co_await ... (still held) ...
//                                  // released when `held` goes
#include <QObject>
#include <deque>
#include <memory>
#include <qcoro/qcorotask.h>

class AsyncLock
{
public:
    class Holder
    {
    public:
        Holder() = default;
        explicit Holder(std::shared_ptr<AsyncLock*> lock) : _lock(std::move(lock)) {}
        Holder(Holder&& other) noexcept = default;
        Holder& operator=(Holder&& other) noexcept;
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { Release(); }
        void Release();

    private:
        std::shared_ptr<AsyncLock*> _lock;
    };

    AsyncLock();
    ~AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    QCoro::Task<Holder> LockAsync();
    bool IsHeld() const { return _held; }

private:
    void Unlock();

    // What holders point at; cleared when the lock goes, so a late release does nothing.
    std::shared_ptr<AsyncLock*> _self;
    bool _held = false;
    std::deque<std::shared_ptr<QObject>> _waiters;
};

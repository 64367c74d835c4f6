#include "platform/system/AsyncLock.h"

#include <qcoro/qcorosignal.h>

namespace {

// The signal that lets one waiter in.
class Turn : public QObject
{
    Q_OBJECT
signals:
    void Given();

public:
    void Give() { emit Given(); }
};

} // namespace

AsyncLock::Holder& AsyncLock::Holder::operator=(Holder&& other) noexcept
{
    if (this != &other) {
        Release();
        _lock = std::move(other._lock);
    }
    return *this;
}

void AsyncLock::Holder::Release()
{
    if (!_lock)
        return;
    if (AsyncLock* lock = *_lock)
        lock->Unlock();
    _lock.reset();
}

AsyncLock::AsyncLock() : _self(std::make_shared<AsyncLock*>(this)) {}

AsyncLock::~AsyncLock()
{
    *_self = nullptr;
}

QCoro::Task<AsyncLock::Holder> AsyncLock::LockAsync()
{
    if (!_held) {
        _held = true;
        co_return Holder(_self);
    }
    const auto turn = std::make_shared<Turn>();
    _waiters.push_back(turn);
    // The holder that releases passes the lock on: it stays held throughout.
    co_await qCoro(turn.get(), &Turn::Given);
    co_return Holder(_self);
}

void AsyncLock::Unlock()
{
    if (_waiters.empty()) {
        _held = false;
        return;
    }
    const auto next = std::static_pointer_cast<Turn>(_waiters.front());
    _waiters.pop_front();
    // From the event loop, not from inside the releasing coroutine's unwinding.
    QMetaObject::invokeMethod(next.get(), &Turn::Give, Qt::QueuedConnection);
}

#include "AsyncLock.moc"

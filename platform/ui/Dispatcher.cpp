#include "platform/ui/Dispatcher.h"

#include "platform/system/Errors.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <coroutine>

struct Dispatcher::Item
{
    std::function<void()> callback;
    std::mutex mutex;
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    // Where the waiter resumes: its own thread's event loop when it has one; none means at
    // once, on the UI thread (also when that loop has gone with its thread).
    bool waiterOnOwnLoop = false;
    QPointer<QAbstractEventDispatcher> waiterLoop;
};

namespace {
// Holds a plain pointer: g++ 12 may destroy a temporary of a co_await expression twice, so
// the awaiter must be trivially destructible. The coroutine's parameter keeps the item alive.
struct ItemAwaiter
{
    Dispatcher::Item* item;

    bool await_ready() const
    {
        std::lock_guard lock(item->mutex);
        return item->done;
    }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        std::lock_guard lock(item->mutex);
        if (item->done)
            return false;
        item->waiter = handle;
        item->waiterOnOwnLoop = QThread::currentThread() != QCoreApplication::instance()->thread();
        if (item->waiterOnOwnLoop)
            item->waiterLoop = QAbstractEventDispatcher::instance();
        item->waiterOnOwnLoop = item->waiterOnOwnLoop && item->waiterLoop;
        return true;
    }
    void await_resume() const {}
};

QCoro::Task<void> AwaitItem(std::shared_ptr<Dispatcher::Item> item)
{
    co_await ItemAwaiter{item.get()};
    if (item->error)
        std::rethrow_exception(item->error);
}

void Resume(std::coroutine_handle<> handle, bool onOwnLoop, QAbstractEventDispatcher* loop)
{
    if (onOwnLoop && loop && loop->thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(
            loop, [handle] { handle.resume(); }, Qt::QueuedConnection);
        return;
    }
    handle.resume();
}
} // namespace

Dispatcher::Dispatcher(QThread* thread)
{
    if (thread && thread != QThread::currentThread())
        moveToThread(thread);
}

Dispatcher::~Dispatcher()
{
    // Whoever still waits learns that its work will never run.
    std::map<std::pair<int, quint64>, std::shared_ptr<Item>> pending;
    {
        std::lock_guard lock(_mutex);
        pending.swap(_queue);
    }
    for (auto& [key, item] : pending) {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(item->mutex);
            item->done = true;
            item->error = std::make_exception_ptr(OperationCanceledException());
            waiter = std::exchange(item->waiter, {});
        }
        if (waiter)
            Resume(waiter, item->waiterOnOwnLoop, item->waiterLoop);
    }
}

Dispatcher* Dispatcher::Main()
{
    // Lives as long as the process: work may be queued to it until the very end.
    static Dispatcher* main = new Dispatcher(
        QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread());
    return main;
}

QCoro::Task<void> Dispatcher::RunAsync(CoreDispatcherPriority priority, std::function<void()> agileCallback)
{
    if (!agileCallback)
        throw ArgumentNullException(QStringLiteral("agileCallback"));
    auto item = std::make_shared<Item>();
    item->callback = std::move(agileCallback);
    {
        std::lock_guard lock(_mutex);
        _queue.emplace(std::make_pair(-static_cast<int>(priority), _sequence++), item);
    }
    QMetaObject::invokeMethod(this, &Dispatcher::RunNext, Qt::QueuedConnection);
    return AwaitItem(std::move(item));
}

void Dispatcher::RunNext()
{
    std::shared_ptr<Item> item;
    {
        std::lock_guard lock(_mutex);
        if (_queue.empty())
            return;
        auto first = _queue.begin();
        item = first->second;
        _queue.erase(first);
    }
    std::exception_ptr error;
    try {
        item->callback();
    } catch (...) {
        error = std::current_exception();
    }
    std::coroutine_handle<> waiter;
    bool onOwnLoop = false;
    QPointer<QAbstractEventDispatcher> loop;
    {
        std::lock_guard lock(item->mutex);
        item->done = true;
        item->error = error;
        waiter = std::exchange(item->waiter, {});
        onOwnLoop = item->waiterOnOwnLoop;
        loop = item->waiterLoop;
    }
    if (waiter)
        Resume(waiter, onOwnLoop, loop);
}

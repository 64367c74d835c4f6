#include "platform/ui/Dispatcher.h"

#include "platform/system/Errors.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <coroutine>

struct Dispatcher::Item
{
    std::function<void()> callback;
    std::mutex mutex;
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    QThread* waiterThread = nullptr;
};

namespace {
struct ItemAwaiter
{
    std::shared_ptr<Dispatcher::Item> item;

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
        item->waiterThread = QThread::currentThread();
        return true;
    }
    void await_resume() const {}
};

QCoro::Task<void> AwaitItem(std::shared_ptr<Dispatcher::Item> item)
{
    co_await ItemAwaiter{item};
    if (item->error)
        std::rethrow_exception(item->error);
}

void Resume(std::coroutine_handle<> handle, QThread* thread)
{
    if (thread != QThread::currentThread()) {
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread)) {
            QMetaObject::invokeMethod(loop, [handle] { handle.resume(); }, Qt::QueuedConnection);
            return;
        }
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
            Resume(waiter, item->waiterThread);
    }
}

Dispatcher* Dispatcher::Main()
{
    // Lives as long as the process: work may be queued to it until the very end.
    static Dispatcher* main = new Dispatcher(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                                           : QThread::currentThread());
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
    QThread* waiterThread = nullptr;
    {
        std::lock_guard lock(item->mutex);
        item->done = true;
        item->error = error;
        waiter = std::exchange(item->waiter, {});
        waiterThread = item->waiterThread;
    }
    if (waiter)
        Resume(waiter, waiterThread);
}

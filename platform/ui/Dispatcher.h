#pragma once
// Runs work on a UI thread's event loop, in priority order (High before Normal before Low
// before Idle; first come first served within a priority). RunAsync may be called from any
// thread; awaiting it resumes after the callback has run: on the UI thread right after the
// callback, or, for a waiter on another thread, on that thread's event loop when it has one.
#include <QObject>
#include <QThread>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <qcoro/qcorotask.h>

enum class CoreDispatcherPriority
{
    Idle = -2,
    Low = -1,
    Normal = 0,
    High = 1
};

class Dispatcher : public QObject
{
    Q_OBJECT
public:
    // Bound to the given thread (the calling thread when none).
    explicit Dispatcher(QThread* thread = nullptr);
    ~Dispatcher() override;

    // The dispatcher of the application's main (UI) thread.
    static Dispatcher* Main();

    bool HasThreadAccess() const { return QThread::currentThread() == thread(); }

    // An exception of the callback is rethrown to whoever awaits the task. A caller that does
    // not await hands the task to Tasks::RunDetached, so such a failure is still reported.
    QCoro::Task<void> RunAsync(CoreDispatcherPriority priority, std::function<void()> agileCallback);

    struct Item;

private:
    void RunNext();

    std::mutex _mutex;
    // Ordered by priority (highest first), then by arrival.
    std::map<std::pair<int, quint64>, std::shared_ptr<Item>> _queue;
    quint64 _sequence = 0;
};

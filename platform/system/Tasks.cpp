#include "platform/system/Tasks.h"

#include "platform/system/Errors.h"

#include <QDebug>
#include <QTimer>
#include <mutex>

void TaskHandle::Finish(TaskStatus status, std::exception_ptr error)
{
    if (_status != TaskStatus::Running)
        return;
    _status = status;
    _error = std::move(error);
    emit Finished();
}

namespace Tasks {

namespace {
std::mutex handlerMutex;
UnhandledErrorHandler& Handler()
{
    static UnhandledErrorHandler handler;
    return handler;
}

// Ends one await: the timer, the token or the caller's time-out, whichever comes first.
class Waiter : public QObject
{
    Q_OBJECT
signals:
    void Done(bool cancelled);
};
} // namespace

TaskStatus StatusOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return TaskStatus::Canceled;
    } catch (...) {
        return TaskStatus::Faulted;
    }
}

QCoro::Task<void> Delay(std::chrono::milliseconds delay, CancellationToken token)
{
    token.ThrowIfCancellationRequested();
    auto waiter = std::make_unique<Waiter>();
    QPointer<Waiter> guard = waiter.get();
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, waiter.get(), [guard] {
        if (guard)
            emit guard->Done(false);
    });
    // Cancel() may come from any thread: hop to the waiter's thread.
    auto registration = token.Register([guard] {
        if (guard)
            QMetaObject::invokeMethod(guard, [guard] { if (guard) emit guard->Done(true); }, Qt::QueuedConnection);
    });
    timer.start(delay);
    const bool cancelled = co_await qCoro(waiter.get(), &Waiter::Done);
    if (cancelled)
        throw OperationCanceledException();
}

QCoro::Task<bool> WhenAll(std::vector<std::shared_ptr<TaskHandle>> handles, std::chrono::milliseconds timeout)
{
    auto waiter = std::make_unique<Waiter>();
    Waiter* w = waiter.get();
    auto check = [w, handles] {
        for (const auto& handle : handles)
            if (!handle->IsCompleted())
                return;
        emit w->Done(false);
    };
    for (const auto& handle : handles) {
        if (!handle->IsCompleted())
            QObject::connect(handle.get(), &TaskHandle::Finished, w, check, Qt::QueuedConnection);
    }
    bool allDone = true;
    for (const auto& handle : handles)
        allDone = allDone && handle->IsCompleted();
    if (allDone)
        co_return true;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, w, [w] { emit w->Done(true); });
    timer.start(timeout);
    const bool timedOut = co_await qCoro(w, &Waiter::Done);
    co_return !timedOut;
}

QCoro::Task<void> WhenAllFinished(std::vector<std::shared_ptr<TaskHandle>> handles)
{
    for (const auto& handle : handles)
        if (handle && !handle->IsCompleted())
            co_await qCoro(handle.get(), &TaskHandle::Finished);
}

void SetUnhandledErrorHandler(UnhandledErrorHandler handler)
{
    std::lock_guard lock(handlerMutex);
    Handler() = std::move(handler);
}

void ReportUnhandled(const QString& context, std::exception_ptr error)
{
    UnhandledErrorHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = Handler();
    }
    if (handler)
        handler(context, error);
    else
        qCritical().noquote() << "Unhandled error in" << context << ":" << DescribeException(error);
}

namespace detail {
QCoro::Task<void> RunAndReport(QCoro::Task<void> task, QString context)
{
    try {
        co_await std::move(task);
    } catch (const OperationCanceledException&) {
    } catch (...) {
        ReportUnhandled(context, std::current_exception());
    }
}
} // namespace detail

} // namespace Tasks

#include "Tasks.moc"

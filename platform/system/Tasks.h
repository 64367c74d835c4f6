#pragma once
// Conventions for coroutines: every operation that waits returns QCoro::Task<T>; failures
// travel as exceptions through co_await. A task that nobody awaits goes through
// RunDetached(), which reports whatever escapes it.
#include "platform/system/Cancellation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <type_traits>
#include <vector>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

enum class TaskStatus
{
    Running,
    RanToCompletion,
    Canceled,
    Faulted
};

// What is known of a started task: its status and the moment it ends.
class TaskHandle : public QObject
{
    Q_OBJECT
public:
    TaskStatus Status() const { return _status; }
    bool IsCompleted() const { return _status != TaskStatus::Running; }
    std::exception_ptr Error() const { return _error; }
    void Finish(TaskStatus status, std::exception_ptr error = {});

signals:
    void Finished();

private:
    TaskStatus _status = TaskStatus::Running;
    std::exception_ptr _error;
};

namespace Tasks {

// The status that an escaped exception gives a task.
TaskStatus StatusOf(const std::exception_ptr& error);

// Awaits the task on behalf of its caller and records how it ended in the handle.
template <typename T>
QCoro::Task<T> Track(QCoro::Task<T> task, std::shared_ptr<TaskHandle> handle)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            handle->Finish(TaskStatus::RanToCompletion);
        } else {
            T result = co_await std::move(task);
            handle->Finish(TaskStatus::RanToCompletion);
            co_return result;
        }
    } catch (...) {
        auto error = std::current_exception();
        handle->Finish(StatusOf(error), error);
        std::rethrow_exception(error);
    }
}

// Waits the delay (not scaled here: callers scale their constants) or throws
// OperationCanceledException as soon as the token is cancelled.
QCoro::Task<void> Delay(std::chrono::milliseconds delay, CancellationToken token = {});

// Completes when all handles have finished or the time-out has passed; true when all
// finished. Never blocks the event loop.
QCoro::Task<bool> WhenAll(std::vector<std::shared_ptr<TaskHandle>> handles, std::chrono::milliseconds timeout);

// Completes once every handle has finished, however each ended. It resumes inside the last
// handle's Finished signal, so work queued there keeps the order in which waiters came.
QCoro::Task<void> WhenAllFinished(std::vector<std::shared_ptr<TaskHandle>> handles);

using UnhandledErrorHandler = std::function<void(const QString& context, std::exception_ptr error)>;
// Where RunDetached reports; the application installs its own ("Crash" event and log).
void SetUnhandledErrorHandler(UnhandledErrorHandler handler);
void ReportUnhandled(const QString& context, std::exception_ptr error);

namespace detail {
QCoro::Task<void> RunAndReport(QCoro::Task<void> task, QString context);
template <typename T>
QCoro::Task<void> Discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}
} // namespace detail

// Starts nothing new: the task already runs. This only makes sure what escapes it is
// reported instead of vanishing. Cancellation is not an error and is not reported.
template <typename T>
void RunDetached(QCoro::Task<T>&& task, const QString& context)
{
    if constexpr (std::is_void_v<T>)
        detail::RunAndReport(std::move(task), context);
    else
        detail::RunAndReport(detail::Discard(std::move(task)), context);
}

} // namespace Tasks

/*
 * Ties a producer's work to its holder through a status, a cancellation source and two signals.
 * Cancel only passes the request on; the status changes when the producer calls Complete, and the
 * first such call wins.
 */
#include "platform/system/AsyncActionWithProgress.h"

#include <qcoro/qcorosignal.h>

AsyncActionWithProgress::AsyncActionWithProgress() = default;
AsyncActionWithProgress::~AsyncActionWithProgress() = default;

void AsyncActionWithProgress::Cancel()
{
    if (!IsCompleted())
        _cancellation.Cancel();
}

void AsyncActionWithProgress::ReportProgress(double progress)
{
    if (IsCompleted())
        return;
    _progress = progress;
    emit ProgressChanged(progress);
}

void AsyncActionWithProgress::Complete(std::exception_ptr error)
{
    if (IsCompleted())
        return;
    // The outcome is stored before the signal, so listeners and awaiting coroutines already see
    // it.
    _error = error;
    _status = error ? Tasks::StatusOf(error) : TaskStatus::RanToCompletion;
    emit Completed();
}

QCoro::Task<void> AsyncActionWithProgress::Completion()
{
    // The holder keeps the action alive while it awaits.
    if (!IsCompleted())
        co_await qCoro(this, &AsyncActionWithProgress::Completed);
    if (_error)
        std::rethrow_exception(_error);
}

/*
 * Cancels, waits and disposes through a coroutine that holds its own copy of the task handles and
 * a weak reference to _alive, so the source may be destroyed during the wait.
 */
#include "core/CancellationTokenSource2.h"

#include "platform/system/Timing.h"

#include <algorithm>

CancellationTokenSource2::CancellationTokenSource2() = default;

CancellationTokenSource2::~CancellationTokenSource2()
{
    *_alive = false;
}

namespace {
QCoro::Task<void> WaitThenDispose(std::vector<std::shared_ptr<TaskHandle>> waited, std::weak_ptr<bool> alive,
                                  CancellationTokenSource2* source)
{
    bool allEnded = true;
    try {
        allEnded = co_await Tasks::WhenAll(waited, Timing::Scaled(CancellationTokenSource2::WAIT_FOR_TASKS));
    } catch (...) {
        co_return;
    }
    // A waited task that ended cancelled or faulted fails the wait: the source is left as is.
    if (allEnded) {
        // Reached only when the wait did not time out; after a timeout the source is disposed
        // although tasks still run.
        for (const auto& handle : waited)
            if (handle->Status() != TaskStatus::RanToCompletion)
                co_return;
    }
    auto stillAlive = alive.lock();
    if (stillAlive && *stillAlive)
        source->Dispose();
}
} // namespace

QCoro::Task<void> CancellationTokenSource2::CancelWaitAndDispose()
{
    try {
        if (!IsDisposed() && !IsCancellationRequested())
            Cancel();
    } catch (...) {
        co_return;
    }
    // Runs after Cancel, so tasks that it ended at once are dropped too; left in, they would fail
    // the wait.
    std::erase_if(_listAttachedTasks, [](const std::shared_ptr<TaskHandle>& handle) {
        return handle->Status() == TaskStatus::Canceled || handle->Status() == TaskStatus::Faulted;
    });
    co_await WaitThenDispose(_listAttachedTasks, _alive, this);
}

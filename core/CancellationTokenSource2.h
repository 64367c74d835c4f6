#pragma once
// A cancellation source that remembers the tasks started with its token, so a dialog or
// page can cancel its requests, give them a short while to end and release the source.
#include "platform/system/Cancellation.h"
#include "platform/system/Tasks.h"

#include <memory>
#include <vector>

class CancellationTokenSource2 : public CancellationTokenSource
{
public:
    // How long CancelWaitAndDispose waits for attached tasks that are still running.
    static constexpr std::chrono::seconds WAIT_FOR_TASKS{4};

    CancellationTokenSource2();
    ~CancellationTokenSource2() override;

    // Keeps track of the task and hands back a task for the caller to await (or drop).
    template <typename T>
    QCoro::Task<T> AttachTask(QCoro::Task<T>&& task)
    {
        auto handle = std::make_shared<TaskHandle>();
        _listAttachedTasks.push_back(handle);
        return Tasks::Track(std::move(task), std::move(handle));
    }
    void AttachTask(std::shared_ptr<TaskHandle> handle) { _listAttachedTasks.push_back(std::move(handle)); }

    // Cancels, drops the tasks that already ended cancelled or faulted, waits for the rest
    // at most four seconds (scaled) without blocking the event loop, then disposes. Never
    // throws. When a waited task ends cancelled or faulted, the source stays undisposed.
    QCoro::Task<void> CancelWaitAndDispose();

    const std::vector<std::shared_ptr<TaskHandle>>& AttachedTasks() const { return _listAttachedTasks; }

private:
    std::vector<std::shared_ptr<TaskHandle>> _listAttachedTasks;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

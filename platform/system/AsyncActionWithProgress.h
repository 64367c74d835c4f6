#pragma once
// A started operation without a result that reports progress and can be cancelled by
// whoever holds it. The producer runs the work and ends it with Complete(); the holder
// listens to ProgressChanged, calls Cancel(), and awaits Completion().
#include "platform/system/Cancellation.h"
#include "platform/system/Tasks.h"

#include <QObject>
#include <exception>
#include <memory>
#include <qcoro/qcorotask.h>

class AsyncActionWithProgress : public QObject
{
    Q_OBJECT
public:
    AsyncActionWithProgress();
    ~AsyncActionWithProgress() override;

    // Asks the work to stop; it ends as cancelled at its next check.
    void Cancel();
    TaskStatus Status() const { return _status; }
    bool IsCompleted() const { return _status != TaskStatus::Running; }
    // What the work failed with (a cancellation included); null while running or after success.
    std::exception_ptr Error() const { return _error; }
    // The last progress reported, 0 before any.
    double Progress() const { return _progress; }

    // Completes when the work has ended, rethrowing what it failed with. May be awaited
    // after the end as well.
    QCoro::Task<void> Completion();

    // For the producer.
    CancellationToken Token() const { return _cancellation.Token(); }
    void ReportProgress(double progress);
    void Complete(std::exception_ptr error = {});

signals:
    void ProgressChanged(double progress);
    void Completed();

private:
    CancellationTokenSource _cancellation;
    TaskStatus _status = TaskStatus::Running;
    std::exception_ptr _error;
    double _progress = 0.0;
};

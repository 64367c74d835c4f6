#pragma once
// One transfer of the background downloader, as the records and services that follow a
// download see it. The downloader implements it; tests use fakes.
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <memory>

class TaskHandle;

enum class BackgroundTransferStatus
{
    Idle,
    Running,
    PausedByApplication,
    PausedCostedNetwork,
    PausedNoNetwork,
    Completed,
    Canceled,
    Error,
    PausedSystemPolicy
};

enum class BackgroundTransferCostPolicy
{
    Default,
    UnrestrictedOnly,
    Always
};

struct BackgroundDownloadProgress
{
    quint64 BytesReceived = 0;
    // Zero while the size is not yet known.
    quint64 TotalBytesToReceive = 0;
    BackgroundTransferStatus Status = BackgroundTransferStatus::Idle;
};

class IDownloadOperation
{
public:
    virtual ~IDownloadOperation() = default;

    virtual BackgroundDownloadProgress Progress() const = 0;
    virtual QUrl RequestedUri() const = 0;
    // Full path of the file the transfer writes.
    virtual QString ResultFile() const = 0;
    virtual BackgroundTransferCostPolicy CostPolicy() const = 0;

    // Pausing a transfer that is not running, or resuming one that is, has no effect.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Cancel() = 0;
};

// A transfer and the task that completes when it ends.
struct DownloadOperationAndProgress
{
    std::shared_ptr<IDownloadOperation> Operation;
    std::shared_ptr<TaskHandle> Task;
};

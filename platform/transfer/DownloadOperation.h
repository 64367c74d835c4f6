#pragma once
// One transfer of the background downloader: an address fetched into a result file, in a
// transfer group, under a cost policy. It runs on the application's event loop over Qt
// Network, resumes by ranged requests from the bytes already in the file (guarded by the
// server's validator through If-Range), waits while its cost policy or the network holds
// it back, and retries failures of the network a few times before it is in error.
//
// Following it: StartAsync (once) or AttachAsync return a task that completes when the
// transfer completes, fails with its error, or ends as cancelled; cancelling the token
// cancels the transfer. A transfer that completes while nobody follows it stays among its
// group's current downloads (and in the journal) until it is attached once; that attach
// then completes at once. A failed transfer stays, and each attach fails at once, until it
// is cancelled or a new transfer of its group into the same file replaces it. A follower
// may name an owner: once the owner is gone it no longer counts as following, and gets no
// more progress.
#include "platform/system/Cancellation.h"
#include "platform/transfer/IDownloadOperation.h"
#include "platform/transfer/TransferJournal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;
class TransferEngine;

class DownloadOperation : public QObject,
                          public IDownloadOperation,
                          public std::enable_shared_from_this<DownloadOperation>
{
    Q_OBJECT
public:
    using ProgressHandler = std::function<void(const DownloadOperation&)>;

    BackgroundDownloadProgress Progress() const override;
    QUrl RequestedUri() const override { return _entry.RequestedUri; }
    QString ResultFile() const override { return _entry.ResultFile; }
    BackgroundTransferCostPolicy CostPolicy() const override { return _entry.CostPolicy; }
    QString TransferGroup() const { return _entry.Group; }
    QUuid Guid() const { return _entry.Guid; }

    void Pause() override;
    void Resume() override;
    void Cancel() override;

    // InvalidOperationException when already started. Fails with HttpRequestException
    // (the status when the server refused) or OperationCanceledException.
    QCoro::Task<void> StartAsync(CancellationToken cancelToken = {}, ProgressHandler progress = {},
                                 std::weak_ptr<const void> owner = {});
    QCoro::Task<void> AttachAsync(CancellationToken cancelToken = {}, ProgressHandler progress = {},
                                  std::weak_ptr<const void> owner = {});

    bool HasEnded() const;

signals:
    // At most every PROGRESS_INTERVAL while bytes arrive, and at every change of status.
    void ProgressChanged();
    void Ended();

private:
    friend class TransferEngine;

    enum class Phase
    {
        Created,
        Queued,
        Running,
        WaitingToRetry,
        PausedByApplication,
        PausedCostedNetwork,
        PausedNoNetwork,
        Completed,
        Canceled,
        Error
    };
    // Why a running request was aborted by the transfer itself.
    enum class Stop
    {
        None,
        Hold,
        Cancel,
        Restart,
        Fail
    };

    DownloadOperation(TransferEngine& engine, TransferJournalEntry entry);

    QCoro::Task<void> Follow(CancellationToken cancelToken, ProgressHandler progress,
                             std::weak_ptr<const void> owner);
    // Engine side.
    void Begin(QNetworkAccessManager& network);
    void Hold(Phase phase);
    bool IsWaiting() const;
    bool IsActive() const { return _phase == Phase::Running; }
    const TransferJournalEntry& Entry() const { return _entry; }

    void TakeHeaders();
    void TakeData();
    void Finished();
    void StopRequest(Stop reason);
    void RetryOrFail(const QString& message);
    void Fail(const QString& message, std::optional<int> httpStatus = std::nullopt);
    void Complete();
    void SetPhase(Phase phase);
    void Report(bool force);

    TransferEngine& _engine;
    TransferJournalEntry _entry;
    Phase _phase = Phase::Created;
    QFile _file;
    QPointer<QNetworkReply> _reply;
    QByteArray _buffer;
    // The server's refusal (a status that is no answer), told once the reply has ended.
    struct Refusal
    {
        int status;
        QString message;
    };
    std::optional<Refusal> _refusal;
    Stop _stop = Stop::None;
    bool _headersTaken = false;
    bool _started = false;
    qint64 _received = 0;
    qint64 _receivedAtBegin = 0;
    int _failures = 0;
    QElapsedTimer _sinceReport;
};

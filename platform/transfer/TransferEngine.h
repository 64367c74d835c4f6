#pragma once
// The one engine behind every BackgroundDownloader of the process: it knows every transfer
// (running, queued, waiting, and ended but not yet attached), keeps the journal, runs a few
// transfers at a time per host and holds back what the network conditions do not allow.
// It lives on the thread that first uses it, the UI thread; the first use reads the
// journal and resumes the transfers that had not ended.
#include "platform/transfer/DownloadOperation.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <chrono>
#include <memory>

class TransferEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_TRANSFERS_PER_HOST = 3;
    // Failures of the network in a row, each followed by a longer wait, before the
    // transfer is in error; a try that brought bytes starts the count again.
    static constexpr int MAX_RETRIES = 5;
    static constexpr std::chrono::seconds RETRY_BASE_DELAY{2};
    // A request that brings nothing for this long has failed (scaled for tests).
    static constexpr std::chrono::seconds INACTIVITY_TIMEOUT{60};
    static constexpr std::chrono::milliseconds PROGRESS_INTERVAL{100};
    static constexpr qint64 READ_BUFFER_BYTES = 1024 * 1024;

    static TransferEngine& Instance();

    std::shared_ptr<DownloadOperation> Create(const QUrl& uri, const QString& resultFile, const QString& group,
                                              BackgroundTransferCostPolicy costPolicy);
    // Not ended, or ended and not yet attached; in the order they were created.
    QList<std::shared_ptr<DownloadOperation>> CurrentDownloads(const QString& group) const;

    // Operation side. Starting replaces an ended transfer of the group into the same file.
    void Start(const std::shared_ptr<DownloadOperation>& operation);
    // The transfer leaves the engine and the journal.
    void Forget(const DownloadOperation* operation);
    void Changed();
    void Schedule();

private:
    TransferEngine();
    void ScheduleOnce();
    void SaveJournal();
    bool Allows(const DownloadOperation& operation) const;

    QString _journalPath;
    QNetworkAccessManager _network;
    QList<std::shared_ptr<DownloadOperation>> _operations;
    bool _scheduling = false;
    bool _scheduleAgain = false;
};

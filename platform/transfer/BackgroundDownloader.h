#pragma once
// Creates the application's background transfers, each into a result file the caller made,
// in a transfer group (a downloaded video's transfers run in the group named by its id)
// and under a cost policy, and finds a group's transfers again: after the caller's own
// state was lost, in a new run of the application, or after the process was killed. The
// transfers run while the application runs, in the application's process; they do not run
// while it is closed and go on when it starts again.
//
//     BackgroundDownloader downloader;
//     downloader.SetCostPolicy(BackgroundTransferCostPolicy::UnrestrictedOnly);
//     downloader.SetTransferGroup(videoId);
//     auto operation = downloader.CreateDownload(address, filePath);
//     co_await operation->StartAsync(token, [](const DownloadOperation& o) { ... o.Progress() ... });
//
// Use it from the UI thread.
#include "platform/transfer/DownloadOperation.h"

#include <QList>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class BackgroundDownloader
{
public:
    BackgroundTransferCostPolicy CostPolicy() const { return _costPolicy; }
    void SetCostPolicy(BackgroundTransferCostPolicy costPolicy) { _costPolicy = costPolicy; }
    const QString& TransferGroup() const { return _group; }
    void SetTransferGroup(QString groupName) { _group = std::move(groupName); }

    // ArgumentException unless the address is absolute HTTP or HTTPS and the file an
    // absolute path. The transfer runs once started.
    std::shared_ptr<DownloadOperation> CreateDownload(const QUrl& uri, const QString& resultFile) const;

    // The group's transfers that have not ended, and those that ended while nobody followed
    // them and were not attached since, in the order they were created.
    static QCoro::Task<QList<std::shared_ptr<DownloadOperation>>>
    GetCurrentDownloadsForTransferGroupAsync(QString groupName);

private:
    BackgroundTransferCostPolicy _costPolicy = BackgroundTransferCostPolicy::Default;
    QString _group;
};

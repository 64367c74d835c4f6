#pragma once
// The application's background transfers, found by transfer group (a downloaded video's
// transfers run in the group named by its id). A transfer belongs to its group from the
// moment the downloader creates it until it ends; the offline storage asks for a group's
// current transfers to follow them again after its own state was lost (a new service
// instance, a new run of the application). Safe to use from any thread.
#include "platform/transfer/IDownloadOperation.h"

#include <QList>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class BackgroundDownloader
{
public:
    // The transfers of the group that have not ended, in the order they were added.
    static QCoro::Task<QList<std::shared_ptr<IDownloadOperation>>>
    GetCurrentDownloadsForTransferGroupAsync(QString groupName);

    // Called by the downloader for each transfer it creates, and when the transfer ends.
    static void AddToGroup(const QString& groupName, std::shared_ptr<IDownloadOperation> operation);
    static void RemoveFromGroup(const QString& groupName,
                                const std::shared_ptr<IDownloadOperation>& operation);
};

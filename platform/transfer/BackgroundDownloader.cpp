#include "platform/transfer/BackgroundDownloader.h"

#include <QHash>
#include <QMutex>

namespace {
struct Groups
{
    QMutex mutex;
    QHash<QString, QList<std::shared_ptr<IDownloadOperation>>> byName;
};

Groups& TheGroups()
{
    static Groups groups;
    return groups;
}

bool HasEnded(const IDownloadOperation& operation)
{
    switch (operation.Progress().Status) {
    case BackgroundTransferStatus::Completed:
    case BackgroundTransferStatus::Canceled:
    case BackgroundTransferStatus::Error:
        return true;
    default:
        return false;
    }
}
} // namespace

QCoro::Task<QList<std::shared_ptr<IDownloadOperation>>>
BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QString groupName)
{
    QList<std::shared_ptr<IDownloadOperation>> current;
    {
        Groups& groups = TheGroups();
        QMutexLocker lock(&groups.mutex);
        const auto it = groups.byName.constFind(groupName);
        if (it != groups.byName.constEnd())
            for (const auto& operation : *it)
                if (!HasEnded(*operation))
                    current.append(operation);
    }
    co_return current;
}

void BackgroundDownloader::AddToGroup(const QString& groupName, std::shared_ptr<IDownloadOperation> operation)
{
    if (!operation)
        return;
    Groups& groups = TheGroups();
    QMutexLocker lock(&groups.mutex);
    auto& group = groups.byName[groupName];
    if (!group.contains(operation))
        group.append(std::move(operation));
}

void BackgroundDownloader::RemoveFromGroup(const QString& groupName,
                                           const std::shared_ptr<IDownloadOperation>& operation)
{
    Groups& groups = TheGroups();
    QMutexLocker lock(&groups.mutex);
    const auto it = groups.byName.find(groupName);
    if (it == groups.byName.end())
        return;
    it->removeAll(operation);
    if (it->isEmpty())
        groups.byName.erase(it);
}

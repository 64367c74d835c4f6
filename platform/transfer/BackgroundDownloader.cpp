#include "platform/transfer/BackgroundDownloader.h"

#include "platform/system/Errors.h"
#include "platform/transfer/TransferEngine.h"

#include <QDir>

std::shared_ptr<DownloadOperation> BackgroundDownloader::CreateDownload(const QUrl& uri,
                                                                        const QString& resultFile) const
{
    const QString scheme = uri.scheme().toLower();
    if (!uri.isValid() || uri.isRelative() || uri.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw ArgumentException(QStringLiteral("The address %1 cannot be downloaded.").arg(uri.toDisplayString()),
                                QStringLiteral("uri"));
    if (resultFile.isEmpty() || QDir::isRelativePath(resultFile))
        throw ArgumentException(QStringLiteral("The result file must be an absolute path."),
                                QStringLiteral("resultFile"));
    return TransferEngine::Instance().Create(uri, resultFile, _group, _costPolicy);
}

QCoro::Task<QList<std::shared_ptr<DownloadOperation>>>
BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(QString groupName)
{
    co_return TransferEngine::Instance().CurrentDownloads(groupName);
}

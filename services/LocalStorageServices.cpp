#include "services/LocalStorageServices.h"

#include "platform/storage/ApplicationData.h"
#include "platform/transfer/BackgroundDownloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Creates the file empty when it is missing, leaving an existing one as it is.
bool CreateIfMissing(const QString& path)
{
    if (QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    // Another writer may have made it in between.
    return QFileInfo(path).isFile();
}

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QCoro::Task<void> ReattachUserFolder(QString userFolder)
{
    QDir user(userFolder);
    if (!user.mkpath(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME)) {
        qWarning("Cannot open the downloads folder of %s", qPrintable(userFolder));
        co_return;
    }
    const QString list = QDir(user.filePath(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME))
                             .filePath(LocalStorageServices::DOWNLOADS_LIST_FILE_NAME);
    if (!CreateIfMissing(list)) {
        qWarning("Cannot open the downloads list %s", qPrintable(list));
        co_return;
    }
    for (const QString& line : ReadLines(list)) {
        if (line.trimmed().isEmpty())
            continue;
        try {
            // A transfer of this downloader stays with the process that runs it, so finding
            // the group's transfers is all that attaching them takes; they run on untouched,
            // and their progress is followed once the user's listing reattaches them.
            const auto operations =
                co_await BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(line);
            if (!operations.isEmpty())
                qInfo("Downloads of %s still running: %lld", qPrintable(line), qlonglong(operations.size()));
        } catch (const std::exception& error) {
            qWarning("Cannot reattach the downloads of %s: %s", qPrintable(line), error.what());
        }
    }
}

} // namespace

LocalStorageServices::LocalStorageServices(QString username,
                                           std::shared_ptr<LocalCacheService> localCacheService)
    : _username(std::move(username)), _localCacheService(std::move(localCacheService))
{
}

QCoro::Task<void> LocalStorageServices::ReattachAllDownloadsForAllUsers()
{
    QStringList userFolders;
    try {
        const QDir local(ApplicationData::Current().LocalFolder());
        for (const QFileInfo& folder : local.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            userFolders.append(folder.absoluteFilePath());
    } catch (const std::exception& error) {
        qWarning("Cannot list the user folders: %s", error.what());
        co_return;
    }
    for (const QString& folder : userFolders) {
        try {
            co_await ReattachUserFolder(folder);
        } catch (const std::exception& error) {
            qWarning("Cannot reattach the downloads in %s: %s", qPrintable(folder), error.what());
        }
    }
}

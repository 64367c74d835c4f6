/*
 * Resolves the application's folders under the user's standard locations and creates them on
 * demand. The local folder and settings path are fixed at construction, while the temporary folder
 * is worked out on each call and checked before its path is returned. The start-up clean-up goes
 * through that same check before it deletes anything.
 */
#include "platform/storage/ApplicationData.h"

#include "platform/system/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

ApplicationData& ApplicationData::Current()
{
    static ApplicationData current(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                       QLatin1Char('/') + QLatin1String(FOLDER_NAME),
                                   QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                       QLatin1Char('/') + QLatin1String(FOLDER_NAME) + QLatin1Char('/') +
                                       QLatin1String(SETTINGS_FILE_NAME));
    return current;
}

// The settings object is built from the member, not the moved-from parameter; this relies on
// _settingsFilePath being declared before _localSettings.
ApplicationData::ApplicationData(QString localFolder, QString settingsFilePath)
    : _localFolder(std::move(localFolder)), _settingsFilePath(std::move(settingsFilePath)),
      _localSettings(std::make_unique<::LocalSettings>(_settingsFilePath))
{
}

QString ApplicationData::LocalFolder() const
{
    if (!QDir().mkpath(_localFolder))
        throw InvalidOperationException(
            QStringLiteral("Could not create the local folder %1").arg(_localFolder));
    return _localFolder;
}

::LocalSettings& ApplicationData::LocalSettings()
{
    return *_localSettings;
}

QString ApplicationData::TemporaryFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QLatin1Char('/') + QLatin1String(FOLDER_NAME) + QLatin1Char('/') +
                           QLatin1String(TEMPORARY_FOLDER_NAME);
    const QByteArray name = QFile::encodeName(folder);
    // Only the parent is made with mkpath. The last folder is made by mkdir, so it is private from
    // the moment it exists.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        throw IOException(QStringLiteral("Could not create the folder of %1").arg(folder));
    // EEXIST may also mean a file or a link of that name, which the next check sorts out.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        throw IOException(QStringLiteral("Could not create the temporary folder %1").arg(folder));
    struct stat status{};
    // lstat looks at the entry itself, so a link fails the S_ISDIR test even when it points to a
    // folder.
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        throw IOException(QStringLiteral("The temporary folder %1 is not a folder of this user").arg(folder));
    // Narrows a folder that already existed with wider rights, for example 0755.
    if ((status.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        throw IOException(QStringLiteral("Could not make the temporary folder %1 private").arg(folder));
    return folder;
}

void ApplicationData::RemoveOldTemporaryFiles(std::chrono::hours age)
{
    QString folder;
    try {
        folder = TemporaryFolder();
    } catch (const std::exception& error) {
        // Clean-up is optional, so a failure here must not stop the start-up.
        qWarning("Old temporary files are kept: %s", error.what());
        return;
    }
    // With the default age of 24 hours this is 86400 seconds before now.
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-std::chrono::seconds(age).count());
    // The iterator does not descend, so subfolders and their contents stay.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (files.hasNext()) {
        files.next();
        const QFileInfo file = files.fileInfo();
        if (file.lastModified() < limit && !QFile::remove(file.filePath()))
            qWarning("An old temporary file could not be removed: %s", qPrintable(file.fileName()));
    }
}

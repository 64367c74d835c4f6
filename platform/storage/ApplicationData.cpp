#include "platform/storage/ApplicationData.h"

#include "platform/system/Errors.h"

#include <QDir>
#include <QStandardPaths>

ApplicationData& ApplicationData::Current()
{
    static ApplicationData current(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                       QLatin1Char('/') + QLatin1String(FOLDER_NAME),
                                   QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                       QLatin1Char('/') + QLatin1String(FOLDER_NAME) + QLatin1Char('/') +
                                       QLatin1String(SETTINGS_FILE_NAME));
    return current;
}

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

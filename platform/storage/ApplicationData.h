#pragma once
// The application's own data places under the user's XDG folders: the local folder
// ($XDG_DATA_HOME/pemberlux) for per-user files, and the local settings container
// ($XDG_CONFIG_HOME/pemberlux/settings.json).
#include "platform/storage/LocalSettings.h"

#include <QString>
#include <memory>

class ApplicationData
{
public:
    // The instance over the current user's folders, made on first use.
    static ApplicationData& Current();

    // Over folders of the caller's choosing (tests).
    ApplicationData(QString localFolder, QString settingsFilePath);
    ApplicationData(const ApplicationData&) = delete;
    ApplicationData& operator=(const ApplicationData&) = delete;

    // Created when missing.
    QString LocalFolder() const;
    ::LocalSettings& LocalSettings();

    static constexpr const char* FOLDER_NAME = "pemberlux";
    static constexpr const char* SETTINGS_FILE_NAME = "settings.json";

private:
    QString _localFolder;
    QString _settingsFilePath;
    std::unique_ptr<::LocalSettings> _localSettings;
};

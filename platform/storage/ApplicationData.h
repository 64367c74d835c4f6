#pragma once
// The application's own data places under the user's XDG folders: the local folder
// ($XDG_DATA_HOME/pemberlux) for per-user files, the local settings container
// ($XDG_CONFIG_HOME/pemberlux/settings.json) and the temporary folder
// ($XDG_CACHE_HOME/pemberlux/temp) for files handed to other programs.
#include "platform/storage/LocalSettings.h"

#include <QString>
#include <chrono>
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

    // Created when missing, readable by the user alone: what is downloaded there is opened
    // by other programs, and a folder others can write would let them swap a file in.
    // IOException when it cannot be made so (a link, another user's folder).
    static QString TemporaryFolder();
    // The files of the temporary folder last changed longer ago than `age`; run at start-up,
    // when no program still has one open from an earlier run. Failures are logged.
    static void RemoveOldTemporaryFiles(std::chrono::hours age = TEMPORARY_FILE_AGE);

    static constexpr const char* FOLDER_NAME = "pemberlux";
    static constexpr const char* TEMPORARY_FOLDER_NAME = "temp";
    static constexpr std::chrono::hours TEMPORARY_FILE_AGE{24};
    static constexpr const char* SETTINGS_FILE_NAME = "settings.json";

private:
    QString _localFolder;
    QString _settingsFilePath;
    std::unique_ptr<::LocalSettings> _localSettings;
};

#pragma once
#include <QString>
#include <QUrl>

class TelemetryOptions
{
public:
    static constexpr const char* DEFAULT_ENDPOINT = "https://dc.services.visualstudio.com/v2/track";

    // Empty: events are kept on disk and nothing is sent until a key is set.
    QString InstrumentationKey;
    QUrl EndpointAddress = QUrl(QString::fromLatin1(DEFAULT_ENDPOINT));
    // Empty: the default file in the user's cache folder.
    QString StorageFilePath;
    // Operating system, Qt version and the machine's hashed id on every event.
    bool CollectDeviceMetadata = true;
    // The id of this run on every event.
    bool CollectSession = true;
};

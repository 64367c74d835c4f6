#pragma once
// The signed-in user's uploads to the region's upload endpoint.
#include "rest/UploadApis.h"

#include <QLatin1String>

class Settings;

class UploadServices
{
public:
    static constexpr QLatin1String VIDEOS_UPLOAD_FOLDER_NAME{"VideosUpload"};
    static constexpr QLatin1String UPLOADS_LIST_FILE_NAME{"UploadsList.txt"};
    static constexpr QLatin1String PEMBERLUX_RECORDING_FOLDERNAME{"Pemberlux Recordings"};

    // Fails when the settings' region has no upload address.
    explicit UploadServices(Settings& settings);

    const QString& EndpointText() const { return _endpointText; }

private:
    QString _endpointText;
    UploadApis _uploadApis;
};

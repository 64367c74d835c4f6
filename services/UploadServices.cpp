#include "services/UploadServices.h"

#include "core/Config.h"
#include "core/Settings.h"

UploadServices::UploadServices(Settings& settings)
    : _endpointText(Config::ForRegion(Config::UploadApiUrls(), settings.Region())), _uploadApis(_endpointText)
{
}

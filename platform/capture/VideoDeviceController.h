#pragma once
// The image settings of one camera. A setting the camera lacks has a control whose
// capabilities say it is not supported.
#include "platform/capture/MediaDeviceControl.h"

#include <memory>

class VideoDeviceController
{
public:
    VideoDeviceController();
    VideoDeviceController(std::unique_ptr<MediaDeviceControl> brightness, std::unique_ptr<MediaDeviceControl> contrast,
                          std::unique_ptr<MediaDeviceControl> whiteBalance);
    ~VideoDeviceController();

    MediaDeviceControl& Brightness() const { return *_brightness; }
    MediaDeviceControl& Contrast() const { return *_contrast; }
    MediaDeviceControl& WhiteBalance() const { return *_whiteBalance; }

private:
    std::unique_ptr<MediaDeviceControl> _brightness;
    std::unique_ptr<MediaDeviceControl> _contrast;
    std::unique_ptr<MediaDeviceControl> _whiteBalance;
};

/*
 * Gathers the controls of a camera's image settings and replaces each null one with an
 * AbsentMediaDeviceControl, which is why the accessors can dereference their pointers without a
 * check.
 */
#include "platform/capture/VideoDeviceController.h"

namespace {
std::unique_ptr<MediaDeviceControl> OrAbsent(std::unique_ptr<MediaDeviceControl> control)
{
    if (control)
        return control;
    return std::make_unique<AbsentMediaDeviceControl>();
}
} // namespace

// Three nulls go through the same replacement, giving a controller whose settings are absent.
VideoDeviceController::VideoDeviceController() : VideoDeviceController(nullptr, nullptr, nullptr) {}

VideoDeviceController::VideoDeviceController(std::unique_ptr<MediaDeviceControl> brightness,
                                             std::unique_ptr<MediaDeviceControl> contrast,
                                             std::unique_ptr<MediaDeviceControl> whiteBalance)
    : _brightness(OrAbsent(std::move(brightness))), _contrast(OrAbsent(std::move(contrast))),
      _whiteBalance(OrAbsent(std::move(whiteBalance)))
{
}

VideoDeviceController::~VideoDeviceController() = default;

/*
 * Routes camera listing and creation through one process-wide backend, so a replacement set
 * beforehand serves both. The static entry points of DeviceInformation and MediaCapture look the
 * backend up at each call. A new preview rotation is stored before its signal goes out, so
 * listeners read the new value.
 */
#include "platform/capture/CaptureBackend.h"

#include "platform/capture/MediaCapture.h"
#include "platform/capture/QtMediaCapture.h"

#include <QMediaDevices>

namespace {

class QtCaptureBackend : public CaptureBackend
{
public:
    QCoro::Task<std::optional<QList<DeviceInformation>>> FindAllAsync(DeviceClass) override
    {
        // The device class goes unused, as video capture is its only value; without cameras the
        // result is an empty list, not nullopt.
        QList<DeviceInformation> devices;
        for (const QCameraDevice& camera : QMediaDevices::videoInputs())
            devices.append({QString::fromUtf8(camera.id()), camera.description(), camera.isDefault()});
        co_return devices;
    }
    std::unique_ptr<MediaCapture> CreateMediaCapture() override { return std::make_unique<QtMediaCapture>(); }
};

// Not owned: a backend set here must stay alive until another, or null, takes its place.
CaptureBackend* g_current = nullptr;

} // namespace

CaptureBackend& CaptureBackend::Current()
{
    static QtCaptureBackend system;
    return g_current ? *g_current : system;
}

void CaptureBackend::SetCurrent(CaptureBackend* backend)
{
    g_current = backend;
}

QCoro::Task<std::optional<QList<DeviceInformation>>> DeviceInformation::FindAllAsync(DeviceClass deviceClass)
{
    return CaptureBackend::Current().FindAllAsync(deviceClass);
}

std::unique_ptr<MediaCapture> MediaCapture::Create()
{
    return CaptureBackend::Current().CreateMediaCapture();
}

void MediaCapture::SetPreviewRotation(VideoRotation rotation)
{
    _previewRotation = rotation;
    emit PreviewRotationChanged();
}

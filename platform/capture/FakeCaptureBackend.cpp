/*
 * Simulates cameras in memory: the backend holds a list of device descriptions, and its captures
 * act out opening, preview and recording against them. A capture keeps the id of its device and
 * looks the device up again when needed, so a test can change the failure flags between two calls.
 * Image settings are reached the same way and write straight into the device entry. Formats,
 * preview and recording need a successful initialisation first. The backend must outlive its
 * captures, which hold a reference to it and log even their own destruction.
 */
#include "platform/capture/FakeCaptureBackend.h"

#include "platform/system/Errors.h"

#include <QFile>
#include <QVideoSink>
#include <qcoro/qcorosignal.h>

namespace {

// A control over a setting of a fake device, found again by id so a released camera's
// settings stay with the device.
class FakeDeviceControl : public MediaDeviceControl
{
public:
    using Select = std::optional<FakeControl> FakeCameraDevice::*;
    // The member pointer picks which optional setting of the device this control serves, so one
    // class covers brightness, contrast and white balance.
    FakeDeviceControl(FakeCaptureBackend& backend, QString id, Select select)
        : _backend(backend), _id(std::move(id)), _select(select)
    {
    }
    MediaDeviceControlCapabilities Capabilities() const override
    {
        const FakeControl* control = Control();
        if (!control)
            return {};
        // The fifth field is the default value, and a fake setting reports its minimum there. A
        // range of 10 to 50 gives a default of 10, whatever Value holds.
        return {true, control->Min, control->Max, control->Step, control->Min, control->AutoModeSupported};
    }
    bool TrySetAuto(bool value) override
    {
        FakeControl* control = Control();
        if (!control || !control->AutoModeSupported)
            return false;
        control->Auto = value;
        return true;
    }
    bool TryGetAuto(bool& value) const override
    {
        const FakeControl* control = Control();
        if (!control || !control->AutoModeSupported)
            return false;
        value = control->Auto;
        return true;
    }
    bool TryGetValue(double& value) const override
    {
        const FakeControl* control = Control();
        if (!control)
            return false;
        value = control->Value;
        return true;
    }
    bool TrySetValue(double value) override
    {
        FakeControl* control = Control();
        // A value outside the range is refused and the old one stays; nothing is clamped. With a
        // range of 0 to 10, both 0 and 10 are accepted and 11 returns false. Step is not checked,
        // and the auto flag is left as it was.
        if (!control || value < control->Min || value > control->Max)
            return false;
        control->Value = value;
        return true;
    }

private:
    // Null when the device has left the list or lacks this setting, which the callers turn into
    // false or an unsupported capability. The pointer leads into the backend's list, so it is
    // fetched anew for each call and must not be kept across a change of Devices.
    FakeControl* Control() const
    {
        FakeCameraDevice* device = _backend.Device(_id);
        if (!device || !(device->*_select))
            return nullptr;
        return &*(device->*_select);
    }
    FakeCaptureBackend& _backend;
    QString _id;
    Select _select;
};

} // namespace

FakeCameraDevice FakeCameraDevice::WithHeights(const QString& id, const QList<int>& heights)
{
    FakeCameraDevice device;
    device.Information = {id, id, false};
    // Integer division rounds the width down: 1080 gives 1920, 480 gives 853. The order of the
    // heights matters, because the first format becomes the current one at initialisation.
    for (int height : heights)
        device.Formats.append({height * 16 / 9, height, QStringLiteral("YUYV"), 30});
    return device;
}

QCoro::Task<std::optional<QList<DeviceInformation>>> FakeCaptureBackend::FindAllAsync(DeviceClass)
{
    // No value means the list could not be read, which callers can tell apart from an empty list
    // of devices.
    if (ListMissing)
        co_return std::nullopt;
    QList<DeviceInformation> list;
    for (const FakeCameraDevice& device : Devices)
        list.append(device.Information);
    co_return list;
}

std::unique_ptr<MediaCapture> FakeCaptureBackend::CreateMediaCapture()
{
    auto capture = std::make_unique<FakeMediaCapture>(*this);
    // The caller owns the capture. The backend keeps a QPointer, which turns null when the capture
    // is destroyed, while the entry stays and still counts as created.
    _captures.append(capture.get());
    return capture;
}

int FakeCaptureBackend::LiveCaptures() const
{
    int live = 0;
    for (const auto& capture : _captures)
        live += capture ? 1 : 0;
    return live;
}

FakeMediaCapture* FakeCaptureBackend::LastCapture() const
{
    // Null also when the newest capture is already destroyed, even if an older one is still alive.
    return _captures.isEmpty() ? nullptr : _captures.last().data();
}

FakeCameraDevice* FakeCaptureBackend::Device(const QString& id)
{
    // Ids match without regard to case, and the first match wins if two devices share an id.
    for (FakeCameraDevice& device : Devices)
        if (device.Information.Id.compare(id, Qt::CaseInsensitive) == 0)
            return &device;
    return nullptr;
}

FakeMediaCapture::FakeMediaCapture(FakeCaptureBackend& backend)
    : _backend(backend), _controller(std::make_unique<::VideoDeviceController>())
{
}

FakeMediaCapture::~FakeMediaCapture()
{
    _backend.Log.append(QStringLiteral("release"));
}

FakeCameraDevice* FakeMediaCapture::Device() const
{
    return _backend.Device(_settings.VideoDeviceId);
}

QCoro::Task<void> FakeMediaCapture::InitializeAsync(MediaCaptureInitializationSettings settings)
{
    QPointer<FakeMediaCapture> self(this);
    // The capture may be destroyed during the wait below. This local reference lives in the
    // coroutine, so the backend can be reached afterwards without touching a member.
    FakeCaptureBackend& backend = _backend;
    if (backend.HoldInitialization)
        co_await qCoro(&backend, &FakeCaptureBackend::InitializationReleased);
    // Must come before the first use of a member, since the capture may be gone once the wait
    // ends.
    if (!self)
        throw InvalidOperationException(QStringLiteral("The camera was released."));
    FakeCameraDevice* device = nullptr;
    if (settings.VideoDeviceId.isEmpty())
        device = backend.Devices.isEmpty() ? nullptr : &backend.Devices.first();
    else
        device = backend.Device(settings.VideoDeviceId);
    if (!device)
        throw InvalidOperationException(QStringLiteral("No video capture device was found."));
    const QString id = device->Information.Id;
    // Logged before the failure flags are looked at, so a refused or failed opening shows up in
    // the log too. The id is the device's own spelling, not the one asked for.
    backend.Log.append(QStringLiteral("init ") + id);
    if (device->AccessDenied)
        throw UnauthorizedAccessException(QStringLiteral("Access to the camera was denied."));
    if (device->InitializeFails)
        throw InvalidOperationException(QStringLiteral("The camera did not open."));
    _settings.VideoDeviceId = id;
    _settings.CameraSoundRequiredForRegion = device->CameraSoundRequired;
    _controller = std::make_unique<::VideoDeviceController>(
        std::make_unique<FakeDeviceControl>(backend, id, &FakeCameraDevice::Brightness),
        std::make_unique<FakeDeviceControl>(backend, id, &FakeCameraDevice::Contrast),
        std::make_unique<FakeDeviceControl>(backend, id, &FakeCameraDevice::WhiteBalance));
    // The first format is current until another is set; a device without formats yields a
    // default-constructed one.
    _format = device->Formats.value(0);
    _initialized = true;
}

QList<VideoEncodingProperties> FakeMediaCapture::GetAvailableMediaStreamProperties(MediaStreamType) const
{
    const FakeCameraDevice* device = Device();
    return _initialized && device ? device->Formats : QList<VideoEncodingProperties>();
}

QCoro::Task<void> FakeMediaCapture::SetMediaStreamPropertiesAsync(MediaStreamType type, VideoEncodingProperties properties)
{
    if (!_initialized)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    if (Recording())
        throw InvalidOperationException(QStringLiteral("The format cannot change while recording."));
    // One format serves both streams, so the type only changes the log text. The format is stored
    // without comparing it with the device's list.
    _format = properties;
    _backend.Log.append(QStringLiteral("format %1 %2")
                            .arg(type == MediaStreamType::VideoPreview ? QStringLiteral("preview") : QStringLiteral("record"))
                            .arg(properties.Height));
    co_return;
}

VideoEncodingProperties FakeMediaCapture::GetMediaStreamProperties(MediaStreamType) const
{
    return _format;
}

QCoro::Task<void> FakeMediaCapture::StartPreviewAsync()
{
    if (!_initialized)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    // Looked up at the time of the call, so PreviewFails takes effect even when set after
    // initialisation.
    const FakeCameraDevice* device = Device();
    if (!device || device->PreviewFails)
        throw InvalidOperationException(QStringLiteral("The preview did not start: the device is busy."));
    _previewing = true;
    _backend.Log.append(QStringLiteral("preview"));
    co_return;
}

QCoro::Task<void> FakeMediaCapture::StopPreviewAsync()
{
    if (!_initialized)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    _previewing = false;
    _backend.Log.append(QStringLiteral("stop preview"));
    co_return;
}

QCoro::Task<void> FakeMediaCapture::StartRecordToStorageFileAsync(MediaEncodingProfile, QString path)
{
    if (!_initialized)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    const FakeCameraDevice* device = Device();
    if (!device || device->RecordFails)
        throw InvalidOperationException(QStringLiteral("The recording did not start."));
    if (!QFile::exists(path))
        throw InvalidOperationException(QStringLiteral("The recording's file does not exist."));
    // A path that is not empty is what marks a recording as running; Recording() tests nothing
    // else.
    _recordPath = path;
    _backend.Log.append(QStringLiteral("record ") + path);
    co_return;
}

QCoro::Task<void> FakeMediaCapture::StopRecordAsync()
{
    if (!_initialized)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    if (_recordPath.isEmpty())
        throw InvalidOperationException(QStringLiteral("No recording runs."));
    QFile file(_recordPath);
    // Replaces the file's content with a short fixed text, so a test finds a file that is not
    // empty where the recording should be.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("fake recording");
    _recordPath.clear();
    _backend.Log.append(QStringLiteral("stop record"));
    co_return;
}

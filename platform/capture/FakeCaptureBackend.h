#pragma once
// Cameras for page tests, in process: each described by its formats, image settings and the
// ways it fails. The backend keeps what was done to its cameras, so a test can check it.
//
//     FakeCaptureBackend cameras;
//     cameras.Devices = {FakeCameraDevice::WithHeights("front", {1080, 480})};
//     CaptureBackend::SetCurrent(&cameras);
#include "platform/capture/CaptureBackend.h"
#include "platform/capture/MediaCapture.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVideoSink>
#include <map>

struct FakeControl
{
    double Min = 0;
    double Max = 0;
    double Step = 1;
    double Value = 0;
    bool AutoModeSupported = false;
    bool Auto = true;
};

struct FakeCameraDevice
{
    DeviceInformation Information;
    QList<VideoEncodingProperties> Formats;
    std::optional<FakeControl> Brightness;
    std::optional<FakeControl> Contrast;
    std::optional<FakeControl> WhiteBalance;
    bool AccessDenied = false;
    bool InitializeFails = false;
    bool PreviewFails = false;
    bool RecordFails = false;
    bool CameraSoundRequired = false;

    static FakeCameraDevice WithHeights(const QString& id, const QList<int>& heights);
};

class FakeMediaCapture;

class FakeCaptureBackend : public QObject, public CaptureBackend
{
    Q_OBJECT
public:
    QList<FakeCameraDevice> Devices;
    // The device list cannot be read.
    bool ListMissing = false;
    // Each initialisation waits until ReleaseInitialization().
    bool HoldInitialization = false;

    QCoro::Task<std::optional<QList<DeviceInformation>>> FindAllAsync(DeviceClass deviceClass) override;
    std::unique_ptr<MediaCapture> CreateMediaCapture() override;

    void ReleaseInitialization() { emit InitializationReleased(); }

    // The cameras made and not yet destroyed; the last one made.
    int LiveCaptures() const;
    FakeMediaCapture* LastCapture() const;
    int CapturesCreated() const { return int(_captures.size()); }
    // Everything the cameras were asked to do, in order ("init front", "format 480", "preview",
    // "record <path>", "stop record", "stop preview", "release").
    QStringList Log;
    // The current values of the image settings, by device id.
    FakeCameraDevice* Device(const QString& id);

signals:
    void InitializationReleased();

private:
    QList<QPointer<FakeMediaCapture>> _captures;
};

class FakeMediaCapture : public MediaCapture
{
    Q_OBJECT
public:
    explicit FakeMediaCapture(FakeCaptureBackend& backend);
    ~FakeMediaCapture() override;

    QCoro::Task<void> InitializeAsync(MediaCaptureInitializationSettings settings) override;
    ::MediaCaptureSettings MediaCaptureSettings() const override { return _settings; }
    ::VideoDeviceController& VideoDeviceController() override { return *_controller; }
    QList<VideoEncodingProperties> GetAvailableMediaStreamProperties(MediaStreamType type) const override;
    QCoro::Task<void> SetMediaStreamPropertiesAsync(MediaStreamType type, VideoEncodingProperties properties) override;
    VideoEncodingProperties GetMediaStreamProperties(MediaStreamType type) const override;
    QCoro::Task<void> StartPreviewAsync() override;
    QCoro::Task<void> StopPreviewAsync() override;
    void SetPreviewSink(QVideoSink* sink) override { _sink = sink; }
    QCoro::Task<void> StartRecordToStorageFileAsync(MediaEncodingProfile profile, QString path) override;
    QCoro::Task<void> StopRecordAsync() override;

    bool Previewing() const { return _previewing; }
    bool Recording() const { return !_recordPath.isEmpty(); }
    QString DeviceId() const { return _settings.VideoDeviceId; }
    QVideoSink* PreviewSink() const { return _sink; }

    // What a camera raises by itself.
    void RaiseFailed(const QString& message) { Failed.Invoke(this, MediaCaptureFailedEventArgs{message, 1}); }
    void RaiseRecordLimitationExceeded() { RecordLimitationExceeded.Invoke(this); }

private:
    FakeCameraDevice* Device() const;

    FakeCaptureBackend& _backend;
    ::MediaCaptureSettings _settings;
    std::unique_ptr<::VideoDeviceController> _controller;
    VideoEncodingProperties _format;
    bool _initialized = false;
    bool _previewing = false;
    QString _recordPath;
    QPointer<QVideoSink> _sink;
};

#pragma once
// A camera opened for preview and recording. Made by the capture backend (CaptureBackend):
// the real one runs Qt Multimedia's camera, the fake one serves page tests. Every operation
// that waits fails by throwing: UnauthorizedAccessException when the system refuses the
// camera, InvalidOperationException for the rest. Destroying it releases the camera and ends
// a recording into its file.
#include "platform/capture/CaptureTypes.h"
#include "platform/capture/VideoDeviceController.h"
#include "platform/ui/Event.h"

#include <QObject>
#include <memory>
#include <qcoro/qcorotask.h>

class QVideoSink;

class MediaCapture : public QObject
{
    Q_OBJECT
public:
    explicit MediaCapture(QObject* parent = nullptr) : QObject(parent) {}
    ~MediaCapture() override = default;

    // A camera from the backend in use.
    static std::unique_ptr<MediaCapture> Create();

    virtual QCoro::Task<void> InitializeAsync(MediaCaptureInitializationSettings settings) = 0;
    virtual ::MediaCaptureSettings MediaCaptureSettings() const = 0;
    virtual ::VideoDeviceController& VideoDeviceController() = 0;

    // The formats the camera offers, in its own order; one format serves both streams.
    virtual QList<VideoEncodingProperties> GetAvailableMediaStreamProperties(MediaStreamType type) const = 0;
    virtual QCoro::Task<void> SetMediaStreamPropertiesAsync(MediaStreamType type,
                                                            VideoEncodingProperties properties) = 0;
    virtual VideoEncodingProperties GetMediaStreamProperties(MediaStreamType type) const = 0;

    // Done when the first frame has arrived.
    virtual QCoro::Task<void> StartPreviewAsync() = 0;
    virtual QCoro::Task<void> StopPreviewAsync() = 0;
    // Where the preview's frames go; none drops them.
    virtual void SetPreviewSink(QVideoSink* sink) = 0;

    // Into an existing file; done once the recording runs. Stopping is done once the file
    // is complete.
    virtual QCoro::Task<void> StartRecordToStorageFileAsync(MediaEncodingProfile profile, QString path) = 0;
    virtual QCoro::Task<void> StopRecordAsync() = 0;

    VideoRotation GetPreviewRotation() const { return _previewRotation; }
    void SetPreviewRotation(VideoRotation rotation);
    VideoRotation GetRecordRotation() const { return _recordRotation; }
    void SetRecordRotation(VideoRotation rotation) { _recordRotation = rotation; }

    // The camera failed while it ran (lost, or its pipeline broke).
    Event<MediaCapture*, const MediaCaptureFailedEventArgs&> Failed;
    // A recording hit a limit of the system (the disk or the file system is full).
    Event<MediaCapture*> RecordLimitationExceeded;

signals:
    void PreviewRotationChanged();

private:
    VideoRotation _previewRotation = VideoRotation::None;
    VideoRotation _recordRotation = VideoRotation::None;
};

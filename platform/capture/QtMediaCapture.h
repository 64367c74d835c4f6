#pragma once
// The system's camera through Qt Multimedia: QCamera and QMediaRecorder in one capture
// session, the preview's frames passed on to the sink given, and the image settings on the
// camera's V4L2 node.
#include "platform/capture/MediaCapture.h"

#include <QCameraDevice>
#include <QMediaRecorder>
#include <QPointer>
#include <memory>

class QAudioInput;
class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
#include <QVideoSink>
class V4l2Camera;

// What a waiting operation of the camera learns: how it ended, or that the camera went away.
class CaptureWaiter : public QObject
{
    Q_OBJECT
public:
    bool Finished = false;
    bool Succeeded = false;
    bool Released = false;
    QString Message;
    void Finish(bool succeeded, const QString& message = {});
signals:
    void Done();
};

class QtMediaCapture : public MediaCapture
{
    Q_OBJECT
public:
    explicit QtMediaCapture(QObject* parent = nullptr);
    ~QtMediaCapture() override;

    QCoro::Task<void> InitializeAsync(MediaCaptureInitializationSettings settings) override;
    ::MediaCaptureSettings MediaCaptureSettings() const override { return _settings; }
    ::VideoDeviceController& VideoDeviceController() override { return *_controller; }
    QList<VideoEncodingProperties> GetAvailableMediaStreamProperties(MediaStreamType type) const override;
    QCoro::Task<void> SetMediaStreamPropertiesAsync(MediaStreamType type, VideoEncodingProperties properties) override;
    VideoEncodingProperties GetMediaStreamProperties(MediaStreamType type) const override;
    QCoro::Task<void> StartPreviewAsync() override;
    QCoro::Task<void> StopPreviewAsync() override;
    void SetPreviewSink(QVideoSink* sink) override;
    QCoro::Task<void> StartRecordToStorageFileAsync(MediaEncodingProfile profile, QString path) override;
    QCoro::Task<void> StopRecordAsync() override;

    // How long a start or a stop may take before it counts as failed (scaled by Timing).
    static constexpr int WAIT_SECONDS = 60;
    static constexpr int START_ATTEMPTS = 2;

private:
    enum class Step
    {
        None,
        StartingPreview,
        StartingRecord,
        StoppingRecord
    };
    // Waits for the step to end; throws when it failed, timed out or the camera went away.
    QCoro::Task<void> Await(std::shared_ptr<CaptureWaiter> waiter, QString what);
    std::shared_ptr<CaptureWaiter> Begin(Step step);
    void End(bool succeeded, const QString& message = {});
    // Whether the preview or a recording runs.
    bool Running() const;
    void OnFrame(const QVideoFrame& frame);
    void OnCameraError(const QString& message);
    void OnRecorderError(QMediaRecorder::Error error, const QString& message);
    void OnRecorderState(QMediaRecorder::RecorderState state);
    static VideoEncodingProperties Describe(const QCameraFormat& format);

    ::MediaCaptureSettings _settings;
    QCameraDevice _device;
    std::unique_ptr<QCamera> _camera;
    std::unique_ptr<QMediaCaptureSession> _session;
    std::unique_ptr<QMediaRecorder> _recorder;
    std::unique_ptr<QAudioInput> _audioInput;
    std::unique_ptr<QVideoSink> _frames;
    QPointer<QVideoSink> _previewSink;
    std::shared_ptr<V4l2Camera> _node;
    std::unique_ptr<::VideoDeviceController> _controller;
    Step _step = Step::None;
    std::weak_ptr<CaptureWaiter> _waiter;
    bool _previewRunning = false;
    bool _stopCameraAfterRecord = false;
    QString _recordPath;
};

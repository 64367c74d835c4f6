/*
 * Drives a camera through Qt Multimedia and turns its signals into operations that can be awaited.
 * An operation opens a step with Begin, starts the camera or recorder and suspends in Await; the
 * frame, error and state handlers close the step with End, which finishes the shared waiter. One
 * step is open at a time, and with none open an error of a running camera goes out through the
 * Failed or RecordLimitationExceeded events. Initialisation comes first and builds the session,
 * and a camera pointer that is set is what marks the object as initialised.
 */
#include "platform/capture/QtMediaCapture.h"

#include "platform/capture/V4l2Camera.h"
#include "platform/system/Errors.h"
#include "platform/system/Timing.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <chrono>
#include <qcoro/qcorosignal.h>

// The first result wins: a late error or a second signal cannot change an outcome already given.
// The fields are filled before Done is emitted, so whoever wakes up reads a complete result.
void CaptureWaiter::Finish(bool succeeded, const QString& message)
{
    if (Finished)
        return;
    Finished = true;
    Succeeded = succeeded;
    Message = message;
    emit Done();
}

QtMediaCapture::QtMediaCapture(QObject* parent) : MediaCapture(parent), _controller(std::make_unique<::VideoDeviceController>())
{
}

QtMediaCapture::~QtMediaCapture()
{
    // A waiting operation resumes after this object is gone, and learns it was released.
    if (std::shared_ptr<CaptureWaiter> waiter = _waiter.lock()) {
        // Set at once rather than in the queued call, so Await recognises the release however it
        // comes to resume.
        waiter->Released = true;
        // The lambda holds its own share of the waiter, which keeps it alive until the event loop
        // delivers the call.
        QMetaObject::invokeMethod(
            waiter.get(), [waiter] { waiter->Finish(false, QStringLiteral("The camera was released.")); },
            Qt::QueuedConnection);
    }
    // Torn down in order, so no signal of a part reaches this half-destroyed object.
    for (QObject* part : std::initializer_list<QObject*>{_frames.get(), _camera.get(), _recorder.get()})
        if (part)
            disconnect(part, nullptr, this, nullptr);
    // The recorder stops while the camera and session still exist, so the recording can be ended
    // into its file.
    if (_recorder)
        _recorder->stop();
    if (_camera)
        _camera->stop();
    // The session goes before the recorder, camera, sink and audio input, as it refers to them
    // without owning them.
    _session.reset();
    _recorder.reset();
    _camera.reset();
    _frames.reset();
    _audioInput.reset();
}

QCoro::Task<void> QtMediaCapture::InitializeAsync(MediaCaptureInitializationSettings settings)
{
    if (_camera)
        throw InvalidOperationException(QStringLiteral("The camera is already initialized."));
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    int index = -1;
    for (int i = 0; i < cameras.size(); ++i) {
        // An empty id asks for the system's default camera; if none is marked as default, the
        // first in the list is taken below. A given id that matches nothing is an error and does
        // not fall back.
        const bool wanted = settings.VideoDeviceId.isEmpty()
                                ? cameras[i].isDefault()
                                : QString::fromUtf8(cameras[i].id()).compare(settings.VideoDeviceId, Qt::CaseInsensitive) == 0;
        if (wanted) {
            index = i;
            break;
        }
    }
    if (index < 0 && settings.VideoDeviceId.isEmpty() && !cameras.isEmpty())
        index = 0;
    if (index < 0)
        throw InvalidOperationException(QStringLiteral("No video capture device was found."));
    _device = cameras[index];

    // Counts the earlier cameras with the same description, to tell identical models apart when
    // the device node is looked for. For the list A, B, A, choosing the last gives 1.
    int ordinal = 0;
    for (int i = 0; i < index; ++i)
        ordinal += cameras[i].description() == _device.description() ? 1 : 0;
    V4l2Camera::OpenResult opened;
    const QString node = V4l2Camera::FindNode(QString::fromUtf8(_device.id()), _device.description(), ordinal);
    _node = V4l2Camera::Open(node, opened);
    // Only a refusal stops the initialisation. With any other result that gives no node, the
    // camera still opens and the controller made in the constructor stays in place.
    if (opened == V4l2Camera::OpenResult::AccessDenied)
        throw UnauthorizedAccessException(QStringLiteral("Access to the camera %1 was denied.").arg(node));
    if (_node)
        _controller = _node->Controller(_node);

    // From here the object counts as initialised. The failures above are thrown before this point,
    // so a caller may try again on the same object.
    _camera = std::make_unique<QCamera>(_device);
    _session = std::make_unique<QMediaCaptureSession>();
    _recorder = std::make_unique<QMediaRecorder>();
    _frames = std::make_unique<QVideoSink>();
    // The camera joins the session at its first start: a format chosen before that is then
    // built into the pipeline at once (Qt 6.4 fails now and then to change the format of a
    // camera that is in a session but not started).
    _session->setRecorder(_recorder.get());
    _session->setVideoSink(_frames.get());
    // Without a microphone the recording goes ahead silently: _audioInput stays null, and
    // StartRecordToStorageFileAsync then sets no audio codec.
    if (settings.CaptureMode == StreamingCaptureMode::AudioAndVideo && !QMediaDevices::defaultAudioInput().isNull()) {
        _audioInput = std::make_unique<QAudioInput>();
        _session->setAudioInput(_audioInput.get());
    }
    connect(_frames.get(), &QVideoSink::videoFrameChanged, this, &QtMediaCapture::OnFrame);
    connect(_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& message) { OnCameraError(message); });
    connect(_recorder.get(), &QMediaRecorder::errorOccurred, this, &QtMediaCapture::OnRecorderError);
    connect(_recorder.get(), &QMediaRecorder::recorderStateChanged, this, &QtMediaCapture::OnRecorderState);
    _settings.VideoDeviceId = QString::fromUtf8(_device.id());
    _settings.CameraSoundRequiredForRegion = false;
    co_return;
}

// Used both for listing the formats and for finding one again, so a description taken from the
// list compares equal to its format later. The frame rate is the upper end of the format's range.
VideoEncodingProperties QtMediaCapture::Describe(const QCameraFormat& format)
{
    VideoEncodingProperties properties;
    properties.Width = format.resolution().width();
    properties.Height = format.resolution().height();
    properties.Subtype = QVideoFrameFormat::pixelFormatToString(format.pixelFormat());
    properties.FrameRate = format.maxFrameRate();
    return properties;
}

QList<VideoEncodingProperties> QtMediaCapture::GetAvailableMediaStreamProperties(MediaStreamType) const
{
    QList<VideoEncodingProperties> formats;
    if (!_camera)
        return formats;
    for (const QCameraFormat& format : _device.videoFormats())
        formats.append(Describe(format));
    return formats;
}

VideoEncodingProperties QtMediaCapture::GetMediaStreamProperties(MediaStreamType) const
{
    return _camera ? Describe(_camera->cameraFormat()) : VideoEncodingProperties();
}

QCoro::Task<void> QtMediaCapture::SetMediaStreamPropertiesAsync(MediaStreamType, VideoEncodingProperties properties)
{
    if (!_camera)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    if (_recorder->recorderState() != QMediaRecorder::StoppedState)
        throw InvalidOperationException(QStringLiteral("The format cannot change while recording."));
    for (const QCameraFormat& format : _device.videoFormats()) {
        if (Describe(format) == properties) {
            // The first format with the same description is taken. Setting the format already in
            // use is skipped, so the camera is not reconfigured for nothing.
            if (_camera->cameraFormat() != format)
                _camera->setCameraFormat(format);
            co_return;
        }
    }
    throw ArgumentException(QStringLiteral("The camera has no such format."), QStringLiteral("properties"));
}

// Call this before the action it covers, because start() or record() may report its outcome before
// returning, and the handlers need the step and the waiter in place by then.
std::shared_ptr<CaptureWaiter> QtMediaCapture::Begin(Step step)
{
    // An operation still waiting is overtaken: it fails now rather than waiting for nothing.
    if (std::shared_ptr<CaptureWaiter> previous = _waiter.lock())
        previous->Finish(false, QStringLiteral("Another operation of the camera began."));
    auto waiter = std::make_shared<CaptureWaiter>();
    // Held weakly: the waiting coroutine owns the waiter, so once that has ended a late signal
    // finds nobody to finish.
    _waiter = waiter;
    _step = step;
    return waiter;
}

void QtMediaCapture::End(bool succeeded, const QString& message)
{
    // Cleared before the waiter finishes, so a new step begun as a result of Finish is not wiped
    // out here.
    _step = Step::None;
    if (std::shared_ptr<CaptureWaiter> waiter = _waiter.lock())
        waiter->Finish(succeeded, message);
}

QCoro::Task<void> QtMediaCapture::Await(std::shared_ptr<CaptureWaiter> waiter, QString what)
{
    // The outcome may already be in. Done has then been emitted, and waiting for it would last
    // until the time limit.
    if (!waiter->Finished) {
        const auto limit = Timing::Scaled(std::chrono::seconds(WAIT_SECONDS));
        co_await qCoro(waiter.get(), &CaptureWaiter::Done, limit);
    }
    // Checked first, because after a release this object no longer exists; up to the throw only
    // the waiter and the copied text may be used.
    if (waiter->Released)
        throw InvalidOperationException(QStringLiteral("%1: the camera was released.").arg(what));
    if (!waiter->Finished) {
        // Begin finishes an earlier waiter, so one still unfinished owns the open step. Closing it
        // lets later signals be handled as ordinary events.
        _step = Step::None;
        throw InvalidOperationException(QStringLiteral("%1: the camera did not answer in time.").arg(what));
    }
    if (!waiter->Succeeded)
        throw InvalidOperationException(QStringLiteral("%1: %2").arg(what, waiter->Message));
}

QCoro::Task<void> QtMediaCapture::StartPreviewAsync()
{
    if (!_camera)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    // Starting again cancels a stop that was put off until the end of a recording.
    _stopCameraAfterRecord = false;
    // After a stop during a recording the camera is still active but the preview flag is off. The
    // call then goes on, and the next valid frame completes the start.
    if (_previewRunning && _camera->isActive())
        co_return;
    // Joined once; a second attempt or a later start finds the camera already in the session.
    if (!_session->camera())
        _session->setCamera(_camera.get());
    QPointer<QtMediaCapture> self(this);
    // A pipeline that fails to settle its formats the first time is started once more; a
    // camera another program holds fails both times.
    for (int attempt = 1;; ++attempt) {
        std::shared_ptr<CaptureWaiter> waiter = Begin(Step::StartingPreview);
        // A camera another program holds fails inside start().
        _camera->start();
        bool failed = false;
        try {
            co_await Await(waiter, QStringLiteral("The preview did not start"));
        } catch (const InvalidOperationException&) {
            // After a release, members must not be touched, so the exception leaves before the
            // camera is stopped.
            if (waiter->Released || !self)
                throw;
            // A failed start leaves the camera stopped.
            _camera->stop();
            // With START_ATTEMPTS at 2, the first failure goes round the loop again and the second
            // reaches the caller.
            if (attempt == START_ATTEMPTS)
                throw;
            failed = true;
        }
        if (!failed)
            break;
    }
    // Set only after a frame has arrived; until then an error belongs to the waiting start, not to
    // the Failed event.
    _previewRunning = true;
}

QCoro::Task<void> QtMediaCapture::StopPreviewAsync()
{
    if (!_camera)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    _previewRunning = false;
    // The recording shares the camera's stream: the camera stops with it.
    if (_recorder->recorderState() != QMediaRecorder::StoppedState) {
        // Returns with the camera still running; StopRecordAsync stops it after the file is
        // complete.
        _stopCameraAfterRecord = true;
        co_return;
    }
    _camera->stop();
    co_return;
}

void QtMediaCapture::SetPreviewSink(QVideoSink* sink)
{
    _previewSink = sink;
}

void QtMediaCapture::OnFrame(const QVideoFrame& frame)
{
    // A start counts as done at the first valid frame. Frames reach the session's own sink first,
    // so this works with no preview sink set.
    if (_step == Step::StartingPreview && frame.isValid())
        End(true);
    if (_previewSink)
        _previewSink->setVideoFrame(frame);
}

bool QtMediaCapture::Running() const
{
    // Reads the recorder, so it needs an initialised object; the handlers that call it are
    // connected during initialisation.
    return _previewRunning || _recorder->recorderState() != QMediaRecorder::StoppedState;
}

void QtMediaCapture::OnCameraError(const QString& message)
{
    if (_step == Step::StartingPreview) {
        End(false, message);
        return;
    }
    // What a stopped camera still reports of its failed start is not news.
    if (!Running())
        return;
    // Cleared before the event, so a further error of the same breakdown is dropped by the check
    // above unless a recording still runs.
    _previewRunning = false;
    Failed.Invoke(this, MediaCaptureFailedEventArgs{message, 0});
}

void QtMediaCapture::OnRecorderError(QMediaRecorder::Error error, const QString& message)
{
    // The recorder hears the whole pipeline: a source that cannot start fails here.
    if (_step != Step::None) {
        End(false, message);
        return;
    }
    if (!Running())
        return;
    // A full disk has its own event, so callers can tell it from a broken camera.
    if (error == QMediaRecorder::OutOfSpaceError)
        RecordLimitationExceeded.Invoke(this);
    else
        Failed.Invoke(this, MediaCaptureFailedEventArgs{message, int(error)});
}

void QtMediaCapture::OnRecorderState(QMediaRecorder::RecorderState state)
{
    if (_step == Step::StartingRecord && state == QMediaRecorder::RecordingState) {
        const QUrl actual = _recorder->actualLocation();
        // An empty location means the recorder has not named a file, which is accepted. A
        // different path fails the start, since the caller would wait for content in a file that
        // stays untouched.
        if (!actual.isEmpty() && actual.toLocalFile() != _recordPath) {
            // It writes somewhere else than the file the caller made: that recording is lost.
            _recorder->stop();
            End(false, QStringLiteral("The recording went to %1.").arg(actual.toString()));
            return;
        }
        End(true);
    } else if (_step == Step::StoppingRecord && state == QMediaRecorder::StoppedState) {
        // This is what completes StopRecordAsync. A stop with no step open falls through and
        // raises nothing here.
        End(true);
    } else if (_step == Step::StartingRecord && state == QMediaRecorder::StoppedState) {
        End(false, QStringLiteral("The recording stopped at once."));
    }
}

QCoro::Task<void> QtMediaCapture::StartRecordToStorageFileAsync(MediaEncodingProfile profile, QString path)
{
    if (!_camera)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    if (_recorder->recorderState() != QMediaRecorder::StoppedState)
        throw InvalidOperationException(QStringLiteral("A recording already runs."));
    if (profile.Container != QLatin1String("MPEG4"))
        throw NotSupportedException(QStringLiteral("Only MP4 recordings are supported."));
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    if (_audioInput)
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    _recorder->setMediaFormat(format);
    _recorder->setQuality(QMediaRecorder::NormalQuality);
    _recorder->setEncodingMode(QMediaRecorder::ConstantQualityEncoding);
    // Kept for OnRecorderState, which compares it with the place the recorder really writes to, so
    // it must be set before record().
    _recordPath = path;
    _recorder->setOutputLocation(QUrl::fromLocalFile(path));
    QMediaMetaData metaData;
    // The rotation is stored as orientation metadata and read once here; changing it during a
    // recording affects the next one.
    metaData.insert(QMediaMetaData::Orientation, int(GetRecordRotation()));
    _recorder->setMetaData(metaData);
    std::shared_ptr<CaptureWaiter> waiter = Begin(Step::StartingRecord);
    _recorder->record();
    co_await Await(waiter, QStringLiteral("The recording did not start"));
}

QCoro::Task<void> QtMediaCapture::StopRecordAsync()
{
    if (!_camera)
        throw InvalidOperationException(QStringLiteral("Camera not initialized"));
    // Also reached when a recording has already ended by itself, for example after an error.
    if (_recorder->recorderState() == QMediaRecorder::StoppedState)
        throw InvalidOperationException(QStringLiteral("No recording runs."));
    std::shared_ptr<CaptureWaiter> waiter = Begin(Step::StoppingRecord);
    _recorder->stop();
    QPointer<QtMediaCapture> self(this);
    co_await Await(waiter, QStringLiteral("The recording did not stop"));
    // Carries out the stop that StopPreviewAsync put off, now that the recorder no longer needs
    // the camera's stream.
    if (self && _stopCameraAfterRecord) {
        _stopCameraAfterRecord = false;
        _camera->stop();
    }
}

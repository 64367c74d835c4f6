#pragma once
// The small value types of camera capture: devices, initialisation settings, stream formats,
// rotation and the encoding profile.
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

enum class DeviceClass
{
    VideoCapture
};

// One capture device as the device list reports it.
struct DeviceInformation
{
    QString Id;
    QString Name;
    bool IsDefault = false;

    // The devices of the class by the capture backend in use; none when the list cannot be read.
    static QCoro::Task<std::optional<QList<DeviceInformation>>> FindAllAsync(DeviceClass deviceClass);
};

enum class StreamingCaptureMode
{
    AudioAndVideo,
    Video
};

struct MediaCaptureInitializationSettings
{
    // Empty: the system's default camera.
    QString VideoDeviceId;
    StreamingCaptureMode CaptureMode = StreamingCaptureMode::AudioAndVideo;
};

// What the initialised device reports of itself.
struct MediaCaptureSettings
{
    QString VideoDeviceId;
    // A desktop has no region that requires a shutter sound.
    bool CameraSoundRequiredForRegion = false;
};

enum class MediaStreamType
{
    VideoPreview,
    VideoRecord
};

// One format a camera offers for a stream.
struct VideoEncodingProperties
{
    int Width = 0;
    int Height = 0;
    QString Subtype;
    double FrameRate = 0;

    bool operator==(const VideoEncodingProperties&) const = default;
};

enum class VideoRotation
{
    None = 0,
    Clockwise90Degrees = 90,
    Clockwise180Degrees = 180,
    Clockwise270Degrees = 270
};

enum class VideoEncodingQuality
{
    Auto
};

// MP4: H.264 video, AAC sound when there is a microphone.
struct MediaEncodingProfile
{
    QString Container = QStringLiteral("MPEG4");
    VideoEncodingQuality Quality = VideoEncodingQuality::Auto;

    static MediaEncodingProfile CreateMp4(VideoEncodingQuality quality)
    {
        MediaEncodingProfile profile;
        profile.Quality = quality;
        return profile;
    }
};

struct MediaCaptureFailedEventArgs
{
    QString Message;
    int Code = 0;
};

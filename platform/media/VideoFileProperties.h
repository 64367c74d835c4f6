#pragma once
// What the desktop knows of a local video file (MP4 or WMV): its title and subtitle tags,
// its running time, and a small preview image. The upload queue and the dialogs that edit
// a recording's description read and write through here.
//
// Tags are read and written with TagLib: the title is the MP4 "\251nam" atom or the ASF
// Title, the subtitle the MP4 "----:com.apple.iTunes:SUBTITLE" item or the ASF
// "WM/SubTitle" attribute. Writing replaces the file atomically, so a failure or a killed
// process leaves the original untouched.
//
// The preview comes from the freedesktop thumbnail cache ($XDG_CACHE_HOME/thumbnails) when
// it holds a current one for the file; else it is made from the video with
// ffmpegthumbnailer and stored there for every other program too; else it is the
// application's placeholder image.
#include <QString>
#include <QUrl>
#include <chrono>

class VideoFileProperties
{
public:
    // The size a preview is decoded at (16:9).
    static constexpr int THUMBNAIL_WIDTH = 128;
    static constexpr int THUMBNAIL_HEIGHT = 72;
    static inline const QString PLACEHOLDER_THUMBNAIL = QStringLiteral("qrc:/Assets/placeholder-icon.png");

    struct VideoProperties
    {
        // Null when the file has no such tag.
        QString Title;
        QString Subtitle;
        // The whole running time; zero when the file does not say.
        std::chrono::milliseconds Duration{0};
    };

    // IOException when the file cannot be read or is not an MP4 or ASF (WMV) file.
    static VideoProperties Read(const QString& path);
    // Sets both tags (a null or empty text removes the tag). IOException when the file
    // cannot be read or replaced; the original is then unchanged.
    static void Write(const QString& path, const QString& title, const QString& subtitle);

    // The preview image's address: the cached thumbnail, a new one, or the placeholder.
    // Blocks while a new one is made: call it off the UI thread.
    static QUrl Thumbnail(const QString& path);
    // The current freedesktop thumbnail of the file, if the cache holds one.
    static QString CachedThumbnailPath(const QString& path);
    // Where the freedesktop cache keeps a thumbnail of this size ("normal", "large") of the file.
    static QString ThumbnailCachePath(const QString& path, const QString& size = QStringLiteral("normal"));
};

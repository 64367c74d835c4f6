/*
 * Reads and writes a local video's title and subtitle, finds its running time, and finds or makes
 * its preview image. Read and Write first tell the container kind from the leading bytes and then
 * open the matching TagLib class; for MP4, the duration in the movie header takes precedence over
 * TagLib's. Write tags a temporary copy and renames it over the original. Thumbnail looks for a
 * current cached image, then makes one, then falls back to the placeholder. The tag functions
 * throw IOException, while thumbnail failures travel as empty strings.
 */
#include "platform/media/VideoFileProperties.h"

#include "platform/system/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <libffmpegthumbnailer/videothumbnailer.h>
#include <taglib/asffile.h>
#include <taglib/mp4file.h>
#include <taglib/tpropertymap.h>

#include <cstdio>
#include <optional>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

const TagLib::String TITLE("TITLE");
const TagLib::String SUBTITLE("SUBTITLE");

// Gives a null string when the key is missing or has no values; of several values only the first
// is used. It is passed on as UTF-8.
QString FromTag(const TagLib::PropertyMap& properties, const TagLib::String& key)
{
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty())
        return {};
    return QString::fromStdString(found->second.front().to8Bit(true));
}

enum class Kind
{
    Mp4,
    Asf
};

// By content, not by name: a file may carry the other kind's extension.
std::optional<Kind> KindOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot open '%1': %2").arg(path, file.errorString()));
    // Sixteen bytes cover the whole ASF header GUID as well as the size and type of a first MP4
    // box.
    const QByteArray head = file.read(16);
    static const QByteArray asfHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
    if (head.startsWith(asfHeader))
        return Kind::Asf;
    // An MP4 box starts with a four-byte size followed by a four-byte type, so the type is at
    // offset 4. Any of these types may come first in the file.
    if (head.size() >= 8 && (head.mid(4, 4) == "ftyp" || head.mid(4, 4) == "moov" || head.mid(4, 4) == "mdat" ||
                             head.mid(4, 4) == "free" || head.mid(4, 4) == "wide"))
        return Kind::Mp4;
    return std::nullopt;
}

// With `readProperties` false TagLib skips the audio properties, which Write has no use for. A
// file that TagLib cannot parse is reported as IOException, so callers get a valid object or none.
std::unique_ptr<TagLib::File> OpenTags(const QString& path, Kind kind, bool readProperties)
{
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<TagLib::File> file;
    if (kind == Kind::Mp4)
        file = std::make_unique<TagLib::MP4::File>(name.constData(), readProperties);
    else
        file = std::make_unique<TagLib::ASF::File>(name.constData(), readProperties);
    if (!file->isValid())
        throw IOException(QStringLiteral("Cannot read the video properties of '%1'.").arg(path));
    return file;
}

// The movie header's duration: TagLib reports the sound track's length only, and a
// recording without sound would have none.
std::optional<std::chrono::milliseconds> Mp4MovieDuration(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Walks the sibling boxes between `from` and `to` and gives the start and end of the body of
    // the first one of the wanted type. The ranges are absolute file offsets, so a result can be
    // passed back in to search inside that box.
    const auto findBox = [&file](qint64 from, qint64 to, const char* type) -> std::optional<QPair<qint64, qint64>> {
        for (qint64 at = from; at + 8 <= to;) {
            if (!file.seek(at))
                return std::nullopt;
            const QByteArray head = file.read(16);
            if (head.size() < 8)
                return std::nullopt;
            quint64 size = qFromBigEndian<quint32>(head.constData());
            qint64 body = 8;
            // A 32-bit size of 1 means that the real size follows the type as 64 bits, which makes
            // the header 16 bytes long.
            if (size == 1) {
                if (head.size() < 16)
                    return std::nullopt;
                size = qFromBigEndian<quint64>(head.constData() + 8);
                body = 16;
            } else if (size == 0) {
                // Size 0 means that the box runs to the end of the range.
                size = quint64(to - at);
            }
            // A size below the header length could keep the walk from advancing, and one beyond
            // the range would leave the enclosing box. With 100 bytes left, a size of 4 or of 101
            // ends the search.
            if (size < quint64(body) || size > quint64(to - at))
                return std::nullopt;
            if (head.mid(4, 4) == type)
                return QPair<qint64, qint64>(at + body, at + qint64(size));
            at += qint64(size);
        }
        return std::nullopt;
    };
    const auto moov = findBox(0, file.size(), "moov");
    if (!moov)
        return std::nullopt;
    // The movie header lies inside the movie box, so only that box's body is searched.
    const auto mvhd = findBox(moov->first, moov->second, "mvhd");
    if (!mvhd || !file.seek(mvhd->first))
        return std::nullopt;
    const QByteArray header = file.read(32);
    if (header.isEmpty())
        return std::nullopt;
    quint64 timescale = 0;
    quint64 duration = 0;
    // The first byte is the version. Version 1 has 64-bit times, which puts the timescale at
    // offset 20 and a 64-bit duration at 24; version 0 has 32-bit times, with the two fields at 12
    // and 16.
    if (header.at(0) == 1 && header.size() >= 32) {
        timescale = qFromBigEndian<quint32>(header.constData() + 20);
        duration = qFromBigEndian<quint64>(header.constData() + 24);
        // All bits set marks a duration that is not known.
        if (duration == ~quint64(0))
            return std::nullopt;
    } else if (header.at(0) == 0 && header.size() >= 20) {
        timescale = qFromBigEndian<quint32>(header.constData() + 12);
        duration = qFromBigEndian<quint32>(header.constData() + 16);
        if (duration == 0xFFFFFFFFu)
            return std::nullopt;
    }
    // Also catches a header that is too short or of another version, since neither branch has then
    // set the timescale.
    if (timescale == 0)
        return std::nullopt;
    // Duration counts timescale units: 1000 units at 600 per second are 1666.67 ms, and the added
    // half rounds that to 1667.
    return std::chrono::milliseconds(qint64((long double)duration * 1000.0L / timescale + 0.5L));
}

QString FileUri(const QString& path)
{
    // The cache file name is a hash of this string and the stored Thumb::URI is compared with it,
    // so both must come from here. The absolute path makes the result independent of how the
    // caller spelled a relative one.
    return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
}

QString ThumbnailsRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

// A thumbnail is current only when both its address and its modification time, in whole seconds,
// match the video. An edited video therefore no longer matches its old image.
bool IsCurrentThumbnail(const QString& thumbnailPath, const QString& uri, const QFileInfo& video)
{
    QImage image;
    if (!QFileInfo::exists(thumbnailPath) || !image.load(thumbnailPath, "PNG"))
        return false;
    return image.text(QStringLiteral("Thumb::URI")) == uri &&
           image.text(QStringLiteral("Thumb::MTime")) ==
               QString::number(video.lastModified().toSecsSinceEpoch());
}

// Made from a frame a tenth into the video, 128 pixels on its longer side, and kept in the
// shared cache with the keys the freedesktop specification asks for.
QString MakeThumbnail(const QString& path, const QFileInfo& video)
{
    std::vector<uint8_t> png;
    try {
        ffmpegthumbnailer::VideoThumbnailer thumbnailer(VideoFileProperties::THUMBNAIL_WIDTH, false, true, 8,
                                                        false);
        thumbnailer.setLogCallback([](ThumbnailerLogLevel, const std::string&) {});
        thumbnailer.generateThumbnail(QFile::encodeName(path).toStdString(), Png, png);
    } catch (...) {
        // Whatever the thumbnailer throws becomes an empty result, which leads Thumbnail to the
        // placeholder.
        return {};
    }
    QImage image;
    if (png.empty() || !image.loadFromData(png.data(), int(png.size()), "PNG"))
        return {};
    const QString uri = FileUri(path);
    // These texts are stored inside the PNG; IsCurrentThumbnail reads the first two back, so both
    // sides must format them alike.
    image.setText(QStringLiteral("Thumb::URI"), uri);
    image.setText(QStringLiteral("Thumb::MTime"), QString::number(video.lastModified().toSecsSinceEpoch()));
    image.setText(QStringLiteral("Thumb::Size"), QString::number(video.size()));
    image.setText(QStringLiteral("Software"), QStringLiteral("Pemberlux"));

    const QString target = VideoFileProperties::ThumbnailCachePath(path);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return {};
    // The cache folders and the image are made accessible to their owner only.
    QFile::setPermissions(ThumbnailsRoot(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and renames it on commit, so other programs reading the
    // cache never meet a half-written image.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!image.save(&file, "PNG") || !file.commit())
        return {};
    return target;
}

// Copies from the current positions up to the end of the source, 1 MiB at a time. A short write
// counts as a failure.
void CopyInto(QFile& source, QFile& target)
{
    constexpr qint64 block = 1 << 20;
    QByteArray buffer(block, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), block);
        if (read < 0)
            throw IOException(QStringLiteral("Cannot read '%1': %2").arg(source.fileName(), source.errorString()));
        if (read == 0)
            return;
        if (target.write(buffer.constData(), read) != read)
            throw IOException(QStringLiteral("Cannot write '%1': %2").arg(target.fileName(), target.errorString()));
    }
}

} // namespace

VideoFileProperties::VideoProperties VideoFileProperties::Read(const QString& path)
{
    const auto kind = KindOf(path);
    if (!kind)
        throw IOException(QStringLiteral("'%1' is not an MP4 or WMV video.").arg(path));
    const auto file = OpenTags(path, *kind, true);
    VideoProperties properties;
    const TagLib::PropertyMap tags = file->properties();
    properties.Title = FromTag(tags, TITLE);
    properties.Subtitle = FromTag(tags, SUBTITLE);
    if (const auto* audio = file->audioProperties())
        properties.Duration = std::chrono::milliseconds(audio->lengthInMilliseconds());
    // For MP4 the movie header wins; when it gives nothing, the audio length set above stays.
    if (*kind == Kind::Mp4) {
        if (const auto movie = Mp4MovieDuration(path))
            properties.Duration = *movie;
    }
    return properties;
}

void VideoFileProperties::Write(const QString& path, const QString& title, const QString& subtitle)
{
    const auto kind = KindOf(path);
    if (!kind)
        throw IOException(QStringLiteral("'%1' is not an MP4 or WMV video.").arg(path));
    const QFileInfo info(path);
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot open '%1': %2").arg(path, source.errorString()));

    // TagLib rewrites in place: tag a copy beside the file, then put it in the file's place.
    QTemporaryFile copy(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    // Being in the same folder keeps the later rename within one file system. Until auto-removal
    // is turned off, any exception deletes the copy along with this object.
    if (!copy.open())
        throw IOException(QStringLiteral("Cannot write beside '%1': %2").arg(path, copy.errorString()));
    CopyInto(source, copy);
    source.close();
    // TagLib opens the copy by name through its own handle, so buffered bytes must reach the file
    // first.
    if (!copy.flush())
        throw IOException(QStringLiteral("Cannot write '%1': %2").arg(copy.fileName(), copy.errorString()));
    {
        // The enclosing block closes TagLib's handle before the copy is synced and renamed.
        const auto file = OpenTags(copy.fileName(), *kind, false);
        TagLib::PropertyMap tags = file->properties();
        // Edits the set read from the file, so the other properties are handed back as they were.
        const auto set = [&tags](const TagLib::String& key, const QString& value) {
            if (value.isEmpty())
                tags.erase(key);
            else
                tags.replace(key, TagLib::StringList(TagLib::String(value.toStdString(), TagLib::String::UTF8)));
        };
        set(TITLE, title);
        set(SUBTITLE, subtitle);
        // setProperties returns what the format could not store. Only a refusal of the title or
        // subtitle is an error here.
        const TagLib::PropertyMap refused = file->setProperties(tags);
        if (refused.contains(TITLE) || refused.contains(SUBTITLE) || !file->save())
            throw IOException(QStringLiteral("Cannot write the video properties of '%1'.").arg(path));
    }
    // A temporary file starts out readable by its owner alone, so the original's permissions are
    // carried over before it takes that place.
    copy.setPermissions(source.permissions());
    // The order matters: the data is forced to disk before the rename, so a crash cannot leave the
    // name pointing at unwritten content.
    if (!copy.flush() || ::fsync(copy.handle()) != 0 ||
        std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw IOException(QStringLiteral("Cannot replace '%1'.").arg(path));
    // The temporary name is gone after the rename, so there is nothing left to remove.
    copy.setAutoRemove(false);
}

QString VideoFileProperties::ThumbnailCachePath(const QString& path, const QString& size)
{
    // The file name is the 32 hex digits of the MD5 of the file's URI, in a folder named after the
    // size, such as "normal".
    const QByteArray digest =
        QCryptographicHash::hash(FileUri(path).toLatin1(), QCryptographicHash::Md5).toHex();
    return QDir(ThumbnailsRoot()).filePath(size + QLatin1Char('/') + QString::fromLatin1(digest) +
                                           QStringLiteral(".png"));
}

QString VideoFileProperties::CachedThumbnailPath(const QString& path)
{
    const QFileInfo video(path);
    if (!video.isFile())
        return {};
    const QString uri = FileUri(path);
    // Goes from the smallest size up and takes the first current image.
    for (const QString& size : {QStringLiteral("normal"), QStringLiteral("large"), QStringLiteral("x-large"),
                                QStringLiteral("xx-large")}) {
        const QString candidate = ThumbnailCachePath(path, size);
        if (IsCurrentThumbnail(candidate, uri, video))
            return candidate;
    }
    return {};
}

QUrl VideoFileProperties::Thumbnail(const QString& path)
{
    const QFileInfo video(path);
    // A folder, a missing file or an empty one goes straight to the placeholder.
    if (video.isFile() && video.size() > 0) {
        QString thumbnail = CachedThumbnailPath(path);
        if (thumbnail.isEmpty())
            thumbnail = MakeThumbnail(path, video);
        if (!thumbnail.isEmpty())
            return QUrl::fromLocalFile(thumbnail);
    }
    return QUrl(PLACEHOLDER_THUMBNAIL);
}

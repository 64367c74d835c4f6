/*
 * Turns user names, ids and records into the folders and files of the offline storage, and reads
 * them back. The downloads folder comes first, since the list and the video folders are addressed
 * inside it. Ids pass through one text form in both directions, so a list line and a folder name
 * can be compared as plain strings. Reading a video's record sorts failures into two kinds,
 * because callers delete a folder for one and keep it for the other. No state is held between
 * calls, and nothing here locks.
 */
#include "services/LocalStorageLayout.h"

#include "foundation/JsonMapper.h"
#include "core/UserFolders.h"
#include "platform/storage/AtomicFile.h"
#include "platform/system/Errors.h"
#include "records/LocalVideo.h"
#include "services/LocalStorageServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Beside the video's files, for file systems that keep no birth time.
const QString CREATED_FILE_NAME = QStringLiteral(".created");

bool CreateIfMissing(const QString& path)
{
    // An existing file is accepted as it is. NewOnly makes the open fail instead of emptying a
    // file that appeared after this test.
    if (QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    // Another writer may have made it in between.
    return QFileInfo(path).isFile();
}

} // namespace

QString LocalStorageLayout::OpenDownloadsFolder(const QString& username)
{
    QDir user(UserFolders::OpenOrCreate(username));
    const QString path = user.filePath(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME);
    // mkdir also returns false when the folder is already there, so the second isDir test accepts
    // one that was made between the first test and the attempt.
    if (!QFileInfo(path).isDir() && !user.mkdir(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME) &&
        !QFileInfo(path).isDir())
        throw InvalidOperationException(QStringLiteral("Could not create the downloads folder %1").arg(path));
    return path;
}

QString LocalStorageLayout::OpenDownloadsList(const QString& downloadsFolder)
{
    const QString path = QDir(downloadsFolder).filePath(LocalStorageServices::DOWNLOADS_LIST_FILE_NAME);
    if (!CreateIfMissing(path))
        throw InvalidOperationException(QStringLiteral("Could not create the downloads list %1").arg(path));
    return path;
}

QString LocalStorageLayout::IdText(const std::optional<QUuid>& id)
{
    // A present but null id still gives 36 characters, all zeros and hyphens, so callers that must
    // refuse it test isNull themselves.
    return id ? id->toString(QUuid::WithoutBraces) : QString();
}

std::optional<QUuid> LocalStorageLayout::IdOf(const QString& text)
{
    // fromString also accepts braces and upper-case digits. Writing the id out again and comparing
    // refuses those spellings, so one id cannot appear under two names.
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() || id.toString(QUuid::WithoutBraces) != text)
        return std::nullopt;
    return id;
}

QStringList LocalStorageLayout::ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InvalidOperationException(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return {};
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece; the last is dropped and the rest
    // lose their CR, leaving "a" and "b". Lines ended by LF alone read the same way.
    QStringList lines = text.split(QLatin1Char('\n'));
    // The last line's ending leaves an empty piece after it, which is no line.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

void LocalStorageLayout::WriteLines(const QString& path, const QStringList& lines)
{
    // An empty list writes an empty file, which ReadLines gives back as no lines.
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    AtomicFile::Write(path, text);
}

std::shared_ptr<LocalVideo> LocalStorageLayout::ReadVideo(const QString& videoFolder)
{
    const QString path = QDir(videoFolder).filePath(LocalStorageServices::VIDEO_JSON_FILE_NAME);
    const QFileInfo info(path);
    if (!info.exists())
        throw MetadataReadError{MetadataError::Unusable, QStringLiteral("%1 is missing").arg(path)};
    QFile file(path);
    // Something of that name that is no file, such as a folder, counts as Unreadable, so the video
    // folder is kept.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw MetadataReadError{MetadataError::Unreadable,
                                QStringLiteral("Could not open %1: %2").arg(path, file.errorString())};
    const QByteArray text = file.readAll();
    // readAll can return part of the content when reading fails. Testing the error before parsing
    // keeps a cut-off text from being taken for Unusable, which would get the folder deleted.
    if (file.error() != QFileDevice::NoError)
        throw MetadataReadError{MetadataError::Unreadable,
                                QStringLiteral("Could not read %1: %2").arg(path, file.errorString())};
    std::shared_ptr<LocalVideo> video;
    try {
        video = JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(text);
    } catch (const std::exception& error) {
        throw MetadataReadError{MetadataError::Unusable,
                                QStringLiteral("%1 holds no video: %2").arg(path, QString::fromUtf8(error.what()))};
    }
    if (!video)
        throw MetadataReadError{MetadataError::Unusable, QStringLiteral("%1 holds no video").arg(path)};
    return video;
}

void LocalStorageLayout::WriteVideo(const QString& videoFolder, const LocalVideo& video)
{
    AtomicFile::Write(QDir(videoFolder).filePath(LocalStorageServices::VIDEO_JSON_FILE_NAME),
                      JsonMapper::Serialize(video));
}

QString LocalStorageLayout::CreateVideoFolder(const QString& downloadsFolder, const QString& name)
{
    QDir downloads(downloadsFolder);
    const QString path = downloads.filePath(name);
    const QFileInfo existing(path);
    // isDir follows links, so a link to a folder is excluded first: removing recursively through
    // it would empty the folder it leads to. The link itself is removed as a file.
    if ((existing.isDir() && !existing.isSymLink() && !QDir(path).removeRecursively()) ||
        ((existing.isFile() || existing.isSymLink()) && !QFile::remove(path)))
        throw InvalidOperationException(QStringLiteral("Could not replace the folder %1").arg(path));
    if (!downloads.mkdir(name))
        throw InvalidOperationException(QStringLiteral("Could not create the folder %1").arg(path));
    if (!QFileInfo(path).birthTime().isValid())
        AtomicFile::Write(QDir(path).filePath(CREATED_FILE_NAME),
                          QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1());
    return path;
}

QDateTime LocalStorageLayout::CreationTime(const QString& videoFolder)
{
    const QFileInfo info(videoFolder);
    if (const QDateTime birth = info.birthTime(); birth.isValid())
        return birth;
    // A missing or unparsable record of the time falls through to the last change.
    QFile recorded(QDir(videoFolder).filePath(CREATED_FILE_NAME));
    if (recorded.open(QIODevice::ReadOnly)) {
        const QDateTime time = QDateTime::fromString(QString::fromLatin1(recorded.readAll()).trimmed(), Qt::ISODateWithMs);
        if (time.isValid())
            return time;
    }
    return info.lastModified();
}

bool LocalStorageLayout::DeleteFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // A link is removed as such; what it leads to is not ours.
    if (info.isSymLink())
        return QFile::remove(folder);
    // A folder that is already gone counts as deleted.
    return !info.exists() || QDir(folder).removeRecursively();
}

bool LocalStorageLayout::IsReservedName(const QString& name)
{
    return name == LocalStorageServices::VIDEO_JSON_FILE_NAME || name == LocalStorageServices::THUMBNAIL_FILE_NAME ||
           name == CREATED_FILE_NAME;
}

bool LocalStorageLayout::IsPlainFileName(const QString& name)
{
    // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
    // refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.toUtf8().size() > 255)
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

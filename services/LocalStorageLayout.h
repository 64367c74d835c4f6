#pragma once
// The files of the offline storage, as LocalStorageServices reads and writes them: the
// user's downloads folder, the downloads list (one id per line, each ended by CR LF,
// rewritten whole and atomically), the video folders and their metadata file.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>

class LocalVideo;

namespace LocalStorageLayout {

// "VideosDownload" in the user's folder, both created when missing. Throws
// InvalidOperationException when they cannot be.
QString OpenDownloadsFolder(const QString& username);
// The downloads list of that folder, created empty when missing.
QString OpenDownloadsList(const QString& downloadsFolder);

// The 36-character hyphenated lower-case form; empty for no id.
QString IdText(const std::optional<QUuid>& id);
// The id a list line or a folder name stands for, in that one form only: anything else
// names no video (and so never a path).
std::optional<QUuid> IdOf(const QString& text);

// InvalidOperationException when the list cannot be read or written.
QStringList ReadLines(const QString& path);
void WriteLines(const QString& path, const QStringList& lines);

enum class MetadataError
{
    // The metadata file is missing, or holds no record: the folder is no video.
    Unusable,
    // It could not be read this time (permissions, I/O); the folder may well be a video.
    Unreadable
};
struct MetadataReadError
{
    MetadataError kind;
    QString message;
};
// The record of "Video.json" in the folder; throws MetadataReadError.
std::shared_ptr<LocalVideo> ReadVideo(const QString& videoFolder);
// Writes it atomically; InvalidOperationException when it cannot.
void WriteVideo(const QString& videoFolder, const LocalVideo& video);

// A fresh, empty folder of the name, replacing what held it. The time it was made is
// recorded beside its content where the file system keeps no birth time.
QString CreateVideoFolder(const QString& downloadsFolder, const QString& name);
// The folder's birth time where the file system gives one, else the time recorded when
// it was made, else its last change.
QDateTime CreationTime(const QString& videoFolder);
// Deletes the folder and everything in it; false when some of it stayed.
bool DeleteFolder(const QString& folder);

// Names a chapter's file may not take in the video folder.
bool IsReservedName(const QString& name);
// A name that stays inside the folder as a file of its own: not empty, no separator,
// not "." or "..", no control character.
bool IsPlainFileName(const QString& name);

} // namespace LocalStorageLayout

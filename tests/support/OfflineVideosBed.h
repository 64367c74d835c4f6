#pragma once
// A DialogTestBed for the offline videos: the teacher's offline storage, filled as the
// storage itself leaves it. Finished videos are written as folders (metadata and chapter
// files); running ones are real downloads of files the local service serves from disk, with
// ranges, shaped by a media fault (a rate limit keeps one running, a status fails it).
//
//     OfflineVideosBed bed;
//     bed.SignIn();
//     bed.WriteFinished(QStringLiteral("Volcanoes"));
//     auto running = bed.StartDownload(QStringLiteral("Reef"), {bytes}, {FakeMediaFileFault::RateLimit(100000)});
//     LocalStoragePage page(bed.Context());
#include "fakeservice/core/FakeMediaFileFault.h"
#include "tests/support/DialogTestBed.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

class LocalStorageServices;
class LocalVideo;

class OfflineVideosBed : public DialogTestBed
{
public:
    OfflineVideosBed();
    ~OfflineVideosBed();

    // The teacher becomes the cached sign-in record.
    void SignIn();
    // The teacher's storage, the instance the context hands to pages.
    std::shared_ptr<LocalStorageServices> Storage();
    QString DownloadsFolder() const;
    QString DownloadsListPath() const;
    QString VideoFolder(const QUuid& id) const;
    // The ids of the downloads list, in order.
    QStringList DownloadsList() const;

    // Serves the bytes as a file at a path of its own; the address (and the path).
    QString Serve(const QByteArray& bytes, QString* urlPath = nullptr);
    // A finished video's folder, made now: its metadata and one chapter file. Without a
    // thumbnail the record shows the placeholder.
    QUuid WriteFinished(const QString& title, qint64 durationSeconds = 95);
    // Starts the download of a video whose chapters are the given bytes, chapter i's file
    // shaped by faults[i] when there is one; the record the storage returns. The chapters'
    // url paths are appended to `paths` when asked.
    std::shared_ptr<LocalVideo> StartDownload(const QString& title, const QList<QByteArray>& chapters,
                                              const QList<FakeMediaFileFault>& faults = {},
                                              QStringList* paths = nullptr);
    // The stored file of the record's chapter.
    QByteArray StoredChapter(const QUuid& id, int chapter) const;

    static QString ChapterId(int chapter);

private:
    QTemporaryDir _served;
    int _files = 0;
};

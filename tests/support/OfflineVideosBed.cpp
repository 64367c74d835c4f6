/*
 * Fills the teacher's downloads folder in two ways: WriteFinished writes a chapter file and its
 * metadata straight to disk, while StartDownload serves bytes from the local service and has the
 * storage download them. Both build their records with the same two helpers and name chapters
 * through ChapterId, the name StoredChapter looks for. The counter _files is shared: it numbers
 * served files and seeds the content of finished ones.
 */
#include "tests/support/OfflineVideosBed.h"

#include "core/Settings.h"
#include "core/UserFolders.h"
#include "foundation/JsonMapper.h"
#include "records/LocalVideo.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerVideo.h"
#include "services/LocalStorageServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>

namespace {

// Only the 480p resolution is filled in, so it has to agree with the _480p that WriteFinished and
// StartDownload pass on. The url is a web address for a download and a local file path for a
// finished video.
std::shared_ptr<WebPlayerChapter> Chapter(const QString& id, const QString& url)
{
    auto resolution = std::make_shared<WebPlayerResolution>();
    resolution->SetUrl(url);
    resolution->SetAvailable(true);
    resolution->SetPlaybackResolution(PlaybackResolutions::_480p);
    auto resolutions = std::make_shared<WebPlayerResolutions>();
    resolutions->Set_480p(resolution);
    auto chapter = std::make_shared<WebPlayerChapter>();
    chapter->SetId(id);
    chapter->SetTitle(QStringLiteral("Part ") + id);
    chapter->SetChecksum(QStringLiteral("sum-") + id);
    chapter->SetResolutions(resolutions);
    return chapter;
}

std::shared_ptr<WebPlayerVideo> Video(const QUuid& id, const QString& title, qint64 duration,
                                      QList<std::shared_ptr<WebPlayerChapter>> chapters)
{
    auto video = std::make_shared<WebPlayerVideo>();
    video->SetId(id);
    video->SetTitle(title);
    // An id that begins 1234abcd gives the code OFF-1234abcd.
    video->SetTrackingCode(QStringLiteral("OFF-") + id.toString(QUuid::WithoutBraces).left(8));
    video->SetDescription(QStringLiteral("About ") + title);
    video->SetDuration(duration);
    video->SetChapters(std::move(chapters));
    return video;
}

} // namespace

OfflineVideosBed::OfflineVideosBed() = default;

OfflineVideosBed::~OfflineVideosBed() = default;

void OfflineVideosBed::SignIn()
{
    Services().AppSettings().SetCachedUserLoginDetail(Teacher());
}

std::shared_ptr<LocalStorageServices> OfflineVideosBed::Storage()
{
    return Context().GetLocalStorageServices(ServiceTestBed::TEACHER);
}

QString OfflineVideosBed::DownloadsFolder() const
{
    return QDir(UserFolders::OpenOrCreate(ServiceTestBed::TEACHER))
        .filePath(QString(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME));
}

QString OfflineVideosBed::DownloadsListPath() const
{
    return QDir(DownloadsFolder()).filePath(QString(LocalStorageServices::DOWNLOADS_LIST_FILE_NAME));
}

QString OfflineVideosBed::VideoFolder(const QUuid& id) const
{
    // The folder name is the id without braces, the same form WriteFinished creates.
    return QDir(DownloadsFolder()).filePath(id.toString(QUuid::WithoutBraces));
}

QStringList OfflineVideosBed::DownloadsList() const
{
    QStringList ids;
    // Splitting text that ends in a newline leaves an empty last piece, which is dropped: "a\nb\n"
    // gives a and b.
    for (const QByteArray& line : TestFiles::ReadAll(DownloadsListPath()).split('\n'))
        if (!line.trimmed().isEmpty())
            ids.append(QString::fromLatin1(line.trimmed()));
    return ids;
}

QString OfflineVideosBed::Serve(const QByteArray& bytes, QString* urlPath)
{
    // The first file served by a fresh bed is number 1, at /media/offline-1.mp4. WriteFinished
    // advances the same counter, so numbers can be skipped but do not repeat within a bed.
    const int n = ++_files;
    const QString path = QStringLiteral("/media/offline-%1.mp4").arg(n);
    const QString file = _served.filePath(QString::number(n));
    TestFiles::WriteAll(file, bytes);
    Service().ServeFile(FakeFamily::WebPlayer, path, file, "video/mp4");
    if (urlPath)
        *urlPath = path;
    return Service().BaseUrl(FakeFamily::WebPlayer) + path;
}

QString OfflineVideosBed::ChapterId(int chapter)
{
    // The index counts from zero and the name from one: 0 gives chapter-1.
    return QStringLiteral("chapter-%1").arg(chapter + 1);
}

QUuid OfflineVideosBed::WriteFinished(const QString& title, qint64 durationSeconds)
{
    const QUuid id = QUuid::createUuid();
    QDir downloads(DownloadsFolder());
    // WriteAll creates no directories, so the folder must exist before the two writes below.
    downloads.mkpath(id.toString(QUuid::WithoutBraces));
    const QString folder = VideoFolder(id);
    const QString chapterFile = QDir(folder).filePath(ChapterId(0));
    // The seed is the counter's value before it advances, so successive finished videos differ in
    // content while a rerun in the same order gets the same bytes.
    TestFiles::WriteAll(chapterFile, TestFiles::RandomBytes(4096, quint32(_files++)));
    const LocalVideo local(*Video(id, title, durationSeconds, {Chapter(ChapterId(0), chapterFile)}),
                           PlaybackResolutions::_480p, false, false);
    TestFiles::WriteAll(QDir(folder).filePath(QString(LocalStorageServices::VIDEO_JSON_FILE_NAME)),
                        JsonMapper::Serialize(local));
    return id;
}

std::shared_ptr<LocalVideo> OfflineVideosBed::StartDownload(const QString& title, const QList<QByteArray>& chapters,
                                                            const QList<FakeMediaFileFault>& faults, QStringList* paths)
{
    QList<std::shared_ptr<WebPlayerChapter>> list;
    for (int i = 0; i < chapters.size(); ++i) {
        QString urlPath;
        const QString address = Serve(chapters[i], &urlPath);
        // The fault is set before the download starts, so the first request already meets it. The
        // list may be shorter than the chapters: with three chapters and one fault, only chapter 0
        // is shaped.
        if (i < faults.size())
            Service().MediaFault(FakeFamily::WebPlayer, urlPath, faults[i]);
        if (paths)
            paths->append(urlPath);
        list.append(Chapter(ChapterId(i), address));
    }
    // Run spins a nested event loop until the DownloadVideo task ends, so other events are handled
    // meanwhile, and an exception from the task comes out here.
    return TestSupport::Run(Storage()->DownloadVideo(nullptr, Video(QUuid::createUuid(), title, 60, list),
                                                     BackgroundTransferCostPolicy::Default, false,
                                                     PlaybackResolutions::_480p, false));
}

QByteArray OfflineVideosBed::StoredChapter(const QUuid& id, int chapter) const
{
    // A chapter that cannot be read comes back as the text "(missing)", not as empty bytes.
    return TestFiles::ReadAll(QDir(VideoFolder(id)).filePath(ChapterId(chapter)));
}

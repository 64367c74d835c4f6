/*
 * Checks whether an offline download outlives the process that began it. The constructor writes
 * random files, records their hashes and serves them slowly. RunTrial writes a JSON plan, runs the
 * child program twice over the same folders, kills the first run and compares what the second
 * leaves with the hashes. In the child, ChildMain reads the plan and goes on to Start or Finish,
 * which answer through standard output and the exit code.
 */
#include "tests/support/DownloadCrashTrial.h"

#include "foundation/JsonMapper.h"
#include "platform/transfer/NetworkConditions.h"
#include "records/LocalVideo.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerThumbnail.h"
#include "records/WebPlayerVideo.h"
#include "services/LocalStorageServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

const QString USER = QStringLiteral("crash@harbourside.example");
const QUuid VIDEO_ID = QUuid::fromString(QStringLiteral("5a1d0c3e-7b2f-4e8a-9c61-2d4f8b0e7a13"));
// The position ties things together: entry i has size i, hash i and the address
// /media/crash-i.mp4. The names are also the chapter ids and the file names RunTrial looks for in
// the download folder, so a change of order must be made in all of these places.
const QStringList FILE_NAMES{QStringLiteral("Thumbnail"), QStringLiteral("chapter-1"), QStringLiteral("chapter-2")};
constexpr int DOWNLOAD_MS = 2000;

std::shared_ptr<WebPlayerChapter> Chapter(const QString& id, const QString& url)
{
    auto resolution = std::make_shared<WebPlayerResolution>();
    resolution->SetUrl(url);
    resolution->SetAvailable(true);
    auto resolutions = std::make_shared<WebPlayerResolutions>();
    resolutions->Set_720p(resolution);
    auto chapter = std::make_shared<WebPlayerChapter>();
    chapter->SetId(id);
    chapter->SetTitle(id);
    chapter->SetResolutions(resolutions);
    return chapter;
}

// Both children of a trial get the same environment, so the second finds what the first left on
// disk. The XDG folders point into the scratch folder instead of the user's own.
QProcessEnvironment ChildEnvironment(const QString& scratch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"data", "config", "cache", "runtime"}) {
        const QString folder = QDir(scratch).filePath(QLatin1String(name));
        QDir().mkpath(folder);
        // The XDG base directory rules want the runtime folder open to its owner alone (0700); the
        // other three get the same mode.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(scratch).filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(scratch).filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(scratch).filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(scratch).filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QString ChildPath()
{
    return QStringLiteral(PEMBERLUX_OFFLINE_DOWNLOAD_CHILD);
}

int Start(const QJsonObject& plan)
{
    LocalStorageServices storage(plan.value(QLatin1String("user")).toString(), nullptr);
    const auto video = JsonMapper::FromJson<std::shared_ptr<WebPlayerVideo>>(plan.value(QLatin1String("video")));
    TestSupport::Run(storage.DownloadVideo(nullptr, video, BackgroundTransferCostPolicy::Default, false,
                                           PlaybackResolutions::_720p, false));
    std::printf("started\n");
    // Standard output is a pipe here and so buffered in blocks. Without the flush the line could
    // stay in this process, and RunTrial would wait its 60 seconds in vain.
    std::fflush(stdout);
    // Runs until it is killed.
    return QCoreApplication::exec();
}

// Starts no download itself: it builds the storage for the same user, looks for the video among
// those listed and follows it to its end. The exit code tells the outcome: 0 finished, 2 not
// listed, 3 in error, 4 still running at the deadline. RunTrial puts the printed line into the
// detail when the code is not 0.
int Finish(const QJsonObject& plan)
{
    LocalStorageServices storage(plan.value(QLatin1String("user")).toString(), nullptr);
    const auto videos = TestSupport::Run(storage.EnumerateVideos());
    std::shared_ptr<LocalVideo> video;
    for (const auto& listed : videos)
        if (listed->Id() == VIDEO_ID)
            video = listed;
    if (!video) {
        std::printf("missing: the video is not listed\n");
        return 2;
    }
    // Shorter than the four minutes RunTrial allows, so a stuck download is reported in words by
    // this process before the parent gives up and kills it.
    QDeadlineTimer deadline(std::chrono::minutes(3));
    while (video->IsBeingDownloaded() && !video->IsInError() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (video->IsInError()) {
        std::printf("error: the download is in error\n");
        return 3;
    }
    if (video->IsBeingDownloaded()) {
        std::printf("stuck: the download did not end\n");
        return 4;
    }
    std::printf("finished\n");
    return 0;
}

} // namespace

DownloadCrashBed::DownloadCrashBed(qint64 videoBytes) : _service(std::make_unique<FakeService>())
{
    _service->Start();
    const qint64 chapterBytes = videoBytes / 2;
    // An odd byte goes to the second chapter: 5 bytes split into 2 and 3, so the two add up to
    // videoBytes.
    const QList<qint64> sizes{64 * 1024, chapterBytes, videoBytes - chapterBytes};
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QString file = _served.filePath(FILE_NAMES[i]);
        _hashes.append(TestFiles::WriteRandomFile(file, sizes[i], quint32(100 + i)));
        _servedFiles.append(file);
        const QString path = QStringLiteral("/media/crash-%1.mp4").arg(i);
        _service->ServeFile(FakeFamily::WebPlayer, path, file);
        // The chapters run side by side and end together after about DOWNLOAD_MS.
        _bytesPerSecond = std::max<qint64>(64 * 1024, chapterBytes * 1000 / DOWNLOAD_MS);
        // With 200 MiB in all, a chapter has 104857600 bytes and the rate is 52428800 bytes a
        // second, which makes two seconds. Chapters under 128 KiB run at the floor of 64 KiB a
        // second and end sooner.
        _service->MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::RateLimit(_bytesPerSecond));
    }
}

DownloadCrashBed::~DownloadCrashBed() = default;

QString DownloadCrashBed::WritePlan(const QString& folder) const
{
    const QString base = _service->BaseUrl(FakeFamily::WebPlayer);
    auto video = std::make_shared<WebPlayerVideo>();
    video->SetId(VIDEO_ID);
    video->SetTitle(QStringLiteral("Tides"));
    video->SetChapters({Chapter(FILE_NAMES[1], base + QStringLiteral("/media/crash-1.mp4")),
                        Chapter(FILE_NAMES[2], base + QStringLiteral("/media/crash-2.mp4"))});
    auto thumbnail = std::make_shared<WebPlayerThumbnail>();
    thumbnail->SetSmallThumbUrl(base + QStringLiteral("/media/crash-0.mp4"));
    video->SetWebPlayerThumbnail(thumbnail);
    const QJsonObject plan{{QStringLiteral("user"), USER}, {QStringLiteral("video"), JsonMapper::ToJson(video)}};
    const QString path = QDir(folder).filePath(QStringLiteral("plan.json"));
    // The file object closes, and so flushes, when this method returns, before a child opens the
    // plan.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(plan).toJson()) <= 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The result starts as not identical, and each early return leaves it so, with a detail that names
// the step that failed. Only a match of all three files sets it.
DownloadCrashBed::Result DownloadCrashBed::RunTrial(quint32 seed)
{
    Result result;
    QTemporaryDir scratch;
    const QString plan = WritePlan(scratch.path());
    const QProcessEnvironment environment = ChildEnvironment(scratch.path());

    QProcess starter;
    starter.setProcessEnvironment(environment);
    starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    starter.start(ChildPath(), {QStringLiteral("start"), plan});
    QElapsedTimer sinceStart;
    QDeadlineTimer ready(std::chrono::seconds(60));
    while (!starter.canReadLine() && starter.state() != QProcess::NotRunning && !ready.hasExpired())
        starter.waitForReadyRead(100);
    if (!starter.canReadLine() || !starter.readLine().startsWith("started")) {
        starter.kill();
        starter.waitForFinished();
        result.detail = QStringLiteral("the first process did not start the download");
        return result;
    }
    sinceStart.start();
    // Anywhere from at once to a little after the download would have ended.
    result.killedAfterMs = int(QRandomGenerator(seed).bounded(DOWNLOAD_MS + DOWNLOAD_MS / 4));
    // The draw gives 0 to 2499 ms, and the same seed gives the same wait. Near the upper end the
    // download may be over already; the second process then has only to find it in the list.
    QThread::msleep(ulong(result.killedAfterMs));
    starter.kill();
    // The first process must be gone before the second one opens the same folders.
    starter.waitForFinished();

    QProcess finisher;
    finisher.setProcessEnvironment(environment);
    finisher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    finisher.start(ChildPath(), {QStringLiteral("finish"), plan});
    if (!finisher.waitForFinished(int(std::chrono::milliseconds(std::chrono::minutes(4)).count()))) {
        finisher.kill();
        finisher.waitForFinished();
        result.detail = QStringLiteral("the second process did not finish");
        return result;
    }
    const QString said = QString::fromUtf8(finisher.readAllStandardOutput()).trimmed();
    if (finisher.exitCode() != 0) {
        result.detail = QStringLiteral("the second process says: %1").arg(said);
        return result;
    }
    // The video's folder lies below XDG_DATA_HOME, by user and by id without braces. A change of
    // that layout in the storage must be made here too.
    const QDir folder(QDir(scratch.path())
                          .filePath(QStringLiteral("data/pemberlux/%1/VideosDownload/%2")
                                        .arg(USER, VIDEO_ID.toString(QUuid::WithoutBraces))));
    for (qsizetype i = 0; i < FILE_NAMES.size(); ++i) {
        if (TestFiles::Sha256Of(folder.filePath(FILE_NAMES[i])) != _hashes[i]) {
            result.detail = QStringLiteral("%1 differs from the served file").arg(FILE_NAMES[i]);
            return result;
        }
    }
    result.identical = true;
    return result;
}

// Takes the mode and the path of the plan after the program name. Returns 64 for wrong arguments
// and 66 for a plan that cannot be opened, which stay apart from Finish's 2 to 4.
int DownloadCrashBed::ChildMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 64;
    QFile file(arguments[2]);
    if (!file.open(QIODevice::ReadOnly))
        return 66;
    const QJsonObject plan = QJsonDocument::fromJson(file.readAll()).object();
    NetworkConditions::Instance().Override(true, false);
    if (arguments[1] == QLatin1String("start"))
        return Start(plan);
    if (arguments[1] == QLatin1String("finish"))
        return Finish(plan);
    return 64;
}

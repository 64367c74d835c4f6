// The local service as a process, for the demo: the seed school on free loopback ports,
// the deployment file for the app, and generated media. Runs until SIGINT or SIGTERM.
#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeEndpoints.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "fakeservice/media/FakeMediaLibrary.h"
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "fakeservice/peers/FakeCacheDevice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

constexpr auto DEMO_THUMBNAIL = "demo-thumbnail.png";
// The seed video whose media the demo serves slowly, so that a download of it started from
// the library stays running long enough to be paused, resumed and stopped.
constexpr auto SLOW_VIDEO = "HB1004";
constexpr qint64 SLOW_VIDEO_BYTES_PER_SECOND = 2048;
// The seed's addresses on the web-player host begin with this.
constexpr auto WEB_PLAYER_BASE = "{WebPlayer}";

// Runs ffmpeg to make `output` once; without ffmpeg there is simply none. Renamed into place
// only when whole, so a cut run never leaves half a file under the real name.
void MakeWithFfmpeg(const QString& output, const QStringList& inputArguments)
{
    if (QFileInfo::exists(output))
        return;
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return;
    const QString partial = QFileInfo(output).path() + QStringLiteral("/part.") + QFileInfo(output).fileName();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg, QStringList{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                      QStringLiteral("-y")} +
                              inputArguments + QStringList{partial});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make %s: %s\n", qPrintable(output), process.readAll().constData());
        QFile::remove(partial);
        return;
    }
    if (!QFile::rename(partial, output))
        QFile::remove(partial);
}

// The thumbnail every seed video shows, made once per media folder.
void GenerateThumbnail(const QString& folder)
{
    MakeWithFfmpeg(QDir(folder).filePath(QLatin1String(DEMO_THUMBNAIL)),
                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("testsrc=size=320x180"), QStringLiteral("-frames:v"), QStringLiteral("1")});
}

// The videos' thumbnails from the local service: a download fetches its video's thumbnail
// first, and no request of the demo leaves the machine.
void ServeThumbnails(FakeService& service, FakeWebPlayerEndpoints& webPlayer, const QString& thumbnail)
{
    auto lock = service.LockState();
    for (QJsonObject& video : webPlayer.videos) {
        const QString path =
            QStringLiteral("/thumbs/%1.png").arg(video.value(QLatin1String("TrackingCode")).toString());
        video.insert(QStringLiteral("WebPlayerThumbnail"),
                     QJsonObject{{QStringLiteral("SmallThumbUrl"), QLatin1String(WEB_PLAYER_BASE) + path}});
        service.ServeFile(FakeFamily::WebPlayer, path, thumbnail, "image/png");
    }
}

// Every online media address of the slow video is served at its rate limit.
void SlowDownOneVideo(FakeService& service, const FakeWebPlayerEndpoints& webPlayer)
{
    const QJsonObject* video = webPlayer.FindVideo(QLatin1String(SLOW_VIDEO));
    if (!video)
        return;
    for (const QJsonValue& chapter : video->value(QLatin1String("Chapters")).toArray()) {
        const QJsonObject resolutions = chapter.toObject().value(QLatin1String("Resolutions")).toObject();
        for (const QJsonValue& slot : resolutions) {
            const QString url = slot.toObject().value(QLatin1String("Url")).toString();
            if (!url.startsWith(QLatin1String(WEB_PLAYER_BASE)))
                continue;
            const QString path = url.mid(int(qstrlen(WEB_PLAYER_BASE)));
            service.MediaFault(FakeFamily::WebPlayer, path, FakeMediaFileFault::RateLimit(SLOW_VIDEO_BYTES_PER_SECOND));
        }
    }
}

// The generated media (made once per folder), on the service and its media hosts.
void ServeMedia(FakeService& service, const QString& folder)
{
    QString error;
    if (!FakeMediaLibrary::Generate(folder, &error))
        std::fprintf(stderr, "No demo media: %s\n", qPrintable(error));
    FakeMediaLibrary::Serve(service, folder);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        service.ServeFile(FakeFamily::CacheServerMedia, QStringLiteral("/media/") + file.fileName(),
                          file.absoluteFilePath());
        service.ServeFile(FakeFamily::AlternativeServerMedia, QStringLiteral("/Media/") + file.fileName(),
                          file.absoluteFilePath());
    }
}

// The school's cache device and the videos' alternative server, each holding its own copies of
// the chapters; the seed videos that name an alternative server name this one.
void StartPlaybackPeers(FakeService& service, FakeWebPlayerEndpoints& webPlayer, FakeCacheDevice& cacheDevice,
                        FakeAlternativeServer& alternativeServer, const QString& folder)
{
    FakeMediaLibrary::HoldOn(cacheDevice, service.BaseUrl(FakeFamily::WebPlayer), folder);
    FakeMediaLibrary::HoldOn(alternativeServer, folder);
    cacheDevice.Start();
    alternativeServer.Start();
    QStringList trackingCodes;
    {
        auto lock = service.LockState();
        for (QJsonObject& video : webPlayer.videos) {
            trackingCodes.append(video.value(QLatin1String("TrackingCode")).toString());
            if (!video.value(QLatin1String("AlternativeServer")).toString().trimmed().isEmpty())
                video.insert(QStringLiteral("AlternativeServer"), alternativeServer.Host());
        }
    }
    FakeCacheDevice::ListInDirectory(service, {cacheDevice.DirectoryEntry(3001, trackingCodes, 3)});
}

// A workspace toast as the school's notification sender would push it: the launch text is
// the notification record.
QString SampleToast(int number)
{
    const QJsonObject record{
        {QStringLiteral("UserId"), 0},
        {QStringLiteral("AlertType"), 1},
        {QStringLiteral("Name"), QStringLiteral("New video in your workspace (%1)").arg(number)},
        {QStringLiteral("Link"), QJsonValue::Null},
        {QStringLiteral("NotificationType"), QStringLiteral("WORKSPACE")},
        {QStringLiteral("Id"), 900000 + number},
        {QStringLiteral("DateCreated"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("DateModified"), QJsonValue::Null},
        {QStringLiteral("DateDeleted"), QJsonValue::Null},
        {QStringLiteral("Deleted"), false},
        {QStringLiteral("IsRead"), false}};
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// Pushes a sample toast to every open channel at each interval until stopped.
class DemoPusher
{
public:
    DemoPusher(FakeService& service, std::chrono::seconds interval)
        : _thread([this, &service, interval] { Run(service, interval); })
    {
    }
    ~DemoPusher()
    {
        {
            std::scoped_lock lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }

private:
    void Run(FakeService& service, std::chrono::seconds interval)
    {
        int number = 0;
        std::unique_lock lock(_mutex);
        while (!_wake.wait_for(lock, interval, [this] { return _stop; })) {
            const int pushed = service.PushToAll(FakePushKind::Toast, SampleToast(++number));
            std::printf("Pushed notification %d to %d channel(s)\n", number, pushed);
            std::fflush(stdout);
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};

} // namespace

int main(int argc, char* argv[])
{
    // Blocked before any server thread starts, so only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pemberlux-demo-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local stand-in of the school video service."));
    parser.addHelpOption();
    const QCommandLineOption writeConfig(QStringLiteral("write-config"),
                                         QStringLiteral("Write the deployment file once listening."),
                                         QStringLiteral("path"));
    const QCommandLineOption media(QStringLiteral("media"),
                                   QStringLiteral("Folder of the generated media (the build's by default)."),
                                   QStringLiteral("dir"), FakeMediaLibrary::DefaultFolder());
    const QCommandLineOption tls(QStringLiteral("tls"),
                                 QStringLiteral("Serve HTTPS with a run-made authority."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Folder of the seed files."),
                                  QStringLiteral("dir"), FakeSeed::DefaultFolder());
    const QCommandLineOption pushEvery(QStringLiteral("push-every"),
                                       QStringLiteral("Push a sample workspace toast to every open channel "
                                                      "each so many seconds."),
                                       QStringLiteral("seconds"));
    parser.addOptions({writeConfig, media, tls, seed, pushEvery});
    parser.process(app);

    int pushInterval = 0;
    if (parser.isSet(pushEvery)) {
        bool ok = false;
        pushInterval = parser.value(pushEvery).toInt(&ok);
        if (!ok || pushInterval < 1) {
            std::fprintf(stderr,
                         "pemberlux-demo-service: --push-every takes a whole number of seconds, 1 or more\n");
            return 1;
        }
    }

    try {
        FakeService service(parser.value(seed));
        const FakeEndpoints endpoints = FakeEndpoints::InstallAll(service);
        ServeMedia(service, parser.value(media));
        const QDir folder(parser.value(media));
        GenerateThumbnail(folder.path());
        if (QFileInfo::exists(folder.filePath(QLatin1String(DEMO_THUMBNAIL))))
            ServeThumbnails(service, *endpoints.webPlayer, folder.filePath(QLatin1String(DEMO_THUMBNAIL)));
        SlowDownOneVideo(service, *endpoints.webPlayer);
        FakeServiceOptions options;
        options.tls = parser.isSet(tls);
        service.Start(options);
        FakeCacheDevice cacheDevice(service.Tls());
        FakeAlternativeServer alternativeServer;
        StartPlaybackPeers(service, *endpoints.webPlayer, cacheDevice, alternativeServer, parser.value(media));
        for (const FakeFamily family : ALL_FAKE_FAMILIES)
            std::printf("%-24s %s\n", qPrintable(FakeFamilyName(family)),
                        qPrintable(service.BaseUrl(family)));
        std::printf("%-24s %s\n", "PushRelay", qPrintable(service.PushRelayUrl()));
        for (const auto address : {FakeCacheDevice::Address::Secure, FakeCacheDevice::Address::Plain}) {
            if (cacheDevice.HasAddress(address))
                std::printf("%-24s %s\n", "Cache device", qPrintable(cacheDevice.BaseUrl(address)));
        }
        std::printf("%-24s http://%s:%d\n", "Alternative server", qPrintable(alternativeServer.Host()),
                    alternativeServer.Port());
        if (options.tls)
            std::printf("%-24s %s\n", "CA certificate", qPrintable(service.CaCertificatePath()));
        const QStringList users = service.WithState([](const FakeSchool& school) {
            QStringList names;
            for (const auto& user : school.users)
                names.append(user.value(QLatin1String("Username")).toString());
            return names;
        });
        std::printf("Seed users: %s (passwords in the seed files)\n",
                    qPrintable(users.join(QLatin1String(", "))));
        if (parser.isSet(writeConfig)) {
            QJsonObject peers;
            alternativeServer.AddTo(peers);
            service.WriteDeploymentConfig(parser.value(writeConfig), peers);
        }
        std::fflush(stdout);

        std::unique_ptr<DemoPusher> pusher;
        if (pushInterval > 0)
            pusher = std::make_unique<DemoPusher>(service, std::chrono::seconds(pushInterval));

        int received = 0;
        sigwait(&stopSignals, &received);
        pusher.reset();
        // The cache device's secure address uses the service's certificates.
        cacheDevice.Stop();
        alternativeServer.Stop();
        service.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pemberlux-demo-service: %s\n", error.what());
        return 1;
    }
    return 0;
}

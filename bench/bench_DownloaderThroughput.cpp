// The background downloader against curl, fetching the same file from the same local
// service in the same run: throughput of each (the time of the transfer alone, best of
// three), their ratio (the goal: at least 0.9 of curl's), and the downloader's peak memory
// for a 50 MiB and a 200 MiB file (the goal: flat with the file's size). The downloader
// runs in a child process of its own, so its peak memory is its own.
//
//     build/bench/bench_DownloaderThroughput
#include "fakeservice/FakeService.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "platform/transfer/NetworkConditions.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace {

// Child: downloads the address into the file; prints the milliseconds and the peak RSS in KiB.
int Download(const QString& address, const QString& path)
{
    NetworkConditions::Instance().Override(true, false);
    QFile(path).open(QIODevice::WriteOnly);
    BackgroundDownloader downloader;
    downloader.SetTransferGroup(QStringLiteral("bench"));
    const auto operation = downloader.CreateDownload(QUrl(address), path);
    QElapsedTimer timer;
    timer.start();
    TestSupport::Run(operation->StartAsync(), 600000);
    const qint64 elapsed = timer.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", qlonglong(elapsed), usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--download"))
        return Download(arguments[2], arguments[3]);

    FakeService service;
    service.Start();
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    for (const qint64 mebibytes : {50, 200}) {
        const qint64 size = mebibytes * 1024 * 1024;
        const QString served = folder.filePath(QStringLiteral("served-%1").arg(mebibytes));
        const QByteArray expected = TestFiles::WriteRandomFile(served, size, quint32(mebibytes));
        const QString urlPath = QStringLiteral("/media/bench-%1.mp4").arg(mebibytes);
        service.ServeFile(FakeFamily::WebPlayer, urlPath, served);
        const QString address = service.BaseUrl(FakeFamily::WebPlayer) + urlPath;

        // Best of three rounds each, in turns, so that neither pays alone for the other's
        // bytes still being written back to disk.
        const QString byCurl = folder.filePath(QStringLiteral("curl-%1").arg(mebibytes));
        const QString byDownloader = folder.filePath(QStringLiteral("downloader-%1").arg(mebibytes));
        qint64 curlMs = std::numeric_limits<qint64>::max();
        qint64 downloaderMs = std::numeric_limits<qint64>::max();
        qint64 peakKiB = 0;
        for (int round = 0; round < 3; ++round) {
            QFile::remove(byCurl);
            QFile::remove(byDownloader);
            // curl's own time of the transfer, as the downloader's child reports its own:
            // neither counts the start of its process.
            QProcess curl;
            curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), byCurl, QStringLiteral("-w"),
                                                QStringLiteral("%{time_total}"), address});
            if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
                qFatal("curl failed");
            const double curlSeconds = QString::fromLatin1(curl.readAllStandardOutput()).trimmed().toDouble();
            curlMs = std::min(curlMs, std::max<qint64>(1, qint64(curlSeconds * 1000.0)));

            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--download"), address, byDownloader});
            if (!child.waitForFinished(600000) || child.exitCode() != 0)
                qFatal("the downloader's process failed");
            const QStringList said = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
            downloaderMs = std::min(downloaderMs, std::max<qint64>(1, said.value(0).toLongLong()));
            peakKiB = std::max(peakKiB, said.value(1).trimmed().toLongLong());
        }

        const bool identical = TestFiles::Sha256Of(byCurl) == expected && TestFiles::Sha256Of(byDownloader) == expected;
        const double curlRate = double(size) / 1048576.0 / (double(curlMs) / 1000.0);
        const double downloaderRate = double(size) / 1048576.0 / (double(downloaderMs) / 1000.0);
        std::printf("%3lld MiB: curl %7.1f MiB/s, downloader %7.1f MiB/s, ratio %.2f, downloader peak RSS %lld KiB%s\n",
                    qlonglong(mebibytes), curlRate, downloaderRate, downloaderRate / curlRate, qlonglong(peakKiB),
                    identical ? "" : ", FILES DIFFER");
        std::fflush(stdout);
        QFile::remove(byCurl);
        QFile::remove(byDownloader);
    }
    return 0;
}

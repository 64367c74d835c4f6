// Twenty kill trials of an offline download (see tests/offline/tst_OfflineDownloadKill):
// prints how many ended byte-identical. The goal is all of them.
//
//     build/bench/bench_OfflineDownloadKill [trials] [video MiB]
#include "tests/support/DownloadCrashTrial.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int trials = arguments.size() > 1 ? arguments[1].toInt() : 20;
    const qint64 mebibytes = arguments.size() > 2 ? arguments[2].toLongLong() : 200;
    DownloadCrashBed bed(mebibytes * 1024 * 1024);
    int identical = 0;
    const quint32 base = QRandomGenerator::global()->generate();
    for (int trial = 0; trial < trials; ++trial) {
        const DownloadCrashBed::Result result = bed.RunTrial(base + quint32(trial));
        identical += result.identical;
        std::printf("trial %2d (seed %u, killed after %4d ms): %s\n", trial + 1, base + quint32(trial),
                    result.killedAfterMs, result.identical ? "byte-identical" : qPrintable(result.detail));
        std::fflush(stdout);
    }
    std::printf("%d of %d trials ended byte-identical\n", identical, trials);
    return identical == trials ? 0 : 1;
}

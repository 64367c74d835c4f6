// The offline videos page's load of 300 finished videos, until its list holds them all,
// beside the storage's listing alone in the same run: the page should add at most 30% to
// the listing (the records' four commands each and the list's notifications).
//
//     build/bench/bench_LocalStorageRefresh --benchmark_repetitions=10
#include "bench/AggregateReporter.h"
#include "bench/BenchSupport.h"
#include "pages/LocalStoragePage.h"
#include "records/LocalVideo.h"
#include "services/LocalStorageServices.h"
#include "tests/support/OfflineVideosBed.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

constexpr int VIDEOS = 300;
OfflineVideosBed* g_bed = nullptr;

void BM_EnumerateVideos(benchmark::State& state)
{
    const auto storage = g_bed->Storage();
    for (auto _ : state) {
        const auto videos = TestSupport::Run(storage->EnumerateVideos());
        if (videos.size() != VIDEOS)
            state.SkipWithError("wrong number of videos");
        benchmark::DoNotOptimize(videos);
    }
}

void BM_RefreshContent(benchmark::State& state)
{
    LocalStoragePage page(g_bed->Context());
    for (auto _ : state) {
        TestSupport::Run(page.RefreshContent());
        if (page.LocalVideosList().size() != VIDEOS || !page.LocalVideosList().at(VIDEOS - 1)->DeleteCommand())
            state.SkipWithError("the list is not filled");
    }
}

} // namespace

BENCHMARK(BM_EnumerateVideos)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_RefreshContent)->Unit(benchmark::kMillisecond)->Repetitions(10);

int main(int argc, char** argv)
{
    // The offline storage lives in a scratch folder, never the user's own.
    QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!BenchSupport::Initialize(argc, argv))
        return 1;
    OfflineVideosBed bed;
    bed.SignIn();
    for (int i = 0; i < VIDEOS; ++i)
        bed.WriteFinished(QStringLiteral("Offline video %1").arg(i + 1), 60 + i);
    g_bed = &bed;

    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double listing = reporter.Seconds("median", "BM_EnumerateVideos") * 1e3;
    const double page = reporter.Seconds("median", "BM_RefreshContent") * 1e3;
    if (listing > 0 && page > 0)
        std::printf("\n%d videos: median listing %.1f ms, median page load %.1f ms (%.2f x the listing; "
                    "target at most 1.3 x)\n",
                    VIDEOS, listing, page, page / listing);
    g_bed = nullptr;
    return 0;
}

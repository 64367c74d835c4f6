// The alternative-server look-up on the road to a chapter's first frame: five probes (one
// per resolution) against a server whose every file answers after a delay d, beside one
// single probe of the same server in the same run. The five run together, so the look-up
// should take about d: target at most 1.5 d.
#include "bench/AggregateReporter.h"
#include "core/Config.h"
#include "core/UtilityFuncs.h"
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "platform/system/Timing.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerVideo.h"
#include "services/WebPlayerServices.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

constexpr auto DELAY = 200ms;
constexpr int LOOKUPS = 15;
constexpr int REPETITIONS = 3;
const QString CHECKSUM = QStringLiteral("7ea154fc03d4");

FakeAlternativeServer* g_server = nullptr;

std::shared_ptr<WebPlayerVideo> Video()
{
    auto chapter = std::make_shared<WebPlayerChapter>();
    chapter->SetChecksum(CHECKSUM);
    auto video = std::make_shared<WebPlayerVideo>();
    video->SetAlternativeServer(g_server->Host());
    video->SetChapters({chapter});
    return video;
}

void BM_SingleProbe(benchmark::State& state)
{
    const QString address = QStringLiteral("http://%1:%2%3")
                                .arg(g_server->Host())
                                .arg(g_server->Port())
                                .arg(FakeAlternativeServer::MediaPath(CHECKSUM, QStringLiteral("720")));
    for (auto _ : state) {
        if (!TestSupport::Run(UtilityFuncs::DoesRemoteFileExists({}, address)))
            state.SkipWithError("the probe did not find the file");
    }
}

void BM_FiveProbeLookup(benchmark::State& state)
{
    WebPlayerServices service;
    const auto video = Video();
    for (auto _ : state) {
        const auto results = TestSupport::Run(service.GetLocalCacheUrlsForAllResolutions({}, video));
        if (!results || results->size() != 5 || results->first().second.isEmpty())
            state.SkipWithError("the look-up did not find the files");
    }
}

BENCHMARK(BM_SingleProbe)
    ->Iterations(LOOKUPS)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FiveProbeLookup)
    ->Iterations(LOOKUPS)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The real probe time-out (2 s), well above the delay.
    Timing::SetScale(1.0);
    FakeAlternativeServer server;
    server.Hold(CHECKSUM, WebPlayerServices::Resolutions);
    server.SetDelay(DELAY);
    server.Start();
    g_server = &server;
    Config::SetAlternativeServerPort(static_cast<quint16>(server.Port()));

    benchmark::Initialize(&argc, argv);
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double d = std::chrono::duration<double, std::milli>(DELAY).count();
    const double single = reporter.Seconds("median", "BM_SingleProbe") * 1e3;
    const double five = reporter.Seconds("median", "BM_FiveProbeLookup") * 1e3;
    if (single > 0 && five > 0)
        std::printf(
            "\ndelay d %.0f ms; median single probe %.1f ms (%.2f d); median five-probe look-up %.1f ms "
            "(%.2f d, %.2f x the single probe; target at most 1.5 d)\n",
            d, single, single / d, five, five / d, five / single);
    server.Stop();
    return 0;
}

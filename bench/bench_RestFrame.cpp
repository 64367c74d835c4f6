// What the REST frame costs per call: 2,000 sequential small GETs against the local service,
// through RestClient and with a bare QNetworkAccessManager, both awaited the same way.
// Target: the frame at most 20 % slower per call. Beside them, small JSON POSTs (an
// analytics event's size) through the frame: a body sent after its header is what Nagle's
// algorithm holds back (compare a run with PEMBERLUX_BENCH_NAGLE=1).
#include "bench/AggregateReporter.h"
#include "bench/BenchSupport.h"
#include "fakeservice/FakeService.h"
#include "rest/RestClient.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace {

// Times one HTTP call after another against a local FakeService, through RestClient and through a
// plain QNetworkAccessManager, with a POST through RestClient besides. Each call is a small
// coroutine that TestSupport::Run drives to its end before the next begins. It returns the body's
// size, which gives DoNotOptimize a value that depends on the answer. main sets the routes, starts
// the service and stores it in g_service before the benchmarks run, as all three take their base
// address from it.
constexpr int CALLS = 2000;
constexpr int POSTS = 200;
constexpr int REPETITIONS = 5;
// The leading slash is needed because the bare call's address is BaseUrl plus this text. FrameCall
// gives RestClient the same path without it, and both must name the same route.
const QString PING = QStringLiteral("/v1/bench/ping");
const QString EVENTS = QStringLiteral("/v1/bench/events");

FakeService* g_service = nullptr;

// The client is a bare pointer used by a coroutine, so the caller's RestClient must live until the
// task ends.
QCoro::Task<int> FrameCall(const RestClient* client)
{
    const RestResponse response =
        co_await client->SendAsync(RestRequest("GET", QStringLiteral("v1/bench/ping")), {});
    co_return int(response.Body.size());
}

QCoro::Task<int> FramePost(const RestClient* client, QByteArray json)
{
    RestRequest request("POST", QStringLiteral("v1/bench/events"));
    // The coroutine has its own json, so moving from it leaves the caller's array whole for the
    // next call.
    request.SetJsonContent(std::move(json));
    const RestResponse response = co_await client->SendAsync(std::move(request), {});
    co_return int(response.Body.size());
}

QCoro::Task<int> BareCall(QNetworkAccessManager* manager, QNetworkRequest request)
{
    QNetworkReply* reply = manager->get(request);
    // A limit of -1 means none: the wait ends when the reply finishes, with success or with an
    // error.
    co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    const QByteArray body = reply->readAll();
    // The caller has to free the reply. deleteLater is used because the coroutine may have been
    // resumed from the reply's own signal, where deleting it directly would pull it from under its
    // caller.
    reply->deleteLater();
    co_return int(body.size());
}

void BM_RestFrame(benchmark::State& state)
{
    const RestClient client(g_service->BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT,
                            {{QStringLiteral("Authorization"), QStringLiteral("Bearer bench-token")}});
    for (auto _ : state)
        benchmark::DoNotOptimize(TestSupport::Run(FrameCall(&client)));
}

void BM_RestFramePost(benchmark::State& state)
{
    const RestClient client(g_service->BaseUrl(FakeFamily::MainApi), RestClient::DEFAULT_TIMEOUT, {});
    // 35 characters before the filler and 3 after it make a body of 1,538 bytes.
    const QByteArray json = "[{\"EventName\":\"login:fail\",\"Data\":\"" + QByteArray(1500, 'x') + "\"}]";
    for (auto _ : state)
        benchmark::DoNotOptimize(TestSupport::Run(FramePost(&client, json)));
}

void BM_BareQNetworkAccessManager(benchmark::State& state)
{
    // One manager serves the whole loop, like the one RestClient in BM_RestFrame, so it can keep a
    // connection open between calls.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(g_service->BaseUrl(FakeFamily::MainApi) + PING));
    request.setRawHeader("Authorization", "Bearer bench-token");
    for (auto _ : state)
        benchmark::DoNotOptimize(TestSupport::Run(BareCall(&manager, request)));
}

// Real time, because a call is mostly waiting, which CPU time leaves out.
BENCHMARK(BM_BareQNetworkAccessManager)
    ->Iterations(CALLS)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_RestFrame)
    ->Iterations(CALLS)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_RestFramePost)
    ->Iterations(POSTS)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeService service;
    service.Route(FakeFamily::MainApi, "GET", PING, [](const FakeRequest&, FakeResponse& response) {
        response.SetJson(QJsonObject{{QStringLiteral("pong"), true}});
    });
    service.Route(FakeFamily::MainApi, "POST", EVENTS, [](const FakeRequest& request, FakeResponse& response) {
        response.SetJson(QJsonObject{{QStringLiteral("received"), request.body.size()}});
    });
    service.Start();
    g_service = &service;

    if (!BenchSupport::Initialize(argc, argv))
        return 1;
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d sequential GETs per run, %d interleaved runs, sockets with %s\n", CALLS, REPETITIONS,
                BenchSupport::SocketsText());
    // The median is the figure that counts: other work on the machine only ever adds time.
    for (const char* aggregate : {"median", "mean"}) {
        const double bare = reporter.Seconds(aggregate, "BM_BareQNetworkAccessManager") * 1e6;
        const double frame = reporter.Seconds(aggregate, "BM_RestFrame") * 1e6;
        if (bare <= 0 || frame <= 0)
            continue;
        // With 200 us bare and 230 us through the frame, this prints 5000 and 4348 calls/s, a
        // ratio of 1.150 and +15.0 %.
        std::printf(
            "%s: bare QNetworkAccessManager %.1f us per call (%.0f calls/s), REST frame %.1f us per call "
            "(%.0f calls/s); frame / bare %.3f (%+.1f %% per call; target at most +20 %%)\n",
            aggregate, bare, 1e6 / bare, frame, 1e6 / frame, frame / bare, (frame / bare - 1.0) * 100.0);
    }
    // The POST has no bare counterpart to compare with, so it is printed alone, and only when
    // there is a figure for it.
    if (const double post = reporter.Seconds("median", "BM_RestFramePost") * 1e6; post > 0)
        std::printf("median small JSON POST through the frame: %.1f us per call (%.0f calls/s)\n", post, 1e6 / post);
    service.Stop();
    return 0;
}

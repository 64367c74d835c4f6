// A channel of 365 recording days on the recorded-television page, every day's request
// answered after 20 ms: from the click on the channel to its rows, beside the same 365
// requests sent one after another by a bare QNetworkAccessManager in the same run. The page
// asks for a few days at a time: target at most 0.25 of the sequential time.
#include "bench/AggregateReporter.h"
#include "bench/BenchSupport.h"
#include "core/Settings.h"
#include "pages/SkyvaultPage.h"
#include "services/SkyvaultServices.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

// Installed in main as a fault on DAY_ROUTE. Requests sent in turn cannot take less than 365 x 20
// ms = 7.3 s, so the target of 0.25 leaves the page about 1.8 s.
constexpr auto DELAY = 20ms;
constexpr int DAYS = 365;
constexpr int REPETITIONS = 3;
// A pattern, not an address: the placeholders let one delay cover the path with NZ and 202 that
// the sequential loop spells out.
const QString DAY_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/channels/{channel}/programmes");

// Points at a local of main and is set there before the benchmarks run, since a benchmark function
// takes only its State.
DialogTestBed* g_bed = nullptr;

SkyvRegion NewZealand()
{
    SkyvRegion region;
    region.Id = 2;
    region.Code = QStringLiteral("NZ");
    region.Name = QStringLiteral("New Zealand");
    return region;
}

// The seed's second New Zealand channel, recorded for a year.
SkyvChannel YearLongChannel()
{
    SkyvChannel channel;
    channel.Id = 202;
    channel.Name = QStringLiteral("TVNZ 2");
    const QDateTime last(QDate(2024, 2, 7), QTime(21, 0), Qt::OffsetFromUTC, 13 * 3600);
    // Both end days count, so the start lies 364 days back: 2023-02-08 to 2024-02-07 is 365 days.
    channel.StartDate = last.addDays(-(DAYS - 1));
    channel.EndDate = last;
    return channel;
}

void BM_SequentialRequests(benchmark::State& state)
{
    QNetworkAccessManager manager;
    const QByteArray bearer = "Bearer " + g_bed->Teacher().LoginToken->access_token.toUtf8();
    const QDate first = YearLongChannel().StartDate->date();
    for (auto _ : state) {
        for (int day = 0; day < DAYS; ++day) {
            // The same date fills both from and to, because arg replaces each %1, so one request
            // covers one day.
            const QString date = first.addDays(day).toString(Qt::ISODate);
            QNetworkRequest request(QUrl(g_bed->Service().BaseUrl(FakeFamily::MainApi) +
                                         QStringLiteral("/v1/skyvault/regions/NZ/channels/202/programmes?from=%1&to=%1")
                                             .arg(date)));
            request.setRawHeader("Authorization", bearer);
            QNetworkReply* reply = manager.get(request);
            // Blocks until this reply has finished, which is what keeps the requests strictly one
            // after another.
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            if (reply->error() != QNetworkReply::NoError)
                state.SkipWithError(qPrintable(reply->errorString()));
            reply->deleteLater();
        }
    }
}

void BM_PageChannelDays(benchmark::State& state)
{
    // Built and given its region outside the loop, so the time covers the click alone.
    SkyvaultPage page(g_bed->Context());
    page.SetSelectedRegion(NewZealand());
    const SkyvChannel channel = YearLongChannel();
    for (auto _ : state) {
        TestSupport::Run(page.gridviewByChannels_ItemClick(channel));
        // A page that showed only part of the year would look fast, so a wrong row count marks the
        // run as failed.
        if (page.SelectedRegionSelectedChannelPrograms().size() != DAYS)
            state.SkipWithError("the channel's days were not all shown");
    }
}

// Three single-iteration samples feed the median in main. Wall time is needed, as nearly all of
// the time is spent waiting and CPU time would miss it.
BENCHMARK(BM_SequentialRequests)->Iterations(1)->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageChannelDays)->Iterations(1)->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin on construction. A
    // platform already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    DialogTestBed bed;
    bed.Services().AppSettings().SetCachedUserLoginDetail(bed.Teacher());
    bed.Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Delay(DELAY));
    g_bed = &bed;

    if (!BenchSupport::Initialize(argc, argv))
        return 1;
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double sequential = reporter.Seconds("median", "BM_SequentialRequests") * 1e3;
    const double page = reporter.Seconds("median", "BM_PageChannelDays") * 1e3;
    // Without two positive medians there is no ratio to print, and the test also keeps the
    // division from zero.
    if (sequential > 0 && page > 0)
        std::printf("\n%d days, each answered after %lld ms (%s); median sequential %.0f ms; median page %.0f ms "
                    "(%.2f of sequential; target at most 0.25)\n",
                    DAYS, static_cast<long long>(DELAY.count()), BenchSupport::SocketsText(), sequential, page,
                    page / sequential);
    return 0;
}

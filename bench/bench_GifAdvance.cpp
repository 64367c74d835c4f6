// A 200-frame, 200x200 GIF (scripts/make-gif-fixtures.py --bench) stepped frame by frame:
// GifPresenter::AdvanceFrame (composing and copying the changed rectangle to the shown image)
// beside QMovie::jumpToNextFrame over the same bytes. Target: the presenter takes at most 1.2x
// QMovie's time. Each iteration plays all 200 frames; "WithDecode" also decodes the file first.
#include "bench/AggregateReporter.h"
#include "components/controls/GifPresenter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QMovie>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Steps one GIF through GifPresenter and through QMovie, then prints the times and their ratios.
// BenchGif supplies the same bytes to all three benchmarks. The presenter is timed with and
// without a fresh Initialize because QMovie decodes each frame when it is asked for, so its own
// time includes decoding. After the run, main looks the figures up in the AggregateReporter by
// benchmark name, so those strings must match the function names.
constexpr int FRAMES = 200;
constexpr int REPETITIONS = 5;

// The static is filled on the first call. BM_GifPresenterAdvanceFrame, registered first, makes
// that call before its loop, so in a full run the script's time lands in no measurement.
const QByteArray& BenchGif()
{
    static const QByteArray data = [] {
        // The folder is deleted as the lambda returns; only the bytes read into memory live on.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bench.gif"));
        const QString script = QStringLiteral(PEMBERLUX_FIXTURES_DIR "/../../scripts/make-gif-fixtures.py");
        // execute waits for the script and returns a negative value if python3 can't start or
        // crashes, so testing for non-zero covers those cases and a failing exit code.
        if (QProcess::execute(QStringLiteral("python3"), {script, QStringLiteral("--bench"), path}) != 0)
            qFatal("cannot make the benchmark's GIF");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the benchmark's GIF");
        return file.readAll();
    }();
    return data;
}

void BM_GifPresenterAdvanceFrame(benchmark::State& state)
{
    GifPresenter presenter;
    presenter.SetVisibilityTest([] { return true; });
    presenter.Initialize(BenchGif());
    for (auto _ : state) {
        presenter.StartAnimation();
        // Nothing here returns to the event loop, so no Qt timer can fire between the calls and
        // move a frame on by itself.
        for (int i = 0; i < FRAMES; ++i)
            presenter.AdvanceFrame();
        benchmark::DoNotOptimize(presenter.ShownImage().constBits());
    }
    presenter.StopAnimation();
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_GifPresenterAdvanceFrame)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS);

void BM_GifPresenterWithDecode(benchmark::State& state)
{
    for (auto _ : state) {
        GifPresenter presenter;
        presenter.SetVisibilityTest([] { return true; });
        presenter.Initialize(BenchGif());
        presenter.StartAnimation();
        for (int i = 0; i < FRAMES; ++i)
            presenter.AdvanceFrame();
        presenter.StopAnimation();
        benchmark::DoNotOptimize(presenter.ShownImage().constBits());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_GifPresenterWithDecode)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS);

void BM_QMovieJumpToNextFrame(benchmark::State& state)
{
    QByteArray data = BenchGif();
    for (auto _ : state) {
        // Declared before the movie so that it outlives the QMovie reading from it.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QMovie movie(&buffer, "gif");
        movie.setCacheMode(QMovie::CacheNone);
        for (int i = 0; i < FRAMES; ++i) {
            movie.jumpToNextFrame();
            benchmark::DoNotOptimize(movie.currentImage().constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_QMovieJumpToNextFrame)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS);

} // namespace

int main(int argc, char** argv)
{
    // QGuiApplication reads this in its constructor, so it has to be set first; a platform chosen
    // from outside is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d frames of %d x %d per run, %d runs\n", FRAMES, 200, 200, REPETITIONS);
    // The median is the figure that counts: other work on the machine only ever adds time.
    for (const char* aggregate : {"median", "mean"}) {
        const double movie = reporter.Seconds(aggregate, "BM_QMovieJumpToNextFrame") * 1e3;
        const double advance = reporter.Seconds(aggregate, "BM_GifPresenterAdvanceFrame") * 1e3;
        const double decode = reporter.Seconds(aggregate, "BM_GifPresenterWithDecode") * 1e3;
        // Without a figure above zero there is no ratio to print. With 40 ms for QMovie and 44 ms
        // for AdvanceFrame, the line shows 1.10x.
        if (movie <= 0 || advance <= 0 || decode <= 0)
            continue;
        std::printf("%s: QMovie %.2f ms, AdvanceFrame %.2f ms (%.2fx QMovie), decode and AdvanceFrame %.2f ms "
                    "(%.2fx QMovie); target at most 1.2x\n",
                    aggregate, movie, advance, advance / movie, decode, decode / movie);
    }
    return 0;
}

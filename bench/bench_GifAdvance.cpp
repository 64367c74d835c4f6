// A 200-frame, 200x200 GIF (scripts/make-gif-fixtures.py --bench) stepped frame by frame:
// GifPresenter::AdvanceFrame (composing and copying the changed rectangle to the shown image)
// beside QMovie::jumpToNextFrame over the same bytes. Target: the presenter takes at most 1.2x
// QMovie's time. Each iteration plays all 200 frames; "WithDecode" also decodes the file first.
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

constexpr int FRAMES = 200;

const QByteArray& BenchGif()
{
    static const QByteArray data = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bench.gif"));
        const QString script = QStringLiteral(PEMBERLUX_FIXTURES_DIR "/../../scripts/make-gif-fixtures.py");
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
        for (int i = 0; i < FRAMES; ++i)
            presenter.AdvanceFrame();
        benchmark::DoNotOptimize(presenter.ShownImage().constBits());
    }
    presenter.StopAnimation();
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_GifPresenterAdvanceFrame)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_GifPresenterWithDecode)->Unit(benchmark::kMillisecond);

void BM_QMovieJumpToNextFrame(benchmark::State& state)
{
    QByteArray data = BenchGif();
    for (auto _ : state) {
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
BENCHMARK(BM_QMovieJumpToNextFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// From arriving at the camera page to its first preview frame, beside a bare QCamera and
// QMediaCaptureSession showing the same virtual camera (fakeservice/camera) into a sink.
// Target: the page takes at most 1.3x the bare camera's time. Repetitions are interleaved.
#include "bench/AggregateReporter.h"
#include "bench/BenchSupport.h"
#include "pages/CameraPage.h"
#include "platform/capture/CaptureElement.h"
#include "platform/media/SoundEffect.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/VirtualCameras.h"

#include <QCamera>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdio>

namespace {

// Must stay above one: Google Benchmark works out the median and mean that main prints from
// repeated runs.
constexpr int REPETITIONS = 10;
constexpr int LIMIT_MS = 20000;

// Runs the event loop until the sink has a frame.
bool WaitForFrame(QVideoSink& sink)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&loop](const QVideoFrame& frame) {
        if (frame.isValid())
            loop.quit();
    });
    limit.start(LIMIT_MS);
    loop.exec();
    // The timer is single-shot, so it is still active just when a frame ended the loop: a frame
    // after 300 ms gives true, while the timeout at 20000 ms leaves it inactive and gives false.
    return limit.isActive();
}

void BM_BareCamera(benchmark::State& state)
{
    for (auto _ : state) {
        QCamera camera(QMediaDevices::defaultVideoInput());
        QMediaCaptureSession session;
        QVideoSink sink;
        session.setCamera(&camera);
        session.setVideoSink(&sink);
        camera.start();
        if (!WaitForFrame(sink))
            state.SkipWithError("no frame");
    }
}
// Real time, because the wait is mostly idle in the event loop and CPU time would miss it.
BENCHMARK(BM_BareCamera)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();

void BM_CameraPage(benchmark::State& state)
{
    PageTestBed bed;
    FakeWindowHost window;
    WindowHost::SetCurrent(&window);
    PageTestBed::RegisterPages(bed.Context());
    for (auto _ : state) {
        auto* frame = new Frame;
        window.SetContent(frame);
        QVideoSink sink;
        frame->Navigate<CameraPage>();
        auto* page = qobject_cast<CameraPage*>(frame->Content());
        page->captureelementCamera()->SetVideoSink(&sink);
        if (!WaitForFrame(sink))
            state.SkipWithError("no frame");
        state.PauseTiming();
        window.SetContent(nullptr);
        // Runs the pending deleteLater calls now, with the clock paused and the sink still alive,
        // rather than in the next iteration's timed event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The window is a local, so it stops being the current host before it is destroyed.
    WindowHost::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraPage)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    VirtualCameras::Install("Front:640x480:red");
    // Qt picks its platform plugin when the application object is constructed, so this comes
    // first; a value already set, such as xcb, is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    SoundEffect::SetFactory([] { return std::make_unique<FakeSoundEffect>(); });
    if (!BenchSupport::Initialize(argc, argv))
        return 1;
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* aggregate : {"median", "mean"}) {
        const double bare = reporter.Seconds(aggregate, "BM_BareCamera") * 1e3;
        const double page = reporter.Seconds(aggregate, "BM_CameraPage") * 1e3;
        // Seconds gives 0 for a benchmark that a filter left out; the line is then dropped, which
        // also avoids dividing by zero. With 150 ms bare and 180 ms for the page, it prints 1.20x.
        if (bare <= 0 || page <= 0)
            continue;
        std::printf("%s: bare camera %.1f ms, camera page %.1f ms (%.2fx); target at most 1.3x\n", aggregate, bare,
                    page, page / bare);
    }
    return 0;
}

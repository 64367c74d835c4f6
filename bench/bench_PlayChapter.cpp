// A chapter's road to its first decoded frame through the player page (the cache-device and
// alternative-server look-ups, the subtitles, the hand-over to the media element), beside a
// bare QMediaPlayer on the same address in the same run, repetitions interleaved. Target: the
// page at most 1.25 times the bare player.
#include "bench/AggregateReporter.h"
#include "bench/BenchSupport.h"
#include "fakeservice/media/FakeMediaLibrary.h"
#include "foundation/JsonMapper.h"
#include "pages/ErrorPage.h"
#include "pages/VideoPlayerPage.h"
#include "platform/system/Timing.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "records/Video.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QAudioOutput>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QVideoSink>
#include <QtTest>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Times how long a chapter takes to reach its first frame, through an open VideoPlayerPage and
// through a plain QMediaPlayer. main builds what both sides share: a local service with the media
// files, a signed-in teacher, and a frame in which the page is opened once and kept. The benchmark
// functions reach these through g_bed and g_page, which must be set before the benchmarks run.
// Eight plays in nine repetitions give 72 plays a side.
constexpr int PLAYS = 8;
constexpr int REPETITIONS = 9;
const QString CHECKSUM = QStringLiteral("4b7e21c9d0a1");

DialogTestBed* g_bed = nullptr;
VideoPlayerPage* g_page = nullptr;

// The 720 has to agree with the playback quality main sets for the page, or the two sides could
// decode different files.
QUrl Address()
{
    return QUrl(g_bed->Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") +
                FakeMediaLibrary::FileName(CHECKSUM, 720, FakeMediaLibrary::Source::Online));
}

void BM_BareMediaPlayer(benchmark::State& state)
{
    // Set up as a player that is heard: with an audio output.
    QMediaPlayer player;
    QAudioOutput audio;
    player.setAudioOutput(&audio);
    QVideoSink sink;
    player.setVideoSink(&sink);
    for (auto _ : state) {
        bool decoded = false;
        // Connected before setSource so that the first frame can't slip by. An invalid frame is
        // not a picture and doesn't count.
        const auto connection = QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&decoded](const QVideoFrame& f) {
            decoded = decoded || f.isValid();
        });
        player.setSource(Address());
        player.play();
        if (!QTest::qWaitFor([&decoded] { return decoded; }, 20000))
            state.SkipWithError("no frame");
        // The lambda refers to this iteration's decoded, so it must be cut off before that
        // variable goes out of scope.
        QObject::disconnect(connection);
        player.stop();
        // setSource does nothing for an address that is already set, so it is cleared to make the
        // next iteration load the file afresh.
        player.setSource(QUrl());
    }
}

void BM_PlayChapter(benchmark::State& state)
{
    MediaElement& element = *g_page->MediaElementVideoPlayer();
    const auto chapter = g_page->Chapters().at(0);
    for (auto _ : state) {
        TestSupport::Run(g_page->PlayChapter(chapter));
        // The loop counts on HasFrame being false again once the next play has begun. If it stayed
        // true, this wait would end at once.
        if (!QTest::qWaitFor([&element] { return element.HasFrame(); }, 20000))
            state.SkipWithError("no frame");
        g_page->StopPlayer();
    }
}

// Real time is used because most of a play is spent waiting or in other threads, which this
// thread's CPU time leaves out.
BENCHMARK(BM_BareMediaPlayer)->Iterations(PLAYS)->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayChapter)->Iterations(PLAYS)->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    Timing::SetScale(1.0);
    DialogTestBed bed;
    g_bed = &bed;
    FakeMediaLibrary::Serve(bed.Service());
    UserLoginDetail teacher = bed.Teacher();
    bed.Services().AppSettings().SetCachedUserLoginDetail(teacher);
    bed.Services().AppSettings().SetVideoPlaybackQuality(PlaybackResolutions::_720p);

    FakeWindowHost window;
    WindowHost::SetCurrent(&window);
    Frame frame;
    PageRegistry::Register(&ErrorPage::staticMetaObject, [&bed] { return new ErrorPage(bed.Context()); });
    bool opened = false;
    PageRegistry::Register(&VideoPlayerPage::staticMetaObject, [&bed, &opened] {
        auto* page = new VideoPlayerPage(bed.Context());
        // Connected in the factory, before the frame has the page, so the end of its Open handler
        // can't be missed. Handlers that end later leave opened true.
        QObject::connect(page, &VideoPlayerPage::HandlerEnded, [&opened](const QString& handler) {
            opened = opened || handler == QLatin1String("Open");
        });
        return page;
    });
    // Opened first so that the GoBack at the end has a page to return to.
    frame.Navigate<ErrorPage>(QStringLiteral("home"));
    auto video = std::make_shared<Video>();
    video->SetTrackingCode(QStringLiteral("HB1001"));
    auto params = std::make_shared<VideoPlayerPageParams>();
    params->Param = QString::fromUtf8(JsonMapper::Serialize(video));
    frame.Navigate<VideoPlayerPage>(QVariant::fromValue(params));
    g_page = qobject_cast<VideoPlayerPage*>(frame.Content());
    if (!g_page || !QTest::qWaitFor([&opened] { return opened; }, 30000)) {
        std::fprintf(stderr, "The player page did not open\n");
        return 1;
    }
    // Ends whatever opening the page set playing, so that the first measurement doesn't run beside
    // it.
    g_page->StopPlayer();

    if (!BenchSupport::Initialize(argc, argv))
        return 1;
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double bare = reporter.Seconds("median", "BM_BareMediaPlayer") * 1e3;
    const double page = reporter.Seconds("median", "BM_PlayChapter") * 1e3;
    // Both figures must be above zero to give a ratio: 100 ms bare and 120 ms for the page print
    // 1.20 x.
    if (bare > 0 && page > 0)
        std::printf("\nmedian to the first frame: bare QMediaPlayer %.1f ms, PlayChapter %.1f ms (%.2f x; target at "
                    "most 1.25 x)\n",
                    bare, page, page / bare);
    frame.GoBack();
    WindowHost::SetCurrent(nullptr);
    return 0;
}

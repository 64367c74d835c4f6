// Opening a playlist of 500 videos: the playlists page's reload of the selected playlist (the
// answer over loopback, each video decorated with its commands as it is appended to the page's
// list) shown in the page's grid (CategoryOrVideoGridView), beside the same grid over a plain
// list model filled with the same answer, fetched the same way, undecorated. Each iteration
// runs from the request to the first frame rendered after the last row is in place. Target:
// the page takes at most 1.3x the plain model's time.
#include "bench/AggregateReporter.h"
#include "components/controls/ItemsPanel.h"
#include "components/selectors/TemplateSelectors.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "pages/PageTypes.h"
#include "pages/PlaylistsPage.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "services/PlaylistServices.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Times one grid filling with 500 videos from two models: the playlists page's own list and a
// plain collection. Bench holds the local service, the opened page and the window with the grid;
// both benchmarks share a single Bench. Each load goes through Bench::Measure, which gives the
// grid its model, starts the load, then waits for the rows and for a frame. Its waits keep the
// event loop turning, without which neither answers nor frames would arrive. Only the time it
// returns counts, so work between loads is left out.
constexpr int VIDEOS = 500;
constexpr int REPETITIONS = 5;
const QString SCIENCE = QStringLiteral("a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d");

// The playlist answer: "Year 5 Science" holding 500 videos.
QByteArray BigPlaylist()
{
    QJsonArray videos;
    for (int i = 0; i < VIDEOS; ++i) {
        QJsonObject video;
        // The ids are random but made once per run, as the answer is built a single time, so every
        // reload gets the same rows.
        video.insert(QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        video.insert(QStringLiteral("Title"), QStringLiteral("Lesson %1").arg(i));
        video.insert(QStringLiteral("Series"), QStringLiteral("Year 5 Science"));
        video.insert(QStringLiteral("TrackingCode"), QStringLiteral("PL%1").arg(i));
        video.insert(QStringLiteral("Duration"), 600 + i);
        videos.append(video);
    }
    QJsonObject playlist;
    playlist.insert(QStringLiteral("Id"), SCIENCE);
    playlist.insert(QStringLiteral("Name"), QStringLiteral("Year 5 Science"));
    playlist.insert(QStringLiteral("Type"), 0);
    playlist.insert(QStringLiteral("VideoCount"), VIDEOS);
    playlist.insert(QStringLiteral("Videos"), videos);
    return QJsonDocument(playlist).toJson(QJsonDocument::Compact);
}

// The services and the playlist are taken by value, so the coroutine keeps them alive across
// co_await. The collection is a bare pointer and must outlive the load; here it belongs to the
// shared Bench.
QCoro::Task<void> FillPlain(std::shared_ptr<PlaylistServices> services, std::shared_ptr<Playlist> playlist,
                            ObservableCollection<std::shared_ptr<Video>>* plain)
{
    // The whole answer is in hand before the first row is added, and nothing suspends in the loop
    // below, so the grid can't draw a half-filled list.
    const PlaylistServices::VideoList videos =
        co_await services->EnumeratePlaylistVideos(CancellationToken::None(), playlist, true);
    for (const auto& video : videos)
        plain->Add(video);
}

// The local service answering the big playlist, the playlists page (headless) with it
// selected, and a window with the page's grid.
struct Bench
{
    // Declared first and so destroyed last: the page in the frame is built on this bed's context.
    DialogTestBed bed;
    Frame frame;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* grid = nullptr;
    ObservableCollection<std::shared_ptr<Video>> plain;
    int frames = 0;

    Bench()
    {
        // Set before the page opens, so that no playlist is fetched before the big answer is in
        // place.
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/playlists/{id}"),
                            FakeFault::Body(BigPlaylist(), FakeResponse::JSON_TYPE));
        bed.Services().AppSettings().SetCachedUserLoginDetail(bed.Teacher());
        PageRegistry::Register(&PlaylistsPage::staticMetaObject, [this] { return new PlaylistsPage(bed.Context()); });
        frame.Navigate(QStringLiteral("PlaylistsPage"));
        // Page() is null until the navigation has produced the page, and Idle() follows that
        // pointer, so the null test must come first.
        if (!QTest::qWaitFor([this] { return Page() && Page()->Playlists().size() == 3 && Idle(); }))
            qFatal("the playlists page did not open");
        Page()->listviewPlaylists_SelectionReported(1);
        // Waiting for Idle() as well as the rows keeps the tail of this first load out of the
        // first measurement.
        if (!QTest::qWaitFor([this] { return Page()->SelectedPlaylistVideos().size() == VIDEOS && Idle(); }))
            qFatal("the big playlist did not load");

        window.resize(1000, 700);
        QQmlComponent component(&engine);
        component.setData("import Pemberlux.Components\nCategoryOrVideoGridView { anchors.fill: parent }", QUrl());
        grid = qobject_cast<QQuickItem*>(component.create());
        if (!grid)
            qFatal("%s", qPrintable(component.errorString()));
        // A created item has no visual parent, and without one in the window it would never be
        // drawn.
        grid->setParentItem(window.contentItem());
        // The panel and the selector are set once and serve both models, so the model is the only
        // thing about the grid that changes between benchmarks.
        grid->setProperty("itemsPanel", QVariant::fromValue<QObject*>(
                                            ItemsPanelTemplate::Find(QStringLiteral("itemspaneltemplateVideos"))
                                                ->LoadContent(grid)));
        grid->setProperty("itemTemplateSelector", QVariant::fromValue<QObject*>(TemplateSelectors::Selector(
                                                      QStringLiteral("templateselectorGridViewCategoryOrVideoItem"))));
        // With the window as context, the count goes up on the window's thread even where Qt
        // renders on another, so frames needs no lock.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++frames; });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("no window");
    }
    PlaylistsPage* Page() { return qobject_cast<PlaylistsPage*>(frame.Content()); }
    bool Idle() { return Page()->BusyCountPlaylists() == 0 && Page()->BusyCountPlaylistVideos() == 0; }

    // The seconds from the start of `load` to the frame after `model` holds every video.
    template <class Load> double Measure(QAbstractItemModel* model, Load load)
    {
        grid->setProperty("model", QVariant::fromValue<QObject*>(model));
        QElapsedTimer timer;
        timer.start();
        load();
        // The list must be short of 500 rows by the time load() returns, or this wait ends at
        // once. BM_PlainModelGrid clears its list beforehand; the page's reload has to empty its
        // own before it first suspends.
        if (!QTest::qWaitFor([&] { return model->rowCount() == VIDEOS; }, 20000))
            qFatal("the list did not fill");
        const int filledAt = frames;
        // filledAt is read once the rows are in, so frames counted earlier don't end this wait. It
        // lasts a second at most, and running out is not treated as an error.
        static_cast<void>(QTest::qWaitFor([&] { return frames > filledAt; }, 1000));
        // SetIterationTime takes seconds: 25,000,000 ns becomes 0.025.
        return double(timer.nsecsElapsed()) / 1e9;
    }
};

// Gives main access to the one Bench, which has to be reset while the QGuiApplication still
// exists. Left to program exit, the static would take down its window and QML engine after the
// application.
std::unique_ptr<Bench>& Instance()
{
    static std::unique_ptr<Bench> bench;
    return bench;
}

Bench& Shared()
{
    // Built on first use, inside a benchmark, because the window needs the application that main
    // creates.
    if (!Instance())
        Instance() = std::make_unique<Bench>();
    return *Instance();
}

void BM_PlaylistsPageGrid(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state) {
        // The page's own reload: the list empties, then the answer is appended and decorated.
        state.SetIterationTime(bench.Measure(&bench.Page()->SelectedPlaylistVideos(), [&bench] {
            Tasks::RunDetached(bench.Page()->RefreshContent(), QStringLiteral("the bench's reload"));
        }));
        const auto& last = bench.Page()->SelectedPlaylistVideos().at(VIDEOS - 1);
        // Checked outside the timed part. A page that left out the commands would do less work,
        // and the comparison would mean nothing.
        if (!last->RemoveFromPlaylistCommand() || !last->ShareCommand())
            qFatal("the last row is not decorated");
    }
}

void BM_PlainModelGrid(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state) {
        bench.plain.Clear();
        state.SetIterationTime(bench.Measure(&bench.plain, [&bench] {
            Tasks::RunDetached(FillPlain(bench.bed.Context().GetPlaylistServices(*bench.bed.Teacher().LoginToken),
                                         bench.Page()->SelectedPlaylist(), &bench.plain),
                               QStringLiteral("the bench's plain fill"));
        }));
    }
}


// With manual time only the values given to SetIterationTime count. Three iterations in five
// repetitions make 15 loads a side.
BENCHMARK(BM_PlainModelGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(REPETITIONS);
BENCHMARK(BM_PlaylistsPageGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(REPETITIONS);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    PageTypes::Register();
    benchmark::Initialize(&argc, argv);
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Instance().reset();

    std::printf("\nA playlist of %d videos, %d runs\n", VIDEOS, REPETITIONS);
    for (const char* aggregate : {"median", "mean"}) {
        const double plain = reporter.Seconds(aggregate, "BM_PlainModelGrid") * 1e3;
        const double page = reporter.Seconds(aggregate, "BM_PlaylistsPageGrid") * 1e3;
        // A missing figure gives no ratio. A plain model at 80 ms and the page at 100 ms print
        // 1.25x.
        if (plain <= 0 || page <= 0)
            continue;
        std::printf("%s: request to the frame after the last row: plain model %.2f ms, the page %.2f ms (%.2fx); "
                    "target at most 1.3x\n",
                    aggregate, plain, page, page / plain);
    }
    std::fflush(stdout);
    return 0;
}

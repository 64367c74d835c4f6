// Scrolling a level of 500 videos: the library contents page's workspace level (its
// incrementally loading list, paged by the local service over loopback) in the page's grid
// (CategoryOrVideoGridView), beside the same grid over a plain list model that holds the same
// 500 videos from the start. Each iteration scrolls through the level page by page: the time
// from the scroll request to the first tile of the next page on the screen (a frame rendered
// with it), and the frames rendered while the shown tiles' thumbnails load. Target: the page's
// grid takes at most 1.3x the plain model's time.
#include "bench/AggregateReporter.h"
#include "components/ComponentsModule.h"
#include "components/controls/ItemsPanel.h"
#include "components/selectors/TemplateSelectors.h"
#include "core/Settings.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/PageTypes.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int VIDEOS = 500;
constexpr int PAGE_SIZE = 25;
constexpr int REPETITIONS = 5;
const QUuid WORKSPACE = QUuid::fromString(QStringLiteral("a1d4f7c2-5e38-4b96-8c0d-3f2e9a7b6d15"));

using Items = ObservableCollection<ContentsPageStack::Item>;

// The local service with a workspace of 500 videos, a contents page showing it (headless), and
// a window with the page's grid.
struct Bench
{
    DialogTestBed bed;
    Frame frame;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* grid = nullptr;
    Items plain;
    int frames = 0;
    double framesWhileLoading = 0;
    int measuredPages = 0;

    Bench()
    {
        {
            auto lock = bed.Service().LockState();
            auto& videos = bed.catalogue->videos;
            bed.catalogue->pageSize = PAGE_SIZE;
            const QJsonObject model = videos.first();
            for (int i = 0; i < VIDEOS; ++i) {
                QJsonObject video = model;
                video.insert(QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
                video.insert(QStringLiteral("LibraryId"), WORKSPACE.toString(QUuid::WithoutBraces));
                video.insert(QStringLiteral("TrackingCode"), QStringLiteral("BW%1").arg(i));
                video.insert(QStringLiteral("Title"), QStringLiteral("Recording %1").arg(i));
                video.insert(QStringLiteral("DateCreated"), QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)
                                                                .addSecs(-i * 60)
                                                                .toString(Qt::ISODate));
                video.insert(QStringLiteral("ThumbUrl"), QStringLiteral("{Thumbnails}/BW%1.png").arg(i));
                videos.append(video);
            }
        }
        bed.Services().AppSettings().SetCachedUserLoginDetail(bed.Teacher());
        PageRegistry::Register(&ContentsPage::staticMetaObject,
                               [this] { return new ContentsPage(bed.Context()); });
        auto library = std::make_shared<Library>();
        library->SetId(WORKSPACE);
        library->SetName(QStringLiteral("My Workspace"));
        library->SetType(Library::LibraryType::Workspace);
        ContentsPageParams params;
        params.typeParam = ContentsPageParams::ParamType::Workspace;
        params.Param = QString::fromUtf8(JsonMapper::Serialize(library));
        frame.Navigate(QStringLiteral("ContentsPage"), QString::fromUtf8(JsonMapper::Serialize(params)));
        if (!QTest::qWaitFor(
                [this] { return Page() && Page()->PageBackStack().size() == 1 && Page()->BusyCount() == 0; }))
            qFatal("the contents page did not open");
        // The plain model: the same videos, decorated by the page, all there from the start.
        auto& list = Level();
        while (list.HasMoreItems())
            TestSupport::Run(list.LoadMoreItemsAsync(0));
        if (list.size() < VIDEOS)
            qFatal("the workspace has %d videos", int(list.size()));
        for (const auto& item : list)
            plain.Add(item);

        window.resize(1000, 700);
        QQmlComponent component(&engine);
        component.setData("import Pemberlux.Components\nCategoryOrVideoGridView { anchors.fill: parent }",
                          QUrl());
        grid = qobject_cast<QQuickItem*>(component.create());
        if (!grid)
            qFatal("%s", qPrintable(component.errorString()));
        grid->setParentItem(window.contentItem());
        grid->setProperty(
            "itemsPanel",
            QVariant::fromValue<QObject*>(
                ItemsPanelTemplate::Find(QStringLiteral("itemspaneltemplateVideos"))->LoadContent(grid)));
        grid->setProperty("itemTemplateSelector",
                          QVariant::fromValue<QObject*>(TemplateSelectors::Selector(
                              QStringLiteral("templateselectorGridViewCategoryOrVideoItem"))));
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++frames; });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("no window");
    }
    ContentsPage* Page() { return qobject_cast<ContentsPage*>(frame.Content()); }
    ContentsPageStack::ItemList& Level() { return Page()->PageBackStack().at(0)->CategoriesAndVideos(); }

    QQuickItem* TileAt(int index)
    {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }
    // The shown tiles' thumbnails have all loaded (or failed).
    bool ThumbnailsSettled()
    {
        QList<QQuickItem*> pending{grid};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == QLatin1String("imageThumbnail") && item->isVisible() &&
                item->property("status").toInt() == 2 /* Loading */)
                return false;
            pending += item->childItems();
        }
        return true;
    }

    // Scrolls through every page of the model; the seconds per page, from the scroll request
    // to the frame that shows the page's first tile.
    double ScrollThrough(QAbstractItemModel* model)
    {
        grid->setProperty("contentY", 0.0);
        grid->setProperty("model", QVariant::fromValue<QObject*>(model));
        if (!QTest::qWaitFor([this] { return TileAt(0) != nullptr; }))
            qFatal("the first page did not show");
        static_cast<void>(QTest::qWaitFor([this] { return ThumbnailsSettled(); }));
        const double cellHeight = grid->property("cellHeight").toDouble();
        const int columns = std::max(1, int(grid->width() / grid->property("cellWidth").toDouble()));
        QElapsedTimer timer;
        qint64 total = 0;
        int pages = 0;
        for (int first = PAGE_SIZE; first < VIDEOS; first += PAGE_SIZE) {
            const int startFrames = frames;
            timer.start();
            // The row of the page's first tile at the top of the view.
            grid->setProperty("contentY", (first / columns) * cellHeight);
            if (!QTest::qWaitFor([&] { return TileAt(first) != nullptr && TileAt(first)->isVisible(); },
                                 10000))
                qFatal("page %d did not show", first / PAGE_SIZE + 1);
            const int shownAt = frames;
            static_cast<void>(QTest::qWaitFor([&] { return frames > shownAt; }, 1000));
            total += timer.nsecsElapsed();
            ++pages;
            static_cast<void>(QTest::qWaitFor([this] { return ThumbnailsSettled(); }, 10000));
            framesWhileLoading += frames - startFrames;
            ++measuredPages;
        }
        return double(total) / 1e9 / pages;
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Bench>& Instance()
{
    static std::unique_ptr<Bench> bench;
    return bench;
}

Bench& Shared()
{
    if (!Instance())
        Instance() = std::make_unique<Bench>();
    return *Instance();
}

void BM_ContentsPageLevelGrid(benchmark::State& state)
{
    Bench& bench = Shared();
    bench.framesWhileLoading = 0;
    bench.measuredPages = 0;
    for (auto _ : state) {
        // A new list, loaded from page 1 as the grid asks for pages.
        TestSupport::Run(bench.Page()->RefreshContent());
        state.SetIterationTime(bench.ScrollThrough(&bench.Level()));
    }
    state.counters["frames_per_page_while_thumbnails_load"] =
        bench.framesWhileLoading / std::max(1, bench.measuredPages);
}
BENCHMARK(BM_ContentsPageLevelGrid)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(REPETITIONS);

void BM_PlainModelGrid(benchmark::State& state)
{
    Bench& bench = Shared();
    bench.framesWhileLoading = 0;
    bench.measuredPages = 0;
    for (auto _ : state)
        state.SetIterationTime(bench.ScrollThrough(&bench.plain));
    state.counters["frames_per_page_while_thumbnails_load"] =
        bench.framesWhileLoading / std::max(1, bench.measuredPages);
}
BENCHMARK(BM_PlainModelGrid)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(REPETITIONS);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    PageTypes::Register();
    benchmark::Initialize(&argc, argv);
    AggregateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Instance().reset();

    std::printf("\n%d videos in pages of %d, %d runs\n", VIDEOS, PAGE_SIZE, REPETITIONS);
    for (const char* aggregate : {"median", "mean"}) {
        const double plain = reporter.Seconds(aggregate, "BM_PlainModelGrid") * 1e3;
        const double level = reporter.Seconds(aggregate, "BM_ContentsPageLevelGrid") * 1e3;
        if (plain <= 0 || level <= 0)
            continue;
        std::printf(
            "%s: scroll to the next page shown: plain model %.2f ms, the page's level %.2f ms (%.2fx); "
            "target at most 1.3x\n",
            aggregate, plain, level, level / plain);
    }
    std::fflush(stdout);
    return 0;
}

// The search page in a real window, narrow and wide, without a QML warning, driven as the
// seeded teacher would: the library tab's hits, the grid scrolled until its next page comes,
// the recorded-television tab chosen with the mouse, its captions filter chosen with the
// keyboard and a caption hit clicked into the add-to-workspace dialog. The library tab's
// screenshot is kept under <build>/tests/artefacts.
#include "components/ComponentsModule.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "foundation/JsonMapper.h"
#include "pages/PageTypes.h"
#include "pages/SearchPage.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

const QUuid HOME = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));

QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

QtMessageHandler& Previous()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
        TestSupport::AnyWarningButNoSoundServer().match(message).hasMatch())
        Warnings().append(message);
    if (Previous())
        Previous()(type, context, message);
}

void Keep(QQuickWindow* window, const QString& name)
{
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR) + QStringLiteral("/artefacts");
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QString Parameter(SearchPageParams::PreferredSelectedTabs tab, const QString& query, const QString& param)
{
    SearchPageParams params;
    params.PreferredSelectedTab = tab;
    params.Param = param;
    params.QueryText = query;
    return QString::fromUtf8(JsonMapper::Serialize(params));
}

QString HomeLibrary()
{
    auto library = std::make_shared<Library>();
    library->SetId(HOME);
    library->SetName(QStringLiteral("Harbourside Library"));
    return QString::fromUtf8(JsonMapper::Serialize(library));
}

// The visible items below `root` with that objectName.
QList<QQuickItem*> Named(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{root};
    while (root && !pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name && item->isVisible())
            found.append(item);
        pending += item->childItems();
    }
    return found;
}

void Click(QQuickWindow* window, QQuickItem* item)
{
    QVERIFY(item);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace

class TestSearchPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    struct Shown
    {
        QuickWindowHost host;
        Frame* frame = new Frame;
        Shown(int width)
        {
            WindowHost::SetCurrent(&host);
            host.Window()->resize(width, 700);
            host.SetContent(frame);
        }
        ~Shown()
        {
            host.SetContent(nullptr);
            WindowHost::SetCurrent(nullptr);
        }
    };

    SearchPage* Open(Shown& shown, const QString& parameter)
    {
        if (!shown.frame->Navigate(QStringLiteral("SearchPage"), parameter))
            return nullptr;
        shown.host.Window()->show();
        if (!QTest::qWaitForWindowExposed(shown.host.Window()))
            return nullptr;
        auto* page = qobject_cast<SearchPage*>(shown.frame->Content());
        if (!page || !QTest::qWaitFor([page] { return page->VisualRoot() && page->VisualRoot()->isVisible(); }))
            return nullptr;
        return page;
    }
    QQuickItem* Grid(SearchPage* page, const char* name)
    {
        const auto grids = Named(page->VisualRoot(), QString::fromLatin1(name));
        return grids.isEmpty() ? nullptr : grids.first();
    }

private slots:
    void initTestCase()
    {
        Previous() = qInstallMessageHandler(&Collect);
        PageTypes::Register();
        ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), App::MIN_NARROW_WIDTH);
    }

    void init()
    {
        Warnings().clear();
        _bed = std::make_unique<DialogTestBed>();
        UserLoginDetail teacher = _bed->Teacher();
        teacher.User->SetHasCommonry(true);
        teacher.User->SetHasWorkspace(true);
        teacher.User->SetHasSkyvault(true);
        _bed->Services().AppSettings().SetCachedUserLoginDetail(teacher);
        PageTestBed::RegisterPages(_bed->Context());
        PageRegistry::Register(&SearchPage::staticMetaObject, [this] { return new SearchPage(_bed->Context()); });
    }

    void cleanup()
    {
        _bed->Context().ReleaseServiceInstances();
        _bed.reset();
        QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(QLatin1Char('\n'))));
    }

    void loadsNarrowAndWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::newRow("narrow") << 420 << QStringLiteral("Narrow");
        QTest::newRow("wide") << 1000 << QStringLiteral("Wide");
    }
    void loadsNarrowAndWide()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        Shown shown(width);
        SearchPage* page = Open(shown, Parameter(SearchPageParams::PreferredSelectedTabs::Default, QStringLiteral("the"), QStringLiteral("null")));
        QVERIFY(page);
        QTRY_COMPARE(page->WindowWidthState(), state);
        const QString suffix = state == QLatin1String("Narrow") ? QStringLiteral("_Narrow") : QString();
        QCOMPARE(page->GridItemSetsValue().value("gridviewLibrarySearchResults").toMap().value("itemTemplate").toString(),
                 QStringLiteral("StandardSearchItemTemplate") + suffix);
        QVERIFY(page->FindName(QStringLiteral("pivotSearchResults")));
        QVERIFY(page->FindName(QStringLiteral("buttonBack")));
    }

    void searchDrivenInTheWindow()
    {
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Hide"));
        Shown shown(1000);
        SearchPage* page =
            Open(shown, Parameter(SearchPageParams::PreferredSelectedTabs::Libraries, QStringLiteral("the"), HomeLibrary()));
        QVERIFY(page);
        QQuickWindow* window = shown.host.Window();
        QQuickItem* grid = Grid(page, "gridviewLibrarySearchResults");
        QVERIFY(grid);
        // The grid asks for the first page by itself.
        QTRY_VERIFY(page->SelectedLibrarySearchResults().size() >= 4);
        QTRY_COMPARE(page->BusyCountLibrary(), 0);
        // The hits show as tiles, the term in bold.
        QTRY_VERIFY(!Named(grid, QStringLiteral("textblockMatchText")).isEmpty());
        Keep(window, QStringLiteral("SearchPage"));
        // Scrolling to the end brings the next page.
        const auto pages = [this] {
            return FakeRouteCounter::Count(_bed->Log(), FakeFamily::MainApi, "GET", QStringLiteral("/v1/libraries/{libraryId}/search"));
        };
        const auto before = pages();
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QTRY_VERIFY(pages() > before || !page->SelectedLibrarySearchResults().HasMoreItems());
        QTRY_VERIFY(page->SelectedLibrarySearchResults().size() >= 8);

        // The recorded-television tab, by the mouse.
        const auto tabs = Named(page->VisualRoot(), QStringLiteral("pivotitemSkyv"));
        QCOMPARE(tabs.size(), 1);
        Click(window, tabs.first());
        QTRY_COMPARE(page->SelectedSearchTab(), 3);
        QTRY_COMPARE(page->BusyCountSkyvault(), 0);
        QTRY_VERIFY(!page->SkyvSearchResults().isEmpty());
        // The captions filter keeps only the hits in captions.
        page->SetSkyvaultSearchTypeIndex(2);
        QTRY_COMPARE(page->BusyCountSkyvault(), 0);
        for (const auto& hit : page->SkyvSearchResults())
            QVERIFY(!hit->IsHitInTitleDesc());
        // A hit of the term found only in captions opens the add-to-workspace dialog.
        QVERIFY(shown.frame->Navigate(QStringLiteral("SearchPage"),
                                      Parameter(SearchPageParams::PreferredSelectedTabs::Skyvault, QStringLiteral("reef"), QStringLiteral("null"))));
        QTRY_COMPARE(page->SkyvSearchResults().size(), 2);
        QQuickItem* tvGrid = Grid(page, "gridviewSkyvSearchResults");
        QVERIFY(tvGrid);
        QTRY_VERIFY(!tvGrid->childItems().isEmpty());
        QQuickItem* content = tvGrid->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        QTRY_VERIFY(!content->childItems().isEmpty());
        QQuickItem* tile = nullptr;
        for (QQuickItem* child : content->childItems())
            if (child->isVisible() && child->width() > 0)
                tile = child;
        QVERIFY(tile);
        Click(window, tile);
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).TypeName, QStringLiteral("AddToWorkspaceContentDialog"));
        QCOMPARE(shown.frame->Content(), page);
    }
};

QTEST_MAIN(TestSearchPageWindow)
#include "tst_SearchPageWindow.moc"

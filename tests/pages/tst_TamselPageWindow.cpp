// The curriculum page in a real window, driven as a teacher would: subject and year chosen
// by keyboard, a search, the library grid loading its second page, the Commonry tab, and a
// video opened. The narrow layout shows the results as the choices' second page. Screenshots
// are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "pages/PageTypes.h"
#include "pages/TamselPage.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using WindowTestSupport::Warnings;

QPoint CentreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QList<QQuickItem*> Named(QQuickItem* root, const QString& name, const QString& text = {})
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{root};
    while (root && !pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name && item->isVisible() &&
            (text.isNull() || item->property("text").toString() == text))
            found.append(item);
        pending += item->childItems();
    }
    return found;
}

QQuickItem* One(QQuickWindow* window, const QString& name, const QString& text = {})
{
    const auto found = Named(window->contentItem(), name, text);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestTamselPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogTestBed> _bed;

    qsizetype Requests(const QByteArray& part)
    {
        qsizetype count = 0;
        for (const FakeRequest& request : _bed->Log().Entries(FakeFamily::MainApi))
            if (request.rawTarget.contains(part))
                ++count;
        return count;
    }

private slots:
    void initTestCase()
    {
        WindowTestSupport::CollectWarnings();
        PageTypes::Register();
        ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE),
                                     App::MIN_NARROW_WIDTH);
    }

    void init()
    {
        Warnings().clear();
        _bed = std::make_unique<DialogTestBed>();
        UserLoginDetail teacher = _bed->Teacher();
        teacher.User->SetHasCommonry(true);
        _bed->Services().AppSettings().SetCachedUserLoginDetail(teacher);
        PageTestBed::RegisterPages(_bed->Context());
        PageRegistry::Register(&TamselPage::staticMetaObject, [this] { return new TamselPage(_bed->Context()); });
    }

    void cleanup()
    {
        _bed.reset();
        QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(QLatin1Char('\n'))));
    }

    void chooseSearchAndOpen()
    {
        QuickWindowHost host;
        WindowHost::SetCurrent(&host);
        host.Window()->resize(1100, 700);
        Frame* frame = App::CreateRootFrame();
        host.SetContent(frame);
        QVERIFY(frame->Navigate(QStringLiteral("TamselPage"), QVariant()));
        host.Window()->show();
        QQuickWindow* window = host.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* page = qobject_cast<TamselPage*>(frame->Content());
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(page->PageIndex(), 2, 10000);
        // The tabs have slid to the curriculum tab.
        auto* tabs = qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("pivotTamselContents")));
        QVERIFY(tabs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [tabs] {
                auto* list = tabs->property("contentItem").value<QQuickItem*>();
                return list && qAbs(list->property("contentX").toDouble() - 2 * tabs->width()) < 0.5;
            }(),
            10000);
        QTRY_VERIFY(page->RecentlyAddedVideos().size() > 0);

        // Subject and year by keyboard: Mathematics, then Science; the first year.
        QQuickItem* subjects = One(window, QStringLiteral("comboboxSubjects"));
        QVERIFY(subjects);
        subjects->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(page->SelectedSubject()->Name, QStringLiteral("Science"));
        QQuickItem* years = One(window, QStringLiteral("comboboxYears"));
        QTRY_VERIFY(years->isEnabled());
        years->forceActiveFocus();
        // Down, then Up: the first year, whichever entry the box showed.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Up);
        QTRY_COMPARE(page->SelectedYear()->Name, QStringLiteral("Year 5"));

        QQuickItem* search = One(window, QStringLiteral("buttonSearch"));
        QTRY_VERIFY(search->isEnabled());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, CentreOf(search));
        QTRY_VERIFY_WITH_TIMEOUT(page->IsContentReady() && page->BusyCountSearch() == 0, 10000);
        QVERIFY(page->LibrariesSearchCount() > 0);

        // The library grid loads its second page as it fills and scrolls.
        QTRY_VERIFY_WITH_TIMEOUT(Requests("&page=2") >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(page->SelectedLibrarySearchResults()->size() > 2, 10000);
        QTRY_VERIFY(One(window, QStringLiteral("textblockTitle"), QStringLiteral("Plant Cells")));
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-results")));

        // The Commonry tab.
        QQuickItem* commonryTab =
            One(window, QString(), QStringLiteral("Commonry (%1)").arg(page->CommonrySearchCount()));
        QVERIFY(commonryTab);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          commonryTab->mapToScene(QPointF(20, commonryTab->height() / 2)).toPoint());
        QTRY_COMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(page->CommonrySearchResults()->size() > 0, 10000);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(tile = One(window, QStringLiteral("textblockTitle"), QStringLiteral("Animal Adaptations")),
                                 10000);

        // A video opens the player; the navigation is stopped at the hand-over, so the page stays.
        QString target;
        frame->Navigating.Subscribe([&target](Frame*, NavigatingCancelEventArgs& e) {
            target = e.SourcePageTypeName();
            e.Cancel = true;
        });
        const qsizetype before = _bed->Log().Entries(FakeFamily::MainApi).size();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, CentreOf(tile));
        QTRY_COMPARE(target, QStringLiteral("VideoPlayerPage"));
        QCOMPARE(frame->Content(), page);
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QVERIFY(page->CommonrySearchResults()->size() > 0);
        QCOMPARE(_bed->Log().Entries(FakeFamily::MainApi).size(), before);

        // Narrow: the results are the second page of the choices.
        window->resize(600, 700);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Narrow"));
        QTest::qWait(300);
        QQuickItem* narrowSearch = One(window, QStringLiteral("buttonSearch"));
        QVERIFY(narrowSearch && narrowSearch->isEnabled());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, CentreOf(narrowSearch));
        QTRY_COMPARE(page->pivotVirtualTamselSearchSelectedIndex(), 1);
        QTRY_VERIFY(page->CanGoBack());
        QTRY_VERIFY_WITH_TIMEOUT(page->BusyCountSearch() == 0, 10000);
        QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("TamselPage-narrow")));
        window->resize(1100, 700);
        QTRY_COMPARE(page->WindowWidthState(), QStringLiteral("Wide"));
        WindowHost::SetCurrent(nullptr);
    }
};

QTEST_MAIN(TestTamselPageWindow)
#include "tst_TamselPageWindow.moc"

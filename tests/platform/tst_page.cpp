// The page base: change notification, busy counters, layout states.
#include "platform/system/Errors.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

class CountingPage : public Page
{
    Q_OBJECT
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountLibrary, _busyCountLibrary)
    PEMBERLUX_PAGE_PROPERTY(QString, ErrorText, _errorText)
    Q_PROPERTY(QString Constant READ Constant CONSTANT)

public:
    explicit CountingPage(QObject* parent = nullptr) : Page(parent) {}
    QString Constant() const { return {}; }

private:
    int _busyCount = 0;
    int _busyCountLibrary = 0;
    QString _errorText;
};

class tst_Page : public QObject
{
    Q_OBJECT

private slots:
    void setterAlwaysNotifies()
    {
        CountingPage page;
        QSignalSpy changed(&page, &Page::PropertyChanged);
        QSignalSpy errorTextChanged(&page, &CountingPage::ErrorTextChanged);
        page.SetErrorText(QStringLiteral("Signing out..."));
        page.SetErrorText(QStringLiteral("Signing out..."));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("ErrorText"));
        QCOMPARE(errorTextChanged.count(), 2);
        QCOMPARE(page.property("ErrorText").toString(), QStringLiteral("Signing out..."));
    }

    void emptyNameRefreshesEveryProperty()
    {
        CountingPage page;
        QSignalSpy changed(&page, &Page::PropertyChanged);
        QSignalSpy busy(&page, &CountingPage::BusyCountChanged);
        QSignalSpy library(&page, &CountingPage::BusyCountLibraryChanged);
        QSignalSpy errorText(&page, &CountingPage::ErrorTextChanged);
        page.OnPropertyChanged();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString());
        QCOMPARE(busy.count(), 1);
        QCOMPARE(library.count(), 1);
        QCOMPARE(errorText.count(), 1);
        page.OnPropertyChanged(QStringLiteral("BusyCountLibrary"));
        QCOMPARE(library.count(), 2);
        QCOMPARE(busy.count(), 1);
    }

    void overlappingOperationsKeepTheCounterUp()
    {
        CountingPage page;
        QSignalSpy busy(&page, &CountingPage::BusyCountChanged);
        auto first = std::make_unique<BusyScope>(&page, "BusyCount");
        {
            BusyScope second(&page, "BusyCount");
            QCOMPARE(page.BusyCount(), 2);
            first.reset();
            QCOMPARE(page.BusyCount(), 1);
        }
        QCOMPARE(page.BusyCount(), 0);
        QCOMPARE(busy.count(), 4);
        // A counter per tab: only that one moves.
        {
            BusyScope library(&page, "BusyCountLibrary");
            library.Release();
            library.Release();
            QCOMPARE(page.BusyCountLibrary(), 0);
        }
        QCOMPARE(page.BusyCountLibrary(), 0);
        QCOMPARE(page.BusyCount(), 0);
    }

    void busyScopeOutlivesItsPage()
    {
        auto page = std::make_unique<CountingPage>();
        BusyScope scope(page.get(), "BusyCount");
        page.reset();
    }

    void busyScopeNeedsAnIntegerCounter()
    {
        CountingPage page;
        QVERIFY_THROWS_EXCEPTION(ArgumentException, BusyScope(&page, "ErrorText"));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, BusyScope(&page, "NoSuchCounter"));
        QCOMPARE(page.BusyCount(), 0);
    }

    void widthStates_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("state");
        // "doubleMinNarrowWidth" and the shell's 650: at that width exactly, narrow.
        QTest::newRow("narrower") << 320.0 << QStringLiteral("Narrow");
        QTest::newRow("exactly the limit") << 650.0 << QStringLiteral("Narrow");
        QTest::newRow("just wider") << 650.5 << QStringLiteral("Wide");
        QTest::newRow("up to the second limit") << 1008.0 << QStringLiteral("Wider");
        QTest::newRow("beyond every limit") << 5000.0 << QStringLiteral("Widest");
    }
    void widthStates()
    {
        QFETCH(double, width);
        QFETCH(QString, state);
        CountingPage page;
        VisualStateGroup group(QStringLiteral("visualstategroupWindowWidth"),
                               {QStringLiteral("Narrow"), QStringLiteral("Wide"), QStringLiteral("Wider"),
                                QStringLiteral("Widest")},
                               &page);
        group.SetWidthStates({{QStringLiteral("Narrow"), 650},
                              {QStringLiteral("Wide"), 1000},
                              {QStringLiteral("Wider"), 1400},
                              {QStringLiteral("Widest"), std::numeric_limits<double>::infinity()}});
        QCOMPARE(group.StateForWidth(width), state);
    }

    void pageSetsItsFirstStateAndTriggersRaiseLaterChanges()
    {
        CountingPage page;
        FakeWindowHost window;
        window.Resize(600, 400);
        VisualStateGroup group(QStringLiteral("visualstategroupWindowWidth"),
                               {QStringLiteral("Narrow"), QStringLiteral("Wide")}, &page);
        group.SetWidthStates({{QStringLiteral("Narrow"), 650},
                              {QStringLiteral("Wide"), std::numeric_limits<double>::infinity()}});
        QList<VisualStateChangedEventArgs> changes;
        group.CurrentStateChanged.Subscribe(
            [&](VisualStateGroup*, const VisualStateChangedEventArgs& e) { changes.append(e); });
        group.FollowWindowWidth(&window);

        // The page's loaded handler goes to the state itself; no change is raised for that.
        QVERIFY(group.GoToState(group.StateForWidth(window.Width()), false));
        QCOMPARE(group.CurrentState(), QStringLiteral("Narrow"));
        QVERIFY(changes.isEmpty());
        QVERIFY(!group.GoToState(QStringLiteral("Sideways")));

        window.Resize(900, 400);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).OldState, QStringLiteral("Narrow"));
        QCOMPARE(changes.at(0).NewState, QStringLiteral("Wide"));
        QCOMPARE(changes.at(0).Control, &page);
        window.Resize(950, 400);
        QCOMPARE(changes.size(), 1);
        window.Resize(650, 400);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(group.CurrentState(), QStringLiteral("Narrow"));
    }
};

QTEST_GUILESS_MAIN(tst_Page)
#include "tst_page.moc"

// The page base: change notification, busy counters, layout states.
#include "platform/system/Errors.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Frame.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

// Exercises pages with notifying properties, busy counters held by scopes, layout states picked
// from a window's width, and a frame's back button. One small page type carries two integer
// counters and a string, so a scope can be tried on properties that fit and one that does not; the
// other type gives the frame somewhere else to go. The width tests pair a state group with a fake
// window. Those that read the narrow width from the application resources also set the current
// window host. Both are static state shared by all tests, so they are set before a page starts its
// width states and reset at the end.
class CountingPage : public Page
{
    Q_OBJECT
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(int, BusyCountLibrary, _busyCountLibrary)
    PEMBERLUX_PAGE_PROPERTY(QString, ErrorText, _errorText)
    Q_PROPERTY(QString Constant READ Constant CONSTANT)

public:
    // Q_INVOKABLE puts the constructor into the meta-object, so a page can be created from its
    // QMetaObject alone.
    Q_INVOKABLE explicit CountingPage(QObject* parent = nullptr) : Page(parent) {}
    // A property without a notify signal: a refresh of every property also meets one that has
    // nothing to emit.
    QString Constant() const { return {}; }
    using Page::StartWindowWidthStates;

private:
    // Scopes reach the counters by property name. Both start at zero, the value the tests expect
    // again once every scope has ended.
    int _busyCount = 0;
    int _busyCountLibrary = 0;
    QString _errorText;
};

class OtherPage : public Page
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OtherPage(QObject* parent = nullptr) : Page(parent) {}
};

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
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
        // The same text again on purpose. A setter that compared with the old value first would
        // leave both counts at 1.
        page.SetErrorText(QStringLiteral("Signing out..."));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("ErrorText"));
        QCOMPARE(errorTextChanged.count(), 2);
        QCOMPARE(page.property("ErrorText").toString(), QStringLiteral("Signing out..."));
    }

    // An empty name stands for all properties: PropertyChanged is raised once, with that empty
    // name, while the notify signal of each property that has one is emitted.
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
        // With a name, only the matching notify signal follows: the library count goes from 1 to 2
        // and the busy count stays at 1.
        page.OnPropertyChanged(QStringLiteral("BusyCountLibrary"));
        QCOMPARE(library.count(), 2);
        QCOMPARE(busy.count(), 1);
    }

    void overlappingOperationsKeepTheCounterUp()
    {
        CountingPage page;
        QSignalSpy busy(&page, &CountingPage::BusyCountChanged);
        // Held by pointer so that it can end before the second scope, although it began earlier.
        // Two plain locals would end in reverse order and the overlap would not be tested.
        auto first = std::make_unique<BusyScope>(&page, "BusyCount");
        {
            BusyScope second(&page, "BusyCount");
            QCOMPARE(page.BusyCount(), 2);
            // The counter runs 1, 2, 1, 0. With a plain flag, the end of the first operation would
            // already show the page as idle while the second still runs.
            first.reset();
            QCOMPARE(page.BusyCount(), 1);
        }
        QCOMPARE(page.BusyCount(), 0);
        // Two scopes, each one step up and one step down, make four notifications.
        QCOMPARE(busy.count(), 4);
        // A counter per tab: only that one moves.
        {
            BusyScope library(&page, "BusyCountLibrary");
            // Release ends the scope early and counts once. The second call and the destructor
            // take nothing more off, or the counter would fall to -1 and then -2.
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
        // The scope is still alive here and its destructor runs at the end of the test, when the
        // page is gone. There is nothing to compare: the test passes if that destructor leaves the
        // dead page alone.
        page.reset();
    }

    // A property of another type and an unknown name are both refused in the constructor. As no
    // scope comes into being, none counts down later, and the real counter stays at 0.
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
        // 1008 is past the limit of Wide, 1000, and within that of Wider, 1400.
        QTest::newRow("up to the second limit") << 1008.0 << QStringLiteral("Wider");
        QTest::newRow("beyond every limit") << 5000.0 << QStringLiteral("Widest");
    }
    // Only the mapping from width to state is asked for here; no window is followed and no state
    // is entered.
    void widthStates()
    {
        QFETCH(double, width);
        QFETCH(QString, state);
        CountingPage page;
        VisualStateGroup group(QStringLiteral("visualstategroupWindowWidth"),
                               {QStringLiteral("Narrow"), QStringLiteral("Wide"), QStringLiteral("Wider"),
                                QStringLiteral("Widest")},
                               &page);
        // Each entry gives a state and the greatest width it still covers, limit included. The
        // smallest limit that holds the width decides, so 650.5 misses 650 and lands in Wide. The
        // infinite last limit leaves no width without a state.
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
        // Subscribed before the group follows the window, so that a change raised by following, or
        // by the first state, would show up in the list.
        group.CurrentStateChanged.Subscribe(
            [&](VisualStateGroup*, const VisualStateChangedEventArgs& e) { changes.append(e); });
        group.FollowWindowWidth(&window);

        // The page's loaded handler goes to the state itself; no change is raised for that.
        QVERIFY(group.GoToState(group.StateForWidth(window.Width()), false));
        QCOMPARE(group.CurrentState(), QStringLiteral("Narrow"));
        QVERIFY(changes.isEmpty());
        // An unknown state is refused with false and the current one stays: the next change still
        // reports Narrow as its old state.
        QVERIFY(!group.GoToState(QStringLiteral("Sideways")));

        window.Resize(900, 400);
        // Checked right after the resize, without running an event loop: the change is raised
        // during Resize itself.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).OldState, QStringLiteral("Narrow"));
        QCOMPARE(changes.at(0).NewState, QStringLiteral("Wide"));
        QCOMPARE(changes.at(0).Control, &page);
        // 900 and 950 are both Wide, and a new width within the same state raises nothing.
        window.Resize(950, 400);
        QCOMPARE(changes.size(), 1);
        window.Resize(650, 400);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(group.CurrentState(), QStringLiteral("Narrow"));
    }

    // The rows lie around 500, not the 650 used above, so they can only pass if the limit really
    // comes from the resource.
    void windowWidthStatesFromTheResource_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("state");
        QTest::newRow("narrower") << 499.5 << QStringLiteral("Narrow");
        QTest::newRow("exactly the resource") << 500.0 << QStringLiteral("Narrow");
        QTest::newRow("just wider") << 500.5 << QStringLiteral("Wide");
    }
    void windowWidthStatesFromTheResource()
    {
        QFETCH(double, width);
        QFETCH(QString, state);
        ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), 500.0);
        FakeWindowHost window;
        window.Resize(width, 400);
        // The page is not given a window, it finds the current host. Both the host and the
        // resource must be in place before ApplyWindowWidthStates.
        WindowHost::SetCurrent(&window);
        CountingPage page;
        VisualStateGroup group(QStringLiteral("visualstategroupWindowWidth"),
                               {QStringLiteral("Narrow"), QStringLiteral("Wide")}, &page);
        QList<VisualStateChangedEventArgs> calls;
        page.ApplyWindowWidthStates(group, [&](const VisualStateChangedEventArgs& e) { calls.append(e); });
        QCOMPARE(group.CurrentState(), state);
        // The handler ran once at once, as for a first state.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).NewState, state);
        QVERIFY(calls.at(0).OldState.isEmpty());
        QCOMPARE(calls.at(0).Control, &page);

        // Later widths reach the same handler through the group.
        const QString other = state == QLatin1String("Narrow") ? QStringLiteral("Wide") : QStringLiteral("Narrow");
        // Moves to the other side of the limit of 500, whichever side the row began on, so that
        // exactly one more change follows.
        window.Resize(other == QLatin1String("Narrow") ? 300 : 1200, 400);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).OldState, state);
        QCOMPARE(calls.at(1).NewState, other);
        // The window is a local of this test, so the static pointer to it has to go before the
        // test returns.
        WindowHost::SetCurrent(nullptr);
        ApplicationResources::Clear();
    }

    void windowWidthStatesNeedTheResource()
    {
        // The resources are shared, so an entry left from elsewhere would keep the exception from
        // coming.
        ApplicationResources::Clear();
        FakeWindowHost window;
        WindowHost::SetCurrent(&window);
        CountingPage page;
        VisualStateGroup group(QStringLiteral("visualstategroupWindowWidth"),
                               {QStringLiteral("Narrow"), QStringLiteral("Wide")}, &page);
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 page.ApplyWindowWidthStates(group, [&](const VisualStateChangedEventArgs&) { ++calls; }));
        QCOMPARE(calls, 0);
        // The failure leaves nothing half done: no state is set and the handler has not run.
        QVERIFY(group.CurrentState().isEmpty());
        WindowHost::SetCurrent(nullptr);
    }

    // The start a page that follows its group itself makes: its handler once with the first
    // state; without a window nothing; without the narrow width the page's failure action
    // (by default its log line) and no handler.
    void startingTheWidthStates()
    {
        const QString key = QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE);
        ApplicationResources::Insert(key, 500.0);
        CountingPage page;
        VisualStateGroup group(QStringLiteral("visualstategroupWindowWidth"),
                               {QStringLiteral("Narrow"), QStringLiteral("Wide")}, &page);
        QList<VisualStateChangedEventArgs> calls;
        const auto handler = [&](const VisualStateChangedEventArgs& e) { calls.append(e); };
        // The resource is there but no window is current, so the start returns quietly.
        page.StartWindowWidthStates(group, handler, QStringLiteral("The counting page"));
        QVERIFY(calls.isEmpty());
        QVERIFY(group.CurrentState().isEmpty());

        FakeWindowHost window;
        window.Resize(400, 400);
        WindowHost::SetCurrent(&window);
        // Now the reverse case: a window is current and the narrow width is missing.
        ApplicationResources::Clear();
        // Has to be announced before the call that logs it. Qt Test also fails the test if the
        // message does not come, so this checks the exact text, built from the given name and the
        // exception's message.
        QTest::ignoreMessage(QtInfoMsg, "The counting page's width states are not set: "
                                        "The application resource doubleMinNarrowWidth is missing");
        page.StartWindowWidthStates(group, handler, QStringLiteral("The counting page"));
        std::exception_ptr failure;
        // A function in place of the name receives the exception instead of the log. It does not
        // leave the call, and is rethrown below only to check its type.
        page.StartWindowWidthStates(group, handler, [&](std::exception_ptr error) { failure = error; });
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, std::rethrow_exception(failure));
        QVERIFY(calls.isEmpty());
        QVERIFY(group.CurrentState().isEmpty());

        ApplicationResources::Insert(key, 500.0);
        page.StartWindowWidthStates(group, handler, QStringLiteral("The counting page"));
        QCOMPARE(group.CurrentState(), QStringLiteral("Narrow"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).NewState, QStringLiteral("Narrow"));
        QVERIFY(calls.at(0).OldState.isEmpty());
        QCOMPARE(calls.at(0).Control, &page);
        // Later changes reach the page through its own subscription: the start adds none.
        window.Resize(900, 400);
        // The group follows the window by itself, so its state moves on although the handler count
        // stays at 1.
        QCOMPARE(group.CurrentState(), QStringLiteral("Wide"));
        QCOMPARE(calls.size(), 1);
        WindowHost::SetCurrent(nullptr);
        ApplicationResources::Clear();
    }

    void backButtonGoesBackOneEntry()
    {
        Frame frame;
        QVERIFY(frame.Navigate<CountingPage>());
        Page* first = frame.Content();
        // No back entry: nothing happens.
        first->buttonBack_Click();
        // With nothing to go back to, the click leaves the very same page object in the frame.
        QCOMPARE(frame.Content(), first);
        QVERIFY(frame.Navigate<OtherPage>());
        frame.Content()->buttonBack_Click();
        // Compares the page type and not the object, so the test does not depend on whether the
        // frame kept the first page or made a new one.
        QCOMPARE(frame.SourcePageType(), &CountingPage::staticMetaObject);
        QVERIFY(!frame.CanGoBack());
        QVERIFY(frame.CanGoForward());
    }
};

// A QCoreApplication is enough, as the window is a fake; no display is needed.
QTEST_GUILESS_MAIN(tst_Page)
#include "tst_page.moc"

// The application window, the system back request, launcher and clipboard.
#include "platform/system/Errors.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FakeLauncher.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/QuickWindowHost.h"
#include "platform/ui/SystemNavigationManager.h"
#include "platform/ui/TitleBar.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

// Drives the window host, back navigation, launcher and clipboard through their public calls and
// checks the state, return values and signals that follow. Most window behaviour is tried on
// FakeWindowHost, while one test repeats the essentials on a real QuickWindowHost with synthetic
// key events. PlainPage is an empty page that gives Frame::Navigate a type to create. The current
// window and the back request manager are reached through static accessors and outlast a single
// test, so a test that sets the window or subscribes to back requests undoes that before it ends.
class PlainPage : public Page
{
    Q_OBJECT
public:
    explicit PlainPage(QObject* parent = nullptr) : Page(parent) {}
};

class tst_Window : public QObject
{
    Q_OBJECT

private slots:
    void newRootFrameDropsTheOldOne()
    {
        FakeWindowHost window;
        WindowHost::SetCurrent(&window);
        QCOMPARE(WindowHost::Current(), &window);
        auto* first = new Frame();
        window.SetContent(first);
        first->Navigate<PlainPage>();
        // QPointer turns null when its object is destroyed, which lets the test watch the frame
        // and its page without owning them. Neither is deleted here: replacing the content
        // disposes of the old frame.
        QPointer<Frame> old = first;
        QPointer<Page> oldPage = first->Content();
        // Created after the first SetContent, so the expected count of 1 is the replacement alone.
        QSignalSpy contentChanged(&window, &WindowHost::ContentChanged);
        auto* second = new Frame();
        window.SetContent(second);
        QCOMPARE(window.Content(), second);
        QCOMPARE(contentChanged.count(), 1);
        // Later, not under the feet of a page of the old frame that asked for this.
        QVERIFY(old);
        // No event loop runs inside a test method, so deferred deletions stay queued until they
        // are delivered by hand. The null receiver means the queued deletions of all objects, and
        // the page has to go with its frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        QVERIFY(!oldPage);
        WindowHost::SetCurrent(nullptr);
    }

    void activationIsCounted()
    {
        FakeWindowHost window;
        QVERIFY(!window.Visible());
        window.Activate();
        window.Activate();
        // Each call counts, including the second one on a window that is already visible.
        QCOMPARE(window.ActivationCount(), 2);
        QVERIFY(window.Visible());
    }

    void titleBarColoursAreKept()
    {
        FakeWindowHost window;
        TitleBar* titleBar = window.GetTitleBar();
        QSignalSpy changed(titleBar, &TitleBar::ColorsChanged);
        titleBar->SetBackgroundColor(QColor(QStringLiteral("#1f4e79")));
        titleBar->SetButtonBackgroundColor(QColor(QStringLiteral("#1f4e79")));
        titleBar->SetButtonForegroundColor(Qt::white);
        titleBar->SetForegroundColor(Qt::white);
        QCOMPARE(titleBar->BackgroundColor(), QColor(QStringLiteral("#1f4e79")));
        QCOMPARE(titleBar->ButtonForegroundColor(), QColor(Qt::white));
        // Four setters give four signals. The background and the button background get the same
        // colour but are separate properties, so the second still reports a change.
        QCOMPARE(changed.count(), 4);
        window.SetPreferredMinSize(QSize(300, 300));
        QCOMPARE(window.PreferredMinSize(), QSize(300, 300));
    }

    void backRequestAsksTheLatestPageFirst()
    {
        SystemNavigationManager& navigation = SystemNavigationManager::GetForCurrentView();
        QStringList asked;
        // Captured by reference, so flipping it later changes the answer of the handler that is
        // already subscribed.
        bool innerCanGoBack = true;
        // The shell subscribes first, the page in its content frame later.
        const EventToken shell =
            navigation.BackRequested.Subscribe([&](SystemNavigationManager*, BackRequestedEventArgs& e) {
                asked << QStringLiteral("shell");
                e.Handled = true;
            });
        const EventToken inner =
            navigation.BackRequested.Subscribe([&](SystemNavigationManager*, BackRequestedEventArgs& e) {
                asked << QStringLiteral("inner");
                if (innerCanGoBack)
                    e.Handled = true;
            });
        // The newest subscriber is asked first and Handled ends the round, so the shell is not
        // reached. Once inner declines, the same request passes on to shell, and RequestBack still
        // returns true.
        QVERIFY(navigation.RequestBack());
        QCOMPARE(asked, QStringList{QStringLiteral("inner")});
        innerCanGoBack = false;
        asked.clear();
        QVERIFY(navigation.RequestBack());
        QCOMPARE(asked, (QStringList{QStringLiteral("inner"), QStringLiteral("shell")}));
        // The manager outlives this method and both handlers refer to its local variables, so they
        // must be removed. With nobody subscribed, RequestBack returns false.
        navigation.BackRequested.Unsubscribe(inner);
        navigation.BackRequested.Unsubscribe(shell);
        asked.clear();
        QVERIFY(!navigation.RequestBack());
        QVERIFY(asked.isEmpty());
    }

    void handlersGoWithTheirContext()
    {
        FakeWindowHost window;
        int keys = 0;
        {
            // Serves as the context of the subscription: when the inner scope ends and page is
            // destroyed, the handler goes too, without an Unsubscribe call.
            QObject page;
            window.KeyUp.Subscribe(&page, [&keys](WindowHost*, KeyEventArgs& e) {
                ++keys;
                e.Handled = e.Key == Qt::Key_Return;
            });
            QVERIFY(window.PressKey(Qt::Key_Return));
            // The handler runs for Backspace as well but leaves Handled false, and PressKey
            // returns that flag. Both presses therefore count, and keys stays at 2 after the
            // third, which finds no handler.
            QVERIFY(!window.PressKey(Qt::Key_Backspace));
        }
        QVERIFY(!window.PressKey(Qt::Key_Return));
        QCOMPARE(keys, 2);
        QVERIFY(!window.KeyUp.HasSubscribers());
    }

    void realWindowHostsTheRootFrame()
    {
        QuickWindowHost window;
        QSignalSpy sized(&window, &WindowHost::SizeChanged);
        window.Window()->resize(640, 480);
        // Checks that the resize is reported, not how often.
        QVERIFY(sized.count() > 0);
        QCOMPARE(window.Width(), 640.0);
        auto* frame = new Frame();
        frame->SetBackground(Qt::white);
        window.SetContent(frame);
        QCOMPARE(frame->Host(), window.Window()->contentItem());
        QCOMPARE(window.Window()->color(), QColor(Qt::white));
        window.SetPreferredMinSize(QSize(300, 300));
        QCOMPARE(window.Window()->minimumSize(), QSize(300, 300));

        QVERIFY(!window.Visible());
        window.Activate();
        // Showing a window is asynchronous on the platform side, so the test waits for the
        // exposure before it sends keys.
        QVERIFY(QTest::qWaitForWindowExposed(window.Window()));
        QVERIFY(window.Visible());
        QCOMPARE(window.ActivationCount(), 1);

        // Window-wide keys, and Alt+Left as the back request.
        Qt::Key released = Qt::Key_unknown;
        window.KeyUp.Subscribe([&](WindowHost*, KeyEventArgs& e) { released = e.Key; });
        int backRequests = 0;
        const EventToken back = SystemNavigationManager::GetForCurrentView().BackRequested.Subscribe(
            [&](SystemNavigationManager*, BackRequestedEventArgs& e) {
                ++backRequests;
                e.Handled = true;
            });
        QTest::keyClick(window.Window(), Qt::Key_Backspace);
        QCOMPARE(released, Qt::Key_Backspace);
        QTest::keyClick(window.Window(), Qt::Key_Left, Qt::AltModifier);
        // keyClick sends a press and a release, and Alt+Left must make one request out of the
        // pair. The count also covers the Backspace click before it, which must add none.
        QCOMPARE(backRequests, 1);
        SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(back);
    }

    void launcherOpensOnlyWebAndMailAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://example.org/offer?id=1") << true;
        QTest::newRow("http") << QStringLiteral("http://example.org") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:help@example.org") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("custom scheme") << QStringLiteral("steam://run/1") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("relative") << QStringLiteral("/local/path") << false;
        QTest::newRow("empty") << QString() << false;
        // An accepted scheme is not enough: a web address without a host is refused too.
        QTest::newRow("no host") << QStringLiteral("https://") << false;
    }
    void launcherOpensOnlyWebAndMailAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        FakeLauncher launcher;
        // Constructing the fake is enough to make it the current launcher, so there is no
        // SetCurrent call here.
        QCOMPARE(&Launcher::Current(), &launcher);
        QCOMPARE(TestSupport::Run(Launcher::Current().LaunchUriAsync(QUrl(address))), opened);
        // A refused address must not reach the launcher's list at all, besides giving false.
        QCOMPARE(launcher.Opened.size(), opened ? 1 : 0);
    }

    void launcherOpensExistingFilesAndPassesTheAnswerOn()
    {
        FakeLauncher launcher;
        QTemporaryFile file;
        // QTemporaryFile has no file on disk and no name until it is opened.
        QVERIFY(file.open());
        QVERIFY(TestSupport::Run(launcher.LaunchFileAsync(file.fileName())));
        // LaunchFileAsync records a file URL, although LaunchUriAsync refuses that scheme in the
        // test above.
        QCOMPARE(launcher.Opened.at(0), QUrl::fromLocalFile(file.fileName()));
        QVERIFY(!TestSupport::Run(launcher.LaunchFileAsync(file.fileName() + QStringLiteral(".missing"))));
        // The address is acceptable, so the false result can come only from the launcher's own
        // answer.
        launcher.Answer = false;
        QVERIFY(!TestSupport::Run(launcher.LaunchUriAsync(QUrl(QStringLiteral("https://example.org")))));
    }

    void clipboardTakesText()
    {
        Clipboard::SetText(QStringLiteral("https://pxl.example/s/abc"));
        QCOMPARE(Clipboard::GetText(), QStringLiteral("https://pxl.example/s/abc"));
    }
};

// The window and the clipboard need a GUI application object, which the guiless variant would not
// create.
QTEST_MAIN(tst_Window)
#include "tst_window.moc"

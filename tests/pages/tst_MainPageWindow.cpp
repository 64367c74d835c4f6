// The shell page in a real window: its QML narrow and wide without a warning, taps on the
// toggle, the pane and the content, and end to end the cached teacher's menu from the seed, a
// push from the local service on the badge, the notifications flyout and the search keys, and
// the sign-out through the user menu. Screenshots are kept under <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "fakeservice/core/FakePushKind.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/PageTypes.h"
#include "platform/push/PushNotificationChannel.h"
#include "platform/push/PushNotificationChannelManager.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/ui/Frame.h"
#include "platform/ui/QuickWindowHost.h"
#include "services/AppServices.h"
#include "services/LoginServices.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using WindowTestSupport::Click;

QString Toast(int id)
{
    const QJsonObject record{{QStringLiteral("Id"), id},
                             {QStringLiteral("Name"), QStringLiteral("New video in your workspace")},
                             {QStringLiteral("NotificationType"), QStringLiteral("WORKSPACE")},
                             {QStringLiteral("IsRead"), false}};
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

} // namespace

class TestMainPageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceTestBed> _service;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<AppContext> _context;
    std::unique_ptr<ShellWindow> _shell;

    QQuickWindow* Window() const { return _shell->Window(); }
    MainPage* Page() const { return qobject_cast<MainPage*>(_shell->frame->Content()); }
    QQuickItem* Item(const char* name) const { return WindowTestSupport::Item(Page(), name); }
    // Low on the right in the content frame, away from the pane and the flyouts.
    void ClickOnTheContent() { Click(Window(), Item("frameContent"), {{1, 1}, {-40, -30}}); }
    // Shows the signed-in teacher's main page at that size and waits for its menu.
    void Show(int width, int height)
    {
        QVERIFY(TestSupport::Run(_context->GetLoginServices()->Login({}, ServiceTestBed::TEACHER,
                                                                     ServiceTestBed::TEACHER_PASSWORD)));
        Window()->resize(width, height);
        QVERIFY(_shell->Show(QString::fromLatin1(App::MAIN_PAGE)));
        QVERIFY(Page() && Page()->VisualRoot());
        QTRY_VERIFY_WITH_TIMEOUT(Page()->IsMainMenuItemsReady(), 10000);
    }
private slots:
    void initTestCase()
    {
        WindowTestSupport::CollectWarnings();
        PageTypes::Register();
    }

    void init()
    {
        WindowTestSupport::Warnings().clear();
        _service = std::make_unique<ServiceTestBed>();
        _services = std::make_unique<AppServices>();
        _context = std::make_unique<AppContext>(_service->AppSettings(), _services.get());
        PageTestBed::RegisterPages(*_context);
        _shell = std::make_unique<ShellWindow>();
    }

    void cleanup()
    {
        App::SetPushNotificationsChannel(nullptr);
        _shell.reset();
        _context.reset();
        _services.reset();
        _service.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void loadsNarrowAndWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::newRow("narrow") << 600 << "Narrow";
        QTest::newRow("wide") << 1000 << "Wide";
    }
    void loadsNarrowAndWide()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        Show(width, 720);
        QCOMPARE(Page()->WindowWidthState(), state);
        QTRY_VERIFY(Item("listviewMainMenuItems"));
        QTRY_COMPARE(Item("listviewMainMenuItems")->property("count").toInt(), 12);
        QCOMPARE(Item("textblockUserDisplayName")->isVisible(), state == QLatin1String("Wide"));
        // The open pane lies over the content in both layouts.
        QVERIFY(Page()->IsPaneOpen());
        QTRY_COMPARE(Item("paneMainMenu")->width(), 260.0);
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("MainPage-") + state));
        // Closed: a strip of icons in Wide, nothing in Narrow.
        Click(Window(), Item("buttonToggleMainMenu"));
        QTRY_VERIFY(!Page()->IsPaneOpen());
        QCOMPARE(Item("paneMainMenu")->width(), state == QLatin1String("Wide") ? 48.0 : 0.0);
    }

    // Taps on the toggle and in the pane leave it to them; a tap elsewhere closes the pane.
    void tapsOnTheToggleAndThePane()
    {
        Show(1000, 900);
        QVERIFY(Page()->IsPaneOpen());
        ClickOnTheContent();
        QTRY_VERIFY(!Page()->IsPaneOpen());
        // The toggle opens it; its own tap does not close it again.
        Click(Window(), Item("buttonToggleMainMenu"));
        QTRY_VERIFY(Page()->IsPaneOpen());
        QTest::qWait(50);
        QVERIFY(Page()->IsPaneOpen());
        // Below the entries, inside the pane.
        QQuickItem* pane = Item("gridMainMenuItems");
        Click(Window(), pane, {{0.5, 1}, {0, -80}});
        QTest::qWait(50);
        QVERIFY(Page()->IsPaneOpen());
    }

    void endToEnd()
    {
        auto channel =
            TestSupport::Run(PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(
                QUrl(_service->Service().PushRelayUrl())));
        App::SetPushNotificationsChannel(channel);
        Show(1000, 720);
        MainPage* page = Page();

        // The seed's menu, the home library opened.
        QTRY_COMPARE(Item("listviewMainMenuItems")->property("count").toInt(), 12);
        QCOMPARE(page->SelectedMainMenuItem()->Text(), QStringLiteral("Harbourside Library"));
        QCOMPARE(page->MainMenuItems().at(3)->Text(), QStringLiteral("Harbourside Film Archive"));
        QQuickItem* badge = Item("textblockNotificationsUnreadCount");
        QCOMPARE(badge->property("text").toString(), QStringLiteral("1"));

        // A push from the local service: one more on the badge.
        QVERIFY(_service->Service().PushToChannel(channel->Uri(), FakePushKind::Toast, Toast(901)));
        QTRY_COMPARE(badge->property("text").toString(), QStringLiteral("2"));
        QCOMPARE(page->Notifications().at(0)->Id(), quint64(901));

        // The flyout opens on the symbol and closes with a tap outside it: the badge goes.
        Click(Window(), Item("gridNotificationsSymbol"));
        QTRY_VERIFY(page->IsFlyoutOpen(QStringLiteral("flyoutNotifications")));
        QTRY_VERIFY(page->FindName(QStringLiteral("flyoutNotifications"))->property("opened").toBool());
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("MainPage-notifications")));
        ClickOnTheContent();
        QTRY_VERIFY(!page->IsFlyoutOpen(QStringLiteral("flyoutNotifications")));
        QTRY_COMPARE(badge->property("text").toString(), QStringLiteral("0"));
        QVERIFY(!Item("borderNotificationsBadge")->isVisible());

        // Ctrl+S opens the search box, emptied.
        QTest::keyPress(Window(), Qt::Key_Control);
        QTest::keyClick(Window(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyRelease(Window(), Qt::Key_Control);
        QTRY_VERIFY(page->IsFlyoutOpen(QStringLiteral("flyoutSearch")));
        QTRY_VERIFY(Item("autosuggestboxSearch")->hasActiveFocus());
        ClickOnTheContent();
        QTRY_VERIFY(!page->IsFlyoutOpen(QStringLiteral("flyoutSearch")));

        // Sign-out through the user menu reaches the sign-in page.
        Click(Window(), Item("buttonUserOptions"));
        QTRY_VERIFY(page->IsFlyoutOpen(QStringLiteral("flyoutUserOptions")));
        QQuickItem* signOut = Item("menuflyoutitemSignout");
        QTRY_VERIFY(signOut && signOut->isVisible() && signOut->width() > 0);
        Click(Window(), signOut);
        QTRY_VERIFY_WITH_TIMEOUT(_shell->host.Content() &&
                                     _shell->host.Content()->SourcePageType() == &LoginPage::staticMetaObject,
                                 10000);
        QTRY_VERIFY(_shell->host.Content()->Content()->VisualRoot());
        QVERIFY(WindowTestSupport::Keep(Window(), QStringLiteral("MainPage-signed-out")));
    }
};

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    TestMainPageWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MainPageWindow.moc"

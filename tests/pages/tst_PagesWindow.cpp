// Every page's QML in a real window without a warning, and the sign-in driven end to end:
// keys typed into the form, the tutorial by Enter, the main page; and the real web engine
// through the local service's single-sign-on pages. Screenshots are kept under
// <build>/tests/artefacts.
#include "core/App.h"
#include "core/AppContext.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "foundation/JsonMapper.h"
#include "pages/ErrorPage.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/SSOPage.h"
#include "pages/SettingsConfigDialog.h"
#include "pages/SettingsPage.h"
#include "pages/TutorialPage.h"
#include "core/Config.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/QuickWindowHost.h"
#include "services/AppServices.h"
#include "services/LoginServices.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/ShellWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace {

using WindowTestSupport::Click;
using WindowTestSupport::Item;
using WindowTestSupport::Type;
using WindowTestSupport::Warnings;

QQuickItem* DialogItem(ContentDialog* dialog, const char* name)
{
    // A dialog has its own visual tree, so the search starts at its root and needs the look to be
    // loaded first. The result is null when the name is not found or does not belong to a visual
    // item.
    return qobject_cast<QQuickItem*>(ItemFinder::FindByName(dialog->VisualRoot(), QString::fromLatin1(name)));
}

UserLoginDetail TeacherRecord()
{
    UserLoginDetail record;
    record.User = std::make_shared<OnlineUser>();
    record.User->SetUsername(QStringLiteral("teacher@harbourside.example"));
    record.User->SetDisplayName(QStringLiteral("Ms Harbour"));
    // The token is a default one: the settings test needs a cached record to exist, not one the
    // service would accept.
    record.LoginToken = LoginToken();
    return record;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters here: the web
// engine test has to stay last. Everything else is rebuilt by init() for each row, so no row
// depends on the settings or faults of another.
class TestPagesWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceTestBed> _service;
    // The context is built from the settings of _service and a plain pointer to _services. It is
    // declared after both, so it is also destroyed before them.
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<AppContext> _context;

    void RegisterPages()
    {
        // The pages are registered against the current context, so this has to be repeated
        // whenever init() has made a new one.
        PageTestBed::RegisterPages(*_context);
    }

    SchoolLoginUri School(const QString& school) const
    {
        SchoolLoginUri entry;
        entry.SchoolName = school;
        // For the school "harbourside" this gives the web base address followed by
        // /sso/harbourside/login, so the address is only known while a service is running.
        entry.LoginUrl = _service->Service().BaseUrl(FakeFamily::Web) + QStringLiteral("/sso/") + school +
                         QStringLiteral("/login");
        return entry;
    }

private slots:
    void initTestCase() { WindowTestSupport::PreparePages(); }

    void init()
    {
        // Emptied at the start of each row, so what cleanup() judges comes from this row alone.
        Warnings().clear();
        _service = std::make_unique<ServiceTestBed>();
        _services = std::make_unique<AppServices>();
        // Comes last of the three, because it needs the settings of the service and the address of
        // the services object.
        _context = std::make_unique<AppContext>(_service->AppSettings(), _services.get());
        // No guest account on this network: the guest dialog stays closed.
        _service->Service().Fault(FakeFamily::MainApi, "GET", "/v1/schools/requestip",
                                  FakeFault::Body("[]", FakeResponse::JSON_TYPE));
        RegisterPages();
    }

    void cleanup()
    {
        // Torn down in the reverse order of init(), since the context refers to the other two
        // objects. The warnings are checked at the very end, so those raised while these objects
        // go away count as well.
        _context.reset();
        _services.reset();
        _service.reset();
        WindowTestSupport::VerifyNoWarnings();
    }

    void pageLoads_data()
    {
        QTest::addColumn<QString>("pageType");
        // A null string means navigation without a parameter, and "school" is a marker that the
        // test replaces. The marker is needed because a _data slot runs before init(), when there
        // is no service yet whose address could be used.
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::newRow("sign-in") << QStringLiteral("LoginPage") << QString() << QStringLiteral("textblockTitle")
                                 << QStringLiteral("Pemberlux");
        QTest::newRow("shell") << QStringLiteral("MainPage") << QString() << QStringLiteral("textblockUserDisplayName")
                               << QStringLiteral("Ms Harbour");
        QTest::newRow("error") << QStringLiteral("ErrorPage") << QStringLiteral("Signing out...")
                               << QStringLiteral("textblockErrorText") << QStringLiteral("Signing out...");
        QTest::newRow("tutorial") << QStringLiteral("TutorialPage") << QString() << QStringLiteral("buttonGotIt")
                                  << QStringLiteral("Got it");
        QTest::newRow("single sign-on") << QStringLiteral("SSOPage") << QStringLiteral("school")
                                        << QStringLiteral("buttonBack") << QStringLiteral("Back");
    }
    void pageLoads()
    {
        QFETCH(QString, pageType);
        QFETCH(QString, parameter);
        QFETCH(QString, element);
        QFETCH(QString, text);
        UserLoginDetail record;
        record.User = std::make_shared<OnlineUser>();
        record.User->SetUsername(QStringLiteral("teacher@harbourside.example"));
        record.User->SetDisplayName(QStringLiteral("Ms Harbour"));
        record.LoginToken = LoginToken();
        // The record is stored before the navigation for every row, though only the "shell" row
        // checks the name in it.
        _service->AppSettings().SetCachedUserLoginDetail(record);
        if (parameter == QLatin1String("school"))
            parameter = QString::fromUtf8(JsonMapper::Serialize(School(QStringLiteral("harbourside"))));
        QuickWindowHost window;
        window.Window()->resize(800, 600);
        Frame* frame = App::CreateRootFrame();
        window.SetContent(frame);
        // A null string, as opposed to some text, becomes an empty QVariant, which is how the page
        // sees that no parameter was given.
        QVERIFY(frame->Navigate(pageType, parameter.isNull() ? QVariant() : QVariant(parameter)));
        window.Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.Window()));
        Page* page = frame->Content();
        QVERIFY(page && page->VisualRoot());
        // The root item exists at this point but may become visible a little later, so this is
        // polled and not checked once.
        QTRY_VERIFY(page->VisualRoot()->isVisible());
        QCOMPARE(page->VisualRoot()->width(), 800.0);
        QObject* shown = page->FindName(element);
        QVERIFY(shown);
        QCOMPARE(shown->property("text").toString(), text);
        // The cast gives null for every page but the error page, so the other rows skip this part.
        if (auto* error = qobject_cast<ErrorPage*>(page)) {
            // A new text replaces the shown one through the binding.
            error->SetErrorText(QStringLiteral("Another text"));
            QCOMPARE(shown->property("text").toString(), QStringLiteral("Another text"));
        }
        // The picture is named after the page type. For the error page it shows "Another text",
        // because it is taken after the change above.
        QVERIFY(WindowTestSupport::Keep(window.Window(), pageType));
    }

    void signInWithTheKeyboardThroughTheTutorial()
    {
        const QString email = QStringLiteral("jordan.lee@bayside.example");
        ShellWindow window;
        Frame* frame = window.frame;
        QVERIFY(window.Show(QStringLiteral("LoginPage")));
        auto* page = qobject_cast<LoginPage*>(frame->Content());
        QTRY_VERIFY(page->VisualRoot());
        // Waiting for the inputs comes before the click, because a disabled box would not take the
        // focus and the keys would be lost.
        QTRY_VERIFY(page->InputsEnabled());

        Click(window.Window(), Item(page, "textboxUsername"));
        QTRY_VERIFY(Item(page, "textboxUsername")->hasActiveFocus());
        // A space cannot be typed into the e-mail address.
        Type(window.Window(), QStringLiteral("jordan.lee @bayside.example"));
        // The typed text has a space before the @, while the expected address has none. The page's
        // property already follows the box while it still has the focus.
        QCOMPARE(page->Username(), email);
        // Enter in the name box only moves on to the password; it is the Enter after the password
        // that signs in.
        QTest::keyClick(window.Window(), Qt::Key_Return);
        QTRY_VERIFY(Item(page, "passwordboxPassword")->hasActiveFocus());
        // The e-mail address has no single sign-on: the password form stays.
        QTRY_VERIFY(!page->NonBlockingBusy());
        // Checked only after the background work has ended, since until then the mode could still
        // change.
        QCOMPARE(page->LoginMode(), LoginPage::Mode::NormalLogin);
        Type(window.Window(), QStringLiteral("Bayside teacher 1"));
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("LoginPage-filled")));
        QTest::keyClick(window.Window(), Qt::Key_Return);

        // Signing in goes through the local service, so the wait is 15 seconds and not the usual
        // five.
        QTRY_COMPARE_WITH_TIMEOUT(frame->SourcePageType(), &TutorialPage::staticMetaObject, 15000);
        auto* tutorial = qobject_cast<TutorialPage*>(frame->Content());
        QTRY_VERIFY(tutorial->VisualRoot() && tutorial->VisualRoot()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(tutorial->IsContentReady(), 10000);
        // The tutorial opens at index 1 and not at 0, which is why the button for the previous
        // page is visible from the start.
        QCOMPARE(tutorial->SelectedIndex(), 1);
        QVERIFY(Item(tutorial, "buttonPreviousPage")->isVisible());
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("TutorialPage")));
        QTest::keyClick(window.Window(), Qt::Key_Return);
        QTRY_COMPARE(tutorial->SelectedIndex(), 2);
        // Sent only once index 2 has been reached, so that the two keys act on different steps.
        // From index 2, Enter leaves the tutorial for the main page.
        QTest::keyClick(window.Window(), Qt::Key_Return);
        QTRY_COMPARE(frame->SourcePageType(), &MainPage::staticMetaObject);
        QTRY_VERIFY(frame->Content()->VisualRoot());
        // The name is never typed in this test; it comes with the account that the service
        // returns, so its arrival is polled.
        QTRY_COMPARE(frame->Content()->FindName(QStringLiteral("textblockUserDisplayName"))->property("text").toString(),
                     QStringLiteral("Jordan Lee"));
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("MainPage-after-sign-in")));
    }

    void guestDialogSignsInFromTheWindow()
    {
        // init() has set an empty answer for this request. It is removed first, so that the school
        // given below is what the page receives.
        _service->Service().ClearFaults();
        _service->Service().Fault(FakeFamily::MainApi, "GET", "/v1/schools/requestip",
                                  FakeFault::Body("[{\"schoolName\":\"Harbourside Primary School\",\"subDomain\":\"harbourside\"}]",
                                                  FakeResponse::JSON_TYPE));
        ShellWindow window;
        Frame* frame = window.frame;
        QVERIFY(window.Show(QStringLiteral("LoginPage")));
        QTRY_VERIFY_WITH_TIMEOUT(DialogService::Instance().OpenContentDialog(), 10000);
        // The waiting macro only tests the pointer, so the dialog is fetched once more to work
        // with it.
        ContentDialog* dialog = DialogService::Instance().OpenContentDialog();
        QTRY_VERIFY(dialog->VisualRoot());
        auto* button = qobject_cast<QQuickItem*>(ItemFinder::FindByName(dialog->VisualRoot(), QStringLiteral("buttonOkSignMeInAsGuest")));
        QVERIFY(button);
        // The button can be found before it can be used; a click while it is disabled would do
        // nothing.
        QTRY_VERIFY(button->isEnabled());
        // The background indication stays while the dialog is open.
        QVERIFY(qobject_cast<LoginPage*>(frame->Content())->NonBlockingBusy());
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("LoginPage-guest")));
        Click(window.Window(), button);
        // The guest arrives at the main page without any key being sent to a tutorial, unlike the
        // sign-in with a password.
        QTRY_COMPARE_WITH_TIMEOUT(frame->SourcePageType(), &MainPage::staticMetaObject, 15000);
    }

    // Before the web engine's test: once it has run, this process's windows take no more
    // keys or clicks from the test.
    void settingsPageLoads_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("signedIn");
        // The two widths are meant to lie on either side of App::MIN_NARROW_WIDTH. The test works
        // out the expected state from that constant, with the limit itself counting as narrow.
        QTest::newRow("narrow, signed out") << 500 << false;
        QTest::newRow("wide, signed out") << 1000 << false;
        QTest::newRow("narrow, signed in") << 500 << true;
        QTest::newRow("wide, signed in") << 1000 << true;
    }
    void settingsPageLoads()
    {
        QFETCH(int, width);
        QFETCH(bool, signedIn);
        // Stored before the page is shown, so the page already finds the record when it is built.
        if (signedIn)
            _service->AppSettings().SetCachedUserLoginDetail(TeacherRecord());
        ShellWindow window;
        window.Window()->resize(width, 700);
        QVERIFY(window.Show(QStringLiteral("SettingsPage")));
        auto* page = qobject_cast<SettingsPage*>(window.frame->Content());
        QTRY_VERIFY(page->VisualRoot() && page->VisualRoot()->isVisible());
        QCOMPARE(page->WindowWidthState(),
                 width <= App::MIN_NARROW_WIDTH ? QStringLiteral("Narrow") : QStringLiteral("Wide"));
        // The region can be chosen only while nobody is signed in.
        QCOMPARE(Item(page, "comboboxRegions")->isEnabled(), !signedIn);
        // No setting is stored for these three boxes, so the texts are the defaults: Australia,
        // 480p for playback and 720p for recording. The end-to-end test further down counts its
        // key presses from these entries.
        QCOMPARE(Item(page, "comboboxRegions")->property("currentText").toString(), QStringLiteral("Australia"));
        QCOMPARE(Item(page, "comboboxPlaybackVideoQuality")->property("currentText").toString(), QStringLiteral("480p"));
        QCOMPARE(Item(page, "comboboxRecordingVideoQuality")->property("currentText").toString(), QStringLiteral("720p"));
        QVERIFY(!Item(page, "textblockCustomConfig")->isVisible());
        // Every row gets a file name of its own, for example "SettingsPage-narrow-signed-in", so
        // no picture overwrites another.
        const QString name = QStringLiteral("SettingsPage-%1-%2")
                                 .arg(width <= App::MIN_NARROW_WIDTH ? QStringLiteral("narrow") : QStringLiteral("wide"),
                                      signedIn ? QStringLiteral("signed-in") : QStringLiteral("signed-out"));
        QVERIFY(WindowTestSupport::Keep(window.Window(), name));
        // The configuration dialog's look loads in the same window.
        for (int tap = 0; tap < SettingsPage::TAPS_TO_OPEN_CONFIG; ++tap)
            Click(window.Window(), Item(page, "stackpanelVersion"));
        // Being open is not enough: the template's children can be looked up only after the
        // dialog's look has been loaded.
        QTRY_VERIFY(page->ConfigDialog()->IsOpen() && page->ConfigDialog()->VisualRoot());
        QTRY_COMPARE(qobject_cast<QQuickItem*>(page->ConfigDialog()->GetTemplateChild(QStringLiteral("textboxMasterApiUrl")))
                         ->property("text").toString(),
                     Config::MasterApiUrl());
        QVERIFY(WindowTestSupport::Keep(window.Window(), name + QStringLiteral("-config")));
        // Closed before the window goes out of scope, so that no open dialog is left behind for
        // the next row.
        page->ConfigDialog()->Hide();
    }

    void settingsPasswordIsNeverShownInTheClear()
    {
        _service->AppSettings().SetPassword(QStringLiteral("Harbour teacher 1"));
        ShellWindow window;
        QVERIFY(window.Show(QStringLiteral("SettingsPage")));
        auto* page = qobject_cast<SettingsPage*>(window.frame->Content());
        QTRY_VERIFY(page->VisualRoot());
        QQuickItem* box = Item(page, "passwordboxPassword");
        // The box holds the real text, while displayText is what gets drawn. The drawn text has
        // the same 17 characters in length but contains neither the first nor the last character
        // of the password.
        QCOMPARE(box->property("text").toString(), QStringLiteral("Harbour teacher 1"));
        const QString shown = box->property("displayText").toString();
        QCOMPARE(shown.size(), QStringLiteral("Harbour teacher 1").size());
        QVERIFY(!shown.contains(QLatin1Char('H')) && !shown.contains(QLatin1Char('1')));
        // A known text is put on the clipboard so that any copy that succeeds would show up by
        // replacing it. Copying is tried in two ways, through the box's own methods and through
        // the keyboard shortcuts.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(QMetaObject::invokeMethod(box, "selectAll"));
        QVERIFY(QMetaObject::invokeMethod(box, "copy"));
        // The shortcuts go to the item with the focus, so the box is clicked first.
        Click(window.Window(), box);
        QTest::keySequence(window.Window(), QKeySequence::SelectAll);
        QTest::keySequence(window.Window(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // Typing replaces the remembered password at once.
        QTest::keySequence(window.Window(), QKeySequence::SelectAll);
        Type(window.Window(), QStringLiteral("new one"));
        // The new password is in the settings while the box still has the focus; the e-mail
        // address, by contrast, is stored only on leaving its box.
        QCOMPARE(_service->AppSettings().Password(), QStringLiteral("new one"));
    }

    void settingsEmailIsWrittenWhenTheBoxIsLeft()
    {
        ShellWindow window;
        QVERIFY(window.Show(QStringLiteral("SettingsPage")));
        auto* page = qobject_cast<SettingsPage*>(window.frame->Content());
        QTRY_VERIFY(page->VisualRoot());
        Click(window.Window(), Item(page, "textboxEmailAddress"));
        QTRY_VERIFY(Item(page, "textboxEmailAddress")->hasActiveFocus());
        // A space cannot be typed; nothing is stored while the box has the focus.
        Type(window.Window(), QStringLiteral("jordan.lee @bayside.example"));
        QCOMPARE(Item(page, "textboxEmailAddress")->property("text").toString(), QStringLiteral("jordan.lee@bayside.example"));
        // The box already shows the whole address, yet the setting is still empty, which separates
        // the shown text from the stored one.
        QCOMPARE(_service->AppSettings().EmailAddress(), QString());
        // Tab takes the focus away, and this is what makes the page store the address.
        QTest::keyClick(window.Window(), Qt::Key_Tab);
        QTRY_COMPARE(_service->AppSettings().EmailAddress(), QStringLiteral("jordan.lee@bayside.example"));
        Click(window.Window(), Item(page, "checkboxRememberMyCredentials"));
        // The check box needs no change of focus: its setting follows the click.
        QTRY_VERIFY(_service->AppSettings().RememberCredentials());
    }

    void settingsEndToEndFromTheSignInPage()
    {
        ShellWindow window;
        Frame* frame = window.frame;
        QVERIFY(window.Show(QStringLiteral("LoginPage")));
        auto* login = qobject_cast<LoginPage*>(frame->Content());
        QTRY_VERIFY(login->VisualRoot() && login->InputsEnabled());
        Click(window.Window(), Item(login, "buttonSettings"));
        QTRY_COMPARE(frame->SourcePageType(), &SettingsPage::staticMetaObject);
        auto* page = qobject_cast<SettingsPage*>(frame->Content());
        QTRY_VERIFY(page->VisualRoot() && page->VisualRoot()->isVisible());

        // The region and the qualities by keyboard.
        Item(page, "comboboxRegions")->forceActiveFocus(Qt::TabFocusReason);
        // One step down from Australia, the entry chosen at the start, selects the region stored
        // as "NZ".
        QTest::keyClick(window.Window(), Qt::Key_Down);
        QTRY_COMPARE(_service->AppSettings().Region(), QStringLiteral("NZ"));
        QTest::keyClick(window.Window(), Qt::Key_Tab);
        QTRY_VERIFY(Item(page, "comboboxPlaybackVideoQuality")->hasActiveFocus());
        // Two steps down lead from 480p to 1080p. Only the final value is compared, so the one
        // stored in between does not matter.
        QTest::keyClick(window.Window(), Qt::Key_Down);
        QTest::keyClick(window.Window(), Qt::Key_Down);
        QTRY_COMPARE(_service->AppSettings().VideoPlaybackQuality(), PlaybackResolutions::_1080p);
        QTest::keyClick(window.Window(), Qt::Key_Tab);
        QTRY_VERIFY(Item(page, "comboboxRecordingVideoQuality")->hasActiveFocus());
        // One step up leads from 720p to 480p.
        QTest::keyClick(window.Window(), Qt::Key_Up);
        QTRY_COMPARE(_service->AppSettings().CameraRecordingQuality(), RecordingResolutions::_480p);
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("SettingsPage-chosen")));

        // Five taps on the version open the configuration.
        for (int tap = 0; tap < SettingsPage::TAPS_TO_OPEN_CONFIG; ++tap)
            Click(window.Window(), Item(page, "stackpanelVersion"));
        // The page hands out one dialog object that is opened twice in this test, so the pointer
        // stays in use after the dialog has been closed.
        ContentDialog* dialog = page->ConfigDialog();
        QTRY_VERIFY(dialog->IsOpen() && dialog->VisualRoot());
        QQuickItem* box = nullptr;
        // The assignment is part of the polled condition: the lookup is repeated until the item
        // exists, and `box` then holds it. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((box = DialogItem(dialog, "textboxOnlineApiAUUrl")));
        box->forceActiveFocus(Qt::TabFocusReason);
        // Selecting everything first makes the typed address replace the old one; otherwise it
        // would be added to it.
        QTest::keySequence(window.Window(), QKeySequence::SelectAll);
        Type(window.Window(), QStringLiteral("http://evil.example"));
        QCOMPARE(page->textboxOnlineApiAUUrl(), QStringLiteral("http://evil.example"));
        Click(window.Window(), DialogItem(dialog, "primaryButton"));
        // The http address is refused: the error text appears, the dialog stays open and the
        // configuration is unchanged. The https address entered next is taken and closes the
        // dialog.
        QTRY_VERIFY(DialogItem(dialog, "textblockConfigError")->isVisible());
        QVERIFY(dialog->IsOpen());
        QVERIFY(!Config::CONFIG_CHANGED());
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("SettingsPage-config-refused")));
        // The dialog was never closed, so the same box can be used again, but the click on the
        // button means that the focus has to be set anew.
        box->forceActiveFocus(Qt::TabFocusReason);
        QTest::keySequence(window.Window(), QKeySequence::SelectAll);
        Type(window.Window(), QStringLiteral("https://api.school.example"));
        Click(window.Window(), DialogItem(dialog, "primaryButton"));
        QTRY_VERIFY(!dialog->IsOpen());
        // The changed address shows up in the shared configuration under the region key "AU", and
        // the notice on the page appears with it.
        QCOMPARE(Config::OnlineApiUrls()->value(QStringLiteral("AU")), QStringLiteral("https://api.school.example"));
        QTRY_VERIFY(Item(page, "textblockCustomConfig")->isVisible());
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("SettingsPage-custom-config")));

        // Restoring hides the notice again.
        for (int tap = 0; tap < SettingsPage::TAPS_TO_OPEN_CONFIG; ++tap)
            Click(window.Window(), Item(page, "stackpanelVersion"));
        QTRY_VERIFY(dialog->IsOpen() && dialog->VisualRoot());
        // The button is waited for separately, because the click below needs an item that exists.
        QTRY_VERIFY(DialogItem(dialog, "secondaryButton"));
        Click(window.Window(), DialogItem(dialog, "secondaryButton"));
        QTRY_VERIFY(!dialog->IsOpen());
        QTRY_VERIFY(!Item(page, "textblockCustomConfig")->isVisible());
        // Restoring leads back to the address of the local service set up for this test, not to
        // some fixed address.
        QCOMPARE(Config::OnlineApiUrls()->value(QStringLiteral("AU")), _service->Service().BaseUrl(FakeFamily::MainApi));

        Click(window.Window(), Item(page, "buttonBack"));
        QTRY_COMPARE(frame->SourcePageType(), &LoginPage::staticMetaObject);
        QTRY_VERIFY(frame->Content()->VisualRoot());
        QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("SettingsPage-back-to-sign-in")));
    }

    void realWebEngineSignsInThroughTheSchool_data()
    {
        QTest::addColumn<QString>("school");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("the region's web site") << QStringLiteral("harbourside") << true;
        // For this school the sign-in ends at an origin other than the region's web site, and the
        // page must then not sign the user in.
        QTest::newRow("another origin") << QStringLiteral("harbourside-secondary") << false;
    }
    void realWebEngineSignsInThroughTheSchool()
    {
        QFETCH(QString, school);
        QFETCH(bool, signsIn);
        // Records the teacher as having used the app before. The successful row then expects the
        // main page directly, with no tutorial in between.
        TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(ServiceTestBed::TEACHER));
        ShellWindow window;
        Frame* frame = window.frame;
        // The sign-in page is visited first to give the frame something to go back to. Without it,
        // the later check that going back is impossible would prove nothing, and the other row
        // could not leave the page.
        QVERIFY(frame->Navigate(QStringLiteral("LoginPage")));
        QVERIFY(window.Show(QStringLiteral("SSOPage"), QString::fromUtf8(JsonMapper::Serialize(School(school)))));
        auto* page = qobject_cast<SSOPage*>(frame->Content());
        // The script needs the elements of the form, so the test waits until the browser is at the
        // login address and the page is no longer busy.
        QTRY_VERIFY_WITH_TIMEOUT(page->webviewSSOBrowser().Source().path().endsWith(QStringLiteral("/login")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 15000);
        // The form of the school, filled in by the page's own script as a user would type.
        const QString script = QStringLiteral(
            "document.getElementById('username').value = 'teacher@harbourside.example';"
            "document.getElementById('password').value = 'Harbour teacher 1';"
            "document.getElementById('signin').click();");
        QVERIFY(page->webviewSSOBrowser().RunJavaScript(script));
        if (signsIn) {
            QTRY_COMPARE_WITH_TIMEOUT(frame->SourcePageType(), &MainPage::staticMetaObject, 15000);
            // The earlier pages are gone from the history, so going back cannot lead a signed-in
            // user to the sign-in form.
            QVERIFY(!frame->CanGoBack());
            QVERIFY(WindowTestSupport::Keep(window.Window(), QStringLiteral("SSOPage-signed-in")));
        } else {
            // Three visited addresses show that the engine got beyond the form. A sign-in that
            // must not happen cannot be waited for, so a short pause gives it the time to show up
            // before the page and the settings are checked.
            QTRY_VERIFY_WITH_TIMEOUT(page->UrlsVisited().size() >= 3, 15000);
            QTest::qWait(300);
            QCOMPARE(QString::fromLatin1(frame->SourcePageType()->className()), QStringLiteral("SSOPage"));
            QVERIFY(!_service->AppSettings().CachedUserLoginDetail().has_value());
        }

        // A new visit sends no cookie of the last one, the redirect hop's included.
        if (frame->SourcePageType() == &SSOPage::staticMetaObject)
            frame->GoBack();
        // Cleared before the new navigation, so that the requests examined below all belong to the
        // second visit.
        _service->Log().Clear();
        QVERIFY(frame->Navigate(QStringLiteral("SSOPage"), QString::fromUtf8(JsonMapper::Serialize(School(school)))));
        // The engine loads on its own time, so the test waits until a request for a login path has
        // reached the service.
        QVERIFY(_service->Log().WaitFor([](const QList<FakeRequest>& requests) {
            for (const FakeRequest& request : requests)
                if (request.Path().endsWith(QLatin1String("/login")))
                    return true;
            return false;
        }));
        // The first request carries nothing; the form only the cookie this visit's own hop set.
        const QList<FakeRequest> visit = _service->Log().Entries(FakeFamily::Web);
        // Checked before first() is used, which must not be called on an empty list.
        QVERIFY(!visit.isEmpty());
        QVERIFY2(!visit.first().HasHeader("Cookie"), visit.first().rawTarget.constData());
        // The header is compared as a whole: either it is missing or it is exactly this one
        // cookie. A cookie left over from the first visit would make the text longer and fail the
        // check.
        for (const FakeRequest& request : visit)
            QVERIFY2(request.Header("Cookie").isEmpty() || request.Header("Cookie") == "pxsso=pending",
                     request.Header("Cookie").constData());
    }

};

// Written by hand in place of QTEST_MAIN, because the web engine has to be initialised before the
// application object is created.
int main(int argc, char** argv)
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    // Set before the test object exists, so that every settings object created by the slots finds
    // the in-memory store in place.
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    TestPagesWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PagesWindow.moc"

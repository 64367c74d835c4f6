// The sign-in page against the local service: the form's checks and answers, single-sign-on
// detection, the guest account, the automatic sign-in check, and look-ups that end after the
// page was left.
#include "core/App.h"
#include "core/AppContext.h"
#include "fakeservice/endpoints/internal/FakeInternalEndpoints.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/SSOPage.h"
#include "pages/TutorialPage.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/SystemUsers.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "services/AppServices.h"
#include "services/LoginServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// No other test here signs this account in or registers it, so the first sign-in test can expect
// it to have no user folder yet. The local service also finds no single sign-on for it.
const QString NEW_TEACHER = QStringLiteral("jordan.lee@bayside.example");
const QString NEW_TEACHER_PASSWORD = QStringLiteral("Bayside teacher 1");

// The local service, a context over its settings, and a root frame showing the sign-in page.
struct Bed
{
    // The member order is needed: the context is built from the settings of the service and the
    // address of the services, so both must exist before it and are destroyed after it.
    ServiceTestBed service;
    AppServices services;
    AppContext context{service.AppSettings(), &services};
    FakeWindowHost window;
    Frame* frame = new Frame;
    // Records the dialogs that the page opens, and gives the answer a test has set for them.
    DialogRecorder dialogs;

    // The internal endpoints are in place before the page can send anything, and the window is
    // current and holds the frame before the first navigation. Page() reads the frame's content,
    // so the loaded handler can be called only after Navigate().
    Bed()
    {
        FakeInternalEndpoints::Install(service.Service());
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(context);
        frame->Navigate(QString::fromLatin1(App::LOGIN_PAGE));
        Page()->gridMainContent_Loaded();
    }
    // The window is a member and dies after this body, so the current host is reset here;
    // otherwise it would point to a destroyed object. The frame is taken out of the window before
    // that.
    ~Bed()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        context.ReleaseServiceInstances();
    }
    // Null as soon as another page is showing, because the cast fails. Tests that leave the
    // sign-in page therefore take the pointer beforehand and go on using it.
    LoginPage* Page() const { return qobject_cast<LoginPage*>(frame->Content()); }
    QString Shown() const
    {
        return frame->SourcePageType() ? QString::fromLatin1(frame->SourcePageType()->className()) : QString();
    }
    // The analytics events of that type the service received, as JSON text.
    QStringList Events(const QString& type)
    {
        QStringList found;
        for (const auto& posted : FakeInternalEndpoints::Events(service.Service())) {
            const QString text = QString::fromUtf8(QJsonDocument(posted.event).toJson(QJsonDocument::Compact));
            // The quotation marks make this a match of a whole JSON string: "login" does not find
            // an event of type "login:fail" or "login:ssoRedirect".
            if (text.contains(QLatin1Char('"') + type + QLatin1Char('"')))
                found.append(text);
        }
        return found;
    }
    // Counts the requests since this bed was built that contain the text anywhere, so a longer
    // path with the same part counts too. Tests compare it before and after a step to show that
    // nothing was sent.
    int Requests(const QByteArray& pathPart)
    {
        int count = 0;
        for (const QByteArray& request : service.Requests())
            count += request.contains(pathPart) ? 1 : 0;
        return count;
    }
};

// The service answers whether this would be the user's first sign-in, so the answer is turned
// round.
bool UserFolderExists(const QString& userName)
{
    return !TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName));
}

} // namespace

// Every test that needs the page builds its own Bed, which starts its counts of requests, events
// and dialogs at zero. The record that a user has signed in on this machine outlives a Bed.
// TestSupport::Run drives a task to its end; a test that needs an operation still in flight keeps
// the task in a variable and runs it later.
class TestLoginPage : public QObject
{
    Q_OBJECT

private slots:
    // The last row leaves both fields empty on the forgot form: the e-mail sentence must appear
    // there as well.
    void formChecks_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("forgot");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty e-mail") << QString() << QStringLiteral("x") << false
                                      << QStringLiteral("Please enter your email address");
        QTest::newRow("empty password") << ServiceTestBed::TEACHER << QString() << false
                                        << QStringLiteral("Please enter your password");
        QTest::newRow("empty e-mail, forgot form") << QString() << QString() << true
                                                   << QStringLiteral("Please enter your email address");
    }
    // The checks must refuse the form before any work starts, so neither the busy count nor the
    // service may notice the attempt. The empty request list also shows that loading the page
    // sends nothing by itself.
    void formChecks()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, forgot);
        QFETCH(QString, error);
        Bed bed;
        LoginPage* page = bed.Page();
        if (forgot)
            page->hyperlinkbuttonForgotPassword_Click();
        page->SetUsername(email);
        page->SetPassword(password);
        QSignalSpy busy(page, &LoginPage::BusyCountChanged);
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(page->ErrorText(), error);
        QCOMPARE(busy.count(), 0);
        QVERIFY(bed.service.Requests().isEmpty());
    }

    // Both forms share SignInAsync(); the mode decides whether it signs in or asks for a reset. No
    // password is set here, and the password check must not stop the reset.
    void forgotFormNeedsNoPasswordAndResets()
    {
        Bed bed;
        LoginPage* page = bed.Page();
        page->hyperlinkbuttonForgotPassword_Click();
        QCOMPARE(page->LoginMode(), LoginPage::Mode::ForgotPassword);
        page->SetUsername(ServiceTestBed::TEACHER);
        // Set before the task runs, because Run() returns only when the task has ended and the
        // task shows its dialog on the way.
        bed.dialogs.Answer(QStringLiteral("Close"));
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(bed.dialogs.Titles(), QStringList{QStringLiteral("Password Reset")});
        QCOMPARE(bed.dialogs.Shown().at(0).Text,
                 QStringLiteral("Please check your email for instructions on how to reset your password."));
        QCOMPARE(page->LoginMode(), LoginPage::Mode::NormalLogin);
        QVERIFY(page->ErrorText().isEmpty());
        QCOMPARE(bed.Requests("/resetpassword"), 1);
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(page->InputsEnabled());
        // The link toggles back and forth.
        page->hyperlinkbuttonForgotPassword_Click();
        page->hyperlinkbuttonForgotPassword_Click();
        // The reset had already returned the form to NormalLogin, so the first click leads to the
        // forgot form and the second one back.
        QCOMPARE(page->LoginMode(), LoginPage::Mode::NormalLogin);
    }

    // A refused password is told apart from a failing service: it has its own sentence, and it is
    // reported as an event.
    void wrongPasswordReportsTheTypedName()
    {
        Bed bed;
        LoginPage* page = bed.Page();
        page->SetUsername(ServiceTestBed::TEACHER);
        page->SetPassword(QStringLiteral("not the password"));
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(page->ErrorText(), QStringLiteral("Incorrect email address or password"));
        QCOMPARE(bed.Shown(), QStringLiteral("LoginPage"));
        // The event can reach the service after the sign-in task has ended, so it is waited for.
        QTRY_COMPARE(bed.Events(QStringLiteral("login:fail")).size(), 1);
        // Nobody is signed in at this point, so the event has to carry the name typed into the
        // form.
        QVERIFY(bed.Events(QStringLiteral("login:fail")).at(0).contains(ServiceTestBed::TEACHER));
        QCOMPARE(page->BusyCount(), 0);
    }

    // The user folder decides between the two pages: without it the tutorial comes first, and the
    // sign-in creates it for the next time.
    void firstSignInShowsTheTutorialThenTheMainPage()
    {
        Bed bed;
        // A precondition: a folder left over from an earlier run would lead straight to the main
        // page and fail the test further down.
        QVERIFY(!UserFolderExists(NEW_TEACHER));
        LoginPage* page = bed.Page();
        page->SetUsername(NEW_TEACHER);
        page->SetPassword(NEW_TEACHER_PASSWORD);
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(bed.Shown(), QStringLiteral("TutorialPage"));
        QVERIFY(UserFolderExists(NEW_TEACHER));
        QTRY_COMPARE(bed.Events(QStringLiteral("login")).size(), 1);
        QVERIFY(bed.context.AppSettings().CachedUserLoginDetail().has_value());

        // The second sign-in on this machine goes straight to the main page.
        Bed again;
        // This bed has a service, a context and a page of its own. The user folder from the first
        // sign-in is still there, and that skips the tutorial.
        again.Page()->SetUsername(NEW_TEACHER);
        again.Page()->SetPassword(NEW_TEACHER_PASSWORD);
        TestSupport::Run(again.Page()->SignInAsync());
        QCOMPARE(again.Shown(), QStringLiteral("MainPage"));
    }

    // An HTTP error from the service must give the network sentence, not the one for a wrong
    // password, and must leave the form ready for another try.
    void serviceFailureShowsTheNetworkSentence()
    {
        Bed bed;
        LoginPage* page = bed.Page();
        // Two clicks go to the forgot form and back, so the sign-in starts from a form that has
        // been switched once.
        page->hyperlinkbuttonForgotPassword_Click();
        page->hyperlinkbuttonForgotPassword_Click();
        bed.service.Service().Fault(FakeFamily::MainApi, "POST", "/v1/authorize", FakeFault::Status(500));
        page->SetUsername(ServiceTestBed::TEACHER);
        page->SetPassword(ServiceTestBed::TEACHER_PASSWORD);
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(page->ErrorText(), QStringLiteral("Please check your network connection"));
        QCOMPARE(page->LoginMode(), LoginPage::Mode::NormalLogin);
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(page->InputsEnabled());
        // Enter anywhere in the window clears the line.
        bed.window.PressKey(Qt::Key_Return);
        QVERIFY(page->ErrorText().isEmpty());
    }

    // An empty answer leaves the local service to reply by itself, "500" stands for an HTTP error,
    // and other text replaces the body of the reply. The last column names the page that must be
    // showing afterwards.
    void singleSignOnDetection_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("schools");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << NEW_TEACHER << QString() << QStringLiteral("NormalLogin") << QStringList()
                              << QStringLiteral("LoginPage");
        // Two schools match this address, and the list gets NOT_USING_SSO as a third entry so that
        // the teacher can still choose the password.
        QTest::newRow("several") << ServiceTestBed::TEACHER << QString() << QStringLiteral("SsoLogin")
                                 << QStringList{QStringLiteral("Harbourside Primary School"),
                                                QStringLiteral("Harbourside Secondary Campus"),
                                                LoginPage::NOT_USING_SSO}
                                 << QStringLiteral("LoginPage");
        // A single school with an address needs no choice, so its page opens at once. The mode and
        // the school list of this row are not compared, because the test returns before that.
        QTest::newRow("one with an address")
            << QStringLiteral("pupil@hillcrest.example")
            << QStringLiteral("[{\"SchoolId\":\"9a3f5c1e-1111-4c3b-9a53-2f0c7d5d0a01\",\"SchoolName\":\"Hillcrest\",\"LoginUrl\":\"https://idp.hillcrest.example/login\",\"SsoDomain\":\"hillcrest.example\",\"IdpCode\":\"HC\"}]")
            << QStringLiteral("NormalLogin") << QStringList() << QStringLiteral("SSOPage");
        // With an empty LoginUrl there is nothing to open, so the password form stays as it is.
        QTest::newRow("one without an address")
            << QStringLiteral("pupil@hillcrest.example")
            << QStringLiteral("[{\"SchoolId\":null,\"SchoolName\":\"Hillcrest\",\"LoginUrl\":\"\",\"SsoDomain\":null,\"IdpCode\":null}]")
            << QStringLiteral("NormalLogin") << QStringList() << QStringLiteral("LoginPage");
        // A failed look-up is silent: the form stays usable, and no error text appears.
        QTest::newRow("an error") << QStringLiteral("pupil@hillcrest.example") << QStringLiteral("500")
                                  << QStringLiteral("NormalLogin") << QStringList() << QStringLiteral("LoginPage");
    }
    void singleSignOnDetection()
    {
        QFETCH(QString, email);
        QFETCH(QString, answer);
        QFETCH(QString, mode);
        QFETCH(QStringList, schools);
        QFETCH(QString, shown);
        Bed bed;
        if (answer == QLatin1String("500"))
            bed.service.Service().Fault(FakeFamily::MainApi, "GET", "/v1/users/logins", FakeFault::Status(500));
        else if (!answer.isEmpty())
            bed.service.Service().Fault(FakeFamily::MainApi, "GET", "/v1/users/logins",
                                        FakeFault::Body(answer.toUtf8(), FakeResponse::JSON_TYPE));
        LoginPage* page = bed.Page();
        // Put there on purpose: the check for an empty text further down then proves that the
        // look-up clears an older error.
        page->SetErrorText(QStringLiteral("an earlier error"));
        page->SetUsername(email);
        QSignalSpy busy(page, &LoginPage::NonBlockingBusyChanged);
        TestSupport::Run(page->UsernameLostFocusAsync());
        QCOMPARE(bed.Shown(), shown);
        // One change switches the background indication on and one switches it off. This holds for
        // every row, including the error and the one that leaves the page.
        QCOMPARE(busy.count(), 2);
        if (shown == QLatin1String("SSOPage")) {
            const auto* sso = qobject_cast<SSOPage*>(bed.frame->Content());
            // Only the end is compared, so the test does not depend on the address at which the
            // local service runs.
            QVERIFY(sso->SSOUrl().toString().endsWith(QStringLiteral("/sso-login-mobile?loginurl=https://idp.hillcrest.example/login")));
            QTRY_COMPARE(bed.Events(QStringLiteral("login:ssoRedirect")).size(), 1);
            QVERIFY(bed.Events(QStringLiteral("login:ssoRedirect")).at(0).contains(email));
            return;
        }
        // The data rows hold the mode as text, so the value is turned into its enum name, for
        // example SsoLogin.
        QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<LoginPage::Mode>().valueToKey(int(page->LoginMode()))), mode);
        QCOMPARE(page->SSOSchoolNames(), schools);
        QVERIFY(page->ErrorText().isEmpty());
        QVERIFY(!page->NonBlockingBusy());
        // True only for the row without an address. The look-up above has already been sent once,
        // so the count is taken first and must not grow.
        if (answer.contains(QLatin1String("\"LoginUrl\":\"\""))) {
            // The next loss of focus sends nothing.
            const int before = bed.Requests("/v1/users/logins");
            TestSupport::Run(page->UsernameLostFocusAsync());
            QCOMPARE(bed.Requests("/v1/users/logins"), before);
        }
    }

    // Leaving the school list must also keep the next loss of focus from looking the same address
    // up again; otherwise the list would come straight back.
    void choosingNotUsingSingleSignOnReturnsToThePassword()
    {
        Bed bed;
        LoginPage* page = bed.Page();
        page->SetUsername(ServiceTestBed::TEACHER);
        TestSupport::Run(page->UsernameLostFocusAsync());
        QCOMPARE(page->LoginMode(), LoginPage::Mode::SsoLogin);
        // The list holds two schools at 0 and 1, so index 2 is the NOT_USING_SSO entry.
        page->comboboxSchools_SelectionChanged(2);
        QCOMPARE(page->LoginMode(), LoginPage::Mode::NormalLogin);
        QVERIFY(page->SSOSchoolNames().isEmpty());
        const int before = bed.Requests("/v1/users/logins");
        TestSupport::Run(page->UsernameLostFocusAsync());
        QCOMPARE(bed.Requests("/v1/users/logins"), before);
        // A school with an address opens the single-sign-on page.
        TestSupport::Run(page->UsernameLostFocusAsync());
        // Index 0 is a school and not the closing NOT_USING_SSO entry, so this choice leaves the
        // page.
        page->comboboxSchools_SelectionChanged(0);
        QCOMPARE(bed.Shown(), QStringLiteral("SSOPage"));
    }

    // A reset needs no school, so leaving the name field must neither send a look-up nor change
    // the mode.
    void forgotFormLooksNothingUp()
    {
        Bed bed;
        LoginPage* page = bed.Page();
        page->hyperlinkbuttonForgotPassword_Click();
        page->SetUsername(ServiceTestBed::TEACHER);
        TestSupport::Run(page->UsernameLostFocusAsync());
        QCOMPARE(bed.Requests("/v1/users/logins"), 0);
        QCOMPARE(page->LoginMode(), LoginPage::Mode::ForgotPassword);
    }

    // Going back into the name field must end a look-up that is still waiting, along with its
    // background indication, and its result must not change the form.
    void focusCancelsADelayedLookUp()
    {
        Bed bed;
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", "/v1/users/logins", FakeFault::Delay(3000ms));
        LoginPage* page = bed.Page();
        page->SetUsername(ServiceTestBed::TEACHER);
        // Kept instead of run, so that the look-up is still waiting for its answer when the focus
        // returns.
        auto lookUp = page->UsernameLostFocusAsync();
        // Waits until the request has reached the service; a cancellation before that would test a
        // look-up that was never sent.
        QTRY_COMPARE(bed.Requests("/v1/users/logins"), 1);
        QElapsedTimer timer;
        timer.start();
        TestSupport::Run(page->UsernameGotFocusAsync());
        TestSupport::Run(std::move(lookUp));
        // The answer is held back for 3000 ms. Finishing within 2500 ms shows that the look-up was
        // cancelled and did not simply run out.
        QVERIFY(timer.elapsed() < 2500);
        // For this teacher, a look-up that completes would switch to SsoLogin and fill the school
        // list, as the "several" row shows.
        QCOMPARE(page->LoginMode(), LoginPage::Mode::NormalLogin);
        QVERIFY(page->SSOSchoolNames().isEmpty());
        QVERIFY(!page->NonBlockingBusy());
    }

    // A look-up that ends after the sign-in must not act on the page that has replaced the form.
    // Its answer is one school with an address, the very case that would otherwise open the
    // single-sign-on page.
    void lookUpEndingAfterSignInLeavesTheMainPage()
    {
        Bed bed;
        // Without this the student's first sign-in would show the tutorial instead of the main
        // page.
        TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(ServiceTestBed::STUDENT));
        bed.service.Service().Fault(
            FakeFamily::MainApi, "GET", "/v1/users/logins",
            FakeFault::Body("[{\"SchoolId\":null,\"SchoolName\":\"Hillcrest\",\"LoginUrl\":\"https://idp.hillcrest.example/login\",\"SsoDomain\":null,\"IdpCode\":null}]",
                            FakeResponse::JSON_TYPE)
                .After(800ms));
        LoginPage* page = bed.Page();
        page->SetUsername(ServiceTestBed::STUDENT);
        // Started before the sign-in and left waiting; the answer comes 800 ms later, to leave the
        // sign-in time to finish first.
        auto lookUp = page->UsernameLostFocusAsync();
        page->SetPassword(ServiceTestBed::STUDENT_PASSWORD);
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(bed.Shown(), QStringLiteral("MainPage"));
        // The late answer has to be taken in before the page is compared again, or the second
        // comparison would prove nothing.
        TestSupport::Run(std::move(lookUp));
        QCOMPARE(bed.Shown(), QStringLiteral("MainPage"));
        QCOMPARE(bed.Events(QStringLiteral("login:ssoRedirect")).size(), 0);
    }

    // With one school there is nothing to choose, so the button is enabled at once. Two schools
    // need a choice first, and an empty list opens no dialog.
    void guestCheck_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("schools");
        QTest::addColumn<bool>("enabledAtOnce");
        QTest::newRow("one school") << QString() << 1 << true;
        QTest::newRow("several") << QStringLiteral("[{\"schoolName\":\"Harbourside Primary School\",\"subDomain\":\"harbourside\"},{\"schoolName\":\"Ridgeview College\",\"subDomain\":\"ridgeview\"}]")
                                 << 2 << false;
        QTest::newRow("none") << QStringLiteral("[]") << 0 << false;
    }
    // The check opens the guest dialog and waits on it, so the test acts on the page while that
    // task is still suspended.
    void guestCheck()
    {
        QFETCH(QString, answer);
        QFETCH(int, schools);
        QFETCH(bool, enabledAtOnce);
        Bed bed;
        if (!answer.isEmpty())
            bed.service.Service().Fault(FakeFamily::MainApi, "GET", "/v1/schools/requestip",
                                        FakeFault::Body(answer.toUtf8(), FakeResponse::JSON_TYPE));
        LoginPage* page = bed.Page();
        // Not run to its end here: with a school in the answer it would wait for the dialog, which
        // the test has yet to serve.
        auto check = page->GuestCheckAsync();
        // Without a school the task ends by itself, and it must take the background indication
        // down with it.
        if (schools == 0) {
            TestSupport::Run(std::move(check));
            QVERIFY(bed.dialogs.Shown().isEmpty());
            QVERIFY(!page->NonBlockingBusy());
            return;
        }
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).TypeName, QStringLiteral("GuestAccountLoginDialog"));
        QCOMPARE(page->GuestSchoolNames().size(), schools);
        QCOMPARE(page->IsGuestSignInEnabled(), enabledAtOnce);
        // The background indication stays while the dialog is open.
        QVERIFY(page->NonBlockingBusy());
        if (!enabledAtOnce) {
            // Choosing the first of the two schools is what enables the button.
            page->listboxSchools_SelectionChanged(0);
            QVERIFY(page->IsGuestSignInEnabled());
        }
        // A guest sign-in never shows the tutorial.
        TestSupport::Run(page->GuestSignInAsync());
        // The sign-in closes the dialog, so the waiting check can now end; the page is compared
        // only after that.
        TestSupport::Run(std::move(check));
        QCOMPARE(bed.Shown(), QStringLiteral("MainPage"));
        // The main page alone would not tell a guest from a teacher, so the stored sign-in is
        // asked.
        QVERIFY(bed.context.AppSettings().CachedUserLoginDetail()->User->IsGuestUser());
        QTRY_COMPARE(bed.Events(QStringLiteral("login")).size(), 1);
    }

    // Only the list of schools is replaced; the refusal comes from the local service itself when
    // the guest signs in. There is one school, so no choice is needed first.
    void refusedGuestAccount()
    {
        Bed bed;
        bed.service.Service().Fault(
            FakeFamily::MainApi, "GET", "/v1/schools/requestip",
            FakeFault::Body("[{\"schoolName\":\"Ridgeview College\",\"subDomain\":\"ridgeview\"}]", FakeResponse::JSON_TYPE));
        LoginPage* page = bed.Page();
        auto check = page->GuestCheckAsync();
        QVERIFY(bed.dialogs.WaitForCount(1));
        TestSupport::Run(page->GuestSignInAsync());
        TestSupport::Run(std::move(check));
        // The service refuses with an HTTP error: the network sentence.
        QCOMPARE(page->ErrorText(), QStringLiteral("Please check your network connection"));
        QCOMPARE(bed.Shown(), QStringLiteral("LoginPage"));
        // The background indication belongs to the check and the busy count to the sign-in. Both
        // must be released when the account is refused.
        QVERIFY(!page->NonBlockingBusy());
        QCOMPARE(page->BusyCount(), 0);
    }

    // The school list arrives 600 ms late, so that the teacher is already on the main page when
    // the check gets its answer.
    void guestDialogNeverOpensOverALaterPage()
    {
        Bed bed;
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", "/v1/schools/requestip", FakeFault::Delay(600ms));
        // Lets the sign-in go straight to the main page instead of the tutorial.
        TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(ServiceTestBed::TEACHER));
        LoginPage* page = bed.Page();
        auto check = page->GuestCheckAsync();
        page->SetUsername(ServiceTestBed::TEACHER);
        page->SetPassword(ServiceTestBed::TEACHER_PASSWORD);
        TestSupport::Run(page->SignInAsync());
        QCOMPARE(bed.Shown(), QStringLiteral("MainPage"));
        // The check must have ended before the dialogs are looked at; an empty record while it
        // still waits would say nothing.
        TestSupport::Run(std::move(check));
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // A display name wins even when a first name is given. Without one, first and last name are
    // joined with a space, and a last name alone is not enough: it gives "current user".
    void automaticSignInName_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        QTest::newRow("display name") << QStringLiteral("Maya Okafor") << QStringLiteral("M") << QString()
                                      << QStringLiteral("Maya Okafor");
        QTest::newRow("first and last") << QString() << QStringLiteral("Maya") << QStringLiteral("Okafor")
                                        << QStringLiteral("Maya Okafor");
        QTest::newRow("nothing") << QString() << QString() << QStringLiteral("Okafor")
                                 << QStringLiteral("current user");
    }
    // The function is static and works on its arguments alone, so no Bed is needed.
    void automaticSignInName()
    {
        QFETCH(QString, display);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, shown);
        QCOMPARE(LoginPage::AutoLoginDisplayName(display, first, last), shown);
    }

    // The gecos field is a comma-separated list whose first part is the full name: "Maya
    // Okafor,Room 4,,") gives "Maya Okafor", which is then split at the space. A login without an
    // @ leaves the principal name empty.
    void passwdEntries_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("gecos");
        QTest::addColumn<QStringList>("expected"); // display, first, last, principal
        QTest::newRow("domain account") << QStringLiteral("maya@harbourside.example")
                                        << QStringLiteral("Maya Okafor,Room 4,,")
                                        << QStringList{QStringLiteral("Maya Okafor"), QStringLiteral("Maya"),
                                                       QStringLiteral("Okafor"),
                                                       QStringLiteral("maya@harbourside.example")};
        QTest::newRow("local account") << QStringLiteral("maya") << QStringLiteral("Maya")
                                       << QStringList{QStringLiteral("Maya"), QStringLiteral("Maya"), QString(),
                                                      QString()};
    }
    void passwdEntries()
    {
        QFETCH(QString, login);
        QFETCH(QString, gecos);
        QFETCH(QStringList, expected);
        // The domain is handed in separately and must be kept for the local account too, so it
        // does not tell the two kinds apart; the principal name does.
        const SystemUser user = SystemUser::FromPasswd(login, gecos, QStringLiteral("harbourside.example"));
        QCOMPARE((QStringList{user.DisplayName, user.FirstName, user.LastName, user.PrincipalName}), expected);
        QCOMPARE(user.DomainName, QStringLiteral("harbourside.example"));
    }

    // The prompt appears only when both a domain and a principal name are known, so the last two
    // rows expect none, although their prompt would choose a school.
    void automaticSignIn_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<bool>("chooses");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("prompts");
        QTest::newRow("chosen school") << QStringLiteral("harbourside.example")
                                       << QStringLiteral("maya@harbourside.example") << true
                                       << QStringLiteral("SSOPage") << 1;
        QTest::newRow("nothing chosen") << QStringLiteral("harbourside.example")
                                        << QStringLiteral("maya@harbourside.example") << false
                                        << QStringLiteral("LoginPage") << 1;
        QTest::newRow("not domain-joined") << QString() << QStringLiteral("maya@harbourside.example") << true
                                           << QStringLiteral("LoginPage") << 0;
        QTest::newRow("local account") << QStringLiteral("harbourside.example") << QString() << true
                                       << QStringLiteral("LoginPage") << 0;
    }
    // Follows the automatic sign-in into its two ends: an entry from the prompt opens the
    // single-sign-on page, and everything else goes on to the guest check.
    void automaticSignIn()
    {
        QFETCH(QString, domain);
        QFETCH(QString, principal);
        QFETCH(bool, chooses);
        QFETCH(QString, shown);
        QFETCH(int, prompts);
        FakeSystemUsers users;
        users.Domain = domain;
        SystemUser user;
        user.DisplayName = QStringLiteral("Maya Okafor");
        user.PrincipalName = principal;
        users.Users = {user};
        // Set before the Bed, so that the page finds this user from the moment it is built.
        SystemUsers::SetCurrent(&users);
        Bed bed;
        // An empty list lets the guest check end by itself, without a dialog that nobody would
        // answer.
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", "/v1/schools/requestip",
                                    FakeFault::Body("[]", FakeResponse::JSON_TYPE));
        QStringList asked;
        // The lambda is a coroutine that holds asked by reference. That works because Run()
        // returns only after the task has ended, while asked is still alive; the two names are
        // taken by value, so the coroutine has its own copies.
        bed.Page()->SetAutoLoginPrompt([&asked, chooses](QString name, QString principalName)
                                           -> QCoro::Task<std::optional<SchoolLoginUri>> {
            asked.append(name + QLatin1Char('/') + principalName);
            SchoolLoginUri entry;
            entry.SchoolName = QStringLiteral("Harbourside");
            entry.LoginUrl = QStringLiteral("https://idp.harbourside.example/login");
            // An empty optional means that the user chose nothing.
            co_return chooses ? std::optional<SchoolLoginUri>(entry) : std::nullopt;
        });
        TestSupport::Run(bed.Page()->AutoLoginThenGuestCheckAsync());
        // Done before the first comparison: a failing QCOMPARE returns from the function, and the
        // current users would then point to a destroyed local object.
        SystemUsers::SetCurrent(nullptr);
        QCOMPARE(asked.size(), prompts);
        if (prompts)
            QCOMPARE(asked.at(0), QStringLiteral("Maya Okafor/maya@harbourside.example"));
        QCOMPARE(bed.Shown(), shown);
        // An entry opens the single-sign-on page without the guest check.
        QCOMPARE(bed.Requests("/v1/schools/requestip"), shown == QLatin1String("SSOPage") ? 0 : 1);
    }

    // The application's prompt is the automatic sign-in dialog: the only school the desktop
    // user's address belongs to is taken, and its single sign-on opens.
    void applicationPromptIsTheAutomaticSignInDialog()
    {
        FakeSystemUsers users;
        users.Domain = QStringLiteral("harbourside.example");
        SystemUser user;
        user.DisplayName = QStringLiteral("Maya Okafor");
        user.PrincipalName = QStringLiteral("maya@harbourside.example");
        users.Users = {user};
        SystemUsers::SetCurrent(&users);
        Bed bed;
        // The only school in the answer has an address, so the dialog can take it without asking
        // for a choice.
        bed.service.Service().Fault(
            FakeFamily::MainApi, "GET", "/v1/users/logins",
            FakeFault::Body("[{\"SchoolId\":null,\"SchoolName\":\"Hillcrest\",\"LoginUrl\":\"https://idp.hillcrest.example/login\",\"SsoDomain\":null,\"IdpCode\":null}]",
                            FakeResponse::JSON_TYPE));
        // Replaces the lambda of the previous test with the real dialog as the prompt.
        bed.Page()->UseAutoLoginContentDialog();
        TestSupport::Run(bed.Page()->AutoLoginThenGuestCheckAsync());
        SystemUsers::SetCurrent(nullptr);
        QCOMPARE(bed.Shown(), QStringLiteral("SSOPage"));
        // One look-up comes from the dialog. The single-sign-on page that follows makes the guest
        // check needless, so that request is not sent.
        QCOMPARE(bed.Requests("/v1/users/logins"), 1);
        QCOMPARE(bed.Requests("/v1/schools/requestip"), 0);
    }

    // The key handlers are called directly. The one for key down returns whether it keeps the key
    // from the field: a space is held back, a letter passes.
    void keys()
    {
        Bed bed;
        LoginPage* page = bed.Page();
        QVERIFY(page->textboxUsername_KeyDown(Qt::Key_Space));
        QVERIFY(!page->textboxUsername_KeyDown(Qt::Key_A));
        QSignalSpy focus(page, &LoginPage::focusRequested);
        page->textboxUsername_KeyUp(Qt::Key_Return);
        // With an empty name, Enter leaves the focus where it is.
        QCOMPARE(focus.count(), 0);
        page->SetUsername(ServiceTestBed::TEACHER);
        page->textboxUsername_KeyUp(Qt::Key_Return);
        // takeFirst() also removes the entry, so the spy is empty again and the last comparison
        // counts only what Enter in the password field causes.
        QCOMPARE(focus.takeFirst().at(0).toString(), QStringLiteral("passwordboxPassword"));
        page->passwordboxPassword_KeyUp(Qt::Key_Return);
        QCOMPARE(focus.count(), 0);
    }

    // The settings are written after the page was built, so the fields can get them only from the
    // two loaded handlers called below.
    void rememberedCredentialsFillTheForm()
    {
        Bed bed;
        bed.context.AppSettings().SetRememberCredentials(true);
        bed.context.AppSettings().SetEmailAddress(ServiceTestBed::TEACHER);
        bed.context.AppSettings().SetPassword(QStringLiteral("remembered"));
        bed.Page()->textboxUsername_Loaded();
        bed.Page()->passwordboxPassword_Loaded();
        QCOMPARE(bed.Page()->Username(), ServiceTestBed::TEACHER);
        QCOMPARE(bed.Page()->Password(), QStringLiteral("remembered"));
        // The settings page is registered: its button shows.
        QVERIFY(bed.Page()->IsSettingsAvailable());
    }
};

// Supplies main() with the application object and runs every slot above, each once per data row
// where it has any.
QTEST_MAIN(TestLoginPage)
#include "tst_LoginPage.moc"

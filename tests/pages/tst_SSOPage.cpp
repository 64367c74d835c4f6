// The single-sign-on page without a web engine: the test reports the web view's events. The
// token's sign-in runs against the local service; the broker is the fake one.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Config.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "foundation/JsonMapper.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/SSOPage.h"
#include "pages/TutorialPage.h"
#include "platform/system/Errors.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "platform/webauth/WebAuthenticationBroker.h"
#include "services/AppServices.h"
#include "services/LoginServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {

// The surroundings of one test, built anew for each: service, context, window, frame, recorded
// dialogs and fake broker. The constructor leaves the frame on the sign-on page, and the
// destructor takes the global hooks out again.
struct Bed
{
    ServiceTestBed service;
    AppServices services;
    // Declared after service and services because it is built from both; members are destroyed in
    // reverse order, so it also goes before them.
    AppContext context{service.AppSettings(), &services};
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;
    FakeWebAuthenticationBroker broker;

    explicit Bed(bool open = true)
    {
        // Host, content, broker and page registrations have to be in place before the first
        // navigation, which creates a page by its name.
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        WebAuthenticationBroker::SetCurrent(&broker);
        PageTestBed::RegisterPages(context);
        // The login page goes in below the sign-on page, so there is a page to return to when the
        // user cancels.
        frame->Navigate(QString::fromLatin1(App::LOGIN_PAGE));
        if (open)
            QVERIFY(frame->Navigate<SSOPage>(QString::fromUtf8(JsonMapper::Serialize(School()))));
    }
    ~Bed()
    {
        // The global pointers are cleared while the objects they point to still exist; the members
        // themselves are destroyed after this body.
        WebAuthenticationBroker::SetCurrent(nullptr);
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        context.ReleaseServiceInstances();
    }
    SchoolLoginUri School()
    {
        SchoolLoginUri school;
        school.SchoolName = QStringLiteral("Harbourside Primary School");
        school.LoginUrl = service.Service().BaseUrl(FakeFamily::Web) + QStringLiteral("/sso/harbourside/login");
        return school;
    }
    // Null once the frame shows another page, so a test that expects to leave must fetch what it
    // needs beforehand.
    SSOPage* Page() const { return qobject_cast<SSOPage*>(frame->Content()); }
    QString Site() { return service.Service().BaseUrl(FakeFamily::Web); }
    QString Shown() const { return QString::fromLatin1(frame->SourcePageType()->className()); }
    // What the web view would show after the school's login.
    QUrl Final(const QString& site, const QString& fragment)
    {
        // With the fragment "access_token=abc" the address ends in "#access_token=abc". The site
        // is a parameter so that a token can also be placed on a foreign origin.
        return QUrl(site + QStringLiteral("/sso-login-mobile?loginurl=") + School().LoginUrl + QLatin1Char('#') + fragment);
    }
    void Complete(const QUrl& address)
    {
        // The three reports of a successful page load, in the order start, new address,
        // completion.
        Page()->webviewSSOBrowser().ReportStarting(address);
        Page()->webviewSSOBrowser().ReportSourceChanged(address);
        Page()->webviewSSOBrowser().ReportCompleted(address, true, WebErrorStatus::Unknown);
    }
    // Counts the requests that contain the text, not its occurrences: a request naming it twice
    // adds one.
    int Requests(const QByteArray& part)
    {
        int count = 0;
        for (const QByteArray& request : service.Requests())
            count += request.contains(part) ? 1 : 0;
        return count;
    }
};

} // namespace

// No browser runs here. The tests either report web view events, or call ProcessSSO() and
// BrokerFallbackAsync() directly and let TestSupport::Run() see them through.
class TestSSOPage : public QObject
{
    Q_OBJECT

private slots:
    void opensTheServicesSignOnPage()
    {
        Bed bed;
        SSOPage* page = bed.Page();
        const QString expected = bed.Site() + QStringLiteral("/sso-login-mobile?loginurl=") + bed.School().LoginUrl;
        QCOMPARE(page->SSOUrl().toString(), expected);
        // The first address is listed as soon as the page opens, before any event has been
        // reported.
        QCOMPARE(page->UrlsVisited(), QStringList{expected});
        // The school's address is appended as it stands: its own "?a=1" is not escaped.
        QCOMPARE(SSOPage::CreateMobileSSOUrl(QStringLiteral("https://site.example"), QStringLiteral("https://idp/x?a=1")),
                 QUrl(QStringLiteral("https://site.example/sso-login-mobile?loginurl=https://idp/x?a=1")));
        page->webviewSSOBrowser().ReportStarting(page->SSOUrl());
        QVERIFY(page->isBusy());
        // A failed load has to end the busy state too, or the page would appear to load for ever.
        page->webviewSSOBrowser().ReportCompleted(page->SSOUrl(), false, WebErrorStatus::NotFound);
        QVERIFY(!page->isBusy());
        // Opening gave one entry and the two reports add one more between them, although the
        // address is the same.
        QCOMPARE(page->UrlsVisited().size(), 2);
    }

    void aMissingSchoolIsAnInternalError()
    {
        // The page is not opened by the bed, so that the navigation expected to throw is the
        // test's own.
        Bed bed(false);
        // "null" is valid JSON that yields no school, and the exception reaches the caller of
        // Navigate().
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, bed.frame->Navigate<SSOPage>(QStringLiteral("null")));
    }

    void accessToken_data()
    {
        QTest::addColumn<QString>("fragment");
        // An empty token stands for a FormatException; otherwise the column holds the unescaped
        // value.
        QTest::addColumn<QString>("token");
        QTest::newRow("with neighbours") << QStringLiteral("#token_type=bearer&access_token=abc&expires_in=5")
                                         << QStringLiteral("abc");
        // %2B becomes "+" and each %3D becomes "=", which gives "a+b==".
        QTest::newRow("escaped") << QStringLiteral("#access_token=a%2Bb%3D%3D") << QStringLiteral("a+b==");
        // One malformed part spoils the whole fragment, even with a good token in front of it.
        QTest::newRow("a part without =") << QStringLiteral("#access_token=abc&flag") << QString();
        // A repeated name is refused; neither the first nor the last value wins.
        QTest::newRow("a name twice") << QStringLiteral("#access_token=abc&access_token=def") << QString();
        QTest::newRow("none") << QStringLiteral("#token_type=bearer") << QString();
    }
    void accessToken()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, token);
        if (token.isEmpty())
            QVERIFY_THROWS_EXCEPTION(FormatException, SSOPage::GetAccessToken(fragment));
        else
            QCOMPARE(SSOPage::GetAccessToken(fragment), token);
    }

    void tokenSignsInOnce()
    {
        Bed bed;
        const QString token = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(ServiceTestBed::TEACHER));
        // Escaped so that characters such as "+", "&" or "=" in a token cannot be mistaken for
        // separators; the page undoes it when it reads the fragment.
        const QUrl address = bed.Final(bed.Site(), QStringLiteral("access_token=") +
                                                       QString::fromLatin1(QUrl::toPercentEncoding(token)) +
                                                       QStringLiteral("&token_type=bearer"));
        SSOPage* page = bed.Page();
        QPointer<SSOPage> guard(page);
        TestSupport::Run(page->ProcessSSO(address));
        QCOMPARE(bed.Shown(), QStringLiteral("MainPage"));
        // Nothing to go back to.
        QVERIFY(!bed.frame->CanGoBack());
        QCOMPARE(bed.context.AppSettings().CachedUserLoginDetail()->User->Username(), ServiceTestBed::TEACHER);
        // One request for the user is the proof that the token was used a single time.
        QCOMPARE(bed.Requests("/v1/users/current"), 1);
    }

    void secondTokenIsIgnoredAndFailuresSayOops()
    {
        Bed bed;
        bed.dialogs.Answer(QStringLiteral("Close"));
        SSOPage* page = bed.Page();
        // A token the service does not accept: "Oops!", and the page stays.
        bed.Complete(bed.Final(bed.Site(), QStringLiteral("access_token=forged")));
        // The sign-in goes on after the events have been reported, so the dialog has to be waited
        // for.
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(bed.dialogs.Shown().at(0).Text, QStringLiteral("We had trouble loading SSO login page, please try again."));
        // The flag stays set after a failure, and that is what makes the page pass over the good
        // token below.
        QVERIFY(page->IsProcessing());
        // Taken after the failure, since the forged token may have caused a request of its own.
        const int before = bed.Requests("/v1/users/current");
        const QString good = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        TestSupport::Run(page->ProcessSSO(bed.Final(bed.Site(), QStringLiteral("access_token=") + good)));
        QCOMPARE(bed.Requests("/v1/users/current"), before);
        QCOMPARE(bed.Shown(), QStringLiteral("SSOPage"));
    }

    void tokenOnAnotherOriginSendsNothing()
    {
        Bed bed;
        const QString token = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        QString other = bed.Site();
        // Another host name for the same machine and port: the origin differs, yet a request sent
        // there would still show up in the service's log.
        other.replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
        TestSupport::Run(bed.Page()->ProcessSSO(bed.Final(other, QStringLiteral("access_token=") + token)));
        TestSupport::Run(bed.Page()->ProcessSSO(QUrl(QStringLiteral("https://idp.example/done#access_token=") + token)));
        QCOMPARE(bed.Requests("/v1/users/current"), 0);
        // An ignored address must not set the flag, or the real token arriving later would be
        // passed over.
        QVERIFY(!bed.Page()->IsProcessing());
        QCOMPARE(bed.Shown(), QStringLiteral("SSOPage"));
    }

    void knownFailureStartsNoBroker()
    {
        Bed bed;
        bed.Page()->webviewSSOBrowser().ReportCompleted(bed.Page()->SSOUrl(), false, WebErrorStatus::HostNameNotResolved);
        // Leaves time for a fallback started from the event loop to reach the broker before its
        // calls are checked.
        QTest::qWait(50);
        QVERIFY(bed.broker.Calls.isEmpty());
    }

    void brokerResults_data()
    {
        // The status travels as an int, a type test columns know without registration, and is cast
        // back in the test.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("dialog");
        // The word "token" is a marker that the answer should carry one; the real token is issued
        // in the test, when the service is running.
        QTest::newRow("success with a token") << int(WebAuthenticationStatus::Success) << QStringLiteral("token")
                                              << QStringLiteral("MainPage") << QString();
        // A success without a token is not reported to the user: the page stays and no dialog
        // appears.
        QTest::newRow("success without") << int(WebAuthenticationStatus::Success) << QString()
                                         << QStringLiteral("SSOPage") << QString();
        // %1 is filled in by the test with the address that failed, and "Unknown" is the error
        // status it passes in.
        QTest::newRow("HTTP error") << int(WebAuthenticationStatus::ErrorHttp) << QString() << QStringLiteral("SSOPage")
                                    << QStringLiteral("Failed to navigate to: %1, with error code: Unknown");
        QTest::newRow("cancelled") << int(WebAuthenticationStatus::UserCancel) << QString() << QStringLiteral("LoginPage")
                                   << QString();
    }
    void brokerResults()
    {
        QFETCH(int, status);
        QFETCH(QString, fragment);
        QFETCH(QString, shown);
        QFETCH(QString, dialog);
        Bed bed;
        TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(ServiceTestBed::TEACHER));
        WebAuthenticationResult result;
        result.ResponseStatus = WebAuthenticationStatus(status);
        result.ResponseData =
            fragment.isEmpty() ? bed.Site() + QStringLiteral("/sso-login-mobile")
                               : bed.Final(bed.Site(), QStringLiteral("access_token=") +
                                                           FakeAuth::IssueToken(ServiceTestBed::TEACHER))
                                     .toString();
        bed.broker.Results = {result};
        if (!dialog.isEmpty())
            bed.dialogs.Answer(QStringLiteral("Close"));
        const QUrl failed = bed.Page()->SSOUrl();
        TestSupport::Run(bed.Page()->BrokerFallbackAsync(failed, WebErrorStatus::Unknown));
        QCOMPARE(bed.broker.Calls.size(), 1);
        QCOMPARE(bed.broker.Calls.at(0).first, failed);
        // The callback is plain http with no port, whatever the service uses, and ends in a bare
        // "#". That suits IsCallback(), which disregards scheme and port but wants a fragment.
        QCOMPARE(bed.broker.Calls.at(0).second.toString(),
                 QStringLiteral("http://127.0.0.1/sso-login-mobile?loginurl=") + bed.School().LoginUrl + QLatin1Char('#'));
        QCOMPARE(bed.Shown(), shown);
        if (dialog.isEmpty()) {
            QVERIFY(bed.dialogs.Shown().isEmpty());
        } else {
            // The size is checked first because at(0) on an empty list would stop the test
            // program.
            QCOMPARE(bed.dialogs.Shown().size(), 1);
            QCOMPARE(bed.dialogs.Shown().at(0).Text, dialog.arg(failed.toString()));
        }
    }

    void callbackMatchIgnoresSchemeAndPort()
    {
        // The bare "#" at the end matters: the same address without a fragment is refused below,
        // while https and port 8443 are accepted. A different host is refused even with a token.
        const QUrl end(QStringLiteral("http://site.example/sso-login-mobile?loginurl=https://idp/x#"));
        QVERIFY(WebAuthenticationBroker::IsCallback(
            QUrl(QStringLiteral("https://site.example:8443/sso-login-mobile?loginurl=https://idp/x#access_token=a")), end));
        QVERIFY(!WebAuthenticationBroker::IsCallback(
            QUrl(QStringLiteral("https://site.example/sso-login-mobile?loginurl=https://idp/x")), end));
        QVERIFY(!WebAuthenticationBroker::IsCallback(
            QUrl(QStringLiteral("https://other.example/sso-login-mobile?loginurl=https://idp/x#access_token=a")), end));
    }

    void engineErrors_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("not resolved") << 6 << -105 << QStringLiteral("HostNameNotResolved");
        QTest::newRow("refused") << 2 << -102 << QStringLiteral("CannotConnect");
        QTest::newRow("timed out") << 2 << -118 << QStringLiteral("Timeout");
        QTest::newRow("reset") << 2 << -101 << QStringLiteral("ConnectionReset");
        QTest::newRow("certificate") << 3 << -202 << QStringLiteral("CertificateIsInvalid");
        // In this domain the code is the HTTP status itself, unlike the negative codes of the
        // other rows.
        QTest::newRow("HTTP 404") << 4 << 404 << QStringLiteral("NotFound");
        QTest::newRow("HTTP 503") << 4 << 503 << QStringLiteral("ServiceUnavailable");
        // A code without a matching status falls back to Unknown instead of being forced into a
        // near one.
        QTest::newRow("empty answer") << 2 << -324 << QStringLiteral("Unknown");
        QTest::newRow("internal") << 1 << -1 << QStringLiteral("Unknown");
    }
    void engineErrors()
    {
        QFETCH(int, domain);
        QFETCH(int, code);
        QFETCH(QString, name);
        // The engine's numbers go through a domain and a status to a name; comparing names makes a
        // failure readable.
        QCOMPARE(WebErrors::Name(WebErrors::FromEngine(WebEngineViews::DomainOf(domain), code)), name);
    }
};

QTEST_MAIN(TestSSOPage)
#include "tst_SSOPage.moc"

// The sign-in service against the local service: the three sign-ins and the record they
// store, sign-out, the look-ups, the first-use marker, and the failures that reach the caller.
#include "foundation/JsonMapper.h"
#include "core/UserFolders.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/Timing.h"
#include "services/LoginServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// The value is far above the 32-bit limit of about 4.29 thousand million, so both the constant and
// the comparison that uses it need a 64-bit type.
constexpr quint64 HARBOURSIDE_CUSTOMER = 9100000000001;
// The full request sequence of a password sign-in, in the order the service must receive it. Other
// tests take slices of it: first(1) is a sign-in refused at the first step, and mid(1) is a token
// sign-in, which has no authorize step. A change in the order or number of requests therefore
// affects several tests.
const QByteArrayList PASSWORD_SIGN_IN{"POST /v1/authorize", "GET /v1/users/current", "POST /v1/mastertoken",
                                      "GET /v1/customers?crmid=40125"};

// Both services as the application wires them: one user service, shared.
struct Services
{
    // Members are initialised in declaration order, so users must stay declared above login: login
    // is handed a copy of that shared pointer and would otherwise receive one that is not yet
    // constructed.
    explicit Services(Settings& settings)
        : users(std::make_shared<UserServices>(settings)), login(settings, users)
    {
    }
    std::shared_ptr<UserServices> users;
    LoginServices login;
};

// A record stored before the call under test, to show that a failed sign-in leaves it.
UserLoginDetail EarlierRecord()
{
    // The name and the token both differ from anything a sign-in in these tests yields, so finding
    // this name afterwards proves that the record was not replaced.
    UserLoginDetail detail;
    detail.User = std::make_shared<OnlineUser>();
    detail.User->SetUsername(QStringLiteral("earlier@harbourside.example"));
    detail.LoginToken = LoginToken{};
    detail.LoginToken->access_token = QStringLiteral("earlier-token");
    return detail;
}

// Gives a null string when there is no record or the record has no user. A comparison with an
// expected name then fails with a readable message instead of dereferencing an empty value.
QString StoredUserName(Settings& settings)
{
    const auto detail = settings.CachedUserLoginDetail();
    return detail && detail->User ? detail->User->Username() : QString();
}

} // namespace

// Qt Test runs initTestCase first, then the other private slots in order; a slot whose name ends
// in _data supplies the rows for the slot of the same name. Tests that talk to the service build
// their own bed and services, with the bed declared first so that it outlives the services holding
// its settings. The local folder is shared by the whole run, so marker folders left by one test
// are visible to later ones.
class tst_LoginServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set here once because it applies to the whole run. A failure in this function stops Qt
        // Test from running any of the tests.
        Timing::SetScale(0.01);
        // The first-use marker lives in the local folder: keep it in a scratch folder.
        QVERIFY(_data.isValid());
        // The variable must be set before the local folder is first asked for. The next line
        // confirms that the change took effect, so that no test creates user folders in the real
        // data directory.
        qputenv("XDG_DATA_HOME", _data.path().toUtf8());
        QVERIFY(ApplicationData::Current().LocalFolder().startsWith(_data.path()));
    }

    void passwordSignInStoresTheWholeRecord()
    {
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        QVERIFY(!services.login.HasCachedLoggedInUserDetail());

        QVERIFY(TestSupport::Run(
            services.login.Login({}, ServiceTestBed::TEACHER, ServiceTestBed::TEACHER_PASSWORD)));
        // Compares the whole list, so an extra, missing or reordered request fails as well.
        QCOMPARE(bed.Requests(), PASSWORD_SIGN_IN);
        QVERIFY(services.login.HasCachedLoggedInUserDetail());

        // Read back from the settings, that is from its JSON form.
        const auto detail = services.login.LoggedInUserDetail();
        QVERIFY(detail && detail->User && detail->LoginToken);
        QCOMPARE(detail->User->Username(), ServiceTestBed::TEACHER);
        QCOMPARE(detail->User->FirstName(), QStringLiteral("Maya"));
        QVERIFY(!detail->User->IsGuestUser());
        // The customer number comes from the last of the four requests and the master token from
        // the third, so these two checks show that the record was completed after the user had
        // been fetched.
        QCOMPARE(detail->User->MasterCustomerId(), HARBOURSIDE_CUSTOMER);
        QVERIFY(!detail->User->MasterAuthToken().isEmpty());
        QCOMPARE(detail->LoginToken->token_type, QStringLiteral("bearer"));
        QVERIFY(detail->LoginToken->expires_in > 0);
        // Reads the token back through the fake issuer to show that it was issued to this account
        // and not merely that some token is present.
        QCOMPARE(FakeAuth::Read(detail->LoginToken->access_token)->subject, ServiceTestBed::TEACHER);
        // The record, with its tokens, goes to the protected store only.
        TestSupport::Run(bed.AppSettings().FlushAsync());
        // The store is inspected only after the flush above has been waited for. The search is for
        // the access token inside the stored text, which shows that the entry carries the token as
        // well as the user.
        QVERIFY(bed.Store()
                    .Entries()
                    .value(QStringLiteral("login_detail"))
                    .contains(detail->LoginToken->access_token));
        // The same key must be absent from the ordinary settings container, otherwise the tokens
        // would also be kept there.
        QVERIFY(!bed.Container().Contains(QStringLiteral("login_detail")));
    }

    // Each row spoils one thing only: the unknown user comes with a valid password, and the other
    // two rows use a known name.
    void wrongCredentialsGiveFalseAndKeepTheRecord_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << ServiceTestBed::TEACHER << "harbour teacher 1";
        QTest::newRow("unknown user") << "nobody@harbourside.example" << ServiceTestBed::TEACHER_PASSWORD;
        QTest::newRow("empty password") << ServiceTestBed::TEACHER << "";
    }
    void wrongCredentialsGiveFalseAndKeepTheRecord()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        bed.AppSettings().SetCachedUserLoginDetail(EarlierRecord());

        // Wrong credentials are an ordinary false result, not an exception. The service answers
        // them with 400; a 401 from the same route is reported as an error instead, as
        // failuresReachTheCallerAndStoreNothing shows.
        QVERIFY(!TestSupport::Run(services.login.Login({}, userName, password)));
        // Only the authorize request may be sent. Without a token there is nothing to fetch the
        // user with.
        QCOMPARE(bed.Requests(), PASSWORD_SIGN_IN.first(1));
        QCOMPARE(bed.Log().Entries().first().answerStatus, 400);
        QCOMPARE(StoredUserName(bed.AppSettings()), QStringLiteral("earlier@harbourside.example"));
    }

    // Whatever the service sends, a password or token sign-in is never a guest.
    void passwordAndTokenSignInsAreNeverGuests_data()
    {
        QTest::addColumn<bool>("fromToken");
        QTest::newRow("password") << false;
        QTest::newRow("token") << true;
    }
    void passwordAndTokenSignInsAreNeverGuests()
    {
        QFETCH(bool, fromToken);
        ServiceTestBed bed;
        // Starts from the school's own data for the teacher, so the altered answer differs from
        // the normal one only in the removed password and the guest flag.
        QJsonObject teacher = *bed.Service().School().FindUser(ServiceTestBed::TEACHER);
        teacher.remove(QStringLiteral("Password"));
        teacher.insert(QStringLiteral("IsGuestUser"), true);
        // The replaced answer claims that the teacher is a guest. The sign-in has to overrule that
        // flag before storing the record, whichever of the two ways in was used.
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/current"),
                            FakeFault::Body(QJsonDocument(teacher).toJson(), FakeResponse::JSON_TYPE));
        Services services(bed.AppSettings());
        if (fromToken)
            QVERIFY(TestSupport::Run(
                services.login.AutoLoginFromToken({}, FakeAuth::IssueToken(ServiceTestBed::TEACHER))));
        else
            QVERIFY(TestSupport::Run(
                services.login.Login({}, ServiceTestBed::TEACHER, ServiceTestBed::TEACHER_PASSWORD)));
        QVERIFY(!services.login.LoggedInUserDetail()->User->IsGuestUser());
    }

    void guestSignInStoresTheGuestUser()
    {
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        QVERIFY(TestSupport::Run(services.login.LoginAsGuest({}, QStringLiteral("harbourside"))));

        const QList<FakeRequest> received = bed.Log().Entries();
        // A guest has no credentials: the school is named by this header alone, and the body
        // checked below carries just the grant type, with no user name or password.
        QCOMPARE(received.first().Header("x-psuedo-subdomain"), QByteArray("harbourside"));
        QCOMPARE(received.first().body, QByteArray("grant_type=password"));
        const auto detail = services.login.LoggedInUserDetail();
        QVERIFY(detail && detail->User);
        QVERIFY(detail->User->IsGuestUser());
        QCOMPARE(detail->User->FirstName(), QStringLiteral("Guest user"));
        QCOMPARE(detail->User->Surname(), QStringLiteral("Harbourside Primary School"));
        // The guest's user name contains the school's subdomain, here harbourside.
        QCOMPARE(detail->User->Username(), QStringLiteral("guest@harbourside"));
        QCOMPARE(FakeAuth::Read(detail->LoginToken->access_token)->kind, FakeAuth::Kind::Guest);
    }

    void refusedGuestSignInFailsAndStoresNothing()
    {
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        bed.AppSettings().SetCachedUserLoginDetail(EarlierRecord());
        // A try block is used instead of the exception macro because the status code is checked
        // too. Unlike a password sign-in, where 400 means false, a guest sign-in passes the 400 on
        // as an HttpRequestException.
        try {
            TestSupport::Run(services.login.LoginAsGuest({}, QStringLiteral("ridgeview")));
            QFAIL("a refused guest sign-in must fail");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(400));
        }
        // The sign-in stops at the refused request; no user is fetched.
        QCOMPARE(bed.Log().Count(), 1);
        QCOMPARE(StoredUserName(bed.AppSettings()), QStringLiteral("earlier@harbourside.example"));
    }

    void tokenSignInStoresOnlyTheAccessToken()
    {
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::STUDENT);
        const auto user = TestSupport::Run(services.login.AutoLoginFromToken({}, accessToken));
        QVERIFY(user);
        QCOMPARE(user->Username(), ServiceTestBed::STUDENT);
        // The caller already holds a token, so authorize is skipped and the remaining three
        // requests are the same as for a password.
        QCOMPARE(bed.Requests(), PASSWORD_SIGN_IN.mid(1));

        const auto detail = services.login.LoggedInUserDetail();
        QVERIFY(detail && detail->LoginToken);
        QCOMPARE(detail->LoginToken->access_token, accessToken);
        // Only the access token is known in this case. The type must come back null, which is
        // stricter than empty, and the lifetime must be zero. Code that reads the record cannot
        // take expires_in as a real lifetime after a token sign-in.
        QVERIFY(detail->LoginToken->token_type.isNull());
        QCOMPARE(detail->LoginToken->expires_in, qint64(0));
        QCOMPARE(detail->User->Username(), ServiceTestBed::STUDENT);
    }

    // An empty user answer is false (or null) and stores nothing, for every sign-in.
    void noUserStoresNothing_data()
    {
        // The number selects the sign-in to call in the test body: 0 for password, 1 for guest and
        // 2 for token.
        QTest::addColumn<int>("kind");
        QTest::newRow("password") << 0;
        QTest::newRow("guest") << 1;
        QTest::newRow("token") << 2;
    }
    void noUserStoresNothing()
    {
        QFETCH(int, kind);
        ServiceTestBed bed;
        // The request itself succeeds but its body is JSON null, so this is the path of a missing
        // user and not of an HTTP error.
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/current"),
                            FakeFault::JsonNull());
        Services services(bed.AppSettings());
        bed.AppSettings().SetCachedUserLoginDetail(EarlierRecord());
        bool signedIn = true;
        // The three calls share one boolean result. Password and guest sign-ins return it
        // directly, while the token sign-in returns a user pointer that is compared with null.
        if (kind == 0)
            signedIn = TestSupport::Run(
                services.login.Login({}, ServiceTestBed::TEACHER, ServiceTestBed::TEACHER_PASSWORD));
        else if (kind == 1)
            signedIn = TestSupport::Run(services.login.LoginAsGuest({}, QStringLiteral("harbourside")));
        else
            signedIn = TestSupport::Run(services.login.AutoLoginFromToken(
                           {}, FakeAuth::IssueToken(ServiceTestBed::TEACHER))) != nullptr;
        QVERIFY(!signedIn);
        // The sequence must end at the empty user answer; a master token is requested only once
        // there is a user.
        QVERIFY(!bed.Requests().contains("POST /v1/mastertoken"));
        QCOMPARE(StoredUserName(bed.AppSettings()), QStringLiteral("earlier@harbourside.example"));
    }

    // One application session can sign in twice (sign-out without a restart of the user
    // service, or the automatic sign-in dialog): the record must be the new account's.
    void secondSignInStoresTheSecondAccount()
    {
        // Both sign-ins go through the same Services object, so anything the shared user service
        // kept from the teacher would show up in the student's record.
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        QVERIFY(TestSupport::Run(
            services.login.Login({}, ServiceTestBed::TEACHER, ServiceTestBed::TEACHER_PASSWORD)));
        services.login.Logout();
        QVERIFY(TestSupport::Run(
            services.login.Login({}, ServiceTestBed::STUDENT, ServiceTestBed::STUDENT_PASSWORD)));

        const auto detail = services.login.LoggedInUserDetail();
        QCOMPARE(detail->User->Username(), ServiceTestBed::STUDENT);
        // The user and the token are checked separately, because a record could otherwise mix the
        // new account's token with the old account's user.
        QCOMPARE(FakeAuth::Read(detail->LoginToken->access_token)->subject, ServiceTestBed::STUDENT);
        QCOMPARE(detail->User->YearGroup(), QStringLiteral("Year 5"));
    }

    void failuresReachTheCallerAndStoreNothing_data()
    {
        // The family is held as an int and cast back to FakeFamily in the test body. A status of 0
        // stands for a dropped connection, and the last column names the exception type that must
        // arrive.
        QTest::addColumn<int>("family");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        // The same status has two meanings: 401 from authorize arrives as HttpRequestException,
        // while 401 from the later main API calls arrives as UnauthorizedAccessException.
        QTest::newRow("authorize 401 is a plain HTTP error")
            << int(FakeFamily::MainApi) << QByteArray("POST") << "/v1/authorize" << 401 << "http";
        QTest::newRow("authorize 500")
            << int(FakeFamily::MainApi) << QByteArray("POST") << "/v1/authorize" << 500 << "http";
        QTest::newRow("authorize dropped")
            << int(FakeFamily::MainApi) << QByteArray("POST") << "/v1/authorize" << 0 << "http";
        QTest::newRow("current user 401")
            << int(FakeFamily::MainApi) << QByteArray("GET") << "/v1/users/current" << 401 << "unauthorized";
        QTest::newRow("master token 401")
            << int(FakeFamily::MainApi) << QByteArray("POST") << "/v1/mastertoken" << 401 << "unauthorized";
        // This is the last request of the sequence. Its failure must still leave the earlier
        // record in place, so the new record may be stored only after all four requests have
        // succeeded.
        QTest::newRow("master customer 500")
            << int(FakeFamily::MasterApi) << QByteArray("GET") << "/v1/customers" << 500 << "http";
    }
    void failuresReachTheCallerAndStoreNothing()
    {
        QFETCH(int, family);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(QString, expected);
        ServiceTestBed bed;
        // The route is given without its query, although the customer request is sent with a crmid
        // parameter.
        bed.Service().Fault(FakeFamily(family), method, route,
                            status ? FakeFault::Status(status) : FakeFault::Drop());
        Services services(bed.AppSettings());
        bed.AppSettings().SetCachedUserLoginDetail(EarlierRecord());
        try {
            TestSupport::Run(
                services.login.Login({}, ServiceTestBed::TEACHER, ServiceTestBed::TEACHER_PASSWORD));
            QFAIL("the failure must reach the caller");
        } catch (const UnauthorizedAccessException&) {
            QCOMPARE(expected, QStringLiteral("unauthorized"));
        } catch (const HttpRequestException& error) {
            QCOMPARE(expected, QStringLiteral("http"));
            // With a status of 500 the error must carry 500. With a status of 0 no answer ever
            // came, so the error must carry no status code at all.
            QCOMPARE(error.StatusCode(), status ? std::optional(status) : std::nullopt);
        }
        QCOMPARE(StoredUserName(bed.AppSettings()), QStringLiteral("earlier@harbourside.example"));
    }

    void cancellationStoresNothing_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("while signing in") << "/v1/authorize";
        QTest::newRow("while the user is fetched") << "/v1/users/current";
    }
    void cancellationStoresNothing()
    {
        QFETCH(QString, route);
        ServiceTestBed bed;
        // The method is derived from the route, since authorize is a POST and the current user is
        // a GET. The delay holds that one request open so that the cancellation arrives while it
        // is pending.
        bed.Service().Fault(FakeFamily::MainApi, route == "/v1/authorize" ? "POST" : "GET", route,
                            FakeFault::Delay(5s));
        Services services(bed.AppSettings());
        CancellationTokenSource source;
        // The timer has to be started before the sign-in, and it fires only while the event loop
        // runs during the wait. The lambda refers to the local source, which stays alive until the
        // end of the test.
        QTimer::singleShot(100ms, [&source] { source.Cancel(); });
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, TestSupport::Run(services.login.Login(
                                                                 source.Token(), ServiceTestBed::TEACHER,
                                                                 ServiceTestBed::TEACHER_PASSWORD)));
        // No earlier record was stored here, so the check is simply that none exists.
        QVERIFY(!services.login.HasCachedLoggedInUserDetail());
    }

    void logoutClearsOnlyTheRecord()
    {
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        // These settings belong to the user's preferences and not to the session. They are set
        // before the sign-in so that the checks after sign-out can show they survived.
        bed.AppSettings().SetRememberCredentials(true);
        bed.AppSettings().SetEmailAddress(ServiceTestBed::TEACHER);
        QVERIFY(TestSupport::Run(
            services.login.Login({}, ServiceTestBed::TEACHER, ServiceTestBed::TEACHER_PASSWORD)));
        const QString folder =
            TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(ServiceTestBed::TEACHER));

        services.login.Logout();
        QVERIFY(!services.login.HasCachedLoggedInUserDetail());
        // The absence is checked through the service and directly in the settings, so a service
        // that only forgot its own view of the record would not pass.
        QCOMPARE(services.login.LoggedInUserDetail(), std::nullopt);
        QCOMPARE(bed.AppSettings().CachedUserLoginDetail(), std::nullopt);
        QVERIFY(bed.AppSettings().RememberCredentials());
        QCOMPARE(bed.AppSettings().EmailAddress(), ServiceTestBed::TEACHER);
        QVERIFY(QFileInfo(folder).isDir());
        // The first-use folder outlives the session: signing out does not turn the account into a
        // first-time user again.
        QVERIFY(!TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(ServiceTestBed::TEACHER)));
    }

    void lookUpsAreForwarded()
    {
        ServiceTestBed bed;
        Services services(bed.AppSettings());
        // The plus and the at sign are in the name on purpose. They must be sent as %2B and %40,
        // because a bare plus in a query is commonly read as a space; the full stop stays as it
        // is.
        const auto logins = TestSupport::Run(
            services.login.GetSchoolLoginUrisByUsername({}, QStringLiteral("a.b+c@harbourside.example")));
        QVERIFY(logins.has_value());
        QCOMPARE(logins->size(), 2);
        QCOMPARE(logins->first().SchoolName, QStringLiteral("Harbourside Primary School"));
        QCOMPARE(bed.Requests().last(),
                 QByteArray("GET /v1/users/logins?username=a.b%2Bc%40harbourside.example"));

        const auto schools = TestSupport::Run(services.login.GetSchoolsFromRequestIP({}));
        QVERIFY(schools.has_value());
        QCOMPARE(schools->size(), 1);
        QCOMPARE(schools->first().subDomain, QStringLiteral("harbourside"));

        // The faults are added only after both look-ups have succeeded on the same bed, so the
        // failures below come from the faults and not from the arguments.
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/schools/requestip"),
                            FakeFault::Status(503));
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/logins"),
                            FakeFault::Drop());
        // An error status and a dropped connection both reach the caller as HttpRequestException,
        // not as an empty list.
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(services.login.GetSchoolsFromRequestIP({})));
        QVERIFY_THROWS_EXCEPTION(
            HttpRequestException,
            TestSupport::Run(services.login.GetSchoolLoginUrisByUsername({}, ServiceTestBed::TEACHER)));
        // The token is cancelled before the call starts, and the caller must still get the
        // cancellation exception.
        CancellationTokenSource cancelled;
        cancelled.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException,
                                 TestSupport::Run(services.login.GetSchoolsFromRequestIP(cancelled.Token())));
    }

    void constructionNeedsARegionalEndpoint()
    {
        ServiceTestBed bed(QStringLiteral("FR"));
        // Both constructions pass a null user service. With the FR bed the constructor throws
        // ArgumentException; with the default bed it gets as far as the missing service and throws
        // ArgumentNullException.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, LoginServices(bed.AppSettings(), nullptr));
        ServiceTestBed good;
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, LoginServices(good.AppSettings(), nullptr));
    }

    void firstUseIsMarkedByTheUserFolder()
    {
        // The name must not be used by another test: the marker folder stays for the rest of the
        // run, and the first check below needs a user who has none.
        const QString userName = QStringLiteral("first.use@harbourside.example");
        QVERIFY(TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName)));
        const QString folder = TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(userName));
        // The expected path is built on the canonical local folder because the returned path has
        // its symbolic links resolved. On a system whose temporary directory is a link, the plain
        // path would differ. This name has no characters that need replacing, so it is the folder
        // name unchanged.
        QCOMPARE(
            folder,
            QDir(QFileInfo(ApplicationData::Current().LocalFolder()).canonicalFilePath()).filePath(userName));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName)));
    }

    // Offline downloads, uploads and the curriculum cache open the same folder: any of them
    // marks the user as known. Registering again changes nothing in it.
    void folderOfOtherStorageCountsAsUsed()
    {
        const QString userName = QStringLiteral("downloads.first@harbourside.example");
        // The folder is made through the shared helper, without registering the user, just as
        // another part of the storage would make it.
        const QString folder = UserFolders::OpenOrCreate(userName);
        QDir(folder).mkpath(QStringLiteral("VideosDownload"));
        QFile list(QDir(folder).filePath(QStringLiteral("VideosDownload/DownloadsList.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("7b0c\n");
        // Closing writes the content out and lets the same file object be opened again for reading
        // below.
        list.close();

        QVERIFY(!TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName)));
        // Registering must return the existing folder. The file is then read back to show that its
        // content was not touched.
        QCOMPARE(TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(userName)), folder);
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("7b0c\n"));
    }

    // Any item of the name counts, a file too; registering over a file fails clearly.
    void fileOfTheNameCountsAsUsed()
    {
        const QString userName = QStringLiteral("a-file@harbourside.example");
        // Opening for writing creates an empty file exactly where the user's folder would go.
        QFile file(QDir(ApplicationData::Current().LocalFolder()).filePath(userName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName)));
        QVERIFY_THROWS_EXCEPTION(
            InvalidOperationException,
            TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(userName)));
        // The failed registration must not have removed or replaced the file.
        QVERIFY(QFileInfo(file.fileName()).isFile());
    }

    // A user name never leads out of the local folder: "..", "/" and their kin name a folder
    // directly inside it, the same one every time.
    void userNamesStayInsideTheLocalFolder_data()
    {
        // The rows must lead to different folders, since each one begins by expecting a user who
        // is not yet known.
        QTest::addColumn<QString>("userName");
        QTest::newRow("..") << "..";
        QTest::newRow(".") << ".";
        QTest::newRow("../escape") << "../escape";
        QTest::newRow("/absolute") << "/tmp/absolute";
        QTest::newRow("backslash") << "..\\..\\x";
        QTest::newRow("control characters") << QStringLiteral("a\nb\x01");
    }
    void userNamesStayInsideTheLocalFolder()
    {
        QFETCH(QString, userName);
        const QString local = QFileInfo(ApplicationData::Current().LocalFolder()).canonicalFilePath();
        // The listing of the parent directory is taken before the calls and compared at the end.
        // If ../escape were used as a path, for example, a new entry named escape would appear
        // there.
        const QStringList outsideBefore =
            QDir(local + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Used as a raw path, a name such as .. or . would point to a directory that already
        // exists and the answer would be false. True shows that the name was converted before the
        // check.
        QVERIFY(TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName)));
        const QString folder = TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(userName));
        // The canonical path resolves links and dots, and path() then drops the last part. What
        // remains must be the local folder itself, so the result is a direct child: neither
        // deeper, nor outside, nor the local folder.
        QCOMPARE(QFileInfo(QFileInfo(folder).canonicalFilePath()).path(), local);
        // The conversion must give the same folder each time, otherwise a registered user would
        // look new at the next start.
        QCOMPARE(folder, UserFolders::OpenOrCreate(userName));
        QVERIFY(!TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(userName)));
        QCOMPARE(QDir(local + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
    }

    void emptyUserNameIsRefused()
    {
        // Both forms of an empty name are covered: a null string for the query, and an empty but
        // non-null string for the registration.
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(LoginServices::IsUserLoggedInFirstTimeInApp(QString())));
        QVERIFY_THROWS_EXCEPTION(
            ArgumentException,
            TestSupport::Run(LoginServices::RegisterUserLoggedInFirstTimeInApp(QStringLiteral(""))));
    }

private:
    // The directory is deleted when this object is destroyed. As a member it lasts for the whole
    // run, which the environment variable set in initTestCase depends on.
    QTemporaryDir _data;
};

// Provides a main function with a core application, which supplies an event loop without needing a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(tst_LoginServices)
#include "tst_LoginServices.moc"

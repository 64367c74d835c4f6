// The sign-in, user and master clients against the local service: what goes on the wire,
// how answers decode, and the status rules that only some of these calls have.
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/LoginApis.h"
#include "rest/MasterApiClient.h"
#include "rest/UserApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace std::chrono_literals;
using OnlineApis::LoginApis;
using OnlineApis::UserApis;

namespace {

// The seed teacher of the fake service, used wherever a test needs a sign-in that succeeds. The
// password is matched with case: "harbour teacher 1" is one of the refused rows in
// wrongCredentialsGiveNoToken.
const QString TEACHER = QStringLiteral("teacher@harbourside.example");
const QString TEACHER_PASSWORD = QStringLiteral("Harbour teacher 1");

// Names one client call so that a data table can carry it as a column. A new value needs a case in
// Call and in RouteOf, and a change in FamilyOf if it does not belong to the main API.
enum class Op
{
    Login,
    LoginAsGuest,
    GetSchoolLoginUrisByUsername,
    GetSchoolsFromRequestIP,
    LoginResetPassword,
    GetCurrentUser,
    GetMasterToken,
    UserResetPassword,
    GetMasterCustomer
};

// One set of clients aimed at one fixture's service. The master client gets a base address of its
// own, and wire checks through the logged family that each call went to the right one.
struct Clients
{
    // The base addresses are read here, once, so the fixture has to exist before the clients are
    // built.
    explicit Clients(FakeService& service)
        : login(service.BaseUrl(FakeFamily::MainApi)), user(service.BaseUrl(FakeFamily::MainApi)),
          master(service.BaseUrl(FakeFamily::MasterApi))
    {
    }
    LoginApis login;
    UserApis user;
    MasterApiClient master;
};

// Runs one operation with the given text arguments; what it returns is not looked at.
QCoro::Task<void> Call(const Clients& clients, Op op, QString a, QString b, CancellationToken token = {})
{
    // The meaning of a and b depends on the operation: a is a user name, a sub-domain, a bearer
    // token or a customer id, and b is used by Login and GetMasterCustomer alone. The texts are
    // taken by value, so the coroutine owns them across its suspensions, while clients is a
    // reference and must live until the task has finished.
    switch (op) {
    case Op::Login:
        co_await clients.login.Login(a, b, token);
        break;
    case Op::LoginAsGuest:
        co_await clients.login.LoginAsGuest(a, token);
        break;
    case Op::GetSchoolLoginUrisByUsername:
        co_await clients.login.GetSchoolLoginUrisByUsername(a, token);
        break;
    case Op::GetSchoolsFromRequestIP:
        co_await clients.login.GetSchoolsFromRequestIP(token);
        break;
    case Op::LoginResetPassword:
        co_await clients.login.ResetPassword(a, token);
        break;
    case Op::GetCurrentUser:
        co_await clients.user.GetCurrentUser(a, token);
        break;
    case Op::GetMasterToken:
        co_await clients.user.GetMasterToken(a, token);
        break;
    case Op::UserResetPassword:
        co_await clients.user.ResetPassword(a, token);
        break;
    case Op::GetMasterCustomer:
        // Here a is the CRM id as text and b the master token. toInt gives 0 for text that is not
        // a number, so a row with a mistyped id would ask for customer 0 instead of failing here.
        co_await clients.master.GetMasterCustomer(a.toInt(), b, token);
        break;
    }
}

// Swallows the failure the service's answer may cause: only the request matters here.
QCoro::Task<void> CallIgnoringFailure(const Clients* clients, Op op, QString a, QString b)
{
    // The tokens and names in the wire rows are mostly unknown to the service, so a refusal is an
    // expected end. Exceptions outside the Exception family still leave the task and fail the
    // test.
    try {
        co_await Call(*clients, op, a, b);
    } catch (const Exception&) {
    }
}

// Tells under which family of the fake service a call is logged, and where a fault for it has to
// be registered.
FakeFamily FamilyOf(Op op)
{
    return op == Op::GetMasterCustomer ? FakeFamily::MasterApi : FakeFamily::MainApi;
}

// The key under which a fault is registered. The pattern keeps its placeholder, as in
// "/v1/users/{name}/resetpassword", so one fault covers whatever name the call puts there.
struct Route
{
    QByteArray method;
    QString pattern;
};

// Some operations share a route: a fault for Login also hits LoginAsGuest, and the two
// ResetPassword calls answer alike. The tests that script faults build a new fixture for each row,
// so rows do not meet.
Route RouteOf(Op op)
{
    switch (op) {
    case Op::Login:
    case Op::LoginAsGuest:
        return {"POST", QStringLiteral("/v1/authorize")};
    case Op::GetSchoolLoginUrisByUsername:
        return {"GET", QStringLiteral("/v1/users/logins")};
    case Op::GetSchoolsFromRequestIP:
        return {"GET", QStringLiteral("/v1/schools/requestip")};
    case Op::LoginResetPassword:
    case Op::UserResetPassword:
        return {"POST", QStringLiteral("/v1/users/{name}/resetpassword")};
    case Op::GetCurrentUser:
        return {"GET", QStringLiteral("/v1/users/current")};
    case Op::GetMasterToken:
        return {"POST", QStringLiteral("/v1/mastertoken")};
    case Op::GetMasterCustomer:
        return {"GET", QStringLiteral("/v1/customers")};
    }
    // Reached only with a value outside the enumeration; the empty route keeps the function
    // returning on every path.
    return {};
}

// Gives a valid access token to tests for which signing in is a precondition and not the subject.
// It ends the whole run with qFatal because QVERIFY, which by default returns without a value,
// cannot be used in a function that returns a QString.
QString SignIn(const Clients& clients)
{
    const auto token = TestSupport::Run(clients.login.Login(TEACHER, TEACHER_PASSWORD, {}));
    if (!token || token->access_token.isEmpty())
        qFatal("the seed teacher could not sign in");
    return token->access_token;
}

} // namespace

// Makes Op known to Qt's meta-type system, on which addColumn and QFETCH rely. The macro
// specialises a global template, so it stands after the unnamed namespace and not inside it.
Q_DECLARE_METATYPE(Op)

class tst_SignInAndUserApis : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the scale is set before any
    // fixture is built.
    void initTestCase() { Timing::SetScale(0.01); }

    // Each row is one call with its arguments and the exact request it must cause; Qt Test runs
    // wire once per row. The streamed values have to follow the order and the types of the
    // columns.
    void wire_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QByteArray>("method");
        // The target as it stood on the request line, query included and still escaped. Comparing
        // a decoded path would hide the differences in escaping that these rows are about.
        QTest::addColumn<QByteArray>("target");
        // "Name: value" of headers that must be there; a name alone must be absent.
        QTest::addColumn<QByteArrayList>("headers");
        QTest::addColumn<QByteArray>("body");

        // The whole value is compared, so a charset parameter added behind it would fail the rows
        // that use it.
        const QByteArray form = "Content-Type: application/x-www-form-urlencoded";
        // In a form a space becomes "+", so a real plus has to be sent as %2B or it would be read
        // back as a space. The "&" and "=" in the password become %26 and %3D; left bare they
        // would split it into further fields.
        QTest::newRow("Login: plus, at and space in the form")
            << Op::Login << "a+b @c.example"
            << "p w/?&=" << QByteArray("POST") << QByteArray("/v1/authorize")
            << QByteArrayList{form, "Authorization", "x-psuedo-subdomain"}
            << QByteArray("grant_type=password&username=a%2Bb+%40c.example&password=p+w%2F%3F%26%3D");
        // The user name and password fields are left out altogether, not sent empty. The school
        // travels in the header alone.
        QTest::newRow("LoginAsGuest: the sub-domain header, the grant alone")
            << Op::LoginAsGuest << "harbourside"
            << "" << QByteArray("POST") << QByteArray("/v1/authorize")
            << QByteArrayList{form, "x-psuedo-subdomain: harbourside", "Authorization"}
            << QByteArray("grant_type=password");
        // The same characters as in the form, but here a space is %20 and not "+".
        QTest::newRow("GetSchoolLoginUrisByUsername: escaped in the query")
            << Op::GetSchoolLoginUrisByUsername << "a+b @c/d?e"
            << "" << QByteArray("GET") << QByteArray("/v1/users/logins?username=a%2Bb%20%40c%2Fd%3Fe")
            << QByteArrayList{"Authorization", "Content-Type"} << QByteArray();
        // A query value is not a path segment, so dots have no special meaning and pass through.
        // The reset calls, which put the name in the path, refuse the same text.
        QTest::newRow("GetSchoolLoginUrisByUsername: dots stay in the query")
            << Op::GetSchoolLoginUrisByUsername << ".."
            << "" << QByteArray("GET") << QByteArray("/v1/users/logins?username=..")
            << QByteArrayList{"Authorization", "Content-Type"} << QByteArray();
        QTest::newRow("GetSchoolsFromRequestIP")
            << Op::GetSchoolsFromRequestIP << ""
            << "" << QByteArray("GET") << QByteArray("/v1/schools/requestip")
            << QByteArrayList{"Authorization", "Content-Type"} << QByteArray();
        // The slash has to become %2F, or "c/d" would make two segments and the request would miss
        // the route. An empty POST still states its length, yet names no content type.
        QTest::newRow("LoginApis::ResetPassword: escaped path segment, no body")
            << Op::LoginResetPassword << "a+b @c/d"
            << "" << QByteArray("POST") << QByteArray("/v1/users/a%2Bb%20%40c%2Fd/resetpassword")
            << QByteArrayList{"Authorization", "Content-Type", "Content-Length: 0"} << QByteArray();
        QTest::newRow("UserApis::ResetPassword: the same address")
            << Op::UserResetPassword << "a+b @c/d"
            << "" << QByteArray("POST") << QByteArray("/v1/users/a%2Bb%20%40c%2Fd/resetpassword")
            << QByteArrayList{"Authorization", "Content-Type", "Content-Length: 0"} << QByteArray();
        // The token is made up and the service will refuse it, which does not matter: the request
        // is logged all the same.
        QTest::newRow("GetCurrentUser: the bearer of the call")
            << Op::GetCurrentUser << "tok-1"
            << "" << QByteArray("GET") << QByteArray("/v1/users/current")
            << QByteArrayList{"Authorization: Bearer tok-1", "Content-Type"} << QByteArray();
        QTest::newRow("GetMasterToken: a POST without a body")
            << Op::GetMasterToken << "tok-2"
            << "" << QByteArray("POST") << QByteArray("/v1/mastertoken")
            << QByteArrayList{"Authorization: Bearer tok-2", "Content-Type", "Content-Length: 0"}
            << QByteArray();
        // The sign must survive and no digit grouping may slip in, so the id is negative and has
        // five digits.
        QTest::newRow("GetMasterCustomer: the CRM id in decimal, master bearer")
            << Op::GetMasterCustomer << "-40125"
            << "master-3" << QByteArray("GET") << QByteArray("/v1/customers?crmid=-40125")
            << QByteArrayList{"Authorization: Bearer master-3", "Content-Type"} << QByteArray();
    }

    void wire()
    {
        QFETCH(Op, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArrayList, headers);
        QFETCH(QByteArray, body);
        // A new fixture for each row starts with an empty log, which is what makes the count of
        // one below mean this call.
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        TestSupport::Run(CallIgnoringFailure(&clients, op, a, b));

        // Exactly one request: a silent retry or an extra call made beforehand would show here.
        QCOMPARE(fixture.Log().Count(), 1);
        const FakeRequest received = fixture.Log().Entries().first();
        QCOMPARE(received.family, FamilyOf(op));
        QCOMPARE(received.method, method);
        QCOMPARE(received.rawTarget, target);
        for (const QByteArray& header : headers) {
            // Splits at the first colon followed by a space. For "Content-Length: 0" that is index
            // 14, so the name is the first 14 characters and the value starts at 16. Without such
            // a colon the entry is a bare name, which must be absent.
            const qsizetype colon = header.indexOf(": ");
            if (colon < 0) {
                QVERIFY2(!received.HasHeader(header), header.constData());
            } else {
                // Counted before it is compared, since a header sent twice with the right value
                // would otherwise pass.
                QVERIFY2(received.HeaderValues(header.left(colon)).size() == 1, header.constData());
                QCOMPARE(received.Header(header.left(colon)), header.mid(colon + 2));
            }
        }
        // A comparison byte by byte, so the order of the form fields counts too.
        QCOMPARE(received.body, body);
    }

    // A user name of "." or ".." would climb out of "users/{0}" and post elsewhere.
    void dotUserNamesAreRefusedInThePath_data()
    {
        // Escaping is no help for these names: a dot is an unreserved character in a URL and stays
        // as it is, so the call has to refuse them. Both clients put the name in the path, so both
        // are tried.
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("userName");
        QTest::newRow("LoginApis::ResetPassword .") << Op::LoginResetPassword << ".";
        QTest::newRow("LoginApis::ResetPassword ..") << Op::LoginResetPassword << "..";
        QTest::newRow("UserApis::ResetPassword .") << Op::UserResetPassword << ".";
        QTest::newRow("UserApis::ResetPassword ..") << Op::UserResetPassword << "..";
    }
    void dotUserNamesAreRefusedInThePath()
    {
        QFETCH(Op, op);
        QFETCH(QString, userName);
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        QVERIFY_THROWS_EXCEPTION(ArgumentException, TestSupport::Run(Call(clients, op, userName, {})));
        // The refusal has to come before sending; an empty log shows that nothing went out.
        QCOMPARE(fixture.Log().Count(), 0);
    }

    // The whole road of a password sign-in: token, user with rights, master token, customer.
    void signInDecodesEveryRecord()
    {
        // Each step feeds the next: the access token opens the user record and the master token,
        // and the CRM id and master token open the customer. A value decoded wrongly early on
        // therefore also breaks the later calls.
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        const auto token = TestSupport::Run(clients.login.Login(TEACHER, TEACHER_PASSWORD, {}));
        QVERIFY(token.has_value());
        QVERIFY(!token->access_token.isEmpty());
        QCOMPARE(token->token_type, QStringLiteral("bearer"));
        QCOMPARE(token->expires_in, FakeAuthEndpoints::TOKEN_LIFETIME_SECONDS);

        const auto user = TestSupport::Run(clients.user.GetCurrentUser(token->access_token, {}));
        QVERIFY(user);
        QCOMPARE(user->Username(), TEACHER);
        QCOMPARE(user->SchoolId(), std::optional(QUuid("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51")));
        QCOMPARE(user->CrmId(), 40125);
        QCOMPARE(user->DisplayName(), QStringLiteral("Maya Okafor"));
        // isNull and not isEmpty: a teacher has no year group, and the record must keep that apart
        // from an empty text.
        QVERIFY(user->YearGroup().isNull());
        QCOMPARE(user->LastSignInDate(), std::optional(QDateTime(QDate(2024, 2, 12), QTime(8, 31), Qt::UTC)));
        QVERIFY(user->HasWorkspace() && user->HasSkyvault() && user->IsPrimaryContact());
        QCOMPARE(user->AllowedRating(), 255);
        // QCOMPARE wants the same type on both sides, hence the explicit qint64; the same goes for
        // the quint64 further down.
        QCOMPARE(user->MasterUserId(), qint64(710001));
        // The user record does not bring the master token along; it comes from the separate call
        // that follows.
        QVERIFY(user->MasterAuthToken().isNull());

        const auto master = TestSupport::Run(clients.user.GetMasterToken(token->access_token, {}));
        QVERIFY(master.has_value());
        QVERIFY(!master->MasterToken.isEmpty());
        QVERIFY(master->MasterToken != token->access_token);

        const auto customer =
            TestSupport::Run(clients.master.GetMasterCustomer(user->CrmId(), master->MasterToken, {}));
        QVERIFY(customer.has_value());
        // This id is larger than 32 bits can hold, so decoding it through an int would be noticed.
        QCOMPARE(customer->Id, quint64(9100000000001));
        QCOMPARE(customer->CrmId, 40125);
        QCOMPARE(customer->CustomerGuid, QUuid("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));
        QCOMPARE(customer->Name, QStringLiteral("Harbourside Primary School"));

        // The student's rights differ: the record carries what the service says.
        const auto studentToken = TestSupport::Run(clients.login.Login(
            QStringLiteral("STUDENT@harbourside.example"), QStringLiteral("Harbour student 1"), {}));
        // The name was given with STUDENT in capitals, so this also shows that case in a user name
        // does not stop a sign-in, unlike case in a password.
        QVERIFY(studentToken.has_value());
        const auto student = TestSupport::Run(clients.user.GetCurrentUser(studentToken->access_token, {}));
        QCOMPARE(student->YearGroup(), QStringLiteral("Year 5"));
        QVERIFY(!student->HasWorkspace() && !student->HasCommonry() && student->HasPlaylist());
    }

    // Three different causes end in the same empty result, so a caller cannot tell an unknown user
    // from a wrong password.
    void wrongCredentialsGiveNoToken_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        // Differs from the right password in the case of its first letter only.
        QTest::newRow("wrong password") << TEACHER << "harbour teacher 1";
        QTest::newRow("unknown user") << "nobody@harbourside.example" << TEACHER_PASSWORD;
        QTest::newRow("empty password") << TEACHER << "";
    }
    void wrongCredentialsGiveNoToken()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        QCOMPARE(TestSupport::Run(clients.login.Login(userName, password, {})), std::nullopt);
        // Shows that the empty result came from the service's 400. It also proves that an empty
        // password is still sent and not stopped in the client.
        QCOMPARE(fixture.Log().Entries().first().answerStatus, 400);
    }

    // The sub-domain found by the look-up is passed on as it came, so the two calls are tested as
    // a pair.
    void guestSignIn()
    {
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        const auto schools = TestSupport::Run(clients.login.GetSchoolsFromRequestIP({}));
        QVERIFY(schools.has_value());
        QCOMPARE(schools->size(), 1);
        QCOMPARE(schools->first().schoolName, QStringLiteral("Harbourside Primary School"));
        QCOMPARE(schools->first().subDomain, QStringLiteral("harbourside"));

        const auto token = TestSupport::Run(clients.login.LoginAsGuest(schools->first().subDomain, {}));
        QVERIFY(token.has_value());
        const auto guest = TestSupport::Run(clients.user.GetCurrentUser(token->access_token, {}));
        QCOMPARE(guest->Username(), QStringLiteral("guest@harbourside"));
        QCOMPARE(guest->SchoolName(), QStringLiteral("Harbourside Primary School"));
        QVERIFY(!guest->HasWorkspace());

        // A school without guest access refuses with 400, which is no special answer here.
        try {
            TestSupport::Run(clients.login.LoginAsGuest(QStringLiteral("ridgeview"), {}));
            QFAIL("a refused guest sign-in must fail");
        } catch (const HttpRequestException& error) {
            // Login turns the same status from the same address into an empty result; the guest
            // call must let it through as an error.
            QCOMPARE(error.StatusCode(), std::optional(400));
        }
    }

    // One user name can lead to several schools, and the checks rely on the order in which the
    // service lists them.
    void schoolSignOnLookUp()
    {
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        const auto logins = TestSupport::Run(clients.login.GetSchoolLoginUrisByUsername(TEACHER, {}));
        QVERIFY(logins.has_value());
        QCOMPARE(logins->size(), 2);
        QCOMPARE(logins->at(0).SchoolId, std::optional(QUuid("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51")));
        // Built from the running service's own web address, so that no host or port is fixed in
        // the test.
        QCOMPARE(logins->at(0).LoginUrl,
                 fixture.Service().BaseUrl(FakeFamily::Web) + "/sso/harbourside/login");
        QCOMPARE(logins->at(0).IdpCode, QStringLiteral("HARBOURSIDE-AAD"));
        QCOMPARE(logins->at(1).SchoolName, QStringLiteral("Harbourside Secondary Campus"));
        // No school signs on this domain: an empty list, which is a result.
        const auto none =
            TestSupport::Run(clients.login.GetSchoolLoginUrisByUsername("x@elsewhere.example", {}));
        QVERIFY(none.has_value());
        QVERIFY(none->isEmpty());
    }

    // Three calls but two recorded resets: the unknown user must neither raise an error nor appear
    // in the list. The two clients feed the same list, in the order of the calls.
    void resetPasswordReachesTheService()
    {
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        TestSupport::Run(clients.user.ResetPassword(TEACHER, {}));
        TestSupport::Run(clients.login.ResetPassword(QStringLiteral("student@harbourside.example"), {}));
        TestSupport::Run(clients.user.ResetPassword(QStringLiteral("nobody@harbourside.example"), {}));
        QCOMPARE(FakeAuthEndpoints::PasswordResets(fixture.Service()),
                 QStringList({TEACHER, QStringLiteral("student@harbourside.example")}));
    }

    // The rows fix three rules. A 400 gives an empty result for Login alone, a 401 is the access
    // error for the calls that carry a bearer token, and the other statuses are HTTP errors that
    // keep their code.
    void statusRules_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("status");
        // "none": finishes with no result; "http": HTTP request error naming the status;
        // "denied": the unauthorized-access error.
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Login 400") << Op::Login << 400 << "none";
        // Login sends no token, so a 401 has no special meaning here and stays a plain HTTP error.
        QTest::newRow("Login 401") << Op::Login << 401 << "http";
        QTest::newRow("Login 404") << Op::Login << 404 << "http";
        QTest::newRow("Login 500") << Op::Login << 500 << "http";
        QTest::newRow("LoginAsGuest 400") << Op::LoginAsGuest << 400 << "http";
        QTest::newRow("GetSchoolLoginUrisByUsername 401")
            << Op::GetSchoolLoginUrisByUsername << 401 << "http";
        QTest::newRow("GetSchoolLoginUrisByUsername 404")
            << Op::GetSchoolLoginUrisByUsername << 404 << "http";
        QTest::newRow("GetSchoolsFromRequestIP 503") << Op::GetSchoolsFromRequestIP << 503 << "http";
        QTest::newRow("LoginApis::ResetPassword 401") << Op::LoginResetPassword << 401 << "http";
        QTest::newRow("UserApis::ResetPassword 404") << Op::UserResetPassword << 404 << "http";
        QTest::newRow("GetCurrentUser 401") << Op::GetCurrentUser << 401 << "denied";
        QTest::newRow("GetCurrentUser 400") << Op::GetCurrentUser << 400 << "http";
        QTest::newRow("GetCurrentUser 403") << Op::GetCurrentUser << 403 << "http";
        QTest::newRow("GetCurrentUser 404") << Op::GetCurrentUser << 404 << "http";
        QTest::newRow("GetMasterToken 401") << Op::GetMasterToken << 401 << "denied";
        QTest::newRow("GetMasterToken 500") << Op::GetMasterToken << 500 << "http";
        QTest::newRow("GetMasterCustomer 401") << Op::GetMasterCustomer << 401 << "denied";
        QTest::newRow("GetMasterCustomer 404") << Op::GetMasterCustomer << 404 << "http";
    }
    void statusRules()
    {
        QFETCH(Op, op);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Route route = RouteOf(op);
        // The fault has to be in place before the call, since it replaces the answer the endpoint
        // would give.
        fixture.Service().Fault(FamilyOf(op), route.method, route.pattern,
                                FakeFault::Status(status, "Scripted Reason")
                                    .WithBody(R"({"error":"scripted"})", FakeResponse::JSON_TYPE));
        const Clients clients(fixture.Service());
        // Stays "ok" when a call ends without an exception. No row expects that word, so a status
        // that goes unnoticed fails with a readable message.
        QString seen = QStringLiteral("ok");
        try {
            // Login is called directly because Call drops the result, and only the result tells
            // "none" from "token".
            if (op == Op::Login) {
                const auto token = TestSupport::Run(clients.login.Login(TEACHER, TEACHER_PASSWORD, {}));
                seen = token ? QStringLiteral("token") : QStringLiteral("none");
            } else {
                // One text serves all the operations: "40125" is a name, a sub-domain or a token
                // for some, and must be a number for GetMasterCustomer.
                TestSupport::Run(Call(clients, op, QStringLiteral("40125"), QStringLiteral("x")));
            }
        } catch (const UnauthorizedAccessException&) {
            seen = QStringLiteral("denied");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(status));
            QCOMPARE(error.ReasonPhrase(), QStringLiteral("Scripted Reason"));
            seen = QStringLiteral("http");
        }
        QCOMPARE(seen, outcome);
    }

    // An empty token leaves the bare scheme; the service's 401 is the unauthorized-access error.
    void emptyTokenSendsTheBareScheme()
    {
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 TestSupport::Run(clients.user.GetCurrentUser(QString(), {})));
        const FakeRequest received = fixture.Log().Entries().first();
        QCOMPARE(received.Header("Authorization"), QByteArray("Bearer"));
        // The parsed value has lost the space after the scheme, so only the raw head shows what
        // was really sent.
        QVERIFY(received.rawHead.contains("\r\nAuthorization: Bearer \r\n"));
        QCOMPARE(received.answerStatus, 401);
    }

    // Tokens are checked, not just present: forged ones and tokens of the wrong kind fail.
    void theServiceChecksTokens()
    {
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        const QString token = SignIn(clients);
        const QString masterToken = TestSupport::Run(clients.user.GetMasterToken(token, {}))->MasterToken;
        QString forged = token;
        // Changes the last character and keeps the length. Always writing "A" would leave a token
        // that already ends in "A" untouched, and the forged one would then be valid.
        forged[forged.size() - 1] = forged.back() == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 TestSupport::Run(clients.user.GetCurrentUser(forged, {})));
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 TestSupport::Run(clients.user.GetCurrentUser(masterToken, {})));
        // The customer id is the teacher's own, so the only thing wrong is the kind of token.
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 TestSupport::Run(clients.master.GetMasterCustomer(40125, token, {})));
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 TestSupport::Run(clients.user.GetMasterToken(masterToken, {})));
        // The right token on the wrong school's customer is refused, not unauthorised.
        try {
            // The master token belongs to the school with id 40125, so 40126 is somebody else's
            // customer.
            TestSupport::Run(clients.master.GetMasterCustomer(40126, masterToken, {}));
            QFAIL("another school's customer must be refused");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(403));
        }
        // A user who has left the school: the token no longer opens anything.
        fixture.Service().WithState([](FakeSchool& school) { school.users.removeFirst(); });
        // This relies on the teacher being first in the user list. The token itself has not
        // changed, so the service must look the user up on each call. It stays the last step
        // because the calls above need that user.
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 TestSupport::Run(clients.user.GetCurrentUser(token, {})));
    }

    void answerShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("JSON null") << QByteArray("null") << "none";
        QTest::newRow("not JSON") << QByteArray("<html>oops</html>") << "json";
        // A number where text belongs. The user call fails on it, so the customer call is not
        // reached in this row.
        QTest::newRow("wrong kind") << QByteArray(R"({"Username": 5})") << "json";
        QTest::newRow("unknown keys are ignored") << QByteArray(R"({"Username":"u","Extra":[1]})") << "user";
    }
    void answerShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        // Both calls get the same body, so each shape is tried against two record types.
        for (const Op op : {Op::GetCurrentUser, Op::GetMasterCustomer})
            fixture.Service().Fault(FamilyOf(op), RouteOf(op).method, RouteOf(op).pattern,
                                    FakeFault::Body(body, FakeResponse::JSON_TYPE));
        const Clients clients(fixture.Service());
        QString seen;
        try {
            const auto user = TestSupport::Run(clients.user.GetCurrentUser(QStringLiteral("t"), {}));
            seen = user ? QStringLiteral("user") : QStringLiteral("none");
            if (user) {
                QCOMPARE(user->Username(), QStringLiteral("u"));
                // The body has no such key, so this shows that the right is on when the service
                // does not mention it.
                QVERIFY(user->HasPXTV());
            }
            const auto customer =
                TestSupport::Run(clients.master.GetMasterCustomer(1, QStringLiteral("m"), {}));
            // Reached only if the user call did not throw. The JSON null must give no customer,
            // and an object with nothing but unfamiliar keys must still give one.
            QCOMPARE(customer.has_value(), outcome != QLatin1String("none"));
        } catch (const JsonException&) {
            // Overwrites what the user call had set, so a failure of the customer call alone still
            // fails the row that expects "user".
            seen = QStringLiteral("json");
        }
        QCOMPARE(seen, outcome);
    }

    // A line break ends a header, so "abc\r\nX-Injected: 1" written as it is would add a second
    // header to the request. Such values must be refused, not trimmed or escaped.
    void headerValuesAreCheckedBeforeSending_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("token with a line break") << Op::GetCurrentUser << "abc\r\nX-Injected: 1"
                                                 << "";
        QTest::newRow("master token with a control character")
            << Op::GetMasterCustomer << "1" << QString("m\x01");
        QTest::newRow("sub-domain with a line break") << Op::LoginAsGuest << "harbourside\nX: 1"
                                                      << "";
        // Cyrillic letters lie above code point 255 and have no Latin-1 byte, so they could only
        // be sent mangled.
        QTest::newRow("sub-domain beyond Latin-1") << Op::LoginAsGuest << QString::fromUtf8("школа") << "";
    }
    void headerValuesAreCheckedBeforeSending()
    {
        QFETCH(Op, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        const Clients clients(fixture.Service());
        QVERIFY_THROWS_EXCEPTION(FormatException, TestSupport::Run(Call(clients, op, a, b)));
        // Lets the event loop run for a moment, so that a request sent in spite of the exception
        // has time to reach the log.
        QTest::qWait(50);
        QCOMPARE(fixture.Log().Count(), 0);
    }

    void cancellationMidRequest()
    {
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        // The answer is held back for a hundred times the 50 ms after which the caller cancels, so
        // the cancellation should find the call still waiting.
        fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/authorize", FakeFault::Delay(5s));
        const Clients clients(fixture.Service());
        CancellationTokenSource source;
        source.CancelAfter(50ms);
        try {
            TestSupport::Run(clients.login.Login(TEACHER, TEACHER_PASSWORD, source.Token()));
            QFAIL("the call must end cancelled");
        } catch (const RequestTimeoutException&) {
            // Handled ahead of the general cancellation, so that a time-out cannot pass for the
            // caller's own cancel.
            QFAIL("the caller's cancellation is not the client's time-out");
        } catch (const OperationCanceledException&) {
        }
        // The request had reached the service, so the call was cut short while under way and not
        // stopped before sending.
        QCOMPARE(fixture.Log().Count(), 1);
    }

    // The client object may go while a call of it runs.
    void callOutlivesItsClient()
    {
        // The delay keeps the call waiting while its client is destroyed. The running call must
        // therefore hold what it needs itself and not reach back through the client object.
        FakeServiceFixture fixture;
        FakeAuthEndpoints::Install(fixture.Service());
        fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/authorize", FakeFault::Delay(100ms));
        auto login = std::make_unique<LoginApis>(fixture.Service().BaseUrl(FakeFamily::MainApi));
        auto task = login->Login(TEACHER, TEACHER_PASSWORD, {});
        login.reset();
        // The task is moved because it has a single owner; it is the only thing left that refers
        // to the call.
        const auto token = TestSupport::Run(std::move(task));
        QVERIFY(token.has_value());
    }

    // The check sits in the constructors, so a bad address fails before any call is made. The
    // three forms are a host without a scheme, an empty text and a bare path.
    void endpointMustBeAbsolute()
    {
        QVERIFY_THROWS_EXCEPTION(FormatException, LoginApis(QStringLiteral("api.example")));
        QVERIFY_THROWS_EXCEPTION(FormatException, UserApis(QStringLiteral("")));
        QVERIFY_THROWS_EXCEPTION(FormatException, MasterApiClient(QStringLiteral("/v1")));
    }
};

// Starts the tests with a QCoreApplication, which gives the network code its event loop without
// needing a display. The moc file is included after it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(tst_SignInAndUserApis)
#include "tst_SignInAndUserApis.moc"

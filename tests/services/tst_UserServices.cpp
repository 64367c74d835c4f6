// The user service against the local service: the user, master token and master customer
// sequence, the per-token cache, and the failures that reach the caller.
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/auth/FakeAuthEndpoints.h"
#include "platform/system/Timing.h"
#include "services/UserServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// The requests of one complete fetch, in order. Tests compare the whole log with it, which also
// rules out extra calls, or take a prefix: first(2) means the sequence stopped after the master
// token.
const QByteArrayList FULL_SEQUENCE{"GET /v1/users/current", "POST /v1/mastertoken",
                                   "GET /v1/customers?crmid=40125"};
// Larger than a 32-bit integer can hold, so an id cut to 32 bits anywhere on the way would fail
// the comparison.
constexpr quint64 HARBOURSIDE_CUSTOMER = 9100000000001;

// Waits for GetCurrentUser and returns its user, which may be null; a failure is thrown to the
// test. The token is optional here and comes last, while the service takes it first.
std::shared_ptr<OnlineUser> CurrentUser(UserServices& users, const QString& accessToken,
                                        CancellationToken token = {})
{
    return TestSupport::Run(users.GetCurrentUser(std::move(token), accessToken));
}

} // namespace

// Each test builds its own bed and its own UserServices, so the cache starts empty and the request
// log holds only that test's calls.
class tst_UserServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void fetchesUserThenMasterTokenThenCustomer()
    {
        ServiceTestBed bed;
        UserServices users(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        const auto user = CurrentUser(users, accessToken);

        QVERIFY(user);
        QCOMPARE(user->Username(), ServiceTestBed::TEACHER);
        QCOMPARE(user->MasterCustomerId(), HARBOURSIDE_CUSTOMER);
        QVERIFY(!user->MasterAuthToken().isEmpty());
        QCOMPARE(bed.Requests(), FULL_SEQUENCE);
        const QList<FakeRequest> received = bed.Log().Entries();
        // The user and master token requests both carry the sign-in token.
        QCOMPARE(received[0].Header("Authorization"), ("Bearer " + accessToken).toLatin1());
        QCOMPARE(received[1].Header("Authorization"), ("Bearer " + accessToken).toLatin1());
        // The master API gets the master token, which is not the sign-in token.
        QCOMPARE(received[2].family, FakeFamily::MasterApi);
        QCOMPARE(received[2].Header("Authorization"), ("Bearer " + user->MasterAuthToken()).toLatin1());
    }

    void sameTokenIsAnsweredFromTheCache()
    {
        ServiceTestBed bed;
        UserServices users(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        const auto first = CurrentUser(users, accessToken);
        QVERIFY(first);
        // Clearing here makes the count of 0 below refer to the second call alone.
        bed.Log().Clear();

        const auto second = CurrentUser(users, accessToken);
        // Pointers are compared, not values: the cache must hand out the very same object, both
        // through a fetch and through CachedUser.
        QCOMPARE(second.get(), first.get());
        QCOMPARE(users.CachedUser(accessToken).get(), first.get());
        QCOMPARE(bed.Log().Count(), 0);
    }

    // The cached user belongs to the token it was fetched with: another account's token
    // gets that account's user, never the one cached before.
    void anotherTokenNeverGetsTheCachedUser()
    {
        ServiceTestBed bed;
        UserServices users(bed.AppSettings());
        const QString teacherToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        const QString studentToken = FakeAuth::IssueToken(ServiceTestBed::STUDENT);
        const auto teacher = CurrentUser(users, teacherToken);
        bed.Log().Clear();

        const auto student = CurrentUser(users, studentToken);
        QVERIFY(student);
        QVERIFY(student.get() != teacher.get());
        QCOMPARE(student->Username(), ServiceTestBed::STUDENT);
        // The second account goes through all three requests; nothing fetched for the teacher is
        // reused.
        QCOMPARE(bed.Requests(), FULL_SEQUENCE);
        QCOMPARE(bed.Log().Entries().first().Header("Authorization"), ("Bearer " + studentToken).toLatin1());
        // The cache holds one user at a time, so fetching the student has pushed the teacher out.
        QVERIFY(!users.CachedUser(teacherToken));

        // A token the service rejects gets no cached user either.
        try {
            CurrentUser(users, QStringLiteral("not-a-token"));
            QFAIL("a rejected token must fail");
        } catch (const UnauthorizedAccessException&) {
        }
    }

    void masterTokenWithoutTextSkipsTheCustomer_data()
    {
        // Each row is a complete response body for the master token request. The first three are
        // objects whose token is empty, blank or null; in the last the whole answer is JSON null.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty") << QByteArray(R"({"MasterToken":""})");
        QTest::newRow("white space") << QByteArray(R"({"MasterToken":" \t "})");
        QTest::newRow("null token") << QByteArray(R"({"MasterToken":null})");
        QTest::newRow("no answer") << QByteArray("null");
    }
    void masterTokenWithoutTextSkipsTheCustomer()
    {
        QFETCH(QByteArray, answer);
        ServiceTestBed bed;
        bed.Service().Fault(FakeFamily::MainApi, "POST", QStringLiteral("/v1/mastertoken"),
                            FakeFault::Body(answer, FakeResponse::JSON_TYPE));
        UserServices users(bed.AppSettings());
        const auto user = CurrentUser(users, FakeAuth::IssueToken(ServiceTestBed::TEACHER));

        QVERIFY(user);
        QCOMPARE(user->MasterCustomerId(), quint64(0));
        // The sequence ends after two requests, because there is no token to ask for the customer
        // with. The user is still returned, with customer id 0.
        QCOMPARE(bed.Requests(), FULL_SEQUENCE.first(2));
        // Only the row without an answer fixes the stored token as null; the other rows leave its
        // exact text unchecked.
        if (answer == "null")
            QVERIFY(user->MasterAuthToken().isNull());
    }

    void noCustomerKeepsTheCustomerIdAndTheUser()
    {
        ServiceTestBed bed;
        // The customer request itself succeeds but its answer is null. That is not an error: the
        // id stays 0, and the user is returned and cached with its master token.
        bed.Service().Fault(FakeFamily::MasterApi, "GET", QStringLiteral("/v1/customers"),
                            FakeFault::JsonNull());
        UserServices users(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        const auto user = CurrentUser(users, accessToken);
        QVERIFY(user);
        QVERIFY(!user->MasterAuthToken().isEmpty());
        QCOMPARE(user->MasterCustomerId(), quint64(0));
        QCOMPARE(users.CachedUser(accessToken).get(), user.get());
    }

    void noUserGivesNullAndNoMasterCall()
    {
        ServiceTestBed bed;
        // Only the first call is answered with null, so the second call in this test reaches the
        // normal answer.
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/current"),
                            FakeFault::JsonNull().OnlyCall(1));
        UserServices users(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        QVERIFY(!CurrentUser(users, accessToken));
        QCOMPARE(bed.Requests(), FULL_SEQUENCE.first(1));

        // Nothing was kept: the next call asks again.
        QVERIFY(CurrentUser(users, accessToken));
        // One request from the first attempt and three from the second make 4, which shows that
        // the empty answer was not cached.
        QCOMPARE(bed.Log().Count(), 1 + FULL_SEQUENCE.size());
    }

    // A sequence that fails part-way keeps nothing, so the next call does not hand out a
    // user without its master values.
    void failurePartWayKeepsNothing_data()
    {
        // The family is passed as an int and cast back to FakeFamily where the fault is set. Each
        // row picks the step that fails, after at least the user has been fetched.
        QTest::addColumn<int>("family");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::newRow("master token") << int(FakeFamily::MainApi) << QByteArray("POST") << "/v1/mastertoken";
        QTest::newRow("master customer")
            << int(FakeFamily::MasterApi) << QByteArray("GET") << "/v1/customers";
    }
    void failurePartWayKeepsNothing()
    {
        QFETCH(int, family);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        ServiceTestBed bed;
        // The fault hits one call only, so the second fetch can succeed without the fault being
        // removed.
        bed.Service().Fault(FakeFamily(family), method, route, FakeFault::Status(503).OnlyCall(1));
        UserServices users(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        try {
            CurrentUser(users, accessToken);
            QFAIL("the failed step must reach the caller");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional(503));
        }
        // The user request had already succeeded, yet nothing may be cached until the whole
        // sequence is done.
        QVERIFY(!users.CachedUser(accessToken));

        bed.Log().Clear();
        const auto user = CurrentUser(users, accessToken);
        QCOMPARE(user->MasterCustomerId(), HARBOURSIDE_CUSTOMER);
        // The retry starts again with the user request and does not resume at the step that
        // failed.
        QCOMPARE(bed.Requests(), FULL_SEQUENCE);
    }

    void unauthorizedOnEveryStep_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::newRow("current user") << int(FakeFamily::MainApi) << QByteArray("GET") << "/v1/users/current";
        QTest::newRow("master token") << int(FakeFamily::MainApi) << QByteArray("POST") << "/v1/mastertoken";
        QTest::newRow("master customer")
            << int(FakeFamily::MasterApi) << QByteArray("GET") << "/v1/customers";
    }
    void unauthorizedOnEveryStep()
    {
        QFETCH(int, family);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        ServiceTestBed bed;
        // This fault has no call limit, so it applies for the whole test. The sign-in token itself
        // is valid: the 401 comes from the chosen step, and each step must turn it into the same
        // exception type.
        bed.Service().Fault(FakeFamily(family), method, route, FakeFault::Status(401));
        UserServices users(bed.AppSettings());
        QVERIFY_THROWS_EXCEPTION(UnauthorizedAccessException,
                                 CurrentUser(users, FakeAuth::IssueToken(ServiceTestBed::TEACHER)));
    }

    void networkFailureReachesTheCaller()
    {
        ServiceTestBed bed;
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/current"),
                            FakeFault::Drop());
        UserServices users(bed.AppSettings());
        try {
            CurrentUser(users, FakeAuth::IssueToken(ServiceTestBed::TEACHER));
            QFAIL("a dropped connection must fail");
        } catch (const HttpRequestException& error) {
            // A dropped connection brings no response, so there is no status to report. This is
            // how a caller can tell it from a refusal by the service, which carries one.
            QCOMPARE(error.StatusCode(), std::nullopt);
        }
    }

    void cancellationReachesTheCaller_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("cancelled before the call") << true;
        QTest::newRow("cancelled while the master token is awaited") << false;
    }
    void cancellationReachesTheCaller()
    {
        QFETCH(bool, before);
        ServiceTestBed bed;
        // The delay is far longer than the 100 ms before the timer cancels, so the cancellation
        // arrives while the master token is awaited. In the row that cancels before the call, this
        // request is not reached.
        bed.Service().Fault(FakeFamily::MainApi, "POST", QStringLiteral("/v1/mastertoken"),
                            FakeFault::Delay(5s));
        UserServices users(bed.AppSettings());
        const QString accessToken = FakeAuth::IssueToken(ServiceTestBed::TEACHER);
        // Must outlive the wait below, because the timer's slot refers to it. The timer fires
        // while Run is waiting, before this function returns.
        CancellationTokenSource source;
        if (before)
            source.Cancel();
        else
            QTimer::singleShot(100ms, [&source] { source.Cancel(); });
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, CurrentUser(users, accessToken, source.Token()));
        QVERIFY(!users.CachedUser(accessToken));
        // Cancelled beforehand, nothing is sent. Cancelled during the wait, the user and master
        // token requests are logged but the customer request is not.
        QCOMPARE(bed.Log().Count(), before ? 0 : 2);
    }

    // The application releases its instances at sign-out while a fetch may still run.
    void aFetchOutlivesItsService()
    {
        ServiceTestBed bed;
        // Holds back the first answer, so the service object is destroyed while most of the
        // sequence is still to come.
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/users/current"),
                            FakeFault::Delay(200ms));
        auto users = std::make_unique<UserServices>(bed.AppSettings());
        auto fetch = users->GetCurrentUser({}, FakeAuth::IssueToken(ServiceTestBed::TEACHER));
        // From here on the fetch may use only what it owns itself; touching a member of the
        // destroyed service would be undefined behaviour. The customer id checked at the end shows
        // that the later steps ran as well.
        users.reset();
        const auto user = TestSupport::Run(std::move(fetch));
        QVERIFY(user);
        QCOMPARE(user->MasterCustomerId(), HARBOURSIDE_CUSTOMER);
    }

    void resetPasswordIsForwarded()
    {
        ServiceTestBed bed;
        UserServices users(bed.AppSettings());
        TestSupport::Run(users.ResetPassword({}, ServiceTestBed::STUDENT));
        QCOMPARE(FakeAuthEndpoints::PasswordResets(bed.Service()), QStringList{ServiceTestBed::STUDENT});
        // The @ of the user name is percent-encoded as %40 in the path, while the service records
        // the decoded name.
        QCOMPARE(bed.Requests(),
                 QByteArrayList{"POST /v1/users/student%40harbourside.example/resetpassword"});

        // Set only after the first reset has gone through. The route is given as a pattern, with
        // {name} in place of the user name.
        bed.Service().Fault(FakeFamily::MainApi, "POST", QStringLiteral("/v1/users/{name}/resetpassword"),
                            FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(users.ResetPassword({}, ServiceTestBed::STUDENT)));
    }

    void regionWithoutEndpointFailsConstruction()
    {
        // The FR region has no endpoint, and the constructor reports that at once instead of
        // leaving it to the first request.
        ServiceTestBed bed(QStringLiteral("FR"));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, UserServices{bed.AppSettings()});
    }

    // The region is read once: a later change reaches new instances only.
    void regionIsReadAtConstruction()
    {
        ServiceTestBed bed(QStringLiteral("NZ"));
        UserServices users(bed.AppSettings());
        // If the region were read again for the call, the fetch below would fail, since FR has no
        // endpoint.
        bed.AppSettings().SetRegion(QStringLiteral("FR"));
        QVERIFY(CurrentUser(users, FakeAuth::IssueToken(ServiceTestBed::TEACHER)));
    }
};

// Supplies a QCoreApplication, whose event loop the requests and the cancelling timer depend on.
QTEST_GUILESS_MAIN(tst_UserServices)
#include "tst_UserServices.moc"

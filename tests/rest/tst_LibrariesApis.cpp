/*
 * Runs the libraries client against a local service and checks both ends of each call: the decoded
 * result or the exception, and the request as the service logged it. A Catalogue per test holds
 * the running service, its catalogue data and a token, and hands out clients bound to them. The
 * wire table goes through Call and AsJson, which bring the different result types to JSON so that
 * one test can compare them all. The other tests call the client directly and put faults on the
 * service to reach answers it would not give by itself.
 */
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "foundation/JsonMapper.h"
#include "platform/system/Timing.h"
#include "rest/LibrariesApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireCheck.h"

#include <QTest>

using OnlineApis::LibrariesApis;
using namespace std::chrono_literals;

namespace {

// The access token is issued for this user, and the service puts the same address into the shares
// it returns.
const QString TEACHER = QStringLiteral("teacher@harbourside.example");
const QUuid SCHOOL = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));
const QUuid HOME = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
const QUuid SCIENCE = QUuid::fromString(QStringLiteral("b5e9c3a7-2f4d-4a68-9c1b-8e0f7d3a5c26"));
// Listed without naming a library, by GetVideosByCategory; SCIENCE is used together with HOME.
const QUuid ANCIENT_HISTORY = QUuid::fromString(QStringLiteral("f4c8a2e6-5d7b-4e91-b3a0-9d1e6c8f2a45"));

// One service with fresh data per test, so changes such as a deleted item do not carry over. The
// order of the members matters: the endpoints are installed on the fixture's service, so the
// fixture has to be declared, and thereby constructed, first.
struct Catalogue
{
    FakeServiceFixture fixture;
    // Kept so that a test can look into the service's own data, as the delete test does with
    // FindVideo.
    std::shared_ptr<FakeCatalogueEndpoints> endpoints = FakeCatalogueEndpoints::Install(fixture.Service());
    QString accessToken = FakeAuth::IssueToken(TEACHER);

    // Makes a new client for the same service at each call. Another token gives a second user, an
    // empty one a caller the service answers with 401.
    LibrariesApis Client(const QString& token) { return LibrariesApis(Endpoint(), TokenOf(token)); }
    LibrariesApis Client() { return Client(accessToken); }
    QString Endpoint() { return fixture.Service().BaseUrl(FakeFamily::MainApi); }
    // Requires at least one logged request, as last() must not be called on an empty list. Tests
    // that expect nothing to be sent use Count() instead.
    FakeRequest Last() { return fixture.Log().Entries().last(); }
    static LoginToken TokenOf(const QString& accessToken)
    {
        LoginToken token;
        token.access_token = accessToken;
        return token;
    }
};

// Converts the decoded result back to JSON, so the table can state expectations for lists, records
// and flags alike in one column type.
template <class T> QCoro::Task<QJsonValue> AsJson(QCoro::Task<T> task)
{
    co_return JsonMapper::ToJson(co_await std::move(task));
}
// Overload resolution prefers this plain function to the template for a Task<void>, which has no
// value to hand to ToJson. JSON null takes its place and matches the QJsonValue() in the rows of
// such calls.
QCoro::Task<QJsonValue> AsJson(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return QJsonValue(QJsonValue::Null);
}

// Each operation of the client by name, with the arguments of the wire table.
QCoro::Task<QJsonValue> Call(const LibrariesApis& client, const QString& operation)
{
    // This function is no coroutine: it starts the chosen call and returns the wrapped task. The
    // client is held by reference, so the caller has to keep it alive until that task has
    // finished.
    if (operation == QLatin1String("GetLibraries"))
        return AsJson(client.GetLibraries(SCHOOL, {}));
    if (operation == QLatin1String("GetCategories"))
        return AsJson(client.GetCategories(HOME, {}));
    if (operation == QLatin1String("GetVideos by title"))
        return AsJson(client.GetVideos(HOME, 1, QStringLiteral("Title"), {}));
    // A null sort key, in contrast to the blank one given to GetVideosByCategory below; neither
    // may add an orderBy parameter.
    if (operation == QLatin1String("GetVideos unsorted"))
        return AsJson(client.GetVideos(HOME, 3, QString(), {}));
    if (operation == QLatin1String("GetVideos of a category"))
        return AsJson(client.GetVideos(HOME, SCIENCE, 1, QStringLiteral("MostRecent"), {}));
    if (operation == QLatin1String("GetVideosByCategory"))
        return AsJson(client.GetVideosByCategory(ANCIENT_HISTORY, 1, QStringLiteral(" "), {}));
    if (operation == QLatin1String("Search"))
        return AsJson(client.Search(HOME, QStringLiteral("roman empire"), 1, SearchMatchType::Exact, {}));
    if (operation == QLatin1String("DeleteWorkspaceItem"))
        return AsJson(client.DeleteWorkspaceItem(QStringLiteral("WS4001"), {}));
    if (operation == QLatin1String("GetWorkspaceSize"))
        return AsJson(client.GetWorkspaceSize({}));
    if (operation == QLatin1String("GetSharedResource"))
        return AsJson(client.GetSharedResource(QStringLiteral("HB1001"), {}));
    if (operation == QLatin1String("SetSharedResource"))
        return AsJson(client.SetSharedResource(QStringLiteral("HB1002"), 3, {}));
    if (operation == QLatin1String("AddPTVItemToWorkspace"))
        return AsJson(client.AddPTVItemToWorkspace(5012, {}));
    // Ends the program, so a misspelt name in the table cannot pass as an empty result. qFatal
    // does not return, which is why no return statement follows.
    qFatal("no operation %s", qPrintable(operation));
}

// Builds objects that have nothing but a title. That is enough because the comparison looks just
// at the members the expected value names.
QJsonValue Titles(const QStringList& titles)
{
    QJsonArray array;
    for (const QString& title : titles)
        array.append(QJsonObject{{QStringLiteral("Title"), title}});
    return array;
}

} // namespace

class tst_LibrariesApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    void eachOperationOnTheWire_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QJsonValue>("result");
        // The last library has Type 55, while the others use 0 to 3: a number outside the usual
        // ones has to come through unchanged. The null SchoolId of the second one is stated on
        // purpose and so is compared too.
        QTest::newRow("GetLibraries")
            << "GetLibraries" << QByteArray("GET")
            << QByteArray("/v1/customers/5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51/libraries")
            << WireCheck::Json(R"([
            {"Id": "c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72", "Name": "Harbourside Library", "Type": 0, "VideoCount": 14,
             "SchoolId": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51", "ImportedDate": "2023-11-02T09:00:00Z"},
            {"Name": "COMMONRY", "Type": 3, "SchoolId": null, "VideoCount": 3},
            {"Name": "My Workspace", "Type": 2, "VideoCount": 10},
            {"Name": "Science Collection", "Type": 1, "VideoCount": 2},
            {"Name": "Harbourside Film Archive", "Type": 55, "VideoCount": 1}])");
        // Subcategories are nested and must be decoded at each depth. The count covers direct
        // children only: Science has 3, and Cells counts towards Biology. The readable text leaves
        // out a zero part, so Geography with 2 videos and no subcategory gives "2 Videos".
        QTest::newRow("GetCategories")
            << "GetCategories" << QByteArray("GET")
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/categories")
            << WireCheck::Json(R"([
            {"Name": "History", "ParentId": null, "VideoCount": 1, "SubCategoryCount": 1,
             "VideosAndCategoriesCountMadePretty": "1 Category, 1 Video",
             "SubCategories": [{"Name": "Ancient History", "ParentId": "d2a6e8f1-3b5c-4d79-a1e0-7f9c2b4d6e83",
                                "VideoCount": 2, "SubCategories": []}]},
            {"Name": "Science", "VideoCount": 3, "SubCategoryCount": 3,
             "SubCategories": [{"Name": "Biology", "VideoCount": 2, "SubCategoryCount": 1,
                                "SubCategories": [{"Name": "Cells", "VideoCount": 2, "SubCategories": []}]},
                               {"Name": "Physics", "VideoCount": 1}, {"Name": "Earth Science", "VideoCount": 0}]},
            {"Name": "Geography", "VideoCount": 2, "VideosAndCategoriesCountMadePretty": "2 Videos"}])");
        QTest::newRow("GetVideos by title")
            << "GetVideos by title" << QByteArray("GET")
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/videos?page=1&orderBy=Title")
            << Titles({"Ancient Greece", "Great Barrier Reef", "Magnets & Motors", "Pyramids of Giza"});
        QTest::newRow("GetVideos without a sort key")
            << "GetVideos unsorted" << QByteArray("GET")
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/videos?page=3")
            << Titles({"School Assembly Highlights", "Seeds and Sprouts", "The Human Heart", "Under the Microscope"});
        // Both ids go into the path, the library first and the category second; swapping the two
        // QUuid arguments would compile, but shows in this target.
        QTest::newRow("GetVideos of a category")
            << "GetVideos of a category" << QByteArray("GET")
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/categories/"
                          "b5e9c3a7-2f4d-4a68-9c1b-8e0f7d3a5c26/videos?page=1&orderBy=MostRecent")
            << Titles({"Magnets & Motors", "Volcanoes and Earthquakes", "The Water Cycle"});
        QTest::newRow("GetVideosByCategory, a blank sort key adds nothing")
            << "GetVideosByCategory" << QByteArray("GET")
            << QByteArray("/v1/categories/f4c8a2e6-5d7b-4e91-b3a0-9d1e6c8f2a45/videos?page=1")
            << Titles({"Pyramids of Giza", "Ancient Greece"});
        // The lower-case query finds the words in their own spelling and splits the title into
        // three parts: "The ", "Roman Empire" and an empty rest. Where a field has no match, as
        // with the series, its whole text is in the first part and the other two are empty.
        QTest::newRow("Search, query in the path, type as declared")
            << "Search" << QByteArray("GET")
            << QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/search/"
                          "roman%20empire?page=1&type=Exact")
            << WireCheck::Json(R"([{"Title": "The Roman Empire", "TrackingCode": "HB1001",
                "PreTextTitleSearchText": "The ", "TitleSearchText": "Roman Empire", "PostTextTitleSearchText": "",
                "PreTextSeriesSearchText": "Empires of the World", "SeriesSearchText": "",
                "PreTextSearchText": "How Rome grew from a city state into an empire that ruled the Mediterranean.",
                "SearchText": ""}])");
        QTest::newRow("DeleteWorkspaceItem")
            << "DeleteWorkspaceItem" << QByteArray("DELETE")
            << QByteArray("/v1/workspace?trackingCode=WS4001") << QJsonValue();
        // The allocation, 2147483648, is 2^31 and so one more than a signed 32-bit integer can
        // hold.
        QTest::newRow("GetWorkspaceSize")
            << "GetWorkspaceSize" << QByteArray("GET") << QByteArray("/v1/workspace/size")
            << WireCheck::Json(R"({"SizeInBytes": 658505728, "AllocationInBytes": 2147483648})");
        // A POST although the call reads a share. The \/ in the expected text is just JSON's
        // escaped form of a slash, and the {0} of LinkTemplate arrives unfilled.
        QTest::newRow("GetSharedResource") << "GetSharedResource" << QByteArray("POST")
                                           << QByteArray("/v1/videos/HB1001/share") << WireCheck::Json(R"(
            {"PrivacyId": 2, "ShortCode": "hb7Qa2", "ResourceId": "HB1001",
             "CustomerId": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51", "EmailAddress": "teacher@harbourside.example",
             "LinkTemplate": "/video/{0}",
             "ShortenedUrl": {"Hits": 12, "ShortUrl": "https:\/\/go.pemberlux.example\/hb7Qa2", "ShortCode": "hb7Qa2",
                              "OriginalUrl": "https:\/\/harbourside.pemberlux.example\/video\/HB1001"}})");
        // The new privacy value travels in the query, while the body stays empty.
        QTest::newRow("SetSharedResource")
            << "SetSharedResource" << QByteArray("POST") << QByteArray("/v1/videos/HB1002/share?privacyId=3")
            << QJsonValue();
        // The value true stands for a successful status; addPTVItemIsAStatusFlag shows that the
        // body plays no part in it.
        QTest::newRow("AddPTVItemToWorkspace") << "AddPTVItemToWorkspace" << QByteArray("POST")
                                               << QByteArray("/v1/workspace/videos/5012") << QJsonValue(true);
    }
    void eachOperationOnTheWire()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QJsonValue, result);
        Catalogue catalogue;
        // The client is a temporary that lives to the end of this full expression, thus until Run
        // has returned. Moving the Call into a statement of its own would leave the task with a
        // dangling reference.
        const QJsonValue decoded = TestSupport::Run(Call(catalogue.Client(), operation));
        // The helper returns a description of the first difference, or an empty text if there is
        // none, so the text serves as the failure message too.
        const QString problem = WireCheck::JsonSubset(decoded, result);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // Exactly one request per operation: no preliminary call and no repeat.
        QCOMPARE(catalogue.fixture.Log().Count(), 1);
        const FakeRequest received = catalogue.Last();
        QCOMPARE(received.method, method);
        QCOMPARE(received.rawTarget, target);
        QVERIFY(received.answerStatus >= 200 && received.answerStatus <= 299);
        // None of these calls has a body or a header of its own.
        QCOMPARE(received.body, QByteArray());
        QVERIFY(!received.HasHeader("Content-Type"));
        // A POST without a body still has to state its length, here as zero.
        if (method == "POST")
            QCOMPARE(received.Header("Content-Length"), QByteArray("0"));
        // Expects the token of this Catalogue as a bearer token; the helper again describes what
        // differs, and an empty text means a match.
        const QString headers =
            WireCheck::Headers(received, {{"Authorization", "Bearer " + catalogue.accessToken.toLatin1()}});
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
    }

    // A query or tracking code of "." or ".." would climb out of its segment: the path
    // search of ".." would become the library itself, the share a call on "v1/videos".
    void dotSegmentsAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        // Three operations with two values each give six rows, among them "Search ." and
        // "SetSharedResource ..". These are the operations that put a text of the caller into the
        // path.
        for (const char* operation : {"Search", "GetSharedResource", "SetSharedResource"}) {
            for (const char* value : {".", ".."})
                QTest::addRow("%s %s", operation, value) << QString::fromLatin1(operation) << QString::fromLatin1(value);
        }
    }
    void dotSegmentsAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QString, value);
        Catalogue catalogue;
        const LibrariesApis client = catalogue.Client();
        // Wrapped in a lambda so that the call is made inside the macro below, which catches the
        // exception.
        const auto run = [&] {
            if (operation == QLatin1String("Search"))
                TestSupport::Run(client.Search(HOME, value, 1, SearchMatchType::All, {}));
            else if (operation == QLatin1String("GetSharedResource"))
                TestSupport::Run(client.GetSharedResource(value, {}));
            else
                TestSupport::Run(client.SetSharedResource(value, 1, {}));
        };
        QVERIFY_THROWS_EXCEPTION(ArgumentException, run());
        // The refusal has to come before anything is sent; an exception after the request would be
        // too late.
        QCOMPARE(catalogue.fixture.Log().Count(), 0);
    }
    // In the query a dot is only text.
    void dotsInTheQueryAreSent()
    {
        Catalogue catalogue;
        // Whether the service accepts such a code is of no interest here, so a failed status is
        // ignored and just the logged target counts.
        try {
            TestSupport::Run(catalogue.Client().DeleteWorkspaceItem(QStringLiteral(".."), {}));
        } catch (const HttpRequestException&) {
        }
        QCOMPARE(catalogue.Last().rawTarget, QByteArray("/v1/workspace?trackingCode=.."));
    }

    // What the calls that change the service left there.
    void changesReachTheService()
    {
        // All calls share one Catalogue, since each later read has to see what the earlier calls
        // changed.
        Catalogue catalogue;
        const LibrariesApis client = catalogue.Client();
        TestSupport::Run(client.DeleteWorkspaceItem(QStringLiteral("WS4001"), {}));
        TestSupport::Run(client.SetSharedResource(QStringLiteral("HB1002"), 3, {}));
        QVERIFY(TestSupport::Run(client.AddPTVItemToWorkspace(5014, {})));
        const auto size = TestSupport::Run(client.GetWorkspaceSize({}));
        QVERIFY(size.has_value());
        // The deleted item frees 52428800 bytes and the added programme takes 209715200, which
        // makes 658505728 - 52428800 + 209715200 = 815792128.
        QCOMPARE(size->SizeInBytes, 658505728 - 52428800 + 209715200);
        const auto share = TestSupport::Run(client.GetSharedResource(QStringLiteral("HB1002"), {}));
        QVERIFY(share.has_value());
        // The wire table shows that the value 3 is sent; reading the share back shows that it was
        // stored.
        QCOMPARE(share->PrivacyId, 3);
        QCOMPARE(share->ResourceId, QStringLiteral("HB1002"));
        QCOMPARE(share->EmailAddress, TEACHER);
        QVERIFY(share->ShortenedUrl.has_value());
        QCOMPARE(share->ShortenedUrl->ShortCode, share->ShortCode);
    }

    // Covers the text appended after "page=": nothing for a key without visible characters,
    // otherwise "&orderBy=" and the escaped key.
    void sortSuffix_data()
    {
        QTest::addColumn<QString>("sortKey");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("one space") << " " << QString();
        QTest::newRow("white space") << "\t\n " << QString();
        QTest::newRow("Title") << "Title"
                               << "&orderBy=Title";
        QTest::newRow("MostRecent") << "MostRecent"
                                    << "&orderBy=MostRecent";
        // The ampersand becomes %26 and the equals sign %3D, so "Title&page=9" cannot add a second
        // page parameter.
        QTest::newRow("text that would start a parameter stays one value") << "Title&page=9"
                                                                           << "&orderBy=Title%26page%3D9";
    }
    // SortSuffix is static and needs neither a client nor a service.
    void sortSuffix()
    {
        QFETCH(QString, sortKey);
        QFETCH(QString, suffix);
        QCOMPARE(LibrariesApis::SortSuffix(sortKey), suffix);
    }

    void statusesOutsideSuccessFail_data()
    {
        // The word picks the call in the test; the status and the target are what the log and the
        // exception must show.
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("GetVideos of an unknown library: 404 is an error")
            << "videos" << 404
            << QByteArray("/v1/libraries/6f0c2b1e-98a4-4d3f-b2c7-1e5a9d8f0b34/videos?page=1");
        QTest::newRow("GetCategories of an unknown library")
            << "categories" << 404
            << QByteArray("/v1/libraries/6f0c2b1e-98a4-4d3f-b2c7-1e5a9d8f0b34/categories");
        QTest::newRow("path search has no 404 rule")
            << "search" << 404
            << QByteArray("/v1/libraries/6f0c2b1e-98a4-4d3f-b2c7-1e5a9d8f0b34/search/reef?page=1&type=All");
        // The value contains "..", but it is not itself a dot segment, so it is sent and not
        // refused. With its slashes and question mark escaped it stays one segment, which the
        // service does not know.
        QTest::newRow("share of an unknown code, escaped as one segment")
            << "share" << 404 << QByteArray("/v1/videos/no%20such%2F..%2Fcode%3F/share");
        // The client does not check sort keys against a list: the unknown one is sent, and the
        // refusal comes from the service.
        QTest::newRow("unknown sort order")
            << "badorder" << 400
            << QByteArray(
                   "/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/videos?page=1&orderBy=Sideways");
        // A privacy of 7 is likewise passed on as it is and turned down by the service with 400.
        QTest::newRow("privacy out of range")
            << "privacy" << 400 << QByteArray("/v1/videos/HB1001/share?privacyId=7");
        QTest::newRow("401 is a request error") << "unauthorized" << 401 << QByteArray("/v1/workspace/size");
    }
    // Makes the one call of the row, requires it to throw the general request error with the given
    // status, and then checks that the request had gone out as expected.
    void statusesOutsideSuccessFail()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QByteArray, target);
        Catalogue catalogue;
        const QUuid unknown = QUuid::fromString(QStringLiteral("6f0c2b1e-98a4-4d3f-b2c7-1e5a9d8f0b34"));
        // The row for 401 uses an empty token, the others a valid one, so no fault has to be
        // placed on the service.
        LibrariesApis client =
            catalogue.Client(call == QLatin1String("unauthorized") ? QString() : catalogue.accessToken);
        try {
            if (call == QLatin1String("videos"))
                TestSupport::Run(client.GetVideos(unknown, 1, QString(), {}));
            else if (call == QLatin1String("categories"))
                TestSupport::Run(client.GetCategories(unknown, {}));
            else if (call == QLatin1String("search"))
                TestSupport::Run(client.Search(unknown, QStringLiteral("reef"), 1, SearchMatchType::All, {}));
            else if (call == QLatin1String("share"))
                TestSupport::Run(client.GetSharedResource(QStringLiteral("no such/../code?"), {}));
            else if (call == QLatin1String("badorder"))
                TestSupport::Run(client.GetVideos(HOME, 1, QStringLiteral("Sideways"), {}));
            else if (call == QLatin1String("privacy"))
                TestSupport::Run(client.SetSharedResource(QStringLiteral("HB1001"), 7, {}));
            else
                TestSupport::Run(client.GetWorkspaceSize({}));
            // Reached only if the call returned normally, that is, if the status was taken for a
            // success.
            QFAIL("the status must fail the call");
        } catch (const UnauthorizedAccessException&) {
            // Caught by itself to give a clear message, should a 401 ever be turned into the
            // access exception here.
            QFAIL("these operations have no 401 rule");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(status));
        }
        QCOMPARE(catalogue.Last().rawTarget, target);
    }

    // A null faultBody means that the service answers from its own data. A faultStatus of 0 leaves
    // the status of a faked answer as it is.
    void deleteWorkspaceItemReadsTheAnswer_data()
    {
        QTest::addColumn<QString>("trackingCode");
        QTest::addColumn<QByteArray>("faultBody");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("true completes") << "WS4002" << QByteArray() << 0 << "done";
        // The code belongs to a video that can be shared but not deleted from the workspace, so
        // the answer is false. The outcome column then holds the exact message of the exception.
        QTest::newRow("false from the service") << "HB1001" << QByteArray() << 0 << "Failed to delete item";
        QTest::newRow("an escaped code the service does not hold")
            << "WS 4001&x=1" << QByteArray() << 0 << "Failed to delete item";
        QTest::newRow("null is not a Boolean") << "WS4001" << QByteArray("null") << 0 << "json";
        QTest::newRow("text is not a Boolean") << "WS4001" << QByteArray("\"true\"") << 0 << "json";
        // The body alone would give the message about the failed deletion. With status 500 the
        // status error must win, so the body is not evaluated.
        QTest::newRow("the status rule comes first") << "WS4001" << QByteArray("false") << 500 << "status";
    }
    void deleteWorkspaceItemReadsTheAnswer()
    {
        QFETCH(QString, trackingCode);
        QFETCH(QByteArray, faultBody);
        QFETCH(int, faultStatus);
        QFETCH(QString, outcome);
        Catalogue catalogue;
        // Tests for null, not for empty, since null is the table's mark for "no fault".
        if (!faultBody.isNull()) {
            FakeFault fault = FakeFault::Body(faultBody, FakeResponse::JSON_TYPE);
            if (faultStatus)
                fault.WithStatus(faultStatus);
            catalogue.fixture.Service().Fault(FakeFamily::MainApi, "DELETE", "/v1/workspace", fault);
        }
        // Creates a client and makes the call each time it is invoked; every branch below invokes
        // it once.
        const auto run = [&] { TestSupport::Run(catalogue.Client().DeleteWorkspaceItem(trackingCode, {})); };
        if (outcome == QLatin1String("done")) {
            run();
            // The lock is held while the test reads the service's data directly, and released at
            // the end of this block.
            auto lock = catalogue.fixture.Service().LockState();
            QVERIFY(!catalogue.endpoints->FindVideo(trackingCode));
        } else if (outcome == QLatin1String("json")) {
            QVERIFY_THROWS_EXCEPTION(JsonException, run());
        } else if (outcome == QLatin1String("status")) {
            try {
                run();
                QFAIL("500 must fail");
            } catch (const HttpRequestException& error) {
                QCOMPARE(error.StatusCode(), std::optional<int>(500));
            }
        } else {
            try {
                run();
                QFAIL("false must fail");
            } catch (const HttpRequestException& error) {
                // The request itself succeeded and the failure comes from the body. Hence the
                // error has a message but no status code, which is how a caller can tell it from a
                // refused request.
                QCOMPARE(error.Message(), outcome);
                QCOMPARE(error.StatusCode(), std::nullopt);
            }
        }
        // Checked for every outcome. QueryValue gives the unescaped value, so "WS 4001&x=1" must
        // come back whole, not cut off at the ampersand.
        QCOMPARE(catalogue.Last().QueryValue(QStringLiteral("trackingCode")), trackingCode);
    }

    // The first three rows get real answers from the service's data, the last two a faked one; 0
    // in the faultStatus column means no fault.
    void addPTVItemIsAStatusFlag_data()
    {
        QTest::addColumn<int>("programme");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<QByteArray>("faultBody");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("status");
        QTest::newRow("201") << 5014 << 0 << QByteArray() << true << 201;
        QTest::newRow("403: the allocation would be exceeded") << 5013 << 0 << QByteArray() << false << 403;
        QTest::newRow("404: no such programme") << 9999 << 0 << QByteArray() << false << 404;
        QTest::newRow("500") << 5014 << 500 << QByteArray() << false << 500;
        // Status 200 with a body that cannot be parsed still counts as added, so the client must
        // not try to decode it.
        QTest::newRow("the body is not read") << 5014 << 200 << QByteArray("<not json>") << true << 200;
    }
    void addPTVItemIsAStatusFlag()
    {
        QFETCH(int, programme);
        QFETCH(int, faultStatus);
        QFETCH(QByteArray, faultBody);
        QFETCH(bool, added);
        QFETCH(int, status);
        Catalogue catalogue;
        if (faultStatus)
            catalogue.fixture.Service().Fault(
                FakeFamily::MainApi, "POST", "/v1/workspace/videos/{id}",
                FakeFault::Status(faultStatus).WithBody(faultBody, "text/plain"));
        // A refusal such as 403 or 404, and even 500, comes back as false and not as an exception,
        // unlike in the other operations of this client.
        QCOMPARE(TestSupport::Run(catalogue.Client().AddPTVItemToWorkspace(programme, {})), added);
        QCOMPARE(catalogue.Last().answerStatus, status);
    }

    // Needs the same Catalogue for both calls: the first one adds the programme, and the service
    // answers the second with 409, which again is just false.
    void addPTVItemTwiceIsRefusedTheSecondTime()
    {
        Catalogue catalogue;
        const LibrariesApis client = catalogue.Client();
        QVERIFY(TestSupport::Run(client.AddPTVItemToWorkspace(5012, {})));
        QVERIFY(!TestSupport::Run(client.AddPTVItemToWorkspace(5012, {})));
        QCOMPARE(catalogue.Last().answerStatus, 409);
    }

    // Only network failures, the time-out and cancellation end the flag call with an error.
    void addPTVItemFailsOnlyWithoutAnAnswer()
    {
        Catalogue catalogue;
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/workspace/videos/{id}",
                                          FakeFault::Drop());
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(catalogue.Client().AddPTVItemToWorkspace(5012, {})));
        // Takes the dropped connection away first, so the second call meets the delay alone.
        catalogue.fixture.Service().ClearFaults();
        // The delay goes through Timing::Scaled to stay in proportion to the client's own
        // time-out; at the scale of 0.01 it is 0.45 s.
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/workspace/videos/{id}",
                                          FakeFault::Delay(Timing::Scaled(45s)));
        // A time-out has an exception type of its own, so a caller can tell a late answer from a
        // broken connection.
        QVERIFY_THROWS_EXCEPTION(RequestTimeoutException,
                                 TestSupport::Run(catalogue.Client().AddPTVItemToWorkspace(5012, {})));
    }

    void setSharedResourceReadsNoAnswerBody()
    {
        Catalogue catalogue;
        // Limited to the first call, which leaves the second one to the 500 fault placed below.
        // The body "saved" is not JSON, so decoding it would make the first call throw.
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/videos/{code}/share",
                                          FakeFault::Body("saved", "text/plain").OnlyCall(1));
        TestSupport::Run(catalogue.Client().SetSharedResource(QStringLiteral("HB1001"), 1, {}));
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/videos/{code}/share",
                                          FakeFault::Status(500));
        // Not reading the body does not mean ignoring the status: a 500 still fails.
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, TestSupport::Run(catalogue.Client().SetSharedResource(
                                                           QStringLiteral("HB1001"), 1, {})));
    }

    // For records and lists, an answer of JSON null gives an empty optional. DeleteWorkspaceItem
    // differs: it needs a Boolean and treats null as a JSON error.
    void recordAnswersOfNullAreNoResult()
    {
        Catalogue catalogue;
        // One fault for any method and any path below /v1/, so it covers all the operations called
        // here.
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "*", "^/v1/.*$", FakeFault::JsonNull());
        const LibrariesApis client = catalogue.Client();
        QVERIFY(!TestSupport::Run(client.GetWorkspaceSize({})).has_value());
        QVERIFY(!TestSupport::Run(client.GetSharedResource(QStringLiteral("HB1001"), {})).has_value());
        QVERIFY(!TestSupport::Run(client.GetLibraries(SCHOOL, {})).has_value());
        QVERIFY(!TestSupport::Run(client.GetVideos(HOME, 1, QString(), {})).has_value());
        QVERIFY(!TestSupport::Run(client.Search(HOME, QStringLiteral("reef"), 1, SearchMatchType::All, {}))
                     .has_value());
    }

    void pathSearchFormsAndEmptyPages()
    {
        Catalogue catalogue;
        const LibrariesApis client = catalogue.Client();
        const auto related =
            TestSupport::Run(client.Search(HOME, QStringLiteral("reef"), 1, SearchMatchType::Related, {}));
        QVERIFY(related.has_value());
        QCOMPARE(related->size(), 1);
        // The search text is "reef", yet the parts keep the spelling of the title: "Great Barrier
        // " before the match and "Reef" as the match.
        QCOMPARE(related->first()->PreTextTitleSearchText(), QStringLiteral("Great Barrier "));
        QCOMPARE(related->first()->TitleSearchText(), QStringLiteral("Reef"));
        QCOMPARE(catalogue.Last().rawQuery, QByteArray("page=1&type=Related"));
        // No hits is an empty list here, not the 404 of the query-form search.
        const auto none =
            TestSupport::Run(client.Search(HOME, QStringLiteral("zebra"), 1, SearchMatchType::All, {}));
        // Two separate checks: the optional is filled because the service did send a list, and
        // that list has no entries. A null answer would fail the first one.
        QVERIFY(none.has_value());
        QVERIFY(none->isEmpty());
        QCOMPARE(
            catalogue.Last().rawTarget,
            QByteArray("/v1/libraries/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/search/zebra?page=1&type=All"));
    }

    // Pages past the end are empty lists, and each page has its own request.
    void pagesOfALibrary()
    {
        Catalogue catalogue;
        const LibrariesApis client = catalogue.Client();
        QStringList titles;
        // Fourteen videos at four to a page fill pages 1 to 4 with 4, 4, 4 and 2 titles. Page 5 is
        // asked for to see the empty list.
        for (int page = 1; page <= 5; ++page) {
            const auto videos = TestSupport::Run(client.GetVideos(HOME, page, QStringLiteral("ZtoA"), {}));
            QVERIFY(videos.has_value());
            for (const auto& video : *videos)
                titles.append(video->Title());
            // Works in both directions: pages 1 to 4 must have entries and page 5 must have none.
            QCOMPARE(videos->isEmpty(), page == 5);
        }
        QCOMPARE(titles.size(), 14);
        // The first title comes from page 1 and the last from page 4, so the descending order
        // holds across the pages and not just within one.
        QCOMPARE(titles.first(), QStringLiteral("Volcanoes and Earthquakes"));
        QCOMPARE(titles.last(), QStringLiteral("Ancient Greece"));
    }

    // One client object, two tokens in two objects, calls overlapping: each keeps its own header.
    void concurrentCallsKeepTheirOwnHeaders()
    {
        Catalogue catalogue;
        const QString other = FakeAuth::IssueToken(QStringLiteral("student@harbourside.example"));
        // The delay keeps the size requests open while the others are under way, so the calls
        // really overlap.
        catalogue.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/workspace/size",
                                          FakeFault::Delay(50ms));
        const LibrariesApis first = catalogue.Client();
        const LibrariesApis second = catalogue.Client(other);
        // A QCoro task starts running when it is created, so all four calls are under way before
        // the first Run waits for one of them.
        auto a = first.GetWorkspaceSize({});
        auto b = second.GetCategories(HOME, {});
        auto c = first.GetCategories(HOME, {});
        auto d = second.GetWorkspaceSize({});
        TestSupport::Run(std::move(a));
        TestSupport::Run(std::move(b));
        TestSupport::Run(std::move(c));
        TestSupport::Run(std::move(d));
        // The requests may arrive in any order, so the checks below count tokens and do not rely
        // on positions.
        const auto entries = catalogue.fixture.Log().Entries();
        QCOMPARE(entries.size(), 4);
        int firstCount = 0;
        for (const FakeRequest& entry : entries) {
            // Drops the seven characters of "Bearer " and leaves the bare token.
            const QByteArray token = entry.Header("Authorization").mid(7);
            QVERIFY(token == catalogue.accessToken.toLatin1() || token == other.toLatin1());
            // The comparison adds 1 for a match and 0 otherwise.
            firstCount += token == catalogue.accessToken.toLatin1();
        }
        // Four requests, each with one of the two tokens: two of the first leave exactly two of
        // the second, as the calls were made.
        QCOMPARE(firstCount, 2);
    }
};

// No window system is needed: the clients and the local service run on the event loop of a
// QCoreApplication.
QTEST_GUILESS_MAIN(tst_LibrariesApis)
#include "tst_LibrariesApis.moc"

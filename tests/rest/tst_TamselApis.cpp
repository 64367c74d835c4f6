/*
 * Checks the TamselApis client against a fake curriculum service: the address of each operation,
 * the decoding of its answers and the way failures surface. Rows carry a Call closure that the
 * test runs on the client of a newly built Service, so no row sees the log or faults of another.
 * Unless a fault is set first, the answers come from the installed curriculum endpoints, whose
 * version a test can raise through the shared pointer. JSON null gives an empty result in this
 * client, a wrong shape gives JsonException, and an answer that takes too long ends the call as
 * cancelled.
 */
#include "fakeservice/endpoints/curriculum/FakeCurriculumEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/PlaylistApis.h"
#include "rest/TamselApis.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ExpectedRequest.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <functional>

using OnlineApis::TamselApis;
using namespace std::chrono_literals;

namespace {

const QUuid HOME_LIBRARY("{c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72}");
const QUuid COMMONRY_LIBRARY("{8f2d6b15-4c3a-4e97-b0a1-5d7e9c2f6a38}");
const QUuid SCHOOL("{5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51}");
const QUuid SCIENCE_YEAR_5("{f3a4b5c6-d7e8-4f9a-8b12-c3d4e5f6a7b8}");
const QUuid BIOLOGICAL("{c6d7e8f9-a0b1-4c2d-9e45-f6a7b8c9d0e1}");
// Upper-case digits here, while the expected addresses hold them in lower case, so the client has
// to format the GUID itself.
const QUuid LIVING_THINGS("{F9A0B1C2-D3E4-4F5A-8B78-C9D0E1F2A3B4}");
const QUuid ADAPTATIONS("{a0b1c2d3-e4f5-4a6b-9c89-d0e1f2a3b4c5}");

// The harness base is constructed first, so fixture can be used to install the endpoints. The
// pointer stays here for decodesTheTreeAndTheVersion, which changes the version on the server.
struct Service : ClientHarness<TamselApis>
{
    std::shared_ptr<FakeCurriculumEndpoints> curriculum = FakeCurriculumEndpoints::Install(fixture.Service());
};

// value() throws when there is no list, so a null answer fails the test instead of passing for an
// empty list. The order is kept and compared along with the titles.
QStringList Titles(const std::optional<TamselApis::VideoList>& videos)
{
    QStringList titles;
    for (const auto& video : videos.value())
        titles << video->Title();
    return titles;
}

using Call = std::function<void(TamselApis&)>;

} // namespace

// Needed for the Call and ExpectedRequest columns, and placed at global scope because the macro
// specialises a template.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(ExpectedRequest)

class tst_TamselApis : public QObject
{
    Q_OBJECT
private slots:
    // With this scale the 17 seconds of the last test become 170 milliseconds.
    void initTestCase() { Timing::SetScale(0.01); }

    // The closures receive the client when the test runs them, because each row gets its own
    // Service after all rows have been filled in.
    void sendsTheRequestOfEachOperation_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<ExpectedRequest>("expected");
        QTest::newRow("GetVersion") << Call([](TamselApis& c) { TestSupport::Run(c.GetVersion({})); })
                                    << ExpectedRequest{"GET", "/v1/curriculum/version", {}, {}};
        QTest::newRow("GetRecommendedVideos")
            << Call([](TamselApis& c) { TestSupport::Run(c.GetRecommendedVideos(HOME_LIBRARY, {})); })
            << ExpectedRequest{
                   "GET", "/v1/curriculum/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/recommended-videos", {}, {}};
        QTest::newRow("GetRecentlyAdded")
            << Call([](TamselApis& c) { TestSupport::Run(c.GetRecentlyAdded(HOME_LIBRARY, {})); })
            << ExpectedRequest{
                   "GET", "/v1/curriculum/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/recently-added", {}, {}};
        QTest::newRow("GetLearningAreas")
            << Call([](TamselApis& c) { TestSupport::Run(c.GetLearningAreas({})); })
            << ExpectedRequest{"GET", "/v1/curriculum/learningareas", {}, {}};
        // Library and year are path segments, strand and sub-strand are query parameters. All four
        // are QUuid values, so the compiler would not notice two of them swapped; this row would.
        QTest::newRow("GetVideoCountForLibraries library, year, strand, sub-strand")
            << Call([](TamselApis& c) {
                   TestSupport::Run(c.GetVideoCountForLibraries(HOME_LIBRARY, SCIENCE_YEAR_5, BIOLOGICAL,
                                                                LIVING_THINGS, {}));
               })
            << ExpectedRequest{
                   "GET",
                   "/v1/curriculum/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/years/"
                   "f3a4b5c6-d7e8-4f9a-8b12-c3d4e5f6a7b8/videoCount?strandId=c6d7e8f9-a0b1-4c2d-9e45-"
                   "f6a7b8c9d0e1&subStrandId=f9a0b1c2-d3e4-4f5a-8b78-c9d0e1f2a3b4",
                   {},
                   {}};
        QTest::newRow("SearchVideosByLibraryId")
            << Call([](TamselApis& c) {
                   TestSupport::Run(c.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5, BIOLOGICAL,
                                                              LIVING_THINGS, 2, {}));
               })
            << ExpectedRequest{"GET",
                               "/v1/curriculum/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/years/"
                               "f3a4b5c6-d7e8-4f9a-8b12-c3d4e5f6a7b8/videos?strandId=c6d7e8f9-a0b1-4c2d-9e45-"
                               "f6a7b8c9d0e1&subStrandId=f9a0b1c2-d3e4-4f5a-8b78-c9d0e1f2a3b4&page=2",
                               {},
                               {}};
        // Empty GUIDs are written out as zeros and not left out of the query. The service reads
        // them as no restriction, which decodesTheVideoLists relies on.
        QTest::newRow("SearchVideosByLibraryId with empty strand and sub-strand")
            << Call([](TamselApis& c) {
                   TestSupport::Run(
                       c.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5, QUuid(), QUuid(), 1, {}));
               })
            << ExpectedRequest{"GET",
                               "/v1/curriculum/c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72/years/"
                               "f3a4b5c6-d7e8-4f9a-8b12-c3d4e5f6a7b8/videos?strandId=00000000-0000-0000-0000-"
                               "000000000000&subStrandId=00000000-0000-0000-0000-000000000000&page=1",
                               {},
                               {}};
        // The fixed word "commonry" stands where the other search has the library GUID, so no
        // library id is passed in.
        QTest::newRow("SearchVideosInCommonry has no library segment")
            << Call([](TamselApis& c) {
                   TestSupport::Run(c.SearchVideosInCommonry(SCIENCE_YEAR_5, BIOLOGICAL, ADAPTATIONS, 1, {}));
               })
            << ExpectedRequest{
                   "GET",
                   "/v1/curriculum/commonry/years/f3a4b5c6-d7e8-4f9a-8b12-c3d4e5f6a7b8/"
                   "videos?strandId=c6d7e8f9-a0b1-4c2d-9e45-f6a7b8c9d0e1&subStrandId=a0b1c2d3-e4f5-"
                   "4a6b-9c89-d0e1f2a3b4c5&page=1",
                   {},
                   {}};
        QTest::newRow("GetVideoLinks letters and digits unchanged")
            << Call([](TamselApis& c) { TestSupport::Run(c.GetVideoLinks("PX7QK2", {})); })
            << ExpectedRequest{"GET", "/v1/curriculum/videos/PX7QK2/links", {}, {}};
    }
    void sendsTheRequestOfEachOperation()
    {
        QFETCH(Call, call);
        QFETCH(ExpectedRequest, expected);
        Service service;
        FakeRequest received;
        CallAndCompareRequest(
            service.fixture, [&] { call(service.client); }, expected, received);
        // Failed checks inside the helper end the helper and not this function, so the test stops
        // here before it uses a request that may be unset.
        if (QTest::currentTestFailed())
            return;
        // The list must hold exactly one value, so a missing or doubled header fails as well.
        QCOMPARE(received.HeaderValues("Authorization"),
                 QList<QByteArray>{"Bearer " + service.token.access_token.toLatin1()});
        // The fake service has to accept the address too, which ties the expected text to a route
        // that exists.
        QCOMPARE(received.answerStatus, 200);
    }

    // Space, "/", "?" and "#" must become %20, %2F, %3F and %23, or the code would spill into
    // other parts of the address. The service knows no such code and answers 404, so the exception
    // is expected and the logged request is what counts.
    void aTrackingCodeIsEscaped()
    {
        Service service;
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(service.client.GetVideoLinks("PX 7/Q?K#", {})));
        // The raw target would include a query, so this also shows that the "?" did not start one.
        QCOMPARE(service.Last().rawTarget, QByteArray("/v1/curriculum/videos/PX%207%2FQ%3FK%23/links"));
        QCOMPARE(service.Last().answerStatus, 404);
    }

    void decodesTheTreeAndTheVersion()
    {
        Service service;
        QCOMPARE(TestSupport::Run(service.client.GetVersion({}))->Version, QStringLiteral("2024.02.1"));
        const auto areas = TestSupport::Run(service.client.GetLearningAreas({}));
        // Stops the test before the dereferences below if the answer held no tree.
        QVERIFY(areas);
        QCOMPARE(areas->Version(), QStringLiteral("2024.02.1"));
        QCOMPARE(areas->Subjects().size(), 3);
        QCOMPARE(areas->Subjects().first().Name, QStringLiteral("Science"));
        QCOMPARE(areas->Years().size(), 3);
        // The levels are separate flat lists joined by ids: a year names its subject, a strand its
        // year and a sub-strand its strand. These checks follow one chain from top to bottom.
        QCOMPARE(areas->Years().first().SubjectId, areas->Subjects().first().Id);
        QCOMPARE(areas->Strands().first().YearId, std::optional(SCIENCE_YEAR_5));
        QCOMPARE(areas->SubStrands().first().Id, std::optional(LIVING_THINGS));
        QCOMPARE(areas->SubStrands().first().StrandId, std::optional(BIOLOGICAL));

        // A newer curriculum on the server shows in both answers.
        QCOMPARE(service.curriculum->BumpVersion(), QStringLiteral("2024.02.2"));
        QCOMPARE(TestSupport::Run(service.client.GetVersion({}))->Version, QStringLiteral("2024.02.2"));
        QCOMPARE(TestSupport::Run(service.client.GetLearningAreas({}))->Version(),
                 QStringLiteral("2024.02.2"));
    }

    void decodesTheVideoLists()
    {
        Service service;
        auto& client = service.client;
        // The two lists share titles but differ in order, and the order of the service has to be
        // kept.
        QCOMPARE(Titles(TestSupport::Run(client.GetRecommendedVideos(HOME_LIBRARY, {}))),
                 (QStringList{"Plant Cells", "Fractions in the Kitchen", "Seeds on the Move"}));
        QCOMPARE(Titles(TestSupport::Run(client.GetRecentlyAdded(HOME_LIBRARY, {}))),
                 (QStringList{"Seeds on the Move", "Leaves and Light", "Fractions in the Kitchen"}));

        const auto first = TestSupport::Run(
            client.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5, BIOLOGICAL, LIVING_THINGS, 1, {}));
        // Pages hold two videos here: page 1 has two, page 2 the third. That total agrees with the
        // count of 3 in decodesCountsAndLinks.
        QCOMPARE(Titles(first), (QStringList{"Plant Cells", "Leaves and Light"}));
        QCOMPARE(first->first()->CurriculumCodes(), QStringList{"ACSSU043"});
        QCOMPARE(first->first()->TrackingCode(), QStringLiteral("PX7QK2"));
        QCOMPARE(first->first()->LibraryId(), std::optional(HOME_LIBRARY));
        QCOMPARE(Titles(TestSupport::Run(client.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5,
                                                                        BIOLOGICAL, LIVING_THINGS, 2, {}))),
                 QStringList{"Seeds on the Move"});
        // A page past the end is a list without entries, not a missing list, so it can be
        // dereferenced.
        QVERIFY(TestSupport::Run(client.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5, BIOLOGICAL,
                                                                LIVING_THINGS, 3, {}))
                    ->isEmpty());
        // The empty GUID asks for the whole year.
        QCOMPARE(Titles(TestSupport::Run(
                     client.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5, QUuid(), QUuid(), 1, {}))),
                 (QStringList{"Plant Cells", "Weather & Seasons"}));

        // With the strand set and the sub-strand empty, the search covers the whole strand.
        const auto shared =
            TestSupport::Run(client.SearchVideosInCommonry(SCIENCE_YEAR_5, BIOLOGICAL, QUuid(), 1, {}));
        QCOMPARE(Titles(shared), (QStringList{"Animal Adaptations", "Living Things and Their Needs"}));
        // One video may carry several curriculum codes, so they are decoded as a list.
        QCOMPARE(shared->last()->CurriculumCodes(), (QStringList{"ACSSU043", "ACSSU044"}));
        QCOMPARE(shared->last()->Module(), QStringLiteral("COMMONRY"));
    }

    void decodesCountsAndLinks()
    {
        Service service;
        // The same filter gives one entry per library: the school's own and the shared one.
        const auto counts = TestSupport::Run(service.client.GetVideoCountForLibraries(
            HOME_LIBRARY, SCIENCE_YEAR_5, BIOLOGICAL, LIVING_THINGS, {}));
        QVERIFY(counts);
        QCOMPARE(counts->size(), 2);
        QCOMPARE(counts->at(0).LibraryId, std::optional(HOME_LIBRARY));
        QCOMPARE(counts->at(0).VideoCount, 3);
        QCOMPARE(counts->at(0).CustomerId, std::optional(SCHOOL));
        QCOMPARE(counts->at(1).LibraryId, std::optional(COMMONRY_LIBRARY));
        QCOMPARE(counts->at(1).VideoCount, 1);
        // The shared library's entry has no customer, which must decode to nullopt and not to an
        // empty GUID.
        QCOMPARE(counts->at(1).CustomerId, std::nullopt);

        // This video is linked to two sub-strands, so the answer has one entry for each of them.
        const auto links = TestSupport::Run(service.client.GetVideoLinks("CM2LT6", {}));
        QVERIFY(links);
        QCOMPARE(links->size(), 2);
        QCOMPARE(links->at(0)->SubStrandId(), std::optional(LIVING_THINGS));
        QCOMPARE(links->at(1)->SubStrandId(), std::optional(ADAPTATIONS));
        QCOMPARE(links->at(1)->Curriculums(), (QStringList{"ACSSU043", "ACSSU044"}));
    }

    // Here null means no result, for lists as well as for single records. The SkyvaultApis client
    // differs, as its list calls throw on null.
    void jsonNullGivesNoResult()
    {
        Service service;
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "^.*$", FakeFault::JsonNull());
        auto& c = service.client;
        QVERIFY(!TestSupport::Run(c.GetVersion({})));
        QVERIFY(!TestSupport::Run(c.GetRecommendedVideos(HOME_LIBRARY, {})));
        QVERIFY(!TestSupport::Run(c.GetRecentlyAdded(HOME_LIBRARY, {})));
        QVERIFY(!TestSupport::Run(c.GetLearningAreas({})));
        QVERIFY(!TestSupport::Run(
            c.GetVideoCountForLibraries(HOME_LIBRARY, SCIENCE_YEAR_5, QUuid(), QUuid(), {})));
        QVERIFY(!TestSupport::Run(
            c.SearchVideosByLibraryId(HOME_LIBRARY, SCIENCE_YEAR_5, QUuid(), QUuid(), 1, {})));
        QVERIFY(!TestSupport::Run(c.SearchVideosInCommonry(SCIENCE_YEAR_5, QUuid(), QUuid(), 1, {})));
        QVERIFY(!TestSupport::Run(c.GetVideoLinks("PX7QK2", {})));
        // Eight calls and eight logged requests: each empty result came from a real answer, and no
        // call was repeated.
        QCOMPARE(service.fixture.Log().Count(), 8);
    }

    // "." or ".." as the tracking code would turn "videos/{0}/links" into another address.
    void dotTrackingCodesAreRefused_data()
    {
        QTest::addColumn<QString>("trackingCode");
        QTest::newRow(".") << ".";
        QTest::newRow("..") << "..";
    }
    // Escaping cannot help here, because a dot is an unreserved character and %2E counts as the
    // same dot. The client therefore has to refuse the code before it sends anything.
    void dotTrackingCodesAreRefused()
    {
        QFETCH(QString, trackingCode);
        Service service;
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(service.client.GetVideoLinks(trackingCode, {})));
        QCOMPARE(service.fixture.Log().Count(), 0);
    }

    // The first three rows are valid JSON of the wrong type, the last is not JSON at all. The
    // caller has to see the same kind of exception for both.
    void anAnswerOfTheWrongShapeIsAJsonError_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("an object for a list")
            << Call([](TamselApis& c) { TestSupport::Run(c.GetRecommendedVideos(HOME_LIBRARY, {})); })
            << QByteArray("{}");
        QTest::newRow("an array for a record")
            << Call([](TamselApis& c) { TestSupport::Run(c.GetVersion({})); }) << QByteArray("[]");
        // The text "three" must not turn quietly into a count of 0.
        QTest::newRow("a text for a count") << Call([](TamselApis& c) {
            TestSupport::Run(c.GetVideoCountForLibraries(HOME_LIBRARY, SCIENCE_YEAR_5, QUuid(), QUuid(), {}));
        }) << QByteArray(R"([{"VideoCount":"three"}])");
        QTest::newRow("not JSON") << Call([](TamselApis& c) { TestSupport::Run(c.GetLearningAreas({})); })
                                  << QByteArray("<html>");
    }
    void anAnswerOfTheWrongShapeIsAJsonError()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, body);
        Service service;
        // The body is sent with the JSON content type, even for the HTML row, so the failure has
        // to come from decoding the content.
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "^.*$",
                                        FakeFault::Body(body, FakeResponse::JSON_TYPE));
        QVERIFY_THROWS_EXCEPTION(JsonException, call(service.client));
    }

    void statusFailuresAreHttpRequestErrors()
    {
        Service service;
        // The faults are bound to separate paths, so each of the two calls below meets its own
        // status.
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/curriculum/version",
                                        FakeFault::Status(401));
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/curriculum/learningareas",
                                        FakeFault::Status(404));
        try {
            TestSupport::Run(service.client.GetVersion({}));
            QFAIL("401 fails");
        } catch (const UnauthorizedAccessException&) {
            // Listed as a case of its own so that a 401 turned into this exception type gives a
            // clear message and not just an unexpected exception.
            QFAIL("401 is an HTTP request error here");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(401));
        }
        try {
            TestSupport::Run(service.client.GetLearningAreas({}));
            QFAIL("404 fails");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(404));
        }
    }

    // The same late answer that ends a curriculum call is fine for a playlist call.
    void aSeventeenSecondAnswerEndsCancelled()
    {
        Service service;
        // 17 seconds at a scale of 0.01 is 170 milliseconds. The delay covers any GET path, so it
        // applies to the playlist request below as well.
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "^.*$",
                                        FakeFault::Delay(Timing::Scaled(17s)));
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, TestSupport::Run(service.client.GetVersion({})));
        // A second client on the same service address, so both calls meet the same delay and
        // differ just in how long they are ready to wait.
        OnlineApis::PlaylistApis playlists(service.fixture.Service().BaseUrl(FakeFamily::MainApi),
                                           SignedInToken());
        // Gives the favourites path an answer of JSON null, since this Service installs the
        // curriculum endpoints.
        service.fixture.Service().Route(
            FakeFamily::MainApi, "GET", "/v1/favourites",
            [](const FakeRequest&, FakeResponse& response) { response.SetJsonNull(); });
        // A null pointer here means that the late answer arrived and was decoded; a timeout would
        // have thrown instead.
        QCOMPARE(TestSupport::Run(playlists.EnumerateFavouritesPlaylist({})), nullptr);
    }
};

// Runs with a QCoreApplication and no display. The .moc include comes after the class because
// Q_OBJECT is used inside a .cpp file.
QTEST_GUILESS_MAIN(tst_TamselApis)
#include "tst_TamselApis.moc"

/*
 * Runs each catalogue operation of the client against a fake television service and checks both
 * directions: the raw request that arrives and the objects decoded from the answer. Each test
 * builds its own Service, which holds the fake server, the client and the television endpoints, so
 * requests logged in one test do not count in another. The catalogue key is the exception: it is
 * static, shared by all clients in the process, and cleanup puts the default back after each test.
 * Failures are provoked by setting a fault on the fake before the call.
 */
#include "fakeservice/endpoints/television/FakeTelevisionEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/PemberluxTVApis.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ExpectedRequest.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <functional>

using OnlineApis::PemberluxTVApis;

namespace {

// Also the CustomerId of the first curator in the fake's data, so it cannot be changed here alone.
// Written in upper case, while the share request must carry it in lower case without braces.
const QUuid SCHOOL("{5B1F3C2E-8A47-4D19-9E36-2C7A0F4B8D51}");

// The topic's address is built from Id. The slug is a parameter so that a row can pass a telling
// one and show that it does not reach the path; other tests leave it empty.
TVTopic Topic(qint32 id, const QString& slug)
{
    TVTopic topic;
    topic.Id = id;
    topic.Slug = slug;
    topic.Name = QStringLiteral("History");
    return topic;
}

// The reverse of Topic: the slug goes into the address and the Id does not, so tests about slugs
// pass 0 as the Id.
TVSubject Subject(qint32 id, const QString& slug)
{
    TVSubject subject;
    subject.Id = id;
    subject.Slug = slug;
    subject.Name = QStringLiteral("Earth Science");
    return subject;
}

TVCurator Curator(qint32 id)
{
    TVCurator curator;
    curator.Id = id;
    curator.Username = QStringLiteral("curator.nguyen");
    return curator;
}

// Without a customer the optional stays empty, which the request must write as an explicit JSON
// null.
TVLinkObject Link(std::optional<QUuid> customer)
{
    TVLinkObject link;
    link.TrackingCode = QStringLiteral("TV42RF");
    link.LinkTemplate = QStringLiteral("/topics/7/science-nature/programmes/42");
    link.CustomerId = customer;
    link.Username = QStringLiteral("teacher@harbourside.example");
    return link;
}

// The base class is constructed before this member, so fixture already exists when the television
// endpoints are installed in its service.
struct Service : ClientHarness<PemberluxTVApis>
{
    std::shared_ptr<FakeTelevisionEndpoints> television = FakeTelevisionEndpoints::Install(fixture.Service());
};

QStringList Titles(const QList<TVProgrammesData>& programmes)
{
    QStringList titles;
    for (const auto& programme : programmes)
        titles << programme.Title;
    return titles;
}

using Call = std::function<void(PemberluxTVApis&)>;

} // namespace

// QFETCH and addColumn keep their values in a QVariant, which needs these types declared to the
// meta-type system. The macro has to stand at global scope, hence after the unnamed namespace.
// Call hides the differing arguments and results of the operations, so that all of them fit one
// column.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(ExpectedRequest)

class tst_PemberluxTVApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }
    // Qt Test runs this after each test function and each data row, also after a failed one.
    // Without it a key set by one test would go out with the requests of the tests that follow.
    void cleanup() { PemberluxTVApis::SetCatalogueKey(PemberluxTVApis::DEFAULT_CATALOGUE_KEY); }

    // The catalogue key in every request and no bearer; topics and curators by their number,
    // subjects by their slug, the page as given and the limit only on the two lists.
    void sendsTheRequestOfEachOperation_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<ExpectedRequest>("expected");
        QTest::newRow("GetFeaturedTopics")
            << Call([](PemberluxTVApis& c) { TestSupport::Run(c.GetFeaturedTopics({})); })
            << ExpectedRequest{"GET", "/v1/topics/featured", {}, {}};
        QTest::newRow("GetTopics page 3")
            << Call([](PemberluxTVApis& c) { TestSupport::Run(c.GetTopics(3, {})); })
            << ExpectedRequest{"GET", "/v1/topics?limit=40&page=3", {}, {}};
        // Both values are given and just one may appear: 7 is expected in the path, "history"
        // nowhere. The page is sent without the limit that the list of topics carries.
        QTest::newRow("GetProgramsByTopic by Id, not slug") << Call([](PemberluxTVApis& c) {
            TestSupport::Run(c.GetProgramsByTopic(Topic(7, "history"), 3, {}));
        }) << ExpectedRequest{"GET", "/v1/topics/7/programmes?page=3", {}, {}};
        QTest::newRow("GetSubjects") << Call([](PemberluxTVApis& c) {
            TestSupport::Run(c.GetSubjects(1, {}));
        }) << ExpectedRequest{"GET", "/v1/subjects?limit=40&page=1", {}, {}};
        // The mirror image of the topic row: "earth-science" is expected in the path and 21
        // nowhere.
        QTest::newRow("GetProgramsBySubject by slug, not Id") << Call([](PemberluxTVApis& c) {
            TestSupport::Run(c.GetProgramsBySubject(Subject(21, "earth-science"), 2, {}));
        }) << ExpectedRequest{"GET", "/v1/subjects/earth-science/programmes?page=2", {}, {}};
        QTest::newRow("GetCurators") << Call([](PemberluxTVApis& c) { TestSupport::Run(c.GetCurators({})); })
                                     << ExpectedRequest{"GET", "/v1/curators", {}, {}};
        // The programmes of a curator hang directly on the curator's address, with no "programmes"
        // segment as topics and subjects have.
        QTest::newRow("GetCuratorRecommedations by Id") << Call([](PemberluxTVApis& c) {
            TestSupport::Run(c.GetCuratorRecommedations(Curator(4), 1, {}));
        }) << ExpectedRequest{"GET", "/v1/curators/4?page=1", {}, {}};
        QTest::newRow("GetShareCodeUrl")
            << Call([](PemberluxTVApis& c) { TestSupport::Run(c.GetShareCodeUrl(Link(SCHOOL), {})); })
            << ExpectedRequest{
                   "POST", "/v1/pxtv/share",
                   R"({"TrackingCode":"TV42RF","LinkTemplate":"/topics/7/science-nature/programmes/42",
                                   "CustomerId":"5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51",
                                   "Username":"teacher@harbourside.example"})",
                   "application/json; charset=utf-8"};
        // The property must be present with the value null, not left out of the body.
        QTest::newRow("GetShareCodeUrl without customer")
            << Call([](PemberluxTVApis& c) { TestSupport::Run(c.GetShareCodeUrl(Link(std::nullopt), {})); })
            << ExpectedRequest{
                   "POST", "/v1/pxtv/share",
                   R"({"TrackingCode":"TV42RF","LinkTemplate":"/topics/7/science-nature/programmes/42",
                                   "CustomerId":null,"Username":"teacher@harbourside.example"})",
                   "application/json; charset=utf-8"};
    }
    void sendsTheRequestOfEachOperation()
    {
        QFETCH(Call, call);
        QFETCH(ExpectedRequest, expected);
        Service service;
        FakeRequest received;
        CallAndCompareRequest(
            service.fixture, [&] { call(service.client); }, expected, received);
        // A failed check inside CallAndCompareRequest returns from that function alone. Without
        // this test the row would go on and examine a request that may never have been filled in.
        if (QTest::currentTestFailed())
            return;
        // Comparing the whole list of values also catches a key that is sent twice. The key is
        // spelled out instead of taken from the constant, so a changed default shows up here.
        QCOMPARE(received.HeaderValues("x-api-auth-token"),
                 QList<QByteArray>{"C4E1F7A2-9B3D-4E6C-8A5F-2D7B1E9C3A60"});
        QVERIFY(!received.HasHeader("Authorization"));
        QCOMPARE(received.answerStatus, 200);
    }

    // A slug is the server's text: whatever it holds stays one path segment.
    void aSlugStaysOnePathSegment_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("ordinary") << "earth-science" << QByteArray("/v1/subjects/earth-science/programmes")
                                  << "Coral Reefs Under Threat";
        QTest::newRow("slash") << "arts/crafts" << QByteArray("/v1/subjects/arts%2Fcrafts/programmes")
                               << "Paper, Glue and Imagination";
        // In a path segment & may stand as it is, but ? would start the query and # the fragment,
        // so these two become %3F and %23.
        QTest::newRow("question mark and hash")
            << "q&a?ask#scientist" << QByteArray("/v1/subjects/q&a%3Fask%23scientist/programmes")
            << "The Secret Life of Bees";
    }
    void aSlugStaysOnePathSegment()
    {
        QFETCH(QString, slug);
        QFETCH(QByteArray, path);
        QFETCH(QString, title);
        Service service;
        const auto programmes =
            TestSupport::Run(service.client.GetProgramsBySubject(Subject(0, slug), 1, {}));
        // The raw path is compared because a decoded one would show "arts/crafts" whether or not
        // the slash had been escaped.
        QCOMPARE(service.Last().rawPath, path);
        // A question mark leaking out of the slug would start the query early and show up here.
        QCOMPARE(service.Last().rawQuery, QByteArray("page=1"));
        QVERIFY(programmes);
        // The title belongs to the subject with this slug, so the fake got the slug back intact
        // after decoding. value(0) gives an empty string for an empty list, which fails the
        // comparison instead of hitting an assertion.
        QCOMPARE(Titles(programmes->Data.value()).value(0), title);
    }

    // "." or ".." as a slug would turn "subjects/{slug}/programmes" into "programmes" below
    // "v1" or the host root: nothing is sent.
    void aDotSlugSendsNothing_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::newRow(".") << ".";
        QTest::newRow("..") << "..";
    }
    void aDotSlugSendsNothing()
    {
        QFETCH(QString, slug);
        Service service;
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(service.client.GetProgramsBySubject(Subject(0, slug), 1, {})));
        // The exception alone would not prove that nothing went out, so the log of the fake is
        // checked as well.
        QCOMPARE(service.fixture.Log().Count(), 0);
    }

    void decodesTopicsSubjectsAndCurators()
    {
        Service service;
        auto& client = service.client;
        const auto topics = TestSupport::Run(client.GetTopics(1, {}));
        QVERIFY(topics);
        // Over forty topics: a full first page and a second.
        QCOMPARE(topics->data.size(), 40);
        QCOMPARE(topics->data[0].Name, QStringLiteral("Science & Nature"));
        QVERIFY(topics->data[0].IsFeatured);
        QCOMPARE(topics->data[0].Banner->Text, QStringLiteral("Explore the natural world"));
        QCOMPARE(topics->data[0].Programmes.size(), 2);
        QCOMPARE(topics->data[0].Programmes[1].Title, QStringLiteral("The Secret Life of Bees"));
        QCOMPARE(topics->data[2].Banner, std::nullopt);
        // 44 topics at 40 a page make two pages, of 40 and 4. Page 3 lies past the end and is
        // answered with an empty list, not with an error.
        QCOMPARE(topics->Pagination->TotalItems, 44);
        QCOMPARE(topics->Pagination->PageSize, 40);
        QCOMPARE(topics->Pagination->TotalPages, 2);
        QCOMPARE(TestSupport::Run(client.GetTopics(2, {}))->data.size(), 4);
        QVERIFY(TestSupport::Run(client.GetTopics(3, {}))->data.isEmpty());

        const auto subjects = TestSupport::Run(client.GetSubjects(1, {}));
        QCOMPARE(subjects->data.size(), 4);
        QCOMPARE(subjects->data[1].Slug, QStringLiteral("arts/crafts"));

        const auto featured = TestSupport::Run(client.GetFeaturedTopics({}));
        QVERIFY(featured);
        QVERIFY(featured->isFeatured);
        QCOMPARE(featured->Id, 7);
        // In the topic list Programmes is a plain list; for the featured topic it is an object
        // with Data and its own Pagination. Its two pages are those of topic 7, and the second one
        // is fetched next.
        QCOMPARE(Titles(featured->Programmes->Data.value()),
                 (QStringList{"Coral Reefs Under Threat", "The Secret Life of Bees"}));
        QCOMPARE(featured->Programmes->Pagination->TotalPages, 2);

        const auto page2 = TestSupport::Run(client.GetProgramsByTopic(Topic(7, {}), 2, {}));
        QCOMPARE(Titles(page2->Data.value()), QStringList{"Volcanoes: Earth's Furnace"});
        // A reference into page2, which has to stay alive as long as volcano is used.
        const TVProgrammesData& volcano = page2->Data->first();
        QCOMPARE(volcano.Id, 44);
        // Tags is kept as the JSON value itself, so it is compared with a JSON array and not with
        // a string list.
        QCOMPARE(volcano.Tags, QJsonValue(QJsonArray{"geology"}));
        QCOMPARE(volcano.StartTime->toUTC(), QDateTime(QDate(2023, 10, 10), QTime(9, 0), Qt::UTC));
        QCOMPARE(volcano.FileSize, qint64(720000222));
        QCOMPARE(volcano.TrackingCode, QStringLiteral("TV44VO"));

        const auto curators = TestSupport::Run(client.GetCurators({}));
        QVERIFY(curators->data);
        QCOMPARE(curators->data->size(), 2);
        QCOMPARE(curators->data->at(0).CustomerId, std::optional(SCHOOL));
        QCOMPARE(curators->data->at(1).AvatarUrl, QString());

        const auto picks = TestSupport::Run(client.GetCuratorRecommedations(curators->data->at(0), 2, {}));
        QCOMPARE(picks->Name, QStringLiteral("Maya Okafor"));
        QCOMPARE(picks->Slug, QStringLiteral("maya-okafor"));
        QCOMPARE(Titles(picks->Programmes->Data.value()), QStringList{"Paper, Glue and Imagination"});
        // A default QJsonValue is JSON null, which Qt tells apart from undefined.
        QCOMPARE(picks->Programmes->Data->first().Audience, QJsonValue());
    }

    void decodesTheShareAnswer()
    {
        Service service;
        const auto share = TestSupport::Run(service.client.GetShareCodeUrl(Link(SCHOOL), {}));
        QVERIFY(share);
        // The first code handed out by a fresh fake. The short address must start with the base
        // address of the web family, not with that of the API that answered.
        QCOMPARE(share->ShareCode, QStringLiteral("TV0001"));
        QCOMPARE(share->ShortUrl, service.fixture.Service().BaseUrl(FakeFamily::Web) + "/tv/TV0001");
        QCOMPARE(service.television->Shares().size(), 1);
    }

    void jsonNullGivesNoResult()
    {
        Service service;
        // The method "*" and the pattern "^.*$" cover each of the eight calls below, so one fault
        // serves them all. Null must give an empty result and no exception, for the lists as well
        // as for the single records.
        service.fixture.Service().Fault(FakeFamily::MainApi, "*", "^.*$", FakeFault::JsonNull());
        auto& c = service.client;
        QVERIFY(!TestSupport::Run(c.GetFeaturedTopics({})));
        QVERIFY(!TestSupport::Run(c.GetTopics(1, {})));
        QVERIFY(!TestSupport::Run(c.GetProgramsByTopic(Topic(7, {}), 1, {})));
        QVERIFY(!TestSupport::Run(c.GetSubjects(1, {})));
        QVERIFY(!TestSupport::Run(c.GetProgramsBySubject(Subject(21, "earth-science"), 1, {})));
        QVERIFY(!TestSupport::Run(c.GetCurators({})));
        QVERIFY(!TestSupport::Run(c.GetCuratorRecommedations(Curator(3), 1, {})));
        QVERIFY(!TestSupport::Run(c.GetShareCodeUrl(Link(SCHOOL), {})));
    }

    // The key is a setting: the one set is the one sent, and the service checks it.
    void theCatalogueKeyIsASetting()
    {
        Service service;
        const QString issued = QStringLiteral("0B3D5F7A-1C2E-4A6B-8D9F-0E1A2B3C4D5E");
        QCOMPARE(PemberluxTVApis::CatalogueKey(), PemberluxTVApis::DEFAULT_CATALOGUE_KEY);
        // The client already exists at this point, so the key must be read when a request is made
        // and not be stored at construction.
        PemberluxTVApis::SetCatalogueKey(issued);
        try {
            TestSupport::Run(service.client.GetCurators({}));
            QFAIL("the service knows only its own key");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(401));
        }
        QCOMPARE(service.Last().Header("x-api-auth-token"), issued.toLatin1());
        // The order matters: the call above had to be refused while the fake still expected the
        // old key. Once the fake knows the new one, the same client succeeds without being
        // rebuilt.
        service.television->SetCatalogueKey(issued);
        QCOMPARE(TestSupport::Run(service.client.GetCurators({}))->data->size(), 2);
    }

    void aKeyThatIsNoHeaderValueSendsNothing()
    {
        Service service;
        // Put into a header unchecked, the CR LF would end the key's line and the rest would
        // become an Authorization header.
        PemberluxTVApis::SetCatalogueKey(QStringLiteral("C4E1F7A2\r\nAuthorization: Bearer x"));
        QVERIFY_THROWS_EXCEPTION(FormatException, TestSupport::Run(service.client.GetTopics(1, {})));
        QVERIFY_THROWS_EXCEPTION(FormatException,
                                 TestSupport::Run(service.client.GetShareCodeUrl(Link(SCHOOL), {})));
        // Keeps the event loop running for a moment, so that a request sent late would still
        // arrive and be counted.
        QTest::qWait(30);
        QCOMPARE(service.fixture.Log().Count(), 0);
    }

    void statusFailuresAreHttpRequestErrors()
    {
        Service service;
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(service.client.GetProgramsByTopic(Topic(999, {}), 1, {})));
        QCOMPARE(service.Last().answerStatus, 404);
        // Limited to this method and path, and set after the first call, so the 404 above is the
        // fake's own answer to an unknown topic.
        service.fixture.Service().Fault(FakeFamily::MainApi, "POST", "/v1/pxtv/share",
                                        FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(service.client.GetShareCodeUrl(Link(SCHOOL), {})));
    }
};

QTEST_GUILESS_MAIN(tst_PemberluxTVApis)
#include "tst_PemberluxTVApis.moc"

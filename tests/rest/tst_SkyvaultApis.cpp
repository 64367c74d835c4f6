/*
 * Runs the SkyvaultApis client against a fake HTTP service and checks both directions: the request
 * that leaves, and the value or exception that comes back. The _data functions fill rows, several
 * of them with a Call closure, and the matching test builds a Service, passes its client to the
 * closure and looks at what the service received. Answers come from the installed fake endpoints
 * unless a test lays a fault over a path, which has to happen before the call. Each test builds
 * its own Service, so request log, faults and workspace do not carry over from one row to the
 * next.
 */
#include "fakeservice/endpoints/recordedtv/FakeRecordedTelevisionEndpoints.h"
#include "platform/system/Timing.h"
#include "rest/SkyvaultApis.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ExpectedRequest.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QTimeZone>
#include <functional>

using OnlineApis::SkyvaultApis;

namespace {

const QUuid AU_REGION_GUID("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}");
// Written with upper-case digits, while the workspace row expects the lower-case form without
// braces, so copying this text through unchanged would fail there.
const QUuid BEHIND_THE_NEWS("{11A2B3C4-D5E6-4F70-8A91-B2C3D4E5F601}");

// Id and Code both reach the wire: the popular list puts the number in its path, the other region
// calls in the rows below put the code there. Name stays "Australia" whatever the code, even for
// the "GB" region used further down.
SkyvRegion Region(qint32 id, const QString& code)
{
    SkyvRegion region;
    region.Id = id;
    region.Code = code;
    region.Name = QStringLiteral("Australia");
    return region;
}

const SkyvRegion AU = Region(1, QStringLiteral("AU"));

SkyvChannel Channel(qint64 id)
{
    SkyvChannel channel;
    channel.Id = id;
    channel.Name = QStringLiteral("ABC");
    return channel;
}

// GlobalId is the part that AddVideoToWorkspace sends. Passing std::nullopt builds a programme
// that cannot be added, which must fail before any request.
SkyvProgramme Programme(std::optional<QUuid> globalId)
{
    SkyvProgramme programme;
    programme.Id = 5001;
    programme.Title = QStringLiteral("Behind the News");
    programme.GlobalId = globalId;
    return programme;
}

// The default of noon keeps the value far from midnight and from the usual daylight-saving gaps,
// so the local date is the day that was passed in.
QDateTime Day(int year, int month, int day, QTime time = QTime(12, 0))
{
    return QDateTime(QDate(year, month, day), time, Qt::LocalTime);
}

// Joins the client harness with the fake recorded-television endpoints. The base class is
// constructed before the members, so fixture is ready when recorded is initialised from it. The
// pointer is kept so that a test can look into the workspace on the server's side.
struct Service : ClientHarness<SkyvaultApis>
{
    std::shared_ptr<FakeRecordedTelevisionEndpoints> recorded =
        FakeRecordedTelevisionEndpoints::Install(fixture.Service());

    // Lays a fixed status and JSON body over the calls that match method and pattern, in place of
    // the endpoint's own answer. The pattern may be a plain path or an expression such as "^.*$".
    void Answer(const QByteArray& method, const QString& pattern, int status, const QByteArray& body)
    {
        fixture.Service().Fault(FakeFamily::MainApi, method, pattern,
                                FakeFault::Status(status).WithBody(body, FakeResponse::JSON_TYPE));
    }
};

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
QList<qint64> ChannelIds(const QList<SkyvChannel>& channels)
{
    QList<qint64> ids;
    for (const auto& channel : channels)
        ids << channel.Id;
    return ids;
}

QList<qint32> ProgrammeIds(const QList<SkyvProgramme>& programmes)
{
    QList<qint32> ids;
    for (const auto& programme : programmes)
        ids << programme.Id;
    return ids;
}

using Call = std::function<void(SkyvaultApis&)>;

} // namespace

// QTest stores row values as metatypes, so both column types must be declared before addColumn and
// QFETCH use them. The macro specialises a template and therefore stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(ExpectedRequest)

class tst_SkyvaultApis : public QObject
{
    Q_OBJECT
private slots:
    // Set once before the first test function runs. The QTest::qWait(30) calls below do not go
    // through Timing and stay real milliseconds.
    void initTestCase() { Timing::SetScale(0.01); }

    // Each closure takes the client as a parameter because the client does not exist yet: this
    // function fills all rows first, and the test then creates a Service for each row.
    void sendsTheRequestOfEachOperation_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<ExpectedRequest>("expected");
        QTest::newRow("GetRegions") << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetRegions({})); })
                                    << ExpectedRequest{"GET", "/v1/skyvault/regions", {}, {}};
        // An unescaped "&" would end the q parameter after "reef " and start a second one, so it
        // has to travel as %26.
        QTest::newRow("SearchInRegion escapes the query")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.SearchInRegion(AU, "reef & rock", {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/search?q=reef%20%26%20rock", {}, {}};
        QTest::newRow("GetChannelsInRegion")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetChannelsInRegion(AU, {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/channels", {}, {}};
        QTest::newRow("GetChannelsInRegionById")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetChannelsInRegionById(AU_REGION_GUID, {})); })
            << ExpectedRequest{
                   "GET", "/v1/skyvault/regions/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d/channels", {}, {}};
        // The two values are at noon, yet the query holds plain days: the time of day is dropped.
        QTest::newRow("GetProgrammesInChannelByDates")
            << Call([](SkyvaultApis& c) {
                   TestSupport::Run(c.GetProgrammesInChannelByDates(AU, Channel(101), Day(2024, 2, 6),
                                                                    Day(2024, 2, 7), {}));
               })
            << ExpectedRequest{
                   "GET",
                   "/v1/skyvault/regions/AU/channels/101/programmes?from=2024-02-06&to=2024-02-07",
                   {},
                   {}};
        // This call replaces "#" by "$" in its path, whereas GetTitlesByLetter keeps the character
        // and escapes it as %23. The two rules must not be merged, since each row pins its own
        // form.
        QTest::newRow("GetProgrammesNamesByLetter sends # as $")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetProgrammesNamesByLetter(AU, "#", {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/letters/$/programs", {}, {}};
        QTest::newRow("GetProgrammesNamesByLetter sends A as A")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetProgrammesNamesByLetter(AU, "A", {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/letters/A/programs", {}, {}};
        QTest::newRow("GetTitlesByLetter")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetTitlesByLetter(AU, "D", {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/letters/D", {}, {}};
        QTest::newRow("GetTitlesByLetter does not substitute #")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetTitlesByLetter(AU, "#", {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/letters/%23", {}, {}};
        // The spaces must become %20; the "+" form of a space would not match the expected target.
        QTest::newRow("GetProgrammesByTitle escapes the title") << Call([](SkyvaultApis& c) {
            TestSupport::Run(c.GetProgrammesByTitle(AU, "Behind the News", {}));
        }) << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/programs?title=Behind%20the%20News", {}, {}};
        // AU has Id 1 and Code "AU", so "/regions/1/" proves that the number was taken. The limit
        // of 18 is added by the client, as the caller passes just the page.
        QTest::newRow("GetMostPopularProgrammes by the region's number")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetMostPopularProgrammes(AU, 2, {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/1/popular?page=2&limit=18", {}, {}};
        QTest::newRow("GetDateRangeForRegionRecording")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetDateRangeForRegionRecording(AU, {})); })
            << ExpectedRequest{"GET", "/v1/skyvault/regions/AU/daterange", {}, {}};
        // The one POST among the rows: the GUID goes in a form body, in lower case and without
        // braces.
        QTest::newRow("AddVideoToWorkspace")
            << Call([](SkyvaultApis& c) {
                   TestSupport::Run(c.AddVideoToWorkspace(Programme(BEHIND_THE_NEWS), {}));
               })
            << ExpectedRequest{"POST", "/v1/workspace/skyvault",
                               "globalId=11a2b3c4-d5e6-4f70-8a91-b2c3d4e5f601",
                               "application/x-www-form-urlencoded"};
    }
    void sendsTheRequestOfEachOperation()
    {
        QFETCH(Call, call);
        QFETCH(ExpectedRequest, expected);
        Service service;
        FakeRequest received;
        // The helper makes the call, compares it with the expected row and fills received for the
        // checks that follow.
        CallAndCompareRequest(
            service.fixture, [&] { call(service.client); }, expected, received);
        // A failed comparison inside the helper returns from the helper alone, so this function
        // has to ask for the failure itself. Without this it would go on to check a request that
        // may not have been filled in.
        if (QTest::currentTestFailed())
            return;
        // Comparing the whole list also fails when the header is sent twice.
        QCOMPARE(received.HeaderValues("Authorization"),
                 QList<QByteArray>{"Bearer " + service.token.access_token.toLatin1()});
        // A status of 200 shows that the fake service itself knows the address, so the expected
        // text and the endpoint agree.
        QCOMPARE(received.answerStatus, 200);
    }

    // A region code is the server's text: whatever it holds stays one path segment.
    void aRegionCodeStaysOnePathSegment_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("path");
        // Each odd character would split the address if it were sent raw: "/" starts a new
        // segment, "?" the query and "#" the fragment. Escaped, the code becomes A%2FU%3Fx%23y.
        const SkyvRegion odd = Region(1, QStringLiteral("A/U?x#y"));
        QTest::newRow("channels") << Call([odd](SkyvaultApis& c) {
            TestSupport::Run(c.GetChannelsInRegion(odd, {}));
        }) << QByteArray("/v1/skyvault/regions/A%2FU%3Fx%23y/channels");
        QTest::newRow("date range") << Call([odd](SkyvaultApis& c) {
            TestSupport::Run(c.GetDateRangeForRegionRecording(odd, {}));
        }) << QByteArray("/v1/skyvault/regions/A%2FU%3Fx%23y/daterange");
        QTest::newRow("search") << Call([odd](SkyvaultApis& c) {
            TestSupport::Run(c.SearchInRegion(odd, "reef", {}));
        }) << QByteArray("/v1/skyvault/regions/A%2FU%3Fx%23y/search");
        // The letter is a segment of its own and needs the same care: "?" becomes %3F, and the "$"
        // replacement does not touch it.
        QTest::newRow("letters") << Call([odd](SkyvaultApis& c) {
            TestSupport::Run(c.GetProgrammesNamesByLetter(odd, "?", {}));
        }) << QByteArray("/v1/skyvault/regions/A%2FU%3Fx%23y/letters/%3F/programs");
        // 4294967397 is 2^32 + 101, so a channel id cut to 32 bits would come out as the ordinary
        // channel 101 and show up in the path.
        QTest::newRow("by dates") << Call([odd](SkyvaultApis& c) {
            TestSupport::Run(c.GetProgrammesInChannelByDates(odd, Channel(4294967397), Day(2024, 2, 6),
                                                             Day(2024, 2, 6), {}));
        }) << QByteArray("/v1/skyvault/regions/A%2FU%3Fx%23y/channels/4294967397/programmes");
    }
    // The fake service has no such region and answers 404, hence the expected exception. The
    // request has been logged by then, and that is what the test is after.
    void aRegionCodeStaysOnePathSegment()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, path);
        Service service;
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, call(service.client));
        // The raw path is compared because decoding would turn %2F back into "/" and hide the
        // difference. The query is not part of it, so the search and date rows list the path
        // alone.
        QCOMPARE(service.Last().rawPath, path);
        QCOMPARE(service.Last().answerStatus, 404);
    }

    // However it is written, ".." would climb out of its place in the address.
    void aSegmentThatClimbsSendsNothing()
    {
        Service service;
        // The letter is the climbing segment here, and the region code "." in the next check, so
        // both places where text enters the path are covered.
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(service.client.GetTitlesByLetter(AU, "..", {})));
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(service.client.GetChannelsInRegion(Region(1, "."), {})));
        // Gives a request that was sent in spite of the exception time to arrive, so that the zero
        // count below means something.
        QTest::qWait(30);
        QCOMPARE(service.fixture.Log().Count(), 0);
    }

    void channelsComeBackBySortOrder()
    {
        Service service;
        // The service answers 5, 1, 5, 0: ABC Kids, SBS, ABC ME, ABC.
        const QList<qint64> sorted{101, 102, 103, 104};
        // Channels 103 and 104 share the key 5 and keep the order in which the service sent them,
        // behind 101 with 0 and 102 with 1.
        QCOMPARE(ChannelIds(TestSupport::Run(service.client.GetChannelsInRegion(AU, {}))), sorted);
        QCOMPARE(ChannelIds(TestSupport::Run(service.client.GetChannelsInRegionById(AU_REGION_GUID, {}))),
                 sorted);
        const auto channels = TestSupport::Run(service.client.GetChannelsInRegion(AU, {}));
        QCOMPARE(channels.first().Name, QStringLiteral("ABC"));
        QCOMPARE(channels.at(2).SortOrder, qint64(5));
        // 13:00 UTC on 31 December is midnight on 1 January at eleven hours ahead. Comparing in
        // UTC keeps the expected value independent of the zone of the machine.
        QCOMPARE(channels.at(2).StartDate->toUTC(), QDateTime(QDate(2022, 12, 31), QTime(13, 0), Qt::UTC));
    }

    // Long enough that an unstable sort would reorder equal keys; 64-bit and negative keys.
    void theChannelSortIsStable()
    {
        Service service;
        QJsonArray answer;
        QList<QPair<qint64, qint64>> expected;
        for (int i = 0; i < 40; ++i) {
            // The keys are 1, 0, 2 repeating, so each value occurs many times. Two entries stand
            // out: index 7 gets 3000000000, which is above the 32-bit limit of 2147483647, and
            // index 11 gets -1. The sorted ids therefore begin 11, 1, 4, 10 and end with 7; a key
            // cut to 32 bits would move index 7 away from the end.
            const qint64 order = i == 7 ? 3000000000LL : i == 11 ? -1 : (40 - i) % 3;
            answer.append(QJsonObject{{"Id", i}, {"Name", QString::number(i)}, {"SortOrder", order}});
            expected.append({order, i});
        }
        // The comparison looks at the key alone, so entries with equal keys stay in the order of
        // the answer. That is the order the client has to reproduce.
        std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.first < b.first; });
        service.Answer("GET", "/v1/skyvault/regions/AU/channels", 200, QJsonDocument(answer).toJson());
        const auto channels = TestSupport::Run(service.client.GetChannelsInRegion(AU, {}));
        // Checked before the loop, because at(i) on a shorter list would be out of range.
        QCOMPARE(channels.size(), 40);
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(channels.at(i).SortOrder, expected.at(i).first);
            QCOMPARE(channels.at(i).Id, expected.at(i).second);
        }
    }

    // The value's own day goes out, whatever its zone and time, in the Gregorian calendar.
    void datesAreTheValuesOwnDay_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QByteArray>("from");
        QTest::newRow("late evening, local") << Day(2024, 2, 7, QTime(23, 30)) << QByteArray("2024-02-07");
        // 23:30 at ten hours behind is 09:30 on 8 February in UTC, so converting the value first
        // would send the wrong day.
        QTest::newRow("late evening, ten hours behind UTC")
            << QDateTime(QDate(2024, 2, 7), QTime(23, 30), QTimeZone(-10 * 3600)) << QByteArray("2024-02-07");
        // The opposite case: 00:30 at eleven hours ahead is 13:30 on 7 February in UTC, one day
        // too early.
        QTest::newRow("just after midnight, eleven hours ahead")
            << QDateTime(QDate(2024, 2, 8), QTime(0, 30), QTimeZone(11 * 3600)) << QByteArray("2024-02-08");
        QTest::newRow("UTC") << QDateTime(QDate(2024, 2, 7), QTime(23, 59, 59), Qt::UTC)
                             << QByteArray("2024-02-07");
        // Years below 1000 are padded with a zero to keep the four-digit form, so 987 goes out as
        // 0987.
        QTest::newRow("four-digit year") << Day(987, 3, 4) << QByteArray("0987-03-04");
    }
    void datesAreTheValuesOwnDay()
    {
        QFETCH(QDateTime, start);
        QFETCH(QByteArray, from);
        Service service;
        // A default-constructed QLocale is the current default, kept here so that it can be put
        // back after the call.
        const QLocale saved;
        // Under a Persian default, a date formatted through the locale could come out with other
        // digits or another calendar, and the raw query below would no longer match.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        const auto programmes = TestSupport::Run(
            service.client.GetProgrammesInChannelByDates(AU, Channel(101), start, start, {}));
        // Put back before the comparisons, because a failing QCOMPARE returns from the function at
        // once.
        QLocale::setDefault(saved);
        QCOMPARE(service.Last().rawQuery, "from=" + from + "&to=" + from);
        // Several rows share this day, and each must find programme 5003 whatever its time or
        // zone. The other days are checked by their query alone.
        if (from == "2024-02-07")
            QCOMPARE(ProgrammeIds(programmes), QList<qint32>{5003});
    }

    // A default-constructed QDateTime is invalid and has no day to send, so the call must throw
    // ArgumentException instead of building a query from it.
    void anInvalidDateSendsNothing()
    {
        Service service;
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(service.client.GetProgrammesInChannelByDates(
                                     AU, Channel(101), QDateTime(), Day(2024, 2, 7), {})));
        QTest::qWait(30);
        QCOMPARE(service.fixture.Log().Count(), 0);
    }

    void decodesProgrammesTitlesAndRanges()
    {
        Service service;
        auto& client = service.client;
        const auto regions = TestSupport::Run(client.GetRegions({}));
        QCOMPARE(regions.size(), 3);
        QCOMPARE(regions.first(), AU);

        const auto days = TestSupport::Run(
            client.GetProgrammesInChannelByDates(AU, Channel(101), Day(2024, 2, 6), Day(2024, 2, 7), {}));
        // Both end days are included: 5003 belongs to 7 February, as the single-day request in
        // datesAreTheValuesOwnDay shows.
        QCOMPARE(ProgrammeIds(days), (QList<qint32>{5001, 5002, 5003}));
        const SkyvProgramme& news = days.first();
        QCOMPARE(news.GlobalId, std::optional(BEHIND_THE_NEWS));
        // The range was asked from 6 February, yet this start is on the 5th in UTC. 23:00 UTC is
        // 10:00 the next day at eleven hours ahead, so the service does not count its days in UTC.
        QCOMPARE(news.StartTime->toUTC(), QDateTime(QDate(2024, 2, 5), QTime(23, 0), Qt::UTC));
        // The two Crid fields are compared as raw JSON values, since one holds a text and the
        // other an object; neither shape may be forced on them.
        QCOMPARE(news.CridItem, QJsonValue("crid://abc.net.au/btn/0601"));
        QCOMPARE(news.CridSeries, QJsonValue(QJsonObject{{"series", "crid://abc.net.au/btn"}}));
        QCOMPARE(news.ChannelName, QStringLiteral("ABC"));

        // "Catalyst" is listed once here, although the title lookup below finds two programmes:
        // names are not repeated for each broadcast.
        QCOMPARE(TestSupport::Run(client.GetProgrammesNamesByLetter(AU, "C", {})), QStringList{"Catalyst"});
        QCOMPARE(TestSupport::Run(client.GetProgrammesNamesByLetter(AU, "#", {})),
                 QStringList{"100 Things to See"});
        // Both letter calls reach the same entry, one through "$" and the other through %23.
        QCOMPARE(TestSupport::Run(client.GetTitlesByLetter(AU, "#", {})), QStringList{"100 Things to See"});
        // The title is given in lower case and still finds the programmes.
        QCOMPARE(ProgrammeIds(TestSupport::Run(client.GetProgrammesByTitle(AU, "catalyst", {}))),
                 (QList<qint32>{5002, 5003}));

        // Most viewed first, equal counts in the service's order; one page of at most 18.
        QCOMPARE(ProgrammeIds(TestSupport::Run(client.GetMostPopularProgrammes(AU, 1, {}))),
                 (QList<qint32>{5002, 5004, 5001, 5006, 5003, 5005}));
        // The six programmes fit on page 1, so page 2 is an empty list and not an error.
        QVERIFY(TestSupport::Run(client.GetMostPopularProgrammes(AU, 2, {})).isEmpty());

        const auto range = TestSupport::Run(client.GetDateRangeForRegionRecording(AU, {}));
        // Guards the dereferences below, since this call may also answer with no value.
        QVERIFY(range);
        QCOMPARE(range->Code, QStringLiteral("AU"));
        QCOMPARE(range->StartDate->toUTC(), QDateTime(QDate(2024, 2, 5), QTime(23, 0), Qt::UTC));
        QCOMPARE(range->EndDate->toUTC(), QDateTime(QDate(2024, 2, 8), QTime(8, 30), Qt::UTC));
        // For this region the record itself is present and just its start date is missing. That
        // differs from a JSON null answer, which gives no record at all.
        const auto empty = TestSupport::Run(client.GetDateRangeForRegionRecording(Region(3, "GB"), {}));
        QCOMPARE(empty->StartDate, std::nullopt);
    }

    void searchesFindTitlesAndCaptions()
    {
        Service service;
        // "reef" is found in the captions, so the title flag stays false and the hit carries the
        // programme's id, its position and the text around it.
        const auto captions = TestSupport::Run(service.client.SearchInRegion(AU, "reef", {}));
        QCOMPARE(captions.size(), 2);
        QCOMPARE(captions[0]->Id, 5001);
        QVERIFY(!captions[0]->IsHitInTitleDesc());
        QCOMPARE(captions[0]->SubtitleHits().size(), 1);
        QCOMPARE(captions[0]->SubtitleHits().first().ProgrammeId, qint64(5001));
        QCOMPARE(captions[0]->SubtitleHits().first().HitStartTime, qint64(125000));
        QCOMPARE(captions[0]->SubtitleHits().first().SrtFragment,
                 QStringLiteral("and the reef is bleaching again this summer"));
        QCOMPARE(captions[1]->Title, QStringLiteral("Dateline"));
        // The highlight texts are the client's own, and start empty.
        QCOMPARE(captions[0]->SearchCaptionTime(), QStringLiteral("[n/a]"));

        // The reverse case: the hit is in the title or description, the flag is set and the list
        // of caption hits is empty.
        const auto titles = TestSupport::Run(service.client.SearchInRegion(AU, "Catalyst", {}));
        QCOMPARE(titles.size(), 2);
        QVERIFY(titles[0]->IsHitInTitleDesc());
        QVERIFY(titles[0]->SubtitleHits().isEmpty());
        QCOMPARE(titles[1]->Description, QStringLiteral("Inside the world's biggest telescope."));
    }

    void aNullRegionListFailsAndAnEmptyOneIsEmpty()
    {
        Service service;
        // Both faults match the same path. The null is limited to the first call, so the second
        // call falls through to the empty list laid down after it.
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "/v1/skyvault/regions",
                                        FakeFault::JsonNull().OnlyCall(1));
        service.Answer("GET", "/v1/skyvault/regions", 200, "[]");
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, TestSupport::Run(service.client.GetRegions({})));
        QVERIFY(TestSupport::Run(service.client.GetRegions({})).isEmpty());
    }

    // GetRegions has its own test above. GetDateRangeForRegionRecording is left out because it
    // treats null as a valid answer, as aNullDateRangeIsNoResult shows.
    void everyNullListFails_data()
    {
        QTest::addColumn<Call>("call");
        QTest::newRow("search") << Call(
            [](SkyvaultApis& c) { TestSupport::Run(c.SearchInRegion(AU, "reef", {})); });
        QTest::newRow("channels") << Call(
            [](SkyvaultApis& c) { TestSupport::Run(c.GetChannelsInRegion(AU, {})); });
        QTest::newRow("channels by id")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetChannelsInRegionById(AU_REGION_GUID, {})); });
        QTest::newRow("by dates") << Call([](SkyvaultApis& c) {
            TestSupport::Run(
                c.GetProgrammesInChannelByDates(AU, Channel(101), Day(2024, 2, 6), Day(2024, 2, 6), {}));
        });
        QTest::newRow("names by letter")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetProgrammesNamesByLetter(AU, "C", {})); });
        QTest::newRow("titles by letter")
            << Call([](SkyvaultApis& c) { TestSupport::Run(c.GetTitlesByLetter(AU, "C", {})); });
        QTest::newRow("by title") << Call(
            [](SkyvaultApis& c) { TestSupport::Run(c.GetProgrammesByTitle(AU, "Catalyst", {})); });
        QTest::newRow("popular") << Call(
            [](SkyvaultApis& c) { TestSupport::Run(c.GetMostPopularProgrammes(AU, 1, {})); });
    }
    void everyNullListFails()
    {
        QFETCH(Call, call);
        Service service;
        // The pattern matches any path, so one fault serves all rows. A null must raise
        // ArgumentNullException and not pass for an empty list.
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "^.*$", FakeFault::JsonNull());
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException, call(service.client));
    }

    void aNullDateRangeIsNoResult()
    {
        Service service;
        service.fixture.Service().Fault(FakeFamily::MainApi, "GET", "^.*$", FakeFault::JsonNull());
        QCOMPARE(TestSupport::Run(service.client.GetDateRangeForRegionRecording(AU, {})), std::nullopt);
    }

    void statusFailuresAreHttpRequestErrors()
    {
        Service service;
        // The body holds a message, but this call must still throw with the status; turning a 400
        // into a text belongs to AddVideoToWorkspace.
        service.Answer("GET", "^.*$", 400, R"({"Message":"Bad region"})");
        try {
            TestSupport::Run(service.client.GetChannelsInRegion(AU, {}));
            // QFAIL does not throw. It records the failure and returns, so the catch below does
            // not see it.
            QFAIL("400 fails every call but the workspace addition");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(400));
        }
    }

    // The workspace addition answers the server's text, or its message on a refusal.
    void addVideoToWorkspaceAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        // Names the expected outcome: empty for a normal return, "json" for JsonException and
        // "http" for HttpRequestException.
        QTest::addColumn<QString>("failure");
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"Message":"Your workspace is full."})") << "Your workspace is full."
            << "";
        QTest::newRow("400 message key in another case")
            << 400 << QByteArray(R"({"message":"Not allowed."})") << "Not allowed."
            << "";
        // QString() is a null string, which the test keeps apart from an empty text.
        QTest::newRow("400 with an empty body") << 400 << QByteArray() << QString() << "";
        QTest::newRow("400 without a message") << 400 << QByteArray("{}") << QString() << "";
        // The body is valid JSON but a bare text, so there is no object to look for a message in,
        // and the call ends with JsonException.
        QTest::newRow("400 that is no object") << 400 << QByteArray(R"("refused")") << QString() << "json";
        // A message in the body does not help here: the 400 rows return theirs, while a 500
        // throws.
        QTest::newRow("500") << 500 << QByteArray(R"({"Message":"Server error"})") << QString() << "http";
        QTest::newRow("404") << 404 << QByteArray() << QString() << "http";
        QTest::newRow("200 with a text")
            << 200 << QByteArray(R"("Added to your workspace.")") << "Added to your workspace."
            << "";
        QTest::newRow("200 with an empty body") << 200 << QByteArray() << QString() << "";
        QTest::newRow("200 with null") << 200 << QByteArray("null") << QString() << "";
        // A success has to carry a text or nothing. An object is the wrong shape even though it
        // has a Message.
        QTest::newRow("200 with an object") << 200 << QByteArray(R"({"Message":"x"})") << QString() << "json";
    }
    void addVideoToWorkspaceAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        QFETCH(QString, failure);
        Service service;
        service.Answer("POST", "/v1/workspace/skyvault", status, body);
        try {
            const QString answer =
                TestSupport::Run(service.client.AddVideoToWorkspace(Programme(BEHIND_THE_NEWS), {}));
            // Reached when the call returned normally, so a row that names a failure has to stop
            // here.
            QVERIFY2(failure.isEmpty(), "the call should have failed");
            QCOMPARE(answer, result);
            // QCOMPARE treats a null and an empty QString as equal, so the difference needs a
            // check of its own.
            QCOMPARE(answer.isNull(), result.isNull());
        } catch (const JsonException&) {
            // This also fails for rows that expect success, as their failure text is empty.
            QCOMPARE(failure, QStringLiteral("json"));
        } catch (const HttpRequestException& error) {
            QCOMPARE(failure, QStringLiteral("http"));
            QCOMPARE(error.StatusCode(), std::optional<int>(status));
        }
        // Confirms for failing rows too that the request was sent and got the status of the row,
        // so the outcome comes from the answer and not from a check before sending.
        QCOMPARE(service.Last().answerStatus, status);
    }

    // The order matters: the second call repeats the first and relies on the workspace it left
    // behind. Each outcome, including the unknown random GUID, comes back as text and not as an
    // exception.
    void theServiceAddsEachRecordingOnce()
    {
        Service service;
        QCOMPARE(TestSupport::Run(service.client.AddVideoToWorkspace(Programme(BEHIND_THE_NEWS), {})),
                 QStringLiteral("The recording has been added to your workspace."));
        QCOMPARE(TestSupport::Run(service.client.AddVideoToWorkspace(Programme(BEHIND_THE_NEWS), {})),
                 QStringLiteral("This recording is already in your workspace."));
        QCOMPARE(TestSupport::Run(service.client.AddVideoToWorkspace(Programme(QUuid::createUuid()), {})),
                 QStringLiteral("The recording could not be found."));
        // Read from the server's side: the repeat and the unknown GUID left no entry, so one
        // recording remains.
        QCOMPARE(service.recorded->Workspace(), QList<QUuid>{BEHIND_THE_NEWS});
    }

    void aProgrammeWithoutGlobalIdSendsNothing()
    {
        Service service;
        // Without a GlobalId there is nothing to put in the form, so the call must throw before
        // sending.
        QVERIFY_THROWS_EXCEPTION(
            InvalidOperationException,
            TestSupport::Run(service.client.AddVideoToWorkspace(Programme(std::nullopt), {})));
        QTest::qWait(30);
        QCOMPARE(service.fixture.Log().Count(), 0);
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include has to follow
// the class, because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_SkyvaultApis)
#include "tst_SkyvaultApis.moc"

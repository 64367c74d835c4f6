// The search service against the local service: library, shared-collection and workspace
// searches with their split hits, the places a school does not have, recorded-television
// searches with their highlighting, and the filter of recorded-television hits.
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "fakeservice/endpoints/recordedtv/FakeRecordedTelevisionEndpoints.h"
#include "platform/system/Timing.h"
#include "services/SearchServices.h"
#include "services/SkyvaultServices.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using TestSupport::Run;
using LibraryType = Library::LibraryType;

namespace {

// The seed of the local service answers a search for "Roman" under this id, so tests that need
// hits use it and tests that need a mere stranger create a random id.
const QUuid HOME_LIBRARY = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
// This is the route's template, with the placeholder left in. Faults and counts therefore apply
// whichever library id a request carries; the concrete path is checked separately through rawPath.
const QString SEARCH_ROUTE = QStringLiteral("/v1/libraries/{libraryId}/search");

// The id is optional so that a test can also build a library without one, the case that must throw
// before a request is made.
std::shared_ptr<Library> MakeLibrary(LibraryType type, const QString& name, std::optional<QUuid> id)
{
    auto library = std::make_shared<Library>();
    library->SetId(id);
    library->SetType(type);
    library->SetName(name);
    return library;
}

// Declaration order matters here: catalogue and search are initialised from bed, so bed has to
// stand first. Destruction runs in reverse, which means search is gone before the settings it was
// given.
struct Bed
{
    ServiceTestBed bed;
    std::shared_ptr<FakeCatalogueEndpoints> catalogue = bed.Endpoints().catalogue;
    SearchServices search{bed.AppSettings(), SignedInToken()};

    // Counts only GET requests on the search route. A test that wants complete silence looks at
    // the count of the whole log instead.
    qsizetype Searches()
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, "GET", SEARCH_ROUTE);
    }
};

// Sets just the two things the filter test reads: the id to recognise a hit by, and the flag that
// separates title or description hits (true) from caption hits (false).
std::shared_ptr<SkyvSearchVideo> Hit(qint32 id, bool inTitleDesc)
{
    auto hit = std::make_shared<SkyvSearchVideo>();
    hit->Id = id;
    hit->SetIsHitInTitleDesc(inTitleDesc);
    return hit;
}

// Keeps the order of the hits, so comparing the result checks the order as well as which hits are
// there.
QList<qint32> IdsOf(const SearchServices::SkyvSearchVideoList& hits)
{
    QList<qint32> ids;
    for (const auto& hit : hits)
        ids.append(hit->Id);
    return ids;
}

} // namespace

class tst_SearchServices : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so the scale is in place before a Bed
    // is built.
    void initTestCase() { Timing::SetScale(0.01); }

    // A title is cut in three around the query. "The Roman Empire" searched for "Roman" gives "The
    // ", "Roman" and " Empire": the spaces stay with the outer parts, so the three joined give the
    // title back.
    void libraryHitsAreSplitAroundTheQuery()
    {
        Bed bed;
        const auto hits =
            Run(bed.search.SearchLibrary({}, MakeLibrary(LibraryType::HomeLibrary, "Home", HOME_LIBRARY),
                                         QStringLiteral("Roman"), SearchMatchType::Exact, 1));
        // A failed QVERIFY leaves the test function, which keeps first() from being called on an
        // empty list.
        QVERIFY(!hits.isEmpty());
        const auto roman = hits.first();
        QCOMPARE(roman->Title(), QStringLiteral("The Roman Empire"));
        QCOMPARE(roman->PreTextTitleSearchText(), QStringLiteral("The "));
        QCOMPARE(roman->TitleSearchText(), QStringLiteral("Roman"));
        QCOMPARE(roman->PostTextTitleSearchText(), QStringLiteral(" Empire"));
        const FakeRequest sent = *bed.bed.Log().Last(FakeFamily::MainApi);
        // The id goes into the path without the braces that QUuid puts around its text by default.
        QCOMPARE(sent.rawPath, "/v1/libraries/" + HOME_LIBRARY.toByteArray(QUuid::WithoutBraces) + "/search");
        QCOMPARE(sent.RawQueryValue("type"), QByteArray("EXACT"));
        QCOMPARE(sent.RawQueryValue("page"), QByteArray("1"));
    }

    void notFoundIsAnEmptyList()
    {
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SEARCH_ROUTE, FakeFault::Status(404));
        const auto library = MakeLibrary(LibraryType::HomeLibrary, "Home", HOME_LIBRARY);
        QVERIFY(Run(bed.search.SearchLibrary({}, library, QStringLiteral("Roman"), SearchMatchType::All, 1))
                    .isEmpty());
        // One logged request shows that the empty list came from the 404 itself: the search was
        // neither skipped nor repeated.
        QCOMPARE(bed.Searches(), 1);

        // Any other failure reaches the caller.
        bed.bed.Service().ClearFaults();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", SEARCH_ROUTE, FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(
            HttpRequestException,
            Run(bed.search.SearchLibrary({}, library, QStringLiteral("Roman"), SearchMatchType::All, 1)));
    }

    // A true row calls SearchWorkspace on a list without a workspace, a false row calls
    // SearchCommonry on a list without a shared collection.
    void schoolWithoutThePlaceSendsNothing_data()
    {
        QTest::addColumn<bool>("workspace");
        QTest::newRow("no workspace") << true;
        QTest::newRow("no shared collection") << false;
    }
    void schoolWithoutThePlaceSendsNothing()
    {
        QFETCH(bool, workspace);
        Bed bed;
        // Each list holds the other place, and a custom library of another name.
        const SearchServices::LibraryList libraries{
            MakeLibrary(LibraryType::HomeLibrary, "Home", HOME_LIBRARY),
            MakeLibrary(LibraryType::CustomLibrary, "Science", QUuid::createUuid()),
            MakeLibrary(workspace ? LibraryType::Commonry : LibraryType::Workspace, "Other",
                        QUuid::createUuid())};
        const auto hits = workspace ? Run(bed.search.SearchWorkspace({}, libraries, QStringLiteral("Roman"),
                                                                     SearchMatchType::All, 1))
                                    : Run(bed.search.SearchCommonry({}, libraries, QStringLiteral("Roman"),
                                                                    SearchMatchType::All, 1));
        QVERIFY(hits.isEmpty());
        // The whole log is counted, not just the search route, so a request to another route would
        // fail the test too.
        QCOMPARE(bed.bed.Log().Count(), 0);
    }

    // The shared collection can be recognised in two ways: by its type, whatever its name
    // ("Shared"), or as a custom library whose name is "commonry" in some mix of letter cases
    // ("CommonRY"). The workspace row relies on the type alone.
    void placeIsPickedOutOfTheLibraries_data()
    {
        QTest::addColumn<bool>("workspace");
        // The type travels as an int and is cast back in the test, so the enum need not be known
        // to Qt's meta-type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("custom library named commonry")
            << false << int(LibraryType::CustomLibrary) << QStringLiteral("CommonRY");
        QTest::newRow("Commonry library") << false << int(LibraryType::Commonry) << QStringLiteral("Shared");
        QTest::newRow("workspace") << true << int(LibraryType::Workspace) << QStringLiteral("Mine");
    }
    // Two libraries in the list qualify, and the earlier one must win. In the first row the custom
    // library "CommonRY" stands before "Later", which has the Commonry type, so a match by type
    // does not take precedence over an earlier match by name.
    void placeIsPickedOutOfTheLibraries()
    {
        QFETCH(bool, workspace);
        QFETCH(int, kind);
        QFETCH(QString, name);
        Bed bed;
        // The place searched is the seed's home library under another kind, so it has hits.
        const auto place = MakeLibrary(LibraryType(kind), name, HOME_LIBRARY);
        const SearchServices::LibraryList libraries{
            MakeLibrary(LibraryType::HomeLibrary, "Home", QUuid::createUuid()), place,
            MakeLibrary(workspace ? LibraryType::Workspace : LibraryType::Commonry, "Later",
                        QUuid::createUuid())};
        const auto hits = workspace ? Run(bed.search.SearchWorkspace({}, libraries, QStringLiteral("Roman"),
                                                                     SearchMatchType::All, 1))
                                    : Run(bed.search.SearchCommonry({}, libraries, QStringLiteral("Roman"),
                                                                    SearchMatchType::All, 1));
        // A single request means the search stops at the one place chosen; the hits of "Later" are
        // not fetched and merged in.
        QCOMPARE(bed.Searches(), 1);
        QCOMPARE(bed.bed.Log().Last(FakeFamily::MainApi)->rawPath,
                 "/v1/libraries/" + HOME_LIBRARY.toByteArray(QUuid::WithoutBraces) + "/search");
        QCOMPARE(bed.bed.Log().Last(FakeFamily::MainApi)->RawQueryValue("page"), QByteArray("1"));
        QVERIFY(!hits.isEmpty());
    }

    // A library that is there but has no id is an error, unlike a place missing from the list,
    // which gives an empty result. Both end without a request.
    void libraryWithoutIdFailsBeforeSending()
    {
        Bed bed;
        const auto library = MakeLibrary(LibraryType::Workspace, "Mine", std::nullopt);
        QVERIFY_THROWS_EXCEPTION(
            InvalidOperationException,
            Run(bed.search.SearchLibrary({}, library, QStringLiteral("x"), SearchMatchType::All, 1)));
        // The lookup succeeds here, since the list holds a workspace, and the exception comes from
        // the missing id.
        QVERIFY_THROWS_EXCEPTION(
            InvalidOperationException,
            Run(bed.search.SearchWorkspace({}, {library}, QStringLiteral("x"), SearchMatchType::All, 1)));
        QCOMPARE(bed.bed.Log().Count(), 0);
    }

    void recordedTelevisionHitsAreHighlighted()
    {
        Bed bed;
        // The search runs through a recorded-television service handed in by the caller. Giving it
        // the bed's settings makes its requests land in the same log.
        SkyvaultServices skyvault(bed.bed.AppSettings(), SignedInToken());
        SkyvRegion australia;
        australia.Id = 1;
        australia.Code = QStringLiteral("AU");
        // "world" is in descriptions, "reef" only in captions.
        for (const QString& query : {QStringLiteral("world"), QStringLiteral("reef")}) {
            const auto hits = Run(bed.search.SearchSkyvault({}, skyvault, query, australia));
            // Without a minimum size, the loop below would pass on an empty list without checking
            // a thing. The message names the query that failed.
            QVERIFY2(hits.size() >= 2, qPrintable(query));
            for (const auto& hit : hits) {
                // The flag tells which property holds the marked text: SearchText for a hit in
                // title or description, CaptionSearchText for a caption hit.
                const QString marked = hit->IsHitInTitleDesc() ? hit->SearchText() : hit->CaptionSearchText();
                // The marked text is lowered before comparing because it may keep the letter case
                // of its source: "World" still counts as a match for "world".
                QCOMPARE(marked.toLower(), query);
            }
        }
        // The path carries the region's Code, not its Id of 1.
        QCOMPARE(bed.bed.Log().Last(FakeFamily::MainApi)->rawPath,
                 QByteArray("/v1/skyvault/regions/AU/search"));
    }

    void recordedTelevisionFilter_data()
    {
        QTest::addColumn<int>("matchType");
        QTest::addColumn<QList<qint32>>("kept");
        QTest::newRow("all") << int(SkyvSearchMatchType::All) << QList<qint32>{5, 3, 9, 1, 7};
        QTest::newRow("title and description")
            << int(SkyvSearchMatchType::TitleDesc) << QList<qint32>{5, 9, 7};
        QTest::newRow("captions") << int(SkyvSearchMatchType::Captions) << QList<qint32>{3, 1};
    }
    // The ids are deliberately out of numerical order, so a filter that sorted its result would
    // fail: of 5, 3, 9, 1, 7 the title and description hits must come out as 5, 9, 7.
    void recordedTelevisionFilter()
    {
        QFETCH(int, matchType);
        const SearchServices::SkyvSearchVideoList hits{Hit(5, true), Hit(3, false), Hit(9, true),
                                                       Hit(1, false), Hit(7, true)};
        const auto kept =
            SearchServices::GetMatchTypeFromSkyvaultSearchResults(hits, SkyvSearchMatchType(matchType));
        QTEST(IdsOf(kept), "kept");
    }

    void unexpectedMatchTypeIsRefused()
    {
        // The exception is caught by hand because its message is checked as well as its type. If
        // the call returns normally, QFAIL fails the test.
        try {
            SearchServices::GetMatchTypeFromSkyvaultSearchResults({Hit(1, true)}, SkyvSearchMatchType(3));
            QFAIL("match type 3 must be refused");
        } catch (const Exception& error) {
            QCOMPARE(error.Message(), QStringLiteral("Unexpected TV search match type"));
        }
    }
};

// Runs the tests under a QCoreApplication, with no display needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_SearchServices)
#include "tst_SearchServices.moc"

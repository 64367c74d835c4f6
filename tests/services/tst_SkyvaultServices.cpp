// The recorded-television service against the local service: the region names a United
// Kingdom user sees, the default date range, and the forwards.
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/recordedtv/FakeRecordedTelevisionEndpoints.h"
#include "platform/system/Timing.h"
#include "services/SkyvaultServices.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using TestSupport::Run;

namespace {

// The codes are picked to probe the renaming. "ldn" and "LDN" must both match, "LDNX" must not, so
// the whole code is compared and not its beginning. "XYZ" matches neither, yet as the first entry,
// with Id 1, it is expected to be renamed as well.
const QByteArray REGIONS = R"([{"Id":1,"Code":"XYZ","Name":"First"},{"Id":2,"Code":"ldn","Name":"London"},
                               {"Id":3,"Code":"LDN","Name":"Greater London"},{"Id":4,"Code":"MAN","Name":"Manchester"},
                               {"Id":5,"Code":"LDNX","Name":"Not London"}])";

// Keeps the order of the list, so a comparison also notices regions that changed places.
QStringList NamesOf(const QList<SkyvRegion>& regions)
{
    QStringList names;
    for (const SkyvRegion& region : regions)
        names.append(region.Name);
    return names;
}

// Built by hand so that the calls taking a region can be tested without asking for the regions
// first.
SkyvRegion Australia()
{
    SkyvRegion region;
    region.Id = 1;
    region.Code = QStringLiteral("AU");
    region.Name = QStringLiteral("Australia");
    return region;
}

} // namespace

class tst_SkyvaultServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    // For a user in "GB", in whatever letter case the rows spell it, the first three names become
    // "England/Wales" and the last two stay. For "AU" the five names come through as the service
    // sent them.
    void regionNamesByUserRegion_data()
    {
        QTest::addColumn<QString>("userRegion");
        QTest::addColumn<QStringList>("names");
        const QStringList renamed{"England/Wales", "England/Wales", "England/Wales", "Manchester",
                                  "Not London"};
        QTest::newRow("GB") << "GB" << renamed;
        QTest::newRow("gb") << "gb" << renamed;
        QTest::newRow("Gb") << "Gb" << renamed;
        QTest::newRow("AU") << "AU"
                            << QStringList{"First", "London", "Greater London", "Manchester", "Not London"};
    }
    void regionNamesByUserRegion()
    {
        QFETCH(QString, userRegion);
        // The bed starts in GB for each row and the region changes only after the service exists.
        // This gives the AU row its force: a region remembered from construction would still
        // rename the first three.
        ServiceTestBed bed(QStringLiteral("GB"));
        bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/skyvault/regions"),
                            FakeFault::Body(REGIONS, FakeResponse::JSON_TYPE));
        SkyvaultServices skyvault(bed.AppSettings(), SignedInToken());
        // The region is read at each call, not when the service was made.
        bed.AppSettings().SetRegion(userRegion);
        const QList<SkyvRegion> regions = Run(skyvault.GetRegions({}));
        QTEST(NamesOf(regions), "names");
        // Only the name is replaced. The code keeps its lower case, although it was matched
        // without regard to case.
        QCOMPARE(regions.at(1).Code, QStringLiteral("ldn"));
        // One request in total: the renaming is done on the answer, without asking the service for
        // more.
        QCOMPARE(bed.Log().Count(), 1);
    }

    void seedRegionsForAnAustralianUser()
    {
        ServiceTestBed bed;
        SkyvaultServices skyvault(bed.AppSettings(), SignedInToken());
        // "United Kingdom" keeps its name here, as no renaming applies to this user. The extra
        // parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(NamesOf(Run(skyvault.GetRegions({}))),
                 (QStringList{"Australia", "New Zealand", "United Kingdom"}));
    }

    // When the service answers null, the caller still gets a filled range: an empty code and both
    // dates at the first of January of year 1. The first, real answer shows that the route
    // normally gives something else.
    void dateRangeWithoutAnswerIsTheMinimumDate()
    {
        ServiceTestBed bed;
        SkyvaultServices skyvault(bed.AppSettings(), SignedInToken());
        const SkyvDateRange real = Run(skyvault.GetDateRangeForRegionRecording({}, Australia()));
        QCOMPARE(real.Code, QStringLiteral("AU"));
        QVERIFY(real.StartDate && real.StartDate->date().year() > 2000);

        // The fault is set after a successful call for the same region, so a remembered first
        // answer would make the checks below fail.
        bed.Service().Fault(FakeFamily::MainApi, "GET",
                            QStringLiteral("/v1/skyvault/regions/{region}/daterange"), FakeFault::JsonNull());
        const SkyvDateRange none = Run(skyvault.GetDateRangeForRegionRecording({}, Australia()));
        // A null QString also counts as empty, so both checks are needed to show that the code is
        // an empty string and not a null one.
        QVERIFY(!none.Code.isNull());
        QVERIFY(none.Code.isEmpty());
        // This constructor takes local time, so the expected minimum is midnight on the local
        // clock.
        const QDateTime minimum(QDate(1, 1, 1), QTime(0, 0));
        QCOMPARE(none.StartDate, std::optional<QDateTime>(minimum));
        QCOMPARE(none.EndDate, std::optional<QDateTime>(minimum));
    }

    // The calls build on one another: the channels, the date range and the "Catalyst" programmes
    // fetched along the way are arguments of later calls, so their order cannot be changed freely.
    void forwardsReachTheirRoutes()
    {
        ServiceTestBed bed;
        const auto recorded = bed.Endpoints().recordedTelevision;
        SkyvaultServices skyvault(bed.AppSettings(), SignedInToken());
        // The "*" stands in the place of the method, so a request is counted by its route alone.
        // Counts run over the whole log and add up, which is why the channels route goes from 1 to
        // 2.
        const auto count = [&bed](const char* route) {
            return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, "*", QString::fromLatin1(route));
        };
        const QList<SkyvChannel> channels = Run(skyvault.GetChannelsInRegion({}, Australia()));
        QVERIFY(!channels.isEmpty());
        QCOMPARE(count("/v1/skyvault/regions/{region}/channels"), 1);
        // Asking by id ends on the same route as asking by region and must give the same channels;
        // the size and the first id stand in for a full comparison.
        const QList<SkyvChannel> byId = Run(skyvault.GetChannelsInRegionsById(
            {}, QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"))));
        QCOMPARE(byId.size(), channels.size());
        QCOMPARE(byId.first().Id, channels.first().Id);
        QCOMPARE(count("/v1/skyvault/regions/{region}/channels"), 2);

        const SkyvDateRange range = Run(skyvault.GetDateRangeForRegionRecording({}, Australia()));
        // Both dates are optional and are dereferenced just below, so they have to be checked
        // first.
        QVERIFY(range.StartDate && range.EndDate);
        const QList<SkyvProgramme> inChannel = Run(skyvault.GetProgrammesInChannelByDates(
            {}, Australia(), channels.first(), *range.StartDate, *range.EndDate));
        QCOMPARE(count("/v1/skyvault/regions/{region}/channels/{channel}/programmes"), 1);
        const FakeRequest byDates = *bed.Log().Last(FakeFamily::MainApi);
        // Only the date part is sent, in ISO form: a start of 5 March 2021, 14:30 would go out as
        // 2021-03-05.
        QCOMPARE(byDates.RawQueryValue("from"), range.StartDate->date().toString(Qt::ISODate).toLatin1());
        QCOMPARE(byDates.RawQueryValue("to"), range.EndDate->date().toString(Qt::ISODate).toLatin1());
        QVERIFY(!inChannel.isEmpty());

        QVERIFY(!Run(skyvault.GetTitlesByLetter({}, Australia(), QStringLiteral("C"))).isEmpty());
        QCOMPARE(count("/v1/skyvault/regions/{region}/letters/{letter}"), 1);
        // The result is left unchecked here; what counts is that the request reaches the programs
        // route below the letter.
        Run(skyvault.GetProgrammesNamesByLetter({}, Australia(), QStringLiteral("C")));
        QCOMPARE(count("/v1/skyvault/regions/{region}/letters/{letter}/programs"), 1);
        const QList<SkyvProgramme> catalyst =
            Run(skyvault.GetProgrammesByTitle({}, Australia(), QStringLiteral("Catalyst")));
        // The exact count also makes the first() used for the workspace further down valid.
        QCOMPARE(catalyst.size(), 2);
        QVERIFY(!Run(skyvault.GetMostPopularProgrammes({}, Australia(), 1)).isEmpty());
        QCOMPARE(count("/v1/skyvault/regions/{region}/popular"), 1);
        QVERIFY(!Run(skyvault.SearchInRegion({}, Australia(), QStringLiteral("reef"))).isEmpty());
        QCOMPARE(count("/v1/skyvault/regions/{region}/search"), 1);

        Run(skyvault.AddVideoToWorkspace({}, catalyst.first()));
        // The endpoint records what was added by GlobalId. Comparing with a list of exactly one id
        // shows that the programme was added once and that nothing else was.
        QCOMPARE(recorded->Workspace(), QList<QUuid>{*catalyst.first().GlobalId});

        // Failures come through unchanged.
        bed.Service().Fault(FakeFamily::MainApi, "GET",
                            QStringLiteral("/v1/skyvault/regions/{region}/channels"), FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, Run(skyvault.GetChannelsInRegion({}, Australia())));
    }
};

// A QCoreApplication is enough, since the tests use no windows; the .moc include supplies the
// meta-object code of the class above.
QTEST_GUILESS_MAIN(tst_SkyvaultServices)
#include "tst_SkyvaultServices.moc"

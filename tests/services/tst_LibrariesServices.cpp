// The libraries service against the local service: what its caches answer and when they ask
// again (counted from the service's log), what a failed or null answer leaves behind, the
// picking of libraries by kind, the privacy options of a video and the forwards.
#include "core/UserFolders.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "platform/system/Timing.h"
#include "services/LibrariesServices.h"
#include "services/LocalStorageServices.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using TestSupport::Run;
using PrivacyIds = LibrariesServices::PrivacyIds;
using LibraryType = Library::LibraryType;

// QtTest stores row values by meta-type, so the privacy rows can carry a list of this nested enum
// only if Qt knows the list type.
Q_DECLARE_METATYPE(QList<LibrariesServices::PrivacyIds>)

namespace {

// The ids are fixed because the tests expect data behind them: libraries for SCHOOL, categories
// and videos under HOME_LIBRARY, and videos in the category HISTORY. A changed id would leave the
// "not empty" checks without anything to find.
const QUuid SCHOOL = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));
const QUuid HOME_LIBRARY = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
const QUuid HISTORY = QUuid::fromString(QStringLiteral("d2a6e8f1-3b5c-4d79-a1e0-7f9c2b4d6e83"));

// These are route templates, not real paths. Requests for two different libraries count under the
// same route, and the same strings name the route when a test sets a fault.
const QString LIBRARIES_ROUTE = QStringLiteral("/v1/customers/{schoolId}/libraries");
const QString CATEGORIES_ROUTE = QStringLiteral("/v1/libraries/{libraryId}/categories");
const QString LIBRARY_VIDEOS_ROUTE = QStringLiteral("/v1/libraries/{libraryId}/videos");
const QString LIBRARY_CATEGORY_VIDEOS_ROUTE =
    QStringLiteral("/v1/libraries/{libraryId}/categories/{categoryId}/videos");
const QString CATEGORY_VIDEOS_ROUTE = QStringLiteral("/v1/categories/{categoryId}/videos");

// The local service with the catalogue, a service signed in as the teacher, and a clock the
// test moves.
struct Bed
{
    // Keep this member first. The initialisers of catalogue and libraries both use it, and C++
    // builds members in the order they are declared and destroys them in reverse.
    ServiceTestBed bed;
    std::shared_ptr<FakeCatalogueEndpoints> catalogue = bed.Endpoints().catalogue;
    LibrariesServices libraries{bed.AppSettings(), SignedInToken()};
    // A fixed start time keeps the age of a page independent of the machine's clock. Tests assign
    // a later value here instead of waiting.
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0));

    Bed()
    {
        // The lambda reads now through this Bed's address at the moment the service asks, so a
        // later assignment takes effect at once. A copied or moved Bed would leave its service
        // reading the clock of the old one.
        libraries.SetClock([this] { return now; });
    }

    // Counts the GET requests logged for one route template since the Bed was built. The log is
    // not cleared between calls, so tests compare running totals: 1 after the first fetch, still 1
    // after a cached answer, 2 after a refetch.
    qsizetype Count(const QString& route)
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, "GET", route);
    }
};

// The random id keeps two libraries with the same name apart, which the rows with several "Extra"
// entries need.
std::shared_ptr<Library> MakeLibrary(LibraryType type, const QString& name)
{
    auto library = std::make_shared<Library>();
    library->SetId(QUuid::createUuid());
    library->SetType(type);
    library->SetName(name);
    return library;
}

// "H:name" home, "C:" custom, "W:" workspace, "M:" Commonry, "A:" additional.
LibrariesServices::LibraryList MakeLibraries(const QStringList& entries)
{
    // The first character picks the kind and mid(2) drops it together with the colon, so
    // "C:Science" becomes a custom library named "Science". An entry must not be empty, and a
    // letter missing from this map would quietly give the enum's zero value.
    const QMap<QChar, LibraryType> kinds{{'H', LibraryType::HomeLibrary},
                                         {'C', LibraryType::CustomLibrary},
                                         {'W', LibraryType::Workspace},
                                         {'M', LibraryType::Commonry},
                                         {'A', LibraryType::AdditionalLibrary}};
    // The list keeps the order of the entries. The picking rows depend on it, since the first
    // match of a kind wins.
    LibrariesServices::LibraryList list;
    for (const QString& entry : entries)
        list.append(MakeLibrary(kinds.value(entry.at(0)), entry.mid(2)));
    return list;
}

// Turns a null result into a text, so that a data row can state "nothing found" in the same column
// that otherwise holds a name.
QString NameOf(const std::shared_ptr<Library>& library)
{
    return library ? library->Name() : QStringLiteral("<none>");
}

// Names come out in list order, so a comparison checks the order as well as the content. Unlike
// NameOf, this needs a list without null entries.
QStringList NamesOf(const LibrariesServices::LibraryList& libraries)
{
    QStringList names;
    for (const auto& library : libraries)
        names.append(library->Name());
    return names;
}

// Takes the titles out as plain strings. They stay as they were when the collection is changed
// afterwards, which callersGetCollectionsOfTheirOwn relies on.
QStringList TitlesOf(const LibrariesServices::VideoCollection& videos)
{
    QStringList titles;
    for (const auto& video : videos->Items())
        titles.append(video->Title());
    return titles;
}

} // namespace

// The tests that look at caching build a new Bed each, so they begin with empty caches and a
// request count of zero. The two table tests for picking and privacy call static functions and
// need no service at all.
class tst_LibrariesServices : public QObject
{
    Q_OBJECT
private slots:
    // Shrinks the scaled waits to a hundredth. The age of cached pages is not touched by this,
    // because it is measured with Bed::now.
    void initTestCase() { Timing::SetScale(0.01); }

    // There is one cached list, not one per school: three calls with three different ids send one
    // request. Only the forced refresh at the end brings the count to 2.
    void librariesAreFetchedOnceWhateverTheSchoolId()
    {
        Bed bed;
        const auto first = Run(bed.libraries.GetLibraries({}, SCHOOL, false));
        QVERIFY(!first.isEmpty());
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 1);

        // Another school id, even a null one, gets the cached list.
        const auto second = Run(bed.libraries.GetLibraries({}, QUuid::createUuid(), false));
        Run(bed.libraries.GetLibraries({}, QUuid(), false));
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 1);
        QCOMPARE(NamesOf(second), NamesOf(first));

        Run(bed.libraries.GetLibraries({}, SCHOOL, true));
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 2);
    }

    // The cache is filled first, so the second call could be answered without any request. It must
    // still throw for the cancelled token, and the count of 1 shows that it did so without asking
    // the service.
    void cancelledTokenFailsAlsoWhenTheCacheAnswers()
    {
        Bed bed;
        Run(bed.libraries.GetLibraries({}, SCHOOL, false));
        CancellationTokenSource source;
        source.Cancel();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException,
                                 Run(bed.libraries.GetLibraries(source.Token(), SCHOOL, false)));
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 1);
    }

    // Every call hands out its own collection: what one caller does to it is not what the
    // next caller gets.
    void callersGetCollectionsOfTheirOwn()
    {
        Bed bed;
        auto libraries = Run(bed.libraries.GetLibraries({}, SCHOOL, false));
        const qsizetype libraryCount = libraries.size();
        // Emptying the returned list must not reach the cache; the next call has to report the
        // size noted before.
        libraries.clear();
        QCOMPARE(Run(bed.libraries.GetLibraries({}, SCHOOL, false)).size(), libraryCount);

        const auto categories = Run(bed.libraries.GetCategories({}, HOME_LIBRARY, false));
        const int categoryCount = categories->rowCount();
        QVERIFY(categoryCount > 0);
        // Categories come back through a pointer, so handing out the cached object itself would
        // let this removal show up for the next caller. The checks below want the full row count
        // again and a different object.
        categories->RemoveAt(0);
        const auto againCategories = Run(bed.libraries.GetCategories({}, HOME_LIBRARY, false));
        QCOMPARE(againCategories->rowCount(), categoryCount);
        QVERIFY(againCategories.get() != categories.get());
        // Without this count the test would prove little: a second fetch would also bring the
        // removed row back. One request means the full collection came out of the cache.
        QCOMPARE(bed.Count(CATEGORIES_ROUTE), 1);

        // The same check for a page of videos. The titles are noted before the first one is
        // removed, and the second call must give the same titles in the same order without a new
        // request.
        const auto videos = Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
        const QStringList titles = TitlesOf(videos);
        videos->RemoveAt(0);
        QCOMPARE(TitlesOf(Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title))),
                 titles);
        QCOMPARE(bed.Count(LIBRARY_VIDEOS_ROUTE), 1);
    }

    // Categories are kept per library. The repeated call adds no request, another library adds the
    // second, and the forced refresh of the first library adds the third.
    void categoriesAreFetchedOncePerLibrary()
    {
        Bed bed;
        Run(bed.libraries.GetCategories({}, HOME_LIBRARY, false));
        Run(bed.libraries.GetCategories({}, HOME_LIBRARY, false));
        QCOMPARE(bed.Count(CATEGORIES_ROUTE), 1);
        Run(bed.libraries.GetCategories({}, bed.catalogue->workspaceLibraryId, false));
        QCOMPARE(bed.Count(CATEGORIES_ROUTE), 2);
        Run(bed.libraries.GetCategories({}, HOME_LIBRARY, true));
        QCOMPARE(bed.Count(CATEGORIES_ROUTE), 3);
    }

    // Each row gives the age of a page and whether it must be fetched again. Rows are in seconds
    // so that the limit can be tested to the second.
    void videoPageFreshness_data()
    {
        QTest::addColumn<qint64>("elapsedSeconds");
        QTest::addColumn<bool>("fetchedAgain");
        QTest::newRow("at once") << qint64(0) << false;
        QTest::newRow("five minutes") << qint64(5 * 60) << false;
        // Together with the next row this pins the limit: at 359 seconds the cached page still
        // answers, at 360 seconds it is fetched again.
        QTest::newRow("just under six minutes") << qint64(6 * 60 - 1) << false;
        QTest::newRow("six minutes") << qint64(6 * 60) << true;
        // Sixty-two minutes is two minutes past the hour: the whole time counts.
        QTest::newRow("an hour and two minutes") << qint64(62 * 60) << true;
        // A full day leaves no hours, minutes or seconds over, so an age read from those parts
        // alone would look like zero. Only the total elapsed time makes this page stale.
        QTest::newRow("a day") << qint64(24 * 3600) << true;
    }
    void videoPageFreshness()
    {
        QFETCH(qint64, elapsedSeconds);
        QFETCH(bool, fetchedAgain);
        Bed bed;
        // Fills three entries through the three ways to ask for videos: by library, by library and
        // category, and by category alone. Each has its own route, so the counts below tell
        // separately whether each follows the same age limit.
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, HISTORY, 1, false, SortOrders::Title));
        Run(bed.libraries.GetVideosByCategory({}, HISTORY, 1, false, SortOrders::Title));
        // Moving the clock between the two rounds is all that ages the pages; no real time has to
        // pass.
        bed.now = bed.now.addSecs(elapsedSeconds);
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, HISTORY, 1, false, SortOrders::Title));
        Run(bed.libraries.GetVideosByCategory({}, HISTORY, 1, false, SortOrders::Title));
        // One request from the first round, plus one more if the page had become stale.
        const qsizetype expected = fetchedAgain ? 2 : 1;
        QCOMPARE(bed.Count(LIBRARY_VIDEOS_ROUTE), expected);
        QCOMPARE(bed.Count(LIBRARY_CATEGORY_VIDEOS_ROUTE), expected);
        QCOMPARE(bed.Count(CATEGORY_VIDEOS_ROUTE), expected);

        // A refetched page is stamped anew: it is fresh again for the next five minutes.
        if (fetchedAgain) {
            // In the six-minute row this is 660 seconds after the first fetch but only 300 after
            // the second. The count stays at 2 only if the age is taken from the refetch.
            bed.now = bed.now.addSecs(5 * 60);
            Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
            QCOMPARE(bed.Count(LIBRARY_VIDEOS_ROUTE), expected);
        }
    }

    // Five calls use three different pairs of page and sort order: page 1 by title, page 1 by most
    // recent and page 2 by title. The last two calls repeat earlier pairs and must be answered
    // from the cache, so three requests are sent.
    void sortOrderAndPageAreEntriesOfTheirOwn()
    {
        Bed bed;
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::MostRecent));
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 2, false, SortOrders::Title));
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::MostRecent));
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
        QCOMPARE(bed.Count(LIBRARY_VIDEOS_ROUTE), 3);
        // The requests are read by position. That works because this test has sent nothing else,
        // and the two cached calls left no entry in the log.
        const QList<FakeRequest> sent = bed.bed.Log().Entries();
        QCOMPARE(sent[0].RawQueryValue("orderBy"), QByteArray("Title"));
        QCOMPARE(sent[1].RawQueryValue("orderBy"), QByteArray("MostRecent"));
        QCOMPARE(sent[2].RawQueryValue("page"), QByteArray("2"));

        // A forced refresh asks again even for a fresh page.
        Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, true, SortOrders::Title));
        QCOMPARE(bed.Count(LIBRARY_VIDEOS_ROUTE), 4);
    }

    // A failed request keeps nothing: the next call asks again and gets the real page,
    // never an empty one standing in for it. Also when a stale page failed to refresh.
    void failedPageIsNeverCached_data()
    {
        // The route column does two jobs: it says which request is made to fail, and it selects
        // the matching call in the lambda of the test.
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("stalePageFirst");
        QTest::newRow("library, first request") << LIBRARY_VIDEOS_ROUTE << false;
        QTest::newRow("library, stale page") << LIBRARY_VIDEOS_ROUTE << true;
        QTest::newRow("library category, first request") << LIBRARY_CATEGORY_VIDEOS_ROUTE << false;
        QTest::newRow("category, stale page") << CATEGORY_VIDEOS_ROUTE << true;
    }
    void failedPageIsNeverCached()
    {
        QFETCH(QString, route);
        QFETCH(bool, stalePageFirst);
        Bed bed;
        // Makes the one call that belongs to the row's route, always with the same arguments, so
        // that repeated calls meet the same cache entry.
        const auto get = [&bed, &route] {
            if (route == LIBRARY_VIDEOS_ROUTE)
                return Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title));
            if (route == LIBRARY_CATEGORY_VIDEOS_ROUTE)
                return Run(bed.libraries.GetVideos({}, HOME_LIBRARY, HISTORY, 1, false, SortOrders::Title));
            return Run(bed.libraries.GetVideosByCategory({}, HISTORY, 1, false, SortOrders::Title));
        };
        QStringList good;
        if (stalePageFirst) {
            good = TitlesOf(get());
            // Seven minutes is past the six-minute limit, so the next call has to go to the
            // service and runs into the fault.
            bed.now = bed.now.addSecs(7 * 60);
        }
        // The call number is counted from the moment the fault is set. In the stale rows a good
        // request has already been sent, and the fault still hits the next one.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route, FakeFault::Status(503).OnlyCall(1));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, get());

        // The fault is used up, so this request succeeds. An empty list here would mean that the
        // failure had been stored as a page.
        const QStringList titles = TitlesOf(get());
        QVERIFY(!titles.isEmpty());
        if (stalePageFirst)
            QCOMPARE(titles, good);
        // With a stale page first, three requests are sent: the good one, the failed one and the
        // retry. Without it there are only the failed one and the retry.
        const qsizetype sent = stalePageFirst ? 3 : 2;
        QCOMPARE(bed.Count(route), sent);
        // And the good page is now cached.
        get();
        QCOMPARE(bed.Count(route), sent);
    }

    // A JSON null answer gives an empty collection and is not kept.
    void nullAnswersAreNotCached()
    {
        Bed bed;
        auto& service = bed.bed.Service();
        // Each of the three routes answers null once and normally after that. Every pair of calls
        // below therefore sees an empty collection first and real content second, with two
        // requests in the log.
        service.Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::JsonNull().OnlyCall(1));
        service.Fault(FakeFamily::MainApi, "GET", CATEGORIES_ROUTE, FakeFault::JsonNull().OnlyCall(1));
        service.Fault(FakeFamily::MainApi, "GET", LIBRARY_VIDEOS_ROUTE, FakeFault::JsonNull().OnlyCall(1));

        QVERIFY(Run(bed.libraries.GetLibraries({}, SCHOOL, false)).isEmpty());
        QVERIFY(!Run(bed.libraries.GetLibraries({}, SCHOOL, false)).isEmpty());
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 2);

        QCOMPARE(Run(bed.libraries.GetCategories({}, HOME_LIBRARY, false))->rowCount(), 0);
        QVERIFY(Run(bed.libraries.GetCategories({}, HOME_LIBRARY, false))->rowCount() > 0);
        QCOMPARE(bed.Count(CATEGORIES_ROUTE), 2);

        QCOMPARE(Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title))->rowCount(), 0);
        QVERIFY(Run(bed.libraries.GetVideos({}, HOME_LIBRARY, 1, false, SortOrders::Title))->rowCount() > 0);
        QCOMPARE(bed.Count(LIBRARY_VIDEOS_ROUTE), 2);

        // A forced refresh answered with null keeps the list the cache already had.
        service.Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::JsonNull().OnlyCall(1));
        // The caller of the refresh gets the empty answer, not the older list. The next plain call
        // gets the older list, and the total of three requests shows that it came from the cache.
        QVERIFY(Run(bed.libraries.GetLibraries({}, SCHOOL, true)).isEmpty());
        QVERIFY(!Run(bed.libraries.GetLibraries({}, SCHOOL, false)).isEmpty());
        QCOMPARE(bed.Count(LIBRARIES_ROUTE), 3);
    }

    void failedLibrariesRequestKeepsTheCache()
    {
        Bed bed;
        const auto first = Run(bed.libraries.GetLibraries({}, SCHOOL, false));
        // This fault is not limited to one call. The plain call at the end can therefore only
        // succeed if the list from before the failed refresh is still in the cache.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", LIBRARIES_ROUTE, FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, Run(bed.libraries.GetLibraries({}, SCHOOL, true)));
        QCOMPARE(NamesOf(Run(bed.libraries.GetLibraries({}, SCHOOL, false))), NamesOf(first));
    }

    void picking_data()
    {
        QTest::addColumn<QStringList>("libraries");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("commonry");
        QTest::addColumn<QString>("workspace");
        QTest::addColumn<QStringList>("hosted");
        QTest::addColumn<QStringList>("additional");
        QTest::addColumn<QString>("nameAsked");
        QTest::addColumn<QString>("additionalByName");

        QTest::newRow("custom named commonry in lower case")
            << QStringList{"H:Home", "C:commonry", "C:Science", "W:Mine"} << "Home"
            << "commonry"
            << "Mine" << QStringList{"Science"} << QStringList{} << "Science"
            << "<none>";
        // The Commonry library and the custom one named COMMONRY both qualify, and the first in
        // the list wins. The custom one is not picked, yet it is still left out of the hosted
        // collections, so only "Art" remains there.
        QTest::newRow("Commonry library before the custom one")
            << QStringList{"M:Shared", "C:COMMONRY", "C:Art"} << "<none>"
            << "Shared"
            << "<none>" << QStringList{"Art"} << QStringList{} << "x"
            << "<none>";
        // The same two candidates in the other order, so now the custom library wins. The two home
        // libraries show the same rule: "Home" is picked and "Second home" is passed over.
        QTest::newRow("custom one before the Commonry library")
            << QStringList{"C:CoMmOnRy", "M:Shared", "H:Home", "H:Second home"} << "Home"
            << "CoMmOnRy"
            << "<none>" << QStringList{} << QStringList{} << "x"
            << "<none>";
        // The custom "Extra" belongs to the hosted collections and the additional "Extra" to the
        // additional ones, since the kind decides and not the name. Asking for "sEcOnD" finds
        // "Second".
        QTest::newRow("additional libraries in list order, by name ignoring case")
            << QStringList{"A:Extra", "C:Extra", "A:Second", "W:Mine", "W:Other"} << "<none>"
            << "<none>"
            << "Mine" << QStringList{"Extra"} << QStringList{"Extra", "Second"} << "sEcOnD"
            << "Second";
        // Two libraries are called "Extra", one custom and one home, but neither is of the
        // additional kind. The search by name therefore finds nothing.
        QTest::newRow("by name ignores libraries of another kind")
            << QStringList{"C:Extra", "H:Extra", "A:Other"} << "Extra"
            << "<none>"
            << "<none>" << QStringList{"Extra"} << QStringList{"Other"} << "Extra"
            << "<none>";
        QTest::newRow("empty list") << QStringList{} << "<none>"
                                    << "<none>"
                                    << "<none>" << QStringList{} << QStringList{} << "x"
                                    << "<none>";
    }
    void picking()
    {
        QFETCH(QStringList, libraries);
        const auto list = MakeLibraries(libraries);
        // QTEST compares a result with the column of the given name in the current row. GetLibrary
        // goes with the home column, as it picks the first home library.
        QTEST(NameOf(LibrariesServices::GetLibrary(list)), "home");
        QTEST(NameOf(LibrariesServices::GetCommonry(list)), "commonry");
        QTEST(NameOf(LibrariesServices::GetWorkspace(list)), "workspace");
        QTEST(NamesOf(LibrariesServices::GetHostedCollections(list)), "hosted");
        QTEST(NamesOf(LibrariesServices::GetAdditionalLibraries(list)), "additional");
        QFETCH(QString, nameAsked);
        QTEST(NameOf(LibrariesServices::GetAdditionalLibraryByName(list, nameAsked)), "additionalByName");
        // The first of a kind is the one picked, the very record of the list.
        if (const auto commonry = LibrariesServices::GetCommonry(list))
            QVERIFY(list.contains(commonry));
    }

    void privacyOptions_data()
    {
        // The rows show an order of rules. Library, blank and COMMONRY modules allow only School;
        // then a SKYVAULT origin, or a workspace with a blank origin, allows Private and School;
        // whatever is left gets all three unless the role is 1. The lists are compared in order,
        // so the sequence of the options counts too.
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<int>("role");
        QTest::addColumn<QList<PrivacyIds>>("options");
        const QList<PrivacyIds> school{PrivacyIds::School};
        const QList<PrivacyIds> privateSchool{PrivacyIds::Private, PrivacyIds::School};
        const QList<PrivacyIds> all{PrivacyIds::Private, PrivacyIds::School, PrivacyIds::Public};

        QTest::newRow("library") << "LIBRARY" << QString() << 2 << school;
        QTest::newRow("null module counts as library") << QString() << "SKYVAULT" << 2 << school;
        QTest::newRow("blank module counts as library") << " \t" << QString() << 3 << school;
        // Both the module rule and the origin rule fit this video. The result School alone shows
        // that the module is looked at first.
        QTest::newRow("commonry before the recording rule") << "COMMONRY"
                                                            << "SKYVAULT" << 2 << school;
        QTest::newRow("recording") << "WORKSPACE"
                                   << "SKYVAULT" << 2 << privateSchool;
        // The origin rule does not depend on the module being WORKSPACE.
        QTest::newRow("recording of another module") << "OTHER"
                                                     << "SKYVAULT" << 3 << privateSchool;
        QTest::newRow("workspace without origin") << "WORKSPACE" << QString() << 2 << privateSchool;
        QTest::newRow("workspace with blank origin") << "WORKSPACE"
                                                     << "   " << 2 << privateSchool;
        QTest::newRow("workspace upload") << "WORKSPACE"
                                          << "UPLOAD" << 2 << all;
        QTest::newRow("workspace upload, role 1") << "WORKSPACE"
                                                  << "UPLOAD" << 1 << privateSchool;
        // The comparisons are exact.
        QTest::newRow("lower-case library") << "library" << QString() << 2 << all;
        // "skyvault" is neither the exact origin nor blank, so this counts as an ordinary upload
        // and role 2 gets all three options.
        QTest::newRow("lower-case recording") << "WORKSPACE"
                                              << "skyvault" << 2 << all;
        QTest::newRow("lower-case workspace, role 1") << "workspace" << QString() << 1 << privateSchool;
    }
    void privacyOptions()
    {
        QFETCH(QString, module);
        QFETCH(QString, origin);
        QFETCH(int, role);
        Video video;
        video.SetModule(module);
        video.SetOrigin(origin);
        QTEST(LibrariesServices::EnumeratePrivacyIdOptionsForVideo(video, role), "options");
    }

    // For these calls the test looks at the method and path that arrive at the service, which
    // shows that the arguments ended up in the right place.
    void forwardsReachTheService()
    {
        Bed bed;
        const auto size = Run(bed.libraries.GetWorkspaceSize({}));
        QVERIFY(size);
        QCOMPARE(bed.bed.Requests().last(), QByteArray("GET /v1/workspace/size"));

        const auto shared = Run(bed.libraries.GetSharedResource({}, QStringLiteral("HB1001")));
        QVERIFY(shared);
        QCOMPARE(bed.bed.Requests().last(), QByteArray("POST /v1/videos/HB1001/share"));
        // Shares its path with the call before and differs only in the query: the enum value
        // Public is sent as privacyId=3.
        Run(bed.libraries.SetSharedResource({}, int(PrivacyIds::Public), QStringLiteral("HB1001")));
        QCOMPARE(bed.bed.Requests().last(), QByteArray("POST /v1/videos/HB1001/share?privacyId=3"));

        QVERIFY(!bed.catalogue->programmes.isEmpty());
        // The id comes from the catalogue's own list, so the service knows the programme. The
        // check before it matters because first() must not be called on an empty list.
        const int programme = bed.catalogue->programmes.first().value(QStringLiteral("Id")).toInt();
        QVERIFY(Run(bed.libraries.AddPTVTtemToWorkspace({}, programme)));
        QCOMPARE(bed.bed.Requests().last(), "POST /v1/workspace/videos/" + QByteArray::number(programme));

        // Failures come through as the client raised them.
        bed.bed.Service().Fault(FakeFamily::MainApi, "DELETE", QStringLiteral("/v1/workspace"),
                                FakeFault::Status(500));
        // Written as try and catch because the status code is checked as well as the type of the
        // exception. The QFAIL line is reached only when nothing was thrown.
        try {
            Run(bed.libraries.DeleteWorkspaceItem({}, QStringLiteral("HB1001")));
            QFAIL("a refused deletion must fail");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(500));
        }
    }

    void localStorageFoldersAreOpened()
    {
        const QString user = QStringLiteral("libraries-test@harbourside.example");
        ServiceTestBed bed;
        LibrariesServices libraries(bed.AppSettings(), SignedInToken());
        // The result of the call is not used; what counts is the download folder that must exist
        // on disk afterwards.
        Run(libraries.EnumerateLocalStorageVideos(user));
        QVERIFY(
            QFileInfo(
                QDir(UserFolders::PathOf(user)).filePath(LocalStorageServices::VIDEOS_DOWNLOAD_FOLDER_NAME))
                .isDir());
        // A name no folder can stand for ends the operation quietly.
        Run(libraries.EnumerateLocalStorageVideos(QString()));
        // Covers both calls: neither the real user name nor the empty one leads to a request, as
        // this work is purely local.
        QCOMPARE(bed.Log().Count(), 0);
    }
};

// Provides a main with a QCoreApplication, enough for tests without a window. The moc include
// below it is needed because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_LibrariesServices)
#include "tst_LibrariesServices.moc"

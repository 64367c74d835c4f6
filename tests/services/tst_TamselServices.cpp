// The curriculum service against the local service: the learning-area tree fetched once per
// version and user, its indexing by parent id, the stored file (its bytes, its atomic
// replacement, a corrupt or missing one) and the forwards.
#include "core/UserFolders.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/curriculum/FakeCurriculumEndpoints.h"
#include "foundation/JsonMapper.h"
#include "platform/system/Timing.h"
#include "services/TamselServices.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using TestSupport::Run;

namespace {

// The two routes are counted separately because they tell the story of a call: the version is
// asked for each time, the learning areas only when the stored tree cannot be used.
const QString VERSION_ROUTE = QStringLiteral("/v1/curriculum/version");
const QString AREAS_ROUTE = QStringLiteral("/v1/curriculum/learningareas");
const QUuid HOME_LIBRARY = QUuid::fromString(QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72"));
const QUuid YEAR_5 = QUuid::fromString(QStringLiteral("f3a4b5c6-d7e8-4f9a-8b12-c3d4e5f6a7b8"));

// A user of its own per test, so that no test sees another's stored file.
QString NewUser()
{
    // Id128 writes the id as 32 hexadecimal digits without braces or dashes, which keeps the user
    // name simple.
    return QStringLiteral("curriculum-%1@harbourside.example")
        .arg(QUuid::createUuid().toString(QUuid::Id128));
}

// The one place where the service keeps the tree of a user. Tests read it, fill it beforehand or
// block it to steer what the next call finds.
QString StoredPath(const QString& user)
{
    return QDir(UserFolders::PathOf(user)).filePath(QStringLiteral("Tamsel/LearningAreasDict.json"));
}

// A file that is missing or cannot be opened reads as an empty array, just like an empty file.
// Where the difference matters, check for existence as well.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
// carries on. The macro's bare return is also why the helper returns void. The bytes are flushed
// when the QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// bed must stay the first member, since curriculum and tamsel are initialised from it. The user is
// not bound to the service but passed with each call, so a test can switch users halfway by
// assigning a new name.
struct Bed
{
    ServiceTestBed bed;
    std::shared_ptr<FakeCurriculumEndpoints> curriculum = bed.Endpoints().curriculum;
    TamselServices tamsel{bed.AppSettings(), SignedInToken()};
    QString user = NewUser();

    qsizetype Count(const QString& route)
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, "GET", route);
    }
    CurriculumLearningAreasDictionary Get() { return Run(tamsel.GetLearningAreas({}, user)); }
};

// Builds a readable id whose last group is the number in decimal, padded to twelve places: G(21)
// ends in 000000000021. Decimal digits are valid hexadecimal ones, so the text parses as a QUuid.
QString G(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Distinguishes two kinds of missing parent: a null parentKey leaves the key out altogether, as
// for subjects, while a null parent value writes the key with a JSON null.
QJsonObject Node(const char* parentKey, const QJsonValue& parent, const QJsonValue& id, const char* name)
{
    QJsonObject node{{QStringLiteral("Id"), id}, {QStringLiteral("Name"), QString::fromUtf8(name)}};
    if (parentKey)
        node.insert(QString::fromUtf8(parentKey), parent);
    return node;
}

// A small tree with the awkward cases: a subject without years, a subject without id, two
// subjects sharing an id, an orphan year, a year without subject id, an orphan sub-strand.
QJsonObject Tree(const QString& version)
{
    // Subject 1 appears twice and has years, subject 2 has none, and one subject has a null id
    // that no year can refer to.
    const QJsonArray subjects{Node(nullptr, {}, G(1), "Science"), Node(nullptr, {}, G(2), "Art"),
                              Node(nullptr, {}, QJsonValue::Null, "Nameless"),
                              Node(nullptr, {}, G(1), "Science again")};
    // Years 11 and 14 belong to subject 1. Year 12 points to subject 99, which does not exist, and
    // year 13 has a null subject.
    const QJsonArray years{
        Node("SubjectId", G(1), G(11), "Year 5"), Node("SubjectId", G(99), G(12), "Orphan year"),
        Node("SubjectId", QJsonValue::Null, G(13), "No subject"), Node("SubjectId", G(1), G(14), "Year 6")};
    // The strand of year 14 is listed before that of year 11, so the index has to follow the
    // parent id and not the position in the list.
    const QJsonArray strands{Node("YearId", G(14), G(21), "Earth"), Node("YearId", G(11), G(22), "Life")};
    const QJsonArray subStrands{Node("StrandId", G(22), G(31), "Cells"),
                                Node("StrandId", G(98), G(32), "Lost")};
    return {{QStringLiteral("Version"), version},
            {QStringLiteral("Subjects"), subjects},
            {QStringLiteral("Years"), years},
            {QStringLiteral("Strands"), strands},
            {QStringLiteral("SubStrands"), subStrands}};
}

// Copies nodes out of the answer by position, so the expected file holds the very same objects. An
// index may repeat: {0, 0, 3, 3} gives Year 5 twice, then Year 6 twice.
QJsonArray Pick(const QJsonObject& tree, const char* list, QList<int> indexes)
{
    QJsonArray picked;
    for (int index : indexes)
        picked.append(tree.value(QString::fromUtf8(list)).toArray().at(index));
    return picked;
}

} // namespace

class tst_TamselServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }

    // Follows the whole path of the tree: with no file, a call asks for the version, fetches the
    // areas, indexes them and stores the result; the next call asks only for the version and
    // answers from the file.
    void firstCallFetchesIndexesAndWrites()
    {
        Bed bed;
        QVERIFY(!QFile::exists(StoredPath(bed.user)));
        const auto first = bed.Get();
        // The exact list fixes the order too: the version is requested before the areas, even when
        // there is no stored tree to compare it with.
        QCOMPARE(bed.bed.Requests(),
                 (QByteArrayList{"GET /v1/curriculum/version", "GET /v1/curriculum/learningareas"}));
        QCOMPARE(first.Version, bed.curriculum->Version());
        QCOMPARE(first.Subjects->rowCount(), 3);
        QVERIFY(first.Years.contains(*first.Subjects->Items().first().Id));
        QVERIFY(QFile::exists(StoredPath(bed.user)));

        const auto second = bed.Get();
        QCOMPARE(bed.Count(VERSION_ROUTE), 2);
        // Still one fetch after two calls, so the second result came from what the first one
        // stored.
        QCOMPARE(bed.Count(AREAS_ROUTE), 1);
        QCOMPARE(second.Version, first.Version);
        QCOMPARE(second.Subjects->Items(), first.Subjects->Items());
        QCOMPARE(second.Years.keys(), first.Years.keys());

        // Another user on the same device has a tree of their own.
        bed.user = NewUser();
        // The server's version has not changed, yet the tree is fetched again, because the new
        // user's folder holds no file.
        bed.Get();
        QCOMPARE(bed.Count(AREAS_ROUTE), 2);
    }

    // "Rev-A" in the file and "rEV-a" on the server count as the same version, so the tree is not
    // fetched; "2024.02.2" against "2024.02.1" is a difference and causes a second fetch.
    void versionComparisonIgnoresCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("fetchedAgain");
        QTest::newRow("same") << "2024.02.1"
                              << "2024.02.1" << false;
        QTest::newRow("other letter case") << "Rev-A"
                                           << "rEV-a" << false;
        QTest::newRow("newer") << "2024.02.1"
                               << "2024.02.2" << true;
    }
    void versionComparisonIgnoresCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, server);
        QFETCH(bool, fetchedAgain);
        Bed bed;
        bed.curriculum->SetVersion(stored);
        bed.Get();
        bed.curriculum->SetVersion(server);
        const auto result = bed.Get();
        QCOMPARE(bed.Count(VERSION_ROUTE), 2);
        QCOMPARE(bed.Count(AREAS_ROUTE), fetchedAgain ? 2 : 1);
        // When the versions differ only in letter case, the caller gets the stored spelling,
        // "Rev-A", because the answer is the stored tree and is not updated from the version just
        // received.
        QCOMPARE(result.Version, fetchedAgain ? server : stored);
    }

    // Written without indentation, with exactly these keys: the years under their
    // subject's id, the strands under their year's, the sub-strands under their strand's.
    void storedFileHoldsTheIndexedTree()
    {
        Bed bed;
        const QJsonObject tree = Tree(QStringLiteral("v7"));
        bed.curriculum->SetVersion(QStringLiteral("v7"));
        // The answer is sent indented, while the file is expected in compact form, so the service
        // cannot pass by saving the answer's bytes as they came.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", AREAS_ROUTE,
                                FakeFault::Body(QJsonDocument(tree).toJson(), FakeResponse::JSON_TYPE));
        const auto result = bed.Get();

        // QJsonObject keeps its keys sorted, so the order in which they are listed here has no
        // effect on the bytes compared below.
        const QJsonObject expected{
            {QStringLiteral("Version"), QStringLiteral("v7")},
            {QStringLiteral("Subjects"), tree.value(QStringLiteral("Subjects"))},
            // Both subjects with id 1 take the years of id 1: the list under that key holds
            // each year twice. The orphan year and the year without subject id are left out.
            {QStringLiteral("Years"), QJsonObject{{G(1), Pick(tree, "Years", {0, 0, 3, 3})}}},
            {QStringLiteral("Strands"),
             QJsonObject{{G(11), Pick(tree, "Strands", {1})}, {G(14), Pick(tree, "Strands", {0})}}},
            {QStringLiteral("SubStrands"), QJsonObject{{G(22), Pick(tree, "SubStrands", {0})}}}};
        QCOMPARE(ReadFile(StoredPath(bed.user)), QJsonDocument(expected).toJson(QJsonDocument::Compact));

        // Subjects are not filtered: the one without an id and the second one with id 1 stay in
        // the list, which makes four.
        QCOMPARE(result.Subjects->rowCount(), 4);
        // A subject without years has no entry at all, not an empty list, so code reading the
        // index must allow for a missing key.
        QVERIFY(!result.Years.contains(QUuid::fromString(G(2))));
        QVERIFY(!result.Years.contains(QUuid::fromString(G(99))));
        // Two subjects with id 1 times two years under that id gives four rows.
        QCOMPARE(result.Years.value(QUuid::fromString(G(1)))->rowCount(), 4);
        QCOMPARE(result.SubStrands.keys(), QList<QUuid>{QUuid::fromString(G(22))});
    }

    // The rows fail in different ways: cut off, empty, a bare null, valid JSON with numbers where
    // objects belong, and bytes that are no JSON at all. Two of them begin with a readable
    // version, which must not be enough to accept the file.
    void unreadableFileIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("half a file") << QByteArray(R"({"Version":"2024.02.1","Subjects":[{"Id":)");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("wrong kinds") << QByteArray(R"({"Version":"2024.02.1","Years":[1,2]})");
        QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n");
    }
    void unreadableFileIsRewritten()
    {
        QFETCH(QByteArray, content);
        Bed bed;
        WriteFile(StoredPath(bed.user), content);
        const auto result = bed.Get();
        // One fetch and no exception: a file that cannot be read is treated like a missing one.
        QCOMPARE(bed.Count(AREAS_ROUTE), 1);
        QCOMPARE(result.Subjects->rowCount(), 3);
        // Reading the file back through the mapper shows that the bad content was replaced, and
        // not merely passed over for this call.
        const auto stored =
            JsonMapper::Deserialize<CurriculumLearningAreasDictionary>(ReadFile(StoredPath(bed.user)));
        QCOMPARE(stored.Version, bed.curriculum->Version());
    }

    void restOfTheUserFolderSurvives()
    {
        Bed bed;
        const QDir user(UserFolders::OpenOrCreate(bed.user));
        WriteFile(user.filePath(QStringLiteral("VideosDownload/DownloadsList.txt")), "one\ntwo\n");
        WriteFile(user.filePath(QStringLiteral("VideosUpload/UploadsList.txt")), "up\n");
        bed.Get();
        // The new version forces a second write, this time over an existing file, so replacing is
        // tested as well as creating.
        bed.curriculum->BumpVersion();
        bed.Get();
        QCOMPARE(bed.Count(AREAS_ROUTE), 2);
        QCOMPARE(ReadFile(user.filePath(QStringLiteral("VideosDownload/DownloadsList.txt"))),
                 QByteArray("one\ntwo\n"));
        QCOMPARE(ReadFile(user.filePath(QStringLiteral("VideosUpload/UploadsList.txt"))), QByteArray("up\n"));
        // The file was replaced in one step: nothing but it is left in its folder.
        QCOMPARE(QDir(user.filePath(QStringLiteral("Tamsel"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"LearningAreasDict.json"});
    }

    // A plain file stands where the service needs its folder. It has to give way, or the tree
    // could not be stored; the second call, which fetches nothing more, shows that the stored tree
    // is then used.
    void fileNamedLikeTheFolderIsReplaced()
    {
        Bed bed;
        WriteFile(QDir(UserFolders::OpenOrCreate(bed.user)).filePath(QStringLiteral("Tamsel")),
                  "not a folder");
        bed.Get();
        QVERIFY(QFileInfo(StoredPath(bed.user)).isFile());
        bed.Get();
        QCOMPARE(bed.Count(AREAS_ROUTE), 1);
    }

    // A write that fails leaves the result in memory, and the next call fetches again.
    void failedWriteStillAnswers()
    {
        Bed bed;
        // Makes a folder at the path of the file itself, so the tree cannot be written there.
        QVERIFY(QDir().mkpath(StoredPath(bed.user)));
        QCOMPARE(bed.Get().Subjects->rowCount(), 3);
        QCOMPARE(bed.Get().Subjects->rowCount(), 3);
        // Two calls, two fetches: nothing could be stored, so the second call had no tree to fall
        // back on.
        QCOMPARE(bed.Count(AREAS_ROUTE), 2);
    }

    // Without a version to compare, the stored tree stands; without a stored tree, the tree
    // is fetched.
    void missingVersion_data()
    {
        QTest::addColumn<QByteArray>("versionAnswer");
        QTest::newRow("null answer") << QByteArray("null");
        QTest::newRow("null version") << QByteArray(R"({"Version":null})");
        QTest::newRow("no version key") << QByteArray("{}");
    }
    void missingVersion()
    {
        QFETCH(QByteArray, versionAnswer);
        Bed bed;
        // The tree is stored while the version route still answers normally; only then is the
        // version taken away.
        const auto stored = bed.Get();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", VERSION_ROUTE,
                                FakeFault::Body(versionAnswer, FakeResponse::JSON_TYPE));
        QCOMPARE(bed.Get().Version, stored.Version);
        QCOMPARE(bed.Count(AREAS_ROUTE), 1);

        // The fault on the version route is still in force, so this user has neither a version nor
        // a stored tree and the areas must be fetched.
        bed.user = NewUser();
        QCOMPARE(bed.Get().Subjects->rowCount(), 3);
        QCOMPARE(bed.Count(AREAS_ROUTE), 2);
    }

    void failuresReachTheCallerAndKeepTheFile_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("version") << VERSION_ROUTE;
        QTest::newRow("learning areas") << AREAS_ROUTE;
    }
    void failuresReachTheCallerAndKeepTheFile()
    {
        QFETCH(QString, route);
        Bed bed;
        bed.Get();
        const QByteArray before = ReadFile(StoredPath(bed.user));
        // Without a newer version the stored tree would do, the areas would not be requested, and
        // the fault of the "learning areas" row would never be met.
        bed.curriculum->BumpVersion();
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route, FakeFault::Status(503));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, bed.Get());
        // The file is compared byte for byte, since a failed call must leave the older tree for
        // later use.
        QCOMPARE(ReadFile(StoredPath(bed.user)), before);

        // No tree at all in the answer fails too, and keeps the file.
        bed.bed.Service().ClearFaults();
        // The version still differs from the stored one, because the failed call saved nothing, so
        // this call reaches the areas route. A null answer has status success, hence the different
        // exception type.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", AREAS_ROUTE, FakeFault::JsonNull());
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, bed.Get());
        QCOMPARE(ReadFile(StoredPath(bed.user)), before);
    }

    // Each result is only checked for being there; the point is the route each call ends on. The
    // failure at the end shows that an HTTP error passes through the forward.
    void forwardsReachTheirRoutes()
    {
        Bed bed;
        QVERIFY(Run(bed.tamsel.SearchVideosByLibraryId({}, HOME_LIBRARY, YEAR_5, QUuid(), QUuid(), 1)));
        QVERIFY(Run(bed.tamsel.SearchVideosInCommonry({}, YEAR_5, QUuid(), QUuid(), 1)));
        // Both searches share this route and differ in what fills {library}, so the template
        // counts them together.
        QCOMPARE(bed.Count(QStringLiteral("/v1/curriculum/{library}/years/{year}/videos")), 2);
        QVERIFY(Run(bed.tamsel.GetVideoCountForLibraries({}, HOME_LIBRARY, YEAR_5, QUuid(), QUuid())));
        QCOMPARE(bed.Count(QStringLiteral("/v1/curriculum/{library}/years/{year}/videoCount")), 1);
        QVERIFY(Run(bed.tamsel.GetRecentlyAdded({}, HOME_LIBRARY)));
        QCOMPARE(bed.Count(QStringLiteral("/v1/curriculum/{library}/recently-added")), 1);
        QVERIFY(Run(bed.tamsel.GetRecommendedVideos({}, HOME_LIBRARY)));
        QCOMPARE(bed.Count(QStringLiteral("/v1/curriculum/{library}/recommended-videos")), 1);
        QVERIFY(Run(bed.tamsel.GetVideoLinks({}, QStringLiteral("PX7QK2"))));
        QCOMPARE(bed.Count(QStringLiteral("/v1/curriculum/videos/{trackingCode}/links")), 1);

        bed.bed.Service().Fault(FakeFamily::MainApi, "GET",
                                QStringLiteral("/v1/curriculum/{library}/recently-added"),
                                FakeFault::Status(500));
        QVERIFY_THROWS_EXCEPTION(HttpRequestException, Run(bed.tamsel.GetRecentlyAdded({}, HOME_LIBRARY)));
    }
};

// Needs no display, as it creates only a QCoreApplication. The .moc include must follow the class
// because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(tst_TamselServices)
#include "tst_TamselServices.moc"

// The one call that installs every endpoint family, as the demo service and ServiceTestBed
// use it, and the seed files it reads from the families' folders.
#include "fakeservice/core/FakeSeed.h"
#include "fakeservice/endpoints/FakeEndpoints.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "fakeservice/endpoints/workspace/FakeWorkspaceEndpoints.h"
#include "platform/system/Timing.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Registers the enumeration with Qt's type system so that it can be a column in a test table. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FakeFamily)

namespace {

// Several families refuse with this same text. Rows that expect a different one spell it out.
const QString DENIED = QStringLiteral("Authorization has been denied for this request.");

} // namespace

// Tests that send requests build their own fixture and install the families into it, so each table
// row starts from a new service.
class tst_FakeEndpoints : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests, so the scale is already in force when the first fixture is
    // created.
    void initTestCase() { Timing::SetScale(0.01); }

    // A request without credentials reaches each family's own refusal, not the router's 404.
    void everyFamilyAnswers_data()
    {
        // Several rows share the MainApi host and differ only in path, so a family that was not
        // installed shows up in its own row.
        QTest::addColumn<FakeFamily>("host");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("auth") << FakeFamily::MainApi << QByteArray("GET") << QByteArray("/v1/users/current")
                              << 401 << DENIED;
        QTest::newRow("auth, master customer") << FakeFamily::MasterApi << QByteArray("GET")
                                               << QByteArray("/v1/customers?crmid=1") << 401 << DENIED;
        QTest::newRow("cache directory") << FakeFamily::CacheDirectory << QByteArray("GET")
                                         << QByteArray("/v1/internal/playback/devices") << 401 << DENIED;
        // This family answers 400 where the others answer 401: "home" stands in the place of the
        // customer id and is not a GUID, so the request is refused for its form.
        QTest::newRow("internal") << FakeFamily::InternalApi << QByteArray("GET")
                                  << QByteArray("/v1/customers/home/allocations") << 400
                                  << QStringLiteral("The customer id is not a GUID.");
        QTest::newRow("notifications") << FakeFamily::Notifications << QByteArray("GET")
                                       << QByteArray("/v1/app/notifications") << 401 << DENIED;
        QTest::newRow("playlists") << FakeFamily::MainApi << QByteArray("GET") << QByteArray("/v1/favourites")
                                   << 401 << DENIED;
        QTest::newRow("curriculum") << FakeFamily::MainApi << QByteArray("GET")
                                    << QByteArray("/v1/curriculum/version") << 401 << DENIED;
        // The message differs from the shared one, so this row also shows that the television
        // family itself gave the answer.
        QTest::newRow("television") << FakeFamily::MainApi << QByteArray("GET") << QByteArray("/v1/topics")
                                    << 401 << QStringLiteral("A valid API token is required.");
        QTest::newRow("recorded television") << FakeFamily::MainApi << QByteArray("GET")
                                             << QByteArray("/v1/skyvault/regions") << 401 << DENIED;
        QTest::newRow("catalogue") << FakeFamily::MainApi << QByteArray("GET")
                                   << QByteArray("/v1/workspace/size") << 401 << DENIED;
        QTest::newRow("upload") << FakeFamily::UploadApi << QByteArray("POST") << QByteArray("/v1/upload")
                                << 401 << DENIED;
        QTest::newRow("web player") << FakeFamily::WebPlayer << QByteArray("GET")
                                    << QByteArray("/v2/videos/AB12CD") << 401 << DENIED;
        QTest::newRow("workspace") << FakeFamily::MainApi << QByteArray("GET") << QByteArray("/workspaces/1")
                                   << 401 << DENIED;
    }
    // All families are installed together for every row, so a row also fails if another family's
    // route takes its path and answers differently.
    void everyFamilyAnswers()
    {
        QFETCH(FakeFamily, host);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QString, message);
        FakeServiceFixture fixture;
        FakeEndpoints::InstallAll(fixture.Service());
        const FakeReply reply =
            TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), fixture.Request(host, path), verb));
        QCOMPARE(reply.status, status);
        // A body that is not JSON parses to an empty object, so the message comes out empty and
        // the comparison fails without a crash.
        QCOMPARE(QJsonDocument::fromJson(reply.body).object().value("Message").toString(), message);
    }

    // The handles are the state the routes answer from.
    void handsBackTheFamiliesState()
    {
        FakeServiceFixture fixture;
        const FakeEndpoints endpoints = FakeEndpoints::InstallAll(fixture.Service());
        // The handles are checked here because the block below writes through two of them.
        QVERIFY(endpoints.playlists && endpoints.curriculum && endpoints.television &&
                endpoints.recordedTelevision && endpoints.upload && endpoints.webPlayer);
        QVERIFY(endpoints.catalogue);
        QVERIFY(endpoints.workspace);
        {
            // Held while the test writes to state that the routes also read. The inner block
            // releases it before the first request is sent.
            auto lock = fixture.Service().LockState();
            endpoints.workspace->key = QStringLiteral("changed by the test");
            endpoints.catalogue->allocationInBytes = 12345;
        }
        // Past the key check, which now wants the changed key.
        QNetworkRequest request = fixture.Request(FakeFamily::MainApi, "/workspaces/999999");
        request.setRawHeader("x-workspaces-auth-token", "changed by the test");
        const FakeReply item = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));
        // A 404 that names the item, and not a 401, shows that the key check accepted the changed
        // key and the route went on to look for 999999.
        QCOMPARE(item.status, 404);
        QCOMPARE(QJsonDocument::fromJson(item.body).object().value("Message").toString(),
                 QStringLiteral("No workspace item 999999."));

        request = fixture.Request(FakeFamily::MainApi, "/v1/workspace/size");
        // This route wants a bearer token and not the workspace key. The token is issued directly,
        // so no sign-in request is needed first.
        request.setRawHeader(
            "Authorization",
            "Bearer " + FakeAuth::IssueToken(QStringLiteral("teacher@harbourside.example")).toLatin1());
        const FakeReply size = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));
        QCOMPARE(size.status, 200);
        // The number written through the handle comes back in the reply, so the route reads the
        // shared state at the time of the request and not a copy taken at installation.
        QCOMPARE(QJsonDocument::fromJson(size.body).object().value("AllocationInBytes").toInteger(), 12345);
    }

    // Each family's seed file sits in the family's folder; the files are read in file-name
    // order whatever folder holds them, so "a.json" deep in a subfolder comes before "b.json".
    void readsSeedFilesInSubfolders()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("z/deeper")));
        // The check macros return only from this lambda, but a failure is still recorded against
        // the test. The file closes when the lambda ends, so its content is on disk before the
        // seed is loaded.
        const auto write = [&folder](const QString& path, const QByteArray& json) {
            QFile file(folder.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(json), json.size());
        };
        // The two possible orders disagree on purpose: by full path "b.json" would come before
        // "z/deeper/a.json", while by file name "a.json" is first.
        write(QStringLiteral("z/deeper/a.json"),
              R"({"Users": [{"Username": "first@s.example", "Password": "x"}], "Videos": []})");
        write(QStringLiteral("b.json"), R"({"Users": [{"Username": "second@s.example", "Password": "y"}]})");
        const FakeSchool school = FakeSeed::Load(folder.path());
        // The Users arrays of both files are joined into one list, and the later file does not
        // replace the earlier one.
        QCOMPARE(school.users.size(), 2);
        QCOMPARE(school.users[0].value(QLatin1String("Username")).toString(),
                 QStringLiteral("first@s.example"));
        QCOMPARE(school.users[1].value(QLatin1String("Username")).toString(),
                 QStringLiteral("second@s.example"));
        // The section is an empty array and still has to be listed, so its key alone makes it
        // present.
        QVERIFY(school.sections.contains(QStringLiteral("Videos")));
    }

    // The source tree's seed: the school beside the families' own sections.
    void defaultSeedHasEveryFamilysSection()
    {
        const FakeSchool school = FakeSeed::Load(FakeSeed::DefaultFolder());
        QVERIFY(!school.school.isEmpty());
        QVERIFY(!school.users.isEmpty());
        // Checks only that each section exists, not that it holds anything. The name doubles as
        // the failure message, so a failed run says which section is absent. A family that gains a
        // section needs its name added here.
        for (const char* section : {"GuestSchools", "CacheDevices", "Catalogue", "Curriculum",
                                    "QuotaAllocations", "Notifications", "Playlists", "RecordedTelevision",
                                    "TelevisionCatalogue", "UploadApi", "WebPlayer", "WorkspaceEndpoint"})
            QVERIFY2(school.sections.contains(QLatin1String(section)), section);
    }
};

// Creates a QCoreApplication, which provides the event loop without needing a display; nothing
// here opens a window.
QTEST_GUILESS_MAIN(tst_FakeEndpoints)
#include "tst_FakeEndpoints.moc"

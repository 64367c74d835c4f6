// The offline storage against real folders and the local service's media files: the
// listing (tidying the downloads list, reattaching running downloads, telling failed ones
// from finished ones, newest first), the search, deletion, the download of a video with
// its two metadata writes and its end handling (success, failure and the restart), the
// progress sums, the size estimate, and the faults it refuses or undoes.
#include "core/Config.h"
#include "core/Settings.h"
#include "core/UserFolders.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/cachedirectory/FakeCacheDirectoryEndpoints.h"
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "fakeservice/peers/FakeCacheDevice.h"
#include "foundation/JsonMapper.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/storage/LocalSettings.h"
#include "platform/system/Errors.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "platform/transfer/NetworkConditions.h"
#include "records/LocalVideo.h"
#include "records/SearchLocalVideo.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerThumbnail.h"
#include "records/WebPlayerVideo.h"
#include "services/LocalCacheService.h"
#include "services/LocalStorageServices.h"
#include "services/SearchServices.h"
#include "services/WebPlayerServices.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

namespace {

using namespace TestFiles;

// Every storage service in these tests is built for this name, and Downloads() resolves the same
// name. Both must stay alike, or the helpers would prepare and check a folder the service never
// looks at.
const QString USER = QStringLiteral("pupil@harbourside.example");

// Only the user's folder is opened or created here; the VideosDownload part is merely appended to
// the path. After init() has removed it, a test has to make it again, with mkpath or
// WriteFinished, or leave that to the service.
QString Downloads()
{
    return QDir(UserFolders::OpenOrCreate(USER)).filePath(QStringLiteral("VideosDownload"));
}

// The list holds one video id per line, each ended by a carriage return and a line feed. The tests
// compare it byte for byte, so the line ending is part of what they check.
QString ListPath()
{
    return QDir(Downloads()).filePath(QStringLiteral("DownloadsList.txt"));
}

// One spelling of the id serves as folder name, list line and transfer group, and that is how the
// three are matched to each other. The braces QUuid would add by default are left out:
// {c0000000-0000-4000-8000-000000000000} becomes c0000000-0000-4000-8000-000000000000.
QString IdText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// Builds a chapter that offers 720p alone, the resolution the tests ask for. The checksum is
// derived from the id, so chapter "second" carries "c-second", the key under which the alternative
// server holds its copy.
std::shared_ptr<WebPlayerChapter> Chapter(const QString& id, const QString& title, const QString& url)
{
    auto resolution = std::make_shared<WebPlayerResolution>();
    resolution->SetUrl(url);
    resolution->SetAvailable(true);
    resolution->SetPlaybackResolution(PlaybackResolutions::_720p);
    auto resolutions = std::make_shared<WebPlayerResolutions>();
    resolutions->Set_720p(resolution);
    auto chapter = std::make_shared<WebPlayerChapter>();
    chapter->SetId(id);
    chapter->SetTitle(title);
    chapter->SetChecksum(QStringLiteral("c-") + id);
    chapter->SetResolutions(resolutions);
    return chapter;
}

// Two arguments can leave a part out altogether: a null id leaves the video without an id, and a
// null thumbnail address leaves it without a thumbnail object. The tracking code comes from the
// title, so "Cached" gives "HB-Cached".
std::shared_ptr<WebPlayerVideo> WebVideo(const QUuid& id, const QString& title,
                                      QList<std::shared_ptr<WebPlayerChapter>> chapters, const QString& thumbUrl = {})
{
    auto video = std::make_shared<WebPlayerVideo>();
    if (!id.isNull())
        video->SetId(id);
    video->SetTitle(title);
    video->SetTrackingCode(QStringLiteral("HB-") + title);
    video->SetChapters(std::move(chapters));
    // The test is for null and not for empty, so an empty but non-null address would still attach
    // a thumbnail.
    if (!thumbUrl.isNull()) {
        auto thumbnail = std::make_shared<WebPlayerThumbnail>();
        thumbnail->SetSmallThumbUrl(thumbUrl);
        video->SetWebPlayerThumbnail(thumbnail);
    }
    return video;
}

// A finished download's folder as the download leaves it.
void WriteFinished(const QUuid& id, const QString& title, const QString& description,
                   const QString& chapterTitle = QStringLiteral("Part one"))
{
    const QDir downloads(Downloads());
    // A failing QVERIFY returns from this helper alone. The calling test is marked as failed but
    // carries on with its next statement.
    QVERIFY(downloads.mkpath(IdText(id)));
    const auto video = WebVideo(id, title, {Chapter(QStringLiteral("ch1"), chapterTitle, QStringLiteral("/x"))});
    video->SetDescription(description);
    const LocalVideo local(*video, PlaybackResolutions::_720p, false, false);
    // Only the metadata is written, with no chapter file beside it. That is enough for the listing
    // and the search; tests that compare media bytes run a real download instead. Whether the
    // video then counts as finished or running depends on the list line and the transfer a test
    // adds.
    QVERIFY(WriteAll(downloads.filePath(IdText(id) + QStringLiteral("/Video.json")), JsonMapper::Serialize(local)));
}

// Keeps the order of the input, so a comparison with an expected list checks the sorting as well
// as the content.
QStringList Titles(const QList<std::shared_ptr<LocalVideo>>& videos)
{
    QStringList titles;
    for (const auto& video : videos)
        titles.append(video->Title());
    return titles;
}

// A transfer frozen at one progress reading, for checking the progress sum without any network.
// Pausing, resuming and cancelling do nothing, so the reading given at construction stays as it
// is.
class FakeTransfer : public IDownloadOperation
{
public:
    FakeTransfer(BackgroundTransferStatus status, quint64 received, quint64 total)
    {
        // The structure takes the received bytes, the total and then the status, whereas the
        // constructor takes the status first.
        _progress = {received, total, status};
    }
    BackgroundDownloadProgress Progress() const override { return _progress; }
    QUrl RequestedUri() const override { return {}; }
    QString ResultFile() const override { return {}; }
    BackgroundTransferCostPolicy CostPolicy() const override { return BackgroundTransferCostPolicy::Default; }
    void Pause() override {}
    void Resume() override {}
    void Cancel() override {}

private:
    BackgroundDownloadProgress _progress;
};

using Transfers = QList<std::shared_ptr<IDownloadOperation>>;

// The school's cache device and a video's alternative server beside an HTTPS service whose
// media stay plain, with a signed-in teacher whose master token reaches the cache directory.
struct CacheBed
{
    // The order of these members matters, because C++ initialises them as declared and destroys
    // them in reverse. The settings need the container, the container needs the folder's path, and
    // the device needs the certificate material of the running service. The fixture therefore
    // comes first and goes last.
    FakeServiceFixture fixture{FakeServiceOptions{true, {FakeFamily::WebPlayer}}};
    QTemporaryDir folder;
    LocalSettings container{folder.filePath(QStringLiteral("settings.json"))};
    Settings settings{container, std::make_shared<InMemoryProtectedStore>(), [] { return QStringLiteral("AU"); }};
    FakeCacheDevice device{fixture.Service().Tls()};
    FakeAlternativeServer alternative;

    // Sets up the whole chain a cached download needs: the directory endpoints, the alternative
    // server entered in the deployment, and a cached login whose customer matches the device's. It
    // must be complete before a LocalCacheService is built on these settings.
    CacheBed()
    {
        FakeCacheDirectoryEndpoints::Install(fixture.Service());
        alternative.Start();
        QJsonObject deployment = fixture.Service().DeploymentConfig();
        alternative.AddTo(deployment);
        // A constructor has no result to return and a QVERIFY here would only leave the
        // constructor, so a refused deployment ends the whole run instead of letting the test go
        // on with the wrong addresses.
        if (!Config::LoadDeployment(deployment))
            qFatal("Config did not take the local service's deployment");
        auto user = std::make_shared<OnlineUser>();
        user->SetUsername(QStringLiteral("teacher@harbourside.example"));
        user->SetMasterAuthToken(
            FakeAuth::IssueMasterToken({FakeAuth::Kind::User, QStringLiteral("teacher@harbourside.example")}));
        // The customer is the one the fake device belongs to, so that the teacher's directory
        // look-up and the device speak of the same school.
        user->SetMasterCustomerId(FakeCacheDevice::HARBOURSIDE_CUSTOMER.toULongLong());
        LoginToken token;
        token.access_token = FakeAuth::IssueToken(QStringLiteral("teacher@harbourside.example"));
        settings.SetCachedUserLoginDetail(UserLoginDetail{user, token});
        // The downloader trusts no run-made authority: the device answers on its plain address.
        device.SetPing(FakeCacheDevice::Address::Secure, FakeCacheDevice::Ping::Silent());
        // Started only after the secure address has been silenced, so no request can meet it in
        // another state.
        device.Start();
    }
    // The configuration is loaded through a static call and would outlive this object. Loading an
    // empty deployment takes the addresses of the servers being stopped out of it.
    ~CacheBed() { Config::LoadDeployment(QJsonObject{}); }

    // Serves the bytes under a name the test chooses and returns the full address. The same
    // address goes into the chapter and serves as the key under which the cache device holds its
    // copy.
    QString Online(const QString& name, const QByteArray& bytes)
    {
        fixture.Service().ServeBytes(FakeFamily::WebPlayer, QStringLiteral("/media/") + name, bytes, "video/mp4");
        return fixture.Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") + name;
    }
};

} // namespace

// Lets the alias be used as a test data column, which is stored in a QVariant. The macro
// specialises a Qt template and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Transfers)

class TestLocalStorageServices : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServiceFixture> _fixture;
    // Holds the files behind the served addresses. It lives as long as the test object, so an
    // address given out by one test still has its file while a leftover transfer reads it.
    QTemporaryDir _served;
    // Counts up over the whole run and is not reset by init(), so no two served files share a
    // path. A fault set on one path cannot strike another test's file.
    int _files = 0;

    // Valid only between initTestCase() and cleanupTestCase(), since the fixture pointer is empty
    // before and after.
    FakeService& Service() { return _fixture->Service(); }

    // Serves the bytes at a path of their own; the address.
    QString Serve(const QByteArray& bytes, QString* urlPath = nullptr)
    {
        // The first call writes a file named 1 and serves it at /media/offline-1.mp4, the second
        // uses 2, and so on. The path without the host goes to urlPath, because faults are set by
        // path while downloads need the full address.
        const int n = ++_files;
        const QString path = QStringLiteral("/media/offline-%1.mp4").arg(n);
        const QString file = _served.filePath(QString::number(n));
        WriteAll(file, bytes);
        Service().ServeFile(FakeFamily::WebPlayer, path, file);
        if (urlPath)
            *urlPath = path;
        return Service().BaseUrl(FakeFamily::WebPlayer) + path;
    }

    // A download of the video's group that is still running (held by a slow answer).
    std::shared_ptr<DownloadOperation> RunningTransfer(const QUuid& id)
    {
        QString urlPath;
        const QString address = Serve(RandomBytes(4000000, 1), &urlPath);
        // The fault is set before the transfer is created, so that the very first answer is
        // already slowed and the download cannot end before the test has looked at it.
        Service().MediaFault(FakeFamily::WebPlayer, urlPath, FakeMediaFileFault::RateLimit(200000));
        // The target lies beside the video folders and not inside one, so a test can check that a
        // video's folder is removed without this transfer's file being in it.
        const QString file = QDir(Downloads()).filePath(QStringLiteral("running-") + IdText(id));
        WriteAll(file, {});
        BackgroundDownloader downloader;
        // The group has to be set before CreateDownload, since the downloader passes it on to the
        // operation it makes. The group is the video's id, and through it a listing finds the
        // transfer again.
        downloader.SetTransferGroup(IdText(id));
        auto operation = downloader.CreateDownload(QUrl(address), file);
        // The result is not awaited: the helper returns while the transfer is still going on.
        operation->StartAsync();
        return operation;
    }

    // Runs the coroutine to its end, so a test can treat the listing as an ordinary call.
    static QList<std::shared_ptr<LocalVideo>> Enumerate(LocalStorageServices& storage)
    {
        return TestSupport::Run(storage.EnumerateVideos());
    }

    // An error also counts as an end, because a failed download stays marked as being downloaded;
    // waiting for that mark alone would run into the 30 seconds. The macro keeps the event loop
    // turning, which the transfers need. Callers have to check afterwards which of the two ends it
    // was.
    static void WaitForEnd(const std::shared_ptr<LocalVideo>& video)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!video->IsBeingDownloaded() || video->IsInError(), 30000);
    }

private slots:
    // One service is shared by all tests, as starting it for each would be slow. The network
    // conditions are overridden so that the results do not depend on the connection of the machine
    // running the tests.
    void initTestCase()
    {
        _fixture = std::make_unique<FakeServiceFixture>();
        NetworkConditions::Instance().Override(true, false);
    }

    // Runs before every test function and again before every data row, so each starts with no
    // faults, an empty request log and no downloads folder or list. Transfers are not stopped
    // here; a test that leaves a slow one running cancels it itself.
    void init()
    {
        Service().ClearFaults();
        Service().Log().Clear();
        QDir(Downloads()).removeRecursively();
    }

    void cleanupTestCase() { _fixture.reset(); }

    // Sets five kinds of leftovers side by side: a finished video, a folder without metadata, one
    // with broken metadata, one whose metadata cannot be opened, and a list with useless lines.
    // One listing has to sort them all out.
    void listingTidiesTheListAndTheFolders()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid ended = QUuid::createUuid();
        WriteFinished(ended, QStringLiteral("Ended"), QStringLiteral("done"));
        const QDir downloads(Downloads());
        QVERIFY(downloads.mkpath(QStringLiteral("no-metadata")));
        QVERIFY(downloads.mkpath(QStringLiteral("broken")));
        // The text breaks off after the key, so it can be read but not parsed. That is what
        // separates this folder, which is removed, from the unreadable one, which is kept.
        QVERIFY(WriteAll(downloads.filePath(QStringLiteral("broken/Video.json")), "{\"Title\": "));
        // A metadata file that cannot be read this time (here: a folder in its place).
        QVERIFY(downloads.mkpath(QStringLiteral("unreadable/Video.json")));
        // Four lines, none of which should survive: one of spaces, the id of a video with no
        // transfer left, an empty one, and one that is not an id. The file is expected to remain
        // with no bytes in it.
        QVERIFY(WriteAll(ListPath(), "   \r\n" + IdText(ended).toUtf8() + "\r\n\r\nnot-an-id\r\n"));

        const auto videos = Enumerate(storage);

        QCOMPARE(Titles(videos), QStringList{QStringLiteral("Ended")});
        QVERIFY(!videos.first()->IsBeingDownloaded());
        QCOMPARE(ReadAll(ListPath()), QByteArray());
        QVERIFY(!downloads.exists(QStringLiteral("no-metadata")));
        QVERIFY(!downloads.exists(QStringLiteral("broken")));
        // Passed over, never deleted: the user's download may be in it.
        QVERIFY(downloads.exists(QStringLiteral("unreadable")));
    }

    // With a list line and a live transfer but no Video.json there is nothing to show the user, so
    // the listing has to clear away all three traces: the transfer, the folder and the line.
    void aRunningDownloadWithoutMetadataIsCancelledAndRemoved()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid id = QUuid::createUuid();
        QVERIFY(QDir(Downloads()).mkpath(IdText(id)));
        const auto operation = RunningTransfer(id);
        QVERIFY(WriteAll(ListPath(), IdText(id).toUtf8() + "\r\n"));

        QVERIFY(Enumerate(storage).isEmpty());

        // Compared at once, without waiting: the transfer has to be cancelled by the time the
        // listing returns, or it would go on loading for a video that no longer exists.
        QCOMPARE(operation->Progress().Status, BackgroundTransferStatus::Canceled);
        QVERIFY(!QDir(Downloads()).exists(IdText(id)));
        QCOMPARE(ReadAll(ListPath()), QByteArray());
    }

    // The metadata is the same as for a finished video. What makes this one a running download is
    // the list line together with a live transfer in the group of the same id.
    void aRunningDownloadIsReattached()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid id = QUuid::createUuid();
        WriteFinished(id, QStringLiteral("Running"), QString());
        const auto operation = RunningTransfer(id);
        QVERIFY(WriteAll(ListPath(), IdText(id).toUtf8() + "\r\n"));

        const auto videos = Enumerate(storage);
        QCOMPARE(Titles(videos), QStringList{QStringLiteral("Running")});
        const auto video = videos.first();
        QVERIFY(video->IsBeingDownloaded());
        QVERIFY(video->CancelTokenSource());
        QCOMPARE(video->DownloadOperationsAndProgress()->size(), 1);
        // Progress is reported only once bytes have arrived, so this waits for it instead of
        // comparing straight after the listing.
        QTRY_VERIFY(video->DownloadProgress() > 0.0);
        QCOMPARE(ReadAll(ListPath()), IdText(id).toUtf8() + "\r\n");
        // Cancelling the record cancels its transfers.
        video->CancelDownload();
        // The cancelled state may reach the operation a little later than the call on the record,
        // hence the retrying comparison.
        QTRY_COMPARE(operation->Progress().Status, BackgroundTransferStatus::Canceled);
    }

    void newestFolderFirst()
    {
        LocalStorageServices storage(USER, nullptr);
        // Made in this order: Monday, Tuesday, Wednesday; their ids sort otherwise.
        WriteFinished(QUuid::fromString(QStringLiteral("c0000000-0000-4000-8000-000000000000")), QStringLiteral("Monday"), {});
        // The pause gives the folders different times; made within the same tick they could not be
        // put in order. The ids are chosen so that sorting by them fails too: upwards gives
        // Tuesday, Wednesday, Monday, and downwards Monday, Wednesday, Tuesday.
        QThread::msleep(20);
        WriteFinished(QUuid::fromString(QStringLiteral("a0000000-0000-4000-8000-000000000000")), QStringLiteral("Tuesday"), {});
        QThread::msleep(20);
        WriteFinished(QUuid::fromString(QStringLiteral("b0000000-0000-4000-8000-000000000000")), QStringLiteral("Wednesday"), {});
        QCOMPARE(Titles(Enumerate(storage)),
                 (QStringList{QStringLiteral("Wednesday"), QStringLiteral("Tuesday"), QStringLiteral("Monday")}));
    }

    // Each row names a query and the titles it should find among the three videos that search()
    // creates: "Planets", an untitled one with a volcano chapter, and one still being downloaded.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // The word stands only in the description of "Planets", so this row checks the description
        // as well as the letter case.
        QTest::newRow("capitals find lower case") << QStringLiteral("SOLAR") << QStringList{QStringLiteral("Planets")};
        QTest::newRow("chapter title of an untitled video") << QStringLiteral("volcano") << QStringList{QString()};
        // The word occurs in both the title and the description of the running video, so nothing
        // but its state can keep it out of the result.
        QTest::newRow("a video being downloaded is never found") << QStringLiteral("downloading") << QStringList{};
        QTest::newRow("nothing") << QStringLiteral("zebra") << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        LocalStorageServices storage(USER, nullptr);
        WriteFinished(QUuid::createUuid(), QStringLiteral("Planets"), QStringLiteral("the solar system"));
        WriteFinished(QUuid::createUuid(), QString(), QString(), QStringLiteral("Volcano eruptions"));
        const QUuid running = QUuid::createUuid();
        WriteFinished(running, QStringLiteral("Still downloading"), QStringLiteral("downloading"));
        // The returned operation is not kept. The test counts on the transfer going on without it
        // and being found again through its group.
        RunningTransfer(running);
        QVERIFY(WriteAll(ListPath(), IdText(running).toUtf8() + "\r\n"));

        const auto hits = TestSupport::Run(storage.Search(query));
        QStringList titles;
        for (const auto& hit : hits)
            titles.append(hit->Title());
        QCOMPARE(titles, found);
        if (!hits.isEmpty() && QByteArray(QTest::currentDataTag()).startsWith("capitals")) {
            // The hit carries the query in lower case, not as typed: "SOLAR" comes back as
            // "solar".
            QCOMPARE(hits.first()->SearchText(), QStringLiteral("solar"));
        }
        // The search service's offline search is this one.
        QTemporaryDir folder;
        LocalSettings container{folder.filePath(QStringLiteral("settings.json"))};
        Settings settings{container, std::make_shared<InMemoryProtectedStore>(), [] { return QStringLiteral("AU"); }};
        const SearchServices searchServices(settings, LoginToken{});
        QStringList forwarded;
        // Goes through SearchServices with the same storage object, and must give the same titles
        // in the same order as the direct call.
        for (const auto& hit : TestSupport::Run(searchServices.SearchLocalStorage(storage, query)))
            forwarded.append(hit->Title());
        QCOMPARE(forwarded, found);
        // init() removes folders but stops no transfers, so the slow one is cancelled here before
        // the next row begins. Finished videos have no token source and are passed over.
        for (const auto& video : Enumerate(storage))
            if (video->CancelTokenSource())
                video->CancelDownload();
    }

    // Checks the folder and the list separately, since deleting has to deal with a video that has
    // a folder but no line as well as with one that has both.
    void deleteVideo()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid listed = QUuid::createUuid();
        const QUuid unlisted = QUuid::createUuid();
        WriteFinished(listed, QStringLiteral("Listed"), {});
        WriteFinished(unlisted, QStringLiteral("Unlisted"), {});
        // The same id stands in the list twice, to show how many lines one deletion takes out.
        const QByteArray list = IdText(listed).toUtf8() + "\r\n" + IdText(listed).toUtf8() + "\r\n";
        QVERIFY(WriteAll(ListPath(), list));

        // The video has no line, so its folder goes while the list keeps its exact bytes.
        TestSupport::Run(storage.DeleteVideo(unlisted));
        QVERIFY(!QDir(Downloads()).exists(IdText(unlisted)));
        QCOMPARE(ReadAll(ListPath()), list);

        TestSupport::Run(storage.DeleteVideo(listed));
        QVERIFY(!QDir(Downloads()).exists(IdText(listed)));
        // One of the two equal lines is left: a deletion removes a single line, not every match.
        QCOMPARE(ReadAll(ListPath()), IdText(listed).toUtf8() + "\r\n");

        // The empty id names the downloads folder itself: nothing happens.
        TestSupport::Run(storage.DeleteVideo(QUuid()));
        QVERIFY(QFileInfo(Downloads()).isDir());
        QCOMPARE(ReadAll(ListPath()), IdText(listed).toUtf8() + "\r\n");
    }

    // The answer rests on the video's folder alone. An empty folder, without metadata or a list
    // line, is enough for yes.
    void isAlreadyBeingDownloadedOrDownloaded()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid id = QUuid::createUuid();
        const auto video = WebVideo(id, QStringLiteral("Any"), {});
        QVERIFY(!TestSupport::Run(storage.IsAlreadyBeingDownloadedOrDownloaded(video)));
        QVERIFY(QDir(Downloads()).mkpath(IdText(id)));
        QVERIFY(TestSupport::Run(storage.IsAlreadyBeingDownloadedOrDownloaded(video)));
        // By now the downloads folder exists, and a missing id would lead to that very folder. The
        // answer still has to be no, without an exception.
        QVERIFY(!TestSupport::Run(storage.IsAlreadyBeingDownloadedOrDownloaded(WebVideo(QUuid(), QStringLiteral("No id"), {}))));
    }

    // Each row gives the transfers, the progress the record already shows, and the progress
    // expected afterwards. The result is the mean of the transfers' own fractions, and it replaces
    // the old value only if it is higher.
    void progress_data()
    {
        QTest::addColumn<Transfers>("transfers");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        const auto completed = std::make_shared<FakeTransfer>(BackgroundTransferStatus::Completed, 10, 10);
        // The thumbnail counts as 1 and the chapter as 25/100, so the result is (1 + 0.25) / 2 =
        // 0.625.
        QTest::newRow("thumbnail done, chapter at a quarter")
            << Transfers{completed, std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running, 25, 100)} << 0.0
            << 0.625;
        // A total of zero must count as no progress and not be divided by: (1 + 0) / 2 = 0.5.
        QTest::newRow("chapter size not yet known")
            << Transfers{completed, std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running, 0, 0)} << 0.0 << 0.5;
        // The same transfers as in the first row give 0.625, but the record already shows 0.75 and
        // keeps it.
        QTest::newRow("never goes back")
            << Transfers{completed, std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running, 25, 100)} << 0.75
            << 0.75;
        // The fractions are 1/2 and 1000/4000, so the result is (0.5 + 0.25) / 2 = 0.375. Adding
        // up bytes would give 1001/4002, about 0.25. The paused transfer counts like the running
        // one.
        QTest::newRow("every transfer weighs the same")
            << Transfers{std::make_shared<FakeTransfer>(BackgroundTransferStatus::Running, 1, 2),
                         std::make_shared<FakeTransfer>(BackgroundTransferStatus::PausedByApplication, 1000, 4000)}
            << 0.0 << 0.375;
    }

    void progress()
    {
        QFETCH(Transfers, transfers);
        QFETCH(double, before);
        QFETCH(double, after);
        LocalVideo video;
        video.SetDownloadProgress(before);
        LocalStorageServices::HandleDownloadProgress(video, int(transfers.size()), transfers);
        QCOMPARE(video.DownloadProgress(), after);
    }

    // Covers the sum, the cancelled case and the two kinds of failure. Each file is 1048576 bytes
    // long, so a wrong result shows which file was left out or counted twice.
    void computeDownloadSize()
    {
        const QString thumb = Serve(RandomBytes(1048576, 2));
        const QList chapters{Chapter(QStringLiteral("a"), {}, Serve(RandomBytes(1048576, 3))),
                             Chapter(QStringLiteral("b"), {}, Serve(RandomBytes(1048576, 4)))};
        // One thumbnail and two chapters: 3 x 1048576 = 3145728.
        QCOMPARE(TestSupport::Run(LocalStorageServices::ComputeDownloadSize({}, thumb, chapters, PlaybackResolutions::_720p)),
                 qint64(3145728));
        // Only the first five bytes of each file are asked for. The full size therefore has to
        // come from what the answer says about the file, not from the length of the body received.
        for (const FakeRequest& request : Service().Log().Entries(FakeFamily::WebPlayer))
            QCOMPARE(request.Header("Range"), QByteArray("bytes=0-4"));

        Service().Log().Clear();
        CancellationTokenSource cancelled;
        cancelled.Cancel();
        // A token cancelled beforehand gives 0 rather than an exception, and the empty log below
        // shows that no request was sent.
        QCOMPARE(TestSupport::Run(LocalStorageServices::ComputeDownloadSize(cancelled.Token(), thumb, chapters,
                                                                            PlaybackResolutions::_720p)),
                 qint64(0));
        QCOMPARE(Service().Log().Count(), 0);
        // The thumbnail's failures are ignored; a chapter's reach the caller.
        QCOMPARE(TestSupport::Run(LocalStorageServices::ComputeDownloadSize(
                     {}, QStringLiteral("http://127.0.0.1:1/none"), chapters, PlaybackResolutions::_720p)),
                 qint64(2097152));
        // No thumbnail address is passed here, so the exception can only come from the chapter.
        QVERIFY_THROWS_EXCEPTION(
            HttpRequestException,
            TestSupport::Run(LocalStorageServices::ComputeDownloadSize(
                {}, {}, {Chapter(QStringLiteral("c"), {}, QStringLiteral("http://127.0.0.1:1/none"))},
                PlaybackResolutions::_720p)));
    }

    // Follows one download from the call to the next listing. The checks before WaitForEnd() look
    // at the state the call leaves behind while the transfers are running, those after it at the
    // state left by the end handling.
    void downloadsAVideo()
    {
        LocalStorageServices storage(USER, nullptr);
        const QByteArray thumb = RandomBytes(20000, 5);
        const QByteArray first = RandomBytes(700000, 6);
        const QByteArray second = RandomBytes(500000, 7);
        const QUuid id = QUuid::createUuid();
        const auto source = WebVideo(id, QStringLiteral("Rivers"),
                                  {Chapter(QStringLiteral("ch-1"), QStringLiteral("Source"), Serve(first)),
                                   Chapter(QStringLiteral("ch-2"), QStringLiteral("Mouth"), Serve(second))},
                                  Serve(thumb));
        // Both the cache service and the web player service are null, which works because the last
        // argument switches off the look-ups that would need them. The call returns once the
        // transfers have been set up, not when they have finished.
        const auto record = TestSupport::Run(storage.DownloadVideo(nullptr, source, BackgroundTransferCostPolicy::Default,
                                                                   true, PlaybackResolutions::_720p, false));
        QVERIFY(record->IsBeingDownloaded());
        QVERIFY(record->ShowLicence());
        // One thumbnail and two chapters make three transfers.
        QCOMPARE(record->DownloadOperationsAndProgress()->size(), 3);
        const QString folder = QDir(Downloads()).filePath(IdText(id));
        // The thumbnail is the first transfer; the chapters follow in order.
        QCOMPARE(record->DownloadOperationsAndProgress()->at(0).Operation->ResultFile(),
                 QDir(folder).filePath(QStringLiteral("Thumbnail")));
        QCOMPARE(ReadAll(ListPath()), IdText(id).toUtf8() + "\r\n");
        // The second write: the chapters point at their files.
        const auto stored = JsonMapper::Deserialize<std::shared_ptr<LocalVideo>>(ReadAll(QDir(folder).filePath(QStringLiteral("Video.json"))));
        // The source offered 720p, yet the stored record has the local path under 480p. Each
        // chapter's file is named by its chapter id, with no extension.
        QCOMPARE(stored->Chapters().at(1)->Resolutions()->_480p()->Url(), QDir(folder).filePath(QStringLiteral("ch-2")));
        QCOMPARE(stored->WebPlayerThumbnail()->SmallThumbUrl(), QDir(folder).filePath(QStringLiteral("Thumbnail")));

        WaitForEnd(record);
        QVERIFY(!record->IsInError());
        // The end handling puts the record back to rest: progress returns to 0 instead of staying
        // at 1, and the transfers and the token source are let go. The list line is not part of
        // this; the next listing removes it.
        QCOMPARE(record->DownloadProgress(), 0.0);
        QVERIFY(!record->DownloadOperationsAndProgress());
        QVERIFY(!record->CancelTokenSource());
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("ch-1"))), first);
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("ch-2"))), second);
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("Thumbnail"))), thumb);

        // The next listing finds it finished and drops its line.
        const auto videos = Enumerate(storage);
        QCOMPARE(Titles(videos), QStringList{QStringLiteral("Rivers")});
        QVERIFY(!videos.first()->IsBeingDownloaded());
        QCOMPARE(ReadAll(ListPath()), QByteArray());
    }

    // The thumbnail is optional and takes no empty place in the transfers: the first chapter moves
    // up to index 0, the record has no thumbnail object, and no Thumbnail file is made.
    void aVideoWithoutThumbnailStartsWithItsFirstChapter()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid id = QUuid::createUuid();
        const auto source = WebVideo(id, QStringLiteral("Plain"), {Chapter(QStringLiteral("only"), {}, Serve(RandomBytes(1000, 8)))});
        const auto record = TestSupport::Run(storage.DownloadVideo(nullptr, source, BackgroundTransferCostPolicy::Default,
                                                                   false, PlaybackResolutions::_720p, false));
        QCOMPARE(record->DownloadOperationsAndProgress()->size(), 1);
        QVERIFY(record->DownloadOperationsAndProgress()->at(0).Operation->ResultFile().endsWith(QStringLiteral("/only")));
        QVERIFY(!record->WebPlayerThumbnail());
        WaitForEnd(record);
        QVERIFY(!QFileInfo::exists(QDir(Downloads()).filePath(IdText(id) + QStringLiteral("/Thumbnail"))));
    }

    // One chapter succeeds and the other gets a server error. The whole record then counts as
    // failed, and resuming it has to load both again under the same file names.
    void aFailedChapterIsInErrorAndRestartsIntoTheSameFiles()
    {
        LocalStorageServices storage(USER, nullptr);
        const QByteArray first = RandomBytes(300000, 9);
        const QByteArray second = RandomBytes(300000, 10);
        QString failingPath;
        const QString failing = Serve(second, &failingPath);
        // The fault is not cleared before the restart below. The test counts on the 500 having
        // been used up by the first attempt, so that the second one gets the file.
        Service().MediaFault(FakeFamily::WebPlayer, failingPath, FakeMediaFileFault::Status(500));
        const QUuid id = QUuid::createUuid();
        const auto source = WebVideo(id, QStringLiteral("Glaciers"),
                                  {Chapter(QStringLiteral("one"), {}, Serve(first)), Chapter(QStringLiteral("two"), {}, failing)});
        const auto record = TestSupport::Run(storage.DownloadVideo(nullptr, source, BackgroundTransferCostPolicy::Default,
                                                                   false, PlaybackResolutions::_720p, false));
        QTRY_VERIFY_WITH_TIMEOUT(record->IsInError(), 20000);
        // A failed download is in error, paused and still being downloaded, all at once. The
        // restart function set on the record is what the later ResumeDownload() call relies on.
        QVERIFY(record->IsPaused());
        QVERIFY(record->IsBeingDownloaded());
        QVERIFY(record->RestartErrorDownloadFunction());

        // A listing in the meantime shows the failure, not a finished video.
        LocalStorageServices later(USER, nullptr);
        const auto listed = Enumerate(later);
        QCOMPARE(Titles(listed), QStringList{QStringLiteral("Glaciers")});
        QVERIFY(listed.first()->IsBeingDownloaded());
        // The listing may hand out the record before the error has been passed on to it, so this
        // waits.
        QTRY_VERIFY(listed.first()->IsInError());

        const QString folder = QDir(Downloads()).filePath(IdText(id));
        Service().Log().Clear();
        record->ResumeDownload();
        // The error mark has to be gone as soon as the resume call returns. WaitForEnd() takes an
        // error for an end and would otherwise stop at the old one.
        QVERIFY(!record->IsInError());
        WaitForEnd(record);
        QVERIFY(!record->IsInError());
        QVERIFY(!record->IsBeingDownloaded());
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("one"))), first);
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("two"))), second);
        // Both transfers ran again, from zero.
        const auto requests = Service().Log().Entries(FakeFamily::WebPlayer);
        QSet<QByteArray> paths;
        for (const FakeRequest& request : requests) {
            // A request without a Range header asks for the whole file, which shows that nothing
            // is continued from the earlier attempt.
            QVERIFY(!request.HasHeader("Range"));
            paths.insert(request.rawPath);
        }
        // Two different paths means that the chapter which had already succeeded was loaded again
        // too. A set is used so that repeated requests for one path do not count.
        QCOMPARE(paths.size(), 2);
    }

    void aDownloadEndingAfterItsServiceIsToldToTheNextListing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("completed") << false;
        QTest::newRow("failed") << true;
    }

    // The service that started the download is destroyed before the transfer ends, so its end
    // handling cannot run in the usual way. A new service has to find out how it ended, for
    // success and for failure alike.
    void aDownloadEndingAfterItsServiceIsToldToTheNextListing()
    {
        QFETCH(bool, fails);
        // Held by a pointer so that the test can destroy it in the middle of the download.
        auto storage = std::make_unique<LocalStorageServices>(USER, nullptr);
        QString urlPath;
        const QByteArray bytes = RandomBytes(400000, 50);
        const QString address = Serve(bytes, &urlPath);
        // Slows the answer so that the transfer is still under way when the service is destroyed.
        Service().MediaFault(FakeFamily::WebPlayer, urlPath, FakeMediaFileFault::RateLimit(2000000));
        if (fails)
            Service().MediaFault(FakeFamily::WebPlayer, urlPath, FakeMediaFileFault::Status(500));
        const QUuid id = QUuid::createUuid();
        const auto record = TestSupport::Run(storage->DownloadVideo(
            nullptr, WebVideo(id, QStringLiteral("Outlived"), {Chapter(QStringLiteral("c"), {}, address)}),
            BackgroundTransferCostPolicy::Default, false, PlaybackResolutions::_720p, false));
        // Kept by the test itself, to follow the transfer once the service is gone.
        const auto operation = record->DownloadOperationsAndProgress()->first().Operation;
        // Signed out while it runs: nobody is left to be told how it ends.
        storage.reset();
        QTRY_VERIFY_WITH_TIMEOUT(operation->Progress().Status == BackgroundTransferStatus::Completed ||
                                     operation->Progress().Status == BackgroundTransferStatus::Error,
                                 20000);

        LocalStorageServices next(USER, nullptr);
        const auto listed = Enumerate(next);
        QCOMPARE(Titles(listed), QStringList{QStringLiteral("Outlived")});
        // Even a completed transfer is first listed as being downloaded. Its end is then delivered
        // to the new record, which is why the checks below wait.
        QVERIFY(listed.first()->IsBeingDownloaded());
        if (fails) {
            QTRY_VERIFY(listed.first()->IsInError());
            // After a failure the mark stays, as it does when the service is still there to see
            // the error.
            QVERIFY(listed.first()->IsBeingDownloaded());
        } else {
            QTRY_VERIFY(!listed.first()->IsBeingDownloaded());
            QCOMPARE(ReadAll(QDir(Downloads()).filePath(IdText(id) + QStringLiteral("/c"))), bytes);
            // Told once: the listing after that reads it as finished.
            QVERIFY(!Enumerate(next).first()->IsBeingDownloaded());
        }
    }

    // Chapter ids become file names in the video's folder, and each row breaks that in its own
    // way. "../escape" leads out of the folder, "Video.json" and "Thumbnail" are names the
    // download uses itself, an empty id names the folder, and two equal ids would put two chapters
    // into one file. Without a video id there is no folder name at all.
    void refusesWhatWouldNameTheWrongFiles_data()
    {
        QTest::addColumn<bool>("withId");
        QTest::addColumn<QStringList>("chapterIds");
        QTest::newRow("no id") << false << QStringList{QStringLiteral("a")};
        QTest::newRow("path in a chapter id") << true << QStringList{QStringLiteral("../escape")};
        QTest::newRow("metadata name") << true << QStringList{QStringLiteral("Video.json")};
        QTest::newRow("thumbnail name") << true << QStringList{QStringLiteral("Thumbnail")};
        QTest::newRow("empty chapter id") << true << QStringList{QString()};
        QTest::newRow("shared chapter id") << true << QStringList{QStringLiteral("a"), QStringLiteral("a")};
    }

    void refusesWhatWouldNameTheWrongFiles()
    {
        QFETCH(bool, withId);
        QFETCH(QStringList, chapterIds);
        LocalStorageServices storage(USER, nullptr);
        // A video that is already there, to show that a refusal leaves other downloads alone.
        WriteFinished(QUuid::createUuid(), QStringLiteral("Kept"), {});
        QList<std::shared_ptr<WebPlayerChapter>> chapters;
        for (const QString& chapterId : chapterIds)
            chapters.append(Chapter(chapterId, {}, Serve("bytes")));
        const auto source = WebVideo(withId ? QUuid::createUuid() : QUuid(), QStringLiteral("Refused"), chapters);
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 TestSupport::Run(storage.DownloadVideo(nullptr, source, BackgroundTransferCostPolicy::Default,
                                                                        false, PlaybackResolutions::_720p, false)));
        // The one folder is that of the video made above, so the refused download left none
        // behind.
        QCOMPARE(QDir(Downloads()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QVERIFY(!QFileInfo::exists(ListPath()) || ReadAll(ListPath()).isEmpty());
        // Serving a file makes no request, so a count of zero shows that the refusal comes before
        // any transfer has started.
        QCOMPARE(Service().Log().Count(), 0);
        QCOMPARE(Titles(Enumerate(storage)), QStringList{QStringLiteral("Kept")});
    }

    // The second chapter's address is rejected when the first chapter has already been dealt with.
    // By then there may be a folder, a list line and a transfer, and each has to be taken back
    // before the exception reaches the caller.
    void aFailurePartWayUndoesTheDownload()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid id = QUuid::createUuid();
        const auto source = WebVideo(id, QStringLiteral("Broken"),
                                  {Chapter(QStringLiteral("good"), {}, Serve(RandomBytes(1000, 12))),
                                   Chapter(QStringLiteral("bad"), {}, QStringLiteral("not an address"))});
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 TestSupport::Run(storage.DownloadVideo(nullptr, source, BackgroundTransferCostPolicy::Default,
                                                                        false, PlaybackResolutions::_720p, false)));
        QVERIFY(!QDir(Downloads()).exists(IdText(id)));
        QCOMPARE(ReadAll(ListPath()), QByteArray());
        // Looks up the transfer group directly, because a transfer left in it would go on loading
        // into a folder that has been deleted.
        QVERIFY(TestSupport::Run(BackgroundDownloader::GetCurrentDownloadsForTransferGroupAsync(IdText(id))).isEmpty());
        QVERIFY(Enumerate(storage).isEmpty());
    }

    // Two operations on one service overlap. A listing that did not wait would find the folder and
    // the line without a transfer, take the video for finished and drop its line.
    void aListingWaitsForADownloadBeingMade()
    {
        LocalStorageServices storage(USER, nullptr);
        const QUuid id = QUuid::createUuid();
        QString urlPath;
        const QString address = Serve(RandomBytes(2000000, 13), &urlPath);
        Service().MediaFault(FakeFamily::WebPlayer, urlPath, FakeMediaFileFault::RateLimit(500000));
        const auto source = WebVideo(id, QStringLiteral("Concurrent"), {Chapter(QStringLiteral("c"), {}, address)});
        // The alternative-server look-up waits on the network, after the folder, the list
        // line and the first metadata file were made.
        source->SetAlternativeServer(QStringLiteral("127.0.0.1"));
        std::shared_ptr<LocalVideo> record;
        QList<std::shared_ptr<LocalVideo>> listed;
        bool downloaded = false;
        bool enumerated = false;
        // The lambda captures nothing and takes everything as parameters. Parameters are copied
        // into the coroutine, whereas captures would live in the temporary lambda, which is gone
        // after this statement while the coroutine is still suspended. The pointers lead to
        // locals, which have to last until both flags are set.
        [](LocalStorageServices* s, std::shared_ptr<WebPlayerVideo> v, std::shared_ptr<LocalVideo>* out,
           bool* done) -> QCoro::Task<void> {
            *out = co_await s->DownloadVideo(std::make_shared<WebPlayerServices>(), v,
                                             BackgroundTransferCostPolicy::Default, false, PlaybackResolutions::_720p,
                                             true);
            *done = true;
        }(&storage, source, &record, &downloaded);
        // The coroutine runs at once up to its first real wait. That it is not done here shows
        // that it is suspended half way, which is the state the listing has to meet.
        QVERIFY(!downloaded);
        [](LocalStorageServices* s, QList<std::shared_ptr<LocalVideo>>* out, bool* done) -> QCoro::Task<void> {
            *out = co_await s->EnumerateVideos();
            *done = true;
        }(&storage, &listed, &enumerated);
        // Turns the event loop until both have finished; a deadlock between the two would show up
        // as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(downloaded && enumerated, 20000);
        // Listed as the running download it is, its line kept.
        QCOMPARE(Titles(listed), QStringList{QStringLiteral("Concurrent")});
        QVERIFY(listed.first()->IsBeingDownloaded());
        QCOMPARE(ReadAll(ListPath()), IdText(id).toUtf8() + "\r\n");
        // The slowed transfer would otherwise go on into the next test.
        record->CancelDownload();
    }

    // Three chapters, each available from one source fewer than the one before: the first from the
    // cache device, the second from the alternative server at best, the third online only. The
    // requested addresses and the saved bytes both show which source was chosen.
    void eachChapterComesFromTheCacheThenTheAlternativeServerThenOnline()
    {
        CacheBed bed;
        // Every copy has its own random bytes, the unused online copies of the first two chapters
        // included. A chapter taken from the wrong source would therefore differ in content.
        const QByteArray cached = RandomBytes(40000, 30);
        const QByteArray alternative = RandomBytes(40000, 31);
        const QByteArray online = RandomBytes(40000, 32);
        auto first = Chapter(QStringLiteral("first"), {}, bed.Online(QStringLiteral("first.mp4"), RandomBytes(40000, 33)));
        auto second = Chapter(QStringLiteral("second"), {}, bed.Online(QStringLiteral("second.mp4"), RandomBytes(40000, 34)));
        auto third = Chapter(QStringLiteral("third"), {}, bed.Online(QStringLiteral("third.mp4"), online));
        // The device finds its copy by the chapter's online address, the alternative server by
        // checksum and resolution. The third chapter is put on neither.
        bed.device.Hold(first->Resolutions()->_720p()->Url(), cached);
        bed.alternative.Hold(second->Checksum(), {QStringLiteral("720")}, alternative);
        auto source = WebVideo(QUuid::createUuid(), QStringLiteral("Cached"), {first, second, third});
        source->SetAlternativeServer(bed.alternative.Host());
        // Makes the directory name this device for the video's tracking code, which is how the
        // service comes to ask it at all.
        FakeCacheDevice::ListInDirectory(bed.fixture.Service(),
                                         {bed.device.DirectoryEntry(4001, {source->TrackingCode()}, std::nullopt)});

        LocalStorageServices storage(USER, std::make_shared<LocalCacheService>(bed.settings));
        // The last argument is true here, which allows the cache and the alternative server to be
        // asked before the online address.
        const auto record = TestSupport::Run(storage.DownloadVideo(std::make_shared<WebPlayerServices>(), source,
                                                                   BackgroundTransferCostPolicy::Default, false,
                                                                   PlaybackResolutions::_720p, true));
        const auto pairs = *record->DownloadOperationsAndProgress();
        // The online address travels inside the query of the device's address and may be
        // percent-encoded there, so the comparison is made on the decoded text.
        QCOMPARE(pairs[0].Operation->RequestedUri().toString(QUrl::FullyDecoded),
                 bed.device.BaseUrl(FakeCacheDevice::Address::Plain) + QStringLiteral("/cache?file=") +
                     first->Resolutions()->_720p()->Url());
        QCOMPARE(pairs[1].Operation->RequestedUri().toString(),
                 QStringLiteral("http://127.0.0.1:%1%2")
                     .arg(bed.alternative.Port())
                     .arg(FakeAlternativeServer::MediaPath(second->Checksum(), QStringLiteral("720"))));
        QCOMPARE(pairs[2].Operation->RequestedUri().toString(), third->Resolutions()->_720p()->Url());
        WaitForEnd(record);
        const QDir folder(QDir(Downloads()).filePath(IdText(*source->Id())));
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("first"))), cached);
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("second"))), alternative);
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("third"))), online);

        // Without the local cache neither is asked.
        bed.fixture.Log().Clear();
        bed.device.Log(FakeCacheDevice::Address::Plain).Clear();
        bed.alternative.Log().Clear();
        // The same storage object, with its cache service still attached, but the last argument is
        // now false. The logs were cleared just before, so the counts below belong to this
        // download alone.
        const auto direct = TestSupport::Run(storage.DownloadVideo(
            std::make_shared<WebPlayerServices>(), WebVideo(QUuid::createUuid(), QStringLiteral("Direct"), {third}),
            BackgroundTransferCostPolicy::Default, false, PlaybackResolutions::_720p, false));
        WaitForEnd(direct);
        QCOMPARE(bed.fixture.Log().Count(FakeFamily::CacheDirectory), 0);
        QCOMPARE(bed.device.Log(FakeCacheDevice::Address::Plain).Count(), 0);
        QCOMPARE(bed.alternative.Log().Count(), 0);
        QCOMPARE(ReadAll(QDir(Downloads()).filePath(IdText(*direct->Id()) + QStringLiteral("/third"))), online);
    }

    // Walks over all user folders, not only the one these tests use. It has to add what is missing
    // for a new user, leave an existing list untouched and ignore a plain file lying between the
    // folders.
    void reattachPreparesEveryUserFolder()
    {
        const QDir local(ApplicationData::Current().LocalFolder());
        QVERIFY(local.mkpath(QStringLiteral("new@user")));
        QVERIFY(local.mkpath(QStringLiteral("old@user/VideosDownload")));
        const QString running = QStringLiteral("0b3a7f52-6d1e-4c8b-9a2f-5e7d1c3b9a40");
        // The blank lines are ones a listing would remove. Here they have to survive, which the
        // comparison of the whole file checks.
        const QByteArray list = running.toUtf8() + "\r\n   \r\n\r\n";
        const QString oldList = local.filePath(QStringLiteral("old@user/VideosDownload/DownloadsList.txt"));
        QVERIFY(WriteAll(oldList, list));
        QVERIFY(WriteAll(local.filePath(QStringLiteral("stray.txt")), "x"));

        TestSupport::Run(LocalStorageServices::ReattachAllDownloadsForAllUsers());

        const QString newList = local.filePath(QStringLiteral("new@user/VideosDownload/DownloadsList.txt"));
        // The new user had only a bare folder, so the downloads folder and an empty list file must
        // both have been created.
        QVERIFY(QFileInfo(newList).isFile());
        QCOMPARE(QFileInfo(newList).size(), 0);
        // The list is left for the listing to tidy.
        QCOMPARE(ReadAll(oldList), list);
        QCOMPARE(ReadAll(local.filePath(QStringLiteral("stray.txt"))), QByteArray("x"));
    }
};

// Runs the tests with a QCoreApplication: the event loop that the network and the coroutines need,
// but no display. The generated moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLocalStorageServices)
#include "tst_LocalStorageServices.moc"

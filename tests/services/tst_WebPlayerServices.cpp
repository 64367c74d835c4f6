// The web-player service against the local service's web-player endpoint and an
// alternative server: the fetched video's resolution values, and the alternative-server
// look-ups (the addresses probed, the choice of resolution, the order of the results,
// servers that are no server, cancellation).
#include "core/Config.h"
#include "core/UtilityFuncs.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "platform/system/Timing.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerVideo.h"
#include "services/WebPlayerServices.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace std::chrono_literals;
using ProbeResult = WebPlayerServices::ProbeResult;
using ProbeResults = WebPlayerServices::ProbeResults;

namespace {

// Two different checksums, so that the paths in the server's log tell which chapter a look-up
// asked for.
const QString FIRST_CHECKSUM = QStringLiteral("7ea154fc03d4");
const QString SECOND_CHECKSUM = QStringLiteral("8fb26501f4e5");
// Runs parallel to WebPlayerServices::Resolutions: the tests below use one index i for both lists,
// so the two must keep the same order. _240p has to stay last, because
// getVideoSetsPlaybackResolution takes the first four as the slots that are still there.
const QList<PlaybackResolutions> IN_ORDER{PlaybackResolutions::_1080p, PlaybackResolutions::_720p,
                                          PlaybackResolutions::_480p, PlaybackResolutions::_360p,
                                          PlaybackResolutions::_240p};

// The resolutions object is set but has no slots filled. A null checksum is allowed and is what
// noChecksumAnywhere passes.
std::shared_ptr<WebPlayerChapter> Chapter(const QString& checksum)
{
    auto chapter = std::make_shared<WebPlayerChapter>();
    chapter->SetChecksum(checksum);
    chapter->SetResolutions(std::make_shared<WebPlayerResolutions>());
    return chapter;
}

// The server name goes in as it is, null and malformed names included. The chapter with
// FIRST_CHECKSUM must come first, since checksumRule expects that one when no checksum is given.
std::shared_ptr<WebPlayerVideo> Video(const QString& server)
{
    auto video = std::make_shared<WebPlayerVideo>();
    video->SetTrackingCode(QStringLiteral("HB1008"));
    video->SetAlternativeServer(server);
    video->SetChapters({Chapter(FIRST_CHECKSUM), Chapter(SECOND_CHECKSUM)});
    return video;
}

// The web-player endpoint, Config pointed at it, and one alternative server whose free port
// the configuration names.
struct PlayerBed
{
    // Must be declared before the endpoints, whose initialiser already uses fixture.Service().
    // Members are destroyed in reverse order, so the fixture also outlives them.
    FakeServiceFixture fixture;
    std::shared_ptr<FakeWebPlayerEndpoints> endpoints = FakeWebPlayerEndpoints::Install(fixture.Service());
    FakeAlternativeServer server;

    PlayerBed()
    {
        server.Start();
        QJsonObject deployment = fixture.Service().DeploymentConfig();
        server.AddTo(deployment);
        // qFatal ends the program. A QVERIFY here would only return from the constructor, and the
        // test would go on with a configuration that was not taken.
        if (!Config::LoadDeployment(deployment))
            qFatal("Config did not take the local service's deployment");
    }

    QString Address(const QString& checksum, const QString& resolution) const
    {
        // The number needs an arg() call of its own. The two strings go in together, so a percent
        // sign inside the checksum is not taken for a place marker. Checksum 7ea154fc03d4 with
        // resolution 720 ends in PX_7ea154fc03d4_mp4_720.cache.
        return QStringLiteral("http://127.0.0.1:%1/Media/PX_%2_mp4_%3.cache")
            .arg(server.Port())
            .arg(checksum, resolution);
    }
    QStringList ProbedPaths()
    {
        QStringList paths;
        for (const FakeRequest& request : server.Log().Entries())
            paths.append(QString::fromLatin1(request.rawPath));
        // The probes run at the same time, so their order of arrival is not fixed. Sorting removes
        // that, while duplicates stay in the list and make a comparison with SortedPaths fail.
        paths.sort();
        return paths;
    }
};

// The paths of one complete look-up, one for each resolution, to compare with ProbedPaths. Both
// lists are sorted as text, which puts 1080 before 240; only the equal treatment of both matters.
QStringList SortedPaths(const QString& checksum)
{
    QStringList paths;
    for (const QString& resolution : WebPlayerServices::Resolutions)
        paths.append(FakeAlternativeServer::MediaPath(checksum, resolution));
    paths.sort();
    return paths;
}

// Turns the way a task ends into a value: true for a cancellation, false for any normal result,
// null included. Other exceptions pass through to the caller. The task is taken by value so that
// the coroutine owns it while it is suspended.
template <typename T> QCoro::Task<bool> EndsCancelled(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (const OperationCanceledException&) {
        co_return true;
    }
    co_return false;
}

// Restores the scale on every way out of a test, including the early return of a failed QVERIFY or
// QCOMPARE. The initialiser of previous runs before the constructor's body, so it reads the old
// scale.
struct ScaleGuard
{
    double previous = Timing::Scale();
    explicit ScaleGuard(double scale) { Timing::SetScale(scale); }
    ~ScaleGuard() { Timing::SetScale(previous); }
};

} // namespace

// Each test that needs the servers builds its own PlayerBed, so logs and held media start fresh
// for every data row. Only Config and the time scale are shared by the whole process.
class tst_WebPlayerServices : public QObject
{
    Q_OBJECT
private slots:
    // The existence probe's 2 s become 200 ms: room for a TLS handshake on a loaded machine.
    void initTestCase() { Timing::SetScale(std::max(Timing::Scale(), 0.1)); }
    // Runs after each data row, when the row's PlayerBed is already gone. Without it Config would
    // keep naming the ports of servers that have stopped.
    void cleanup() { QVERIFY(Config::LoadDeployment(QJsonObject{})); }

    // Every present slot learns which resolution it is; a missing slot is skipped and the
    // others are still set.
    void getVideoSetsPlaybackResolution()
    {
        PlayerBed bed;
        {
            // Covers only the change to the seed data; the inner block gives the lock up before
            // GetVideo sends its request.
            auto lock = bed.fixture.Service().LockState();
            for (QJsonObject& video : bed.endpoints->videos) {
                if (video.value("TrackingCode").toString() != "HB1008")
                    continue;
                // Qt's JSON getters return copies, so the removal has to be written back level by
                // level: resolutions into the chapter, the chapter into the array, the array into
                // the video. Leave one step out and the seed keeps its 240p slot.
                QJsonArray chapters = video.value("Chapters").toArray();
                QJsonObject first = chapters.at(0).toObject();
                QJsonObject resolutions = first.value("Resolutions").toObject();
                resolutions.remove("_240p");
                first.insert("Resolutions", resolutions);
                chapters.replace(0, first);
                video.insert("Chapters", chapters);
            }
        }
        WebPlayerServices service;
        const auto video = TestSupport::Run(service.GetVideo({}, QStringLiteral("HB1008")));

        QVERIFY(video);
        // Guards the at(0) and at(1) below.
        QVERIFY(video->Chapters().size() >= 2);
        // The seed's third chapter has slots of its own missing; every slot there is checked.
        int set = 0;
        for (const auto& chapter : video->Chapters()) {
            for (const PlaybackResolutions level : IN_ORDER) {
                if (const auto slot = chapter->Resolutions()->Slot(level)) {
                    QCOMPARE(slot->PlaybackResolution(), level);
                    ++set;
                }
            }
        }
        // Keeps the loop from passing on empty slots. The first chapter has at most 4 left and the
        // second at most 5, which makes 9, so reaching 10 takes at least one slot from a later
        // chapter.
        QVERIFY(set >= 10);
        const auto& first = *video->Chapters().at(0)->Resolutions();
        for (const PlaybackResolutions level : IN_ORDER.mid(0, 4))
            QVERIFY(first.Slot(level));
        QVERIFY(!video->Chapters().at(0)->Resolutions()->_240p());
        // The slot removed from the first chapter must not stop the second chapter's slot of the
        // same level from being set.
        QCOMPARE(video->Chapters().at(1)->Resolutions()->_240p()->PlaybackResolution(),
                 PlaybackResolutions::_240p);
        QCOMPARE(bed.fixture.Log().Last(FakeFamily::WebPlayer)->rawTarget, QByteArray("/v2/videos/HB1008"));
    }

    void getVideoNullAndResourcesAsAnswered()
    {
        PlayerBed bed;
        WebPlayerServices service;
        // The fault covers this route only, so the resource look-ups below still get real answers.
        bed.fixture.Service().Fault(FakeFamily::WebPlayer, "GET", "/v2/videos/{code}", FakeFault::JsonNull());
        QVERIFY(!TestSupport::Run(service.GetVideo({}, QStringLiteral("HB1008"))));

        const auto byCode =
            TestSupport::Run(service.GetVideoResourcesByTrackingCode({}, QStringLiteral("HB1008")));
        QVERIFY(byCode);
        QVERIFY(!byCode->isEmpty());
        const auto byId = TestSupport::Run(service.GetVideoResources(
            QUuid::fromString(QStringLiteral("0a1b2c3d-1111-4a5b-8c6d-000000000008")), {}));
        QVERIFY(byId);
        // Both ways of asking should reach the same video; only the sizes are compared.
        QCOMPARE(byId->size(), byCode->size());
        // The endpoint's 404 is no list, not an error.
        QVERIFY(!TestSupport::Run(service.GetVideoResourcesByTrackingCode({}, QStringLiteral("NO-SUCH"))));
    }

    // What the service gives as the server name decides whether anything is sent at all.
    // The hostile names point at the test's own server, so an unchecked name would show
    // up in its log.
    void notAServerSendsNothing_data()
    {
        QTest::addColumn<QString>("server");
        // Null and empty are separate rows, because a QString can tell the two apart.
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("blank") << QStringLiteral(" \t ");
        // Were the name pasted into an address, the question mark would turn everything after it
        // into a query, and the request would still reach the test's server. The fragment row
        // works the same way.
        QTest::newRow("path and query") << QStringLiteral("127.0.0.1:{port}/x?");
        QTest::newRow("user information") << QStringLiteral("user@127.0.0.1");
        QTest::newRow("a port of its own") << QStringLiteral("127.0.0.1:{port}");
        QTest::newRow("fragment") << QStringLiteral("127.0.0.1:{port}#");
        QTest::newRow("elsewhere") << QStringLiteral("evil.example/x?");
    }
    void notAServerSendsNothing()
    {
        QFETCH(QString, server);
        PlayerBed bed;
        // With everything held, a null result can't come from a lack of media.
        bed.server.Hold(FIRST_CHECKSUM, WebPlayerServices::Resolutions);
        if (!server.isNull())
            server.replace(QStringLiteral("{port}"), QString::number(bed.server.Port()));
        WebPlayerServices service;
        const auto video = Video(server);

        QVERIFY(!TestSupport::Run(service.GetLocalCacheUrlsForAllResolutions({}, video)));
        QVERIFY(!TestSupport::Run(service.GetLocalCacheUrlIfAvailable({}, PlaybackResolutions::_720p,
                                                                      video->Chapters().first(), video)));
        QCOMPARE(bed.server.Log().Count(), 0);
    }

    // Checks the name rule by itself, without a server or configuration. The accepted forms are
    // host names, IPv4 addresses and IPv6 addresses in brackets; a port is refused, because it
    // comes from the configuration.
    void serverNames_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("host name") << "media.harbourside.example" << true;
        QTest::newRow("single label") << "cache-01" << true;
        QTest::newRow("IPv4") << "10.1.2.3" << true;
        QTest::newRow("IPv6 in brackets") << "[2001:db8::1]" << true;
        QTest::newRow("IPv6 loopback") << "[::1]" << true;
        // Without brackets the colons of the address could not be told from the one before a port.
        QTest::newRow("IPv6 bare") << "2001:db8::1" << false;
        QTest::newRow("IPv6 with zone") << "[fe80::1%25eth0]" << false;
        QTest::newRow("IPv4 in brackets") << "[10.1.2.3]" << false;
        QTest::newRow("open bracket") << "[::1" << false;
        QTest::newRow("path") << "evil.example/x?" << false;
        QTest::newRow("user information") << "user@host" << false;
        QTest::newRow("port") << "host:80" << false;
        QTest::newRow("back slash") << "host\\x" << false;
        QTest::newRow("empty label") << "a..b" << false;
        // DNS allows the closing dot for an absolute name, but this rule refuses it.
        QTest::newRow("trailing dot") << "host." << false;
        QTest::newRow("leading hyphen") << "-host.example" << false;
        QTest::newRow("surrounding blank") << " host" << false;
        QTest::newRow("inner blank") << "my host" << false;
        QTest::newRow("percent escape") << "ho%73t" << false;
        QTest::newRow("not ASCII") << "médias.example" << false;
        // A DNS label holds at most 63 characters; this one has 64.
        QTest::newRow("label too long") << QString(64, QLatin1Char('a')) + ".example" << false;
    }
    void serverNames()
    {
        QFETCH(QString, server);
        QFETCH(bool, accepted);
        QCOMPARE(WebPlayerServices::IsServerName(server), accepted);
    }

    // Which address the look-up gives for what the server holds, and the five probes'
    // results in the order 1080 to 240.
    void resolutionChoice_data()
    {
        // The rule behind the rows: the wanted resolution if it is held, otherwise the highest one
        // held. A null "given" means that no address is expected.
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<PlaybackResolutions>("wanted");
        QTest::addColumn<QString>("given");
        QTest::newRow("720 and 1080 held, 720 wanted")
            << QStringList{"720", "1080"} << PlaybackResolutions::_720p << "720";
        QTest::newRow("only 360 held, 1080 wanted")
            << QStringList{"360"} << PlaybackResolutions::_1080p << "360";
        // 240 is listed first here, so the choice can't simply follow the order in which the media
        // were added.
        QTest::newRow("1080 and 240 held, 480 wanted: the highest")
            << QStringList{"240", "1080"} << PlaybackResolutions::_480p << "1080";
        QTest::newRow("all held, 240 wanted")
            << WebPlayerServices::Resolutions << PlaybackResolutions::_240p << "240";
        QTest::newRow("nothing held") << QStringList{} << PlaybackResolutions::_720p << QString();
    }
    void resolutionChoice()
    {
        QFETCH(QStringList, held);
        QFETCH(PlaybackResolutions, wanted);
        QFETCH(QString, given);
        PlayerBed bed;
        bed.server.Hold(FIRST_CHECKSUM, held);
        WebPlayerServices service;
        const auto video = Video(bed.server.Host());

        const auto all = TestSupport::Run(service.GetLocalCacheUrlsForAllResolutions({}, video));
        QVERIFY(all);
        // A resolution that is not held keeps its place with an empty address. With only 360 held,
        // the entry at index 3 has an address and the other four have none.
        ProbeResults expected;
        for (int i = 0; i < IN_ORDER.size(); ++i) {
            const QString resolution = WebPlayerServices::Resolutions.at(i);
            expected.append({IN_ORDER.at(i), held.contains(resolution)
                                                 ? bed.Address(FIRST_CHECKSUM, resolution)
                                                 : QString()});
        }
        // QString treats null and empty as equal, so this comparison does not tell which of the
        // two a miss carries.
        QCOMPARE(*all, expected);
        // Has to come before the single look-up, which adds its own requests to the same log.
        QCOMPARE(bed.ProbedPaths(), SortedPaths(FIRST_CHECKSUM));
        // The range includes both ends, so a probe asks for five bytes and not the whole video.
        for (const FakeRequest& request : bed.server.Log().Entries())
            QCOMPARE(request.Header("Range"), QByteArray("bytes=0-4"));

        const auto one = TestSupport::Run(
            service.GetLocalCacheUrlIfAvailable({}, wanted, video->Chapters().first(), video));
        // Compared first, so that the address is looked at only when there is one.
        QCOMPARE(one.has_value(), !given.isNull());
        if (one)
            QCOMPARE(*one, ProbeResult(UtilityFuncs::StringToPlaybackResolution(given),
                                       bed.Address(FIRST_CHECKSUM, given)));
    }

    // A checksum argument with nothing but blanks means the first chapter's; the single
    // look-up asks with its own chapter's.
    void checksumRule_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("probed");
        QTest::newRow("none") << QString() << FIRST_CHECKSUM;
        QTest::newRow("empty") << QStringLiteral("") << FIRST_CHECKSUM;
        QTest::newRow("blank") << QStringLiteral("  ") << FIRST_CHECKSUM;
        QTest::newRow("given") << SECOND_CHECKSUM << SECOND_CHECKSUM;
    }
    void checksumRule()
    {
        QFETCH(QString, argument);
        QFETCH(QString, probed);
        PlayerBed bed;
        WebPlayerServices service;
        // Nothing is held and the result is dropped: the rule shows in the paths that were asked
        // for.
        TestSupport::Run(service.GetLocalCacheUrlsForAllResolutions({}, Video(bed.server.Host()), argument));
        QCOMPARE(bed.ProbedPaths(), SortedPaths(probed));
    }

    void singleLookupUsesItsChapter()
    {
        PlayerBed bed;
        // Only the second chapter has media, and not in the wanted 720. A look-up that fell back
        // to the first chapter's checksum would find nothing.
        bed.server.Hold(SECOND_CHECKSUM, {"480"});
        WebPlayerServices service;
        const auto video = Video(bed.server.Host());
        const auto found = TestSupport::Run(service.GetLocalCacheUrlIfAvailable(
            {}, PlaybackResolutions::_720p, video->Chapters().at(1), video));
        QCOMPARE(found,
                 std::optional(ProbeResult(PlaybackResolutions::_480p, bed.Address(SECOND_CHECKSUM, "480"))));
        QCOMPARE(bed.ProbedPaths(), SortedPaths(SECOND_CHECKSUM));
    }

    // The results keep the order 1080 .. 240 when the answers come back the other way round.
    void orderWhateverFinishesFirst()
    {
        PlayerBed bed;
        bed.server.Hold(FIRST_CHECKSUM, WebPlayerServices::Resolutions);
        // The other three answer at once, then 720, then 1080. The delays are scaled like the
        // probe's time-out and stay below it: at scale 0.1 they are 40 ms and 20 ms against 200
        // ms.
        bed.server.SetDelay(Timing::Scaled(400ms), {"1080"});
        bed.server.SetDelay(Timing::Scaled(200ms), {"720"});
        WebPlayerServices service;
        const auto all =
            TestSupport::Run(service.GetLocalCacheUrlsForAllResolutions({}, Video(bed.server.Host())));
        QVERIFY(all);
        QCOMPARE(all->size(), 5);
        for (int i = 0; i < IN_ORDER.size(); ++i) {
            QCOMPARE(all->at(i).first, IN_ORDER.at(i));
            QCOMPARE(all->at(i).second, bed.Address(FIRST_CHECKSUM, WebPlayerServices::Resolutions.at(i)));
        }
    }

    // Neither a checksum nor a chapter to take one from fails the whole look-up; the single
    // look-up turns that into null.
    void noChecksumAnywhere()
    {
        PlayerBed bed;
        WebPlayerServices service;
        auto video = Video(bed.server.Host());
        video->SetChapters({});
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException,
                                 TestSupport::Run(service.GetLocalCacheUrlsForAllResolutions({}, video)));
        // The chapter handed in has a null checksum and the video has no chapters, so neither
        // source can supply one.
        QVERIFY(!TestSupport::Run(
            service.GetLocalCacheUrlIfAvailable({}, PlaybackResolutions::_720p, Chapter(QString()), video)));
        QCOMPARE(bed.server.Log().Count(), 0);
    }

    // Cancelling while the five probes wait ends both look-ups as cancelled, not with null.
    // The server holds its answers, so the cancellation comes only once all five have
    // arrived: they were started together, not one after the other.
    void cancelledDuringLookup_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("GetLocalCacheUrlIfAvailable") << true;
        QTest::newRow("GetLocalCacheUrlsForAllResolutions") << false;
    }
    void cancelledDuringLookup()
    {
        QFETCH(bool, single);
        // The probes' own time-out must not end them first.
        const ScaleGuard scale(1.0);
        // Created after the scale guard and so destroyed before it: the bed lives entirely at
        // scale 1.
        PlayerBed bed;
        bed.server.Hold(FIRST_CHECKSUM, WebPlayerServices::Resolutions);
        // Longer than the probe's 2 s, so no answer can arrive before the cancellation.
        bed.server.SetDelay(10s);
        WebPlayerServices service;
        const auto video = Video(bed.server.Host());
        CancellationTokenSource source;
        QTimer poll;
        // Runs inside the event loop that drives the look-up. The token source is declared before
        // both timers and so outlives these callbacks, which hold it by reference.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (bed.server.Log().Count() >= 5)
                source.Cancel();
        });
        poll.start(5);
        // Ends the wait if five requests never arrive together. At 1500 ms it fires before the 2 s
        // time-out of the probes, so the test fails on its checks below instead of hanging.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [&] { source.Cancel(); });
        fallback.start(1500);

        const bool cancelled =
            single ? TestSupport::Run(EndsCancelled(service.GetLocalCacheUrlIfAvailable(
                         source.Token(), PlaybackResolutions::_720p, video->Chapters().first(), video)))
                   : TestSupport::Run(
                         EndsCancelled(service.GetLocalCacheUrlsForAllResolutions(source.Token(), video)));
        QVERIFY(cancelled);
        QCOMPARE(bed.server.Log().Count(), 5);
        // A single-shot timer is inactive once it has fired. If it is still active, the
        // cancellation came from the poll, with all five requests in the log.
        QVERIFY(fallback.isActive());
    }

    void alreadyCancelledSendsNothing()
    {
        PlayerBed bed;
        WebPlayerServices service;
        const auto video = Video(bed.server.Host());
        CancellationTokenSource source;
        // Cancelled before the look-up is even created, so the result must be a cancellation with
        // an empty log, not null.
        source.Cancel();
        QVERIFY(TestSupport::Run(EndsCancelled(service.GetLocalCacheUrlIfAvailable(
            source.Token(), PlaybackResolutions::_720p, video->Chapters().first(), video))));
        QCOMPARE(bed.server.Log().Count(), 0);
    }
};

// Starts a QCoreApplication, which gives the timers and network their event loop without needing a
// display.
QTEST_GUILESS_MAIN(tst_WebPlayerServices)
#include "tst_WebPlayerServices.moc"

// The cache-server service against the local service's cache directory and cache devices:
// which device and address it picks, the probe's answers, the resolution it asks for, the
// cache address it builds, and the failures that all end as "no cached copy".
#include "core/Config.h"
#include "core/Settings.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/cachedirectory/FakeCacheDirectoryEndpoints.h"
#include "fakeservice/peers/FakeCacheDevice.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/storage/LocalSettings.h"
#include "platform/system/Timing.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerVideo.h"
#include "services/LocalCacheService.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QTimer>
#include <algorithm>

using Address = FakeCacheDevice::Address;
using Ping = FakeCacheDevice::Ping;

// The probe and resolution tables have columns of these types, and QtTest can only store column
// types that are known to Qt's meta-type system.
Q_DECLARE_METATYPE(FakeCacheDevice::Ping)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<FakeCacheDevice::Address>)

namespace {

// The same code goes into the video and into the directory entries of the devices. If the two
// differed, the directory would have no reason to name a device for the video.
const QString TRACKING_CODE = QStringLiteral("HBS-000123");
// Larger than 32 bits can hold (the limit is 4294967295), so a customer id cut short on its way to
// the directory would show up in the query check of signInReadAtEachLookup.
constexpr quint64 HARBOURSIDE_CUSTOMER = 9100000000001;
// Longer than the five bytes that the service reads, so a ranged read can be told from a full one.
const QByteArray MEDIA = "0123456789abcdef";

// The online address of a resolution; its own query must reach the device untouched.
QString OnlineUrl(PlaybackResolutions resolution)
{
    // The resolution's number makes each address different; 1080p ends in "_4.mp4". A single arg()
    // call fills %1 and leaves the "%2" of the escape "%2B" alone, but a second arg() call would
    // take it for a place marker.
    return QStringLiteral("https://media.pemberlux.example/v/PX_ab12_%1.mp4?sig=a%2Bb&exp=1767225600")
        .arg(static_cast<int>(resolution));
}

// Builds a chapter with all five resolution slots filled. A resolution missing from the argument
// still has its slot, only without an address, so "the chapter lacks it" means an empty address
// here and not a null slot.
std::shared_ptr<WebPlayerChapter> Chapter(const QList<PlaybackResolutions>& withAddress)
{
    auto resolutions = std::make_shared<WebPlayerResolutions>();
    const auto slot = [&withAddress](PlaybackResolutions level) {
        auto resolution = std::make_shared<WebPlayerResolution>();
        resolution->SetUrl(withAddress.contains(level) ? OnlineUrl(level) : QString());
        resolution->SetPlaybackResolution(level);
        return resolution;
    };
    resolutions->Set_240p(slot(PlaybackResolutions::_240p));
    resolutions->Set_360p(slot(PlaybackResolutions::_360p));
    resolutions->Set_480p(slot(PlaybackResolutions::_480p));
    resolutions->Set_720p(slot(PlaybackResolutions::_720p));
    resolutions->Set_1080p(slot(PlaybackResolutions::_1080p));
    auto chapter = std::make_shared<WebPlayerChapter>();
    chapter->SetChecksum(QStringLiteral("ab12"));
    chapter->SetResolutions(resolutions);
    return chapter;
}

// Serves as the full set for a chapter and as the list of files that AddDevice puts on a device.
// With both the same, a look-up fails only through what a test changes on purpose.
const QList<PlaybackResolutions> ALL_RESOLUTIONS{PlaybackResolutions::_240p, PlaybackResolutions::_360p,
                                                 PlaybackResolutions::_480p, PlaybackResolutions::_720p,
                                                 PlaybackResolutions::_1080p};

// Only the tracking code is set, since that is what the directory is asked with.
std::shared_ptr<WebPlayerVideo> Video()
{
    auto video = std::make_shared<WebPlayerVideo>();
    video->SetTrackingCode(TRACKING_CODE);
    return video;
}

// TLS is switched on for the whole fixture because the devices take their TLS set-up from the same
// service for their secure address.
FakeServiceOptions SecureService()
{
    FakeServiceOptions options;
    options.tls = true;
    return options;
}

// The local service over HTTPS with its cache directory, Config pointed at it (its
// authority trusted), a signed-in teacher with a master token in the settings, and the
// cache devices a test starts.
struct CacheBed
{
    // The order of the members matters. Settings is built on the container and goes before it, and
    // the devices, which use the fixture's TLS set-up, are destroyed first and the fixture last.
    FakeServiceFixture fixture{SecureService()};
    QTemporaryDir folder;
    std::unique_ptr<LocalSettings> container;
    std::unique_ptr<Settings> settings;
    // A list and not a vector: AddDevice hands out references, and adding a second device must not
    // move the first. devicesOneAfterTheOther holds two such references at once.
    std::list<FakeCacheDevice> devices;

    CacheBed()
    {
        FakeCacheDirectoryEndpoints::Install(fixture.Service());
        // A constructor cannot end a test with QVERIFY, so a refused deployment stops the whole
        // run. Going on would only produce look-ups that fail for the wrong reason.
        if (!Config::LoadDeployment(fixture.DeploymentConfigPath()))
            qFatal("Config did not take the local service's deployment file");
        // The settings file lies in the temporary folder and disappears with the bed, so no
        // sign-in is carried over into another test.
        container = std::make_unique<LocalSettings>(folder.filePath(QStringLiteral("settings.json")));
        settings = std::make_unique<Settings>(*container, std::make_shared<InMemoryProtectedStore>(),
                                              [] { return QStringLiteral("AU"); });
        SignIn(FakeAuth::IssueMasterToken(
            {FakeAuth::Kind::User, QStringLiteral("teacher@harbourside.example")}));
    }

    // Replaces the stored sign-in record. Only the master token and the customer id vary; the
    // access token is issued properly in any case, so a refusal by the directory can be traced to
    // the master token.
    void SignIn(const QString& masterToken, quint64 customerId = HARBOURSIDE_CUSTOMER)
    {
        auto user = std::make_shared<OnlineUser>();
        user->SetUsername(QStringLiteral("teacher@harbourside.example"));
        user->SetMasterAuthToken(masterToken);
        user->SetMasterCustomerId(customerId);
        LoginToken token;
        token.access_token = FakeAuth::IssueToken(QStringLiteral("teacher@harbourside.example"));
        settings->SetCachedUserLoginDetail(UserLoginDetail{user, token});
    }

    // A running device holding every online resolution of the test chapter.
    FakeCacheDevice& AddDevice(const Ping& secure = {}, const Ping& plain = {})
    {
        FakeCacheDevice& device = devices.emplace_back(fixture.Service().Tls());
        // Answers and files are set before Start, so the device is complete when its first request
        // arrives. With the default Ping the device counts as reachable on its secure address,
        // which most tests rely on.
        device.SetPing(Address::Secure, secure);
        device.SetPing(Address::Plain, plain);
        for (const PlaybackResolutions level : ALL_RESOLUTIONS)
            device.Hold(OnlineUrl(level), MEDIA);
        device.Start();
        return device;
    }

    // Starting a device does not make it known; the directory names only what is listed here. The
    // order of the entries is the order in which the devices are tried.
    void List(const QList<QJsonObject>& entries)
    {
        FakeCacheDevice::ListInDirectory(fixture.Service(), entries);
    }

    // Builds a new service for the call and waits for its result. An empty optional means "no
    // cached copy"; otherwise the pair holds the resolution that was picked and the address to
    // play.
    std::optional<LocalCacheService::CacheFileAnswer> Lookup(PlaybackResolutions preferred,
                                                             std::shared_ptr<WebPlayerChapter> chapter,
                                                             CancellationToken token = {})
    {
        LocalCacheService service(*settings);
        return TestSupport::Run(
            service.GetNewLocalCacheUrl(std::move(token), preferred, std::move(chapter), Video()));
    }
};

// Counts the probes at one of the device's two addresses. Each address has its own log, so a test
// can tell that the plain one was not asked.
int Pings(FakeCacheDevice& device, Address address)
{
    int count = 0;
    for (const FakeRequest& request : device.Log(address).Entries())
        count += request.rawPath == "/ping" ? 1 : 0;
    return count;
}

// Filters by path but returns the whole request target with its query, still undecoded.
// Comparisons therefore see the escapes exactly as they went over the wire.
QList<QByteArray> CacheReads(FakeCacheDevice& device, Address address)
{
    QList<QByteArray> targets;
    for (const FakeRequest& request : device.Log(address).Entries()) {
        if (request.rawPath == "/cache")
            targets.append(request.rawTarget);
    }
    return targets;
}

} // namespace

// The tests use a real directory and real devices on this machine and judge the service from two
// sides: the answer it gives and the requests that the directory and the devices have logged.
class tst_LocalCacheService : public QObject
{
    Q_OBJECT
private slots:
    // The existence probe's 2 s become 200 ms: room for a TLS handshake on a loaded machine.
    void initTestCase() { Timing::SetScale(std::max(Timing::Scale(), 0.1)); }
    // Config is shared by the whole process and outlives a bed. Loading an empty deployment after
    // each test or data row takes away the address of a service that no longer runs.
    void cleanup() { QVERIFY(Config::LoadDeployment(QJsonObject{})); }

    void noDeviceGivesNullWithoutProbing()
    {
        CacheBed bed;
        // The device is running and holds the files but is not listed. Zero requests at both of
        // its addresses show that the service goes only by the directory.
        FakeCacheDevice& unlisted = bed.AddDevice();
        bed.List({});
        QVERIFY(!bed.Lookup(PlaybackResolutions::_720p, Chapter(ALL_RESOLUTIONS)));
        QCOMPARE(bed.fixture.Log().Count(FakeFamily::CacheDirectory), 1);
        QCOMPARE(unlisted.Log(Address::Secure).Count() + unlisted.Log(Address::Plain).Count(), 0);
    }

    // Which address the probes settle on, and which they never ask.
    void probes_data()
    {
        // An empty "used" means that the device counts as unreachable. The last column tells
        // whether the plain address was tried: 0 when the secure one was accepted, 1 when it was
        // not.
        QTest::addColumn<Ping>("secure");
        QTest::addColumn<Ping>("plain");
        QTest::addColumn<std::optional<Address>>("used");
        QTest::addColumn<int>("plainPings");
        QTest::newRow("lower-case pong on the secure address: the plain one is never asked")
            << Ping::Answer("pong") << Ping::Answer("PONG") << std::optional(Address::Secure) << 0;
        // A silent address costs the full probe time-out before the plain one is asked, so this
        // row is slower than the others.
        QTest::newRow("secure address silent past the time-out: the plain one answers")
            << Ping::Silent() << Ping::Answer("PONG") << std::optional(Address::Plain) << 1;
        QTest::newRow("PONG with status 500 on both: unreachable")
            << Ping::Answer("PONG", 500) << Ping::Answer("PONG", 500) << std::optional<Address>() << 1;
        QTest::newRow("PONG with status 500 on the secure address only")
            << Ping::Answer("PONG", 500) << Ping::Answer("Pong") << std::optional(Address::Plain) << 1;
        // The answer is compared as a whole: "PONG!" begins with the word and is still refused.
        QTest::newRow("blank and other answers are not the word")
            << Ping::Answer("  ") << Ping::Answer("PONG!") << std::optional<Address>() << 1;
        // The text is not trimmed before it is compared. "PONG\r\n" has six characters, so it does
        // not equal the word, and the service goes on to the plain address.
        QTest::newRow("the word with a line break is another text")
            << Ping::Answer("PONG\r\n") << Ping::Answer("pOnG") << std::optional(Address::Plain) << 1;
        // A 204 response has no body in HTTP. The word set for the plain address therefore does
        // not arrive, although the status is a success.
        QTest::newRow("an empty body is not the word")
            << Ping::Answer("") << Ping::Answer("PONG", 204) << std::optional<Address>() << 1;
    }
    void probes()
    {
        QFETCH(Ping, secure);
        QFETCH(Ping, plain);
        QFETCH(std::optional<Address>, used);
        QFETCH(int, plainPings);
        CacheBed bed;
        FakeCacheDevice& device = bed.AddDevice(secure, plain);
        // The entry has no playback quality, so the caller's 720p stands and the expected address
        // can be built from it.
        bed.List({device.DirectoryEntry(3001, {TRACKING_CODE}, std::nullopt)});

        const auto answer = bed.Lookup(PlaybackResolutions::_720p, Chapter(ALL_RESOLUTIONS));

        // The secure address is asked once in every row, whatever the outcome; a failed probe is
        // not repeated.
        QCOMPARE(Pings(device, Address::Secure), 1);
        QCOMPARE(Pings(device, Address::Plain), plainPings);
        QCOMPARE(answer.has_value(), used.has_value());
        if (used) {
            const QString expected =
                device.BaseUrl(*used) + "/cache?file=" + OnlineUrl(PlaybackResolutions::_720p);
            QCOMPARE(answer->second, expected);
            // Besides the probe, the device sees one read of the file itself, made at the address
            // that answered. When neither address answered, no read may be sent at all.
            QCOMPARE(CacheReads(device, *used).size(), 1);
        } else {
            QVERIFY(CacheReads(device, Address::Secure).isEmpty());
            QVERIFY(CacheReads(device, Address::Plain).isEmpty());
        }
    }

    // Devices in the directory's order, each one's probes finished before the next begins.
    void devicesOneAfterTheOther()
    {
        CacheBed bed;
        // Both probes of this device fail, each in its own way: the right word with status 503,
        // then a successful status with the wrong word.
        FakeCacheDevice& down = bed.AddDevice(Ping::Answer("PONG", 503), Ping::Answer("busy"));
        FakeCacheDevice& up = bed.AddDevice(Ping::Answer("PONG"));
        bed.List(
            {down.DirectoryEntry(3001, {TRACKING_CODE}, 3), up.DirectoryEntry(3002, {TRACKING_CODE}, 3)});

        const auto answer = bed.Lookup(PlaybackResolutions::_720p, Chapter(ALL_RESOLUTIONS));

        QVERIFY(answer);
        QVERIFY(answer->second.startsWith(up.BaseUrl(Address::Secure) + "/cache?file="));
        QCOMPARE(Pings(down, Address::Secure), 1);
        QCOMPARE(Pings(down, Address::Plain), 1);
        // The receiving times must rise strictly from the first device's secure address to its
        // plain one and then to the second device. Probes sent side by side could not be relied on
        // to arrive in this order.
        const FakeRequest first = down.Log(Address::Secure).Entries().first();
        const FakeRequest second = down.Log(Address::Plain).Entries().first();
        const FakeRequest third = up.Log(Address::Secure).Entries().first();
        QVERIFY(first.received < second.received);
        QVERIFY(second.received < third.received);
        QCOMPARE(Pings(up, Address::Plain), 0);
    }

    // A device listed without addresses cannot be reached; the next one still is.
    void deviceWithoutAddressesPassedOver()
    {
        CacheBed bed;
        FakeCacheDevice& up = bed.AddDevice();
        // Both entries describe the same running device, the first with its addresses taken out.
        // The single secure ping at the end therefore belongs to the second entry, and the first
        // one caused none.
        QJsonObject unreachable = up.DirectoryEntry(3001, {TRACKING_CODE}, 3);
        unreachable.insert(QStringLiteral("IpAddresses"), QJsonValue::Null);
        bed.List({unreachable, up.DirectoryEntry(3002, {TRACKING_CODE}, 3)});

        const auto answer = bed.Lookup(PlaybackResolutions::_720p, Chapter(ALL_RESOLUTIONS));

        QVERIFY(answer);
        QVERIFY(answer->second.startsWith(up.BaseUrl(Address::Secure) + "/cache?file="));
        QCOMPARE(Pings(up, Address::Secure), 1);
    }

    // The device's quality wins over the caller's; the resolution picked is reported.
    void resolutionAsked_data()
    {
        // The device's quality is a number, with 2 standing for 480p. If the wanted resolution has
        // no address, the nearest lower one is taken, and only when there is none the lowest
        // higher one.
        QTest::addColumn<std::optional<int>>("deviceQuality");
        QTest::addColumn<PlaybackResolutions>("preferred");
        QTest::addColumn<QList<PlaybackResolutions>>("chapterHas");
        QTest::addColumn<PlaybackResolutions>("picked");
        QTest::newRow("device 480p against a 1080p preference")
            << std::optional(2) << PlaybackResolutions::_1080p << ALL_RESOLUTIONS
            << PlaybackResolutions::_480p;
        // With 360p and 720p on offer for a wanted 480p, the lower one wins. The caller's 1080p
        // has no influence, or 720p would have been picked.
        QTest::newRow("device 480p, the chapter lacks it: the nearest below")
            << std::optional(2) << PlaybackResolutions::_1080p
            << QList{PlaybackResolutions::_360p, PlaybackResolutions::_720p} << PlaybackResolutions::_360p;
        // Nothing at or below 480p has an address, so the choice goes upwards and stops at 720p,
        // the first one found.
        QTest::newRow("device 480p, only higher ones: the lowest above")
            << std::optional(2) << PlaybackResolutions::_240p
            << QList{PlaybackResolutions::_720p, PlaybackResolutions::_1080p} << PlaybackResolutions::_720p;
        QTest::newRow("no playback information keeps the preference")
            << std::optional<int>() << PlaybackResolutions::_1080p << ALL_RESOLUTIONS
            << PlaybackResolutions::_1080p;
        // The same search applies to the caller's preference: 1080p is missing, and of 240p and
        // 720p the nearer one below is 720p.
        QTest::newRow("no playback information, preference not there")
            << std::optional<int>() << PlaybackResolutions::_1080p
            << QList{PlaybackResolutions::_240p, PlaybackResolutions::_720p} << PlaybackResolutions::_720p;
    }
    void resolutionAsked()
    {
        QFETCH(std::optional<int>, deviceQuality);
        QFETCH(PlaybackResolutions, preferred);
        QFETCH(QList<PlaybackResolutions>, chapterHas);
        QFETCH(PlaybackResolutions, picked);
        CacheBed bed;
        FakeCacheDevice& device = bed.AddDevice();
        bed.List({device.DirectoryEntry(3001, {TRACKING_CODE}, deviceQuality)});

        const auto answer = bed.Lookup(preferred, Chapter(chapterHas));

        QVERIFY(answer);
        QCOMPARE(answer->first, picked);
        QCOMPARE(answer->second, device.BaseUrl(Address::Secure) + "/cache?file=" + OnlineUrl(picked));
        // Exactly one read is made, for the resolution that was picked. The choice is made from
        // the chapter alone and not by trying addresses on the device.
        QCOMPARE(CacheReads(device, Address::Secure),
                 QList<QByteArray>{"/cache?file=" + OnlineUrl(picked).toUtf8()});
    }

    // The online address goes after "file=" as it stands: its "?", "&" and escapes are the
    // device's key to the file.
    void onlineAddressVerbatim()
    {
        CacheBed bed;
        FakeCacheDevice& device = bed.AddDevice();
        bed.List({device.DirectoryEntry(3001, {TRACKING_CODE}, 4)});

        const auto answer = bed.Lookup(PlaybackResolutions::_1080p, Chapter(ALL_RESOLUTIONS));

        QVERIFY(answer);
        // Written out in full instead of being built with OnlineUrl, so a change to that helper
        // cannot go unnoticed. If the address were encoded again, "%2B" would turn into "%252B"
        // and the comparison would fail.
        const QByteArray expected =
            "/cache?file=https://media.pemberlux.example/v/PX_ab12_4.mp4?sig=a%2Bb&exp=1767225600";
        QCOMPARE(CacheReads(device, Address::Secure), QList<QByteArray>{expected});
        QCOMPARE(answer->second.toUtf8(), device.BaseUrl(Address::Secure).toUtf8() + expected);
        // A 5-byte ranged read, not the whole file.
        QCOMPARE(device.Log(Address::Secure).Entries().last().Header("Range"), QByteArray("bytes=0-4"));
    }

    // Every way the look-up can fail ends as "no cached copy".
    void failuresGiveNull_data()
    {
        // The two counts show how far a look-up gets before it fails: 0 and 0 means it ended
        // before the directory, 1 and 0 at the directory, 1 and 1 only after a device had answered
        // its probe.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("directoryCalls");
        QTest::addColumn<int>("pings");
        QTest::newRow("unauthorised directory answer") << "rejected master token" << 1 << 0;
        QTest::newRow("cancelled token") << "cancelled" << 0 << 0;
        QTest::newRow("nobody signed in") << "signed out" << 0 << 0;
        QTest::newRow("device does not hold the file") << "not held" << 1 << 1;
        // The device is probed before a resolution is chosen, so a ping is sent even though the
        // chapter has nothing to ask for.
        QTest::newRow("no resolution with an address") << "no address" << 1 << 1;
        QTest::newRow("directory fails") << "directory 500" << 1 << 0;
    }
    void failuresGiveNull()
    {
        QFETCH(QString, failure);
        QFETCH(int, directoryCalls);
        QFETCH(int, pings);
        CacheBed bed;
        FakeCacheDevice& device = bed.AddDevice();
        // This set-up would succeed as it stands. Each branch below changes one thing in it, so
        // the failure can only come from that change.
        bed.List({device.DirectoryEntry(3001, {TRACKING_CODE}, 3)});
        auto chapter = Chapter(ALL_RESOLUTIONS);
        CancellationTokenSource source;
        // The names match the first column of the rows. In the "not held" case only the 720p
        // address is changed, and the device still holds the other four files; the null result
        // shows that the service does not fall back to another resolution.
        if (failure == "rejected master token")
            bed.SignIn(QStringLiteral("not-a-master-token"));
        else if (failure == "cancelled")
            source.Cancel();
        else if (failure == "signed out")
            bed.settings->SetCachedUserLoginDetail(std::nullopt);
        else if (failure == "not held")
            chapter->Resolutions()->_720p()->SetUrl(
                QStringLiteral("https://media.pemberlux.example/other.mp4"));
        else if (failure == "no address")
            chapter = Chapter({});
        else if (failure == "directory 500")
            bed.fixture.Service().Fault(FakeFamily::CacheDirectory, "GET", "/v1/internal/playback/devices",
                                        FakeFault::Status(500));

        QVERIFY(!bed.Lookup(PlaybackResolutions::_720p, chapter, source.Token()));
        QCOMPARE(bed.fixture.Log().Count(FakeFamily::CacheDirectory), directoryCalls);
        // The sum over both addresses is at most 1 here, because the device answers at its secure
        // address and the plain one is not needed.
        QCOMPARE(Pings(device, Address::Secure) + Pings(device, Address::Plain), pings);
    }

    // A cancellation while a device keeps silent ends the look-up at once, with null.
    void cancelledDuringProbe()
    {
        CacheBed bed;
        // Both addresses stay silent, so without the cancellation the look-up would also end with
        // null, only later. The result alone is therefore not enough, and the checks at the end
        // look at how it ended.
        FakeCacheDevice& device = bed.AddDevice(Ping::Silent(), Ping::Silent());
        bed.List({device.DirectoryEntry(3001, {TRACKING_CODE}, 3)});
        CancellationTokenSource source;
        QTimer poll;
        // Cancels only after the device has logged a request, so the cancellation falls into the
        // running probe and not before it. The timer fires because the event loop keeps turning
        // while the look-up is waited for.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (device.Log(Address::Secure).Count() > 0)
                source.Cancel();
        });
        poll.start(5);

        QVERIFY(!bed.Lookup(PlaybackResolutions::_720p, Chapter(ALL_RESOLUTIONS), source.Token()));
        // Makes sure that the timer really did cancel; otherwise the null could have come from the
        // time-outs.
        QVERIFY(source.IsCancellationRequested());
        // Cut short: the plain address, after the secure one's time-out, is never reached.
        QCOMPARE(Pings(device, Address::Plain), 0);
    }

    // Each look-up reads the sign-in record afresh: a new sign-in's master token is the
    // one the directory gets.
    void signInReadAtEachLookup()
    {
        CacheBed bed;
        FakeCacheDevice& device = bed.AddDevice();
        bed.List({device.DirectoryEntry(3001, {TRACKING_CODE}, 3)});
        // One service is kept for both look-ups, unlike in CacheBed::Lookup, which builds a new
        // one per call. Only so can the test notice a token remembered from the first call.
        LocalCacheService service(*bed.settings);
        const auto lookup = [&] {
            return TestSupport::Run(service.GetNewLocalCacheUrl({}, PlaybackResolutions::_720p,
                                                                Chapter(ALL_RESOLUTIONS), Video()));
        };
        QVERIFY(lookup());
        // The directory does not accept this token, so the second look-up gives null. That it was
        // sent at all is seen in the header of the second request.
        bed.SignIn(QStringLiteral("a-later-sign-in"));
        QVERIFY(!lookup());

        const QList<FakeRequest> calls = bed.fixture.Log().Entries(FakeFamily::CacheDirectory);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1].Header("Authorization"), QByteArray("Bearer a-later-sign-in"));
        // The query is checked on the first call, which was made with the sign-in from the
        // constructor. The customer id must arrive with all its digits.
        QCOMPARE(calls[0].QueryValue(QStringLiteral("customerId")), QString::number(HARBOURSIDE_CUSTOMER));
        QCOMPARE(calls[0].QueryValue(QStringLiteral("videoidtype")), QStringLiteral("TRACKING_CODE"));
        QCOMPARE(calls[0].QueryValue(QStringLiteral("videoid")), TRACKING_CODE);
    }
};

// A QCoreApplication is enough here too: the timer and the network need an event loop but no
// window.
QTEST_GUILESS_MAIN(tst_LocalCacheService)
#include "tst_LocalCacheService.moc"

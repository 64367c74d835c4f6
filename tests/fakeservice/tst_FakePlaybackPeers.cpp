// The playback peers beside the local service: a cache device's two addresses, its ranged
// cache reads keyed by the online address as sent, and an alternative server's media files.
#include "fakeservice/peers/FakeAlternativeServer.h"
#include "fakeservice/peers/FakeCacheDevice.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

using Address = FakeCacheDevice::Address;
// Starts a fake cache device or alternative server inside the test process and talks to it through
// real Qt network requests. The service fixture lends the network manager for sending and, with
// TLS on, the authority that a device needs for a secure address. Peers are local to each run of a
// test function, so their logs begin empty. What a peer holds and how it answers ping is set
// before Start; then one request goes out, and both the reply and the peer's own log are compared.
Q_DECLARE_METATYPE(FakeCacheDevice::Address)

namespace {

// Each digit equals its own offset, so an expected slice can be read off the range: bytes=6-
// covers offsets 6 to 9 and gives "6789".
const QByteArray MEDIA = "0123456789";

FakeServiceOptions SecureService()
{
    FakeServiceOptions options;
    options.tls = true;
    return options;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row.
class tst_FakePlaybackPeers : public QObject
{
    Q_OBJECT
private slots:
    void cacheDevice_data()
    {
        QTest::addColumn<Address>("address");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The online address follows file= without a second round of escaping. A plain query
        // parser would end the value at the ampersand, so the rows that expect a hit need exp=2 to
        // count as part of the key.
        const QByteArray held = "/cache?file=http://media.example/v/a.mp4?sig=x%2By&exp=2";
        QTest::newRow("ping on the secure address")
            << Address::Secure << QByteArray("/ping") << QByteArray() << 200 << QByteArray("PONG");
        // The 503 comes from SetPing in cacheDevice, which is given the plain address only; the
        // secure address still answers PONG.
        QTest::newRow("ping on the plain address")
            << Address::Plain << QByteArray("/ping") << QByteArray() << 503 << QByteArray("busy");
        QTest::newRow("five-byte read")
            << Address::Secure << held << QByteArray("bytes=0-4") << 206 << QByteArray("01234");
        QTest::newRow("read from the middle")
            << Address::Plain << held << QByteArray("bytes=6-") << 206 << QByteArray("6789");
        QTest::newRow("whole file") << Address::Plain << held << QByteArray() << 200 << MEDIA;
        // Differs from the held address only in x+y for x%2By. The two would be equal after
        // decoding, so the 404 shows that the key is compared undecoded.
        QTest::newRow("the online address is the key, escapes and all")
            << Address::Plain << QByteArray("/cache?file=http://media.example/v/a.mp4?sig=x+y&exp=2")
            << QByteArray("bytes=0-4") << 404 << QByteArray();
        QTest::newRow("not held") << Address::Secure
                                  << QByteArray("/cache?file=http://media.example/other.mp4")
                                  << QByteArray("bytes=0-4") << 404 << QByteArray();
    }
    void cacheDevice()
    {
        QFETCH(Address, address);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Declared before the device, so it is destroyed after the device that was built with its
        // Tls().
        FakeServiceFixture fixture(SecureService());
        FakeCacheDevice device(fixture.Service().Tls());
        device.SetPing(Address::Plain, FakeCacheDevice::Ping::Answer("busy", 503));
        device.Hold(QStringLiteral("http://media.example/v/a.mp4?sig=x%2By&exp=2"), MEDIA);
        device.Start();

        // The target is already percent-encoded. It goes in through fromEncoded so that its
        // escapes reach the wire unchanged, which the rawTarget comparison below depends on.
        QNetworkRequest request(
            QUrl::fromEncoded(device.BaseUrl(address).toUtf8() + target, QUrl::StrictMode));
        request.setSslConfiguration(fixture.TrustingSslConfiguration());
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        const FakeReply reply = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));

        QCOMPARE(reply.status, status);
        // Refusals are checked by status alone; the empty body in the 404 rows is not compared.
        if (status < 400)
            QCOMPARE(reply.body, body);
        QCOMPARE(device.Log(address).Count(), 1);
        // A failed QCOMPARE returns from the test, so first() is reached only with one entry in
        // the list.
        QCOMPARE(device.Log(address).Entries().first().rawTarget, target);
        const Address other = address == Address::Secure ? Address::Plain : Address::Secure;
        QCOMPARE(device.Log(other).Count(), 0);
    }

    // A silent device holds the request until it stops; stopping does not wait for it.
    void silentUntilStopped()
    {
        FakeServiceFixture fixture(SecureService());
        FakeCacheDevice device(fixture.Service().Tls());
        device.SetPing(Address::Plain, FakeCacheDevice::Ping::Silent());
        device.Start();
        QNetworkRequest request(QUrl(device.BaseUrl(Address::Plain) + "/ping"));
        // The device sends no answer, so this client-side limit of 200 ms is what ends the
        // request. The status then stays 0, though the device has logged the call.
        request.setTransferTimeout(200);
        const FakeReply reply = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));
        QCOMPARE(reply.status, 0);
        QCOMPARE(device.Log(Address::Plain).Count(), 1);
        QElapsedTimer stopping;
        stopping.start();
        device.Stop();
        QVERIFY(stopping.elapsed() < 5000);
    }

    void directoryEntryNamesBothAddresses()
    {
        FakeServiceFixture fixture(SecureService());
        FakeCacheDevice device(fixture.Service().Tls());
        device.Start();
        const QJsonObject entry = device.DirectoryEntry(3001, {QStringLiteral("HBS-000123")}, 2);
        const QJsonObject addresses = entry.value("IpAddresses").toObject();
        QCOMPARE(addresses.value("HttpPort").toInt(), device.Port(Address::Plain));
        QCOMPARE(addresses.value("HttpsPort").toInt(), device.Port(Address::Secure));
        QCOMPARE(addresses.value("Subdomain").toString(), QStringLiteral("127.0.0.1"));
        // The third argument comes back as the playback quality; with std::nullopt the whole
        // PlaybackInformation object is left out.
        QCOMPARE(entry.value("PlaybackInformation").toObject().value("PlaybackQuality").toInt(), 2);
        QVERIFY(!device.DirectoryEntry(3001, {}, std::nullopt).contains("PlaybackInformation"));

        // Without the run's authority there is no secure address to list.
        FakeCacheDevice plainOnly(nullptr);
        plainOnly.Start();
        QVERIFY(!plainOnly.HasAddress(Address::Secure));
        // isNull() is false for a missing key, which Qt reports as undefined. Subdomain must
        // therefore be present with an explicit null.
        QVERIFY(plainOnly.DirectoryEntry(3002, {}, 2)
                    .value("IpAddresses")
                    .toObject()
                    .value("Subdomain")
                    .isNull());
    }

    void alternativeServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("held") << FakeAlternativeServer::MediaPath("ab12", "720") << 206;
        QTest::newRow("other resolution") << FakeAlternativeServer::MediaPath("ab12", "480") << 404;
        QTest::newRow("other checksum") << FakeAlternativeServer::MediaPath("cd34", "720") << 404;
        QTest::newRow("other path") << QStringLiteral("/Media/ab12.mp4") << 404;
    }
    void alternativeServer()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        FakeServiceFixture fixture;
        FakeAlternativeServer server;
        // One checksum is held in two resolutions. A path must match both parts: ab12 with 480 and
        // cd34 with 720 are each refused.
        server.Hold(QStringLiteral("ab12"), {QStringLiteral("720"), QStringLiteral("1080")}, MEDIA);
        server.Start();
        QNetworkRequest request(
            QUrl(QStringLiteral("http://%1:%2%3").arg(server.Host()).arg(server.Port()).arg(path)));
        request.setRawHeader("Range", "bytes=0-4");
        const FakeReply reply = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));
        QCOMPARE(reply.status, status);
        if (status == 206)
            QCOMPARE(reply.body, QByteArray("01234"));
        QCOMPARE(server.Log().Count(), 1);
        // Holds for the 404 rows too: a refused request is logged under the same family as a
        // served one.
        QCOMPARE(server.Log().Entries().first().family, FakeFamily::AlternativeServerMedia);

        QJsonObject deployment;
        server.AddTo(deployment);
        QCOMPARE(deployment.value(FakeAlternativeServer::PORT_KEY).toInt(), server.Port());
    }
};

QTEST_GUILESS_MAIN(tst_FakePlaybackPeers)
#include "tst_FakePlaybackPeers.moc"

// The thumbnails of the seeded videos: the videos' addresses, in the catalogue's answers and in
// a playlist's, point at the local service's web host, which answers each with a picture of its
// own, without a token.
#include "fakeservice/endpoints/FakeEndpoints.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/catalogue/FakeThumbnails.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Each test builds its own fixture and installs the endpoints anew, so no service state passes
// from one test to the next.
class tst_FakeThumbnails : public QObject
{
    Q_OBJECT
private slots:
    void videosPointAtPicturesTheWebHostServes()
    {
        FakeServiceFixture fixture;
        FakeEndpoints::InstallAll(fixture.Service());
        QNetworkRequest request = fixture.Request(
            FakeFamily::MainApi, "/v1/libraries/a1d4f7c2-5e38-4b96-8c0d-3f2e9a7b6d15/videos?page=1");
        request.setRawHeader(
            "Authorization",
            "Bearer " + FakeAuth::IssueToken(QStringLiteral("teacher@harbourside.example")).toLatin1());
        const FakeReply videos = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));
        QCOMPARE(videos.status, 200);
        const QJsonArray page = QJsonDocument::fromJson(videos.body).array();
        // A body that is no JSON array also gives an empty array here, so this stops the test
        // before first() is called on nothing.
        QVERIFY(!page.isEmpty());
        const QString address = page.first().toObject().value(QLatin1String("ThumbUrl")).toString();
        // The expected address is built from the same entry's TrackingCode, so the test holds
        // whichever video comes first: a code of WS4001 must give the web base followed by
        // /thumbs/WS4001.png.
        const QString expected = fixture.Service().BaseUrl(FakeFamily::Web) + QStringLiteral("/thumbs/") +
                                 page.first().toObject().value(QLatin1String("TrackingCode")).toString() +
                                 QStringLiteral(".png");
        QCOMPARE(address, expected);

        // The request is made from the address exactly as the catalogue gave it, with no header
        // added, which shows that a client can use the field as it stands.
        QNetworkRequest picture{QUrl(address)};
        const FakeReply first = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), picture));
        QCOMPARE(first.status, 200);
        QCOMPARE(first.Header("Content-Type"), QByteArray("image/png"));
        // Bytes that do not decode as PNG give a null image of size 0 x 0, so the size check below
        // fails for them too.
        const QImage image = QImage::fromData(first.body, "PNG");
        QCOMPARE(image.size(), QSize(FakeThumbnails::WIDTH, FakeThumbnails::HEIGHT));
        // The same name gives the same picture, another name another.
        QCOMPARE(TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), picture)).body, first.body);
        // This picture is made directly by the generator, with no request, and compared with the
        // bytes that came over the network.
        QVERIFY(FakeThumbnails::Png(QStringLiteral("other")) != first.body);
    }

    void playlistVideosPointAtTheSamePictures()
    {
        FakeServiceFixture fixture;
        FakeEndpoints::InstallAll(fixture.Service());
        QNetworkRequest request =
            fixture.Request(FakeFamily::MainApi, "/v1/playlists/a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d");
        request.setRawHeader(
            "Authorization",
            "Bearer " + FakeAuth::IssueToken(QStringLiteral("teacher@harbourside.example")).toLatin1());
        const FakeReply playlist = TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request));
        QCOMPARE(playlist.status, 200);
        const QJsonArray videos =
            QJsonDocument::fromJson(playlist.body).object().value(QLatin1String("Videos")).toArray();
        // Without this check an empty playlist would skip the loop and the test would pass having
        // compared nothing.
        QVERIFY(!videos.isEmpty());
        for (const QJsonValue& video : videos) {
            const QString code = video.toObject().value(QLatin1String("TrackingCode")).toString();
            QCOMPARE(video.toObject().value(QLatin1String("ThumbUrl")).toString(),
                     fixture.Service().BaseUrl(FakeFamily::Web) + QStringLiteral("/thumbs/") + code +
                         QStringLiteral(".png"));
        }
    }

    void onlyPlainNamesArePictures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("another extension") << QByteArray("/thumbs/WS4001.jpg");
        // %2F is an encoded slash: as written the name is one segment ending in .png, but decoded
        // it reads ../seed.png.
        QTest::newRow("a dot segment") << QByteArray("/thumbs/..%2Fseed.png");
        // The extension is right here, so only the additional slash can be the reason for the
        // refusal.
        QTest::newRow("a deeper path") << QByteArray("/thumbs/a/b.png");
    }
    void onlyPlainNamesArePictures()
    {
        QFETCH(QByteArray, path);
        FakeServiceFixture fixture;
        FakeEndpoints::InstallAll(fixture.Service());
        const FakeReply reply = TestSupport::Run(
            FakeServiceFixture::Send(&fixture.Network(), fixture.Request(FakeFamily::Web, path)));
        QCOMPARE(reply.status, 404);
    }
};

// A QCoreApplication is enough, because QImage decodes without a GUI application.
QTEST_GUILESS_MAIN(tst_FakeThumbnails)
#include "tst_FakeThumbnails.moc"

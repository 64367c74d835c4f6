#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "foundation/JsonMapper.h"
#include "platform/system/Timing.h"
#include "rest/WebPlayerApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireCheck.h"

#include <QTest>

namespace {

const QByteArray KEY = "61C4E9B2D07F3A15c9d2e8b4A6F1E0D3";
const WireCheck::HeaderList DEFAULT_HEADERS = {{"Authorization", "Bearer"}, {"x-webplayer-auth-token", KEY}};

struct WebPlayer
{
    FakeServiceFixture fixture;
    std::shared_ptr<FakeWebPlayerEndpoints> endpoints = FakeWebPlayerEndpoints::Install(fixture.Service());
    WebPlayerApis client{fixture.Service().BaseUrl(FakeFamily::WebPlayer)};

    FakeRequest Last() { return fixture.Log().Entries().last(); }
    QString Base() { return fixture.Service().BaseUrl(FakeFamily::WebPlayer); }
};

template <class T> QCoro::Task<QJsonValue> AsJson(QCoro::Task<T> task)
{
    co_return JsonMapper::ToJson(co_await std::move(task));
}

QCoro::Task<QJsonValue> Call(const WebPlayerApis& client, const QString& operation, const QString& argument)
{
    if (operation == QLatin1String("GetVideo"))
        return AsJson(client.GetVideo(argument, {}));
    if (operation == QLatin1String("GetVideoResources"))
        return AsJson(client.GetVideoResources(QUuid::fromString(argument), {}));
    return AsJson(client.GetVideoResourcesByTrackingCode(argument, {}));
}

} // namespace

class tst_WebPlayerApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }
    void cleanup() { WebPlayerApis::SetWebPlayerKey(WebPlayerApis::DEFAULT_WEBPLAYER_KEY); }

    void eachOperationOnTheWire_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("GetVideo under the version prefix")
            << "GetVideo"
            << "HB1004" << QByteArray("/v2/videos/HB1004") << QByteArray(R"({
                "Id": "0a1b2c3d-1111-4a5b-8c6d-000000000004", "Title": "The Water Cycle", "TrackingCode": "HB1004",
                "Rating": {"RatingId": 1, "RatingCode": "G", "CountryCode": "AU"}, "ProductionYear": "2021",
                "WebPlayerThumbnail": {"SmallThumbUrl": "https:\/\/thumbs.pemberlux.example\/HB1004_small.jpg"},
                "AlternativeServer": "", "Duration": 840, "SeriesName": "Earth Science Basics",
                "CustomerId": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51",
                "Chapters": [{"Id": "c1a0e5f2-0004-4000-8000-000000000001", "Checksum": "6d9043ebf2c3",
                              "Duration": 840, "isPlaying": false,
                              "Resolutions": {"_240p": null, "_360p": null, "_720p": null, "_1080p": null,
                                              "_480p": {"Name": "480", "Available": true, "IsLocalCached": false,
                                                        "Url": "{base}\/media\/PX_6d9043ebf2c3_480.mp4"}}}]})");
        QTest::newRow("GetVideoResources by id, below the host root")
            << "GetVideoResources"
            << "0a1b2c3d-1111-4a5b-8c6d-000000000001"
            << QByteArray("/videos/0a1b2c3d-1111-4a5b-8c6d-000000000001/resources") << QByteArray(R"([
                {"Id": "r-1001-2", "Ext": ".pdf", "Title": "Teacher notes", "Order": 2,
                 "Filename": "Roman Empire - teacher notes.pdf", "FileUrl": "{base}\/resources\/HB1001\/teacher-notes.pdf"},
                {"Id": "r-1001-1", "Order": 1}, {"Id": "r-1001-3", "Ext": ".srt", "Order": 3}])");
        QTest::newRow("GetVideoResourcesByTrackingCode")
            << "GetVideoResourcesByTrackingCode"
            << "HB1008" << QByteArray("/videos/HB1008/resources")
            << QByteArray(R"([{"Id": "r-1008-1", "Ext": ".pptx", "Title": "Reef slides"}])");
        QTest::newRow("a video without resources has an empty list")
            << "GetVideoResourcesByTrackingCode"
            << "HB1004" << QByteArray("/videos/HB1004/resources") << QByteArray("[]");
        QTest::newRow("the empty GUID is sent whole; its 404 is no result")
            << "GetVideoResources"
            << "00000000-0000-0000-0000-000000000000"
            << QByteArray("/videos/00000000-0000-0000-0000-000000000000/resources") << QByteArray("null");
        QTest::newRow("an escaped code that is not there: no result")
            << "GetVideoResourcesByTrackingCode"
            << "HB 10/01?" << QByteArray("/videos/HB%2010%2F01%3F/resources") << QByteArray("null");
    }
    void eachOperationOnTheWire()
    {
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, result);
        WebPlayer player;
        const QJsonValue decoded = TestSupport::Run(Call(player.client, operation, argument));
        const QString problem = WireCheck::JsonSubset(
            decoded, WireCheck::Json(result.replace("{base}", player.Base().toLatin1())));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const FakeRequest received = player.Last();
        QCOMPARE(received.method, QByteArray("GET"));
        QCOMPARE(received.rawTarget, target);
        QCOMPARE(received.body, QByteArray());
        const QString headers = WireCheck::Headers(received, DEFAULT_HEADERS);
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
        // The scheme goes alone, whoever is signed in.
        QVERIFY(received.rawHead.contains("\r\nAuthorization: Bearer \r\n"));
    }

    // All five slots and three chapters, in order; a partly filled chapter keeps its gaps.
    void decodesChaptersAndResolutions()
    {
        WebPlayer player;
        const auto video = TestSupport::Run(player.client.GetVideo(QStringLiteral("HB1008"), {}));
        QVERIFY(video);
        QCOMPARE(video->Chapters().size(), 3);
        QCOMPARE(video->AlternativeServer(), QStringLiteral("media.harbourside.example"));
        QCOMPARE(video->Rating()->RatingCode(), QStringLiteral("PG"));
        const auto& full = video->Chapters().at(1)->Resolutions();
        QCOMPARE(full->_1080p()->Url(), player.Base() + QStringLiteral("/media/PX_8fb26501f4e5_1080.mp4"));
        QCOMPARE(full->_240p()->Name(), QStringLiteral("240"));
        const auto& partial = video->Chapters().at(2)->Resolutions();
        QVERIFY(partial->_240p() && partial->_1080p());
        QVERIFY(!partial->_360p() && !partial->_480p() && !partial->_720p());
        QCOMPARE(video->Chapters().at(2)->Title(), QStringLiteral("Coral Bleaching"));
    }

    // "." or ".." as the tracking code would move the request up to "/v2" or the host root.
    void dotTrackingCodesAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("code");
        for (const char* operation : {"GetVideo", "GetVideoResourcesByTrackingCode"}) {
            for (const char* code : {".", ".."})
                QTest::addRow("%s %s", operation, code) << QString::fromLatin1(operation) << QString::fromLatin1(code);
        }
    }
    void dotTrackingCodesAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QString, code);
        WebPlayer player;
        QVERIFY_THROWS_EXCEPTION(ArgumentException, TestSupport::Run(Call(player.client, operation, code)));
        QCOMPARE(player.fixture.Log().Count(), 0);
    }

    void statuses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<int>("status");
        QTest::newRow("GetVideo has no 404 rule") << "GetVideo"
                                                  << "NOPE" << 0 << 404;
        QTest::newRow("GetVideo 500") << "GetVideo"
                                      << "HB1001" << 500 << 500;
        QTest::newRow("resources 500") << "GetVideoResourcesByTrackingCode"
                                       << "HB1001" << 500 << 500;
        QTest::newRow("resources 401 with another key") << "GetVideoResourcesByTrackingCode"
                                                        << "HB1001" << -1 << 401;
    }
    void statuses()
    {
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(int, faultStatus);
        QFETCH(int, status);
        WebPlayer player;
        if (faultStatus > 0)
            player.fixture.Service().Fault(FakeFamily::WebPlayer, "GET", "^.*$",
                                           FakeFault::Status(faultStatus));
        if (faultStatus < 0)
            WebPlayerApis::SetWebPlayerKey(QStringLiteral("00000000000000000000000000000000"));
        try {
            TestSupport::Run(Call(player.client, operation, argument));
            QFAIL("the status must fail the call");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(status));
        }
        QCOMPARE(player.Last().Header("x-webplayer-auth-token"), WebPlayerApis::WebPlayerKey().toLatin1());
    }

    void answersOfNull()
    {
        WebPlayer player;
        player.fixture.Service().Fault(FakeFamily::WebPlayer, "GET", "^.*$", FakeFault::JsonNull());
        QVERIFY(!TestSupport::Run(player.client.GetVideo(QStringLiteral("HB1001"), {})));
        QVERIFY(
            !TestSupport::Run(player.client.GetVideoResourcesByTrackingCode(QStringLiteral("HB1001"), {})));
    }

    // The attachments the list names can be fetched where it says.
    void resourceFilesAreServed()
    {
        WebPlayer player;
        const auto resources =
            TestSupport::Run(player.client.GetVideoResourcesByTrackingCode(QStringLiteral("HB1001"), {}));
        QVERIFY(resources && resources->size() == 3);
        const FakeReply file = TestSupport::Run(FakeServiceFixture::Send(
            &player.fixture.Network(), QNetworkRequest(QUrl(resources->at(2).FileUrl))));
        QCOMPARE(file.status, 200);
        QVERIFY(file.body.contains("Rome was not built in a day."));
    }
};

QTEST_GUILESS_MAIN(tst_WebPlayerApis)
#include "tst_WebPlayerApis.moc"

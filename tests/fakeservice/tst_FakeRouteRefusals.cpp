// The refusals the main-API routes share: a body that is not a JSON object, and a library
// the school does not have.
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"
#include "fakeservice/endpoints/television/FakeTelevisionEndpoints.h"
#include "platform/system/Timing.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Sends one request per row to a service with the catalogue, playlist and television endpoints
// installed, and compares the status and the "Message" field of the JSON answer. The rows come in
// two groups: POST bodies refused for their content type (415) or their shape (400), and GET
// routes under a library that cannot be found (404). Each row gets a fresh fixture, and the
// endpoints must be installed on it before the request is sent.
class tst_FakeRouteRefusals : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of the first row, so the scale is in force for all of them.
    void initTestCase() { Timing::SetScale(0.01); }

    void refusesWithTheStatusAndMessage_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The body is a valid playlist object, so only the content type can cause the 415. A
        // string literal streamed into a row becomes a QString, which suits the message column;
        // the byte columns need QByteArray.
        QTest::newRow("playlist body as text")
            << QByteArray("POST") << QByteArray("/v1/playlists") << QByteArray("text/plain")
            << QByteArray(R"({"Name":"Rocks"})") << 415 << "The request body must be JSON.";
        // Valid JSON of the wrong shape gets the same 400 and message as the cut-off JSON in the
        // next row.
        QTest::newRow("playlist body an array")
            << QByteArray("POST") << QByteArray("/v1/playlists") << QByteArray("application/json")
            << QByteArray(R"([{"Name":"Rocks"}])") << 400 << "The request body is not a playlist.";
        QTest::newRow("playlist body not JSON")
            << QByteArray("POST") << QByteArray("/v1/playlists") << QByteArray("application/json")
            << QByteArray(R"({"Name":)") << 400 << "The request body is not a playlist.";
        QTest::newRow("share body as form")
            << QByteArray("POST") << QByteArray("/v1/pxtv/share")
            << QByteArray("application/x-www-form-urlencoded") << QByteArray("TrackingCode=TV42RF") << 415
            << "The request body must be JSON.";
        QTest::newRow("share body a string")
            << QByteArray("POST") << QByteArray("/v1/pxtv/share") << QByteArray("application/json")
            << QByteArray(R"("TV42RF")") << 400 << "The request body is not a link object.";
        // Each route yields two rows, six in all. One library id is a well-formed GUID and the
        // other is plain text; both end in 404, and the message repeats the id as sent.
        for (const QByteArray& route : {QByteArray("categories"), QByteArray("videos?page=1"),
                                        QByteArray("search/reef?type=ALL&page=1")}) {
            QTest::addRow("unknown library, %s", route.constData())
                << QByteArray("GET") << "/v1/libraries/0f0e0d0c-0b0a-4909-8807-060504030201/" + route
                << QByteArray() << QByteArray() << 404 << "No library 0f0e0d0c-0b0a-4909-8807-060504030201.";
            QTest::addRow("library not a GUID, %s", route.constData())
                << QByteArray("GET") << "/v1/libraries/home/" + route << QByteArray() << QByteArray() << 404
                << "No library home.";
        }
    }
    void refusesWithTheStatusAndMessage()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        FakeServiceFixture fixture;
        FakeCatalogueEndpoints::Install(fixture.Service());
        FakePlaylistEndpoints::Install(fixture.Service());
        // The returned object is kept because the catalogue key for the request is read from it.
        const auto television = FakeTelevisionEndpoints::Install(fixture.Service());
        QNetworkRequest request = fixture.Request(FakeFamily::MainApi, path);
        // Both credentials go with every row, whichever of them a route asks for, so that the
        // refusal under test is not hidden by one for a missing login.
        request.setRawHeader(
            "Authorization",
            "Bearer " + FakeAuth::IssueToken(QStringLiteral("teacher@harbourside.example")).toLatin1());
        request.setRawHeader("x-api-auth-token", television->CatalogueKey().toLatin1());
        // The GET rows hold a null content type and send no such header.
        if (!contentType.isNull())
            request.setRawHeader("Content-Type", contentType);
        const FakeReply reply =
            TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request, verb, body));
        QCOMPARE(reply.status, status);
        // An answer that is not a JSON object gives an empty message here and fails the
        // comparison.
        QCOMPARE(QJsonDocument::fromJson(reply.body).object().value("Message").toString(), message);
    }
};

QTEST_GUILESS_MAIN(tst_FakeRouteRefusals)
#include "tst_FakeRouteRefusals.moc"

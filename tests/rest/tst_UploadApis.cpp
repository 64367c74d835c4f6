#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "fakeservice/endpoints/upload/FakeUploadForm.h"
#include "foundation/JsonMapper.h"
#include "platform/system/Timing.h"
#include "rest/UploadApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireCheck.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QUuid SCHOOL = QUuid::fromString(QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"));
const QByteArray KEY = "qjv";

UploadFileMetadata Metadata(qint64 size, const QString& extension = QStringLiteral(".mp4"))
{
    UploadFileMetadata metadata;
    metadata.Username = QStringLiteral("teacher@harbourside.example");
    metadata.CustomerId = SCHOOL;
    metadata.Title = QStringLiteral("Volcano model & \"eruption\"");
    metadata.Description = QString();
    metadata.RatingId = 2;
    metadata.ThumbnailUrl = QLatin1String("");
    metadata.Size = size;
    metadata.FileExtension = extension;
    metadata.Origin = QStringLiteral("WINDOWS_APP");
    metadata.Region = QStringLiteral("AU");
    return metadata;
}

UploadChunk ChunkOf(const QByteArray& bytes, int index)
{
    UploadChunk chunk;
    chunk.Count = int(bytes.size());
    chunk.ChunkIndex = index;
    chunk.Bytes = bytes;
    return chunk;
}

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240211);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

struct Uploads
{
    FakeServiceFixture fixture;
    std::shared_ptr<FakeUploadEndpoints> endpoints = FakeUploadEndpoints::Install(fixture.Service());
    UploadApis client{fixture.Service().BaseUrl(FakeFamily::UploadApi)};

    FakeRequest Last() { return fixture.Log().Entries().last(); }
    UploadRequest Open(qint64 size) { return TestSupport::Run(client.RequestUpload(Metadata(size), {})); }
};

// Sends the chunks of `data` the way the upload service does: batches of five at a time.
QCoro::Task<QList<std::optional<UploadResponse>>> SendInBatches(const UploadApis* client, QUuid session,
                                                                QByteArray data, int chunkSize)
{
    QList<std::optional<UploadResponse>> answers;
    const int chunks = int((data.size() + chunkSize - 1) / chunkSize);
    for (int first = 0; first < chunks; first += 5) {
        std::vector<QCoro::Task<std::optional<UploadResponse>>> batch;
        for (int index = first; index < std::min(first + 5, chunks); ++index)
            batch.push_back(client->UploadChunk(
                session, ChunkOf(data.mid(qsizetype(index) * chunkSize, chunkSize), index), {}));
        for (auto& task : batch)
            answers.append(co_await std::move(task));
    }
    co_return answers;
}

} // namespace

class tst_UploadApis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Timing::SetScale(0.01); }
    void cleanup() { UploadApis::SetUploadKey(UploadApis::DEFAULT_UPLOAD_KEY); }

    void requestUploadOnTheWire()
    {
        Uploads uploads;
        const UploadRequest session = uploads.Open(3000);
        const FakeRequest received = uploads.Last();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.rawTarget, QByteArray("/v1/upload"));
        QCOMPARE(received.Header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        const QString headers = WireCheck::Headers(received, {{"x-upload-auth-key", KEY}});
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
        // Every property, the nulls too.
        const QJsonObject body = WireCheck::Json(received.body).toObject();
        QCOMPARE(body.size(), 10);
        const QString problem = WireCheck::JsonSubset(body, WireCheck::Json(R"({
            "Username": "teacher@harbourside.example", "CustomerId": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51",
            "Title": "Volcano model & \u0022eruption\u0022", "Description": null, "RatingId": 2, "ThumbnailUrl": "",
            "Size": 3000, "FileExtension": ".mp4", "Origin": "WINDOWS_APP", "Region": "AU"})"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        auto lock = uploads.fixture.Service().LockState();
        QCOMPARE(uploads.endpoints->SessionIds(), QList<QUuid>{session.SessionId});
        QCOMPARE(session.ExternalId, QStringLiteral("PXU-000001"));
    }

    // The answer's Success is for the upload service to judge: a 200 gives a session record.
    void refusedSessionStillGivesARecord_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("extension");
        QTest::newRow("an empty file") << qint64(0) << ".mp4";
        QTest::newRow("a type the service takes no files of") << qint64(10) << ".exe";
    }
    void refusedSessionStillGivesARecord()
    {
        QFETCH(qint64, size);
        QFETCH(QString, extension);
        Uploads uploads;
        const UploadRequest session =
            TestSupport::Run(uploads.client.RequestUpload(Metadata(size, extension), {}));
        QCOMPARE(session.SessionId, QUuid());
        QVERIFY(session.ExternalId.isNull());
        QCOMPARE(uploads.Last().answerStatus, 200);
        QVERIFY(uploads.fixture.Service().WithState(
            [&](FakeSchool&) { return uploads.endpoints->SessionIds().isEmpty(); }));
    }

    void requestUploadFailures()
    {
        Uploads uploads;
        uploads.fixture.Service().Fault(FakeFamily::UploadApi, "POST", "/v1/upload",
                                        FakeFault::JsonNull().OnlyCall(1));
        QVERIFY_THROWS_EXCEPTION(JsonException, uploads.Open(10));
        uploads.fixture.Service().Fault(FakeFamily::UploadApi, "POST", "/v1/upload", FakeFault::Status(503));
        try {
            uploads.Open(10);
            QFAIL("503 must fail");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(503));
        }
    }

    void uploadChunkOnTheWire()
    {
        Uploads uploads;
        const UploadRequest session = uploads.Open(5);
        const auto answer =
            TestSupport::Run(uploads.client.UploadChunk(session.SessionId, ChunkOf("ab\r\nc", 0), {}));
        const FakeRequest received = uploads.Last();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.rawTarget, QByteArray("/v1/uploadchunk"));
        const QString headers =
            WireCheck::Headers(received, {{"x-upload-auth-key", KEY}, {"Expect", "100-continue"}});
        QVERIFY2(headers.isEmpty(), qPrintable(headers));
        const QRegularExpression contentType(
            QStringLiteral("^multipart/form-data; "
                           "boundary=\"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\"$"));
        const auto match = contentType.match(QString::fromLatin1(received.Header("Content-Type")));
        QVERIFY2(match.hasMatch(), received.Header("Content-Type").constData());
        QCOMPARE(received.body,
                 FakeUploadForm::Write(match.captured(1).toLatin1(),
                                       session.SessionId.toString(QUuid::WithoutBraces).toLatin1(), "5", "0",
                                       "ab\r\nc"));
        QCOMPARE(received.Header("Content-Length"), QByteArray::number(received.body.size()));

        QVERIFY(answer.has_value());
        QVERIFY(answer->Success);
        QCOMPARE(answer->Message, QStringLiteral("Upload complete."));
        QCOMPARE(answer->SessionId, session.SessionId);
        QCOMPARE(answer->ExternalId, session.ExternalId);
        QCOMPARE(answer->HttpStatusCode, 200);
        auto lock = uploads.fixture.Service().LockState();
        QCOMPARE(uploads.endpoints->ReceivedBytes(session.SessionId), QByteArray("ab\r\nc"));
    }

    void eachChunkHasItsOwnBoundary()
    {
        Uploads uploads;
        const UploadRequest session = uploads.Open(4);
        TestSupport::Run(uploads.client.UploadChunk(session.SessionId, ChunkOf("ab", 0), {}));
        TestSupport::Run(uploads.client.UploadChunk(session.SessionId, ChunkOf("cd", 1), {}));
        const auto entries = uploads.fixture.Log().Entries();
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[1].Header("Content-Type") != entries[2].Header("Content-Type"));
        QCOMPARE(entries[1].parts.size(), 4);
        QCOMPARE(entries[1].parts[2].name, QByteArray("ChunkIndex"));
        QCOMPARE(entries[1].parts[2].content, QByteArray("0"));
        QCOMPARE(entries[2].parts[2].content, QByteArray("1"));
        QCOMPARE(entries[2].parts[3].fileName, QByteArray("fileParts"));
    }

    void aChunkOfNoBytesIsStillSent()
    {
        Uploads uploads;
        const UploadRequest session = uploads.Open(1);
        const auto answer =
            TestSupport::Run(uploads.client.UploadChunk(session.SessionId, ChunkOf({}, 3), {}));
        QVERIFY(answer && answer->Success);
        const FakeRequest received = uploads.Last();
        QVERIFY(received.body.contains("filename*=utf-8''fileParts\r\nContent-Length: 0\r\n\r\n\r\n--"));
        QCOMPARE(received.parts.value(1).content, QByteArray("0"));
    }

    // Five at a time and out of order on the wire: the service joins them by index.
    void aFileInBatchesOfFive()
    {
        Uploads uploads;
        const QByteArray data = RandomBytes(12 * 1024 + 7);
        const UploadRequest session = uploads.Open(data.size());
        const auto answers = TestSupport::Run(SendInBatches(&uploads.client, session.SessionId, data, 1024));
        QCOMPARE(answers.size(), 13);
        for (const auto& answer : answers)
            QVERIFY(answer && answer->Success);
        auto lock = uploads.fixture.Service().LockState();
        const FakeUploadEndpoints::Session* stored = uploads.endpoints->FindSession(session.SessionId);
        QVERIFY(stored && stored->complete);
        QCOMPARE(stored->chunkCalls, 13);
        QCOMPARE(uploads.endpoints->ReceivedBytes(session.SessionId), data);
    }

    void chunkStatusesAreErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("413") << 413;
        QTest::newRow("500") << 500;
    }
    void chunkStatusesAreErrors()
    {
        QFETCH(int, status);
        Uploads uploads;
        uploads.fixture.Service().Fault(FakeFamily::UploadApi, "POST", "/v1/uploadchunk",
                                        FakeFault::Status(status));
        try {
            TestSupport::Run(uploads.client.UploadChunk(QUuid::createUuid(), ChunkOf("x", 0), {}));
            QFAIL("the status must fail the chunk");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(status));
        }
    }

    void chunkAnswers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("JSON null is no answer") << "null";
        QTest::newRow("a slow chunk ends cancelled") << "slow";
        QTest::newRow("the caller cancels") << "cancel";
        QTest::newRow("an unknown session is refused") << "unknown";
    }
    void chunkAnswers()
    {
        QFETCH(QString, fault);
        Uploads uploads;
        const UploadRequest session = uploads.Open(1);
        QUuid target = session.SessionId;
        CancellationTokenSource source;
        if (fault == QLatin1String("null"))
            uploads.fixture.Service().Fault(FakeFamily::UploadApi, "POST", "/v1/uploadchunk",
                                            FakeFault::JsonNull());
        else if (fault == QLatin1String("slow"))
            uploads.fixture.Service().Fault(FakeFamily::UploadApi, "POST", "/v1/uploadchunk",
                                            FakeFault::Delay(Timing::Scaled(45s)));
        else if (fault == QLatin1String("cancel")) {
            uploads.fixture.Service().Fault(FakeFamily::UploadApi, "POST", "/v1/uploadchunk",
                                            FakeFault::Delay(5s));
            source.CancelAfter(50ms);
        } else
            target = QUuid::createUuid();
        auto run = [&] {
            return TestSupport::Run(uploads.client.UploadChunk(target, ChunkOf("x", 0), source.Token()));
        };
        if (fault == QLatin1String("null")) {
            QVERIFY(!run().has_value());
        } else if (fault == QLatin1String("slow")) {
            QVERIFY_THROWS_EXCEPTION(RequestTimeoutException, run());
        } else if (fault == QLatin1String("cancel")) {
            try {
                run();
                QFAIL("the call must end cancelled");
            } catch (const RequestTimeoutException&) {
                QFAIL("the caller's cancellation is not the time-out");
            } catch (const OperationCanceledException&) {
            }
        } else {
            try {
                run();
                QFAIL("404 must fail");
            } catch (const HttpRequestException& error) {
                QCOMPARE(error.StatusCode(), std::optional<int>(404));
            }
        }
    }

    // Qt does not hold the body back for the interim answer: a peer that never sends
    // "100 Continue" still gets the whole chunk, and its final answer is read as usual.
    void theBodyFollowsTheHeadWithoutWaiting()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        QByteArray received;
        connect(&peer, &QTcpServer::newConnection, this, [&peer, &received] {
            QTcpSocket* socket = peer.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &received] {
                received += socket->readAll();
                const qsizetype headEnd = received.indexOf("\r\n\r\n");
                const qsizetype lengthAt = received.indexOf("Content-Length: ");
                if (headEnd < 0 || lengthAt < 0)
                    return;
                const qsizetype length =
                    received.mid(lengthAt + 16, received.indexOf('\r', lengthAt) - lengthAt - 16)
                        .toLongLong();
                if (received.size() < headEnd + 4 + length)
                    return;
                const QByteArray answer =
                    R"({"Success":true,"Message":"ok","SessionId":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","ExternalId":"x","HttpStatusCode":200})";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
            });
        });
        const UploadApis client(QStringLiteral("http://127.0.0.1:%1").arg(peer.serverPort()));
        const auto answer = TestSupport::Run(
            client.UploadChunk(QUuid::createUuid(), ChunkOf(RandomBytes(256 * 1024), 0), {}), 10000);
        QVERIFY(answer && answer->Success);
        QVERIFY(received.contains("\r\nExpect: 100-continue\r\n"));
        QVERIFY(received.endsWith("--\r\n"));
    }

    // The key is a setting read at each call, and it never shows in what the caller sees.
    void theKeyIsASetting()
    {
        Uploads uploads;
        QCOMPARE(UploadApis::UploadKey(), QStringLiteral("qjv"));
        UploadApis::SetUploadKey(QStringLiteral("zzk"));
        try {
            uploads.Open(10);
            QFAIL("the service must refuse another key");
        } catch (const HttpRequestException& error) {
            QCOMPARE(error.StatusCode(), std::optional<int>(401));
            QVERIFY(!error.Message().contains(QStringLiteral("zzk")));
        }
        QCOMPARE(uploads.Last().Header("x-upload-auth-key"), QByteArray("zzk"));
        UploadApis::SetUploadKey(QStringLiteral("bad\r\nkey"));
        try {
            uploads.Open(10);
            QFAIL("a key that is no header value must fail before sending");
        } catch (const FormatException& error) {
            QVERIFY(!error.Message().contains(QStringLiteral("bad")));
        }
        QCOMPARE(uploads.fixture.Log().Count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_UploadApis)
#include "tst_UploadApis.moc"

/*
 * Drives the upload endpoints over real HTTP, from opening a session to joining its chunks, and
 * checks both the accepted path and the refusals. A session is opened with a declared size, its id
 * goes into multipart chunk forms, and the answer says the upload is complete once the stored
 * bytes reach that size. Most tests go through one helper that owns a service and posts with a
 * valid key; those about interim answers and missing lengths write to a raw socket to control
 * exactly what is sent and when. State inside the service is read only under its lock.
 */
#include "fakeservice/endpoints/upload/FakeUploadEndpoints.h"
#include "fakeservice/endpoints/upload/FakeUploadForm.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireCheck.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

namespace {

// The service accepts only a lower-case GUID as boundary, and only in quotes in the content type;
// two rows of the form test break one of these rules each.
const QByteArray BOUNDARY = "5d41402a-bc4b-4a76-b971-9d911017c592";
const QByteArray CONTENT_TYPE = "multipart/form-data; boundary=\"" + BOUNDARY + '"';

// One running service with the upload endpoints installed. The fixture has to be declared before
// the endpoints, because members are initialised in that order and the installation uses the
// fixture's service.
struct Uploads
{
    FakeServiceFixture fixture;
    std::shared_ptr<FakeUploadEndpoints> endpoints = FakeUploadEndpoints::Install(fixture.Service());

    // Waits for the whole reply before returning. The default key is the one the service accepts;
    // a test of refused keys passes its own.
    FakeReply Post(const QByteArray& path, const QByteArray& contentType, const QByteArray& body,
                   const QByteArray& key = "qjv")
    {
        QNetworkRequest request = fixture.Request(FakeFamily::UploadApi, path);
        request.setRawHeader("x-upload-auth-key", key);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return TestSupport::Run(FakeServiceFixture::Send(&fixture.Network(), request, "POST", body));
    }
    // Opens a session for a file of the given size and returns the answer as it came, refusals
    // included, so a caller that depends on the session has to look at Success. The size matters
    // later: chunks are counted against it.
    QJsonObject Open(qint64 size, const QString& extension = QStringLiteral(".mp4"))
    {
        const QJsonObject metadata{{"Username", "teacher@harbourside.example"},
                                   {"CustomerId", "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51"},
                                   {"Title", "Clip"},
                                   {"Description", QJsonValue::Null},
                                   {"RatingId", 1},
                                   {"ThumbnailUrl", ""},
                                   {"Size", size},
                                   {"FileExtension", extension},
                                   {"Origin", "WINDOWS_APP"},
                                   {"Region", "AU"}};
        const FakeReply reply =
            Post("/v1/upload", "application/json; charset=utf-8", QJsonDocument(metadata).toJson());
        return WireCheck::Json(reply.body).toObject();
    }
    // Takes Count from the bytes themselves, so it cannot disagree with them. A test that wants a
    // wrong count writes the form on its own and posts it.
    FakeReply Chunk(const QString& session, int index, const QByteArray& bytes)
    {
        return Post("/v1/uploadchunk", CONTENT_TYPE,
                    FakeUploadForm::Write(BOUNDARY, session.toLatin1(), QByteArray::number(bytes.size()),
                                          QByteArray::number(index), bytes));
    }
};

// Reads from a raw connection until `marker` has come or the time is up.
QByteArray ReadUntil(QTcpSocket& socket, const QByteArray& marker, int timeoutMs = 3000)
{
    // On a timeout the part that did arrive is returned, so the caller's comparison fails and can
    // show it. The result may also run past the marker, as each read takes everything available.
    // The waits do not run this thread's event loop, so the service has to answer from another
    // thread.
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (!received.contains(marker) && timer.elapsed() < timeoutMs) {
        // Bytes already buffered are taken first, since waitForReadyRead waits for new ones. The
        // short wait of 50 ms lets the loop look at the overall limit again.
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(50))
            received += socket.readAll();
    }
    return received;
}

} // namespace

class tst_FakeUploadEndpoints : public QObject
{
    Q_OBJECT
private slots:
    // Every deviation from the form names the first byte that differs.
    void theFormIsCheckedByteForByte_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QByteArray session = "0e4c1f6a-8b2d-4e3f-9a1c-7d5e6f8a9b0c";
        // The well-formed body from which most rows are made by a single change, so that each has
        // one reason to be refused. Its offsets also give the expected byte numbers.
        const QByteArray valid = FakeUploadForm::Write(BOUNDARY, session, "3", "0", "abc");
        // Changes the first occurrence only and leaves the valid body untouched for the next row.
        // The assertion catches a row whose text no longer occurs in the form.
        const auto mutated = [&valid](const char* from, const char* to) {
            QByteArray body = valid;
            const qsizetype at = body.indexOf(from);
            Q_ASSERT(at >= 0);
            return body.replace(at, qsizetype(strlen(from)), to);
        };
        // The five characters of name= still agree, so the first difference is the missing quote,
        // at the start of the match plus 5.
        QTest::newRow("unquoted name")
            << CONTENT_TYPE << mutated("name=\"Count\"", "name=Count")
            << "differs at byte " + QString::number(valid.indexOf("name=\"Count\"") + 5);
        // After the five characters of utf-8 a carriage return is expected and a line feed comes,
        // hence the plus 5.
        QTest::newRow("a bare line feed")
            << CONTENT_TYPE
            << mutated("charset=utf-8\r\nContent-Disposition", "charset=utf-8\nContent-Disposition")
            << "differs at byte " + QString::number(valid.indexOf("utf-8\r\n") + 5);
        // With the parameter cut out, the line break that followed it stands where its semicolon
        // should be, so the difference is at the start of the match.
        QTest::newRow("no filename*") << CONTENT_TYPE << mutated("; filename*=utf-8''fileParts", "")
                                      << "differs at byte " + QString::number(valid.indexOf("; filename*"));
        // Count and ChunkIndex share their first letter, so the difference lies inside the name.
        // Only the kind of message is checked here, not the position.
        QTest::newRow("parts in another order")
            << CONTENT_TYPE << mutated("name=\"Count\"", "name=\"ChunkIndex\"")
            << QStringLiteral("differs at byte");
        QTest::newRow("headers swapped")
            << CONTENT_TYPE
            << mutated("Content-Type: application/octet-stream\r\nContent-Disposition: form-data; "
                       "name=\"Bytes\"; "
                       "filename=\"fileParts\"; filename*=utf-8''fileParts\r\n",
                       "Content-Disposition: form-data; name=\"Bytes\"; filename=\"fileParts\"; "
                       "filename*=utf-8''fileParts\r\nContent-Type: application/octet-stream\r\n")
            << QStringLiteral("differs at byte");
        // Without the last two bytes the body ends early, and the first missing byte has the index
        // size - 2.
        QTest::newRow("no closing line break")
            << CONTENT_TYPE << valid.chopped(2) << "differs at byte " + QString::number(valid.size() - 2);
        // The complete form matches, so the first byte too many has the index that equals its
        // size.
        QTest::newRow("something after the close") << CONTENT_TYPE << valid + "x"
                                                   << "differs at byte " + QString::number(valid.size());
        QTest::newRow("boundary not quoted") << QByteArray("multipart/form-data; boundary=" + BOUNDARY)
                                             << valid << QStringLiteral("content type");
        // Header and body use the same upper-case boundary, so they agree with each other and only
        // the letter case is left to refuse.
        QTest::newRow("boundary in upper case")
            << QByteArray("multipart/form-data; boundary=\"" + BOUNDARY.toUpper() + '"')
            << FakeUploadForm::Write(BOUNDARY.toUpper(), session, "3", "0", "abc")
            << QStringLiteral("lower-case GUID");
        // The closing delimiter is replaced by an ordinary one, a further part and a new closing
        // delimiter. The four regular parts before it stay intact, so the number of parts is what
        // gets reported.
        QTest::newRow("a fifth part")
            << CONTENT_TYPE
            << mutated("--" + BOUNDARY + "--", "--" + BOUNDARY +
                                                   "\r\n"
                                                   "Content-Type: text/plain; charset=utf-8\r\n"
                                                   "Content-Disposition: form-data; name=\"Offset\"\r\n"
                                                   "\r\n0\r\n--" +
                                                   BOUNDARY + "--")
            << QStringLiteral("4 parts, not 5");
        // The form itself is correct; Count claims 4 while abc has 3 bytes.
        QTest::newRow("count and bytes disagree")
            << CONTENT_TYPE << FakeUploadForm::Write(BOUNDARY, session, "4", "0", "abc")
            << QStringLiteral("Count says 4 bytes");
        // Common integer parsers read +0 as 0, so this shows that the spelling is checked and not
        // just the value.
        QTest::newRow("a sign on the index")
            << CONTENT_TYPE << FakeUploadForm::Write(BOUNDARY, session, "3", "+0", "abc")
            << QStringLiteral("plain decimal");
        // QUuid reads either letter case, so a check of the parsed value alone would let this one
        // through.
        QTest::newRow("session id in upper case")
            << CONTENT_TYPE << FakeUploadForm::Write(BOUNDARY, session.toUpper(), "3", "0", "abc")
            << QStringLiteral("SessionId must be a lower-case GUID");
    }
    void theFormIsCheckedByteForByte()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // No session is opened here, so the form's faults are reported even though the session id
        // is unknown to the service.
        Uploads uploads;
        const FakeReply reply = uploads.Post("/v1/uploadchunk", contentType, body);
        QCOMPARE(reply.status, 400);
        const QJsonObject answer = WireCheck::Json(reply.body).toObject();
        QCOMPARE(answer.value("Success"), QJsonValue(false));
        QCOMPARE(answer.value("HttpStatusCode"), QJsonValue(400));
        QVERIFY2(answer.value("Message").toString().contains(message),
                 qPrintable(answer.value("Message").toString()));
    }

    // A chunk held back is stored at once and answered after the delay; other calls are
    // answered meanwhile.
    void chunkAnswersAreHeldBack()
    {
        Uploads uploads;
        const QString session = uploads.Open(3).value("SessionId").toString();
        uploads.endpoints->SetChunkDelay(std::chrono::milliseconds(600));
        QNetworkRequest request = uploads.fixture.Request(FakeFamily::UploadApi, "/v1/uploadchunk");
        request.setRawHeader("x-upload-auth-key", "qjv");
        request.setHeader(QNetworkRequest::ContentTypeHeader, CONTENT_TYPE);
        // Started before the chunk is sent, so the measured time covers the whole delay and the
        // lower bound at the end cannot fail through a late start.
        QElapsedTimer timer;
        timer.start();
        auto held = FakeServiceFixture::Send(&uploads.fixture.Network(), request, "POST",
                                             FakeUploadForm::Write(BOUNDARY, session.toLatin1(), "3", "0", "abc"));
        // The lock is taken anew for each attempt and released when the lambda returns, so the
        // service can work between attempts. QTRY_VERIFY runs the event loop meanwhile, which the
        // pending request needs to get out.
        QTRY_VERIFY([&] {
            auto lock = uploads.fixture.Service().LockState();
            return uploads.endpoints->ReceivedBytes(QUuid::fromString(session)) == "abc";
        }());
        // Opens a second session while the chunk's answer is still pending; the time check after
        // it proves that the delay had not yet run out.
        QVERIFY(uploads.Open(5).value("Success").toBool());
        QVERIFY(timer.elapsed() < 600);
        const FakeReply answer = TestSupport::Run(std::move(held));
        QVERIFY(timer.elapsed() >= 600);
        QCOMPARE(answer.status, 200);
        QCOMPARE(WireCheck::Json(answer.body).toObject().value("Message").toString(), QStringLiteral("Upload complete."));
    }

    // Out of order, with a repeat, then joined by index; later chunks are refused.
    void sessionsJoinTheirChunks()
    {
        Uploads uploads;
        // The size of 8 is the sum of abc, def and gh, so the session completes only when all
        // three are in, whatever their order.
        const QJsonObject opened = uploads.Open(8);
        QCOMPARE(opened.value("Success"), QJsonValue(true));
        const QString session = opened.value("SessionId").toString();
        QCOMPARE(uploads.Chunk(session, 2, "gh").status, 200);
        QCOMPARE(uploads.Chunk(session, 0, "abc").status, 200);
        // The repeat must not count twice: 2 + 3 + 3 would already make 8 and complete the upload
        // without index 1.
        QCOMPARE(uploads.Chunk(session, 0, "abc").status, 200);
        // With 5 bytes stored, 4 more would make 9, past the declared 8. The refused chunk leaves
        // nothing behind, as the joined bytes below show.
        QCOMPARE(uploads.Chunk(session, 3, "XYZW").status, 400);
        const FakeReply last = uploads.Chunk(session, 1, "def");
        QCOMPARE(WireCheck::Json(last.body).toObject().value("Message").toString(),
                 QStringLiteral("Upload complete."));
        {
            // The inner block gives the lock back before the next chunks are sent, so that the
            // service can reach its state again to answer them.
            auto lock = uploads.fixture.Service().LockState();
            QCOMPARE(uploads.endpoints->ReceivedBytes(QUuid::fromString(session)), QByteArray("abcdefgh"));
        }
        // Repeating a stored chunk stays harmless after completion, which suits a client that lost
        // the answer and sends again; a new index gets 409.
        QCOMPARE(uploads.Chunk(session, 1, "def").status, 200);
        QCOMPARE(uploads.Chunk(session, 4, "i").status, 409);
    }

    void sessionsAreRefusedInTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The fields shared by the rows, without braces: each row puts its Username in front and
        // closes the object.
        const QByteArray base =
            R"("CustomerId": "5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51", "Title": "T", "Description": null,
            "RatingId": 1, "ThumbnailUrl": "", "Size": 10, "FileExtension": ".mp4", "Origin": "WINDOWS_APP", "Region": "AU")";
        // A well-formed request that is refused for its content still gets HTTP status 200; only
        // Success and Message tell the refusal. Malformed metadata gets 400.
        QTest::newRow("unknown user") << QByteArray(R"({"Username": "nobody@x.example", )" + base + "}")
                                      << 200 << QStringLiteral("Unknown user");
        // The replacement works on a copy, because it changes the array in place. One digit turns
        // the id into another customer's while it remains a valid GUID.
        QTest::newRow("another customer") << QByteArray(R"({"Username": "teacher@harbourside.example", )" +
                                                        QByteArray(base).replace("5b1f", "6b1f") + "}")
                                          << 200 << QStringLiteral("does not belong");
        // Several fields are absent, and the message names CustomerId.
        QTest::newRow("a field missing") << QByteArray(R"({"Username": "teacher@harbourside.example"})")
                                         << 400 << QStringLiteral("\"CustomerId\" is missing");
        QTest::newRow("not JSON") << QByteArray("{") << 400 << QStringLiteral("not a JSON object");
    }
    void sessionsAreRefusedInTheAnswer()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(int, status);
        QFETCH(QString, message);
        Uploads uploads;
        const FakeReply reply = uploads.Post("/v1/upload", "application/json", metadata);
        QCOMPARE(reply.status, status);
        const QJsonObject answer = WireCheck::Json(reply.body).toObject();
        QCOMPARE(answer.value("Success"), QJsonValue(false));
        // A refused session carries the null GUID, so the field is present in the answer but
        // cannot be taken for a session.
        QCOMPARE(answer.value("SessionId").toString(),
                 QStringLiteral("00000000-0000-0000-0000-000000000000"));
        QVERIFY2(answer.value("Message").toString().contains(message),
                 qPrintable(answer.value("Message").toString()));
    }

    void theKeyIsChecked()
    {
        Uploads uploads;
        // The key differs from the accepted one in letter case alone. The empty object would be
        // refused as well, so 401 also shows that the key is looked at before the metadata.
        QCOMPARE(uploads.Post("/v1/upload", "application/json", "{}", "QJV").status, 401);
        QCOMPARE(uploads.Post("/v1/uploadchunk", CONTENT_TYPE, "", "").status, 401);
        // Refused requests are logged too, and the header is kept as it was sent, even when empty.
        QCOMPARE(uploads.fixture.Log().Entries().last().Header("x-upload-auth-key"), QByteArray(""));
    }

    // A client that waits for the interim answer before its body, as the header asks.
    void expectContinueGetsTheInterimAnswer()
    {
        Uploads uploads;
        const QString session = uploads.Open(3).value("SessionId").toString();
        const QByteArray body = FakeUploadForm::Write(BOUNDARY, session.toLatin1(), "3", "0", "abc");
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"),
                             quint16(uploads.fixture.Service().Port(FakeFamily::UploadApi)));
        QVERIFY(socket.waitForConnected(3000));
        socket.write("POST /v1/uploadchunk HTTP/1.1\r\nHost: 127.0.0.1\r\nx-upload-auth-key: qjv\r\n"
                     "Expect: 100-continue\r\nContent-Type: " +
                     CONTENT_TYPE + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        // The comparison is with the entire text received, so nothing but the interim answer may
        // come before the body has been sent.
        QCOMPARE(ReadUntil(socket, "\r\n\r\n"), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
        socket.write(body);
        // The connection stays open, so no end of stream marks the end of the answer; the closing
        // brace of its JSON does.
        const QByteArray answer = ReadUntil(socket, "}");
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
        QVERIFY(answer.contains("\"Success\":true"));
        // The connection goes on with the next request.
        socket.write("POST /v1/uploadchunk HTTP/1.1\r\nHost: 127.0.0.1\r\nx-upload-auth-key: qjv\r\n\r\n");
        // This request has neither a length nor a content type and gets 400. Bytes of the first
        // answer still unread would come first and make startsWith fail.
        QVERIFY(ReadUntil(socket, "}").startsWith("HTTP/1.1 400 Bad Request\r\n"));
    }

    // A client that sends its body at once anyway (Qt's does) is read just the same.
    void expectContinueWithTheBodyAtOnce()
    {
        Uploads uploads;
        const QString session = uploads.Open(3).value("SessionId").toString();
        const QByteArray body = FakeUploadForm::Write(BOUNDARY, session.toLatin1(), "3", "0", "abc");
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"),
                             quint16(uploads.fixture.Service().Port(FakeFamily::UploadApi)));
        QVERIFY(socket.waitForConnected(3000));
        // Headers and body go out in a single write, so body bytes may already be there when the
        // service reads the header.
        socket.write("POST /v1/uploadchunk HTTP/1.1\r\nHost: 127.0.0.1\r\nx-upload-auth-key: qjv\r\n"
                     "Expect: 100-continue\r\nContent-Type: " +
                     CONTENT_TYPE + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                     body);
        const QByteArray answer = ReadUntil(socket, "}");
        // Both answers are expected back to back: the interim one is sent although the body did
        // not wait for it.
        QVERIFY2(answer.startsWith("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n"), answer.constData());
        const FakeRequest logged = uploads.fixture.Log().Entries().last();
        // The logged body equals the one sent, so no byte that arrived along with the headers was
        // lost or read as another request.
        QCOMPARE(logged.body, body);
        QCOMPARE(logged.answerStatus, 200);
    }

    // A POST that states no length has no body: it is answered, not left waiting for one.
    void aPostWithoutALengthIsAnsweredAtOnce()
    {
        Uploads uploads;
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"),
                             quint16(uploads.fixture.Service().Port(FakeFamily::UploadApi)));
        QVERIFY(socket.waitForConnected(3000));
        QElapsedTimer timer;
        timer.start();
        // The blank line ends the request. With no content type either, the answer is 415 and not
        // a complaint about the metadata.
        socket.write("POST /v1/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nx-upload-auth-key: qjv\r\n\r\n");
        const QByteArray answer = ReadUntil(socket, "}");
        QVERIFY2(answer.startsWith("HTTP/1.1 415 Unsupported Media Type\r\n"), answer.constData());
        // The limit lies below the 3000 ms that ReadUntil allows, so an answer that comes only
        // after a long wait still fails.
        QVERIFY(timer.elapsed() < 2000);
        const FakeRequest logged = uploads.fixture.Log().Entries().last();
        // Confirms that the service saw the request without a length and did not record one of its
        // own.
        QVERIFY(!logged.HasHeader("Content-Length"));
        QVERIFY(logged.body.isEmpty());
    }
};

// Provides the QCoreApplication whose event loop the network requests need; nothing here uses a
// GUI.
QTEST_GUILESS_MAIN(tst_FakeUploadEndpoints)
#include "tst_FakeUploadEndpoints.moc"

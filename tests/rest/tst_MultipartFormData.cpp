/*
 * Checks the client's multipart/form-data writer byte by byte: one whole form, the quoting of
 * names, the boundaries and content types it refuses, and the form of an upload chunk as the fake
 * service reads it. Qt Test calls the slot ending in _data first and then runs its partner once
 * for each row, which fetches the columns by name. The tests share no state, because each builds
 * its own form; where the bytes are spelled out the boundary is fixed, since a default form gets a
 * new one.
 */
#include "fakeservice/endpoints/upload/FakeUploadForm.h"
#include "rest/MultipartFormData.h"
#include "rest/UploadApis.h"

#include <QRegularExpression>
#include <QTest>

class tst_MultipartFormData : public QObject
{
    Q_OBJECT
private slots:
    void writesTheFormByteForByte()
    {
        MultipartFormData form("0f8e2b6c-5a41-4d3e-9c7b-1a2d3e4f5a6b");
        form.AddText(QStringLiteral("SessionId"), QStringLiteral("s"));
        // The length is given because the content begins with a zero byte, where the plain
        // C-string constructor would stop. The CR LF and two dashes after it look like the start
        // of a delimiter and must still go out unchanged.
        form.AddFile(QStringLiteral("Bytes"), QStringLiteral("fileParts"), QByteArray("\x00\r\n--x", 6));
        QCOMPARE(form.ContentType(),
                 QByteArray("multipart/form-data; boundary=\"0f8e2b6c-5a41-4d3e-9c7b-1a2d3e4f5a6b\""));
        QByteArray expected = "--0f8e2b6c-5a41-4d3e-9c7b-1a2d3e4f5a6b\r\n"
                              "Content-Type: text/plain; charset=utf-8\r\n"
                              "Content-Disposition: form-data; name=\"SessionId\"\r\n"
                              "\r\n"
                              "s\r\n"
                              "--0f8e2b6c-5a41-4d3e-9c7b-1a2d3e4f5a6b\r\n"
                              "Content-Type: application/octet-stream\r\n"
                              "Content-Disposition: form-data; name=\"Bytes\"; filename=\"fileParts\"; "
                              "filename*=utf-8''fileParts\r\n"
                              "Content-Length: 6\r\n"
                              "\r\n";
        // Appended with its length again: += on the bare literal would stop at the zero byte and
        // add nothing.
        expected += QByteArray("\x00\r\n--x", 6);
        expected += "\r\n--0f8e2b6c-5a41-4d3e-9c7b-1a2d3e4f5a6b--\r\n";
        QCOMPARE(form.Body(), expected);
    }

    void everyFormHasAFreshBoundary()
    {
        const MultipartFormData first;
        const MultipartFormData second;
        QVERIFY(first.Boundary() != second.Boundary());
        // Lower-case hex without braces, 36 characters in all, so a generated boundary stays well
        // below the 71 characters refused further down.
        const QRegularExpression guid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY(guid.match(QString::fromLatin1(first.Boundary())).hasMatch());
    }

    void namesAreQuotedSafely_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("disposition");
        // The quote becomes %22 and CR LF becomes %0D%0A, so the text after them stays inside the
        // name parameter and starts no header of its own.
        QTest::newRow("quote and line break cannot end the header")
            << "a\"b\r\nX-Injected: 1"
            << "f.bin"
            << QByteArray("name=\"a%22b%0D%0AX-Injected: 1\"; filename=\"f.bin\"; filename*=utf-8''f.bin");
        QTest::newRow("percent is kept apart from the escapes")
            << "100%"
            << "x" << QByteArray("name=\"100%25\"; filename=\"x\"; filename*=utf-8''x");
        // U-umlaut is C3 9C in UTF-8: filename carries the two bytes raw, filename*
        // percent-encodes them and writes the space as %20. The literal is split after \x9C
        // because a hex escape swallows following hex digits, and the b of "bung" is one.
        QTest::newRow("a non-ASCII file name also goes in RFC 5987 form")
            << "Bytes" << QString::fromUtf8("Übung 1.mp4")
            << QByteArray("name=\"Bytes\"; filename=\"\xC3\x9C"
                          "bung 1.mp4\"; filename*=utf-8''%C3%9Cbung%201.mp4");
    }
    void namesAreQuotedSafely()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, disposition);
        MultipartFormData form("b");
        form.AddFile(name, fileName, "x");
        const QByteArray body = form.Body();
        QVERIFY2(body.contains("Content-Disposition: form-data; " + disposition + "\r\n"), body.constData());
        // Seven line ends for one file part: the opening delimiter, three headers, the blank line,
        // the content "x" and the closing delimiter. A raw line break let through from a name
        // would make it eight.
        QCOMPARE(body.count("\r\n"), 7);
    }

    void refusesWhatWouldBreakTheForm_data()
    {
        QTest::addColumn<QByteArray>("boundary");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("empty boundary") << QByteArray() << QByteArray("application/octet-stream");
        // RFC 2046 limits a boundary to 70 characters, so this is the shortest one that is too
        // long.
        QTest::newRow("boundary of 71 characters")
            << QByteArray(71, 'a') << QByteArray("application/octet-stream");
        QTest::newRow("boundary ending in a space")
            << QByteArray("abc ") << QByteArray("application/octet-stream");
        QTest::newRow("quote in the boundary")
            << QByteArray("a\"b") << QByteArray("application/octet-stream");
        QTest::newRow("line break in the boundary")
            << QByteArray("a\r\nb") << QByteArray("application/octet-stream");
        // The one row with a valid boundary: here the constructor must succeed and AddFile must
        // throw.
        QTest::newRow("line break in a content type") << QByteArray("ok") << QByteArray("text/plain\r\nX: y");
    }
    void refusesWhatWouldBreakTheForm()
    {
        QFETCH(QByteArray, boundary);
        QFETCH(QByteArray, contentType);
        try {
            MultipartFormData form(boundary);
            form.AddFile(QStringLiteral("n"), QStringLiteral("f"), "x", contentType);
            // Reached when neither the constructor nor AddFile threw; QFAIL then ends the row.
            QFAIL("the form must be refused");
        } catch (const ArgumentException& error) {
            QVERIFY(!error.ParamName().isEmpty());
        }
    }

    // The client's writer and the service's reader were written apart; they must agree.
    void chunkFormAsTheServiceReadsIt_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chunkIndex");
        QTest::newRow("first chunk of a megabyte") << 1048576 << 0;
        QTest::newRow("a short last chunk") << 1 << 5;
        QTest::newRow("zero bytes") << 0 << 12;
    }
    void chunkFormAsTheServiceReadsIt()
    {
        QFETCH(int, count);
        QFETCH(int, chunkIndex);
        const QUuid session = QUuid::fromString(QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"));
        UploadChunk chunk;
        chunk.Count = count;
        chunk.ChunkIndex = chunkIndex;
        chunk.Bytes = QByteArray(count, '\x7f');
        // Not sent: the service has the index.
        UploadChunk::staticMetaObject.property(UploadChunk::staticMetaObject.indexOfProperty("Offset"))
            .writeOnGadget(&chunk, 987654);
        const MultipartFormData form = UploadApis::ChunkForm(session, chunk);
        const QByteArray body = form.Body();
        // The boundary is random here, so the expected form borrows it from the form under test.
        // The session id is expected in lower case without braces, although it was parsed from
        // upper case with braces.
        QCOMPARE(body, FakeUploadForm::Write(form.Boundary(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301",
                                             QByteArray::number(count), QByteArray::number(chunkIndex),
                                             chunk.Bytes));
        QString error;
        const auto read = FakeUploadForm::Read(form.ContentType(), body, &error);
        QVERIFY2(read.has_value(), qPrintable(error));
        QCOMPARE(read->sessionId, session);
        QCOMPARE(read->count, count);
        QCOMPARE(read->chunkIndex, chunkIndex);
        QCOMPARE(read->bytes.toByteArray(), chunk.Bytes);
        // 987654 was written into the chunk's Offset above as a marker. The search stops at the
        // first Content-Length header, which file parts carry and text parts do not.
        QVERIFY(!body.left(body.indexOf("Content-Length")).contains("987654"));
        QVERIFY(!body.contains("Offset"));
    }
};

QTEST_GUILESS_MAIN(tst_MultipartFormData)
#include "tst_MultipartFormData.moc"

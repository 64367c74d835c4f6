#pragma once
// The chunk form of the upload endpoint, read the way the service insists on it: the values
// are taken out of the body, the form is written again from them exactly as it must look,
// and the two are compared byte for byte. Any difference (a header line, a quote, a line
// break, the order of the parts, a Content-Length, the closing delimiter) names the offset
// of the first differing byte. The layout:
//
//     --{boundary}CRLF
//     Content-Type: text/plain; charset=utf-8CRLF
//     Content-Disposition: form-data; name="SessionId"CRLF
//     CRLF
//     {session id}CRLF
//     --{boundary}CRLF   ... "Count" and "ChunkIndex" alike ...
//     Content-Type: application/octet-streamCRLF
//     Content-Disposition: form-data; name="Bytes"; filename="fileParts"; filename*=utf-8''filePartsCRLF
//     Content-Length: {n}CRLF
//     CRLF
//     {n bytes}CRLF
//     --{boundary}--CRLF
//
// with the content type `multipart/form-data; boundary="{boundary}"`, the boundary a GUID in
// the 36-character lower-case form.
#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

class FakeUploadForm
{
public:
    struct Chunk
    {
        QByteArray boundary;
        QUuid sessionId;
        qint32 count = 0;
        qint32 chunkIndex = 0;
        // Views the body given to Read: valid while that body lives.
        QByteArrayView bytes;
    };

    // The chunk, or nullopt with *error saying what is wrong and where. Judging a good form
    // copies none of its bytes.
    static std::optional<Chunk> Read(const QByteArray& contentType, const QByteArray& body, QString* error);
    // The exact form for these part values.
    static QByteArray Write(const QByteArray& boundary, const QByteArray& sessionId, const QByteArray& count,
                            const QByteArray& chunkIndex, const QByteArray& bytes);
};

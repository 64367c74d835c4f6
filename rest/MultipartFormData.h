#pragma once
// A "multipart/form-data" body (RFC 7578) built byte for byte:
//
//     --{boundary}CRLF
//     Content-Type: text/plain; charset=utf-8CRLF
//     Content-Disposition: form-data; name="SessionId"CRLF
//     CRLF
//     {value}CRLF
//     --{boundary}CRLF
//     Content-Type: application/octet-streamCRLF
//     Content-Disposition: form-data; name="Bytes"; filename="fileParts"; filename*=utf-8''filePartsCRLF
//     Content-Length: {n}CRLF
//     CRLF
//     {bytes}CRLF
//     --{boundary}--CRLF
//
// and the content type `multipart/form-data; boundary="{boundary}"`. Quoted names have '"',
// CR and LF percent-encoded, as browsers send them; "filename*" carries the RFC 5987 form.
#include <QByteArray>
#include <QList>
#include <QString>

class MultipartFormData
{
public:
    static inline const QByteArray TEXT_PLAIN_UTF8 = QByteArrayLiteral("text/plain; charset=utf-8");
    static inline const QByteArray OCTET_STREAM = QByteArrayLiteral("application/octet-stream");

    // A fresh boundary: a new GUID in the 36-character lower-case form.
    MultipartFormData();
    // Throws ArgumentException for a boundary RFC 2046 does not allow (1 to 70 characters
    // of its set, not ending in a space).
    explicit MultipartFormData(QByteArray boundary);

    // A text part, UTF-8, typed "text/plain; charset=utf-8".
    void AddText(const QString& name, const QString& value);
    // A file part with its own content type and its Content-Length.
    void AddFile(const QString& name, const QString& fileName, QByteArray bytes,
                 QByteArray contentType = OCTET_STREAM);

    const QByteArray& Boundary() const { return _boundary; }
    // `multipart/form-data; boundary="..."`.
    QByteArray ContentType() const;
    // The whole body; parts in the order added.
    QByteArray Body() const;

private:
    struct Part
    {
        QByteArray head;
        QByteArray content;
    };
    static QByteArray Quoted(const QString& value);

    QByteArray _boundary;
    QList<Part> _parts;
};

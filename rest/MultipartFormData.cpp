/*
 * Collects text and file parts and joins them into one multipart body. Each Add call stores a
 * finished header block beside its content, and Body writes them out between boundary lines
 * without changing the object, so it can be called again or after more parts are added. The
 * request must carry ContentType from the same object, since the receiver finds the parts by that
 * boundary.
 */
#include "rest/MultipartFormData.h"

#include "platform/system/Errors.h"
#include "rest/RestArgs.h"

#include <QUuid>

namespace {

const QByteArray CRLF = QByteArrayLiteral("\r\n");

// The space is in the set, though the constructor refuses it as the last character.
bool IsBoundaryCharacter(char c)
{
    static const QByteArray others = QByteArrayLiteral("'()+_,-./:=? ");
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || others.contains(c);
}

} // namespace

// Needs no check: a GUID holds only hex digits and hyphens, and 36 characters is within the limit
// of 70.
MultipartFormData::MultipartFormData() : _boundary(RestArgs::Guid(QUuid::createUuid()).toLatin1()) {}

MultipartFormData::MultipartFormData(QByteArray boundary) : _boundary(std::move(boundary))
{
    bool valid = !_boundary.isEmpty() && _boundary.size() <= 70 && !_boundary.endsWith(' ');
    for (const char c : std::as_const(_boundary))
        valid = valid && IsBoundaryCharacter(c);
    if (!valid)
        throw ArgumentException(QStringLiteral("The multipart boundary is not allowed."),
                                QStringLiteral("boundary"));
}

// "%" must be replaced first, or the "%" of the later codes would be encoded again: a"b becomes
// a%22b, where the reverse order would give a%2522b.
QByteArray MultipartFormData::Quoted(const QString& value)
{
    QByteArray text = value.toUtf8();
    text.replace('%', "%25").replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + text + '"';
}

void MultipartFormData::AddText(const QString& name, const QString& value)
{
    QByteArray head;
    head += "Content-Type: " + TEXT_PLAIN_UTF8 + CRLF;
    head += "Content-Disposition: form-data; name=" + Quoted(name) + CRLF;
    _parts.append({head, value.toUtf8()});
}

void MultipartFormData::AddFile(const QString& name, const QString& fileName, QByteArray bytes,
                                QByteArray contentType)
{
    // The type is written into the header block as it stands, so a line break would start a new
    // header line.
    if (contentType.contains('\r') || contentType.contains('\n'))
        throw ArgumentException(QStringLiteral("A part's content type cannot hold a line break."),
                                QStringLiteral("contentType"));
    QByteArray head;
    head += "Content-Type: " + contentType + CRLF;
    head += "Content-Disposition: form-data; name=" + Quoted(name) + "; filename=" + Quoted(fileName) +
            "; filename*=utf-8''" + RestArgs::Escape(fileName).toLatin1() + CRLF;
    // The length has to be read before the bytes are moved into the part below.
    head += "Content-Length: " + QByteArray::number(bytes.size()) + CRLF;
    _parts.append({head, std::move(bytes)});
}

QByteArray MultipartFormData::ContentType() const
{
    // The quotes are needed because a boundary may hold characters such as ":" or a space, which a
    // bare parameter value cannot.
    return "multipart/form-data; boundary=\"" + _boundary + '"';
}

QByteArray MultipartFormData::Body() const
{
    const QByteArray delimiter = "--" + _boundary;
    // The 4 covers the closing "--" and CRLF; each 2 below is one CRLF. With the boundary abc and
    // no parts that makes 5 + 4 = 9 bytes, the whole of "--abc--" and its line end.
    qsizetype size = delimiter.size() + 4;
    for (const Part& part : _parts)
        size += delimiter.size() + 2 + part.head.size() + 2 + part.content.size() + 2;
    QByteArray body;
    body.reserve(size);
    for (const Part& part : _parts) {
        body += delimiter;
        body += CRLF;
        body += part.head;
        // Each header line already ends in CRLF, so this one makes the blank line that separates
        // headers from content.
        body += CRLF;
        body += part.content;
        body += CRLF;
    }
    body += delimiter;
    body += "--";
    body += CRLF;
    return body;
}

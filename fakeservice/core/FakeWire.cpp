/*
 * Turns raw HTTP bytes into a FakeRequest. ParseRequest cuts the input at the first blank line,
 * reads the request line and header fields, then removes chunked framing before it looks for
 * multipart parts, since chunk sizes could otherwise fall inside a boundary or a part. The
 * functions share no state, and the parsing reports malformed input through partial or unchanged
 * data instead of an error.
 */
#include "fakeservice/core/FakeWire.h"

FakeRequest FakeWire::ParseRequest(const QByteArray& received, FakeFamily family)
{
    FakeRequest request;
    request.family = family;
    request.received = std::chrono::steady_clock::now();
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    // The 4 keeps the blank line in the raw head. Without one, everything received counts as head
    // and the body is empty.
    request.rawHead = headEnd < 0 ? received : received.left(headEnd + 4);
    const QByteArray rawBody = headEnd < 0 ? QByteArray() : received.mid(headEnd + 4);

    const QList<QByteArray> lines = request.rawHead.split('\n');
    if (!lines.isEmpty()) {
        const QList<QByteArray> parts = lines.first().trimmed().split(' ');
        if (parts.size() >= 2) {
            request.method = parts[0];
            request.rawTarget = parts[1];
            SplitTarget(request.rawTarget, &request.rawPath, &request.rawQuery, &request.hasQuery);
        }
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        // Skips lines with no colon or with nothing before it; the remaining fields keep their
        // order, repeated names included.
        if (colon <= 0)
            continue;
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    request.body =
        request.Header("Transfer-Encoding").toLower().contains("chunked") ? DecodeChunked(rawBody) : rawBody;
    const QByteArray contentType = request.Header("Content-Type");
    if (contentType.trimmed().toLower().startsWith("multipart/form-data"))
        request.parts = ParseMultipart(contentType, request.body);
    return request;
}

// Walks from size line to size line. For "4", CRLF, "Wiki", CRLF, "0", CRLF, the first size line
// ends at 1, the data starts at 3 and the next size line at 3 + 4 + 2 = 9, where the zero ends the
// walk and "Wiki" is returned. Trailers after the zero are ignored.
QByteArray FakeWire::DecodeChunked(const QByteArray& framed)
{
    QByteArray body;
    qsizetype position = 0;
    for (;;) {
        const qsizetype lineEnd = framed.indexOf("\r\n", position);
        if (lineEnd < 0)
            return framed;
        QByteArray sizeText = framed.mid(position, lineEnd - position);
        // An extension may follow the hexadecimal size: "1a;x=1" is read as 26.
        const qsizetype extension = sizeText.indexOf(';');
        if (extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return framed;
        position = lineEnd + 2;
        if (size == 0)
            return body;
        if (position + size > framed.size())
            return framed;
        body.append(framed.constData() + position, size);
        position += size + 2;
    }
}

namespace {

// The value of a parameter such as boundary="x" or name=x in a header value.
QByteArray Parameter(const QByteArray& value, const QByteArray& name)
{
    // The name passed in must be lower case, because only the name found in the header is lowered.
    for (const QByteArray& piece : value.split(';')) {
        const QByteArray item = piece.trimmed();
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.left(equals).trimmed().toLower() != name)
            continue;
        QByteArray parameter = item.mid(equals + 1).trimmed();
        // The size check keeps a single quote character from counting as both the opening and the
        // closing one.
        if (parameter.size() >= 2 && parameter.startsWith('"') && parameter.endsWith('"'))
            parameter = parameter.mid(1, parameter.size() - 2);
        return parameter;
    }
    return {};
}

} // namespace

QList<FakeRequest::Part> FakeWire::ParseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QList<FakeRequest::Part> parts;
    const QByteArray boundary = Parameter(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    // At the top of each round, position is at the start of a delimiter.
    while (position >= 0) {
        position += delimiter.size();
        // Two dashes right after the delimiter mark the closing one.
        if (body.mid(position, 2) == "--")
            break;
        position = body.indexOf("\r\n", position);
        if (position < 0)
            break;
        position += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", position);
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // content.
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        // A blank line found beyond the next delimiter belongs to a later part. Parsing stops
        // there, and the parts already read are returned.
        if (headEnd < 0 || next < 0 || headEnd > next)
            break;
        FakeRequest::Part part;
        for (const QByteArray& line : body.mid(position, headEnd - position).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = Parameter(value, "name");
                part.fileName = Parameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // With headEnd at 40 and next at 50, the content starts at 44 and is 6 bytes long.
        part.content = body.mid(headEnd + 4, next - headEnd - 4);
        parts.append(part);
        position = next + 2;
    }
    return parts;
}

void FakeWire::SplitTarget(const QByteArray& target, QByteArray* path, QByteArray* query, bool* hasQuery)
{
    QByteArray origin = target;
    const qsizetype scheme = target.indexOf("://");
    if (scheme > 0 && !target.startsWith('/')) {
        const qsizetype slash = target.indexOf('/', scheme + 3);
        origin = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    const qsizetype question = origin.indexOf('?');
    *hasQuery = question >= 0;
    *path = question < 0 ? origin : origin.left(question);
    *query = question < 0 ? QByteArray() : origin.mid(question + 1);
}

/*
 * Writes and judges the multipart body that carries one upload chunk. Both directions share
 * FormHead and FormTail, so the layout is spelled out once: Write puts the chunk's bytes between
 * them, and Read builds them from the values it found and holds the body against them. Read goes
 * from the content type to the boundary, has Split cut the body, compares, and only then
 * interprets the texts as an id and numbers. Nothing is kept between calls, and each refusal fills
 * *error before nullopt is returned.
 */
#include "fakeservice/endpoints/upload/FakeUploadForm.h"

#include <QList>
#include <QRegularExpression>

namespace {

const QByteArray CRLF = "\r\n";
const QRegularExpression
    LOWER_GUID(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
const QRegularExpression DECIMAL(QStringLiteral("^(0|[1-9][0-9]{0,9})$"));

// Views into the body: the form is judged in place, without copying the chunk's bytes.
struct RawPart
{
    // Holds the header lines including the CRLF of the last one, but not the blank line that
    // follows.
    QByteArrayView head;
    QByteArrayView content;
};

// Printable text of a few bytes around a difference, line breaks shown as \r and \n.
QString Snippet(const QByteArray& bytes, qsizetype at)
{
    QString text;
    for (qsizetype i = at; i < std::min<qsizetype>(bytes.size(), at + 24); ++i) {
        const char c = bytes[i];
        // A byte outside printable ASCII ends up in the last branch. The cast to uchar there keeps
        // a signed char from turning negative, so byte 0xFF prints as \xff.
        if (c == '\r')
            text += QStringLiteral("\\r");
        else if (c == '\n')
            text += QStringLiteral("\\n");
        else if (c >= 0x20 && c < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    // An offset at or past the end means this side ran out first; "(end)" tells that apart from an
    // empty text.
    return at >= bytes.size() ? QStringLiteral("(end)") : text;
}

// The Content-Length a part head declares, or -1.
qsizetype DeclaredLength(QByteArrayView head)
{
    for (const QByteArray& line : head.toByteArray().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:")) {
            bool ok = false;
            // "content-length:" has 15 characters, so "Content-Length: 42" leaves " 42", which is
            // trimmed and read as 42. The first such line decides; a negative or unreadable number
            // counts as no declaration.
            const qsizetype length = trimmed.mid(15).trimmed().toLongLong(&ok);
            return ok && length >= 0 ? length : -1;
        }
    }
    return -1;
}

// Splits the body into parts without judging its form; the byte comparison does that.
QList<RawPart> Split(const QByteArray& body, const QByteArray& boundary)
{
    QList<RawPart> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    // The cap bounds the list for a body full of delimiters. Read accepts exactly 4 parts, so
    // stopping at 16 never changes its verdict.
    while (position >= 0 && parts.size() < 16) {
        position += delimiter.size();
        // The boundary followed by "--" is the closing delimiter, after which no part can start.
        if (QByteArrayView(body).sliced(std::min(position, body.size())).startsWith("--"))
            break;
        const qsizetype headStart = body.indexOf('\n', position);
        if (headStart < 0)
            break;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart + 1);
        if (headEnd < 0)
            break;
        RawPart part;
        // With the head's first byte at 100 and its text "A: b", headStart is 99 and headEnd 104:
        // the slice takes 104 + 2 - 99 - 1 = 6 bytes, "A: b" and its CRLF. The content then starts
        // at 108, behind the blank line.
        part.head = QByteArrayView(body).sliced(headStart + 1, headEnd + 2 - headStart - 1);
        const qsizetype contentStart = headEnd + 4;
        const qsizetype declared = DeclaredLength(part.head);
        qsizetype next;
        // A chunk may hold any bytes, even a CRLF and the delimiter, so a declared length takes
        // precedence over searching. The text parts that FormHead writes declare none and are cut
        // at the next delimiter.
        if (declared >= 0 && contentStart + declared <= body.size()) {
            next = contentStart + declared;
        } else {
            next = body.indexOf("\r\n" + delimiter, contentStart);
            // Without a further delimiter the rest of the body becomes content. A form cut off in
            // its last part thus still yields that part, and the comparison in Read can say where
            // it breaks off.
            if (next < 0)
                next = body.size();
        }
        part.content = QByteArrayView(body).sliced(contentStart, next - contentStart);
        parts.append(part);
        // Resuming behind the content keeps a delimiter inside a chunk of declared length from
        // being taken for a new part.
        position = body.indexOf(delimiter, next);
    }
    return parts;
}

} // namespace

namespace {

// The form up to the chunk's bytes, for these part values and that many bytes.
QByteArray FormHead(QByteArrayView boundary, QByteArrayView sessionId, QByteArrayView count,
                    QByteArrayView chunkIndex, qsizetype length)
{
    const QByteArray delimiter = "--" + boundary.toByteArray() + CRLF;
    QByteArray form;
    form.reserve(1024);
    const auto text = [&](const char* name, QByteArrayView value) {
        form += delimiter;
        form += "Content-Type: text/plain; charset=utf-8" + CRLF;
        form += QByteArray("Content-Disposition: form-data; name=\"") + name + '"' + CRLF;
        form += CRLF;
        form += value;
        form += CRLF;
    };
    text("SessionId", sessionId);
    text("Count", count);
    text("ChunkIndex", chunkIndex);
    form += delimiter;
    form += "Content-Type: application/octet-stream" + CRLF;
    form += "Content-Disposition: form-data; name=\"Bytes\"; filename=\"fileParts\"; "
            "filename*=utf-8''fileParts" +
            CRLF;
    form += "Content-Length: " + QByteArray::number(length) + CRLF;
    form += CRLF;
    return form;
}

// The form after the chunk's bytes.
QByteArray FormTail(QByteArrayView boundary)
{
    // The leading CRLF ends the chunk's bytes and belongs to the tail, so it is not counted in the
    // Content-Length.
    return CRLF + "--" + boundary.toByteArray() + "--" + CRLF;
}

} // namespace

QByteArray FakeUploadForm::Write(const QByteArray& boundary, const QByteArray& sessionId,
                                 const QByteArray& count, const QByteArray& chunkIndex,
                                 const QByteArray& bytes)
{
    // The values are written unchecked: a count that disagrees with the number of bytes still
    // gives a well laid out form, which Read refuses at its last check.
    return FormHead(boundary, sessionId, count, chunkIndex, bytes.size()) + bytes + FormTail(boundary);
}

std::optional<FakeUploadForm::Chunk> FakeUploadForm::Read(const QByteArray& contentType,
                                                          const QByteArray& body, QString* error)
{
    static const QByteArray prefix = "multipart/form-data; boundary=\"";
    // The 37 characters after the prefix are the 36 of the GUID and the closing quote, so the
    // mid() below takes exactly what stands between the quotes.
    if (!contentType.startsWith(prefix) || !contentType.endsWith('"') ||
        contentType.size() != prefix.size() + 37) {
        *error =
            QStringLiteral("The content type must be multipart/form-data; boundary=\"<guid>\", not \"%1\".")
                .arg(QString::fromLatin1(contentType));
        return std::nullopt;
    }
    Chunk chunk;
    chunk.boundary = contentType.mid(prefix.size(), 36);
    if (!LOWER_GUID.match(QString::fromLatin1(chunk.boundary)).hasMatch()) {
        *error = QStringLiteral("The boundary must be a lower-case GUID, not \"%1\".")
                     .arg(QString::fromLatin1(chunk.boundary));
        return std::nullopt;
    }
    const QList<RawPart> parts = Split(body, chunk.boundary);
    if (parts.size() != 4) {
        *error = QStringLiteral("The form must hold 4 parts, not %1.").arg(parts.size());
        return std::nullopt;
    }
    // Parts are taken by position, whatever their names. If ChunkIndex came second, its value
    // would be written under the name "Count" here, and the comparison would fail at that header.
    const QByteArray head =
        FormHead(chunk.boundary, parts[0].content, parts[1].content, parts[2].content, parts[3].content.size());
    const QByteArray tail = FormTail(chunk.boundary);
    const QByteArrayView whole(body);
    // The chunk's bytes need no comparing: when the sizes add up and head and tail match, they are
    // what lies between. The pointer test ensures that the fourth part from Split is that very
    // range, because it is the view the caller gets.
    const bool same = whole.size() == head.size() + parts[3].content.size() + tail.size() &&
                      whole.startsWith(head) && whole.endsWith(tail) &&
                      parts[3].content.data() == body.constData() + head.size();
    if (!same) {
        // Only a refused form pays for the whole copy that finds where it differs.
        const QByteArray expected = head + parts[3].content.toByteArray() + tail;
        qsizetype at = 0;
        while (at < body.size() && at < expected.size() && body[at] == expected[at])
            ++at;
        *error = QStringLiteral("The form differs at byte %1: expected \"%2\", got \"%3\".")
                     .arg(at)
                     .arg(Snippet(expected, at), Snippet(body, at));
        return std::nullopt;
    }
    const QString sessionId = QString::fromLatin1(parts[0].content.toByteArray());
    if (!LOWER_GUID.match(sessionId).hasMatch()) {
        *error = QStringLiteral("SessionId must be a lower-case GUID, not \"%1\".").arg(sessionId);
        return std::nullopt;
    }
    const QString count = QString::fromLatin1(parts[1].content.toByteArray());
    const QString chunkIndex = QString::fromLatin1(parts[2].content.toByteArray());
    bool countOk = false;
    bool indexOk = false;
    chunk.count = count.toInt(&countOk);
    chunk.chunkIndex = chunkIndex.toInt(&indexOk);
    // Both tests are needed: toInt alone would take "+5" or "007", while the pattern alone would
    // take "9999999999", which does not fit a qint32.
    if (!DECIMAL.match(count).hasMatch() || !countOk || !DECIMAL.match(chunkIndex).hasMatch() || !indexOk) {
        *error = QStringLiteral("Count and ChunkIndex must be plain decimal numbers, not \"%1\" and \"%2\".")
                     .arg(count, chunkIndex);
        return std::nullopt;
    }
    chunk.sessionId = QUuid::fromString(sessionId);
    chunk.bytes = parts[3].content;
    // Count is the byte count of this chunk, not the number of chunks. A chunk of 3 bytes needs
    // "3", and an empty one with "0" passes.
    if (chunk.count != chunk.bytes.size()) {
        *error = QStringLiteral("Count says %1 bytes; the Bytes part holds %2.")
                     .arg(chunk.count)
                     .arg(chunk.bytes.size());
        return std::nullopt;
    }
    return chunk;
}

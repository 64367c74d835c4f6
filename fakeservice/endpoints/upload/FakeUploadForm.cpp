#include "fakeservice/endpoints/upload/FakeUploadForm.h"

#include <QList>
#include <QRegularExpression>

namespace {

const QByteArray CRLF = "\r\n";
const QRegularExpression
    LOWER_GUID(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
const QRegularExpression DECIMAL(QStringLiteral("^(0|[1-9][0-9]{0,9})$"));

struct RawPart
{
    QByteArray head;
    QByteArray content;
};

// Printable text of a few bytes around a difference, line breaks shown as \r and \n.
QString Snippet(const QByteArray& bytes, qsizetype at)
{
    QString text;
    for (qsizetype i = at; i < std::min<qsizetype>(bytes.size(), at + 24); ++i) {
        const char c = bytes[i];
        if (c == '\r')
            text += QStringLiteral("\\r");
        else if (c == '\n')
            text += QStringLiteral("\\n");
        else if (c >= 0x20 && c < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return at >= bytes.size() ? QStringLiteral("(end)") : text;
}

// The Content-Length a part head declares, or -1.
qsizetype DeclaredLength(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:")) {
            bool ok = false;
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
    while (position >= 0 && parts.size() < 16) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            break;
        const qsizetype headStart = body.indexOf('\n', position);
        if (headStart < 0)
            break;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart + 1);
        if (headEnd < 0)
            break;
        RawPart part;
        part.head = body.mid(headStart + 1, headEnd + 2 - headStart - 1);
        const qsizetype contentStart = headEnd + 4;
        const qsizetype declared = DeclaredLength(part.head);
        qsizetype next;
        if (declared >= 0 && contentStart + declared <= body.size()) {
            next = contentStart + declared;
        } else {
            next = body.indexOf("\r\n" + delimiter, contentStart);
            if (next < 0)
                next = body.size();
        }
        part.content = body.mid(contentStart, next - contentStart);
        parts.append(part);
        position = body.indexOf(delimiter, next);
    }
    return parts;
}

} // namespace

QByteArray FakeUploadForm::Write(const QByteArray& boundary, const QByteArray& sessionId,
                                 const QByteArray& count, const QByteArray& chunkIndex,
                                 const QByteArray& bytes)
{
    const QByteArray delimiter = "--" + boundary + CRLF;
    QByteArray form;
    form.reserve(bytes.size() + 1024);
    const auto text = [&](const char* name, const QByteArray& value) {
        form += delimiter;
        form += "Content-Type: text/plain; charset=utf-8" + CRLF;
        form += QByteArray("Content-Disposition: form-data; name=\"") + name + '"' + CRLF;
        form += CRLF;
        form += value + CRLF;
    };
    text("SessionId", sessionId);
    text("Count", count);
    text("ChunkIndex", chunkIndex);
    form += delimiter;
    form += "Content-Type: application/octet-stream" + CRLF;
    form += "Content-Disposition: form-data; name=\"Bytes\"; filename=\"fileParts\"; "
            "filename*=utf-8''fileParts" +
            CRLF;
    form += "Content-Length: " + QByteArray::number(bytes.size()) + CRLF;
    form += CRLF;
    form += bytes;
    form += CRLF;
    form += "--" + boundary + "--" + CRLF;
    return form;
}

std::optional<FakeUploadForm::Chunk> FakeUploadForm::Read(const QByteArray& contentType,
                                                          const QByteArray& body, QString* error)
{
    static const QByteArray prefix = "multipart/form-data; boundary=\"";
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
    const QByteArray expected =
        Write(chunk.boundary, parts[0].content, parts[1].content, parts[2].content, parts[3].content);
    if (expected != body) {
        qsizetype at = 0;
        while (at < body.size() && at < expected.size() && body[at] == expected[at])
            ++at;
        *error = QStringLiteral("The form differs at byte %1: expected \"%2\", got \"%3\".")
                     .arg(at)
                     .arg(Snippet(expected, at), Snippet(body, at));
        return std::nullopt;
    }
    const QString sessionId = QString::fromLatin1(parts[0].content);
    if (!LOWER_GUID.match(sessionId).hasMatch()) {
        *error = QStringLiteral("SessionId must be a lower-case GUID, not \"%1\".").arg(sessionId);
        return std::nullopt;
    }
    const QString count = QString::fromLatin1(parts[1].content);
    const QString chunkIndex = QString::fromLatin1(parts[2].content);
    bool countOk = false;
    bool indexOk = false;
    chunk.count = count.toInt(&countOk);
    chunk.chunkIndex = chunkIndex.toInt(&indexOk);
    if (!DECIMAL.match(count).hasMatch() || !countOk || !DECIMAL.match(chunkIndex).hasMatch() || !indexOk) {
        *error = QStringLiteral("Count and ChunkIndex must be plain decimal numbers, not \"%1\" and \"%2\".")
                     .arg(count, chunkIndex);
        return std::nullopt;
    }
    chunk.sessionId = QUuid::fromString(sessionId);
    chunk.bytes = parts[3].content;
    if (chunk.count != chunk.bytes.size()) {
        *error = QStringLiteral("Count says %1 bytes; the Bytes part holds %2.")
                     .arg(chunk.count)
                     .arg(chunk.bytes.size());
        return std::nullopt;
    }
    return chunk;
}

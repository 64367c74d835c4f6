/*
 * Resolves a request's Range header against a body size and fills in the response, for bytes in
 * memory or for a file. Both answer paths go through AnswerRange, which sets the status and range
 * headers and returns the inclusive range to send, or nothing when the 416 answer is already
 * complete. For a file, the response only gets a path, offset and length, so no content is read
 * here. The file's validators are worked out first, because they decide whether a range is
 * honoured at all.
 */
#include "fakeservice/core/FakeMedia.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace {

std::optional<qint64> Number(QByteArrayView text)
{
    // Only plain digits pass, because toLongLong by itself would also take a sign or surrounding
    // spaces. Empty text and values too large for qint64 give no number.
    if (text.isEmpty())
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<FakeMedia::Range> FakeMedia::AnswerRange(const FakeRequest& request, FakeResponse& response, qint64 size,
                                                       bool honourRanges)
{
    Range range;
    const RangeKind kind = honourRanges && request.HasHeader("Range")
                               ? ParseRange(request.Header("Range"), size, &range)
                               : RangeKind::None;
    // Set before the outcome is known, so 200, 206 and 416 answers all carry it when ranges are
    // honoured.
    if (honourRanges)
        response.SetHeader("Accept-Ranges", "bytes");
    switch (kind) {
    case RangeKind::None:
        response.status = 200;
        // An empty body gives 0 to -1, which callers turn into a length of 0 by last - first + 1.
        return Range{0, size - 1};
    case RangeKind::Satisfiable:
        response.status = 206;
        response.SetHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                                QByteArray::number(range.last) + '/' +
                                                QByteArray::number(size));
        return range;
    case RangeKind::Unsatisfiable:
        break;
    }
    response.status = 416;
    response.SetHeader("Content-Range", "bytes */" + QByteArray::number(size));
    response.SetBody({}, {});
    return std::nullopt;
}

void FakeMedia::Answer(const FakeRequest& request, FakeResponse& response, const QByteArray& bytes,
                       const QByteArray& contentType, bool honourRanges)
{
    if (const auto range = AnswerRange(request, response, bytes.size(), honourRanges))
        response.SetBody(bytes.mid(range->first, range->last - range->first + 1), contentType);
}

void FakeMedia::AnswerFile(const FakeRequest& request, FakeResponse& response, const QString& filePath,
                           QByteArray contentType, bool honourRanges, const FakeMediaFileFault* fault)
{
    const QFileInfo info(filePath);
    QFile file(filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        response.status = 404;
        response.SetText(QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
        return;
    }
    // Opened only to learn whether it can be read; the response refers to the file by its path.
    file.close();
    // Comes after the readability check, so an unreadable file answers 404 even when a status is
    // scripted.
    if (fault && fault->status != 0) {
        response.status = fault->status;
        response.SetText(QStringLiteral("Scripted failure of %1").arg(info.fileName()));
        return;
    }
    if (contentType.isEmpty())
        contentType = ContentTypeFor(filePath);
    const QByteArray etag = ETagOf(filePath);
    const QByteArray lastModified = LastModifiedOf(filePath);
    const qint64 size = info.size();
    if (fault && fault->ignoreRanges)
        honourRanges = false;
    // A range asked "if the file is still the one I have" is only served when it is.
    if (honourRanges && request.HasHeader("If-Range")) {
        // Either validator may be sent back, and it must equal the current text exactly. A
        // mismatch turns ranges off, which makes AnswerRange choose the whole file with 200.
        const QByteArray validator = request.Header("If-Range").trimmed();
        if (validator != etag && validator != lastModified)
            honourRanges = false;
    }
    // Set before the range is resolved, so a 416 answer carries the validators too.
    response.SetHeader("ETag", etag);
    response.SetHeader("Last-Modified", lastModified);
    const auto range = AnswerRange(request, response, size, honourRanges);
    if (!range)
        return;
    FakeFileBody body;
    body.filePath = filePath;
    body.offset = range->first;
    // Both ends are inclusive: "bytes=-200" on a 1000-byte file gives 800 to 999, so the offset is
    // 800 and the length 200.
    body.length = range->last - range->first + 1;
    if (fault) {
        body.bytesPerSecond = fault->bytesPerSecond;
        body.dropAfterBytes = fault->dropAfterBytes;
        body.afterDrop = fault->afterDrop;
    }
    response.contentType = contentType;
    response.body.clear();
    response.fileBody = std::move(body);
}

QByteArray FakeMedia::ETagOf(const QString& filePath)
{
    const QFileInfo info(filePath);
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    // Size and modification time in milliseconds, both in hex inside quotes: 255 bytes modified at
    // 4096 ms gives "ff-1000" with the quotes as part of the tag.
    return '"' + QByteArray::number(info.size(), 16) + '-' + QByteArray::number(modified, 16) + '"';
}

QByteArray FakeMedia::LastModifiedOf(const QString& filePath)
{
    // The C locale keeps day and month names English on any system, and the time is converted to
    // UTC because the text ends in a literal GMT.
    return QLocale::c()
        .toString(QFileInfo(filePath).lastModified().toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
        .toLatin1();
}

FakeMedia::RangeKind FakeMedia::ParseRange(const QByteArray& header, qint64 size, Range* range)
{
    // The range is written only when the result is Satisfiable; otherwise the caller's value stays
    // as it was.
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes="))
        return RangeKind::None;
    const QByteArray spec = value.mid(6).trimmed();
    if (spec.contains(','))
        return RangeKind::None;
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return RangeKind::None;
    const auto first = Number(spec.left(dash).trimmed());
    const auto last = Number(spec.mid(dash + 1).trimmed());
    if (!first) {
        // "-K": the last K bytes.
        if (!last)
            return RangeKind::None;
        if (*last == 0 || size == 0)
            return RangeKind::Unsatisfiable;
        // Asking for more than there is gives the whole body: "-5000" of 1000 bytes starts at 0,
        // not at -4000.
        range->first = std::max<qint64>(0, size - *last);
        range->last = size - 1;
        return RangeKind::Satisfiable;
    }
    // Tested before the size, so a backwards range such as "2000-5" on 1000 bytes is ignored
    // rather than answered with 416.
    if (last && *last < *first)
        return RangeKind::None;
    // With an empty body every first byte is beyond the end, even 0.
    if (*first >= size)
        return RangeKind::Unsatisfiable;
    range->first = *first;
    // An end past the body is cut to the last byte: "900-5000" of 1000 bytes becomes 900 to 999.
    range->last = last ? std::min(*last, size - 1) : size - 1;
    return RangeKind::Satisfiable;
}

QByteArray FakeMedia::ContentTypeFor(const QString& filePath)
{
    // Only the text after the last dot counts, in lower case, so "Clip.old.MP4" is compared as
    // "mp4".
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("mp4") || suffix == QLatin1String("cache") || suffix == QLatin1String("m4v"))
        return "video/mp4";
    if (suffix == QLatin1String("wmv"))
        return "video/x-ms-wmv";
    if (suffix == QLatin1String("srt"))
        return "application/x-subrip";
    if (suffix == QLatin1String("vtt"))
        return "text/vtt";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("json"))
        return FakeResponse::JSON_TYPE;
    if (suffix == QLatin1String("txt"))
        return FakeResponse::TEXT_TYPE;
    return "application/octet-stream";
}

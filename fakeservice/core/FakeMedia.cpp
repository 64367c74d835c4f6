#include "fakeservice/core/FakeMedia.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<qint64> Number(QByteArrayView text)
{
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

void FakeMedia::Answer(const FakeRequest& request, FakeResponse& response, const QByteArray& bytes,
                       const QByteArray& contentType, bool honourRanges)
{
    const qint64 size = bytes.size();
    Range range;
    const RangeKind kind = honourRanges && request.HasHeader("Range")
                               ? ParseRange(request.Header("Range"), size, &range)
                               : RangeKind::None;
    if (honourRanges)
        response.SetHeader("Accept-Ranges", "bytes");
    switch (kind) {
    case RangeKind::None:
        response.status = 200;
        response.SetBody(bytes, contentType);
        break;
    case RangeKind::Satisfiable:
        response.status = 206;
        response.SetHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                                QByteArray::number(range.last) + '/' +
                                                QByteArray::number(size));
        response.SetBody(bytes.mid(range.first, range.last - range.first + 1), contentType);
        break;
    case RangeKind::Unsatisfiable:
        response.status = 416;
        response.SetHeader("Content-Range", "bytes */" + QByteArray::number(size));
        response.SetBody({}, {});
        break;
    }
}

void FakeMedia::AnswerFile(const FakeRequest& request, FakeResponse& response, const QString& filePath,
                           QByteArray contentType, bool honourRanges)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        response.status = 404;
        response.SetText(QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
        return;
    }
    if (contentType.isEmpty())
        contentType = ContentTypeFor(filePath);
    Answer(request, response, file.readAll(), contentType, honourRanges);
}

FakeMedia::RangeKind FakeMedia::ParseRange(const QByteArray& header, qint64 size, Range* range)
{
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
        range->first = std::max<qint64>(0, size - *last);
        range->last = size - 1;
        return RangeKind::Satisfiable;
    }
    if (last && *last < *first)
        return RangeKind::None;
    if (*first >= size)
        return RangeKind::Unsatisfiable;
    range->first = *first;
    range->last = last ? std::min(*last, size - 1) : size - 1;
    return RangeKind::Satisfiable;
}

QByteArray FakeMedia::ContentTypeFor(const QString& filePath)
{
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

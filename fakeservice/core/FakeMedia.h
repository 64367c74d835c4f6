#pragma once
// Answers for media bytes with single byte ranges, as media hosts and the cache server do:
//   no Range                 -> 200, whole body
//   "bytes=N-M", "N-", "-K"  -> 206, Content-Range "bytes FIRST-LAST/SIZE"
//   beyond the end, "-0"     -> 416, Content-Range "bytes */SIZE"
// A Range that does not parse, or asks for several ranges, is ignored (200, whole body), as
// a server may. A host that ignores ranges always answers 200 with the whole body.
#include "fakeservice/core/FakeRequest.h"
#include "fakeservice/core/FakeResponse.h"

#include <optional>

class FakeMedia
{
public:
    struct Range
    {
        qint64 first = 0;
        qint64 last = 0;
    };
    enum class RangeKind
    {
        None,
        Satisfiable,
        Unsatisfiable
    };

    static void Answer(const FakeRequest& request, FakeResponse& response, const QByteArray& bytes,
                       const QByteArray& contentType, bool honourRanges);
    // Reads the file at each request, so a test may replace it between requests. A file
    // that cannot be read answers 404.
    static void AnswerFile(const FakeRequest& request, FakeResponse& response, const QString& filePath,
                           QByteArray contentType, bool honourRanges);

    // Resolves a Range header value against a body size.
    static RangeKind ParseRange(const QByteArray& header, qint64 size, Range* range);
    // The media type by file extension; "application/octet-stream" when unknown.
    static QByteArray ContentTypeFor(const QString& filePath);
};

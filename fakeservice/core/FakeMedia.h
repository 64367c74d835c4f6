#pragma once
// Answers for media bytes with single byte ranges, as media hosts and the cache server do:
//   no Range                 -> 200, whole body
//   "bytes=N-M", "N-", "-K"  -> 206, Content-Range "bytes FIRST-LAST/SIZE"
//   beyond the end, "-0"     -> 416, Content-Range "bytes */SIZE"
// A Range that does not parse, or asks for several ranges, is ignored (200, whole body), as
// a server may. A host that ignores ranges always answers 200 with the whole body.
//
// Files are served as a web server does: with an ETag and a Last-Modified taken from the
// file's size and modification time, honouring "If-Range" (a validator that no longer
// matches gets the whole file with 200), and streamed from disk rather than read whole.
#include "fakeservice/core/FakeMediaFileFault.h"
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
    // Looks at the file at each request, so a test may replace it between requests. A file
    // that cannot be read answers 404. The fault, when given, shapes the answer.
    static void AnswerFile(const FakeRequest& request, FakeResponse& response, const QString& filePath,
                           QByteArray contentType, bool honourRanges,
                           const FakeMediaFileFault* fault = nullptr);
    // The validators a file is served with.
    static QByteArray ETagOf(const QString& filePath);
    static QByteArray LastModifiedOf(const QString& filePath);

    // Resolves a Range header value against a body size.
    static RangeKind ParseRange(const QByteArray& header, qint64 size, Range* range);
    // The media type by file extension; "application/octet-stream" when unknown.
    static QByteArray ContentTypeFor(const QString& filePath);

private:
    // Sets the status and range headers for a body of the size; the bytes to send, or
    // none for an unsatisfiable range (then the answer is complete).
    static std::optional<Range> AnswerRange(const FakeRequest& request, FakeResponse& response, qint64 size,
                                            bool honourRanges);
};

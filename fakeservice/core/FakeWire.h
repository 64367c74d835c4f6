#pragma once
// Reads a request from the bytes that came over the connection: the request line and the
// header block as sent, and the body with any chunked framing taken off.
#include "fakeservice/core/FakeRequest.h"

class FakeWire
{
public:
    // Everything but the routing fields and the multipart parts. A head that does not end
    // (a cut request) gives what could be read, with rawHead holding the bytes.
    static FakeRequest ParseRequest(const QByteArray& received, FakeFamily family);
    // Joins the chunks of a chunked body; the bytes as they are when the framing is broken.
    static QByteArray DecodeChunked(const QByteArray& framed);
    // The parts of a "multipart/form-data" body in the order sent; none when the content
    // type names no boundary or the body does not hold one.
    static QList<FakeRequest::Part> ParseMultipart(const QByteArray& contentType, const QByteArray& body);
    // Splits an origin-form or absolute-form target into path and query.
    static void SplitTarget(const QByteArray& target, QByteArray* path, QByteArray* query, bool* hasQuery);
};

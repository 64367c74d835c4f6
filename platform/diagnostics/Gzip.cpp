/*
 * Converts whole buffers to and from gzip with zlib. Compress reserves the largest possible output
 * and finishes in a single call, while Decompress cannot know the size ahead and grows its output
 * chunk by chunk. Both end the zlib stream before they judge its result, so the failure paths do
 * not leak its state.
 */
#include "platform/diagnostics/Gzip.h"

#include "platform/system/Errors.h"

#include <zlib.h>

namespace {
// 15 is zlib's largest window; adding 16 selects the gzip header and trailer in place of zlib's
// own.
constexpr int GZIP_WINDOW_BITS = 15 + 16;
constexpr int CHUNK = 64 * 1024;
} // namespace

QByteArray Gzip::Compress(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw InvalidOperationException(QStringLiteral("Cannot start gzip compression"));
    QByteArray out;
    // deflateBound is an upper limit for one Z_FINISH call, so a result other than Z_STREAM_END is
    // a failure and not a request for more room.
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto produced = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw InvalidOperationException(QStringLiteral("gzip compression failed"));
    out.resize(produced);
    return out;
}

QByteArray Gzip::Decompress(const QByteArray& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK)
        throw InvalidOperationException(QStringLiteral("Cannot start gzip decompression"));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    int result = Z_OK;
    // Input that is cut short is first used up with Z_OK; the next pass can make no progress, gets
    // Z_BUF_ERROR and ends the loop. Empty input gets there on the first pass. Both then throw
    // below.
    while (result == Z_OK) {
        const qsizetype offset = out.size();
        out.resize(offset + CHUNK);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + offset);
        stream.avail_out = CHUNK;
        result = inflate(&stream, Z_NO_FLUSH);
        // Trims the part of the chunk that was not filled. An output of 150000 bytes takes passes
        // at offsets 0, 65536 and 131072; the last leaves 46608 bytes unused, and 196608 - 46608
        // is 150000.
        out.resize(offset + CHUNK - static_cast<qsizetype>(stream.avail_out));
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw FormatException(QStringLiteral("The data is not complete gzip"));
    return out;
}

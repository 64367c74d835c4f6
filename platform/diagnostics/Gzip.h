#pragma once
// gzip (RFC 1952) compression of a whole buffer.
#include <QByteArray>

class Gzip
{
public:
    static QByteArray Compress(const QByteArray& data);
    // Throws FormatException for data that is not gzip or is cut short.
    static QByteArray Decompress(const QByteArray& data);
};

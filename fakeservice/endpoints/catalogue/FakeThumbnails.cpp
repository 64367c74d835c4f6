/*
 * Builds a PNG file in memory, byte by byte. Png takes two colours from a hash of the name, paints
 * raw RGB rows, compresses them and joins the signature with three chunks. Chunk frames each part
 * with its length and checksum, using BigEndian and Crc32.
 */
#include "fakeservice/endpoints/catalogue/FakeThumbnails.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <array>

namespace {

quint32 Crc32(const QByteArray& bytes)
{
    // Built once, on the first call, and shared by later ones.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> made{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray BigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The type must have four characters. The length counts the data alone, while the checksum covers
// type and data.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return BigEndian(quint32(data.size())) + typed + BigEndian(Crc32(typed));
}

} // namespace

QByteArray FakeThumbnails::Png(const QString& name)
{
    // Two colours from the name: a diagonal blend between them, with a lighter band.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    const quint8 from[3] = {quint8(hash[0]), quint8(hash[1]), quint8(hash[2])};
    const quint8 to[3] = {quint8(hash[3]), quint8(hash[4]), quint8(hash[5])};
    QByteArray rows;
    rows.reserve(HEIGHT * (1 + WIDTH * 3));
    for (int y = 0; y < HEIGHT; ++y) {
        rows.append('\0'); // no filter
        // With a height of 180 the band covers rows 121 to 149.
        const bool band = y > HEIGHT * 2 / 3 && y < HEIGHT * 5 / 6;
        for (int x = 0; x < WIDTH; ++x) {
            // Runs from 0 at the top left to 253 at the bottom right (498 * 255 / 500), so the
            // products below stay small.
            const int weight = (x + y) * 255 / (WIDTH + HEIGHT);
            for (int c = 0; c < 3; ++c) {
                int value = (from[c] * (255 - weight) + to[c] * weight) / 255;
                if (band)
                    value = (value + 255) / 2;
                rows.append(char(value));
            }
        }
    }
    QByteArray header = BigEndian(WIDTH) + BigEndian(HEIGHT);
    header.append(char(8)); // bit depth
    header.append(char(2)); // truecolour
    header.append(3, '\0'); // compression, filter, interlace
    // qCompress gives a zlib stream after a four-byte length of its own.
    const QByteArray compressed = qCompress(rows).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", compressed) +
           Chunk("IEND", QByteArray());
}

#pragma once
// Files for tests of downloads: reproducible random content, whole reads and writes, and
// SHA-256 of a file without holding it in memory.
#include <QByteArray>
#include <QString>

namespace TestFiles {

// The same bytes for the same seed.
QByteArray RandomBytes(qsizetype size, quint32 seed);
// Writes `size` random bytes of the seed, a MiB at a time; their SHA-256.
QByteArray WriteRandomFile(const QString& path, qint64 size, quint32 seed);
// "(missing)" for a file that cannot be read.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);
// Empty for a file that cannot be read.
QByteArray Sha256Of(const QString& path);

} // namespace TestFiles

#pragma once
// Writes a whole file so that a reader, or the next run after a crash, finds either the old
// content or the new, never a part.
#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Replaces the file's content. InvalidOperationException when it cannot be written.
void Write(const QString& path, const QByteArray& content);

} // namespace AtomicFile

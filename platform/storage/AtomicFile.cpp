/*
 * Writes through QSaveFile, which fills a temporary file and renames it over the target on commit;
 * any earlier failure leaves the target untouched.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/system/Errors.h"

#include <QSaveFile>

void AtomicFile::Write(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw InvalidOperationException(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

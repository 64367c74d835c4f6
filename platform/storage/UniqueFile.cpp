/*
 * Tries the given name and then numbered ones, letting the attempt to create each file decide
 * whether its name is free.
 */
#include "platform/storage/UniqueFile.h"

#include "platform/system/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UniqueFile {

namespace {
constexpr int MAX_ATTEMPTS = 10000;
}

QString Create(const QString& folder, const QString& fileName)
{
    const QFileInfo name(fileName);
    // "clip.tar.gz" splits into "clip.tar" and ".gz", so its second name is "clip.tar (2).gz".
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    const QDir dir(folder);
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        const QString candidate =
            attempt == 1 ? fileName : QStringLiteral("%1 (%2)%3").arg(base).arg(attempt).arg(suffix);
        const QString path = dir.filePath(candidate);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // With no file there, the name was not the problem; a missing folder, for example, would
        // fail for every number.
        if (!file.exists())
            throw IOException(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
    }
    throw IOException(QStringLiteral("No free name for %1 in %2").arg(fileName, folder));
}

} // namespace UniqueFile

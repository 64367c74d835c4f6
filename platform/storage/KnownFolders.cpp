/*
 * Asks Qt for the videos folder and falls back to Videos under home when Qt gives none.
 */
#include "platform/storage/KnownFolders.h"

#include <QDir>
#include <QStandardPaths>

QString KnownFolders::VideosLibrary()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral("Videos"));
    return QDir::cleanPath(folder);
}

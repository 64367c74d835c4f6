/*
 * Describes the installation from Qt's application object and the executable file; the path needs
 * a QCoreApplication, and without one the installation date is invalid.
 */
#include "platform/diagnostics/PackageInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef PEMBERLUX_VERSION
// Stands in when the build defines no version. A build's own value must be a quoted literal, as
// QStringLiteral requires.
#define PEMBERLUX_VERSION "0.0.0"
#endif

QString PackageInfo::DisplayName()
{
    return QStringLiteral("Pemberlux");
}

QString PackageInfo::PublisherDisplayName()
{
    return QStringLiteral("Pemberlux");
}

PackageVersion PackageInfo::Version()
{
    const QString application = QCoreApplication::applicationVersion();
    // An application version that is set but unreadable parses to zeros; it does not fall back to
    // the build's.
    return PackageVersion::Parse(application.isEmpty() ? QStringLiteral(PEMBERLUX_VERSION) : application);
}

QDateTime PackageInfo::InstalledDate()
{
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        return {};
    const QFileInfo executable(path);
    return executable.exists() ? executable.lastModified() : QDateTime();
}

PackageDescription PackageInfo::Current()
{
    return {PublisherDisplayName(), Version(), InstalledDate()};
}

#pragma once
// What the application knows of its own installation: name, publisher, version and when it
// was installed (the executable's modification time).
#include "platform/diagnostics/PackageVersion.h"

#include <QDateTime>
#include <QString>

// What a screen shows of the installation, read at one moment; a test makes its own.
struct PackageDescription
{
    QString PublisherDisplayName;
    PackageVersion Version;
    QDateTime InstalledDate;
};

class PackageInfo
{
public:
    static QString DisplayName();
    static QString PublisherDisplayName();
    // The application's version (QCoreApplication::applicationVersion), else the build's.
    static PackageVersion Version();
    // Invalid when the executable cannot be found.
    static QDateTime InstalledDate();
    static PackageDescription Current();
};

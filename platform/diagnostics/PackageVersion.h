#pragma once
#include <QString>

class PackageVersion
{
public:
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Build = 0;
    quint16 Revision = 0;

    // Missing or unreadable parts are 0.
    static PackageVersion Parse(const QString& text);
    // All four parts: "1.4.12.0".
    QString ToString() const;
};

/*
 * Converts a version between dotted text and four 16-bit numbers.
 */
#include "platform/diagnostics/PackageVersion.h"

#include <QStringList>

PackageVersion PackageVersion::Parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    quint16 numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const uint value = parts.at(i).toUInt(&ok);
        numbers[i] = ok && value <= 0xFFFF ? static_cast<quint16>(value) : 0;
    }
    return PackageVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

QString PackageVersion::ToString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Build).arg(Revision);
}

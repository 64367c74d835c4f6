/*
 * Reads the computer's name, two firmware fields and the machine id, the last given out only as a
 * shortened hash. A source that cannot be opened gives an empty string and no error. The firmware
 * folder is a constructor argument, so the reads can be pointed at another directory.
 */
#include "platform/diagnostics/DeviceInfo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>

namespace {
// Salted, so the value cannot be matched against machine ids seen elsewhere.
const QByteArray MACHINE_ID_SALT("Pemberlux device identity");
// Bounds how much of a firmware file is read; longer contents are cut at this many bytes.
constexpr qint64 MAX_FIELD_BYTES = 256;

QString PrettyHostName()
{
    QFile file(QStringLiteral("/etc/machine-info"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("PRETTY_HOSTNAME="))
            continue;
        QByteArray value = line.mid(qstrlen("PRETTY_HOSTNAME="));
        // Only a matching pair of quotes is removed: "Studio PC" loses both. The size test keeps a
        // value that is a single quote mark from counting as its own pair.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // The first matching line decides. If its value is empty, FriendlyName falls back to the
        // host name.
        return QString::fromUtf8(value).trimmed();
    }
    return {};
}
} // namespace

DeviceInfo::DeviceInfo(QString dmiFolder) : _dmiFolder(std::move(dmiFolder)) {}

QString DeviceInfo::FriendlyName() const
{
    const QString pretty = PrettyHostName();
    return pretty.isEmpty() ? QSysInfo::machineHostName() : pretty;
}

QString DeviceInfo::SystemProductName() const
{
    return ReadDmi(QStringLiteral("product_name"));
}

QString DeviceInfo::SystemManufacturer() const
{
    return ReadDmi(QStringLiteral("sys_vendor"));
}

QString DeviceInfo::ReadDmi(const QString& name) const
{
    QFile file(_dmiFolder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(MAX_FIELD_BYTES)).trimmed();
}

QString DeviceInfo::MachineIdHash()
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (machineId.isEmpty())
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(MACHINE_ID_SALT + machineId, QCryptographicHash::Sha256);
    // SHA-256 gives 64 hexadecimal digits, of which the first 32 are kept. Changing the salt or
    // this length gives every machine a new identity.
    return QString::fromLatin1(digest.toHex().left(32));
}

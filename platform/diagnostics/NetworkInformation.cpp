/*
 * Reports the addresses of active adapters with their interface type, and what kind of adapter
 * carries the default route. The Get functions copy a replaceable source under a mutex, then run
 * it, or the matching Machine function when it is empty. The Machine functions combine Qt's
 * interface list with /sys/class/net and /proc/net/route, and ask the system afresh on each call.
 */
#include "platform/diagnostics/NetworkInformation.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QNetworkInterface>

namespace {

// Guards the object returned by CurrentSource(); hold it for each access to that object.
QMutex sourceMutex;
NetworkInformation::Source& CurrentSource()
{
    static NetworkInformation::Source source;
    return source;
}

QString SysNet(const QString& interfaceName, const QString& entry)
{
    // The two-argument form of arg fills both places in one pass, so a percent sign in the
    // interface name is not taken for a placeholder.
    return QStringLiteral("/sys/class/net/%1/%2").arg(interfaceName, entry);
}

bool IsWireless(const QNetworkInterface& adapter)
{
    // Either sysfs entry is enough, which also catches a wireless adapter that Qt reports under
    // another type.
    return adapter.type() == QNetworkInterface::Wifi || QFile::exists(SysNet(adapter.name(), QStringLiteral("wireless"))) ||
           QFile::exists(SysNet(adapter.name(), QStringLiteral("phy80211")));
}

bool IsMobileBroadband(const QNetworkInterface& adapter)
{
    QFile uevent(SysNet(adapter.name(), QStringLiteral("uevent")));
    // The kernel names mobile broadband adapters in uevent; Qt's type is consulted only when that
    // gives no answer.
    if (uevent.open(QIODevice::ReadOnly) && uevent.readAll().contains("DEVTYPE=wwan"))
        return true;
    return adapter.type() == QNetworkInterface::Ieee80216 || adapter.type() == QNetworkInterface::Phonet;
}

// The order matters: the wireless and mobile tests come before Ethernet, so an adapter that Qt
// types as Ethernet but sysfs marks as wireless yields 71 and not 6.
int IanaType(const QNetworkInterface& adapter)
{
    if (adapter.type() == QNetworkInterface::Loopback)
        return NetworkInformation::IANA_SOFTWARE_LOOPBACK;
    if (IsWireless(adapter))
        return NetworkInformation::IANA_IEEE80211;
    if (IsMobileBroadband(adapter))
        return NetworkInformation::IANA_WWAN;
    if (adapter.type() == QNetworkInterface::Ethernet)
        return NetworkInformation::IANA_ETHERNET;
    return NetworkInformation::IANA_OTHER;
}

// The adapter of the IPv4 default route, from the kernel's routing table.
QString DefaultRouteInterface()
{
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = routes.readAll().split('\n');
    // Starts at 1 because the first line holds the column titles.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Collapses the tabs and padding so that the columns can be split on single spaces. The
        // flags are hexadecimal: 0003 has bit 0x1 set and is accepted, 0002 is passed over. The
        // first route that fits wins.
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // Iface Destination Gateway Flags ...; RTF_UP is 0x1.
        if (fields.size() > 3 && fields.at(1) == "00000000" && (fields.at(3).toUInt(nullptr, 16) & 0x1))
            return QString::fromLatin1(fields.at(0));
    }
    return {};
}

} // namespace

QList<NetworkInformation::HostName> NetworkInformation::MachineHostNames()
{
    QList<HostName> names;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (!(adapter.flags() & QNetworkInterface::IsUp))
            continue;
        const int type = IanaType(adapter);
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            QHostAddress address = entry.ip();
            // Without this, a link-local IPv6 address would print with its zone, such as a %eth0
            // suffix.
            address.setScopeId(QString());
            names.append({address.toString(), type});
        }
    }
    return names;
}

std::optional<NetworkInformation::ConnectionProfile> NetworkInformation::MachineInternetConnectionProfile()
{
    const QString name = DefaultRouteInterface();
    if (name.isEmpty())
        return std::nullopt;
    const QNetworkInterface adapter = QNetworkInterface::interfaceFromName(name);
    // The adapter can disappear or go down between the reading of the routing table and this
    // lookup.
    if (!adapter.isValid() || !(adapter.flags() & QNetworkInterface::IsUp))
        return std::nullopt;
    ConnectionProfile profile;
    profile.IsWlanConnectionProfile = IsWireless(adapter);
    // Wireless takes precedence, so the two flags are never both true; for a wired adapter both
    // are false.
    profile.IsWwanConnectionProfile = !profile.IsWlanConnectionProfile && IsMobileBroadband(adapter);
    return profile;
}

QList<NetworkInformation::HostName> NetworkInformation::GetHostNames()
{
    std::function<QList<HostName>()> source;
    {
        QMutexLocker lock(&sourceMutex);
        // The function is copied and called after the lock is released. A source that calls
        // SetSource itself would otherwise deadlock, as the mutex is not recursive.
        source = CurrentSource().hostNames;
    }
    return source ? source() : MachineHostNames();
}

std::optional<NetworkInformation::ConnectionProfile> NetworkInformation::GetInternetConnectionProfile()
{
    std::function<std::optional<ConnectionProfile>()> source;
    {
        QMutexLocker lock(&sourceMutex);
        source = CurrentSource().internetConnectionProfile;
    }
    return source ? source() : MachineInternetConnectionProfile();
}

void NetworkInformation::SetSource(Source source)
{
    QMutexLocker lock(&sourceMutex);
    // Both functions are replaced together: a source that sets just one puts the other back to the
    // machine's answer.
    CurrentSource() = std::move(source);
}

void NetworkInformation::ResetSource()
{
    SetSource({});
}

/*
 * Runs a private dbus-daemon, hands out named connections to it and offers a screen saver object
 * that records its calls. Start must succeed before Connect, which uses the address the daemon
 * printed.
 */
#include "tests/support/TestSessionBus.h"

TestSessionBus::~TestSessionBus()
{
    // Connections opened through Connect are dropped before the daemon is killed.
    for (const QString& name : std::as_const(_names))
        QDBusConnection::disconnectFromBus(name);
    if (_daemon.state() != QProcess::NotRunning) {
        _daemon.kill();
        _daemon.waitForFinished(5000);
    }
}

bool TestSessionBus::Start()
{
    // With --nofork the daemon stays the process that QProcess controls and can kill; its address
    // arrives on standard output, where readLine picks it up.
    _daemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!_daemon.waitForStarted(5000) || !_daemon.waitForReadyRead(5000))
        return false;
    _address = QString::fromUtf8(_daemon.readLine()).trimmed();
    if (_address.isEmpty())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", _address.toUtf8());
    return true;
}

QDBusConnection TestSessionBus::Connect(const QString& name)
{
    _names.append(name);
    return QDBusConnection::connectToBus(_address, name);
}

bool ScreenSaverStandIn::Register(QDBusConnection connection)
{
    _connection = connection;
    // The object is registered before the service name, so a client that sees the name finds the
    // object there.
    return _connection.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                                      QDBusConnection::ExportAllSlots) &&
           _connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

void ScreenSaverStandIn::Unregister()
{
    _connection.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    _connection.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

uint ScreenSaverStandIn::Inhibit(const QString& applicationName, const QString& reasonForInhibit)
{
    Inhibits.append(Request{applicationName, reasonForInhibit});
    // Cookies run 7000, 7001 and so on.
    const uint cookie = _nextCookie++;
    Held.insert(cookie);
    emit Changed();
    return cookie;
}

void ScreenSaverStandIn::UnInhibit(uint cookie)
{
    UnInhibits.append(cookie);
    // A cookie that is not held changes nothing here, yet the call is still recorded.
    Held.remove(cookie);
    emit Changed();
}

#pragma once
// A D-Bus session bus of the test's own (a private dbus-daemon), and the stand-ins for the
// desktop services the application talks to on it.
//
// TestSessionBus::Start also points this process's session bus at it
// (DBUS_SESSION_BUS_ADDRESS), so it must run before anything in the process has used
// QDBusConnection::sessionBus(): code that takes the session bus by default then talks to it.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>

class TestSessionBus
{
public:
    TestSessionBus() = default;
    ~TestSessionBus();
    TestSessionBus(const TestSessionBus&) = delete;
    TestSessionBus& operator=(const TestSessionBus&) = delete;

    // Starts the daemon; false when it cannot be started.
    bool Start();
    QString Address() const { return _address; }
    // A new connection of its own to the bus, under a name unique in this process.
    QDBusConnection Connect(const QString& name);

private:
    QProcess _daemon;
    QString _address;
    QStringList _names;
};

// What a desktop's screen saver offers: Inhibit answers a fresh cookie, UnInhibit hands one back.
class ScreenSaverStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    struct Request
    {
        QString Application;
        QString Reason;
    };

    // Registers "org.freedesktop.ScreenSaver" at "/org/freedesktop/ScreenSaver" on the connection.
    bool Register(QDBusConnection connection);
    void Unregister();

    QList<Request> Inhibits;           // every Inhibit call, in order
    QList<uint> UnInhibits;            // every UnInhibit call's cookie, in order
    QSet<uint> Held;                   // cookies given out and not handed back
    int ActiveCount() const { return Held.size(); }

public slots:
    uint Inhibit(const QString& applicationName, const QString& reasonForInhibit);
    void UnInhibit(uint cookie);

signals:
    void Changed();

private:
    QDBusConnection _connection{QString()};
    uint _nextCookie = 7000;
};

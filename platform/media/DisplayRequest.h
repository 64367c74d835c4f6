#pragma once
// Keeps the screen on while something the user watches is running: an inhibition of the
// desktop's screen saver ("org.freedesktop.ScreenSaver" on the session bus).
//
// RequestActive and RequestRelease nest: the first active request inhibits, the release that
// balances the last one lifts the inhibition. Destroying the object lifts what it still
// holds. Without a session bus, or without a screen saver on it, both calls do nothing.
// The calls never wait for the bus: an inhibition still in flight when it is released (or
// when the object is destroyed) is lifted as soon as its cookie arrives.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>

class DisplayRequest : public QObject
{
    Q_OBJECT
public:
    static inline const QString SERVICE = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString PATH = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString INTERFACE = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString APPLICATION = QStringLiteral("Pemberlux");
    static inline const QString REASON = QStringLiteral("Playing a video");

    explicit DisplayRequest(QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~DisplayRequest() override;

    void RequestActive();
    void RequestRelease();

    // Active requests not yet released.
    int ActiveCount() const { return _count; }

private:
    struct Inhibition;
    void Inhibit();
    void Lift();

    QDBusConnection _connection;
    int _count = 0;
    std::shared_ptr<Inhibition> _inhibition;
};

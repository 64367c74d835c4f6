#pragma once
// One running Pemberlux per user. The first process listens on a local socket in the user's
// runtime folder; a later start hands its launch argument to it and exits, and the first
// raises Launched so the application runs its launch again (as a notification click does).
// A socket left by a crashed process is taken over. Messages are "PLX1", a 32-bit big-endian
// length and that many bytes of UTF-8; the first answers one byte once it has the message.
// A client that is slow, too long or not speaking this protocol is dropped.
#include "platform/launch/LaunchActivatedEventArgs.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role
    {
        // This process is the first: it listens and raises Launched for later starts.
        Primary,
        // A running instance took the argument: this process should exit (status 0).
        HandedOver,
        // An instance runs but did not take the argument in time.
        Unresponsive
    };

    static constexpr std::chrono::milliseconds CONNECT_TIMEOUT{2000};
    static constexpr std::chrono::milliseconds ANSWER_TIMEOUT{10000};
    // How long the first instance waits for a client to deliver its whole message.
    static constexpr std::chrono::milliseconds CLIENT_TIMEOUT{2000};
    static constexpr std::chrono::milliseconds LOCK_TIMEOUT{5000};
    static constexpr qint64 MAX_MESSAGE_BYTES = 64 * 1024;

    explicit SingleInstance(QString socketPath = DefaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // In the user's runtime folder (XDG_RUNTIME_DIR), named after the user id.
    static QString DefaultSocketPath();
    QString SocketPath() const { return _socketPath; }

    // Blocks briefly; meant for start-up, before the event loop runs. Call once.
    Role Start(const QString& launchArgument);
    bool IsListening() const;

signals:
    void Launched(const QString& arguments, ActivationKind kind);

private:
    std::optional<Role> HandOver(const QString& launchArgument) const;
    void Listen();
    void OnNewConnection();

    QString _socketPath;
    QLocalServer* _server = nullptr;
    bool _started = false;
};

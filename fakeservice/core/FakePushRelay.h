#pragma once
// The notification relay of the local service: a WebSocket server on 127.0.0.1 with a
// thread and event loop of its own. Clients open channels over it (the protocol is the
// one PushNotificationChannel speaks); the service side pushes to a channel's address.
// Every member may be called from any thread except the relay's own; it needs a
// QCoreApplication.
#include "fakeservice/core/FakePushKind.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

class FakePushRelayServer;
class QThread;

class FakePushRelay
{
public:
    // The most content a push may carry, as UTF-8 (what the real push services allow).
    static constexpr qsizetype MAX_CONTENT_BYTES = 5 * 1024;
    static constexpr std::chrono::seconds DEFAULT_CHANNEL_LIFETIME{30 * 24 * 3600};

    FakePushRelay();
    ~FakePushRelay();
    FakePushRelay(const FakePushRelay&) = delete;
    FakePushRelay& operator=(const FakePushRelay&) = delete;

    // Listens on a free port. With a certificate chain (PEM, server first) and key, it
    // serves wss. Throws std::runtime_error when it cannot listen, std::logic_error when
    // already running or when there is no QCoreApplication.
    void Start(const QByteArray& certificateChainPem = {}, const QByteArray& keyPem = {});
    // Ends every connection and forgets every channel.
    void Stop();
    bool IsRunning() const { return _running; }

    int Port() const;
    bool IsTls() const { return _tls; }
    // "ws://127.0.0.1:PORT" or "wss://127.0.0.1:PORT": where clients open channels.
    QString Url() const;

    // Queues the push on the channel of that address (kept for a resume) and sends it when
    // the channel is connected. False when there is no such channel or it has expired.
    // Throws std::invalid_argument for content over MAX_CONTENT_BYTES.
    bool Push(const QString& channelUri, FakePushKind kind, const QString& content);
    // The number of channels pushed to.
    int PushToAll(FakePushKind kind, const QString& content);
    // The addresses of the channels not closed and not expired, oldest first.
    QStringList Channels() const;
    bool IsConnected(const QString& channelUri) const;

    // Faults for tests. Cuts every connection without a close frame (channels stay, so
    // their clients can resume); returns how many channels were connected.
    int DropConnections();
    // The relay hangs for that long, answering nothing, not even pings; calls made
    // meanwhile wait for it. Returns at once.
    void Stall(std::chrono::milliseconds duration);
    // Sends bytes as they are to the channel's socket. False when it is not connected.
    bool SendRaw(const QString& channelUri, const QByteArray& message, bool binary = false);
    // For channels made from now on.
    void SetChannelLifetime(std::chrono::seconds lifetime);

private:
    template <typename Function> auto Call(Function function) const;

    mutable std::recursive_mutex _mutex;
    std::unique_ptr<QThread> _thread;
    FakePushRelayServer* _server = nullptr;
    std::chrono::seconds _lifetime = DEFAULT_CHANNEL_LIFETIME;
    std::atomic<bool> _running{false};
    std::atomic<bool> _tls{false};
    std::atomic<int> _port{0};
};

#pragma once
// The relay's state and sockets. Lives on the relay's own thread; every member runs there
// (FakePushRelay makes the calls from other threads).
#include "fakeservice/core/FakePushKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <deque>

class QWebSocket;
class QWebSocketServer;

class FakePushRelayServer : public QObject
{
    Q_OBJECT
public:
    // Notifications kept per channel for a resume, whether connected or not.
    static constexpr std::size_t MAX_BACKLOG = 64;
    // A client message is a small hello; anything longer ends the connection.
    static constexpr quint64 MAX_CLIENT_MESSAGE_BYTES = 4096;

    explicit FakePushRelayServer(std::chrono::seconds channelLifetime);
    ~FakePushRelayServer() override;

    // Empty on success, else why it could not listen. A TLS relay takes a PEM chain (server
    // certificate first) and its PEM private key.
    QString Listen(const QByteArray& certificateChainPem, const QByteArray& keyPem);
    quint16 Port() const;
    void Shutdown();

    bool Push(const QString& channelUri, FakePushKind kind, const QString& content);
    int PushToAll(FakePushKind kind, const QString& content);
    QStringList Channels();
    bool IsConnected(const QString& channelUri) const;
    int DropConnections();
    bool SendRaw(const QString& channelUri, const QByteArray& message, bool binary);
    void SetChannelLifetime(std::chrono::seconds lifetime) { _lifetime = lifetime; }

private:
    struct Notification
    {
        quint64 sequence;
        QByteArray message;
    };
    struct Channel
    {
        QString id;
        QByteArray key;
        QString uri;
        QDateTime expires;
        quint64 lastSequence = 0;
        std::deque<Notification> backlog;
        QPointer<QWebSocket> socket;
    };

    void OnNewConnection();
    void OnText(QWebSocket* socket, const QString& text);
    void OnDisconnected(QWebSocket* socket);
    void Create(QWebSocket* socket);
    void Resume(QWebSocket* socket, const QJsonObject& hello);
    void Bind(Channel& channel, QWebSocket* socket);
    void Remove(const QString& id);
    // Tells the socket why and closes it.
    void Refuse(QWebSocket* socket, const QString& code, const QString& message);
    // True when the channel was past its time and is gone now.
    bool RemoveIfExpired(Channel& channel);
    Channel* FindByUri(const QString& channelUri);
    const Channel* FindByUri(const QString& channelUri) const;
    QJsonObject ChannelAnswer(const Channel& channel) const;

    std::chrono::seconds _lifetime;
    QWebSocketServer* _server = nullptr;
    bool _tls = false;
    QHash<QString, Channel> _channels;
    // Channel ids in the order they were made.
    QStringList _order;
    QHash<QString, QString> _idsByUri;
    QHash<QWebSocket*, QString> _channelOfSocket;
    QSet<QWebSocket*> _sockets;
};

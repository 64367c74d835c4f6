/*
 * Speaks the relay protocol over WebSocket: a connection says create or resume, is bound to a
 * channel, and from then on receives that channel's notifications. A channel can outlive its
 * connection and keeps a numbered backlog from which a resume is caught up. Four tables must
 * agree: channels by id, ids by address, the order of creation, and the channel id of each bound
 * socket. A further set holds the sockets, bound or not, until they disconnect or Shutdown deletes
 * them. Expired channels are removed when a resume, push or listing touches them, not by a timer.
 */
#include "fakeservice/core/FakePushRelayServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr int PROTOCOL_VERSION = 1;
// A connection that never says what it wants is cut.
constexpr auto HELLO_TIMEOUT = 10s;

// The text is unpadded base64url, so it goes into an address as it is: 16 bytes give 22
// characters, 32 give 43. The length must be a multiple of 4, because the generator fills whole
// 32-bit words.
QByteArray RandomToken(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(random.data()),
                                         reinterpret_cast<quint32*>(random.data() + bytes));
    return random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Compares all byte pairs without stopping at the first difference, so the time taken does not
// tell how much of a key was right. Unequal lengths fail at once.
bool SameSecret(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

void SendJson(QWebSocket* socket, const QJsonObject& object)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

} // namespace

FakePushRelayServer::FakePushRelayServer(std::chrono::seconds channelLifetime) : _lifetime(channelLifetime) {}

FakePushRelayServer::~FakePushRelayServer()
{
    Shutdown();
}

// Returns an empty string on success and the reason otherwise. An empty chain selects plain ws;
// with a chain, the key is read as an elliptic-curve PEM key, and one that does not parse is
// refused.
QString FakePushRelayServer::Listen(const QByteArray& certificateChainPem, const QByteArray& keyPem)
{
    _tls = !certificateChainPem.isEmpty();
    _server =
        new QWebSocketServer(QStringLiteral("Pemberlux push relay"),
                             _tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode, this);
    if (_tls) {
        const QList<QSslCertificate> chain = QSslCertificate::fromData(certificateChainPem, QSsl::Pem);
        const QSslKey key(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
        if (chain.isEmpty() || key.isNull())
            return QStringLiteral("the relay's certificate or key cannot be read");
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(chain);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setProtocol(QSsl::TlsV1_2OrLater);
        _server->setSslConfiguration(configuration);
    }
    connect(_server, &QWebSocketServer::newConnection, this, &FakePushRelayServer::OnNewConnection);
    if (!_server->listen(QHostAddress::LocalHost, 0))
        return _server->errorString();
    return {};
}

quint16 FakePushRelayServer::Port() const
{
    return _server ? _server->serverPort() : 0;
}

void FakePushRelayServer::Shutdown()
{
    if (_server) {
        _server->close();
        delete _server;
        _server = nullptr;
    }
    const auto sockets = _sockets;
    _sockets.clear();
    _channelOfSocket.clear();
    for (QWebSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    _channels.clear();
    _order.clear();
    _idsByUri.clear();
}

void FakePushRelayServer::OnNewConnection()
{
    while (QWebSocket* socket = _server->nextPendingConnection()) {
        // Shutdown deletes the server before the sockets; with the server as their parent they
        // would be deleted twice.
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(MAX_CLIENT_MESSAGE_BYTES);
        _sockets.insert(socket);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { OnText(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
            Refuse(socket, QStringLiteral("bad-request"), QStringLiteral("Messages are JSON text."));
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { OnDisconnected(socket); });
        // The socket may be deleted before the timer fires, so the guard is checked first. A
        // channel bound by then means the hello came; otherwise the connection is refused.
        QPointer<QWebSocket> guard = socket;
        QTimer::singleShot(HELLO_TIMEOUT, this, [this, guard] {
            if (guard && !_channelOfSocket.contains(guard))
                Refuse(guard, QStringLiteral("bad-request"), QStringLiteral("No hello in time."));
        });
    }
}

// The first accepted message binds the socket; after that, close is the one message understood,
// and another earns an error but keeps the connection open.
void FakePushRelayServer::OnText(QWebSocket* socket, const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject hello = document.object();
    const QString type = hello.value(QLatin1String("type")).toString();
    const auto bound = _channelOfSocket.constFind(socket);
    if (bound != _channelOfSocket.constEnd()) {
        if (type == QLatin1String("close")) {
            Remove(*bound);
            socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("channel closed"));
            return;
        }
        SendJson(socket,
                 {{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("code"), QStringLiteral("bad-request")},
                  {QStringLiteral("message"), QStringLiteral("Unexpected message on an open channel.")}});
        return;
    }
    if (!document.isObject() || (type != QLatin1String("create") && type != QLatin1String("resume"))) {
        Refuse(socket, QStringLiteral("bad-request"), QStringLiteral("Expected a create or resume message."));
        return;
    }
    if (hello.value(QLatin1String("version")).toInt(-1) != PROTOCOL_VERSION) {
        Refuse(socket, QStringLiteral("unsupported-version"), QStringLiteral("This relay speaks version 1."));
        return;
    }
    if (type == QLatin1String("create"))
        Create(socket);
    else
        Resume(socket, hello);
}

// Registers the channel in the tables before anything is sent. The key goes out only in this
// answer; a resume answer leaves it out, so the client must keep it.
void FakePushRelayServer::Create(QWebSocket* socket)
{
    Channel channel;
    do {
        channel.id = QString::fromLatin1(RandomToken(16));
    } while (_channels.contains(channel.id));
    channel.key = RandomToken(32);
    channel.uri = QStringLiteral("%1://127.0.0.1:%2/channels/%3")
                      .arg(_tls ? QStringLiteral("https") : QStringLiteral("http"))
                      .arg(Port())
                      .arg(channel.id);
    channel.expires = QDateTime::currentDateTimeUtc().addSecs(_lifetime.count());
    const QString id = channel.id;
    _idsByUri.insert(channel.uri, id);
    _order.append(id);
    Channel& stored = _channels.insert(id, std::move(channel)).value();
    Bind(stored, socket);
    QJsonObject answer = ChannelAnswer(stored);
    answer.insert(QStringLiteral("key"), QString::fromLatin1(stored.key));
    SendJson(socket, answer);
}

// Checks run from the request's form to the key to the expiry, so a resume reports an expired
// channel only to a client with the right key.
void FakePushRelayServer::Resume(QWebSocket* socket, const QJsonObject& hello)
{
    const QString id = hello.value(QLatin1String("id")).toString();
    const QByteArray key = hello.value(QLatin1String("key")).toString().toLatin1();
    const double last = hello.value(QLatin1String("last")).toDouble(-1);
    // A missing or non-numeric value reads as -1 and is refused, as is 2.5; 0 passes.
    if (last < 0 || std::floor(last) != last) {
        Refuse(socket, QStringLiteral("bad-request"),
               QStringLiteral("A resume names the last notification."));
        return;
    }
    const auto found = _channels.find(id);
    // A wrong key looks like no channel: the address alone must not reveal or take one.
    if (found == _channels.end() || !SameSecret(found->key, key)) {
        Refuse(socket, QStringLiteral("unknown-channel"), QStringLiteral("No such channel."));
        return;
    }
    if (RemoveIfExpired(*found)) {
        Refuse(socket, QStringLiteral("expired"), QStringLiteral("The channel has expired."));
        return;
    }
    Channel& channel = *found;
    Bind(channel, socket);
    SendJson(socket, ChannelAnswer(channel));
    // The channel answer goes first, then the notifications newer than the last one seen: with 4,
    // 5 and 6 kept and a last of 5, just 6 is sent. The backlog is not trimmed here, so another
    // resume with the same number gets the same messages again.
    for (const Notification& notification : channel.backlog) {
        if (static_cast<double>(notification.sequence) > last)
            socket->sendTextMessage(QString::fromUtf8(notification.message));
    }
}

void FakePushRelayServer::Bind(Channel& channel, QWebSocket* socket)
{
    // The newer connection wins: the old one is a socket its client has given up on.
    if (channel.socket && channel.socket != socket) {
        QWebSocket* old = channel.socket;
        // Unbound first, so that OnDisconnected, when the abort triggers it, finds no channel for
        // the old socket and just discards it.
        _channelOfSocket.remove(old);
        old->abort();
    }
    channel.socket = socket;
    _channelOfSocket.insert(socket, channel.id);
}

void FakePushRelayServer::OnDisconnected(QWebSocket* socket)
{
    const auto bound = _channelOfSocket.find(socket);
    if (bound != _channelOfSocket.end()) {
        const auto channel = _channels.find(*bound);
        // The channel's pointer is cleared only if it still names this socket, so a late
        // disconnect cannot unlink a newer connection.
        if (channel != _channels.end() && channel->socket == socket)
            channel->socket = nullptr;
        _channelOfSocket.erase(bound);
    }
    _sockets.remove(socket);
    // Deleted later because this runs inside a signal of the socket itself.
    socket->deleteLater();
}

// Takes a channel out without closing its socket; closing it, with or without an error, is up to
// the caller.
void FakePushRelayServer::Remove(const QString& id)
{
    const auto found = _channels.find(id);
    if (found == _channels.end())
        return;
    if (found->socket)
        _channelOfSocket.remove(found->socket);
    _idsByUri.remove(found->uri);
    _order.removeOne(id);
    _channels.erase(found);
}

void FakePushRelayServer::Refuse(QWebSocket* socket, const QString& code, const QString& message)
{
    SendJson(socket, {{QStringLiteral("type"), QStringLiteral("error")},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("message"), message}});
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, message);
}

// True means the channel is gone and the reference dead, so callers must return or skip it. A
// connected client is told why before it is closed. The expiry moment itself counts as expired.
bool FakePushRelayServer::RemoveIfExpired(Channel& channel)
{
    if (QDateTime::currentDateTimeUtc() < channel.expires)
        return false;
    if (QWebSocket* socket = channel.socket) {
        _channelOfSocket.remove(socket);
        Refuse(socket, QStringLiteral("expired"), QStringLiteral("The channel has expired."));
    }
    const QString id = channel.id;
    Remove(id);
    return true;
}

// The pointer refers into the channel table and must not be used once that channel is removed.
// Expiry is not looked at here: Push checks it next, and SendRaw goes by the socket alone.
FakePushRelayServer::Channel* FakePushRelayServer::FindByUri(const QString& channelUri)
{
    const auto id = _idsByUri.constFind(channelUri);
    if (id == _idsByUri.constEnd())
        return nullptr;
    const auto found = _channels.find(*id);
    return found == _channels.end() ? nullptr : &*found;
}

const FakePushRelayServer::Channel* FakePushRelayServer::FindByUri(const QString& channelUri) const
{
    const auto id = _idsByUri.constFind(channelUri);
    if (id == _idsByUri.constEnd())
        return nullptr;
    const auto found = _channels.constFind(*id);
    return found == _channels.constEnd() ? nullptr : &*found;
}

QJsonObject FakePushRelayServer::ChannelAnswer(const Channel& channel) const
{
    return {{QStringLiteral("type"), QStringLiteral("channel")},
            {QStringLiteral("id"), channel.id},
            {QStringLiteral("uri"), channel.uri},
            {QStringLiteral("expires"), channel.expires.toString(Qt::ISODateWithMs)}};
}

bool FakePushRelayServer::Push(const QString& channelUri, FakePushKind kind, const QString& content)
{
    Channel* channel = FindByUri(channelUri);
    if (!channel || RemoveIfExpired(*channel))
        return false;
    Notification notification;
    notification.sequence = ++channel->lastSequence;
    notification.message =
        QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("notification")},
                                  {QStringLiteral("seq"), static_cast<double>(notification.sequence)},
                                  {QStringLiteral("kind"), FakePushKindName(kind)},
                                  {QStringLiteral("content"), content}})
            .toJson(QJsonDocument::Compact);
    if (channel->socket)
        channel->socket->sendTextMessage(QString::fromUtf8(notification.message));
    channel->backlog.push_back(std::move(notification));
    // The oldest go first once the limit is passed. A client that resumes from 2 after 3 was
    // dropped gets 4 next, and can tell the gap by the number.
    while (channel->backlog.size() > MAX_BACKLOG)
        channel->backlog.pop_front();
    return true;
}

int FakePushRelayServer::PushToAll(FakePushKind kind, const QString& content)
{
    int pushed = 0;
    const QStringList uris = Channels();
    for (const QString& uri : uris)
        pushed += Push(uri, kind, content) ? 1 : 0;
    return pushed;
}

QStringList FakePushRelayServer::Channels()
{
    QStringList uris;
    // Iterates over a copy, because RemoveIfExpired takes ids out of the original list.
    const QStringList ids = _order;
    for (const QString& id : ids) {
        auto found = _channels.find(id);
        if (found != _channels.end() && !RemoveIfExpired(*found))
            uris.append(found->uri);
    }
    return uris;
}

bool FakePushRelayServer::IsConnected(const QString& channelUri) const
{
    const Channel* channel = FindByUri(channelUri);
    return channel && channel->socket;
}

int FakePushRelayServer::DropConnections()
{
    int dropped = 0;
    // A copy, because abort can call OnDisconnected, which takes the socket out of the set.
    const auto sockets = _sockets;
    for (QWebSocket* socket : sockets) {
        // Counted before the abort, since that can clear the binding; sockets still without a
        // channel are cut too but not counted.
        if (_channelOfSocket.contains(socket))
            ++dropped;
        // Cut, without a close frame: what a failing network does.
        socket->abort();
    }
    return dropped;
}

// Goes around the notification protocol: no sequence number is used and nothing joins the backlog,
// so a resume will not repeat the message.
bool FakePushRelayServer::SendRaw(const QString& channelUri, const QByteArray& message, bool binary)
{
    Channel* channel = FindByUri(channelUri);
    if (!channel || !channel->socket)
        return false;
    if (binary)
        channel->socket->sendBinaryMessage(message);
    else
        channel->socket->sendTextMessage(QString::fromUtf8(message));
    return true;
}

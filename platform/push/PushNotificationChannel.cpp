/*
 * Keeps a notification channel to a relay over a WebSocket and passes its messages on as signals.
 * Connect opens a socket, OnConnected asks for a new channel or resumes the known one, and
 * Establish accepts the answer and starts the heartbeat. A failure during the first opening ends
 * the channel with an error; a later one goes through FailConnection to a delayed reconnect that
 * resumes after the last sequence number. End is the one way into the closed state. Slots check
 * that their signal comes from the current socket, and hold an Entry so that a receiver may
 * release the channel in the middle of a signal.
 */
#include "platform/push/PushNotificationChannel.h"

#include "platform/push/PushRelayMessage.h"
#include "platform/system/Errors.h"
#include "platform/system/Timing.h"

#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QWebSocket>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcPush, "pemberlux.push")

// From opening the socket to the relay's answer.
constexpr auto HANDSHAKE_TIMEOUT = 15s;
constexpr auto FIRST_RECONNECT_DELAY = 1s;
constexpr auto MAX_RECONNECT_DELAY = 60s;
// A connection that looks open can be dead (a sleeping laptop, a dropped NAT entry):
// without a ping answered in time it is taken as lost.
constexpr auto HEARTBEAT_INTERVAL = 30s;
// Shorter than the interval, so a missing answer is noticed before the next ping is due.
constexpr auto HEARTBEAT_TIMEOUT = 10s;
// What the socket buffers at most for one message; larger ones end the connection. Between
// this and PushRelayMessage::MAX_MESSAGE_BYTES a message is read and ignored.
constexpr quint64 MAX_SOCKET_MESSAGE_BYTES = 1024 * 1024;
// How long a closing socket waits for the relay's close frame.
constexpr auto CLOSE_LINGER = 5s;

// Spreads the reconnections of many clients after the relay restarts.
std::chrono::milliseconds WithJitter(std::chrono::milliseconds delay)
{
    // The factor runs from 0.8 up to just under 1.2, so a 60 s delay becomes 48 to 72 s.
    const double factor = 0.8 + QRandomGenerator::global()->bounded(0.4);
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(delay.count()) * factor));
}

} // namespace

// Marks a call into the channel for as long as it is on the stack. Receivers may call Release from
// inside an emitted signal; deleting at once would pull the object from under the running method,
// so the outermost Entry does it instead.
class PushNotificationChannel::Entry
{
public:
    explicit Entry(PushNotificationChannel* channel) : _channel(channel) { ++_channel->_entryDepth; }
    ~Entry()
    {
        // Nested entries only lower the count; the last one out schedules the deletion.
        if (--_channel->_entryDepth == 0 && _channel->_released)
            _channel->deleteLater();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    PushNotificationChannel* _channel;
};

PushNotificationChannel::PushNotificationChannel(QUrl relayAddress)
    : _relayAddress(std::move(relayAddress)), _nextReconnectDelay(FIRST_RECONNECT_DELAY)
{
    // These three are deadlines that fire once per start; the heartbeat timer is left repeating.
    _handshakeTimer.setSingleShot(true);
    _reconnectTimer.setSingleShot(true);
    _heartbeatTimeout.setSingleShot(true);
    connect(&_handshakeTimer, &QTimer::timeout, this, &PushNotificationChannel::OnHandshakeTimeout);
    connect(&_reconnectTimer, &QTimer::timeout, this, [this] {
        Entry entry(this);
        Connect();
    });
    connect(&_heartbeatTimer, &QTimer::timeout, this, &PushNotificationChannel::OnHeartbeat);
    connect(&_heartbeatTimeout, &QTimer::timeout, this, &PushNotificationChannel::OnHeartbeatTimeout);
}

PushNotificationChannel::~PushNotificationChannel()
{
    // Leaving is not closing: the relay keeps the channel for a later resume or until it
    // expires, as a dropped connection would.
    DiscardSocket();
}

// Ends the caller's use of the channel without telling the relay. Timers and socket go first, then
// the receivers are cut off, so code still unwinding cannot signal them. With no Entry on the
// stack the object is deleted here, otherwise by the outermost Entry; either way the caller must
// not use the pointer afterwards.
void PushNotificationChannel::Release(PushNotificationChannel* channel)
{
    channel->_released = true;
    channel->_handshakeTimer.stop();
    channel->_reconnectTimer.stop();
    channel->_heartbeatTimer.stop();
    channel->_heartbeatTimeout.stop();
    channel->DiscardSocket();
    channel->disconnect();
    if (channel->_entryDepth == 0)
        delete channel;
}

// Without a valid expiration time the channel counts as not expired.
bool PushNotificationChannel::IsExpired() const
{
    return _expirationTime.isValid() && QDateTime::currentDateTimeUtc() >= _expirationTime;
}

void PushNotificationChannel::Close()
{
    Entry entry(this);
    if (_state == PushNotificationChannelState::Closed)
        return;
    // Only an open channel says goodbye; the relay then forgets it.
    DiscardSocket(!_awaitingAnswer);
    // Set before End, whose StateChanged tells listeners that the opening is over.
    if (_state == PushNotificationChannelState::Connecting)
        _openError = std::make_exception_ptr(OperationCanceledException());
    End(QStringLiteral("closed by the application"));
}

void PushNotificationChannel::BeginOpening()
{
    Entry entry(this);
    Connect();
}

// Only matters while the channel is still opening; once it is open, reconnecting or closed the
// error is dropped.
void PushNotificationChannel::AbortOpening(std::exception_ptr error)
{
    Entry entry(this);
    if (_state != PushNotificationChannelState::Connecting)
        return;
    _openError = std::move(error);
    End(QStringLiteral("opening abandoned"));
}

// Serves the first opening and each reconnect alike, with a new socket every time. The previous
// one is discarded first, so at most one socket is current.
void PushNotificationChannel::Connect()
{
    DiscardSocket();
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(MAX_SOCKET_MESSAGE_BYTES);
    _socket = socket;
    // Must follow DiscardSocket, which clears this flag.
    _awaitingAnswer = true;
    connect(socket, &QWebSocket::connected, this, &PushNotificationChannel::OnConnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &PushNotificationChannel::OnTextMessage);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &PushNotificationChannel::OnBinaryMessage);
    connect(socket, &QWebSocket::pong, this, &PushNotificationChannel::OnPong);
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &PushNotificationChannel::OnSocketError);
    connect(socket, &QWebSocket::disconnected, this, &PushNotificationChannel::OnDisconnected);
    // Started before the socket opens, so one deadline covers the connection, the TLS and
    // WebSocket handshakes and the relay's answer. Establish stops it.
    _handshakeTimer.start(Timing::Scaled(HANDSHAKE_TIMEOUT));
    // The default TLS configuration carries the deployment's trusted authorities; peer
    // errors are never ignored.
    socket->open(QNetworkRequest(_relayAddress));
}

void PushNotificationChannel::OnConnected()
{
    Entry entry(this);
    // A signal from a socket that has since been replaced is ignored.
    if (sender() != _socket || !_socket)
        return;
    _socketOpen = true;
    // No id yet means that this is the first opening. Otherwise the resume names the last sequence
    // delivered, so the relay can tell what is still owed.
    const QByteArray hello =
        _id.isEmpty() ? PushRelayMessage::Create() : PushRelayMessage::Resume(_id, _key, _lastSequence);
    _socket->sendTextMessage(QString::fromUtf8(hello));
}

void PushNotificationChannel::OnTextMessage(const QString& text)
{
    Entry entry(this);
    if (sender() != _socket || _state == PushNotificationChannelState::Closed)
        return;
    // Any message shows the connection alive.
    _heartbeatTimeout.stop();
    const QByteArray bytes = text.toUtf8();
    QString problem;
    const auto message = PushRelayMessage::Parse(bytes, &problem);
    // An unreadable message is logged and skipped; the connection stays up.
    if (!message) {
        qCWarning(lcPush) << "Ignored a relay message:" << problem;
        return;
    }
    switch (message->MessageKind()) {
    case PushRelayMessage::Kind::Channel:
        // A channel message is taken only as the answer to the request; a further one on the same
        // connection is ignored.
        if (_awaitingAnswer)
            Establish(*message);
        return;
    case PushRelayMessage::Kind::Notification:
        if (_awaitingAnswer) {
            qCWarning(lcPush) << "Ignored a notification sent before the channel was given";
            return;
        }
        Deliver(*message);
        return;
    case PushRelayMessage::Kind::Error:
        OnRelayError(*message);
        return;
    }
}

void PushNotificationChannel::OnBinaryMessage()
{
    Entry entry(this);
    if (sender() != _socket)
        return;
    _heartbeatTimeout.stop();
    qCWarning(lcPush) << "Ignored a binary relay message";
}

void PushNotificationChannel::OnPong()
{
    Entry entry(this);
    if (sender() == _socket)
        _heartbeatTimeout.stop();
}

void PushNotificationChannel::OnSocketError()
{
    Entry entry(this);
    if (sender() != _socket || !_socket)
        return;
    // FailConnection drops the socket and its connections to this channel, so a disconnected
    // signal following the error does not count as a second failure.
    FailConnection(_socket->errorString(), false);
}

void PushNotificationChannel::OnDisconnected()
{
    Entry entry(this);
    if (sender() != _socket || !_socket)
        return;
    if (!_socketOpen) {
        // The connection or the WebSocket handshake failed: no relay spoke.
        const QString error = _socket->errorString();
        FailConnection(error.isEmpty() ? QStringLiteral("the connection failed") : error, false);
        return;
    }
    // The socket had opened, so the relay was reached. Closing before an answer therefore counts
    // as a bad answer rather than as unreachable, which decides the wording of the opening error.
    QString reason = _awaitingAnswer ? QStringLiteral("the relay closed the connection before answering")
                                     : QStringLiteral("the connection closed");
    if (!_socket->closeReason().isEmpty())
        reason +=
            QStringLiteral(" (%1)").arg(_socket->closeReason().left(PushRelayMessage::MAX_ERROR_TEXT_LENGTH));
    FailConnection(reason, _awaitingAnswer);
}

void PushNotificationChannel::OnHandshakeTimeout()
{
    Entry entry(this);
    if (!_awaitingAnswer)
        return;
    // A first opening that times out ends the channel with a cancellation error; a resume that
    // times out is tried again.
    if (_state == PushNotificationChannelState::Connecting) {
        _openError = std::make_exception_ptr(OperationCanceledException(
            QStringLiteral("The push notification relay %1 did not answer in time.")
                .arg(_relayAddress.toString(QUrl::RemoveUserInfo))));
        End(QStringLiteral("the relay did not answer in time"));
        return;
    }
    FailConnection(QStringLiteral("the relay did not answer in time"), false);
}

void PushNotificationChannel::OnHeartbeat()
{
    Entry entry(this);
    // Before the relay has answered, the handshake deadline does this job.
    if (!_socket || _awaitingAnswer)
        return;
    // A wait already running is kept, so another ping cannot push its deadline back.
    if (!_heartbeatTimeout.isActive())
        _heartbeatTimeout.start(Timing::Scaled(HEARTBEAT_TIMEOUT));
    _socket->ping();
}

void PushNotificationChannel::OnHeartbeatTimeout()
{
    Entry entry(this);
    if (_socket && !_awaitingAnswer)
        FailConnection(QStringLiteral("the relay stopped answering"), false);
}

void PushNotificationChannel::Establish(const PushRelayMessage& message)
{
    // The first answer supplies the id, key and address, and without a key no resume would be
    // possible. Later answers must repeat the same id and address; only the expiration time is
    // taken from them.
    if (_state == PushNotificationChannelState::Connecting) {
        if (message.Key().isEmpty()) {
            FailConnection(QStringLiteral("the relay gave a channel without a key"), true);
            return;
        }
        _id = message.Id();
        _key = message.Key();
        _uri = message.Uri();
    } else if (message.Id() != _id || message.Uri() != _uri) {
        // The service is subscribed with the old address: another channel is no resume.
        FailConnection(QStringLiteral("the relay answered the resume with another channel"), true);
        return;
    }
    _expirationTime = message.Expires();
    _awaitingAnswer = false;
    _handshakeTimer.stop();
    // A connection that worked resets the backoff, so the next loss is retried after about a
    // second.
    _nextReconnectDelay = FIRST_RECONNECT_DELAY;
    _heartbeatTimer.start(Timing::Scaled(HEARTBEAT_INTERVAL));
    // Comes last because a slot may close or release the channel, and nothing here touches it
    // afterwards.
    SetState(PushNotificationChannelState::Open);
}

void PushNotificationChannel::Deliver(const PushRelayMessage& message)
{
    // A resume sends again what may have been lost with the old socket.
    if (message.Sequence() <= _lastSequence)
        return;
    // Recorded before the signal, so the number counts as delivered even if a receiver closes the
    // channel. With 7 as the last one, 6 and 7 are dropped above, while 9 passes even though 8
    // never came.
    _lastSequence = message.Sequence();
    auto args =
        std::make_shared<PushNotificationReceivedEventArgs>(message.NotificationType(), message.Content());
    emit PushNotificationReceived(args);
    // A receiver may have closed or released the channel during the signal; the caller's Entry
    // keeps the members readable here. No popup is requested then.
    if (_released || _state == PushNotificationChannelState::Closed)
        return;
    // Receivers of the first signal can set Cancel on the shared arguments to keep the toast from
    // popping up.
    if (args->NotificationType() == PushNotificationType::Toast && !args->Cancel())
        emit ToastPopupRequested(args->Content());
}

void PushNotificationChannel::OnRelayError(const PushRelayMessage& message)
{
    const QString text = message.Text().isEmpty() ? message.Code() : message.Text();
    // While opening, any error from the relay is final.
    if (_state == PushNotificationChannelState::Connecting) {
        _openError = std::make_exception_ptr(HttpRequestException(
            QStringLiteral("The push notification relay %1 refused to open a channel: %2")
                .arg(_relayAddress.toString(QUrl::RemoveUserInfo), text)));
        End(QStringLiteral("refused by the relay: %1").arg(text));
        return;
    }
    // After that, only these two codes end the channel, because there is nothing left to resume.
    if (message.Code() == QLatin1String("unknown-channel") || message.Code() == QLatin1String("expired")) {
        End(QStringLiteral("ended by the relay: %1").arg(text));
        return;
    }
    // Other errors leave the connection as it is. If a resume was waiting for its answer, the
    // handshake deadline still runs and leads to a new attempt.
    qCWarning(lcPush) << "The relay reported" << message.Code();
}

// During the first opening a failure is final and becomes the opening error, worded by
// `badAnswer`. Later it only drops the socket and plans a reconnect, and `badAnswer` has no
// effect.
void PushNotificationChannel::FailConnection(const QString& reason, bool badAnswer)
{
    if (_state == PushNotificationChannelState::Closed)
        return;
    if (_state == PushNotificationChannelState::Connecting) {
        const QString relay = _relayAddress.toString(QUrl::RemoveUserInfo);
        _openError = std::make_exception_ptr(HttpRequestException(
            badAnswer
                ? QStringLiteral("The push notification relay %1 answered badly: %2").arg(relay, reason)
                : QStringLiteral("The push notification relay %1 is not reachable: %2").arg(relay, reason)));
        End(reason);
        return;
    }
    qCInfo(lcPush) << "Push channel connection lost:" << reason;
    DiscardSocket();
    _heartbeatTimer.stop();
    _heartbeatTimeout.stop();
    _handshakeTimer.stop();
    ScheduleReconnect();
    // Announced after the reconnect is planned: a slot that calls Close then stops the timer
    // through End. The other way round, the timer would start on a closed channel.
    SetState(PushNotificationChannelState::Reconnecting);
}

void PushNotificationChannel::ScheduleReconnect()
{
    const auto delay = WithJitter(_nextReconnectDelay);
    // The doubling uses the delay without jitter: 1, 2, 4, 8, 16, 32, then 60 s for every further
    // try.
    _nextReconnectDelay = std::min<std::chrono::milliseconds>(_nextReconnectDelay * 2, MAX_RECONNECT_DELAY);
    _reconnectTimer.start(Timing::Scaled(delay));
}

// Stops every timer and drops the socket before the state changes, so listeners hear of the close
// when nothing is running any more. An opening error must be set by the caller beforehand.
void PushNotificationChannel::End(const QString& reason)
{
    _handshakeTimer.stop();
    _reconnectTimer.stop();
    _heartbeatTimer.stop();
    _heartbeatTimeout.stop();
    DiscardSocket();
    _closeReason = reason;
    SetState(PushNotificationChannelState::Closed);
}

// Detaches the current socket and resets the flags tied to it; without a socket only the flags
// change. With `farewell` and a live connection the relay is told that the channel is over,
// otherwise the connection is simply cut.
void PushNotificationChannel::DiscardSocket(bool farewell)
{
    _awaitingAnswer = false;
    _socketOpen = false;
    if (!_socket)
        return;
    QWebSocket* socket = _socket;
    // Cleared before the socket is closed, so the channel already counts as having none.
    _socket = nullptr;
    // Nothing this socket does from now on concerns the channel (closing it may emit at once).
    socket->disconnect(this);
    if (farewell && socket->state() == QAbstractSocket::ConnectedState) {
        // The farewell and the close frame still have to go out, so the socket outlives the
        // channel until the relay answers the close or the wait ends.
        socket->setParent(nullptr);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is also the timer's context, so nothing fires if the relay's close has
        // already deleted it.
        QTimer::singleShot(Timing::Scaled(CLOSE_LINGER), socket, &QObject::deleteLater);
        socket->sendTextMessage(QString::fromUtf8(PushRelayMessage::Close()));
        socket->close(QWebSocketProtocol::CloseCodeNormal);
        return;
    }
    socket->abort();
    // The socket may be the one emitting right now.
    socket->deleteLater();
}

void PushNotificationChannel::SetState(PushNotificationChannelState state)
{
    // Repeated failed reconnects stay in one state and so signal it once.
    if (_state == state)
        return;
    _state = state;
    emit StateChanged(state);
}

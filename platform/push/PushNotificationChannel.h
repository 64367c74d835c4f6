#pragma once
// The application's push-notification channel: a WebSocket to the notification relay,
// which gives the channel an address (Uri). The service is subscribed with that address
// and pushes to it; the relay forwards each push over the socket and the channel raises
// PushNotificationReceived. When the socket drops, the channel reconnects with growing
// delays and takes up the same channel again, so the address stays valid.
//
// Obtained from PushNotificationChannelManager; lives on the thread that created it.
//
// Relay protocol: JSON text messages, one object each, with a "type".
//   channel -> relay
//     {"type":"create","version":1}                        a new channel
//     {"type":"resume","version":1,"id":ID,"key":KEY,"last":SEQ}
//                                                          the same channel on a new socket;
//                                                          SEQ: last notification received
//     {"type":"close"}                                     give the channel up for good
//   relay -> channel
//     {"type":"channel","id":ID,"uri":URI,"expires":ISO-8601,"key":KEY}
//                                                          answer to create ("key" only
//                                                          there) and to resume
//     {"type":"notification","seq":N,"kind":"toast"|"raw","content":TEXT}
//                                                          N grows by one per push on the
//                                                          channel; after a resume the
//                                                          relay sends again what came
//                                                          after "last"
//     {"type":"error","code":CODE,"message":TEXT}          "unknown-channel" and "expired"
//                                                          end the channel; the relay then
//                                                          closes the socket
// ID and KEY are URL-safe base64 of random bytes; KEY is the secret that lets only this
// channel resume (the address, which the service knows, does not). Messages over
// PushRelayMessage::MAX_MESSAGE_BYTES, binary messages, malformed ones and notifications
// already received are ignored.
#include "platform/push/PushNotificationReceivedEventArgs.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <exception>

class PushRelayMessage;
class QWebSocket;

enum class PushNotificationChannelState
{
    // Only while the manager opens it.
    Connecting,
    Open,
    // The socket dropped; the same channel is being taken up again.
    Reconnecting,
    // Closed by the application or ended by the relay; nothing arrives any more.
    Closed
};

class PushNotificationChannel : public QObject
{
    Q_OBJECT
public:
    ~PushNotificationChannel() override;

    // The address the service is subscribed with. Empty until the channel is open.
    const QString& Uri() const { return _uri; }
    // UTC; after it the relay takes no more pushes for this address.
    const QDateTime& ExpirationTime() const { return _expirationTime; }
    bool IsExpired() const;
    const QUrl& RelayAddress() const { return _relayAddress; }
    PushNotificationChannelState State() const { return _state; }
    // Why the channel closed, for the log; empty while it is not closed.
    const QString& CloseReason() const { return _closeReason; }

    // Gives the channel up: the relay forgets it and its address takes no more pushes. While
    // the relay is out of reach it cannot be told, and keeps the channel until it expires.
    // Dropping the last reference only disconnects; the relay then keeps the channel.
    void Close();

signals:
    // Listeners connected directly may set Cancel() on the arguments.
    void PushNotificationReceived(const std::shared_ptr<PushNotificationReceivedEventArgs>& args);
    // A toast that no listener cancelled, for the desktop's notification pop-up.
    void ToastPopupRequested(const QString& launch);
    void StateChanged(PushNotificationChannelState state);

private:
    friend class PushNotificationChannelManager;
    // Guards every entry from the event loop: a listener may drop the last reference.
    class Entry;

    explicit PushNotificationChannel(QUrl relayAddress);
    // Starts the first connection; the outcome is the state leaving Connecting, with
    // OpenError() set when it failed.
    void BeginOpening();
    void AbortOpening(std::exception_ptr error);
    std::exception_ptr OpenError() const { return _openError; }
    // Frees the channel now, or once the current event is handled.
    static void Release(PushNotificationChannel* channel);

    void Connect();
    void OnConnected();
    void OnTextMessage(const QString& text);
    void OnBinaryMessage();
    void OnPong();
    void OnSocketError();
    void OnDisconnected();
    void OnHandshakeTimeout();
    void OnHeartbeat();
    void OnHeartbeatTimeout();
    void Establish(const PushRelayMessage& message);
    void Deliver(const PushRelayMessage& message);
    void OnRelayError(const PushRelayMessage& message);
    // The current connection failed or was lost: the first connection fails the opening,
    // a later one is tried again after the next delay.
    void FailConnection(const QString& reason, bool badAnswer);
    void End(const QString& reason);
    void ScheduleReconnect();
    // With farewell, an open channel tells the relay it is given up.
    void DiscardSocket(bool farewell = false);
    void SetState(PushNotificationChannelState state);

    QUrl _relayAddress;
    QString _id;
    QString _key;
    QString _uri;
    QDateTime _expirationTime;
    PushNotificationChannelState _state = PushNotificationChannelState::Connecting;
    QString _closeReason;
    std::exception_ptr _openError;
    quint64 _lastSequence = 0;

    QPointer<QWebSocket> _socket;
    // The WebSocket handshake of the current socket succeeded.
    bool _socketOpen = false;
    // Between the socket opening and the relay's channel answer.
    bool _awaitingAnswer = false;
    QTimer _handshakeTimer;
    QTimer _reconnectTimer;
    QTimer _heartbeatTimer;
    QTimer _heartbeatTimeout;
    std::chrono::milliseconds _nextReconnectDelay;
    int _entryDepth = 0;
    bool _released = false;
};

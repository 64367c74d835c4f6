#pragma once
// The messages of the relay protocol (described in PushNotificationChannel.h): what the
// channel sends, and the checked reading of what the relay sends. Reading never trusts the
// relay: anything malformed, oversized or of an unknown kind gives no message.
#include "platform/push/PushNotificationReceivedEventArgs.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class PushRelayMessage
{
public:
    enum class Kind
    {
        Channel,
        Notification,
        Error
    };

    static constexpr int PROTOCOL_VERSION = 1;
    // Longer relay messages are ignored unread.
    static constexpr qsizetype MAX_MESSAGE_BYTES = 64 * 1024;
    static constexpr qsizetype MAX_URI_LENGTH = 2048;
    // The relay's error text is shown in messages; keep it short.
    static constexpr qsizetype MAX_ERROR_TEXT_LENGTH = 512;

    // Sent by the channel.
    static QByteArray Create();
    static QByteArray Resume(const QString& id, const QString& key, quint64 lastSequence);
    static QByteArray Close();

    // Reads one text message of the relay. On nullopt, problem (when given) says why, for the log.
    static std::optional<PushRelayMessage> Parse(const QByteArray& text, QString* problem = nullptr);

    Kind MessageKind() const { return _kind; }
    // Channel
    const QString& Id() const { return _id; }
    const QString& Uri() const { return _uri; }
    // Empty when the relay did not send one (it only does when it creates the channel).
    const QString& Key() const { return _key; }
    const QDateTime& Expires() const { return _expires; }
    // Notification
    quint64 Sequence() const { return _sequence; }
    PushNotificationType NotificationType() const { return _notificationType; }
    const QString& Content() const { return _content; }
    // Error
    const QString& Code() const { return _code; }
    const QString& Text() const { return _text; }

private:
    Kind _kind = Kind::Error;
    QString _id;
    QString _uri;
    QString _key;
    QDateTime _expires;
    quint64 _sequence = 0;
    PushNotificationType _notificationType = PushNotificationType::Raw;
    QString _content;
    QString _code;
    QString _text;
};

/*
 * Builds the channel's outgoing JSON messages and turns incoming relay text into a checked
 * PushRelayMessage. Parse tests size first, then JSON syntax, then the fields of the one type
 * named by "type". Values are copied into the result after their checks, and a failed check leaves
 * through Reject, so a caller gets either a complete message or nullopt with a reason.
 */
#include "platform/push/PushRelayMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <cmath>

namespace {

// The largest integer a JSON number carries exactly.
constexpr double MAX_EXACT_INTEGER = 9007199254740992.0;

QByteArray Serialize(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool IsToken(const QString& text, qsizetype minimum, qsizetype maximum)
{
    if (text.size() < minimum || text.size() > maximum)
        return false;
    // The ranges are spelled out because QChar's own letter and digit tests also accept characters
    // outside ASCII, which URL-safe base64 does not have.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                        u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Returning nullopt lets Parse record the reason and leave in one statement; a null problem just
// drops the reason.
std::nullopt_t Reject(QString* problem, const QString& why)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

} // namespace

QByteArray PushRelayMessage::Create()
{
    return Serialize(
        {{QStringLiteral("type"), QStringLiteral("create")}, {QStringLiteral("version"), PROTOCOL_VERSION}});
}

QByteArray PushRelayMessage::Resume(const QString& id, const QString& key, quint64 lastSequence)
{
    // JSON numbers are doubles here. The conversion loses nothing for a sequence that came from
    // Parse, which accepts none above MAX_EXACT_INTEGER.
    return Serialize({{QStringLiteral("type"), QStringLiteral("resume")},
                      {QStringLiteral("version"), PROTOCOL_VERSION},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("key"), key},
                      {QStringLiteral("last"), static_cast<double>(lastSequence)}});
}

QByteArray PushRelayMessage::Close()
{
    return Serialize({{QStringLiteral("type"), QStringLiteral("close")}});
}

std::optional<PushRelayMessage> PushRelayMessage::Parse(const QByteArray& text, QString* problem)
{
    // Checked before parsing, so an oversized message costs no JSON work. Exactly 65536 bytes
    // still pass; 65537 do not.
    if (text.size() > MAX_MESSAGE_BYTES) {
        return Reject(problem, QStringLiteral("message of %1 bytes is over the limit").arg(text.size()));
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Valid JSON with an array at the top is refused too, since the fields are looked up by name.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return Reject(problem, QStringLiteral("not a JSON object"));
    }
    const QJsonObject object = document.object();
    const QJsonValue type = object.value(QLatin1String("type"));
    PushRelayMessage message;
    // A missing or non-text "type" equals none of the three names and falls through to the last
    // Reject.
    if (type == QLatin1String("channel")) {
        message._kind = Kind::Channel;
        const QJsonValue id = object.value(QLatin1String("id"));
        const QJsonValue uri = object.value(QLatin1String("uri"));
        const QJsonValue key = object.value(QLatin1String("key"));
        const QJsonValue expires = object.value(QLatin1String("expires"));
        if (!id.isString() || !IsToken(id.toString(), 16, 128))
            return Reject(problem, QStringLiteral("channel without a valid id"));
        if (!uri.isString() || uri.toString().size() > MAX_URI_LENGTH)
            return Reject(problem, QStringLiteral("channel without a valid address"));
        // StrictMode makes a malformed address invalid, where QUrl's default tolerant mode would
        // quietly correct it.
        const QUrl address(uri.toString(), QUrl::StrictMode);
        if (!address.isValid() || address.host().isEmpty() ||
            (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")))
            return Reject(problem, QStringLiteral("channel address is not an http(s) address"));
        // An absent key is allowed, as in the answer to a resume, and is stored as an empty
        // string. A key that is present but null or too short is an error.
        if (!key.isUndefined() && (!key.isString() || !IsToken(key.toString(), 16, 256)))
            return Reject(problem, QStringLiteral("channel with a malformed key"));
        // A value that is not text reads as an empty string and so gives no valid time.
        const QDateTime when = QDateTime::fromString(expires.toString(), Qt::ISODateWithMs);
        if (!expires.isString() || !when.isValid())
            return Reject(problem, QStringLiteral("channel without a valid expiration time"));
        message._id = id.toString();
        message._uri = uri.toString();
        message._key = key.toString();
        // Normalised so that expiry does not depend on the relay's offset: 10:00 at +02:00 is
        // stored as 08:00 UTC.
        message._expires = when.toUTC();
        return message;
    }
    if (type == QLatin1String("notification")) {
        message._kind = Kind::Notification;
        const QJsonValue sequence = object.value(QLatin1String("seq"));
        const QJsonValue kind = object.value(QLatin1String("kind"));
        const QJsonValue content = object.value(QLatin1String("content"));
        const double number = sequence.toDouble(-1);
        // Sequence numbers are whole and start at 1: 3 passes, 0 fails the lower bound, and 2.5
        // fails because its floor is 2. This also makes the later cast to quint64 exact.
        if (!sequence.isDouble() || number < 1 || number > MAX_EXACT_INTEGER || std::floor(number) != number)
            return Reject(problem, QStringLiteral("notification without a valid sequence number"));
        // An unknown kind must be refused explicitly, because the field's default, Raw, would
        // otherwise let it pass as a raw notification.
        if (kind == QLatin1String("toast"))
            message._notificationType = PushNotificationType::Toast;
        else if (kind == QLatin1String("raw"))
            message._notificationType = PushNotificationType::Raw;
        else
            return Reject(problem, QStringLiteral("notification of an unknown kind"));
        if (!content.isString())
            return Reject(problem, QStringLiteral("notification without text content"));
        message._sequence = static_cast<quint64>(number);
        message._content = content.toString();
        return message;
    }
    if (type == QLatin1String("error")) {
        message._kind = Kind::Error;
        const QJsonValue code = object.value(QLatin1String("code"));
        const QJsonValue text = object.value(QLatin1String("message"));
        if (!code.isString() || !IsToken(code.toString(), 1, 64))
            return Reject(problem, QStringLiteral("error without a valid code"));
        message._code = code.toString();
        // The text is only informative, so a missing one becomes empty and a long one is cut
        // instead of losing the error.
        message._text = text.toString().left(MAX_ERROR_TEXT_LENGTH);
        return message;
    }
    return Reject(problem, QStringLiteral("message of an unknown type"));
}

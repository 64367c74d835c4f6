/*
 * Opens channels and shares one per relay among the callers that ask for the application's
 * channel. Such a call first looks in a process-wide table of weak references, and opens a channel
 * only when no usable one is there. The table has no lock and keeps no channel alive, so calls
 * belong on one thread and callers must hold the returned pointer.
 */
#include "platform/push/PushNotificationChannelManager.h"

#include "platform/system/Errors.h"

#include <QHash>
#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace {

QHash<QString, std::weak_ptr<PushNotificationChannel>>& ApplicationChannels()
{
    static QHash<QString, std::weak_ptr<PushNotificationChannel>> channels;
    return channels;
}

QString ChannelKey(const QUrl& relayAddress)
{
    // Spellings of one address must share an entry: "/push/" and "/push" give the same key.
    // Stripping leaves a lone "/" in place, so the root path is cleared separately.
    QUrl key = relayAddress.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments);
    if (key.path() == QLatin1String("/"))
        key.setPath(QString());
    return key.toString();
}

void CheckRelayAddress(const QUrl& relayAddress)
{
    if (relayAddress.isEmpty())
        throw ArgumentNullException(QStringLiteral("relayAddress"));
    const QString scheme = relayAddress.scheme();
    if (!relayAddress.isValid() || relayAddress.host().isEmpty() ||
        (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")))
        throw ArgumentException(
            QStringLiteral("The push notification relay address %1 is not a ws:// or wss:// address.")
                .arg(relayAddress.toString(QUrl::RemoveUserInfo)),
            QStringLiteral("relayAddress"));
}

std::shared_ptr<PushNotificationChannel> UsableApplicationChannel(const QString& key)
{
    auto& channels = ApplicationChannels();
    auto found = channels.find(key);
    if (found == channels.end())
        return {};
    auto channel = found->lock();
    // A reconnecting channel still counts as usable, since it keeps its address.
    if (!channel || channel->State() == PushNotificationChannelState::Closed || channel->IsExpired()) {
        channels.erase(found);
        return {};
    }
    return channel;
}

} // namespace

QCoro::Task<std::shared_ptr<PushNotificationChannel>>
PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(QUrl relayAddress,
                                                                                 CancellationToken token)
{
    CheckRelayAddress(relayAddress);
    token.ThrowIfCancellationRequested();
    const QString key = ChannelKey(relayAddress);
    if (auto existing = UsableApplicationChannel(key))
        co_return existing;
    auto channel = co_await OpenChannelAsync(relayAddress, token);
    // Another call may have opened one meanwhile: keep the first, so there is one address.
    if (auto existing = UsableApplicationChannel(key)) {
        // Example: calls A and B both find nothing and open; A resumes first and is stored, so B
        // gives up its own channel and returns A's.
        channel->Close();
        co_return existing;
    }
    ApplicationChannels().insert(key, channel);
    co_return channel;
}

QCoro::Task<std::shared_ptr<PushNotificationChannel>>
PushNotificationChannelManager::OpenChannelAsync(QUrl relayAddress, CancellationToken token)
{
    CheckRelayAddress(relayAddress);
    token.ThrowIfCancellationRequested();
    // Release replaces plain delete because the last reference may go while the channel is still
    // handling an event.
    std::shared_ptr<PushNotificationChannel> channel(new PushNotificationChannel(relayAddress),
                                                     &PushNotificationChannel::Release);
    QPointer<PushNotificationChannel> guard = channel.get();
    // Cancel() may come from any thread: the channel is handled on its own.
    auto registration = token.Register([guard] {
        QMetaObject::invokeMethod(
            guard,
            [guard] {
                if (guard)
                    guard->AbortOpening(std::make_exception_ptr(OperationCanceledException()));
            },
            Qt::QueuedConnection);
    });
    channel->BeginOpening();
    // The state is tested before waiting: an opening that has already finished emits no further
    // signal to wait for.
    while (channel->State() == PushNotificationChannelState::Connecting)
        co_await qCoro(channel.get(), &PushNotificationChannel::StateChanged);
    if (channel->OpenError())
        std::rethrow_exception(channel->OpenError());
    co_return channel;
}

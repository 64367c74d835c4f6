#pragma once
// Opens push-notification channels at a notification relay (a ws:// or wss:// address,
// a deployment setting).
//
// The application opens its channel once per launch, subscribes the service with the
// channel's Uri() and listens to its PushNotificationReceived signal.
//
// Failures: ArgumentException for an address that is not ws:// or wss://;
// HttpRequestException when the relay cannot be reached, refuses or answers badly;
// OperationCanceledException on the caller's token or when the relay does not answer in time.
#include "platform/push/PushNotificationChannel.h"
#include "platform/system/Cancellation.h"

#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>

class PushNotificationChannelManager
{
public:
    // The application's channel at that relay: while one is open, not closed and not expired,
    // every call returns that same channel, so a second launch keeps the address the service
    // is subscribed with and the listeners already attached. Call on the UI thread.
    static QCoro::Task<std::shared_ptr<PushNotificationChannel>>
    CreatePushNotificationChannelForApplicationAsync(QUrl relayAddress, CancellationToken token = {});

    // Always a new channel of its own, with its own address.
    static QCoro::Task<std::shared_ptr<PushNotificationChannel>>
    OpenChannelAsync(QUrl relayAddress, CancellationToken token = {});
};

/*
 * Turns a toast raised by the channel into a desktop pop-up: Attach connects the channel once, and
 * for each request Show parses the text and hands name and text to the notifier.
 */
#include "core/PushToastPopup.h"

#include "foundation/JsonMapper.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/push/PushNotificationChannel.h"
#include "platform/system/Tasks.h"
#include "platform/ui/ToastNotifier.h"
#include "records/PushNotificationData.h"

#include <exception>

namespace PushToastPopup {

namespace {
// Marks a channel already attached, so that setting it again shows each toast once.
constexpr char ATTACHED_PROPERTY[] = "pemberluxToastPopupAttached";
} // namespace

void Attach(PushNotificationChannel& channel)
{
    if (channel.property(ATTACHED_PROPERTY).toBool())
        return;
    channel.setProperty(ATTACHED_PROPERTY, true);
    // The channel is also the receiver, so the connection ends with it.
    QObject::connect(&channel, &PushNotificationChannel::ToastPopupRequested, &channel,
                     [](const QString& content) {
                         // Show takes the text by value, because the coroutine may still run after
                         // the signal's argument is gone.
                         Tasks::RunDetached(Show(content), QStringLiteral("showing a pushed toast"));
                     });
}

QCoro::Task<void> Show(QString content)
{
    std::shared_ptr<PushNotificationData> notification;
    try {
        notification = JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(content.toUtf8());
    } catch (const std::exception& error) {
        qInfo("A pushed toast is not a notification record: %s", error.what());
        co_return;
    }
    // A text can parse and still yield no record; nothing is shown then.
    if (!notification)
        co_return;
    ToastNotifier* notifier = ToastNotifier::Current();
    if (!notifier)
        co_return;
    if (!co_await notifier->Show(PackageInfo::DisplayName(), notification->Name(), content))
        qInfo("The desktop did not show a pushed toast.");
}

} // namespace PushToastPopup

/*
 * Sends notifications as D-Bus calls and keeps the launch argument of each under the id the server
 * returned. That map links the two directions: ShowCore fills it once Notify has answered,
 * OnActionInvoked looks the argument up, and OnNotificationClosed or ClearHistory drops it. The
 * calls run in static coroutines that own copies of what they need, so they can finish after the
 * notifier is gone.
 */
#include "platform/ui/FreedesktopToastNotifier.h"

#include "platform/system/Timing.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>
#include <qcoro/qcorosignal.h>

namespace {
const QString SERVICE = QStringLiteral("org.freedesktop.Notifications");
const QString PATH = QStringLiteral("/org/freedesktop/Notifications");
const QString INTERFACE = QStringLiteral("org.freedesktop.Notifications");
const QString APP_NAME = QStringLiteral("Pemberlux");
const QString DEFAULT_ACTION = QStringLiteral("default");

QCoro::Task<QDBusMessage> Call(QDBusConnection connection, QDBusMessage message)
{
    // A call unanswered within the timeout ends with an error message as its reply, which ShowCore
    // turns into false.
    QDBusPendingCallWatcher watcher(connection.asyncCall(
        message, static_cast<int>(Timing::Scaled(FreedesktopToastNotifier::CALL_TIMEOUT).count())));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}
} // namespace

FreedesktopToastNotifier::FreedesktopToastNotifier(QDBusConnection connection, QObject* parent)
    : ToastNotifier(parent), _connection(std::move(connection))
{
    if (!_connection.isConnected())
        return;
    _connection.connect(SERVICE, PATH, INTERFACE, QStringLiteral("ActionInvoked"), this,
                        SLOT(OnActionInvoked(uint, QString)));
    _connection.connect(SERVICE, PATH, INTERFACE, QStringLiteral("NotificationClosed"), this,
                        SLOT(OnNotificationClosed(uint, uint)));
}

QCoro::Task<bool> FreedesktopToastNotifier::Show(const QString& title, const QString& body,
                                                 const QString& launchArgument)
{
    return ShowCore(this, _connection, title, body, launchArgument);
}

// Everything is taken by value because the caller's strings and the notifier itself may be gone
// when the reply arrives.
QCoro::Task<bool> FreedesktopToastNotifier::ShowCore(QPointer<FreedesktopToastNotifier> self,
                                                     QDBusConnection connection, QString title, QString body,
                                                     QString launchArgument)
{
    if (!connection.isConnected())
        co_return false;
    QDBusMessage message = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("pemberlux")}};
    // D-Bus matches argument types exactly, hence the explicit uint and qint32. Id 0 asks for a
    // new notification instead of replacing one, -1 leaves the expiry to the server, and the
    // action list alternates key and label.
    message << APP_NAME << uint(0) << QStringLiteral("pemberlux") << title << body
            << QStringList{DEFAULT_ACTION, QStringLiteral("Open")} << hints << qint32(-1);
    const QDBusMessage reply = co_await Call(connection, message);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return false;
    const uint id = reply.arguments().constFirst().toUInt();
    // The notification is on screen even if the notifier was destroyed meanwhile, so this is still
    // a success; there is just no map left to record it in.
    if (!self)
        co_return true;
    self->_launchArguments.insert(id, launchArgument);
    co_return true;
}

QCoro::Task<void> FreedesktopToastNotifier::ClearHistory()
{
    // The map is emptied before the first call goes out, so a notification recorded while the
    // closing is under way keeps its entry.
    const QList<uint> ids = _launchArguments.keys();
    _launchArguments.clear();
    return ClearCore(_connection, ids);
}

QCoro::Task<void> FreedesktopToastNotifier::ClearCore(QDBusConnection connection, QList<uint> ids)
{
    for (uint id : ids) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("CloseNotification"));
        message << id;
        // A notification the user already closed answers with an error; nothing to do then.
        co_await Call(connection, message);
    }
}

void FreedesktopToastNotifier::OnActionInvoked(uint id, const QString& actionKey)
{
    if (actionKey != DEFAULT_ACTION && actionKey != QLatin1String("Open"))
        return;
    const auto it = _launchArguments.constFind(id);
    if (it == _launchArguments.constEnd())
        return;
    // Copied out of the map because a handler of Activated may call ClearHistory, which would
    // destroy the stored string during the signal.
    const QString launchArgument = *it;
    emit Activated(launchArgument);
}

void FreedesktopToastNotifier::OnNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    _launchArguments.remove(id);
}

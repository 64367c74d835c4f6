#pragma once
// Notifications through org.freedesktop.Notifications on the session bus. Each one offers
// the "default" action; when the user invokes it the launch argument comes back.
#include "platform/ui/ToastNotifier.h"

#include <QDBusConnection>
#include <QHash>

class FreedesktopToastNotifier : public ToastNotifier
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds CALL_TIMEOUT{5};

    explicit FreedesktopToastNotifier(QDBusConnection connection = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);

    QCoro::Task<bool> Show(const QString& title, const QString& body, const QString& launchArgument) override;
    QCoro::Task<void> ClearHistory() override;

    // Notifications shown and not yet closed.
    int OpenCount() const { return _launchArguments.size(); }

private slots:
    void OnActionInvoked(uint id, const QString& actionKey);
    void OnNotificationClosed(uint id, uint reason);

private:
    static QCoro::Task<bool> ShowCore(QPointer<FreedesktopToastNotifier> self, QDBusConnection connection,
                                      QString title, QString body, QString launchArgument);
    static QCoro::Task<void> ClearCore(QDBusConnection connection, QList<uint> ids);

    QDBusConnection _connection;
    QHash<uint, QString> _launchArguments;
};

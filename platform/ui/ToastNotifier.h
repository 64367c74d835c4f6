#pragma once
// Desktop notifications ("toasts") of the application. A click on one comes back as
// Activated with the launch argument it was shown with, for the application to launch with
// again. The real one speaks freedesktop notifications; FakeToastNotifier serves tests.
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class ToastNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The notifier in use, or none before the application installed one.
    static ToastNotifier* Current();
    static void SetCurrent(ToastNotifier* notifier);

    // False when the desktop has no notification service or refused the notification.
    virtual QCoro::Task<bool> Show(const QString& title, const QString& body,
                                   const QString& launchArgument) = 0;
    // Takes the application's notifications off the desktop.
    virtual QCoro::Task<void> ClearHistory() = 0;

signals:
    void Activated(const QString& launchArgument);
};

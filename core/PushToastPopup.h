#pragma once
// The desktop pop-up of a pushed toast that no page took for itself: the notification's name
// under the application's name. Its text is the launch argument, so a click on it launches
// the application with the notification, as the notifier reports.
#include <QString>
#include <qcoro/qcorotask.h>

class PushNotificationChannel;

namespace PushToastPopup {

// Shows each toast the channel asks to pop up, for as long as the channel lives; a channel
// attached again still shows each toast once.
void Attach(PushNotificationChannel& channel);

// Shows one toast through the current notifier; a text that is no notification shows nothing.
QCoro::Task<void> Show(QString content);

} // namespace PushToastPopup

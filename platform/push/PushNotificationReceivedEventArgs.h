#pragma once
// One notification as the channel hands it to its listeners.
#include <QMetaType>
#include <QString>
#include <memory>

enum class PushNotificationType
{
    // Content is the toast's launch text: a notification record as JSON.
    Toast,
    // Content is the payload as the service sent it.
    Raw
};

class PushNotificationReceivedEventArgs
{
public:
    PushNotificationReceivedEventArgs(PushNotificationType notificationType, QString content)
        : _notificationType(notificationType), _content(std::move(content))
    {
    }

    PushNotificationType NotificationType() const { return _notificationType; }
    const QString& Content() const { return _content; }

    // A listener that shows the notification itself sets this to keep the toast from
    // popping up as well. Only listeners connected directly are heard in time.
    bool Cancel() const { return _cancel; }
    void SetCancel(bool cancel) { _cancel = cancel; }

private:
    PushNotificationType _notificationType;
    QString _content;
    bool _cancel = false;
};

Q_DECLARE_METATYPE(std::shared_ptr<PushNotificationReceivedEventArgs>)

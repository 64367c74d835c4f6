#pragma once
// One notification of the user's list; also the record inside a push toast and the
// application's launch argument. Only IsRead raises the change event.
#include "records/RecordEnums.h"
#include "records/RecordMacros.h"

#include <QDateTime>
#include <optional>

class PushNotificationData : public NotifyingRecord
{
    Q_OBJECT
    PX_SILENT(quint64, UserId)
    // Chooses the icon.
    PX_SILENT(NotificationAlertType, AlertType, NotificationAlertType::Other)
    PX_SILENT(QString, Name)
    // Opened for a marketing notification.
    PX_SILENT(QString, Link)
    // Acted on when it contains "WORKSPACE", "COMMONRY" or "Marketing", ignoring case.
    PX_SILENT(QString, NotificationType)
    PX_SILENT(quint64, Id)
    PX_SILENT(std::optional<QDateTime>, DateCreated)
    PX_SILENT(std::optional<QDateTime>, DateModified)
    PX_SILENT(std::optional<QDateTime>, DateDeleted)
    PX_SILENT(bool, Deleted)
    // Set by the shell when the notification list is closed.
    PX_NOTIFYING(bool, IsRead)

public:
    PushNotificationData() = default;
};

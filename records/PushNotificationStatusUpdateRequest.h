#pragma once
// Body of the notification status update call.
#include "records/RecordEnums.h"
#include "records/RecordMacros.h"

#include <QDateTime>

struct PushNotificationStatusUpdateRequest
{
    Q_GADGET
    // Status the notifications have now.
    PX_FIELD(NotificationStatus, From)
    // Status to give them.
    PX_FIELD(NotificationStatus, To)
    // Only notifications received before this time change.
    PX_FIELD(QDateTime, ReceivedBefore, QDate(1, 1, 1), QTime(0, 0))
    PX_GADGET_EQUALITY(PushNotificationStatusUpdateRequest)
};

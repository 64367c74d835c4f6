#pragma once
// The number of notifications of the asked alert kind.
#include "records/RecordMacros.h"

struct PushNotificationsCount
{
    Q_GADGET
    PX_FIELD(qint32, Count)
    PX_GADGET_EQUALITY(PushNotificationsCount)
};

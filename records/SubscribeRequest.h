#pragma once
// Body of the push-notification subscription call.
#include "records/RecordMacros.h"

struct SubscribeRequest
{
    Q_GADGET
    // Address of the device's push-notification channel.
    PX_FIELD(QString, DeviceToken)
    // The device's identifier (Settings::DeviceAppGuid).
    PX_FIELD(QString, UniqueDeviceId)
    PX_GADGET_EQUALITY(SubscribeRequest)
};

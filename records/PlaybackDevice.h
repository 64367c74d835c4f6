#pragma once
// One cache device of the school.
#include "records/DeviceIpAddressViewModel.h"
#include "records/PlaybackInformation.h"
#include "records/RecordMacros.h"

#include <optional>

struct PlaybackDevice
{
    Q_GADGET
    PX_FIELD(quint64, DeviceId)
    PX_FIELD(QString, DeviceName)
    // One record, not a list.
    PX_FIELD(std::optional<DeviceIpAddressViewModel>, IpAddresses)
    PX_FIELD(std::optional<::PlaybackInformation>, PlaybackInformation)
    PX_GADGET_EQUALITY(PlaybackDevice)
};

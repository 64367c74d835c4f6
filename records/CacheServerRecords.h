#pragma once
// The school's on-premises cache devices.
#include "records/DeviceIpAddressViewModel.h"
#include "records/PlaybackDevice.h"
#include "records/PlaybackInformation.h"

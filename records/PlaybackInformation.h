#pragma once
// A cache device's playback settings.
#include "records/RecordEnums.h"
#include "records/RecordMacros.h"

struct PlaybackInformation
{
    Q_GADGET
    // Served by default; preferred over the user's playback quality.
    PX_FIELD(DownloadQuality, PlaybackQuality)
    PX_GADGET_EQUALITY(PlaybackInformation)
};

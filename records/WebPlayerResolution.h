#pragma once
// One resolution of a chapter: where it plays from and whether it can.
#include "records/RecordEnums.h"
#include "records/RecordMacros.h"

class WebPlayerResolution : public NotifyingRecord
{
    Q_OBJECT
    // Online, on the school cache server, on the alternative server or a local file.
    PX_NOTIFYING(QString, Url)
    PX_NOTIFYING(QString, Name)
    PX_NOTIFYING(bool, Available)
    // The address points to the school's cache server.
    PX_NOTIFYING(bool, IsLocalCached)
    // Which resolution this entry stands for; the endpoint does not send it.
    PX_SILENT(PlaybackResolutions, PlaybackResolution, PlaybackResolutions::_240p)

public:
    WebPlayerResolution() = default;
};

#pragma once
// The thumbnail addresses of a playable video.
#include "records/RecordMacros.h"

class WebPlayerThumbnail : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(QString, SmallThumbUrl)

public:
    WebPlayerThumbnail() = default;
};

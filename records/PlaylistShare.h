#pragma once
// The answer of the playlist share call.
#include "records/RecordMacros.h"

class PlaylistShare : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(QString, ShortUrl)
    PX_NOTIFYING(QString, ShareCode)

public:
    PlaylistShare() = default;
};

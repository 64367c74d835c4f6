#pragma once
// The age rating of a playable video.
#include "records/RecordMacros.h"

class WebPlayerRating : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(qint16, RatingId)
    // A code of the region's scale.
    PX_NOTIFYING(QString, RatingCode)
    // The region whose scale the code belongs to.
    PX_NOTIFYING(QString, CountryCode)

public:
    WebPlayerRating() = default;
};

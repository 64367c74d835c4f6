#pragma once
// The five resolution slots of a chapter; each holds a resolution or nothing.
#include "records/RecordEnums.h"
#include "records/RecordMacros.h"
#include "records/WebPlayerResolution.h"

class WebPlayerResolutions : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(std::shared_ptr<WebPlayerResolution>, _240p)
    PX_NOTIFYING(std::shared_ptr<WebPlayerResolution>, _360p)
    PX_NOTIFYING(std::shared_ptr<WebPlayerResolution>, _480p)
    PX_NOTIFYING(std::shared_ptr<WebPlayerResolution>, _720p)
    PX_NOTIFYING(std::shared_ptr<WebPlayerResolution>, _1080p)

public:
    WebPlayerResolutions() = default;

    // The slot of a resolution; a value outside the enumeration has none.
    std::shared_ptr<WebPlayerResolution> Slot(PlaybackResolutions resolution) const;

    // The resolution to play or download when `preferredResolution` is wanted: the highest
    // usable one (with an address) not above it, else the lowest usable one above it.
    // `preferredResolution` becomes the one chosen. Throws NullReferenceException when no
    // slot is usable and NotSupportedException for a value outside the enumeration.
    static std::shared_ptr<WebPlayerResolution>
    FindBestResolutionMatch(const WebPlayerResolutions& resolutions,
                            PlaybackResolutions& preferredResolution);
};

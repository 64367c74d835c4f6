#pragma once
// One chapter of a playable video.
#include "records/RecordMacros.h"
#include "records/WebPlayerResolutions.h"

class WebPlayerChapter : public NotifyingRecord
{
    Q_OBJECT
    // Also the file name of the chapter's media file in the offline folder.
    PX_NOTIFYING(QString, Id)
    PX_NOTIFYING(QString, Title)
    // Names the chapter's media file on cache servers.
    PX_NOTIFYING(QString, Checksum)
    // As the service gives it.
    PX_NOTIFYING(qint64, Duration)
    PX_NOTIFYING(std::shared_ptr<WebPlayerResolutions>, Resolutions)
    // Set by the player page while it plays this chapter, never by the service.
    PX_NOTIFYING(bool, isPlaying)

public:
    WebPlayerChapter() = default;
};

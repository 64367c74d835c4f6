#pragma once
// An entry of the video player's resolution menu: a chapter's resolution, the slot it stands
// for and whether it is the one being played. The player names it
// VideoPlayerPage::SelectablePlaybackResolution.
#include "records/RecordEnums.h"
#include "records/RecordMacros.h"
#include "records/WebPlayerResolution.h"

#include <QtQml/qqmlregistration.h>

class SelectablePlaybackResolution : public WebPlayerResolution
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the video player page")
    PX_NOTIFYING(PlaybackResolutions, Resolution, PlaybackResolutions::_240p)
    PX_NOTIFYING(bool, IsSelected)
    // For QML: the menu's toggle sets it.
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)

public:
    // Name = the resolution's name followed by "p", then Url, Available, Resolution and
    // IsSelected, in that order.
    SelectablePlaybackResolution(const WebPlayerResolution& resolution, PlaybackResolutions slot, bool isSelected);
};

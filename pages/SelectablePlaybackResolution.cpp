/*
 * Copies a chapter's resolution into a menu entry through the property setters, adding the slot
 * and whether it is the one playing.
 */
#include "pages/SelectablePlaybackResolution.h"

SelectablePlaybackResolution::SelectablePlaybackResolution(const WebPlayerResolution& resolution,
                                                           PlaybackResolutions slot, bool isSelected)
{
    SetName(resolution.Name() + QStringLiteral("p"));
    SetUrl(resolution.Url());
    SetAvailable(resolution.Available());
    SetResolution(slot);
    SetIsSelected(isSelected);
}

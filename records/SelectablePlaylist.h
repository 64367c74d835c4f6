#pragma once
// A row of the add-to-playlist dialog: a copy of a playlist with its check box.
#include "records/Playlist.h"

class SelectablePlaylist : public Playlist
{
    Q_OBJECT
    // The dialog's video is in this playlist.
    PX_NOTIFYING(bool, IsSelected)
    // Run when the check box changes.
    PX_COMMAND(SelectionChangedCommand)

public:
    // Copies every property of `playlist` through JSON, then sets the two of its own.
    SelectablePlaylist(const Playlist& playlist, bool isselected,
                       std::shared_ptr<RelayCommand> selectionchangedcommand);
    ~SelectablePlaylist() override;
};

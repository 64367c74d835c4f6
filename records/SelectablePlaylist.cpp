/*
 * Makes a selectable row by copying a playlist's properties and then adding the row's own check
 * state and command.
 */
#include "records/SelectablePlaylist.h"

#include "foundation/JsonMapper.h"

SelectablePlaylist::SelectablePlaylist(const Playlist& playlist, bool isselected,
                                       std::shared_ptr<RelayCommand> selectionchangedcommand)
{
    // Playlist's meta-object covers the inherited properties alone, so the row's own two must be
    // set separately below.
    JsonMapper::CopyProperties(playlist, *this, Playlist::staticMetaObject);
    SetIsSelected(isselected);
    SetSelectionChangedCommand(std::move(selectionchangedcommand));
}

SelectablePlaylist::~SelectablePlaylist() = default;

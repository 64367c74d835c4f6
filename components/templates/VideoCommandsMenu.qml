import QtQuick
import QtQuick.Controls

// The commands a list gave a video (its Has...Command flags and commands), each run with the
// video as its parameter. Made when the tile's more button is pressed, gone once closed.
Menu {
    id: menu

    required property var item

    component CommandItem: MenuItem {
        id: entry
        required property var row
        required property bool offered
        required property var command
        visible: entry.offered && entry.command !== null
        height: entry.visible ? entry.implicitHeight : 0
        onTriggered: entry.command.Execute(entry.row)
    }

    CommandItem {
        objectName: "menuitemAddToPlaylist"
        text: qsTr("Add to playlist")
        row: menu.item
        offered: menu.item.HasAddToPlaylistCommand
        command: menu.item.AddToPlaylistCommand
    }
    CommandItem {
        objectName: "menuitemRemoveFromPlaylist"
        text: qsTr("Remove from playlist")
        row: menu.item
        offered: menu.item.HasRemoveFromPlaylistCommand
        command: menu.item.RemoveFromPlaylistCommand
    }
    CommandItem {
        objectName: "menuitemDownload"
        text: qsTr("Download")
        row: menu.item
        offered: menu.item.HasDownloadCommand
        command: menu.item.DownloadCommand
    }
    CommandItem {
        objectName: "menuitemShare"
        text: qsTr("Share")
        row: menu.item
        offered: menu.item.HasShareCommand
        command: menu.item.ShareCommand
    }
    CommandItem {
        objectName: "menuitemDelete"
        text: qsTr("Delete")
        row: menu.item
        offered: menu.item.HasDeleteCommand
        command: menu.item.DeleteCommand
    }

    onClosed: menu.destroy()
}

import QtQuick
import QtQuick.Controls

// The commands a list gave a video (its Has...Command flags and commands), each run with the
// video as its parameter. Made when the tile's more button is pressed, gone once closed.
Menu {
    id: menu

    required property var item

    component CommandItem: MenuItem {
        required property bool offered
        required property var command
        visible: offered && command !== null
        height: visible ? implicitHeight : 0
        onTriggered: command.Execute(menu.item)
    }

    CommandItem {
        objectName: "menuitemAddToPlaylist"
        text: qsTr("Add to playlist")
        offered: menu.item.HasAddToPlaylistCommand
        command: menu.item.AddToPlaylistCommand
    }
    CommandItem {
        objectName: "menuitemRemoveFromPlaylist"
        text: qsTr("Remove from playlist")
        offered: menu.item.HasRemoveFromPlaylistCommand
        command: menu.item.RemoveFromPlaylistCommand
    }
    CommandItem {
        objectName: "menuitemDownload"
        text: qsTr("Download")
        offered: menu.item.HasDownloadCommand
        command: menu.item.DownloadCommand
    }
    CommandItem {
        objectName: "menuitemShare"
        text: qsTr("Share")
        offered: menu.item.HasShareCommand
        command: menu.item.ShareCommand
    }
    CommandItem {
        objectName: "menuitemDelete"
        text: qsTr("Delete")
        offered: menu.item.HasDeleteCommand
        command: menu.item.DeleteCommand
    }

    onClosed: menu.destroy()
}

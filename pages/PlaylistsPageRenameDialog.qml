import QtQuick
import QtQuick.Controls
import Pemberlux.Platform
import Pemberlux.Pages

// Renaming a playlist: the new name's box, which starts with the name, all selected. The box
// and the handlers are the playlists page's.
Item {
    id: root
    required property PlaylistsPageDialog dialog
    readonly property PlaylistsPage page: root.dialog ? root.dialog.page : null

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        TextField {
            id: textboxNewPlaylistName
            objectName: "textboxNewPlaylistName"
            width: parent ? parent.width : implicitWidth
            focus: true
            text: root.page ? root.page.NewPlaylistName : ""
            onTextEdited: root.page.newPlaylistName = text
            function selectName() {
                textboxNewPlaylistName.forceActiveFocus();
                textboxNewPlaylistName.selectAll();
            }
            // Once the dialog's view has taken its own focus.
            Timer {
                interval: 0
                running: true
                onTriggered: textboxNewPlaylistName.selectName()
            }
            Connections {
                target: root.page
                function onTextboxNewPlaylistNameSelectAll() { textboxNewPlaylistName.selectName(); }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The add-to-playlist dialog: the failure, loading and playlist pages of
// "pivotAddToPlaylistContents". A row's check box shows the row's IsSelected and is not
// checkable itself: its click runs the row's command, which changes the mark.
FocusScope {
    id: root
    required property AddToPlaylistContentDialog dialog
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        StackLayout {
            objectName: "pivotAddToPlaylistContents"
            width: parent.width
            currentIndex: root.dialog ? root.dialog.ContentsSelectedIndex : -1

            Label {
                objectName: "textblockPlaylistsFailed"
                text: "Your playlists could not be loaded. Please check your network connectivity."
                wrapMode: Text.Wrap
            }
            Item {
                implicitHeight: 64
                BusyIndicator {
                    anchors.centerIn: parent
                    running: root.dialog ? root.dialog.ContentsSelectedIndex === 1 : false
                }
            }
            ColumnLayout {
                Label {
                    objectName: "textblockNoPlaylists"
                    visible: listviewPlaylists.count === 0
                    text: "You have no playlists yet."
                }
                ListView {
                    id: listviewPlaylists
                    objectName: "listviewPlaylists"
                    Layout.fillWidth: true
                    implicitHeight: Math.min(contentHeight, 320)
                    clip: true
                    model: root.dialog ? root.dialog.Playlists : null
                    delegate: CheckBox {
                        required property var item
                        width: ListView.view.width
                        text: item.Name
                        checkable: false
                        checked: item.IsSelected
                        onClicked: item.SelectionChangedCommand.Execute(item)
                    }
                }
            }
        }
    }
}

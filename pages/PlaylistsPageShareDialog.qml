import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Pages

// Sharing a playlist: waiting, the short link with its copy button, or the error. The pages,
// the link and the handlers are the playlists page's.
Item {
    id: root
    required property PlaylistsPageDialog dialog
    readonly property PlaylistsPage page: root.dialog ? root.dialog.page : null

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        StackLayout {
            id: pivotShareDialogContents
            objectName: "pivotShareDialogContents"
            width: parent ? parent.width : implicitWidth
            implicitHeight: 64
            currentIndex: root.page ? root.page.ShareDialogSelectedIndex : 0

            ColumnLayout {
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: pivotShareDialogContents.currentIndex === 0 }
                Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("Getting the playlist's link...") }
            }
            RowLayout {
                spacing: 8
                TextField {
                    objectName: "textboxShareURL"
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    text: root.page ? root.page.ShareURL : ""
                }
                Button {
                    objectName: "buttonCopyURL"
                    text: qsTr("Copy")
                    onClicked: root.page.buttonCopyURL_Click()
                }
                Label {
                    objectName: "fonticonURLCopied"
                    text: "\u2713"
                    font.pixelSize: 20
                    color: "#2e7d32"
                    visible: root.page ? root.page.IsURLCopied : false
                }
            }
            Label {
                text: qsTr("We could not get a link for this playlist. Please try again later.")
                wrapMode: Text.WordWrap
            }
        }
    }
}

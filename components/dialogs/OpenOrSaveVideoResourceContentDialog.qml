import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The resource dialog: the resource and working pages of "pivotOpenOrSaveResource".
FocusScope {
    id: root
    required property OpenOrSaveVideoResourceContentDialog dialog
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        StackLayout {
            objectName: "pivotOpenOrSaveResource"
            width: parent.width
            currentIndex: root.dialog ? root.dialog.ContentsSelectedIndex : 0

            ColumnLayout {
                spacing: 8
                Label {
                    objectName: "textblockResourceTitle"
                    Layout.fillWidth: true
                    text: root.dialog ? root.dialog.ResourceTitle : ""
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "textblockResourceFilename"
                    Layout.fillWidth: true
                    text: root.dialog ? root.dialog.ResourceFilename : ""
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    visible: root.dialog ? !root.dialog.CanOpen : false
                    text: "This kind of file can only be saved."
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "hyperlinkbuttonSaveVideoResource"
                    text: "Save to your computer"
                    flat: true
                    onClicked: if (root.dialog) root.dialog.hyperlinkbuttonSaveVideoResource_Click()
                }
            }
            Item {
                implicitHeight: 64
                BusyIndicator {
                    anchors.centerIn: parent
                    running: root.dialog ? root.dialog.ContentsSelectedIndex === 1 : false
                }
            }
        }
    }
}

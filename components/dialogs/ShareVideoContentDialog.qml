import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The share dialog: the failure, loading and link pages of "pivotShareDialogContents".
FocusScope {
    id: root
    required property ShareVideoContentDialog dialog
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        StackLayout {
            objectName: "pivotShareDialogContents"
            width: parent.width
            currentIndex: root.dialog ? root.dialog.ContentsSelectedIndex : 1

            Label {
                objectName: "textblockShareFailed"
                text: "The share link could not be fetched. Please check your network connectivity."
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
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    TextField {
                        objectName: "textboxShareURL"
                        Layout.fillWidth: true
                        readOnly: true
                        selectByMouse: true
                        text: root.dialog ? root.dialog.ShareURL : ""
                    }
                    Button {
                        objectName: "buttonCopyURL"
                        text: "Copy"
                        enabled: root.dialog ? root.dialog.ShareURL.length > 0 : false
                        onClicked: if (root.dialog) root.dialog.buttonCopyURL_Click()
                    }
                }
                Label {
                    objectName: "textblockCopied"
                    visible: root.dialog ? root.dialog.IsShareURLCopied : false
                    text: "The link is on the clipboard."
                }
                Label {
                    visible: root.dialog ? root.dialog.CanShareWith : false
                    text: "Who can open the link"
                }
                ComboBox {
                    objectName: "comboboxShareOptions"
                    Layout.fillWidth: true
                    visible: root.dialog ? root.dialog.CanShareWith : false
                    model: root.dialog ? root.dialog.ShareOptionTexts : []
                    // Follows the dialog's choice; only the user's own choice is written back.
                    currentIndex: root.dialog ? root.dialog.selectedShareOptionIndex : -1
                    onActivated: (index) => { if (root.dialog) root.dialog.selectShareOptionAt(index) }
                }
            }
        }
    }
}

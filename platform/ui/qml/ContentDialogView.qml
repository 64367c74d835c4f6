import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform

// The plain look of a content dialog. A dialog's own style is built on it: its root binds
// `required property TheDialog dialog` and holds
//     ContentDialogView { anchors.fill: parent; focus: true; dialog: root.dialog; MyBody {} }
// which puts MyBody between the title and the buttons.
// The view outlives its dialog for a moment after closing, so every read checks it.
FocusScope {
    id: root
    focus: true
    required property ContentDialog dialog
    default property alias body: bodyArea.data

    Keys.onEscapePressed: if (root.dialog) root.dialog.Hide()
    Keys.onReturnPressed: if (root.dialog && root.dialog.DefaultButton > 0) root.dialog.Click(root.dialog.DefaultButton)

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }
    MouseArea {
        // Modal: nothing behind the dialog takes clicks, of any button.
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 640)
        height: Math.min(parent.height - 32, column.implicitHeight + 48)
        color: palette.window
        border.color: palette.mid
        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 16
            Label {
                objectName: "title"
                text: root.dialog ? root.dialog.Title : ""
                visible: text.length > 0
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "content"
                text: root.dialog && typeof root.dialog.Content === "string" ? root.dialog.Content : ""
                visible: text.length > 0
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Item {
                id: bodyArea
                Layout.fillWidth: true
                // The body is one item, sized by its implicit height.
                implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
                visible: children.length > 0
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item {
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "primaryButton"
                    text: root.dialog ? root.dialog.PrimaryButtonText : ""
                    visible: text.length > 0
                    enabled: root.dialog ? root.dialog.IsPrimaryButtonEnabled : false
                    highlighted: (root.dialog ? root.dialog.DefaultButton : 0) === 1
                    onClicked: if (root.dialog) root.dialog.Click(1)
                }
                Button {
                    objectName: "secondaryButton"
                    text: root.dialog ? root.dialog.SecondaryButtonText : ""
                    visible: text.length > 0
                    enabled: root.dialog ? root.dialog.IsSecondaryButtonEnabled : false
                    highlighted: (root.dialog ? root.dialog.DefaultButton : 0) === 2
                    onClicked: if (root.dialog) root.dialog.Click(2)
                }
                Button {
                    objectName: "closeButton"
                    text: root.dialog ? root.dialog.CloseButtonText : ""
                    visible: text.length > 0
                    highlighted: (root.dialog ? root.dialog.DefaultButton : 0) === 3
                    onClicked: if (root.dialog) root.dialog.Click(3)
                }
            }
        }
    }
}

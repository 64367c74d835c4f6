import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform

// The plain look of a message dialog: a dimmed window with a box of title, text and commands.
// The view outlives its dialog for a moment after closing, so every read checks it.
FocusScope {
    id: root
    focus: true
    required property MessageDialog dialog
    Keys.onEscapePressed: if (root.dialog) root.dialog.Dismiss()
    Keys.onReturnPressed: if (root.dialog) root.dialog.Accept()
    Keys.onEnterPressed: if (root.dialog) root.dialog.Accept()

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
        width: Math.min(parent.width - 32, 560)
        height: column.implicitHeight + 48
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
                text: root.dialog ? root.dialog.Content : ""
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item {
                    Layout.fillWidth: true
                }
                Repeater {
                    // Each command carries its dialog: a delegate reads only what it is given.
                    model: root.dialog
                           ? Array.from(root.dialog.CommandLabels).map((label, index) => ({
                                 label: label, index: index, dialog: root.dialog,
                                 isDefault: index === root.dialog.DefaultCommandIndex }))
                           : []
                    Button {
                        required property var modelData
                        objectName: "command" + modelData.index
                        text: modelData.label
                        highlighted: modelData.isDefault
                        onClicked: modelData.dialog.Choose(modelData.index)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The plain look of a message dialog: a dimmed window with a box of title, text and commands.
// The view outlives its dialog for a moment after closing, so every read checks it.
FocusScope {
    id: root
    focus: true
    Keys.onEscapePressed: if (dialog) dialog.Dismiss()
    Keys.onReturnPressed: if (dialog) dialog.Accept()
    Keys.onEnterPressed: if (dialog) dialog.Accept()

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }
    MouseArea {
        // Modal: nothing behind the dialog takes clicks.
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
                text: dialog ? dialog.Title : ""
                visible: text.length > 0
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "content"
                text: dialog ? dialog.Content : ""
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Repeater {
                    model: dialog ? dialog.CommandLabels : []
                    Button {
                        objectName: "command" + index
                        text: modelData
                        highlighted: index === (dialog ? dialog.DefaultCommandIndex : -1)
                        onClicked: if (dialog) dialog.Choose(index)
                    }
                }
            }
        }
    }
}

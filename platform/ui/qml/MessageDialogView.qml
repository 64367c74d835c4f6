import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The plain look of a message dialog: a dimmed window with a box of title, text and commands.
FocusScope {
    id: root
    focus: true
    Keys.onEscapePressed: dialog.Dismiss()
    Keys.onReturnPressed: dialog.Accept()
    Keys.onEnterPressed: dialog.Accept()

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
                text: dialog.Title
                visible: text.length > 0
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "content"
                text: dialog.Content
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Repeater {
                    model: dialog.CommandLabels
                    Button {
                        objectName: "command" + index
                        text: modelData
                        highlighted: index === dialog.DefaultCommandIndex
                        onClicked: dialog.Choose(index)
                    }
                }
            }
        }
    }
}

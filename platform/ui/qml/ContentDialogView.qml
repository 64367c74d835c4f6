import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The plain look of a content dialog. A dialog's own style can be built on it:
// `ContentDialogView { MyBody {} }` puts MyBody between the title and the buttons.
// The view outlives its dialog for a moment after closing, so every read checks it.
FocusScope {
    id: root
    focus: true
    default property alias body: bodyArea.data

    Keys.onEscapePressed: if (dialog) dialog.Hide()
    Keys.onReturnPressed: if (dialog && dialog.DefaultButton > 0) dialog.Click(dialog.DefaultButton)

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }
    MouseArea {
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
                text: dialog ? dialog.Title : ""
                visible: text.length > 0
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "content"
                text: dialog && typeof dialog.Content === "string" ? dialog.Content : ""
                visible: text.length > 0
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Item {
                id: bodyArea
                Layout.fillWidth: true
                implicitHeight: childrenRect.height
                visible: children.length > 0
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    objectName: "primaryButton"
                    text: dialog ? dialog.PrimaryButtonText : ""
                    visible: text.length > 0
                    enabled: dialog ? dialog.IsPrimaryButtonEnabled : false
                    highlighted: (dialog ? dialog.DefaultButton : 0) === 1
                    onClicked: if (dialog) dialog.Click(1)
                }
                Button {
                    objectName: "secondaryButton"
                    text: dialog ? dialog.SecondaryButtonText : ""
                    visible: text.length > 0
                    enabled: dialog ? dialog.IsSecondaryButtonEnabled : false
                    highlighted: (dialog ? dialog.DefaultButton : 0) === 2
                    onClicked: if (dialog) dialog.Click(2)
                }
                Button {
                    objectName: "closeButton"
                    text: dialog ? dialog.CloseButtonText : ""
                    visible: text.length > 0
                    highlighted: (dialog ? dialog.DefaultButton : 0) === 3
                    onClicked: if (dialog) dialog.Click(3)
                }
            }
        }
    }
}

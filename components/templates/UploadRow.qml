import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Components

// One row of the upload list: the file's preview image, title and description, and the row's
// commands, which take the row's record as their parameter. An idle row edits, uploads,
// removes and deletes; an uploading row shows its progress and can only be stopped.
Rectangle {
    id: row

    required property var item
    property bool uploading: false
    property bool narrow: false

    implicitWidth: row.narrow ? 320 : 560
    implicitHeight: row.narrow ? 124 : 88
    color: "#f4f4f4"
    border.color: "#d6d6d6"

    function run(command) {
        if (command)
            command.Execute(row.item)
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 8
        columns: row.narrow ? 2 : 3
        columnSpacing: 8
        rowSpacing: 4

        Image {
            objectName: "imageThumbnail"
            Layout.preferredWidth: 128
            Layout.preferredHeight: 72
            Layout.rowSpan: row.narrow ? 1 : 2
            sourceSize.width: 128
            sourceSize.height: 72
            fillMode: Image.PreserveAspectFit
            source: row.item && row.item.Thumbnail.toString() !== "" ? row.item.Thumbnail : "qrc:/Assets/img-icon.png"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "textblockTitle"
                Layout.fillWidth: true
                text: row.item ? row.item.Title : ""
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "textblockDescription"
                Layout.fillWidth: true
                text: row.item ? row.item.Description : ""
                color: "#5a5a5a"
                elide: Text.ElideRight
            }
            Label {
                objectName: "textblockState"
                text: row.uploading ? "Uploading" : (row.item && row.item.HasUploadSucceeded ? "Uploaded" : "")
                visible: text !== ""
                color: "#2e7d32"
            }
        }
        RowLayout {
            Layout.columnSpan: row.narrow ? 2 : 1
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            spacing: 4
            visible: !row.uploading
            ToolButton {
                objectName: "buttonEdit"
                text: "Edit"
                onClicked: row.run(row.item ? row.item.EditDescriptionCommand : null)
            }
            ToolButton {
                objectName: "buttonUpload"
                text: "Upload"
                onClicked: row.run(row.item ? row.item.UploadCommand : null)
            }
            ToolButton {
                objectName: "buttonRemove"
                text: "Remove"
                onClicked: row.run(row.item ? row.item.RemoveFromListCommand : null)
            }
            ToolButton {
                objectName: "buttonDelete"
                text: "Delete"
                onClicked: row.run(row.item ? row.item.DeleteCommand : null)
            }
        }
        RowLayout {
            Layout.columnSpan: row.narrow ? 2 : 1
            Layout.fillWidth: true
            spacing: 8
            visible: row.uploading
            ProgressBar {
                objectName: "progressbarUpload"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: row.item ? row.item.UploadProgress : 0
            }
            ToolButton {
                objectName: "buttonStop"
                text: "Stop"
                onClicked: row.run(row.item ? row.item.StopUploadCommand : null)
            }
        }
    }
}

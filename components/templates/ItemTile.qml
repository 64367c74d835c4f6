import QtQuick
import QtQuick.Controls

// The plain tile every item template is made of: a title, a second line and, for a transfer
// in progress, its progress (0 to 1). Narrow tiles are smaller.
Rectangle {
    id: tile

    property string title
    property string subtitle
    property bool showProgress: false
    property real progress: 0
    property bool narrow: false

    implicitWidth: tile.narrow ? 160 : 240
    implicitHeight: tile.narrow ? 72 : 96
    color: "#f4f4f4"
    border.color: "#d6d6d6"

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        Label {
            objectName: "textblockTitle"
            width: parent.width
            text: tile.title
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            objectName: "textblockSubtitle"
            width: parent.width
            text: tile.subtitle
            elide: Text.ElideRight
            color: "#5a5a5a"
        }
        ProgressBar {
            width: parent.width
            visible: tile.showProgress
            from: 0
            to: 1
            value: tile.progress
        }
    }
}

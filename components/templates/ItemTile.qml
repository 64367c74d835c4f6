import QtQuick
import QtQuick.Controls

// The plain tile every item template is made of: a title, a second line and, for a transfer
// in progress, its progress (0 to 1); optionally a thumbnail, loaded off the UI thread so
// that it never holds up scrolling, and a more button. Narrow tiles are smaller.
Rectangle {
    id: tile

    property string title
    property string subtitle
    property bool showProgress: false
    property real progress: 0
    property bool narrow: false
    property string thumbnail: ""
    property bool hasMoreButton: false
    signal moreClicked(Item button)

    implicitWidth: tile.narrow ? 160 : 240
    implicitHeight: tile.narrow ? 72 : 96
    color: "#f4f4f4"
    border.color: "#d6d6d6"

    Rectangle {
        id: thumbnailFrame
        objectName: "thumbnailFrame"
        visible: tile.thumbnail !== ""
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: 4 }
        width: visible ? height * 16 / 9 : 0
        color: "#d6d6d6"
        clip: true

        Image {
            objectName: "imageThumbnail"
            anchors.fill: parent
            source: tile.thumbnail
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize { width: 320; height: 180 }
        }
    }

    Column {
        anchors {
            left: thumbnailFrame.visible ? thumbnailFrame.right : parent.left
            right: moreButton.visible ? moreButton.left : parent.right
            top: parent.top
            margins: 8
        }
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

    ToolButton {
        id: moreButton
        objectName: "buttonMore"
        visible: tile.hasMoreButton
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: "\u22ef"
        onClicked: tile.moreClicked(moreButton)
    }
}

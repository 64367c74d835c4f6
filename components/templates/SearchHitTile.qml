import QtQuick
import QtQuick.Controls
import Pemberlux.Components

// A found video: its title, series and description, each with the searched term in bold, and
// the more button with the video's commands when the list offers them. A narrow tile shows the
// title and series only.
Rectangle {
    id: tile

    required property var item
    property bool narrow: false
    property bool commands: true

    implicitWidth: tile.narrow ? 160 : 240
    implicitHeight: tile.narrow ? 72 : 96
    color: "#f4f4f4"
    border.color: "#d6d6d6"

    Column {
        anchors {
            left: parent.left
            right: moreButton.visible ? moreButton.left : parent.right
            top: parent.top
            margins: 8
        }
        spacing: 4

        MatchedTextLine {
            objectName: "textblockTitle"
            width: parent.width
            strong: true
            pre: tile.item ? tile.item.PreTextTitleSearchText : ""
            match: tile.item ? tile.item.TitleSearchText : ""
            post: tile.item ? tile.item.PostTextTitleSearchText : ""
        }
        MatchedTextLine {
            objectName: "textblockSeries"
            width: parent.width
            pre: tile.item ? tile.item.PreTextSeriesSearchText : ""
            match: tile.item ? tile.item.SeriesSearchText : ""
            post: tile.item ? tile.item.PostTextSeriesSearchText : ""
        }
        MatchedTextLine {
            objectName: "textblockDescription"
            width: parent.width
            visible: !tile.narrow
            pre: tile.item ? tile.item.PreTextSearchText : ""
            match: tile.item ? tile.item.SearchText : ""
            post: tile.item ? tile.item.PostTextSearchText : ""
        }
    }

    ToolButton {
        id: moreButton
        objectName: "buttonMore"
        visible: tile.commands && tile.item ? tile.item.HasMoreButton : false
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: "\u22ef"
        onClicked: (commandsMenu.createObject(moreButton, { item: tile.item }) as VideoCommandsMenu).popup()
    }

    Component {
        id: commandsMenu
        VideoCommandsMenu {}
    }
}

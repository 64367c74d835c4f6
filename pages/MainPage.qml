import QtQuick
import Pemberlux.Pages

// The shell page's frame: the application's title and the signed-in user's name.
Rectangle {
    id: root
    required property MainPage page
    color: "white"

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: "#1f2933"

        Text {
            objectName: "textblockTitle"
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: root.page ? root.page.Title : ""
            color: "white"
            font.pixelSize: 22
            font.bold: true
        }
        Text {
            objectName: "textblockUserDisplayName"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: root.page ? root.page.UserDisplayName : ""
            color: "white"
            font.pixelSize: 16
        }
    }
}

import QtQuick
import Pemberlux.Pages

// The sign-in page's shell: the application's name on the sign-in screen's colours.
Rectangle {
    id: root
    required property LoginPage page
    color: "#1f2933"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "textblockTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page ? root.page.Title : ""
            color: "white"
            font.pixelSize: 40
            font.bold: true
        }
        Text {
            objectName: "textblockSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Sign in")
            color: "#d9e2ec"
            font.pixelSize: 20
        }
    }
}

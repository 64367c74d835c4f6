import QtQuick
import QtQuick.Controls
import Pemberlux.Pages

// The school's sign-on pages in a web view, a back button and a progress ring.
Rectangle {
    id: root
    required property SSOPage page
    color: "white"

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        color: "#1f2933"
        ToolButton {
            objectName: "buttonBack"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: root.page.buttonBack_Click()
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("Sign in with your school")
            color: "white"
            font.pixelSize: 18
        }
    }
    Item {
        objectName: "webviewSSOBrowser"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        Component.onCompleted: root.page.webviewSSOBrowser_Attach(this)
    }
    BusyIndicator {
        objectName: "progressRing"
        anchors.centerIn: parent
        running: root.page.isBusy
        visible: running
    }
}

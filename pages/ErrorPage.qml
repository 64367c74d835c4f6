import QtQuick
import Pemberlux.Pages

// One text in the middle of the page.
Rectangle {
    id: root
    required property ErrorPage page
    color: "white"

    Text {
        objectName: "textblockErrorText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        text: root.page.ErrorText ?? ""
        color: "#1f2933"
        font.pixelSize: 20
    }
}

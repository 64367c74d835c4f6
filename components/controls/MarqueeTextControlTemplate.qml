import QtQuick
import Pemberlux.Components

// The marquee's look: "canvas" clips, "textblock" shows the text; the control moves the
// text's Translate.
Item {
    id: root

    required property MarqueeTextControl control

    implicitWidth: textblock.implicitWidth
    implicitHeight: textblock.implicitHeight

    Item {
        objectName: "canvas"
        anchors.fill: parent
        clip: true

        Text {
            id: textblock

            objectName: "textblock"
            anchors.verticalCenter: parent.verticalCenter
            text: root.control.text
            font.family: root.control.fontFamily
            font.pixelSize: root.control.fontSize
            wrapMode: Text.NoWrap
            transform: Translate {}
        }
    }
}

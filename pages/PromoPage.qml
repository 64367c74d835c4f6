import QtQuick
import QtQuick.Controls
import Pemberlux.Platform
import Pemberlux.Components
import Pemberlux.Pages

// The loading view, then the promotional video over the whole page.
Rectangle {
    id: root

    required property PromoPage page
    readonly property bool playing: root.page.VisualState === "visualstatePromoVideoPlaying"

    objectName: "rootGrid"
    color: "black"
    Component.onCompleted: root.page.rootGrid_Loaded()

    Column {
        objectName: "gridLoadingPromoVideo"
        anchors.centerIn: parent
        spacing: 12
        visible: !root.playing

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: !root.playing
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
            text: qsTr("Pemberlux")
            font.pixelSize: 28
        }
    }
    MediaElementView {
        objectName: "mediaelementPromoVideo"
        anchors.fill: parent
        visible: root.playing
        element: root.page.mediaelementPromoVideo
    }
}

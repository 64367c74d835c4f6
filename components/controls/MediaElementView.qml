import QtQuick
import QtQuick.Controls
import QtMultimedia
import Pemberlux.Platform
import Pemberlux.Components

// A media element's look: the video (or its poster before the first frame), the captions as
// plain text, a notice when the media cannot be played, and the transport bar.
Item {
    id: root

    required property MediaElement element

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    Image {
        objectName: "imagePoster"
        anchors.fill: video
        fillMode: Image.PreserveAspectFit
        source: root.element.poster
        visible: !root.element.hasFrame && !root.element.isFailed
    }
    VideoOutput {
        id: video

        objectName: "videoOutput"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        Component.onCompleted: root.element.SetViewSink(video.videoSink)
        Component.onDestruction: root.element.SetViewSink(null)
    }
    Label {
        objectName: "textblockCaptions"
        anchors.horizontalCenter: video.horizontalCenter
        anchors.bottom: video.bottom
        anchors.bottomMargin: 12
        width: Math.min(implicitWidth, video.width - 24)
        padding: 4
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        color: "white"
        text: root.element.captionText
        visible: text.length > 0
        background: Rectangle {
            color: "#b0000000"
        }
    }
    Label {
        objectName: "textblockUnplayable"
        anchors.centerIn: video
        color: "white"
        text: qsTr("This video cannot be played.")
        visible: root.element.isFailed
    }
    CustomMediaTransportControls {
        id: bar

        objectName: "mediaTransportControls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 48
        player: root.element.player
        isFullWindow: root.element.isFullWindow
        isCaptionsOn: root.element.areCaptionsShown
        onIsFullWindowChanged: {
            if (root.element.isFullWindow !== bar.isFullWindow)
                root.element.isFullWindow = bar.isFullWindow;
        }
        onIsCaptionsOnChanged: {
            if (root.element.areCaptionsShown !== bar.isCaptionsOn)
                root.element.SetCaptionsShown(bar.isCaptionsOn);
        }
    }
}

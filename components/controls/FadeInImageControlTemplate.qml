import QtQuick
import Pemberlux.Components

// The fade-in image's look: the placeholder under the image, which fades in once it opened.
Item {
    id: root

    required property FadeInImageControl control

    implicitWidth: Math.max(placeHolderImage.implicitWidth, image.implicitWidth)
    implicitHeight: Math.max(placeHolderImage.implicitHeight, image.implicitHeight)

    Image {
        id: placeHolderImage

        objectName: "placeHolderImage"
        anchors.fill: parent
        asynchronous: true
    }
    Image {
        id: image

        objectName: "image"
        anchors.fill: parent
        asynchronous: true
        opacity: 0
    }
    NumberAnimation {
        objectName: "imageFadeInStoryboard"
        target: image
        property: "opacity"
        from: 0
        to: 1
        duration: 250
    }
}

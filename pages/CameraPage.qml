import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Pemberlux.Platform
import Pemberlux.Components
import Pemberlux.Pages

// The preview over the whole page, the record image and the recorded count over it, and a
// tool bar: settings (brightness, contrast, white balance), resolutions, switch camera.
Rectangle {
    id: root
    required property CameraPage page
    color: "black"
    focus: true

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (root.page.CameraInitialized)
                root.page.imageRecordButton_Tapped()
            event.accepted = true
        }
    }

    VideoOutput {
        id: captureelementCamera
        objectName: "captureelementCamera"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        orientation: root.page.captureelementCamera.rotation
        Component.onCompleted: root.page.captureelementCamera.videoSink = captureelementCamera.videoSink
    }

    Button {
        id: buttonBack
        objectName: "buttonBack"
        anchors { left: parent.left; top: parent.top; margins: 12 }
        text: "\u2190"
        font.pixelSize: 22
        onClicked: root.page.buttonBack_Click()
    }

    Column {
        anchors { left: parent.left; bottom: appbarControls.top; margins: 16 }
        spacing: 4
        Text {
            objectName: "textblockRecordTime"
            text: root.page.RecordTime
            color: "white"
            font.pixelSize: 20
        }
        Text {
            objectName: "textblockRecorded"
            text: "Recorded: " + Converters.converterVideoCountToString(root.page.RecordingsCount)
            color: "white"
            font.pixelSize: 14
        }
    }

    Image {
        id: imageRecordButton
        objectName: "imageRecordButton"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 24 }
        width: 72
        height: 72
        source: Converters.converterIsRecordingToIcon(root.page.IsRecording)
        visible: Converters.converterBoolToVisibility(root.page.CameraInitialized)
        TapHandler { onTapped: root.page.imageRecordButton_Tapped() }
    }

    ToolBar {
        id: appbarControls
        objectName: "appbarControls"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        background: Rectangle { color: "#cc1f2933" }

        RowLayout {
            anchors.right: parent.right
            spacing: 4

            ToolButton {
                id: appbarbuttonSettings
                objectName: "appbarbuttonSettings"
                text: "Settings"
                visible: Converters.converterBoolToVisibility(root.page.CameraInitialized)
                onClicked: settingsMenu.open()
                Menu {
                    id: settingsMenu
                    y: -height
                    MenuItem {
                        objectName: "menuitemBrightness"
                        text: "Brightness"
                        visible: Converters.converterBoolToVisibility(root.page.HasBrightnessControl)
                        height: visible ? implicitHeight : 0
                        enabled: root.page.CameraInitialized
                        onTriggered: brightnessPopup.open()
                    }
                    MenuItem {
                        objectName: "menuitemContrast"
                        text: "Contrast"
                        visible: Converters.converterBoolToVisibility(root.page.HasContrastControl)
                        height: visible ? implicitHeight : 0
                        enabled: root.page.CameraInitialized
                        onTriggered: contrastPopup.open()
                    }
                    MenuItem {
                        objectName: "menuitemWhiteBalance"
                        text: "White balance"
                        visible: Converters.converterBoolToVisibility(root.page.HasWhiteBalanceControl)
                        height: visible ? implicitHeight : 0
                        enabled: root.page.CameraInitialized
                        onTriggered: whiteBalancePopup.open()
                    }
                }
            }
            ToolButton {
                id: appbarbuttonResolutions
                objectName: "appbarbuttonResolutions"
                text: "Resolution"
                // A new format would break the file being recorded.
                enabled: Converters.converterBoolToInvertedBool(root.page.IsRecording)
                onClicked: resolutionsMenu.open()
                Menu {
                    id: resolutionsMenu
                    objectName: "menuResolutions"
                    y: -height
                    Repeater {
                        model: root.page.SupportedResolutions
                        delegate: MenuItem {
                            id: togglemenuflyoutResolution
                            required property SupportedResolution item
                            objectName: "togglemenuflyoutResolution_" + togglemenuflyoutResolution.item.Name
                            text: togglemenuflyoutResolution.item.Name
                            checkable: true
                            checked: togglemenuflyoutResolution.item.IsSelected
                            onToggled: togglemenuflyoutResolution.item.isSelected = checked
                            onTriggered: {
                                togglemenuflyoutResolution.item.Click()
                                togglemenuflyoutResolution.checked = Qt.binding(() => togglemenuflyoutResolution.item.IsSelected)
                                togglemenuflyoutResolution.menu.dismiss()
                            }
                        }
                    }
                }
            }
            ToolButton {
                id: appbarbuttonSwitchCamera
                objectName: "appbarbuttonSwitchCamera"
                text: "Switch camera"
                enabled: root.page.CameraInitialized
                visible: Converters.converterBoolToVisibility(root.page.IsSwitchCameraEnabled)
                onClicked: root.page.appbarbuttonSwitchCamera_Click()
            }
        }
    }

    component SliderPopup: Popup {
        id: popup
        property string title
        property string sliderName
        property real from
        property real to
        property real stepSize
        property real value
        signal moved(real value)
        width: 360
        padding: 12
        Column {
            spacing: 6
            width: parent.width
            Label { text: popup.title }
            Slider {
                objectName: popup.sliderName
                width: parent.width
                from: popup.from
                to: popup.to
                stepSize: popup.stepSize
                value: popup.value
                onMoved: popup.moved(value)
            }
        }
    }

    SliderPopup {
        id: brightnessPopup
        x: (root.width - width) / 2
        y: root.height - height - 72
        title: "Brightness"
        sliderName: "sliderBrightness"
        from: root.page.BrightnessMinimum
        to: root.page.BrightnessMaximum
        stepSize: root.page.BrightnessStep
        value: root.page.Brightness
        onMoved: (value) => root.page.sliderBrightness_ValueChanged(value)
    }
    SliderPopup {
        id: contrastPopup
        x: (root.width - width) / 2
        y: root.height - height - 72
        title: "Contrast"
        sliderName: "sliderContrast"
        from: root.page.ContrastMinimum
        to: root.page.ContrastMaximum
        stepSize: root.page.ContrastStep
        value: root.page.Contrast
        onMoved: (value) => root.page.sliderContrast_ValueChanged(value)
    }
    SliderPopup {
        id: whiteBalancePopup
        x: (root.width - width) / 2
        y: root.height - height - 72
        title: "White balance"
        sliderName: "sliderWhiteBalance"
        from: root.page.WhiteBalanceMinimum
        to: root.page.WhiteBalanceMaximum
        stepSize: root.page.WhiteBalanceStep
        value: root.page.WhiteBalance
        onMoved: (value) => root.page.sliderWhiteBalance_ValueChanged(value)
    }
}

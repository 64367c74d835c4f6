import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Components

// The transport bar's look: play/pause, the position slider with the times, volume and mute,
// the rate menu, captions and full window.
Pane {
    id: root

    required property CustomMediaTransportControls control

    function clock(ms: real): string {
        const total = Math.max(0, Math.floor(ms / 1000));
        const h = Math.floor(total / 3600), m = Math.floor(total / 60) % 60, s = total % 60;
        const two = n => (n < 10 ? "0" : "") + n;
        return (h > 0 ? h + ":" : "") + two(m) + ":" + two(s);
    }

    padding: 4

    RowLayout {
        anchors.fill: parent
        spacing: 4

        Button {
            objectName: "playPauseButton"
            text: root.control.isPlaying ? qsTr("Pause") : qsTr("Play")
            onClicked: root.control.PlayPauseButton_Click()
        }
        Label {
            objectName: "textblockPosition"
            text: root.clock(root.control.position)
        }
        Slider {
            objectName: "sliderPosition"
            Layout.fillWidth: true
            from: 0
            to: Math.max(1, root.control.duration)
            value: root.control.position
            live: false
            onMoved: root.control.Seek(value)
        }
        Label {
            objectName: "textblockDuration"
            text: root.clock(root.control.duration)
        }
        Button {
            objectName: "muteButton"
            text: root.control.isMuted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: root.control.MuteButton_Click()
        }
        Slider {
            objectName: "sliderVolume"
            Layout.preferredWidth: 80
            from: 0
            to: 1
            value: root.control.volume
            onMoved: root.control.SetVolume(value)
        }
        Button {
            id: rateButton

            objectName: "rateButton"
            text: root.control.playbackRate + "×"
            onClicked: root.control.RateButton_Click()

            Popup {
                objectName: "rateMenu"
                y: -height
                visible: root.control.isRateMenuOpen
                onClosed: {
                    if (root.control.isRateMenuOpen)
                        root.control.RateButton_Click();
                }

                Column {
                    Repeater {
                        // Each choice carries the bar: a delegate sees only its model data.
                        model: root.control.rateChoices

                        delegate: RadioButton {
                            id: rateItem

                            required property var modelData

                            text: rateItem.modelData.rate + "×"
                            checked: rateItem.modelData.rate === rateItem.modelData.bar.playbackRate
                            onClicked: rateItem.modelData.bar.ChooseRate(rateItem.modelData.rate)
                        }
                    }
                }
            }
        }
        Button {
            objectName: "captionsButton"
            text: qsTr("CC")
            checkable: true
            checked: root.control.isCaptionsOn
            onClicked: root.control.CaptionsButton_Click()
        }
        Button {
            objectName: "fullWindowButton"
            text: root.control.isFullWindow ? qsTr("Exit full window") : qsTr("Full window")
            onClicked: root.control.FullWindowButton_Click()
        }
    }
}

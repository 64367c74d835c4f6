import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Components

// The tile of an offline video. A finished one shows its thumbnail, title and duration with
// a Delete button; one still downloading shows its progress, whether it is paused or failed,
// and Pause, Resume and Stop. The buttons run the record's own commands and never take the
// keyboard focus from the grid.
Rectangle {
    id: tile

    property var record
    property bool downloading: false
    property bool narrow: false

    readonly property bool paused: tile.record ? tile.record.IsPaused : false
    readonly property bool inError: tile.record ? tile.record.IsInError : false
    // The stored thumbnail is a path of the offline storage, or the packaged placeholder.
    readonly property url thumbnailSource: {
        const thumbnail = tile.record ? tile.record.Thumbnail : ""
        if (!thumbnail)
            return ""
        if (thumbnail.startsWith("ms-appx:///"))
            return "qrc:/" + thumbnail.substring(11)
        return "file://" + thumbnail.split("/").map(encodeURIComponent).join("/")
    }

    implicitWidth: tile.narrow ? 320 : 450
    implicitHeight: tile.narrow ? 88 : 100
    color: "#f4f4f4"
    border.color: tile.inError ? Converters.converterIsInErrorToBrush(true) : "#d6d6d6"

    function run(command) {
        if (command)
            command.Execute(tile.record)
    }

    RowLayout {
        anchors { fill: parent; margins: 8 }
        spacing: 8

        Image {
            objectName: "imageThumbnail"
            visible: !tile.downloading
            Layout.fillHeight: true
            Layout.preferredWidth: height * 16 / 9
            source: tile.downloading ? "" : tile.thumbnailSource
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            clip: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 2

            Label {
                objectName: "textblockTitle"
                Layout.fillWidth: true
                text: tile.record ? tile.record.Title : ""
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "textblockState"
                Layout.fillWidth: true
                elide: Text.ElideRight
                color: tile.inError ? Converters.converterIsInErrorToBrush(true) : "#5a5a5a"
                text: {
                    if (!tile.record)
                        return ""
                    if (!tile.downloading)
                        return Converters.converterDurationToString(tile.record.Duration)
                    if (tile.inError)
                        return qsTr("Download failed, resume to try again")
                    if (tile.paused)
                        return qsTr("Paused at %1%").arg(Math.floor(tile.record.DownloadProgress * 100))
                    return qsTr("Downloading %1%").arg(Math.floor(tile.record.DownloadProgress * 100))
                }
            }
            ProgressBar {
                objectName: "progressbarDownload"
                Layout.fillWidth: true
                visible: tile.downloading
                from: 0
                to: 1
                value: tile.record ? tile.record.DownloadProgress : 0
            }
        }

        RowLayout {
            spacing: 4
            Button {
                objectName: "buttonPause"
                visible: tile.downloading && !tile.paused
                text: qsTr("Pause")
                focusPolicy: Qt.NoFocus
                onClicked: tile.run(tile.record.PauseDownloadCommand)
            }
            Button {
                objectName: "buttonResume"
                visible: tile.downloading && tile.paused
                text: qsTr("Resume")
                focusPolicy: Qt.NoFocus
                onClicked: tile.run(tile.record.ResumeDownloadCommand)
            }
            Button {
                objectName: "buttonStop"
                visible: tile.downloading
                text: qsTr("Stop")
                focusPolicy: Qt.NoFocus
                onClicked: tile.run(tile.record.CancelDownloadCommand)
            }
            Button {
                objectName: "buttonDelete"
                visible: !tile.downloading
                text: qsTr("Delete")
                focusPolicy: Qt.NoFocus
                onClicked: tile.run(tile.record.DeleteCommand)
            }
        }
    }
}

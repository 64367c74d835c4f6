import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The add-to-workspace dialog: the programme, working and answer pages of
// "pivotAddToWorkspaceDialogContents".
FocusScope {
    id: root
    required property AddToWorkspaceContentDialog dialog
    readonly property var programme: root.dialog ? root.dialog.Programme : undefined
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        StackLayout {
            objectName: "pivotAddToWorkspaceDialogContents"
            width: parent.width
            currentIndex: root.dialog ? root.dialog.ContentsSelectedIndex : 0

            ColumnLayout {
                spacing: 8
                Label {
                    objectName: "textblockProgrammeTitle"
                    Layout.fillWidth: true
                    text: root.programme ? root.programme.Title : ""
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                GridLayout {
                    objectName: "gridAddToWorkspaceProgrammeInfo"
                    Layout.fillWidth: true
                    visible: root.dialog ? root.dialog.IsProgrammeInfoVisible : false
                    columns: 2
                    Label { text: "Channel" }
                    Label { objectName: "textblockChannel"; text: root.programme ? root.programme.ChannelName : "" }
                    Label { text: "Region" }
                    Label { objectName: "textblockRegion"; text: root.dialog ? root.dialog.RegionName : "" }
                    Label { text: "Broadcast" }
                    Label {
                        text: root.programme && root.programme.StartTime
                              ? Converters.converterDateToString5(root.programme.StartTime) : ""
                    }
                    Label { text: "Description" }
                    Label {
                        Layout.fillWidth: true
                        text: root.programme ? root.programme.Description : ""
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                    }
                }
            }
            Item {
                implicitHeight: 64
                BusyIndicator {
                    anchors.centerIn: parent
                    running: root.dialog ? root.dialog.ContentsSelectedIndex === 1 : false
                }
            }
            Label {
                objectName: "textblockServerMsg"
                text: root.dialog ? root.dialog.AddToWorkspaceServerMsg : ""
                wrapMode: Text.Wrap
            }
        }
    }
}

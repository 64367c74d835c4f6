import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The download dialog: the failure, loading and choice pages of "pivotDownloadDialogContents".
FocusScope {
    id: root
    required property DownloadContentDialog dialog
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        StackLayout {
            objectName: "pivotDownloadDialogContents"
            width: parent.width
            currentIndex: root.dialog ? root.dialog.ContentsSelectedIndex : 1

            Label {
                objectName: "textblockDownloadFailed"
                text: "This video cannot be downloaded now. Please check your network connectivity."
                wrapMode: Text.Wrap
            }
            Item {
                implicitHeight: 64
                BusyIndicator {
                    anchors.centerIn: parent
                    running: root.dialog ? root.dialog.ContentsSelectedIndex === 1 : false
                }
            }
            ColumnLayout {
                spacing: 8
                Label { text: "Quality" }
                ComboBox {
                    id: comboboxVideoQuality
                    objectName: "comboboxVideoQuality"
                    Layout.fillWidth: true
                    focus: true
                    model: root.dialog ? root.dialog.DownloadableResolutionNames : []
                    // Follows the dialog's choice; only the user's own choice is written back.
                    currentIndex: root.dialog ? root.dialog.selectedDownloadableResolutionIndex : -1
                    onActivated: (index) => { if (root.dialog) root.dialog.selectDownloadableResolutionAt(index) }
                }
                RowLayout {
                    Label { text: "Download size:" }
                    Label {
                        objectName: "textblockDownloadSize"
                        text: root.dialog ? root.dialog.DownloadSize : ""
                    }
                    BusyIndicator {
                        implicitWidth: 24
                        implicitHeight: 24
                        running: root.dialog ? root.dialog.IsDownloadSizeBeingComputed : false
                        visible: running
                    }
                }
                CheckBox {
                    objectName: "checkboxUseOnlyNonMeteredNetwork"
                    text: "Download over unmetered networks only"
                    checked: root.dialog ? root.dialog.isUseOnlyNonMeteredNetworkChecked : true
                    onToggled: if (root.dialog) root.dialog.isUseOnlyNonMeteredNetworkChecked = checked
                }
                Label {
                    objectName: "textblockLocalCacheNote"
                    Layout.fillWidth: true
                    visible: root.dialog ? root.dialog.IsLocalCacheSelected : false
                    text: "This copy comes from the video's alternative server, over unmetered networks only."
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "textblockLicence"
                    Layout.fillWidth: true
                    visible: root.dialog ? root.dialog.ShowLicence : false
                    text: "This video is licensed for educational use: keep the downloaded copy within your school."
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

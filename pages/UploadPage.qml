pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Pemberlux.Pages
import Pemberlux.Components

// The upload list beside the preview player (below it in the narrow layout), the add menu,
// and the caption shown while files are dragged over the page.
Rectangle {
    id: root
    required property UploadPage page
    color: "#ffffff"

    // The height states of the layout: a short window gives the preview less room.
    readonly property bool isShort: root.height < 520

    Item {
        id: gridRoot
        objectName: "gridRoot"
        anchors.fill: parent
        Component.onCompleted: root.page.gridRoot_Loaded()

        DropArea {
            objectName: "droparea"
            anchors.fill: parent
            // The area follows every drag that enters, so that its caption goes when the drag
            // leaves; the page's answer to each move tells the source whether it may drop.
            onEntered: (drag) => {
                root.page.gridRoot_DragOver(drag.urls)
                drag.accept(Qt.CopyAction)
            }
            onPositionChanged: (drag) => {
                drag.accepted = root.page.gridRoot_DragOver(drag.urls)
            }
            onExited: root.page.gridRoot_DragLeave()
            onDropped: (drop) => {
                if (root.page.gridRoot_Drop(drop.urls))
                    drop.accept(Qt.CopyAction)
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ToolBar {
                id: commandbarTopAppBar
                objectName: "commandbarTopAppBar"
                Layout.fillWidth: true
                RowLayout {
                    anchors.fill: parent
                    ToolButton {
                        objectName: "buttonBack"
                        text: "Back"
                        onClicked: root.page.buttonBack_Click()
                    }
                    Label {
                        objectName: "textblockTitle"
                        text: "Upload Video"
                        font.bold: true
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                    }
                    ToolButton {
                        objectName: "buttonAdd"
                        text: "Add"
                        onClicked: menuAdd.open()
                        Menu {
                            id: menuAdd
                            objectName: "menuAdd"
                            y: parent.height
                            MenuItem {
                                objectName: "menuflyoutitemFromCamera"
                                text: "From camera"
                                onTriggered: root.page.menuflyoutitemFromCamera_Click()
                            }
                            MenuItem {
                                objectName: "menuflyoutitemFromStorage"
                                text: "From storage"
                                onTriggered: root.page.menuflyoutitemFromStorage_Click()
                            }
                        }
                    }
                }
            }

            ProgressBar {
                objectName: "progressBarBusy"
                Layout.fillWidth: true
                indeterminate: Converters.converterCountToBool(root.page.BusyCount) === true
                visible: Converters.converterCountToVisibility(root.page.BusyCount) === true
            }

            Item {
                id: gridContents
                objectName: "gridContents"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: Converters.converterBoolToVisibility(root.page.IsContentReady) === true

                Item {
                    id: gridVirtualLeftContent
                    objectName: "gridVirtualLeftContent"
                    x: 0
                    y: 0
                    width: root.page.IsUploadsBelow ? parent.width : parent.width * 0.55
                    height: root.page.IsUploadsBelow ? parent.height * (root.isShort ? 0.35 : 0.45) : parent.height

                    Item {
                        id: gridPreview
                        objectName: "gridPreview"
                        anchors.fill: parent
                        anchors.margins: 8

                        Rectangle {
                            id: borderPreview
                            objectName: "borderPreview"
                            anchors.fill: parent
                            color: "#101010"
                            visible: Converters.converterBoolToVisibility(root.page.HasVideoLoaded) === true

                            VideoOutput {
                                id: videoPreview
                                objectName: "mediaelementPreview"
                                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: transportControls.top }
                                Component.onCompleted: root.page.mediaelementPreview.videoOutput = videoPreview
                            }
                            CustomMediaTransportControls {
                                id: transportControls
                                objectName: "transportControls"
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                                height: 48
                                visible: root.page.HasVideoLoaded
                                player: root.page.mediaelementPreview
                            }
                        }
                        Label {
                            objectName: "textblockPreviewPlaceholder"
                            anchors.centerIn: parent
                            text: "Choose a video in the list to preview it"
                            color: "#5a5a5a"
                            visible: Converters.converterInvertedBoolToVisibility(root.page.HasVideoLoaded) === true
                        }
                    }
                }

                Item {
                    id: gridVirtualRightContent
                    objectName: "gridVirtualRightContent"
                    x: gridVirtualLeftContent.width
                    y: 0
                    width: root.page.IsUploadsBelow ? 0 : parent.width - gridVirtualLeftContent.width
                    height: root.page.IsUploadsBelow ? 0 : parent.height
                }

                Item {
                    id: gridVirtualBelowContent
                    objectName: "gridVirtualBelowContent"
                    x: 0
                    y: gridVirtualLeftContent.height
                    width: root.page.IsUploadsBelow ? parent.width : 0
                    height: root.page.IsUploadsBelow ? parent.height - gridVirtualLeftContent.height : 0
                }

                Item {
                    id: gridUploads
                    objectName: "gridUploads"
                    parent: root.page.IsUploadsBelow ? gridVirtualBelowContent : gridVirtualRightContent
                    anchors.fill: parent
                    anchors.margins: 8

                    ListView {
                        id: listviewUploadVideosList
                        objectName: "listviewUploadVideosList"
                        anchors.fill: parent
                        clip: true
                        spacing: 6
                        visible: Converters.converterInvertedBoolToVisibility(root.page.HasEmptyUploadVideosList) === true
                        model: root.page.UploadVideosList
                        ScrollBar.vertical: ScrollBar {}
                        delegate: SelectedItemTemplate {
                            id: row
                            width: ListView.view ? ListView.view.width : 0
                            selector: root.page.ItemTemplateSelector
                            TapHandler {
                                onTapped: root.page.listviewUploadVideosList_ItemClick(row.item)
                            }
                        }
                    }
                    Label {
                        objectName: "textblockEmptyList"
                        anchors.centerIn: parent
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "No videos to upload. Add one from the camera or from storage, or drop video files here."
                        visible: Converters.converterBoolToVisibility(root.page.HasEmptyUploadVideosList) === true
                    }
                }
            }
        }

        Rectangle {
            objectName: "borderDragCaption"
            anchors.centerIn: parent
            width: dragCaption.implicitWidth + 32
            height: dragCaption.implicitHeight + 24
            radius: 6
            color: "#e0202020"
            visible: root.page.DragCaption !== ""
            Label {
                id: dragCaption
                objectName: "textblockDragCaption"
                anchors.centerIn: parent
                text: root.page.DragCaption
                color: "#ffffff"
                font.pixelSize: 18
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Pemberlux.Pages
import Pemberlux.Components

// The offline videos in one grid: a wrapping grid of wide tiles, or one column when narrow.
// An item opens by click, Enter or Space; Delete asks to delete it (or to stop its download).
Rectangle {
    id: root
    required property LocalStoragePage page
    color: "white"
    // The wrap grid's tiles, or one column.
    readonly property real cellWidth: gridviewLocalVideos.wrapGrid && !isNaN(root.page.ItemWidth)
                                      ? root.page.ItemWidth : gridviewLocalVideos.width
    readonly property real cellHeight: gridviewLocalVideos.wrapGrid && !isNaN(root.page.ItemHeight)
                                       ? root.page.ItemHeight : 96

    // A click opens the item and makes it the current one.
    function clicked(index: int, record: var) {
        gridviewLocalVideos.currentIndex = index
        gridviewLocalVideos.forceActiveFocus()
        root.page.gridviewLocalVideos_ItemClick(record)
    }

    // The grid takes the keys whenever the page is shown.
    onVisibleChanged: if (visible) gridviewLocalVideos.forceActiveFocus()

    Item {
        id: gridRoot
        objectName: "gridRoot"
        anchors.fill: parent
        visible: root.page.ContentLoaded

        Rectangle {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 48
            color: "#f0f4f8"

            ToolButton {
                id: buttonBack
                objectName: "buttonBack"
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                text: qsTr("Back")
                focusPolicy: Qt.NoFocus
                onClicked: root.page.buttonBack_Click()
            }
            Label {
                objectName: "textblockTitle"
                anchors { left: buttonBack.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                text: qsTr("Local Storage")
                font.pixelSize: 20
                font.bold: true
            }
            BusyIndicator {
                objectName: "progressringBusy"
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                height: 32
                width: 32
                running: Converters.converterCountToBool(root.page.BusyCount) === true
                visible: Converters.converterCountToVisibility(root.page.BusyCount) === true
            }
        }

        Label {
            objectName: "textblockEmptyList"
            anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 24 }
            visible: Converters.converterBoolToVisibility(root.page.HasEmptyLocalVideosList) === true
            wrapMode: Text.Wrap
            font.pixelSize: 16
            text: qsTr("You have no offline videos yet. To watch a video without a connection, open it in "
                       + "your library and choose Download; it appears here while it downloads and stays "
                       + "once it has finished.")
        }

        GridView {
            id: gridviewLocalVideos
            objectName: "gridviewLocalVideos"
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 8 }
            visible: Converters.converterInvertedBoolToVisibility(root.page.HasEmptyLocalVideosList) === true
            clip: true
            focus: true
            keyNavigationEnabled: true
            model: root.page.LocalVideosList
            currentIndex: 0

            readonly property bool wrapGrid: root.page.ItemsPanel === "itemspaneltemplateLocalStorageVideos"

            cellWidth: root.cellWidth
            cellHeight: root.cellHeight
            // Only a laid-out grid has a width to share out.
            onWidthChanged: if (width > 0) root.page.gridviewLocalVideos_SizeChanged(width)

            function currentRecord() {
                return root.page.LocalVideoAt(gridviewLocalVideos.currentIndex)
            }
            function openCurrent() {
                const record = gridviewLocalVideos.currentRecord()
                if (record)
                    root.page.gridviewLocalVideos_ItemClick(record)
            }
            Keys.onReturnPressed: gridviewLocalVideos.openCurrent()
            Keys.onEnterPressed: gridviewLocalVideos.openCurrent()
            Keys.onSpacePressed: gridviewLocalVideos.openCurrent()
            Keys.onDeletePressed: {
                const record = gridviewLocalVideos.currentRecord()
                if (!record)
                    return
                const command = record.IsBeingDownloaded ? record.CancelDownloadCommand : record.DeleteCommand
                if (command)
                    command.Execute(record)
            }

            delegate: Item {
                id: cell
                required property var item
                required property int index
                width: root.cellWidth
                height: root.cellHeight

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.clicked(cell.index, cell.item)
                }
                Rectangle {
                    // The current item, which Enter, Space and Delete act on.
                    anchors.fill: parent
                    z: 1
                    color: "transparent"
                    border.color: "#2680eb"
                    border.width: 2
                    visible: cell.GridView.isCurrentItem
                }
                SelectedItemTemplate {
                    objectName: "itemtemplateLocalVideo"
                    anchors { fill: parent; margins: 4 }
                    selector: root.page.ItemTemplateSelector
                    item: cell.item
                }
            }
        }
    }
}

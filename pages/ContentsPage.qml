import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The library contents: the heading (the levels' titles), the workspace's command bar with
// its usage flyout, and the breadcrumb pivot with one grid of categories and videos per level.
Rectangle {
    id: root
    objectName: "GridRoot"
    required property ContentsPage page
    color: "white"

    Component.onCompleted: root.page.GridRoot_Loaded()

    RowLayout {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 8

        Button {
            objectName: "buttonBack"
            text: qsTr("Back")
            visible: root.page.IsBackButtonVisible
            enabled: root.page.IsBackButtonEnabled
            onClicked: root.page.buttonBack_Click()
        }
        MarqueeTextControl {
            objectName: "textblockTitle"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            text: root.page.Title
            fontSize: 24
        }
        BusyIndicator {
            objectName: "progressringBusy"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            running: Converters.converterCountToBool(root.page.BusyCount) === true
            visible: Converters.converterCountToVisibility(root.page.BusyCount) === true
        }
    }

    ToolBar {
        id: commandbarTopAppBar
        objectName: "commandbarTopAppBar"
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 4 }
        visible: root.page.HasTopAppBar
        height: visible ? implicitHeight : 0

        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "appbarbuttonRefresh"
                text: qsTr("Refresh")
                onClicked: root.page.appbarbuttonRefresh_Click()
            }
            ToolButton {
                id: appbarbuttonUsageInfo
                objectName: "appbarbuttonUsageInfo"
                text: qsTr("Usage")
                onClicked: flyoutUsageInfo.open()
            }
            Item { Layout.fillWidth: true }
        }
    }

    Popup {
        id: flyoutUsageInfo
        objectName: "flyoutUsageInfo"
        x: appbarbuttonUsageInfo.x
        y: commandbarTopAppBar.y + commandbarTopAppBar.height
        width: 300
        padding: 12
        onAboutToShow: root.page.flyoutUsageInfo_Opening()

        StackLayout {
            objectName: "pivotUsageInfo"
            anchors.fill: parent
            implicitHeight: 64
            currentIndex: root.page.UsageInfoSelectedIndex

            Label {
                text: qsTr("Your workspace usage could not be read. Please try again later.")
                wrapMode: Text.WordWrap
            }
            BusyIndicator { running: root.page.UsageInfoSelectedIndex === 1 }
            ColumnLayout {
                Label {
                    objectName: "textblockUsageInfo"
                    Layout.fillWidth: true
                    text: qsTr("%1 used of %2").arg(root.page.UsedSize).arg(root.page.TotalSize)
                    color: root.page.TextBlockUsageForeground.valid ? root.page.TextBlockUsageForeground : palette.windowText
                }
                ProgressBar {
                    id: progressbarUsageInfo
                    objectName: "progressbarUsageInfo"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: root.page.UsedPercentage
                    onValueChanged: root.page.progressbarUsageInfo_ValueChanged(value)
                    contentItem: Item {
                        implicitHeight: 6
                        Rectangle {
                            width: progressbarUsageInfo.visualPosition * parent.width
                            height: parent.height
                            color: root.page.ProgressBarUsageForeground.valid ? root.page.ProgressBarUsageForeground
                                                                              : palette.highlight
                        }
                    }
                }
            }
        }
    }

    Label {
        objectName: "textblockEmptyLibrary"
        anchors.centerIn: parent
        visible: root.page.EmptyLibrary
        text: qsTr("There are no videos here yet.")
        font.pixelSize: 18
        color: "#5a5a5a"
    }

    ListView {
        id: pivotSubfolderNavigationHistory
        objectName: "pivotSubfolderNavigationHistory"
        anchors {
            left: parent.left; right: parent.right; bottom: parent.bottom
            top: commandbarTopAppBar.bottom; topMargin: 8
        }
        visible: root.page.IsNavigationHistoryVisible && !root.page.EmptyLibrary
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: width
        highlightMoveDuration: 200
        // The page moves between levels; a level is left only by going back.
        interactive: false
        clip: true
        model: root.page.PageBackStack
        currentIndex: root.page.PivotSelectedIndex

        onCurrentIndexChanged: root.page.pivotSubfolderNavigationHistory_SelectionReported(currentIndex)

        delegate: Item {
            id: pivotItem
            // Null while a removed level's item goes.
            required property ContentsPageStack item
            required property int index
            width: pivotItem.ListView.view.width
            height: pivotItem.ListView.view.height

            RowLayout {
                id: levelHeader
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                Label {
                    objectName: "textblockLevelTitle"
                    Layout.fillWidth: true
                    text: pivotItem.item ? pivotItem.item.Title : ""
                    font.pixelSize: 18
                    elide: Text.ElideRight
                }
                ComboBox {
                    id: comboboxSortBy
                    objectName: "comboboxSortBy"
                    visible: pivotItem.item ? pivotItem.item.HasSortBy : false
                    Layout.preferredWidth: 200
                    model: pivotItem.item ? pivotItem.item.SortByNames : []
                    currentIndex: pivotItem.item ? pivotItem.item.SelectedSortByIndex : -1
                    property int shownIndex: -1
                    Component.onCompleted: comboboxSortBy.shownIndex = comboboxSortBy.currentIndex
                    onActivated: (index) => {
                        if (index === comboboxSortBy.shownIndex)
                            return;
                        const removed = comboboxSortBy.shownIndex >= 0 ? 1 : 0;
                        comboboxSortBy.shownIndex = index;
                        root.page.comboboxSortBy_SelectionChanged(pivotItem.item, removed, index);
                    }
                }
            }

            CategoryOrVideoGridView {
                objectName: "gridviewCategoriesAndVideos"
                anchors {
                    left: parent.left; right: parent.right; bottom: parent.bottom
                    top: levelHeader.bottom; margins: 8
                }
                model: pivotItem.item ? pivotItem.item.CategoriesAndVideos : null
                Component.onCompleted: {
                    root.page.gridviewCategoriesAndVideos_Loaded(this);
                    root.page.gridviewCategoriesAndVideos_SizeChanged(this, width);
                }
                onWidthChanged: root.page.gridviewCategoriesAndVideos_SizeChanged(this, width)
                onItemClick: (item) => root.page.gridviewCategoriesAndVideos_ItemClick(item)
            }
        }
    }
}

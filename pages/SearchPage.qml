import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages

// The search page: one tab per kind of collection, each with its choosers, its grid of hits,
// its empty-result text and its progress ring. The page holds every selection; the view shows
// them and reports the user's choices. A hit shows the matched part of its texts in bold
// between plain runs.
Rectangle {
    id: root
    objectName: "rootGrid"
    required property SearchPage page
    color: "#f5f7fa"

    Component.onCompleted: root.page.rootGrid_Loaded()

    // Pre, match and post of one field, as plain text.
    component MatchedText: Row {
        id: matched
        property string pre
        property string match
        property string post
        property int size: 14
        Text { text: matched.pre; textFormat: Text.PlainText; font.pixelSize: matched.size; elide: Text.ElideRight }
        Text { text: matched.match; textFormat: Text.PlainText; font.pixelSize: matched.size; font.bold: true }
        Text { text: matched.post; textFormat: Text.PlainText; font.pixelSize: matched.size; elide: Text.ElideRight }
    }

    // One grid of hits with its empty text and progress ring.
    component ResultGrid: Item {
        id: results
        property alias gridName: grid.objectName
        property alias model: grid.model
        property bool empty
        property int busy
        property bool captions
        signal clicked(var item)
        readonly property var itemSet: root.page.GridItemSets[grid.objectName]
        readonly property bool narrow: results.itemSet !== undefined && String(results.itemSet.itemsPanel).endsWith("_Narrow")
        Layout.fillWidth: true
        Layout.fillHeight: true

        GridView {
            id: grid
            anchors.fill: parent
            visible: !results.empty
            clip: true
            cellWidth: results.narrow ? width : Math.max(240, width / Math.max(1, Math.floor(width / 300)))
            cellHeight: results.narrow ? 72 : cellWidth / 4.5 + 40
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            ScrollBar.vertical: ScrollBar {}
            onWidthChanged: root.page.gridviewSearchResults_SizeChanged(grid, grid.width)
            delegate: ItemDelegate {
                id: tile
                required property var item
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                onClicked: {
                    grid.currentIndex = tile.index
                    results.clicked(tile.item)
                }
                contentItem: Column {
                    spacing: 2
                    MatchedText {
                        width: parent.width
                        size: 15
                        pre: tile.item ? (tile.item.PreTextTitleSearchText ?? "") : ""
                        match: tile.item ? (tile.item.TitleSearchText ?? "") : ""
                        post: tile.item ? (tile.item.PostTextTitleSearchText ?? "") : ""
                    }
                    MatchedText {
                        width: parent.width
                        visible: !results.narrow
                        size: 12
                        pre: tile.item ? ((results.captions ? tile.item.PreTextSearchCaption : tile.item.PreTextSearchText) ?? "") : ""
                        match: tile.item ? ((results.captions ? tile.item.CaptionSearchText : tile.item.SearchText) ?? "") : ""
                        post: tile.item ? ((results.captions ? tile.item.PostTextSearchCaption : tile.item.PostTextSearchText) ?? "") : ""
                    }
                }
            }
        }
        Text {
            anchors.centerIn: parent
            visible: results.empty
            text: qsTr("No videos found.")
            font.pixelSize: 16
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: results.busy > 0
            visible: results.busy > 0
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "buttonBack"
                text: qsTr("Back")
                onClicked: root.page.buttonBack_Click()
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Results for \"%1\"").arg(root.page.SearchTerm)
                textFormat: Text.PlainText
                font.pixelSize: 20
                elide: Text.ElideRight
            }
        }

        TabBar {
            id: pivot
            objectName: "pivotSearchResults"
            Layout.fillWidth: true
            currentIndex: root.page.SelectedSearchTab
            Repeater {
                model: root.page.SearchTabs
                TabButton {
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    text: [qsTr("Libraries"), qsTr("Commonry"), qsTr("Workspace"), qsTr("TV"), qsTr("Offline")][modelData.tag - 1]
                    enabled: [true, root.page.HasCommonryTab, root.page.HasWorkspaceTab, root.page.HasSkyvaultTab,
                              root.page.HasLocalStorageTab][modelData.tag - 1]
                    onClicked: root.page.SelectedSearchTab = index
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.page.SelectedSearchTab
            Repeater {
                model: root.page.SearchTabs
                ColumnLayout {
                    id: tab
                    required property var modelData
                    spacing: 6
                    RowLayout {
                        objectName: "gridLibrary"
                        visible: tab.modelData.tag === 1
                        ComboBox {
                            objectName: "comboboxLibraries"
                            Layout.preferredWidth: 260
                            model: root.page.LibraryNames
                            currentIndex: root.page.SelectedLibraryIndex
                            onActivated: index => root.page.SelectedLibraryIndex = index
                        }
                    }
                    RowLayout {
                        objectName: "stackpanelSkyvRegions"
                        visible: tab.modelData.tag === 4
                        ComboBox {
                            objectName: "comboboxRegions"
                            Layout.preferredWidth: 200
                            model: root.page.SkyvaultRegionNames
                            currentIndex: root.page.SelectedSkyvaultRegionIndex
                            onActivated: index => root.page.SelectedSkyvaultRegionIndex = index
                        }
                        ComboBox {
                            objectName: "ComboboxSkyvaultSearchType"
                            Layout.preferredWidth: 220
                            model: root.page.SkyvaultSearchTypeNames
                            currentIndex: root.page.SkyvaultSearchTypeIndex
                            onActivated: index => root.page.SkyvaultSearchTypeIndex = index
                        }
                    }
                    ComboBox {
                        objectName: ["ComboboxLibrarySearchType", "ComboboxCommonrySearchType",
                                     "ComboboxWorkspaceSearchType", "", ""][tab.modelData.tag - 1]
                        visible: tab.modelData.tag <= 3
                        Layout.preferredWidth: 220
                        model: root.page.LibrarySearchTypeNames
                        currentIndex: [root.page.LibrarySearchTypeIndex, root.page.CommonrySearchTypeIndex,
                                       root.page.WorkspaceSearchTypeIndex, 0, 0][tab.modelData.tag - 1]
                        onActivated: index => {
                            if (tab.modelData.tag === 1)
                                root.page.LibrarySearchTypeIndex = index
                            else if (tab.modelData.tag === 2)
                                root.page.CommonrySearchTypeIndex = index
                            else if (tab.modelData.tag === 3)
                                root.page.WorkspaceSearchTypeIndex = index
                        }
                    }
                    ResultGrid {
                        gridName: ["gridviewLibrarySearchResults", "gridviewCommonrySearchResults", "gridviewWorkspaceSearchResults",
                                   "gridviewSkyvSearchResults", "gridviewLocalStorageSearchResults"][tab.modelData.tag - 1]
                        model: [root.page.SelectedLibrarySearchResults, root.page.CommonrySearchResults,
                                root.page.WorkspaceSearchResults, root.page.SkyvSearchResults,
                                root.page.LocalStorageSearchResults][tab.modelData.tag - 1]
                        empty: [root.page.EmptySelectedLibrarySearchResults, root.page.EmptyCommonrySearchResults,
                                root.page.EmptyWorkspaceSearchResults, root.page.EmptySkyvSearchResults,
                                root.page.EmptyLocalStorageSearchResults][tab.modelData.tag - 1]
                        busy: [root.page.BusyCountLibrary, root.page.BusyCountCommonry, root.page.BusyCountWorkspace,
                               root.page.BusyCountSkyvault, root.page.BusyCountLocalStorage][tab.modelData.tag - 1]
                        captions: tab.modelData.tag === 4 && root.page.SkyvaultSearchTypeIndex === 2
                        onClicked: item => {
                            const tag = tab.modelData.tag
                            if (tag === 1) root.page.gridviewLibrarySearchResults_ItemClick(item)
                            else if (tag === 2) root.page.gridviewCommonrySearchResults_ItemClick(item)
                            else if (tag === 3) root.page.gridviewWorkspaceSearchResults_ItemClick(item)
                            else if (tag === 4) root.page.gridviewSkyvSearchResults_ItemClick(item)
                            else root.page.gridviewLocalStorageSearchResults_ItemClick(item)
                        }
                    }
                }
            }
        }
    }
}

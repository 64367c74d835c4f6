import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The search page: one tab per kind of collection the user may search, each with its
// choosers and its results (grid, empty-result text, progress ring). The page holds every
// selection; the view shows them and reports the user's choices. Tabs the user may not search
// are not in the page's tab list and are not shown. The page gives each grid its items panel
// and item templates for the window's width.
Rectangle {
    id: root
    objectName: "rootGrid"
    required property SearchPage page
    color: "#ffffff"

    Component.onCompleted: root.page.rootGrid_Loaded()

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
            Label {
                objectName: "textblockSearchTerm"
                Layout.fillWidth: true
                text: qsTr("Results for \u201c%1\u201d").arg(root.page.SearchTerm)
                textFormat: Text.PlainText
                font.pixelSize: 20
                elide: Text.ElideRight
            }
        }

        TabBar {
            objectName: "pivotSearchResults"
            Layout.fillWidth: true
            currentIndex: root.page.SelectedSearchTabTag - 1
            TabButton {
                objectName: "pivotitemLibraries"
                text: qsTr("Libraries")
                visible: (root.page.SearchTabMask & 2) !== 0
                width: visible ? implicitWidth : 0
                enabled: true
                onClicked: root.page.SelectSearchTabByTag(1)
            }
            TabButton {
                objectName: "pivotitemCommonry"
                text: qsTr("Commonry")
                visible: (root.page.SearchTabMask & 4) !== 0
                width: visible ? implicitWidth : 0
                enabled: root.page.HasCommonryTab
                onClicked: root.page.SelectSearchTabByTag(2)
            }
            TabButton {
                objectName: "pivotitemWorkspace"
                text: qsTr("Workspace")
                visible: (root.page.SearchTabMask & 8) !== 0
                width: visible ? implicitWidth : 0
                enabled: root.page.HasWorkspaceTab
                onClicked: root.page.SelectSearchTabByTag(3)
            }
            TabButton {
                objectName: "pivotitemSkyv"
                text: qsTr("TV")
                visible: (root.page.SearchTabMask & 16) !== 0
                width: visible ? implicitWidth : 0
                enabled: root.page.HasSkyvaultTab
                onClicked: root.page.SelectSearchTabByTag(4)
            }
            TabButton {
                objectName: "pivotitemLocalStorage"
                text: qsTr("Offline videos")
                visible: (root.page.SearchTabMask & 32) !== 0
                width: visible ? implicitWidth : 0
                enabled: root.page.HasLocalStorageTab
                onClicked: root.page.SelectSearchTabByTag(5)
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.page.SelectedSearchTabTag - 1

            ColumnLayout {
                spacing: 6
                RowLayout {
                    objectName: "gridLibrary"
                    ComboBox {
                        objectName: "comboboxLibraries"
                        Layout.preferredWidth: 260
                        model: root.page.LibraryNames
                        currentIndex: root.page.SelectedLibraryIndex
                        onActivated: (index) => root.page.SelectedLibraryIndex = index
                    }
                }
                RowLayout {
                    objectName: "gridSearchType"
                    ComboBox {
                        objectName: "ComboboxLibrarySearchType"
                        Layout.preferredWidth: 220
                        model: root.page.LibrarySearchTypeNames
                        currentIndex: root.page.LibrarySearchTypeIndex
                        onActivated: (index) => root.page.LibrarySearchTypeIndex = index
                    }
                }
                SearchResultsView {
                    gridName: "gridviewLibrarySearchResults"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: root.page.SelectedLibrarySearchResults
                    empty: root.page.EmptySelectedLibrarySearchResults
                    busy: root.page.BusyCountLibrary
                    onGridLoaded: (grid) => root.page.gridviewSearchResults_Loaded(grid)
                    onGridWidthChanged: (grid, width) => root.page.gridviewSearchResults_SizeChanged(grid, width)
                    onItemClick: (item) => root.page.gridviewLibrarySearchResults_ItemClick(item)
                }
            }
            ColumnLayout {
                spacing: 6
                ComboBox {
                    objectName: "ComboboxCommonrySearchType"
                    Layout.preferredWidth: 220
                    model: root.page.LibrarySearchTypeNames
                    currentIndex: root.page.CommonrySearchTypeIndex
                    onActivated: (index) => root.page.CommonrySearchTypeIndex = index
                }
                SearchResultsView {
                    gridName: "gridviewCommonrySearchResults"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: root.page.CommonrySearchResults
                    empty: root.page.EmptyCommonrySearchResults
                    busy: root.page.BusyCountCommonry
                    onGridLoaded: (grid) => root.page.gridviewSearchResults_Loaded(grid)
                    onGridWidthChanged: (grid, width) => root.page.gridviewSearchResults_SizeChanged(grid, width)
                    onItemClick: (item) => root.page.gridviewCommonrySearchResults_ItemClick(item)
                }
            }
            ColumnLayout {
                spacing: 6
                ComboBox {
                    objectName: "ComboboxWorkspaceSearchType"
                    Layout.preferredWidth: 220
                    model: root.page.LibrarySearchTypeNames
                    currentIndex: root.page.WorkspaceSearchTypeIndex
                    onActivated: (index) => root.page.WorkspaceSearchTypeIndex = index
                }
                SearchResultsView {
                    gridName: "gridviewWorkspaceSearchResults"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: root.page.WorkspaceSearchResults
                    empty: root.page.EmptyWorkspaceSearchResults
                    busy: root.page.BusyCountWorkspace
                    onGridLoaded: (grid) => root.page.gridviewSearchResults_Loaded(grid)
                    onGridWidthChanged: (grid, width) => root.page.gridviewSearchResults_SizeChanged(grid, width)
                    onItemClick: (item) => root.page.gridviewWorkspaceSearchResults_ItemClick(item)
                }
            }
            ColumnLayout {
                spacing: 6
                RowLayout {
                    RowLayout {
                        objectName: "stackpanelSkyvRegions"
                        ComboBox {
                            objectName: "comboboxRegions"
                            Layout.preferredWidth: 200
                            model: root.page.SkyvaultRegionNames
                            currentIndex: root.page.SelectedSkyvaultRegionIndex
                            onActivated: (index) => root.page.SelectedSkyvaultRegionIndex = index
                        }
                    }
                    RowLayout {
                        objectName: "stackpanelSkyvFilterBy"
                        ComboBox {
                            objectName: "ComboboxSkyvaultSearchType"
                            Layout.preferredWidth: 220
                            model: root.page.SkyvaultSearchTypeNames
                            currentIndex: root.page.SkyvaultSearchTypeIndex
                            onActivated: (index) => root.page.SkyvaultSearchTypeIndex = index
                        }
                    }
                }
                SearchResultsView {
                    gridName: "gridviewSkyvSearchResults"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: root.page.SkyvSearchResults
                    empty: root.page.EmptySkyvSearchResults
                    busy: root.page.BusyCountSkyvault
                    onGridLoaded: (grid) => root.page.gridviewSearchResults_Loaded(grid)
                    onGridWidthChanged: (grid, width) => root.page.gridviewSearchResults_SizeChanged(grid, width)
                    onItemClick: (item) => root.page.gridviewSkyvSearchResults_ItemClick(item)
                }
            }
            SearchResultsView {
                gridName: "gridviewLocalStorageSearchResults"
                model: root.page.LocalStorageSearchResults
                empty: root.page.EmptyLocalStorageSearchResults
                busy: root.page.BusyCountLocalStorage
                onGridLoaded: (grid) => root.page.gridviewSearchResults_Loaded(grid)
                onGridWidthChanged: (grid, width) => root.page.gridviewSearchResults_SizeChanged(grid, width)
                onItemClick: (item) => root.page.gridviewLocalStorageSearchResults_ItemClick(item)
            }
        }
    }
}

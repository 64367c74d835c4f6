import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The search page: one tab per kind of collection the user may search, each with its
// choosers, its grid of hits, its empty-result text and its progress ring. The page holds
// every selection; the view shows them and reports the user's choices. The page gives each
// grid its items panel and item templates for the window's width.
Rectangle {
    id: root
    objectName: "rootGrid"
    required property SearchPage page
    color: "#ffffff"

    readonly property var gridNames: ["gridviewLibrarySearchResults", "gridviewCommonrySearchResults",
        "gridviewWorkspaceSearchResults", "gridviewSkyvSearchResults", "gridviewLocalStorageSearchResults"]
    readonly property var tabTitles: [qsTr("Libraries"), qsTr("Commonry"), qsTr("Workspace"), qsTr("TV"),
        qsTr("Offline videos")]
    readonly property var typeChooserNames: ["ComboboxLibrarySearchType", "ComboboxCommonrySearchType",
        "ComboboxWorkspaceSearchType"]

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
            currentIndex: root.page.SelectedSearchTab
            Repeater {
                model: root.page.SearchTabs
                TabButton {
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    text: root.tabTitles[modelData.tag - 1]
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
                    readonly property int tag: modelData.tag
                    spacing: 6

                    RowLayout {
                        objectName: tab.tag === 1 ? "gridLibrary" : ""
                        visible: tab.tag === 1
                        ComboBox {
                            objectName: "comboboxLibraries"
                            Layout.preferredWidth: 260
                            model: root.page.LibraryNames
                            currentIndex: root.page.SelectedLibraryIndex
                            onActivated: index => root.page.SelectedLibraryIndex = index
                        }
                    }
                    RowLayout {
                        objectName: tab.tag <= 3 ? "gridSearchType" : ""
                        visible: tab.tag <= 3
                        ComboBox {
                            objectName: tab.tag <= 3 ? root.typeChooserNames[tab.tag - 1] : ""
                            Layout.preferredWidth: 220
                            model: root.page.LibrarySearchTypeNames
                            currentIndex: tab.tag === 1 ? root.page.LibrarySearchTypeIndex
                                        : tab.tag === 2 ? root.page.CommonrySearchTypeIndex
                                                        : root.page.WorkspaceSearchTypeIndex
                            onActivated: index => {
                                if (tab.tag === 1)
                                    root.page.LibrarySearchTypeIndex = index;
                                else if (tab.tag === 2)
                                    root.page.CommonrySearchTypeIndex = index;
                                else
                                    root.page.WorkspaceSearchTypeIndex = index;
                            }
                        }
                    }
                    RowLayout {
                        visible: tab.tag === 4
                        RowLayout {
                            objectName: tab.tag === 4 ? "stackpanelSkyvRegions" : ""
                            ComboBox {
                                objectName: "comboboxRegions"
                                Layout.preferredWidth: 200
                                model: root.page.SkyvaultRegionNames
                                currentIndex: root.page.SelectedSkyvaultRegionIndex
                                onActivated: index => root.page.SelectedSkyvaultRegionIndex = index
                            }
                        }
                        RowLayout {
                            objectName: tab.tag === 4 ? "stackpanelSkyvFilterBy" : ""
                            ComboBox {
                                objectName: "ComboboxSkyvaultSearchType"
                                Layout.preferredWidth: 220
                                model: root.page.SkyvaultSearchTypeNames
                                currentIndex: root.page.SkyvaultSearchTypeIndex
                                onActivated: index => root.page.SkyvaultSearchTypeIndex = index
                            }
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        readonly property bool empty: [root.page.EmptySelectedLibrarySearchResults,
                            root.page.EmptyCommonrySearchResults, root.page.EmptyWorkspaceSearchResults,
                            root.page.EmptySkyvSearchResults, root.page.EmptyLocalStorageSearchResults][tab.tag - 1]
                        readonly property int busy: [root.page.BusyCountLibrary, root.page.BusyCountCommonry,
                            root.page.BusyCountWorkspace, root.page.BusyCountSkyvault,
                            root.page.BusyCountLocalStorage][tab.tag - 1]
                        id: results

                        CategoryOrVideoGridView {
                            id: grid
                            objectName: root.gridNames[tab.tag - 1]
                            anchors.fill: parent
                            visible: Converters.converterInvertedBoolToVisibility(results.empty) === true
                            model: [root.page.SelectedLibrarySearchResults, root.page.CommonrySearchResults,
                                root.page.WorkspaceSearchResults, root.page.SkyvSearchResults,
                                root.page.LocalStorageSearchResults][tab.tag - 1]
                            onWidthChanged: root.page.gridviewSearchResults_SizeChanged(grid, grid.width)
                            onItemClick: item => {
                                if (tab.tag === 1)
                                    root.page.gridviewLibrarySearchResults_ItemClick(item);
                                else if (tab.tag === 2)
                                    root.page.gridviewCommonrySearchResults_ItemClick(item);
                                else if (tab.tag === 3)
                                    root.page.gridviewWorkspaceSearchResults_ItemClick(item);
                                else if (tab.tag === 4)
                                    root.page.gridviewSkyvSearchResults_ItemClick(item);
                                else
                                    root.page.gridviewLocalStorageSearchResults_ItemClick(item);
                            }
                        }
                        Label {
                            anchors.centerIn: parent
                            visible: Converters.converterBoolToVisibility(results.empty) === true
                            text: qsTr("No videos were found for this search.")
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            running: Converters.converterCountToBool(results.busy) === true
                            visible: Converters.converterCountToVisibility(results.busy) === true
                        }
                    }
                }
            }
        }
    }
}

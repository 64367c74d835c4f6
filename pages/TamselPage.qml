import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Pemberlux.Platform
import Pemberlux.Pages
import Pemberlux.Components

// The curriculum browser: the region's description, then three tabs: recently added videos,
// the learning areas' load (with Retry), and the cascade with the search and its results.
// Narrow windows show the results as the second page of pivotVirtualTamselSearch. The grids'
// tiles are the page's own templates; a run shows our searching video (a busy indicator where
// it does not play).
Rectangle {
    id: root
    objectName: "gridRoot"
    required property TamselPage page
    readonly property bool narrow: root.page.WindowWidthState === "Narrow"
    readonly property Component searchResultsItemTemplate:
        root.page.SearchResultsItemTemplate === "CurriculumItemTemplate_Narrow" ? curriculumItemTemplateNarrow
                                                                               : curriculumItemTemplate
    color: "white"

    Component.onCompleted: root.page.GridRoot_Loaded()

    // A curriculum video: its title, its curriculum codes (its series when it has none), its
    // thumbnail and, when the list offers commands, the more button.
    component CurriculumTile: ItemTile {
        id: curriculumTile
        required property var item
        anchors.fill: parent
        title: curriculumTile.item ? curriculumTile.item.Title : ""
        subtitle: !curriculumTile.item ? ""
                  : curriculumTile.item.CurriculumCodes.length > 0 ? curriculumTile.item.CurriculumCodes.join("  ")
                  : curriculumTile.item.Series
        thumbnail: curriculumTile.item ? Converters.converterWebAddressToImageSource(curriculumTile.item.ThumbUrl) : ""
        hasMoreButton: curriculumTile.item ? curriculumTile.item.HasMoreButton : false
        onMoreClicked: (button) => videoCommandsMenu.createObject(button, { item: curriculumTile.item }).popup()
    }
    Component {
        id: videoCommandsMenu
        VideoCommandsMenu {}
    }
    // The page's item templates ("CurriculumItemTemplate", "CurriculumItemTemplate_Narrow").
    Component {
        id: curriculumItemTemplate
        CurriculumTile {}
    }
    Component {
        id: curriculumItemTemplateNarrow
        CurriculumTile { narrow: true }
    }

    RowLayout {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 8
        Button {
            objectName: "buttonBack"
            text: qsTr("Back")
            visible: Converters.converterBoolToVisibility(root.page.CanGoBack) === true
            onClicked: root.page.buttonBack_Click()
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.page.TamselDescriptionRegionSpecific
            font.pixelSize: 18
            elide: Text.ElideRight
        }
    }

    TabBar {
        id: tabsTamselContents
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        currentIndex: root.page.PageIndex
        TabButton { text: qsTr("Recently added"); onClicked: root.page.PageIndex = 0 }
        TabButton { text: qsTr("Learning areas"); onClicked: root.page.PageIndex = 1 }
        TabButton { text: qsTr("Curriculum"); onClicked: root.page.PageIndex = 2 }
    }

    SwipeView {
        id: pivotTamselContents
        objectName: "pivotTamselContents"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: tabsTamselContents.bottom }
        clip: true
        interactive: false
        currentIndex: root.page.PageIndex
        Component.onCompleted: root.page.pivotTamselContents_SelectionChanged()

        CategoryOrVideoGridView {
            id: gridviewRecentlyAdded
            objectName: "gridviewRecentlyAdded"
            onWidthChanged: root.page.gridviewVideos_SizeChanged(this, width)
            model: root.page.RecentlyAddedVideosModel
            itemTemplate: curriculumItemTemplate
            Component.onCompleted: {
                root.page.gridviewVideos_Loaded(this);
                root.page.gridviewVideos_SizeChanged(this, width);
            }
            onItemClick: (item) => root.page.gridviewVideos_ItemClick(item)
        }

        Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: root.page.PageIndex === 1
            }
            Button {
                objectName: "buttonRetry"
                anchors { horizontalCenter: parent.horizontalCenter; top: parent.verticalCenter; topMargin: 48 }
                text: qsTr("Retry")
                onClicked: root.page.buttonRetry_Click()
            }
        }

        Item {
            id: gridTamselSearchRoot
            objectName: "gridTamselSearchRoot"

            TabBar {
                id: tabsVirtualTamselSearch
                anchors { left: parent.left; right: parent.right; top: parent.top }
                visible: root.narrow
                height: visible ? implicitHeight : 0
                currentIndex: root.page.pivotVirtualTamselSearchSelectedIndex
                TabButton { text: qsTr("Choose"); onClicked: root.page.pivotVirtualTamselSearchSelectedIndex = 0 }
                TabButton { text: qsTr("Results"); onClicked: root.page.pivotVirtualTamselSearchSelectedIndex = 1 }
            }

            SwipeView {
                id: pivotVirtualTamselSearch
                objectName: "pivotVirtualTamselSearch"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: tabsVirtualTamselSearch.bottom }
                interactive: false
                clip: true
                currentIndex: root.page.pivotVirtualTamselSearchSelectedIndex

                RowLayout {
                    spacing: 8
                    ColumnLayout {
                        Layout.preferredWidth: root.narrow ? -1 : 280
                        Layout.fillWidth: root.narrow
                        Layout.fillHeight: true
                        Layout.margins: 8
                        ComboBox {
                            objectName: "comboboxSubjects"
                            Layout.fillWidth: true
                            model: root.page.SubjectNames
                            currentIndex: root.page.SelectedSubjectIndex
                            // A new model makes the box show its first entry: it shows the page's choice again.
                            onCountChanged: currentIndex = Qt.binding(() => root.page.SelectedSubjectIndex)
                            // The page's choice, also while the box, given a new list, has put itself on its first entry.
                            displayText: root.page.SelectedSubjectIndex < 0 ? qsTr("Subject") : root.page.SubjectNames[root.page.SelectedSubjectIndex]
                            onActivated: (index) => root.page.comboboxSubjects_Select(index)
                        }
                        ComboBox {
                            objectName: "comboboxYears"
                            Layout.fillWidth: true
                            enabled: root.page.IsYearsComboBoxEnabled
                            model: root.page.YearNames
                            currentIndex: root.page.SelectedYearIndex
                            // A new model makes the box show its first entry: it shows the page's choice again.
                            onCountChanged: currentIndex = Qt.binding(() => root.page.SelectedYearIndex)
                            // The page's choice, also while the box, given a new list, has put itself on its first entry.
                            displayText: root.page.SelectedYearIndex < 0 ? qsTr("Year") : root.page.YearNames[root.page.SelectedYearIndex]
                            onActivated: (index) => root.page.comboboxYears_Select(index)
                        }
                        ComboBox {
                            objectName: "comboboxStrands"
                            Layout.fillWidth: true
                            enabled: root.page.IsStrandsComboBoxEnabled
                            model: root.page.StrandNames
                            currentIndex: root.page.SelectedStrandIndex
                            // A new model makes the box show its first entry: it shows the page's choice again.
                            onCountChanged: currentIndex = Qt.binding(() => root.page.SelectedStrandIndex)
                            // The page's choice, also while the box, given a new list, has put itself on its first entry.
                            displayText: root.page.SelectedStrandIndex < 0 ? qsTr("Strand") : root.page.StrandNames[root.page.SelectedStrandIndex]
                            onActivated: (index) => root.page.comboboxStrands_Select(index)
                        }
                        ComboBox {
                            objectName: "comboboxSubStrands"
                            Layout.fillWidth: true
                            enabled: root.page.IsSubStrandsComboBoxEnabled
                            model: root.page.SubStrandNames
                            currentIndex: root.page.SelectedSubStrandIndex
                            // A new model makes the box show its first entry: it shows the page's choice again.
                            onCountChanged: currentIndex = Qt.binding(() => root.page.SelectedSubStrandIndex)
                            // The page's choice, also while the box, given a new list, has put itself on its first entry.
                            displayText: root.page.SelectedSubStrandIndex < 0 ? qsTr("Sub-strand") : root.page.SubStrandNames[root.page.SelectedSubStrandIndex]
                            onActivated: (index) => root.page.comboboxSubStrands_Select(index)
                        }
                        Button {
                            objectName: "buttonSearch"
                            text: qsTr("Search")
                            enabled: root.page.IsSearchButtonEnabled
                            onClicked: root.page.buttonSearch_Click()
                        }
                        Item { Layout.fillHeight: true }
                    }
                    Item {
                        id: gridVirtualTamselSearchResults
                        objectName: "gridVirtualTamselSearchResults"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }
                }

                Item {
                    id: gridVirtualTamselInfo
                    objectName: "gridVirtualTamselInfo"
                }
            }
        }
    }

    // Wide: beside the choices; narrow: the second page of pivotVirtualTamselSearch.
    Item {
        parent: root.narrow ? gridVirtualTamselInfo : gridVirtualTamselSearchResults
        anchors.fill: parent

        Item {
            objectName: "gridSearchResults"
            anchors.fill: parent

            // Made when the page first looks it up (the curriculum tab in the wide layout).
            Loader {
                objectName: "gridTamselInfo"
                anchors.centerIn: parent
                active: false
                visible: !root.page.IsContentReady
                sourceComponent: Label {
                    text: qsTr("Choose a subject and a year, then search.")
                    color: "#5a5a5a"
                }
            }

            ColumnLayout {
                anchors.fill: parent
                visible: root.page.IsContentReady

                // Shown during a run: our searching video, or a busy indicator where it does not play.
                RowLayout {
                    id: panelSearching
                    objectName: "panelSearching"
                    readonly property MediaElement element: root.page.mediaelementTamselSearchingVideo
                    readonly property bool playing: panelSearching.element !== null && panelSearching.element.hasFrame
                                                    && !panelSearching.element.isFailed
                    visible: root.page.BusyCountSearch > 0
                    Layout.fillWidth: true
                    onVisibleChanged: {
                        if (panelSearching.element === null)
                            return;
                        if (panelSearching.visible)
                            panelSearching.element.Play();
                        else
                            panelSearching.element.Stop();
                    }
                    Item {
                        Layout.preferredWidth: 96
                        Layout.preferredHeight: 54
                        VideoOutput {
                            id: mediaelementTamselSearchingVideo
                            objectName: "mediaelementTamselSearchingVideo"
                            anchors.fill: parent
                            visible: panelSearching.playing
                            Component.onCompleted: {
                                if (panelSearching.element !== null)
                                    panelSearching.element.SetViewSink(mediaelementTamselSearchingVideo.videoSink);
                            }
                            Component.onDestruction: {
                                if (panelSearching.element !== null)
                                    panelSearching.element.SetViewSink(null);
                            }
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: !panelSearching.playing
                            running: panelSearching.visible && !panelSearching.playing
                        }
                    }
                    Label { text: qsTr("Searching…") }
                }

                Label {
                    visible: root.page.BusyCountSearch === 0 && root.page.HasNoSearchResults
                    text: qsTr("No videos match this choice.")
                }

                TabBar {
                    id: tabsSearchResults
                    objectName: "pivotSearchResults"
                    Layout.fillWidth: true
                    visible: !root.page.HasNoSearchResults
                    enabled: !root.page.HasNoTabHeaders
                    currentIndex: root.page.pivotSearchResultsSelectedIndex
                    // The tabs' header, laid out again a moment after each width change.
                    Component.onCompleted: tabsSearchResults.contentItem.objectName = "HeaderClipper"
                    TabButton {
                        text: qsTr("Libraries (%1)").arg(root.page.LibrariesSearchCount)
                        onClicked: root.page.pivotSearchResultsSelectedIndex = 0
                    }
                    TabButton {
                        text: qsTr("Commonry (%1)").arg(root.page.CommonrySearchCount)
                        onClicked: root.page.pivotSearchResultsSelectedIndex = 1
                    }
                }

                StackLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: !root.page.HasNoSearchResults
                    currentIndex: root.page.pivotSearchResultsSelectedIndex

                    ColumnLayout {
                        Label {
                            visible: root.page.EmptyAllLibrarySearchResults
                            text: qsTr("None of your libraries has videos for this choice.")
                        }
                        ComboBox {
                            objectName: "comboboxLibraries"
                            Layout.fillWidth: true
                            visible: !root.page.EmptyAllLibrarySearchResults
                            model: root.page.SearchLibraryNames
                            currentIndex: root.page.SelectedSearchLibraryIndex
                            // A new model makes the box show its first entry: it shows the page's choice again.
                            onCountChanged: currentIndex = Qt.binding(() => root.page.SelectedSearchLibraryIndex)
                            onActivated: (index) => root.page.comboboxLibraries_Select(index)
                        }
                        Label {
                            visible: root.page.EmptySelectedLibrarySearchResults
                            text: qsTr("This library has no videos for this choice.")
                        }
                        CategoryOrVideoGridView {
                            objectName: "gridviewSelectedLibrarySearchVideos"
                            onWidthChanged: root.page.gridviewVideos_SizeChanged(this, width)
                            Component.onCompleted: { root.page.gridviewVideos_Loaded(this); root.page.gridviewVideos_SizeChanged(this, width) }
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: !root.page.EmptySelectedLibrarySearchResults
                            model: root.page.SelectedLibrarySearchResultsModel
                            itemTemplate: root.searchResultsItemTemplate
                            onItemClick: (item) => root.page.gridviewVideos_ItemClick(item)
                        }
                    }
                    ColumnLayout {
                        Label {
                            visible: root.page.EmptyCommonrySearchResults
                            text: qsTr("The Commonry has no videos for this choice.")
                        }
                        CategoryOrVideoGridView {
                            objectName: "gridviewCommonrySearchVideos"
                            onWidthChanged: root.page.gridviewVideos_SizeChanged(this, width)
                            Component.onCompleted: { root.page.gridviewVideos_Loaded(this); root.page.gridviewVideos_SizeChanged(this, width) }
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: !root.page.EmptyCommonrySearchResults
                            model: root.page.CommonrySearchResultsModel
                            itemTemplate: root.searchResultsItemTemplate
                            onItemClick: (item) => root.page.gridviewVideos_ItemClick(item)
                        }
                    }
                }
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: Converters.converterCountToBool(root.page.BusyCount) === true
                    visible: running
                }
            }
        }
    }
}

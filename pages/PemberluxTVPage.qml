pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The television catalogue: featured programmes, topics, subjects and curators. The three
// list tabs have two inner pages: the list, and the chosen item's programmes.
Rectangle {
    id: root

    required property PemberluxTVPage page
    readonly property bool narrow: root.page.ProgrammesItemTemplate === "PemberluxTVItemTemplate_Narrow"

    objectName: "rootGrid"
    color: "#f4f6f8"
    Component.onCompleted: root.page.rootGrid_Loaded()

    // A programme's tile, wide or narrow.
    component ProgrammeTile: Rectangle {
        id: tile

        required property var item
        required property int index

        readonly property GridView grid: tile.GridView.view as GridView

        width: tile.grid ? tile.grid.cellWidth - 8 : 160
        height: tile.grid ? tile.grid.cellHeight - 8 : 200
        color: tileArea.containsMouse ? "#e4ebf2" : "white"
        border.color: "#d6d6d6"

        Column {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 4

            Label {
                width: parent.width
                text: tile.item.Title
                textFormat: Text.PlainText
                font.bold: true
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 3
            }
            Label {
                width: parent.width
                text: tile.item.ChannelName
                textFormat: Text.PlainText
                color: "#5a5a5a"
                elide: Text.ElideRight
            }
            Label {
                width: parent.width
                visible: !root.narrow
                text: tile.item.Description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 4
                color: "#3e4c59"
            }
        }
        MouseArea {
            id: tileArea

            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    commands.popup();
                else
                    root.page.gridviewProgrammes_ItemClick(tile.item);
            }
        }
        Menu {
            id: commands

            MenuItem {
                text: "Share"
                onTriggered: tile.item.ShareCommand.Execute(tile.item)
            }
            MenuItem {
                objectName: "menuAddToWorkspace"
                text: "Add to Workspace"
                onTriggered: tile.item.AddToWorkspaceCommand.Execute(tile.item)
            }
            MenuItem {
                text: "Download"
                onTriggered: tile.item.DownloadCommand.Execute(tile.item)
            }
        }
    }

    // A grid of programmes that asks for more as it scrolls to its end.
    component ProgrammesGrid: GridView {
        id: grid

        signal widthReported(real newWidth)

        clip: true
        cellWidth: root.narrow ? width : Math.max(160, width / Math.max(1, Math.floor(width / 200)))
        cellHeight: root.narrow ? 96 : cellWidth * 1.25
        // Wrapped: Qt 6.4 does not make a component of an inline component's object here.
        delegate: Component {
            ProgrammeTile {}
        }
        onWidthChanged: grid.widthReported(grid.width)
        ScrollBar.vertical: ScrollBar {}
    }

    // A list of topics or subjects.
    component NamedList: ListView {
        id: list

        signal chosen(int index)

        clip: true
        delegate: ItemDelegate {
            id: entry

            required property var item
            required property int index

            width: ListView.view.width
            contentItem: Column {
                spacing: 2

                Label {
                    text: entry.item.Name
                    textFormat: Text.PlainText
                    font.bold: true
                }
                Label {
                    width: parent.width
                    visible: entry.item.Description.length > 0
                    text: entry.item.Description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#5a5a5a"
                }
            }
            onClicked: list.chosen(entry.index)
        }
        ScrollBar.vertical: ScrollBar {}
    }

    // The head of a chosen item's page: its back button and name.
    component ChosenHeader: RowLayout {
        id: header

        property string name
        property string description
        // The back button's name (buttonBackToTopics and its two siblings).
        property alias backButtonName: backButton.objectName
        signal back

        Layout.fillWidth: true
        spacing: 8

        Button {
            id: backButton

            text: "\u2190"
            onClicked: header.back()
        }
        ColumnLayout {
            Layout.fillWidth: true

            Label {
                text: header.name
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 18
            }
            Label {
                Layout.fillWidth: true
                visible: header.description.length > 0
                text: header.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }
    }

    component EmptyNotice: Label {
        text: "There are no programmes here yet."
        textFormat: Text.PlainText
        color: "#5a5a5a"
    }

    // The progress ring of one busy counter.
    component BusyRing: BusyIndicator {
        property int count

        anchors.centerIn: parent
        running: Converters.converterCountToBool(count) === true
        visible: Converters.converterCountToVisibility(count) === true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        TabBar {
            id: tabs

            objectName: "pivotContents"
            Layout.fillWidth: true
            currentIndex: root.page.selectedTabIndex
            // Only a change by the user goes back: the page notifies every write.
            onCurrentIndexChanged: {
                if (currentIndex !== root.page.selectedTabIndex)
                    root.page.selectedTabIndex = currentIndex;
            }

            TabButton { text: "Featured" }
            TabButton { text: "Topics" }
            TabButton { text: "Subjects" }
            TabButton { text: "Curators" }
        }

        SwipeView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            interactive: false
            // Follows the tabs; it does not swipe on its own.
            currentIndex: Math.max(0, tabs.currentIndex)

            Item {
                objectName: "pivotitemFeatured"

                ProgrammesGrid {
                    objectName: "gridviewFeatured"
                    anchors.fill: parent
                    model: root.page.FeaturedItems
                    onWidthReported: newWidth => root.page.gridviewFeatured_SizeChanged(this, newWidth)
                }
            }

            StackLayout {
                objectName: "pivotByTopics"
                currentIndex: root.page.pivotByTopicsSelectedIndex

                NamedList {
                    objectName: "listviewByTopics"
                    model: root.page.ByTopics
                    onChosen: index => root.page.listviewByTopics_ItemClick(index)
                }
                ColumnLayout {
                    ChosenHeader {
                        backButtonName: "buttonBackToTopics"
                        name: root.page.SelectedTopic ? root.page.SelectedTopic.Name : ""
                        description: root.page.SelectedTopic ? root.page.SelectedTopic.Description : ""
                        onBack: root.page.buttonBackToTopics_Click()
                    }
                    EmptyNotice { visible: root.page.EmptySelectedTopicVideos }
                    ProgrammesGrid {
                        objectName: "gridviewSelectedTopicVideos"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: !root.page.EmptySelectedTopicVideos
                        model: root.page.SelectedTopicVideos
                        onWidthReported: newWidth => root.page.gridviewSelectedTopicVideos_SizeChanged(this, newWidth)
                    }
                }
            }

            StackLayout {
                objectName: "pivotBySubjects"
                currentIndex: root.page.pivotBySubjectsSelectedIndex

                NamedList {
                    objectName: "listviewBySubjects"
                    model: root.page.BySubjects
                    onChosen: index => root.page.listviewBySubjects_ItemClick(index)
                }
                ColumnLayout {
                    ChosenHeader {
                        backButtonName: "buttonBackToSubjects"
                        name: root.page.SelectedSubject ? root.page.SelectedSubject.Name : ""
                        description: root.page.SelectedSubject ? root.page.SelectedSubject.Description : ""
                        onBack: root.page.buttonBackToSubjects_Click()
                    }
                    EmptyNotice { visible: root.page.EmptySelectedSubjectVideos }
                    ProgrammesGrid {
                        objectName: "gridviewSelectedSubjectVideos"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: !root.page.EmptySelectedSubjectVideos
                        model: root.page.SelectedSubjectVideos
                        onWidthReported: newWidth => root.page.gridviewSelectedSubjectVideos_SizeChanged(this, newWidth)
                    }
                }
            }

            StackLayout {
                objectName: "pivotByCurators"
                currentIndex: root.page.pivotByCuratorsSelectedIndex

                ListView {
                    id: curators

                    objectName: "listviewByCurators"
                    clip: true
                    model: root.page.ByCurators
                    delegate: ItemDelegate {
                        id: curator

                        required property var item
                        required property int index

                        width: ListView.view.width
                        text: curator.item.FirstName + " " + curator.item.LastName
                        onClicked: root.page.listviewByCurators_ItemClick(curator.index)
                    }
                }
                ColumnLayout {
                    ChosenHeader {
                        backButtonName: "buttonBackToCurators"
                        name: root.page.SelectedCurator ? root.page.SelectedCurator.FirstName : ""
                        onBack: root.page.buttonBackToCurators_Click()
                    }
                    TextEdit {
                        objectName: "richtextblockBio"
                        Layout.fillWidth: true
                        readOnly: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        visible: root.page.SelectedCurator ? root.page.SelectedCurator.Bio.length > 0 : false
                        RichTextBlockDirectHTMLExtension.html: root.page.SelectedCurator ? root.page.SelectedCurator.Bio : ""
                    }
                    EmptyNotice { visible: root.page.EmptySelectedCuratorVideos }
                    ProgrammesGrid {
                        objectName: "gridviewSelectedCuratorVideos"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: !root.page.EmptySelectedCuratorVideos
                        model: root.page.SelectedCuratorVideos
                        onWidthReported: newWidth => root.page.gridviewSelectedCuratorVideos_SizeChanged(this, newWidth)
                    }
                }
            }
        }
    }

    // Each tab's ring over its content (tabs 0 to 3: featured, topics, subjects, curators), and
    // the workspace's over everything.
    Item {
        anchors.fill: parent
        anchors.topMargin: 48

        Item {
            anchors.fill: parent
            visible: tabs.currentIndex === 0

            BusyRing {
                objectName: "progressringFeatured"
                count: root.page.BusyCountFeatured
            }
        }
        Item {
            anchors.fill: parent
            visible: tabs.currentIndex === 1

            BusyRing {
                objectName: "progressringTopics"
                count: root.page.BusyCountTopics
            }
        }
        Item {
            anchors.fill: parent
            visible: tabs.currentIndex === 2

            BusyRing {
                objectName: "progressringSubjects"
                count: root.page.BusyCountSubjects
            }
        }
        Item {
            anchors.fill: parent
            visible: tabs.currentIndex === 3

            BusyRing {
                objectName: "progressringCurators"
                count: root.page.BusyCountCurators
            }
        }
        BusyRing {
            objectName: "progressring"
            count: root.page.BusyCount
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// Recorded television: the region choice (page 0) and the browsing page (page 1) with the
// most popular programmes, the channels with one channel's days, and the titles by letter.
Rectangle {
    id: root

    required property SkyvaultPage page

    objectName: "rootGrid"
    color: "#f4f6f8"
    Component.onCompleted: root.page.rootGrid_Loaded()

    // A programme's tile of the most popular grid, wide and narrow.
    component SkyvTile: Rectangle {
        id: tile

        required property var item
        required property int index
        property bool narrow: false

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
                wrapMode: tile.narrow ? Text.NoWrap : Text.Wrap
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
                text: Converters.converterDateToString5(tile.item.StartTime)
                textFormat: Text.PlainText
                color: "#5a5a5a"
            }
            Label {
                width: parent.width
                visible: !tile.narrow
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
            onClicked: root.page.gridviewMostPopular_ItemClickAt(tile.index)
        }
    }

    // The programmes of one expandable row: a day of a channel, or a title.
    component ProgramsListView: ListView {
        id: programs

        required property SkyvaultRow row

        implicitHeight: contentHeight
        interactive: false
        model: programs.row ? programs.row.Programs : null
        delegate: ItemDelegate {
            id: programItem

            required property var item
            required property int index

            objectName: "styleProgramsListViewItem"
            width: ListView.view.width
            contentItem: Column {
                spacing: 2
                Label {
                    width: parent.width
                    text: programItem.item.Title
                    textFormat: Text.PlainText
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    width: parent.width
                    text: Converters.converterDateToString5(programItem.item.StartTime) + "  "
                          + programItem.item.ChannelName
                    textFormat: Text.PlainText
                    color: "#5a5a5a"
                    elide: Text.ElideRight
                }
            }
            onClicked: root.page.listviewPrograms_ItemClickAt(programs.row, programItem.index)
        }
    }

    // One expandable row over a row record; `tapped` tells the page of a title row's tap.
    component ProgramsRow: ExpandableRowListViewControlItem {
        id: expandable

        required property SkyvaultRow item
        property bool isTitleRow: false

        width: ListView.view ? ListView.view.width : 0
        isExpanded: expandable.item ? expandable.item.IsExpanded : false
        onIsExpandedChanged: {
            if (expandable.item)
                expandable.item.isExpanded = expandable.isExpanded
        }
        onTapped: {
            if (expandable.isTitleRow)
                root.page.ExpandableRowItem_TappedAt(expandable.item)
        }
        rowHeader: Rectangle {
            implicitHeight: 40
            implicitWidth: headerText.implicitWidth + 24
            width: expandable.width
            color: "#e4ebf2"
            Label {
                id: headerText

                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: (expandable.isExpanded ? "\u25be " : "\u25b8 ") + (expandable.item ? expandable.item.RowHeader : "")
                textFormat: Text.PlainText
                font.bold: true
            }
        }
        ProgramsListView {
            objectName: expandable.isTitleRow ? "styleProgramsInSelectedLetterListView"
                                              : "styleProgramsInChannelListView"
            width: expandable.width
            row: expandable.item
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The top bar: back, title, and the change of region while browsing.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            color: "#1f4e79"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8
                Button {
                    objectName: "buttonBack"
                    text: "\u2190"
                    onClicked: root.page.buttonBack_Click()
                }
                Label {
                    Layout.fillWidth: true
                    text: "TV"
                    color: "white"
                    font.pixelSize: 20
                    font.bold: true
                }
                Button {
                    objectName: "buttonChangeRegion"
                    visible: Converters.converterBoolToVisibility(root.page.HasTopAppBar) === true
                    contentItem: Label {
                        objectName: "textblockChangeRegionButtonName"
                        text: root.page.SelectedRegion ? root.page.SelectedRegion.Name : ""
                        textFormat: Text.PlainText
                    }
                    onClicked: root.page.buttonChangeRegion_Click()
                }
            }
        }

        BusyIndicator {
            objectName: "progressRingRegions"
            Layout.alignment: Qt.AlignHCenter
            running: Converters.converterCountToBool(root.page.BusyCount) === true
            visible: Converters.converterCountToVisibility(root.page.BusyCount) === true
        }

        StackLayout {
            id: pivotContents

            objectName: "pivotContents"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.page.pivotContentsSelectedIndex
            visible: Converters.converterInvertedCountToVisibility(root.page.BusyCount) === true

            // Page 0: the region choice.
            Item {
                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 420)
                    spacing: 12
                    Label {
                        Layout.fillWidth: true
                        text: "Choose the region whose recorded television you want to browse."
                        wrapMode: Text.Wrap
                    }
                    Image {
                        objectName: "imageAustraliaRegions"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 320
                        Layout.preferredHeight: root.page.AustraliaRegionsImage == "" ? 0 : 240
                        fillMode: Image.PreserveAspectFit
                        source: root.page.AustraliaRegionsImage
                        Component.onCompleted: root.page.imageAustraliaRegions_Loaded()
                    }
                    ComboBox {
                        id: comboboxRegions

                        objectName: "comboboxRegions"
                        Layout.fillWidth: true
                        model: root.page.Regions
                        currentIndex: root.page.selectedRegionIndex
                        displayText: root.page.SelectedRegion ? root.page.SelectedRegion.Name : ""
                        delegate: ItemDelegate {
                            required property var item
                            required property int index
                            width: comboboxRegions.width
                            text: item.Name
                            highlighted: comboboxRegions.highlightedIndex === index
                        }
                        onActivated: index => root.page.selectedRegionIndex = index
                    }
                    Button {
                        objectName: "buttonDone"
                        Layout.alignment: Qt.AlignRight
                        text: "Done"
                        onClicked: root.page.buttonDone_Click()
                    }
                }
            }

            // Page 1: the browsing page.
            ColumnLayout {
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: "Recordings from " + Converters.converterDateToString2(root.page.StartDate) + " to "
                          + Converters.converterDateToString2(root.page.EndDate)
                    textFormat: Text.PlainText
                    color: "#3e4c59"
                }
                TabBar {
                    id: pivotSubContents

                    objectName: "pivotSubContents"
                    Layout.fillWidth: true
                    currentIndex: root.page.pivotSubContentsSelectedIndex
                    TabButton {
                        objectName: "pivotitemMostPopular"
                        text: "Most Popular"
                        onClicked: root.page.pivotSubContentsSelectedIndex = 0
                    }
                    TabButton {
                        objectName: "pivotitemChannels"
                        text: "Channels"
                        onClicked: root.page.pivotSubContentsSelectedIndex = 1
                    }
                    TabButton {
                        objectName: "pivotitemLetters"
                        text: "A - Z"
                        onClicked: root.page.pivotSubContentsSelectedIndex = 2
                    }
                }
                StackLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    currentIndex: root.page.pivotSubContentsSelectedIndex

                    // Most popular.
                    Item {
                        BusyIndicator {
                            anchors.centerIn: parent
                            z: 1
                            running: Converters.converterCountToBool(root.page.BusyCountPopular) === true
                            visible: Converters.converterCountToVisibility(root.page.BusyCountPopular) === true
                        }
                        GridView {
                            id: gridviewMostPopular

                            objectName: "gridviewMostPopular"
                            anchors.fill: parent
                            anchors.margins: 8
                            clip: true
                            readonly property ItemsPanel panel: root.page.MostPopularItemsPanel
                            cellWidth: !panel.IsWrapGrid || isNaN(panel.ItemWidth) ? width : panel.ItemWidth
                            cellHeight: isNaN(panel.ItemHeight) ? 88 : panel.ItemHeight
                            model: root.page.SelectedRegionMostPopular
                            delegate: root.page.MostPopularItemTemplate === "SkyvItemTemplate_Narrow"
                                      ? skyvItemTemplateNarrow : skyvItemTemplate
                            onWidthChanged: root.page.gridviewMostPopular_SizeChanged(width)
                            Component.onCompleted: root.page.gridviewMostPopular_SizeChanged(width)
                            ScrollBar.vertical: ScrollBar {}
                        }
                        Component {
                            id: skyvItemTemplate
                            SkyvTile {
                                width: gridviewMostPopular.cellWidth - 8
                                height: gridviewMostPopular.cellHeight - 8
                            }
                        }
                        Component {
                            id: skyvItemTemplateNarrow
                            SkyvTile {
                                narrow: true
                                width: gridviewMostPopular.cellWidth
                                height: gridviewMostPopular.cellHeight - 4
                            }
                        }
                    }

                    // Channels: the grid, or one channel's days.
                    StackLayout {
                        objectName: "pivotByChannels"
                        currentIndex: root.page.pivotByChannelsSelectedIndex

                        Item {
                            BusyIndicator {
                                anchors.centerIn: parent
                                z: 1
                                running: Converters.converterCountToBool(root.page.BusyCountChannels) === true
                                visible: Converters.converterCountToVisibility(root.page.BusyCountChannels) === true
                            }
                            GridView {
                                id: gridviewByChannels

                                objectName: "gridviewByChannels"
                                anchors.fill: parent
                                anchors.margins: 8
                                clip: true
                                cellWidth: isNaN(root.page.ChannelsItemsPanel.ItemWidth)
                                           ? 240 : root.page.ChannelsItemsPanel.ItemWidth
                                cellHeight: isNaN(root.page.ChannelsItemsPanel.ItemHeight)
                                            ? 160 : root.page.ChannelsItemsPanel.ItemHeight
                                model: root.page.SelectedRegionChannels
                                onWidthChanged: root.page.gridviewByChannels_SizeChanged(width)
                                Component.onCompleted: root.page.gridviewByChannels_SizeChanged(width)
                                ScrollBar.vertical: ScrollBar {}
                                delegate: Rectangle {
                                    id: channelTile

                                    required property var item
                                    required property int index

                                    width: gridviewByChannels.cellWidth - 8
                                    height: gridviewByChannels.cellHeight - 8
                                    color: channelArea.containsMouse ? "#e4ebf2" : "white"
                                    border.color: "#d6d6d6"
                                    Column {
                                        anchors.centerIn: parent
                                        width: parent.width - 16
                                        spacing: 6
                                        Image {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            width: 48
                                            height: 48
                                            source: root.page.ChannelImage(channelTile.item)
                                        }
                                        Label {
                                            width: parent.width
                                            horizontalAlignment: Text.AlignHCenter
                                            text: channelTile.item.Name
                                            textFormat: Text.PlainText
                                            font.bold: true
                                            elide: Text.ElideRight
                                        }
                                    }
                                    MouseArea {
                                        id: channelArea

                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: root.page.gridviewByChannels_ItemClickAt(channelTile.index)
                                    }
                                }
                            }
                        }

                        ColumnLayout {
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                Layout.margins: 8
                                spacing: 8
                                Button {
                                    objectName: "buttonBackToChannels"
                                    text: "\u2190 Channels"
                                    onClicked: root.page.buttonBackToChannels_Click()
                                }
                                Image {
                                    Layout.preferredWidth: 40
                                    Layout.preferredHeight: 40
                                    objectName: "imageSelectedChannel"
                                    source: root.page.ChannelImage(root.page.SelectedRegionSelectedChannel)
                                }
                                Column {
                                    Layout.fillWidth: true
                                    Label {
                                        width: parent.width
                                        text: root.page.SelectedRegionSelectedChannel
                                              ? root.page.SelectedRegionSelectedChannel.Name : ""
                                        textFormat: Text.PlainText
                                        font.bold: true
                                    }
                                    Label {
                                        width: parent.width
                                        text: root.page.SelectedRegionSelectedChannel
                                              ? root.page.SelectedRegionSelectedChannel.Description : ""
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: "#5a5a5a"
                                    }
                                }
                                BusyIndicator {
                                    running: Converters.converterCountToBool(root.page.BusyCountChannels) === true
                                    visible: Converters.converterCountToVisibility(root.page.BusyCountChannels) === true
                                }
                            }
                            ExpandableRowListViewControl {
                                objectName: "listviewChannelPrograms"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                itemsSource: root.page.SelectedRegionSelectedChannelPrograms
                                itemTemplate: Component {
                                    ProgramsRow {}
                                }
                            }
                        }
                    }

                    // Titles by letter.
                    ColumnLayout {
                        spacing: 4
                        ListView {
                            id: listboxProgramsStartingWith

                            objectName: "listboxProgramsStartingWith"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 40
                            Layout.margins: 4
                            orientation: ListView.Horizontal
                            clip: true
                            model: root.page.ChannelsFirstLetters
                            currentIndex: root.page.listboxProgramsStartingWithSelectedIndex
                            delegate: ItemDelegate {
                                required property string modelData
                                required property int index
                                width: 36
                                height: 36
                                text: modelData
                                highlighted: ListView.isCurrentItem
                                onClicked: root.page.listboxProgramsStartingWithSelectedIndex = index
                            }
                        }
                        BusyIndicator {
                            Layout.alignment: Qt.AlignHCenter
                            running: Converters.converterCountToBool(root.page.BusyCountPrograms) === true
                            visible: Converters.converterCountToVisibility(root.page.BusyCountPrograms) === true
                        }
                        ExpandableRowListViewControl {
                            objectName: "listviewLetterPrograms"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            itemsSource: root.page.SelectedRegionSelectedLetterPrograms
                            itemTemplate: Component {
                                ProgramsRow {
                                    isTitleRow: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

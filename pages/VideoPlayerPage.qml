import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components
import Pemberlux.Pages

// The player above its details; the pivot (chapters, curriculum, resources) beside it in the
// wider states and under it, with the description as its first tab, in the narrow one; the
// command bar at the bottom.
Rectangle {
    id: root

    required property VideoPlayerPage page
    readonly property bool narrow: root.page.WindowWidthState === "Narrow"

    function visibleWhen(value: var): bool {
        return Converters.converterCountToVisibility(value) === true;
    }

    objectName: "gridRoot"
    color: "white"
    visible: root.page.HasMarkup
    Component.onCompleted: root.page.gridRoot_Loaded()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "gridMenuButtonParent"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            color: "#1f2933"
            visible: !root.page.mediaelementVideoPlayer.isFullWindow

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8

                Button {
                    objectName: "buttonBack"
                    text: qsTr("Back")
                    onClicked: root.page.buttonBack_Click()
                }
                Label {
                    objectName: "textblockTitle"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 20
                    text: root.page.Title
                }
                BusyIndicator {
                    objectName: "progressringBusy"
                    Layout.preferredHeight: 36
                    running: Converters.converterCountToBool(root.page.BusyCount) === true
                    visible: root.visibleWhen(root.page.BusyCount)
                }
            }
        }

        RowLayout {
            objectName: "gridContents"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                objectName: "gridVideo"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                Item {
                    objectName: "gridVideoPlayer"
                    Layout.fillWidth: true
                    Layout.fillHeight: root.page.mediaelementVideoPlayer.isFullWindow || !root.narrow
                    Layout.preferredHeight: root.narrow ? width * 9 / 16 + 48 : -1
                    Layout.minimumHeight: 200

                    MediaElementView {
                        objectName: "mediaelementVideoPlayer"
                        anchors.fill: parent
                        element: root.page.mediaelementVideoPlayer
                    }
                }

                Item {
                    id: footer

                    objectName: "gridVideoPlayerFooter"
                    Layout.fillWidth: true
                    Layout.fillHeight: root.narrow
                    Layout.preferredHeight: root.narrow ? -1 : 190
                    visible: root.page.IsContentReady && !root.page.mediaelementVideoPlayer.isFullWindow

                    ScrollView {
                        id: description

                        objectName: "scrollviewerDescription"
                        parent: root.narrow ? descriptionTab : footer
                        anchors.fill: parent
                        clip: true

                        ColumnLayout {
                            width: description.availableWidth
                            spacing: 4

                            Image {
                                objectName: "imageScreenrightsBanner"
                                source: root.page.ShowScreenrightsBanner
                                        ? Converters.converterShowLicenceToImage(root.page.ShowScreenrightsBanner) : ""
                                visible: Converters.converterBoolToVisibility(root.page.ShowScreenrightsBanner) === true
                            }
                            RowLayout {
                                Image {
                                    objectName: "imageRating"
                                    source: root.page.VideoRating.length > 0
                                            ? Converters.converterRatingToImage(root.page.VideoRating) : ""
                                    visible: root.visibleWhen(root.page.VideoRating.length)
                                }
                                Image {
                                    objectName: "imageChannel"
                                    source: root.page.VideoChannel.length > 0
                                            ? Converters.converterChannelToImage(root.page.VideoChannel) : ""
                                    visible: root.visibleWhen(root.page.VideoChannel.length)
                                }
                                Label {
                                    objectName: "textblockDuration"
                                    textFormat: Text.PlainText
                                    text: Converters.converterDurationToString(root.page.VideoDuration) ?? ""
                                    visible: root.visibleWhen(root.page.VideoDuration)
                                }
                            }
                            Label {
                                objectName: "textblockVideoSource"
                                textFormat: Text.PlainText
                                text: qsTr("Source: ") + root.page.VideoSource
                                visible: root.visibleWhen(root.page.VideoSource.length)
                            }
                            Label {
                                objectName: "textblockVideoYear"
                                textFormat: Text.PlainText
                                text: qsTr("Year: ") + root.page.VideoYear
                                visible: root.visibleWhen(root.page.VideoYear.length)
                            }
                            Label {
                                objectName: "textblockVideoAired"
                                textFormat: Text.PlainText
                                text: qsTr("Aired: ") + root.page.VideoAired
                                visible: root.visibleWhen(root.page.VideoAired.length)
                            }
                            Label {
                                objectName: "textblockVideoDescription"
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: root.page.VideoDescription
                                visible: root.visibleWhen(root.page.VideoDescription.length)
                            }
                        }
                    }
                }
            }

            Item {
                id: options

                objectName: "gridVideoOptions"
                Layout.preferredWidth: root.narrow ? 0 : Math.max(280, root.width * 0.3)
                Layout.fillHeight: true
                visible: !root.narrow && root.page.IsContentReady && !root.page.mediaelementVideoPlayer.isFullWindow
            }
        }

        Rectangle {
            objectName: "gridBottomAppBar"
            Layout.fillWidth: true
            Layout.preferredHeight: root.page.IsBottomAppBarOpen ? 96 : 52
            color: "#e4e7eb"
            visible: root.page.IsBottomAppBarVisible && root.page.IsContentReady

            Flow {
                objectName: "commandbarBottomAppBar"
                anchors.fill: parent
                anchors.margins: 6
                spacing: 6

                Button {
                    id: resolutions

                    objectName: "appbarbuttonResolutions"
                    text: qsTr("Resolution")
                    visible: Converters.converterBoolToVisibility(root.page.HasResolutionsAppBarButton) === true
                    onClicked: root.page.IsResolutionsFlyoutOpen = !root.page.IsResolutionsFlyoutOpen

                    Menu {
                        objectName: "menuflyoutResolutions"
                        y: -height
                        visible: root.page.IsResolutionsFlyoutOpen
                        onClosed: root.page.IsResolutionsFlyoutOpen = false

                        Repeater {
                            model: root.page.ChapterResolutions

                            delegate: MenuItem {
                                id: entry

                                required property var item
                                required property int index

                                objectName: "togglemenuflyoutResolution_" + entry.item.Name
                                text: entry.item.Name
                                checkable: true
                                checked: entry.item.IsSelected
                                // The choice rebuilds the menu's entries, so it runs once the
                                // menu has closed, never under the open menu's own views.
                                onTriggered: {
                                    const chosen = entry.item;
                                    const checked = entry.checked;
                                    const position = entry.index;
                                    Qt.callLater(function () {
                                        chosen.isSelected = checked;
                                        root.page.togglemenuflyoutResolution_Click(position);
                                    });
                                }
                            }
                        }
                    }
                }
                Button {
                    objectName: "appbarbuttonAddToWorkspace"
                    text: qsTr("Add to workspace")
                    visible: Converters.converterBoolToVisibility(root.page.HasAddToWorkspaceAppBarButton) === true
                    onClicked: root.page.appbarbuttonAddToWorkspace_Click()
                }
                Button {
                    objectName: "appbarbuttonAddToPlaylists"
                    text: qsTr("Add to playlists")
                    visible: Converters.converterBoolToVisibility(root.page.HasAddToPlaylistsAppBarButton) === true
                    onClicked: root.page.appbarbuttonAddToPlaylists_Click()
                }
                Button {
                    objectName: "appbarbuttonDelete"
                    text: qsTr("Delete")
                    visible: Converters.converterBoolToVisibility(root.page.HasDeleteAppBarButton) === true
                    onClicked: root.page.appbarbuttonDelete_Click()
                }
                Button {
                    objectName: "appbarbuttonDownload"
                    text: qsTr("Download")
                    visible: Converters.converterBoolToVisibility(root.page.HasDownloadAppBarButton) === true
                    onClicked: root.page.appbarbuttonDownload_Click()
                }
                Button {
                    objectName: "appbarbuttonSharing"
                    text: qsTr("Share")
                    visible: Converters.converterBoolToVisibility(root.page.HasShareAppBarButton) === true
                    onClicked: root.page.appbarbuttonSharing_Click()
                }
                Button {
                    objectName: "appbarbuttonMenu"
                    text: root.page.IsBottomAppBarOpen ? qsTr("Less") : qsTr("More")
                    onClicked: root.page.appbarbuttonMenu_Click()
                }
            }
        }
    }

    // The pivot: in gridVideoOptions in the wider states, in gridVideoPlayerFooter in the narrow.
    ColumnLayout {
        objectName: "pivotVideoOptions"
        parent: root.narrow ? footer : options
        anchors.fill: parent
        spacing: 0
        visible: root.page.IsContentReady

        RowLayout {
            objectName: "pivotHeaders"
            Layout.fillWidth: true
            spacing: 0

            TabButton {
                objectName: "pivotHeader_Description"
                Layout.fillWidth: true
                text: qsTr("Description")
                visible: root.page.PivotIndexOf("Description") >= 0
                checked: root.selectedTab === "Description"
                onClicked: root.page.SelectPivotIndex(root.page.PivotIndexOf("Description"))
            }
            TabButton {
                objectName: "pivotHeader_pivotitemChapters"
                Layout.fillWidth: true
                text: qsTr("Chapters")
                checked: root.selectedTab === "pivotitemChapters"
                onClicked: root.page.SelectPivotIndex(root.page.PivotIndexOf("pivotitemChapters"))
            }
            TabButton {
                objectName: "pivotHeader_pivotitemCurriculum"
                Layout.fillWidth: true
                text: qsTr("Curriculum")
                visible: root.page.PivotIndexOf("pivotitemCurriculum") >= 0
                checked: root.selectedTab === "pivotitemCurriculum"
                onClicked: root.page.SelectPivotIndex(root.page.PivotIndexOf("pivotitemCurriculum"))
            }
            TabButton {
                objectName: "pivotHeader_pivotitemResources"
                Layout.fillWidth: true
                text: qsTr("Resources")
                checked: root.selectedTab === "pivotitemResources"
                onClicked: root.page.SelectPivotIndex(root.page.PivotIndexOf("pivotitemResources"))
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                id: descriptionTab

                objectName: "Description"
                anchors.fill: parent
                visible: root.selectedTab === "Description"
            }
            ListView {
                id: chapters

                objectName: "listviewChapters"
                anchors.fill: parent
                clip: true
                visible: root.selectedTab === "pivotitemChapters"
                model: root.page.Chapters
                currentIndex: -1
                // A delegate's click sets the index; the page hears it here.
                onCurrentIndexChanged: {
                    if (chapters.currentIndex >= 0) {
                        root.page.listviewChapters_ItemClick(chapters.currentIndex);
                        chapters.currentIndex = -1;
                    }
                }

                delegate: ItemDelegate {
                    id: chapter

                    required property var item
                    required property int index

                    objectName: "chapter_" + chapter.index
                    width: chapter.ListView.view.width
                    highlighted: chapter.item.isPlaying
                    onClicked: chapter.ListView.view.currentIndex = chapter.index

                    contentItem: RowLayout {
                        SymbolIcon {
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                            symbol: Converters.converterisPlayingBoolToSymbol(chapter.item.isPlaying)
                        }
                        Label {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: chapter.item.Title
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: Converters.converterDurationToString(chapter.item.Duration) ?? ""
                        }
                    }
                }
            }
            ScrollView {
                id: curriculum

                anchors.fill: parent
                clip: true
                visible: root.selectedTab === "pivotitemCurriculum"

                Column {
                    objectName: "richtextblockCurriculum"
                    width: curriculum.availableWidth
                    spacing: 2

                    Label {
                        objectName: "textblockNoCurriculumLinks"
                        text: qsTr("This video has no curriculum links.")
                        visible: Converters.converterBoolToVisibility(root.page.EmptyCurriculumLinks) === true
                    }
                    Repeater {
                        model: root.page.CurriculumBlocks

                        delegate: Flow {
                            id: paragraph

                            required property var modelData

                            width: paragraph.parent ? paragraph.parent.width : 0

                            Repeater {
                                model: paragraph.modelData

                                delegate: Rectangle {
                                    id: inline

                                    required property var modelData

                                    width: inline.modelData.kind === "LineBreak"
                                           ? (inline.parent ? inline.parent.width : 0)
                                           : runs.implicitWidth + (inline.modelData.kind === "Box" ? 10 : 0)
                                    height: inline.modelData.kind === "LineBreak" ? 4 : runs.implicitHeight
                                    color: inline.modelData.kind === "Box" ? inline.modelData.background : "transparent"

                                    Row {
                                        id: runs

                                        x: inline.modelData.kind === "Box" ? 5 : 0

                                        Repeater {
                                            model: inline.modelData.kind === "Box" ? inline.modelData.inlines
                                                 : (inline.modelData.kind === "LineBreak" ? [] : [inline.modelData])

                                            delegate: Label {
                                                id: part

                                                required property var modelData

                                                textFormat: Text.PlainText
                                                color: part.modelData.inBox ? "white" : "#1f2933"
                                                font: part.modelData.isSymbol
                                                      ? Qt.font({family: part.modelData.font, pixelSize: 15})
                                                      : Qt.font({bold: part.modelData.kind === "Bold", pixelSize: 14})
                                                text: part.modelData.text
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Item {
                anchors.fill: parent
                visible: root.selectedTab === "pivotitemResources"

                Label {
                    objectName: "textblockNoResources"
                    text: qsTr("This video has no resources.")
                    visible: Converters.converterBoolToVisibility(root.page.EmptyVideoResources) === true
                }
                ListView {
                    id: resources

                    objectName: "listviewResources"
                    anchors.fill: parent
                    clip: true
                    visible: Converters.converterInvertedBoolToVisibility(root.page.EmptyVideoResources) === true
                    model: root.page.VideoResources
                    currentIndex: -1
                    onCurrentIndexChanged: {
                        if (resources.currentIndex >= 0) {
                            root.page.listviewResources_ItemClick(resources.currentIndex);
                            resources.currentIndex = -1;
                        }
                    }

                    delegate: ItemDelegate {
                        id: resource

                        required property var item
                        required property int index

                        width: resource.ListView.view.width
                        text: resource.item.Title
                        onClicked: resource.ListView.view.currentIndex = resource.index
                    }
                }
            }
        }
    }

    readonly property string selectedTab: root.page.PivotItems[root.page.SelectedPivotIndex] ?? ""
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The playlists: the heading with its back button and busy rings, the command bar with the
// new-playlist flyout, and the playlist list beside the video grid (wide) or before it as the
// two pages of pivotVirtualFrame (narrow). The video area is one item that moves between its
// two hosts; the page says which, and which row is selected.
Rectangle {
    id: root
    objectName: "gridRoot"
    required property PlaylistsPage page
    color: "white"

    Component.onCompleted: root.page.gridRoot_Loaded()

    // A row chosen by a click or Enter: selected while the list's selection is bound, else the
    // list's item click.
    function openPlaylist(index: int, playlist: QtObject) {
        if (root.page.IsListSelectionBound)
            listviewPlaylists.currentIndex = index;
        else
            root.page.listviewPlaylists_ItemClick(playlist);
    }

    RowLayout {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 8

        Button {
            objectName: "buttonBack"
            text: qsTr("Back")
            visible: root.page.CanGoBack
            onClicked: root.page.buttonBack_Click()
        }
        Label {
            objectName: "textblockTitle"
            Layout.fillWidth: true
            text: root.page.Title
            font.pixelSize: 24
            elide: Text.ElideRight
        }
        BusyIndicator {
            objectName: "progressringPlaylists"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            running: Converters.converterCountToBool(root.page.BusyCountPlaylists) === true
            visible: Converters.converterCountToVisibility(root.page.BusyCountPlaylists) === true
        }
    }

    ToolBar {
        id: commandbarTopAppBar
        objectName: "commandbarTopAppBar"
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 4 }
        visible: root.page.IsTopAppBarVisible
        height: visible ? implicitHeight : 0

        RowLayout {
            anchors.fill: parent
            ToolButton {
                id: appbarbuttonAddPlaylist
                objectName: "appbarbuttonAddPlaylist"
                text: qsTr("New playlist")
                onClicked: flyoutAddPlaylist.open()
            }
            Item { Layout.fillWidth: true }
        }
    }

    Popup {
        id: flyoutAddPlaylist
        objectName: "flyoutAddPlaylist"
        x: appbarbuttonAddPlaylist.x
        y: commandbarTopAppBar.y + commandbarTopAppBar.height
        width: 320
        padding: 12
        focus: true
        onOpened: {
            root.page.flyoutAddPlaylist_Opened();
            textboxNewPlaylist.forceActiveFocus();
        }
        onClosed: {
            if (root.page.IsAddPlaylistFlyoutOpen)
                root.page.IsAddPlaylistFlyoutOpen = false;
        }
        // The page hides the flyout when a creation starts.
        readonly property bool shownByPage: root.page.IsAddPlaylistFlyoutOpen
        onShownByPageChanged: {
            if (!flyoutAddPlaylist.shownByPage && flyoutAddPlaylist.opened)
                flyoutAddPlaylist.close();
        }

        RowLayout {
            anchors.fill: parent
            TextField {
                id: textboxNewPlaylist
                objectName: "textboxNewPlaylist"
                Layout.fillWidth: true
                placeholderText: qsTr("Playlist name")
                text: root.page.NewPlaylist
                onTextEdited: root.page.newPlaylist = text
                Keys.onReleased: (event) => {
                    if (root.page.textboxNewPlaylist_KeyUp(event.key))
                        event.accepted = true;
                }
            }
            Button {
                objectName: "buttonCreatePlaylist"
                text: qsTr("Create")
                onClicked: root.page.buttonCreatePlaylist_Click()
            }
        }
    }

    Item {
        id: gridContents
        objectName: "gridContents"
        anchors {
            left: parent.left; right: parent.right; bottom: parent.bottom
            top: commandbarTopAppBar.bottom; topMargin: 8
        }
        visible: Converters.converterBoolToVisibility(root.page.IsContentReady) === true

        SwipeView {
            id: pivotVirtualFrame
            objectName: "pivotVirtualFrame"
            anchors.fill: parent
            interactive: false
            clip: true
            currentIndex: root.page.PivotSelectedIndex
            onCurrentIndexChanged: root.page.pivotVirtualFrame_SelectionReported(currentIndex)

            Item {
                RowLayout {
                    anchors.fill: parent
                    spacing: 8

                    ListView {
                        id: listviewPlaylists
                        objectName: "listviewPlaylists"
                        Layout.fillHeight: true
                        Layout.fillWidth: root.page.PivotPageCount > 1
                        Layout.preferredWidth: 320
                        clip: true
                        focus: true
                        keyNavigationEnabled: true
                        highlightMoveDuration: 0
                        model: root.page.Playlists
                        currentIndex: -1
                        ScrollBar.vertical: ScrollBar {}

                        // The row the page has selected, shown while the selection is bound.
                        readonly property int selectedByPage: root.page.IsListSelectionBound
                                                              ? root.page.SelectedPlaylistIndex : -1
                        onSelectedByPageChanged: listviewPlaylists.currentIndex = listviewPlaylists.selectedByPage
                        Component.onCompleted: listviewPlaylists.currentIndex = listviewPlaylists.selectedByPage
                        onCurrentIndexChanged: {
                            if (root.page.IsListSelectionBound)
                                root.page.listviewPlaylists_SelectionReported(currentIndex);
                        }

                        delegate: ItemDelegate {
                            id: row
                            required property var item
                            required property int index
                            objectName: "playlistRow"
                            width: row.ListView.view.width
                            highlighted: row.ListView.isCurrentItem
                            // The current row has the keys while the list has the focus.
                            focus: true
                            onClicked: {
                                row.ListView.view.forceActiveFocus();
                                root.openPlaylist(row.index, row.item);
                            }
                            Keys.onReturnPressed: root.openPlaylist(row.index, row.item)
                            Keys.onEnterPressed: root.openPlaylist(row.index, row.item)
                            readonly property bool ordinary: row.item !== null
                                && Converters.converterPlaylistTypeToVisibility(row.item.Type) === true

                            contentItem: RowLayout {
                                spacing: 8
                                Image {
                                    Layout.preferredWidth: 24
                                    Layout.preferredHeight: 24
                                    fillMode: Image.PreserveAspectFit
                                    source: row.item ? Converters.converterPlaylistTypeToImage(row.item.Type) : ""
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Label {
                                        objectName: "textblockPlaylistName"
                                        Layout.fillWidth: true
                                        text: row.item ? row.item.Name : ""
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: row.item ? Converters.converterVideoCountToString(row.item.VideoCount) : ""
                                        color: "#5a5a5a"
                                        font.pixelSize: 12
                                    }
                                }
                                ToolButton {
                                    objectName: "buttonRenamePlaylist"
                                    text: qsTr("Rename")
                                    visible: row.ordinary
                                    onClicked: row.item.RenamePlaylistCommand.Execute(row.item)
                                }
                                ToolButton {
                                    objectName: "buttonSharePlaylist"
                                    text: qsTr("Share")
                                    visible: row.ordinary
                                    onClicked: row.item.SharePlaylistCommand.Execute(row.item)
                                }
                                ToolButton {
                                    objectName: "buttonDeletePlaylist"
                                    text: qsTr("Delete")
                                    visible: row.ordinary
                                    onClicked: row.item.DeletePlaylistCommand.Execute(row.item)
                                }
                            }
                        }
                    }

                    Item {
                        id: gridVirtualPlaylistVideos
                        objectName: "gridVirtualPlaylistVideos"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: root.page.PivotPageCount < 2
                    }
                }
            }
        }

        // The second page of the narrow pivot, added and taken away as the page says.
        Item {
            id: pivotItemVideos
            objectName: "pivotItemVideos"
            visible: false
        }
        readonly property int pageCount: root.page.PivotPageCount
        onPageCountChanged: gridContents.applyPivotPages()
        Component.onCompleted: gridContents.applyPivotPages()

        function applyPivotPages() {
            if (root.page.PivotPageCount > 1 && pivotVirtualFrame.count < 2) {
                pivotVirtualFrame.addItem(pivotItemVideos);
                pivotItemVideos.visible = true;
            } else if (root.page.PivotPageCount < 2 && pivotVirtualFrame.count > 1) {
                pivotVirtualFrame.takeItem(1);
                pivotItemVideos.parent = gridContents;
                pivotItemVideos.visible = false;
            }
            pivotVirtualFrame.currentIndex = root.page.PivotSelectedIndex;
        }

        Item {
            id: gridPlaylistVideos
            objectName: "gridPlaylistVideos"
            parent: root.page.PivotPageCount > 1 ? pivotItemVideos : gridVirtualPlaylistVideos
            anchors.fill: parent

            BusyIndicator {
                objectName: "progressringPlaylistVideos"
                anchors.centerIn: parent
                z: 1
                running: Converters.converterCountToBool(root.page.BusyCountPlaylistVideos) === true
                visible: Converters.converterCountToVisibility(root.page.BusyCountPlaylistVideos) === true
            }
            Label {
                objectName: "textblockEmptyPlaylist"
                anchors.centerIn: parent
                visible: Converters.converterBoolToVisibility(root.page.EmptySelectedPlaylistVideos) === true
                text: qsTr("There are no videos in this playlist yet.")
                font.pixelSize: 18
                color: "#5a5a5a"
            }
            CategoryOrVideoGridView {
                id: gridviewPlaylistVideos
                objectName: "gridviewPlaylistVideos"
                anchors.fill: parent
                visible: Converters.converterInvertedBoolToVisibility(root.page.EmptySelectedPlaylistVideos) === true
                model: root.page.SelectedPlaylistVideos
                Component.onCompleted: {
                    root.page.gridviewPlaylistVideos_Loaded(this);
                    root.page.gridviewPlaylistVideos_SizeChanged(this, width);
                }
                onWidthChanged: root.page.gridviewPlaylistVideos_SizeChanged(this, width)
                onItemClick: (item) => root.page.gridviewPlaylistVideos_ItemClick(item)
            }
        }
    }
}

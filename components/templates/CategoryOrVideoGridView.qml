import QtQuick
import QtQuick.Controls
import Pemberlux.Components

// The grid of a list of categories and videos. Its model is an incrementally loading list:
// the view asks canFetchMore()/fetchMore() for the next page as its last tiles come into
// view, so scrolling drives the loading and nothing here waits. The page that owns the grid
// applies an item set to it: the items panel (wrap grid or stack panel, with the tile size)
// and the template selector that picks each tile's template, or its own tile template.
GridView {
    id: grid

    property ItemsPanel itemsPanel: null
    property DataTemplateSelector itemTemplateSelector: null
    // A page's own tile template: when set, every tile is made of it, with the tile's record as
    // its `item`, and the selector is not asked. Like the selector's choice, it is taken when a
    // tile is made.
    property Component itemTemplate: null
    // A tile was clicked or chosen with the keyboard.
    signal itemClick(var item)

    readonly property bool isStackPanel: grid.itemsPanel !== null && !grid.itemsPanel.IsWrapGrid

    cellWidth: grid.isStackPanel || grid.itemsPanel === null || isNaN(grid.itemsPanel.ItemWidth)
               ? grid.width : grid.itemsPanel.ItemWidth
    cellHeight: grid.itemsPanel !== null && !isNaN(grid.itemsPanel.ItemHeight) ? grid.itemsPanel.ItemHeight : 80
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: cell

        required property var item
        required property int index

        readonly property CategoryOrVideoGridView view: cell.GridView.view as CategoryOrVideoGridView
        width: cell.view.cellWidth
        height: cell.view.cellHeight

        MouseArea {
            anchors.fill: parent
            onClicked: {
                cell.view.currentIndex = cell.index;
                cell.view.itemClick(cell.item);
            }
        }
        SelectedItemTemplate {
            anchors.fill: parent
            anchors.margins: 4
            selector: cell.view.itemTemplate ? null : cell.view.itemTemplateSelector
            item: cell.item
        }
        Item {
            id: ownTile
            anchors.fill: parent
            anchors.margins: 4
            Component.onCompleted: {
                if (cell.view.itemTemplate)
                    cell.view.itemTemplate.createObject(ownTile, { item: cell.item });
            }
        }
    }
}

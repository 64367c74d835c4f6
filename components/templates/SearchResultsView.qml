import QtQuick
import QtQuick.Controls
import Pemberlux.Components

// One tab's results on the search page: the grid of hits (hidden while the last search found
// nothing), the empty-result text and the progress ring while the tab's counter is above zero.
// The page finds the grid by `gridName` and gives it its items panel and templates.
Item {
    id: view

    property alias gridName: grid.objectName
    property alias model: grid.model
    property bool empty: false
    property int busy: 0
    readonly property CategoryOrVideoGridView grid: grid
    signal itemClick(var item)
    signal gridWidthChanged(CategoryOrVideoGridView grid, real width)
    signal gridLoaded(CategoryOrVideoGridView grid)

    CategoryOrVideoGridView {
        id: grid
        anchors.fill: parent
        visible: Converters.converterInvertedBoolToVisibility(view.empty) === true
        onWidthChanged: view.gridWidthChanged(grid, grid.width)
        Component.onCompleted: view.gridLoaded(grid)
        onItemClick: (item) => view.itemClick(item)
    }
    Label {
        objectName: "textblockNoResults"
        anchors.centerIn: parent
        visible: Converters.converterBoolToVisibility(view.empty) === true
        text: qsTr("No videos were found for this search.")
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: Converters.converterCountToBool(view.busy) === true
        visible: Converters.converterCountToVisibility(view.busy) === true
    }
}

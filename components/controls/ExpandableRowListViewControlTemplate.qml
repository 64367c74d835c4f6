import QtQuick
import QtQml.Models
import Pemberlux.Components

// The expandable list's look: one list view whose model takes the rows of the markup.
Item {
    id: root

    required property ExpandableRowListViewControl control

    implicitWidth: 320
    implicitHeight: listviewRows.contentHeight

    ListView {
        id: listviewRows

        objectName: "listviewRows"
        anchors.fill: parent
        clip: true
        model: ObjectModel {}
    }
}

import QtQuick
import Pemberlux.Components

// An expandable row's look: the header in "gridRowHeader" (a tap there toggles the row), the
// body below it while the row is expanded.
Item {
    id: root

    required property ExpandableRowListViewControlItem control

    implicitWidth: Math.max(header.implicitWidth, body.implicitWidth)
    implicitHeight: header.implicitHeight + (body.visible ? body.implicitHeight : 0)

    Item {
        id: header

        objectName: "gridRowHeader"
        width: parent.width
        implicitWidth: root.control.rowHeader ? root.control.rowHeader.implicitWidth : 0
        implicitHeight: Math.max(root.control.rowHeader ? root.control.rowHeader.implicitHeight : 0, 32)

        Item {
            id: headerPresenter

            objectName: "headerPresenter"
            anchors.fill: parent
        }
        TapHandler {
            onTapped: root.control.gridRowHeader_Tapped()
        }
    }
    Item {
        id: body

        objectName: "contentPresenter"
        y: header.height
        width: parent.width
        implicitWidth: root.control.content ? root.control.content.implicitWidth : 0
        implicitHeight: root.control.content ? root.control.content.implicitHeight : 0
        visible: root.control.currentState === "Expanded"
    }
}

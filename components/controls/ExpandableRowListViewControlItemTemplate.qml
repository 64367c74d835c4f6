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
        implicitWidth: headerPresenter.childrenRect.width
        implicitHeight: Math.max(headerPresenter.childrenRect.height, 32)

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
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        visible: root.control.currentState === "Expanded"
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The guest dialog's look: the plain dialog with the schools, the sign-in button and the two
// links back to the credentials form. Like the plain looks it takes its dialog as a context
// property; the page's state and handlers are reached through dialog.page.
FocusScope {
    id: root
    focus: true
    readonly property var page: dialog ? dialog.page : null

    Keys.onEscapePressed: if (dialog) dialog.Hide()

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        height: Math.min(parent.height - 32, column.implicitHeight + 48)
        color: palette.window
        border.color: palette.mid
        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 12
            Label {
                objectName: "title"
                text: dialog ? dialog.Title : ""
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
            }
            Label {
                text: qsTr("Your school offers a guest account on this network.")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            ListView {
                id: listboxSchools
                objectName: "listboxSchools"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 200)
                clip: true
                model: root.page ? root.page.GuestSchoolNames : []
                currentIndex: root.page ? root.page.SelectedGuestSchoolIndex : -1
                delegate: ItemDelegate {
                    required property int index
                    required property string modelData
                    width: ListView.view.width
                    text: modelData
                    highlighted: ListView.isCurrentItem
                    onClicked: if (root.page) root.page.listboxSchools_SelectionChanged(index)
                }
            }
            Button {
                objectName: "buttonOkSignMeInAsGuest"
                Layout.fillWidth: true
                highlighted: true
                text: qsTr("Sign me in as a guest")
                enabled: root.page ? root.page.IsGuestSignInEnabled : false
                onClicked: if (root.page) root.page.buttonOkSignMeInAsGuest_Click()
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Button {
                    objectName: "hyperlinkbuttonSignWithCredentials"
                    flat: true
                    text: qsTr("Sign in with my email")
                    onClicked: if (root.page) root.page.hyperlinkbuttonSignWithCredentials_Click()
                }
                Button {
                    flat: true
                    text: qsTr("I have an account")
                    onClicked: if (root.page) root.page.hyperlinkbuttonSignWithCredentials_Click()
                }
            }
        }
    }
}

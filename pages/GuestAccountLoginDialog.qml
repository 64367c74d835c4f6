import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Pages

// The guest dialog's look: the plain dialog with the schools, the sign-in button and the two
// links back to the credentials form. The state and handlers are the sign-in page's.
Item {
    id: root
    required property GuestAccountLoginDialog dialog
    readonly property LoginPage page: root.dialog ? root.dialog.page : null

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        ColumnLayout {
            width: parent.width
            spacing: 12
            Label {
                text: qsTr("Your school offers a guest account on this network.")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            ListView {
                objectName: "listboxSchools"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 200)
                clip: true
                model: root.page ? root.page.GuestSchoolNames : []
                currentIndex: root.page ? root.page.SelectedGuestSchoolIndex : -1
                // A choice is the view's current item; the page hears of it from the view.
                onCurrentIndexChanged: if (root.page && currentIndex >= 0
                                           && currentIndex !== root.page.SelectedGuestSchoolIndex)
                                           root.page.listboxSchools_SelectionChanged(currentIndex)
                delegate: ItemDelegate {
                    id: school
                    required property int index
                    required property string modelData
                    width: ListView.view.width
                    text: school.modelData
                    highlighted: ListView.isCurrentItem
                    onClicked: ListView.view.currentIndex = school.index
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

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The automatic sign-in dialog: the failure, looking-up and school list pages of
// "pivotAutoLoginContentDialogContents".
FocusScope {
    id: root
    required property AutoLoginContentDialog dialog
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        ColumnLayout {
            width: parent.width
            spacing: 12

            Label {
                objectName: "textblockDisplayName"
                Layout.fillWidth: true
                text: root.dialog ? "Welcome, " + root.dialog.DisplayName : ""
                font.bold: true
                elide: Text.ElideRight
            }
            StackLayout {
                objectName: "pivotAutoLoginContentDialogContents"
                Layout.fillWidth: true
                currentIndex: root.dialog ? root.dialog.ContentsSelectedIndex : 1

                Label {
                    objectName: "textblockLookUpFailed"
                    text: "We could not find your school's sign-in. Please sign in with your user name and password."
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: 12
                    BusyIndicator {
                        running: root.dialog ? root.dialog.ContentsSelectedIndex === 1 : false
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Looking for your school's sign-in..."
                        wrapMode: Text.Wrap
                    }
                }
                ColumnLayout {
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: "Choose your school"
                        wrapMode: Text.Wrap
                    }
                    ComboBox {
                        id: comboboxSchools
                        objectName: "comboboxSchools"
                        Layout.fillWidth: true
                        focus: true
                        model: root.dialog ? root.dialog.SchoolNames : []
                        // Follows the dialog's choice, none; only the user's own choice is reported.
                        currentIndex: root.dialog ? root.dialog.selectedSchoolIndex : -1
                        displayText: currentIndex < 0 ? "Select your school" : currentText
                        onActivated: (index) => { if (root.dialog) root.dialog.comboboxSchools_SelectionChanged(index) }
                    }
                }
            }
        }
    }
}

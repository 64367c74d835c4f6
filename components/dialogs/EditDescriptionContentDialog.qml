import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Components

// The edit-description dialog: the title, the description and the age rating of an upload.
FocusScope {
    id: root
    required property EditDescriptionContentDialog dialog
    focus: true

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        ColumnLayout {
            width: parent.width
            spacing: 8

            Label {
                text: "Title"
            }
            TextField {
                objectName: "textboxVideoTitle"
                Layout.fillWidth: true
                focus: true
                selectByMouse: true
                placeholderText: "A title is required"
                text: root.dialog ? root.dialog.VideoTitle : ""
                onTextEdited: if (root.dialog) root.dialog.VideoTitle = text
            }
            Label {
                text: "Description"
            }
            TextArea {
                objectName: "textboxDescription"
                Layout.fillWidth: true
                Layout.preferredHeight: 96
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                text: root.dialog ? root.dialog.Description : ""
                onTextChanged: if (root.dialog && root.dialog.Description !== text) root.dialog.Description = text
            }
            Label {
                text: "Rating"
            }
            ComboBox {
                objectName: "comboboxRatings"
                Layout.fillWidth: true
                model: root.dialog ? root.dialog.RatingCodes : []
                // Follows the dialog's choice; only the user's own choice is written back.
                currentIndex: root.dialog ? root.dialog.selectedRatingIndex : -1
                onActivated: (index) => { if (root.dialog) root.dialog.selectRatingAt(index) }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Platform
import Pemberlux.Pages

// The endpoint configuration's look: one box per endpoint, scrolled, under the reason of a
// refused apply. The boxes and handlers are the settings page's.
Item {
    id: root
    required property SettingsConfigDialog dialog
    readonly property SettingsPage page: root.dialog ? root.dialog.page : null

    ContentDialogView {
        anchors.fill: parent
        focus: true
        dialog: root.dialog

        ColumnLayout {
            width: parent.width
            spacing: 8
            Label {
                objectName: "textblockConfigError"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.page ? root.page.ConfigErrorText : ""
                color: "#c62828"
                wrapMode: Text.Wrap
            }
            ScrollView {
                id: boxes
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(list.implicitHeight, Math.max(root.height - 280, 120))
                contentWidth: availableWidth
                clip: true
                ColumnLayout {
                    id: list
                    width: boxes.availableWidth
                    spacing: 4
                    Repeater {
                        // Each row carries the page: a delegate sees only its model data.
                        model: root.page ? root.page.ConfigBoxes : []
                        delegate: ColumnLayout {
                            id: row
                            required property var modelData
                            readonly property bool refused: row.modelData.page.RefusedConfigBoxes.indexOf(row.modelData.name) >= 0
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                text: row.modelData.label
                                color: row.refused ? "#c62828" : palette.windowText
                            }
                            TextField {
                                objectName: row.modelData.name
                                Layout.fillWidth: true
                                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                                text: row.modelData.page[row.modelData.name]
                                onTextEdited: row.modelData.page[row.modelData.name] = text
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The settings: region, qualities, notifications, the remembered sign-in and what is known of
// the installation, in two columns (one when narrow). Five taps on the version open the
// endpoint configuration.
Rectangle {
    id: root
    required property SettingsPage page
    color: "#f5f7fa"

    readonly property bool narrow: root.page.WindowWidthState === "Narrow"

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        color: "#1f2933"
        ToolButton {
            objectName: "buttonBack"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: root.page.buttonBack_Click()
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("Settings")
            color: "white"
            font.pixelSize: 18
        }
    }

    ScrollView {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        contentWidth: availableWidth
        clip: true

        GridLayout {
            id: gridContents
            objectName: "gridContents"
            x: 24
            width: scroller.availableWidth - 48
            columns: root.narrow ? 1 : 2
            columnSpacing: 32
            rowSpacing: 16
            Component.onCompleted: root.page.gridContents_Loaded()

            // Service
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 16
                spacing: 8
                Label {
                    text: qsTr("Region")
                    font.bold: true
                }
                ComboBox {
                    id: comboboxRegions
                    objectName: "comboboxRegions"
                    Layout.fillWidth: true
                    model: root.page.RegionNames
                    currentIndex: root.page.SelectedRegionIndex
                    enabled: Converters.converterBoolToInvertedBool(root.page.IsUserLoggedIn) === true
                    onActivated: (index) => root.page.comboboxRegions_SelectionChanged(index)
                    Component.onCompleted: root.page.comboboxRegions_Loaded()
                }
                Label {
                    text: qsTr("Playback quality")
                    font.bold: true
                }
                ComboBox {
                    objectName: "comboboxPlaybackVideoQuality"
                    Layout.fillWidth: true
                    model: root.page.PlaybackVideoQualityNames
                    currentIndex: root.page.SelectedPlaybackVideoQualityIndex
                    onActivated: (index) => root.page.comboboxPlaybackVideoQuality_SelectionChanged(index)
                    Component.onCompleted: root.page.comboboxPlaybackVideoQuality_Loaded()
                }
                Label {
                    text: qsTr("Camera recording quality")
                    font.bold: true
                }
                ComboBox {
                    objectName: "comboboxRecordingVideoQuality"
                    Layout.fillWidth: true
                    model: root.page.RecordingVideoQualityNames
                    currentIndex: root.page.SelectedRecordingVideoQualityIndex
                    onActivated: (index) => root.page.comboboxRecordingVideoQuality_SelectionChanged(index)
                    Component.onCompleted: root.page.comboboxRecordingVideoQuality_Loaded()
                }
                Switch {
                    objectName: "toggleswitchPushNotifications"
                    text: qsTr("Notifications")
                    checked: root.page.EnablePushNotifications
                    onToggled: {
                        root.page.EnablePushNotifications = checked
                        root.page.toggleswitchPushNotifications_Toggled()
                    }
                }
            }

            // The remembered sign-in
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: root.narrow ? 0 : 16
                spacing: 8
                Label {
                    text: qsTr("Email address")
                    font.bold: true
                }
                TextField {
                    objectName: "textboxEmailAddress"
                    Layout.fillWidth: true
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: root.page.EmailAddress
                    Keys.onPressed: (event) => { event.accepted = root.page.textboxEmailAddress_KeyDown(event.key) }
                    onActiveFocusChanged: if (!activeFocus) root.page.EmailAddress = text
                }
                Label {
                    text: qsTr("Password")
                    font.bold: true
                }
                // Password echo only: the remembered password is never shown in the clear, and
                // a password field gives nothing to copy.
                TextField {
                    objectName: "passwordboxPassword"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    text: root.page.Password
                    onTextEdited: root.page.Password = text
                }
                CheckBox {
                    objectName: "checkboxRememberMyCredentials"
                    text: qsTr("Remember my credentials")
                    checked: root.page.RememberCredentials
                    onToggled: root.page.RememberCredentials = checked
                }
            }

            // The installation
            ColumnLayout {
                Layout.fillWidth: true
                Layout.columnSpan: root.narrow ? 1 : 2
                Layout.bottomMargin: 16
                spacing: 4
                Label {
                    objectName: "textblockCompanyName"
                    text: root.page.CompanyName
                    font.bold: true
                }
                Column {
                    objectName: "stackpanelVersion"
                    Layout.fillWidth: true
                    Label {
                        objectName: "textblockVersion"
                        text: qsTr("Version %1").arg(root.page.PackageVersion)
                    }
                    Label {
                        objectName: "textblockInstallDate"
                        text: qsTr("Installed %1").arg(root.page.PackageInstallDate)
                    }
                    TapHandler {
                        onTapped: root.page.stackpanelVersion_Tapped()
                    }
                }
                Label {
                    objectName: "textblockCustomConfig"
                    Layout.fillWidth: true
                    visible: Converters.converterBoolToVisibility(root.page.UsingCustomConfig) === true
                    text: qsTr("A custom endpoint configuration is in use until the application restarts.")
                    color: "#b44d12"
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

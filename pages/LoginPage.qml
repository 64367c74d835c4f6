import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// The sign-in form: e-mail and password, the school choice of single sign-on, or the e-mail
// alone for a password reset, by the page's login-type state.
Rectangle {
    id: root
    required property LoginPage page
    color: "#1f2933"

    readonly property bool ssoForm: root.page.LoginTypeState === "visualstateSSOLogin"
    readonly property bool forgotForm: root.page.LoginTypeState === "visualstateForgotPassword"

    Connections {
        target: root.page
        function onFocusRequested(elementName: string) {
            if (elementName === "passwordboxPassword")
                passwordboxPassword.forceActiveFocus(Qt.TabFocusReason)
            else if (elementName === "buttonSignin")
                buttonSignin.forceActiveFocus(Qt.MouseFocusReason)
        }
    }

    ProgressBar {
        objectName: "progressBarBusy"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        indeterminate: true
        visible: Converters.converterBoolToVisibility(root.page.NonBlockingBusy) === true
    }

    ToolButton {
        objectName: "buttonSettings"
        anchors { right: parent.right; top: parent.top; margins: 8 }
        text: qsTr("Settings")
        visible: root.page.IsSettingsAvailable
        onClicked: root.page.buttonSettings_Click()
    }

    Item {
        id: gridMainContent
        objectName: "gridMainContent"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        height: form.implicitHeight
        Component.onCompleted: {
            root.page.gridMainContent_Loaded()
            root.page.contentdialogAutoLogin_Loaded()
        }

        ColumnLayout {
            id: form
            anchors { left: parent.left; right: parent.right }
            spacing: 12
            enabled: root.page.InputsEnabled

            Text {
                objectName: "textblockTitle"
                Layout.alignment: Qt.AlignHCenter
                text: root.page.Title
                color: "white"
                font.pixelSize: 40
                font.bold: true
            }
            Text {
                objectName: "textblockSubtitle"
                Layout.alignment: Qt.AlignHCenter
                text: root.forgotForm ? qsTr("Reset your password") : qsTr("Sign in")
                color: "#d9e2ec"
                font.pixelSize: 20
            }
            TextField {
                id: textboxUsername
                objectName: "textboxUsername"
                Layout.fillWidth: true
                placeholderText: qsTr("Email address")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: root.page.username
                focus: true
                onTextEdited: root.page.username = text
                onActiveFocusChanged: activeFocus ? root.page.textboxUsername_GotFocus()
                                                  : root.page.textboxUsername_LostFocus()
                Keys.onPressed: (event) => { event.accepted = root.page.textboxUsername_KeyDown(event.key) }
                Keys.onReleased: (event) => root.page.textboxUsername_KeyUp(event.key)
                Component.onCompleted: root.page.textboxUsername_Loaded()
            }
            TextField {
                id: passwordboxPassword
                objectName: "passwordboxPassword"
                Layout.fillWidth: true
                visible: !root.ssoForm && !root.forgotForm
                placeholderText: qsTr("Password")
                echoMode: TextInput.Password
                text: root.page.password
                onTextEdited: root.page.password = text
                Keys.onReleased: (event) => root.page.passwordboxPassword_KeyUp(event.key)
                Component.onCompleted: root.page.passwordboxPassword_Loaded()
            }
            ComboBox {
                id: comboboxSchools
                objectName: "comboboxSchools"
                Layout.fillWidth: true
                visible: root.ssoForm
                model: root.page.SSOSchoolNames
                currentIndex: -1
                displayText: currentIndex < 0 ? qsTr("Choose your school") : currentText
                onActivated: (index) => root.page.comboboxSchools_SelectionChanged(index)
            }
            Button {
                id: buttonSignin
                objectName: "buttonSignin"
                Layout.fillWidth: true
                visible: !root.ssoForm
                text: root.forgotForm ? qsTr("Reset password") : qsTr("Sign in")
                highlighted: true
                onClicked: root.page.buttonSignin_Click()
            }
            BusyIndicator {
                objectName: "progressRingBusy"
                Layout.alignment: Qt.AlignHCenter
                running: Converters.converterCountToBool(root.page.BusyCount) === true
                visible: running
            }
            Text {
                objectName: "textblockError"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.page.ErrorText ?? ""
                color: "#ff9b9b"
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 16
                Button {
                    objectName: "hyperlinkbuttonForgotPassword"
                    flat: true
                    text: root.forgotForm ? qsTr("Back to sign in") : qsTr("Forgot password?")
                    onClicked: root.page.hyperlinkbuttonForgotPassword_Click()
                }
                Button {
                    objectName: "hyperlinkbuttonLoginAsGuest"
                    flat: true
                    visible: root.page.GuestSchoolNames.length > 0
                    text: qsTr("Sign in as a guest")
                    onClicked: root.page.hyperlinkbuttonLoginAsGuest_Click()
                }
            }
            Button {
                objectName: "buttonSignUpForAFreeTrial"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: qsTr("Sign up for a free trial")
                onClicked: root.page.buttonSignUpForAFreeTrial_Click()
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Platform
import Pemberlux.Components

// The shell: the top bar (menu toggle, name, seasonal banner, search, notifications, user),
// and under it the menu's pane beside the content frame. In Wide the closed pane keeps a strip
// of icons and the open pane lies over the content; in Narrow the closed pane is hidden.
Rectangle {
    id: rootGrid
    objectName: "rootGrid"
    required property MainPage page
    color: "white"

    readonly property bool narrow: rootGrid.page.WindowWidthState === "Narrow"
    readonly property int compactPaneWidth: rootGrid.narrow ? 0 : 48
    readonly property int openPaneWidth: 260

    Component.onCompleted: rootGrid.page.rootGrid_Loaded()

    Connections {
        target: rootGrid.page
        function onFlyoutRequested(name: string, open: bool) {
            if (name === "flyoutSearch")
                open ? flyoutSearch.open() : flyoutSearch.close()
            else if (name === "flyoutNotifications")
                open ? flyoutNotifications.open() : flyoutNotifications.close()
            else if (name === "flyoutUserOptions")
                open ? flyoutUserOptions.open() : flyoutUserOptions.close()
            else if (name === "flyoutUserBustSymbol")
                open ? flyoutUserBustSymbol.open() : flyoutUserBustSymbol.close()
        }
        function onNewNotificationAnimationRequested() {
            storyboardNewNotificationAnimation.restart()
        }
    }

    Rectangle {
        id: topBar
        objectName: "gridTopBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: "#1f2933"

        RowLayout {
            anchors { fill: parent; leftMargin: 4; rightMargin: 8 }
            spacing: 8

            ToolButton {
                id: buttonToggleMainMenu
                objectName: "buttonToggleMainMenu"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                icon.source: "qrc:/Assets/symbol-menu.png"
                icon.color: "white"
                Accessible.name: qsTr("Menu")
                onClicked: rootGrid.page.buttonToggleMainMenu_Click()
            }
            Item {
                objectName: "gridCompanyLogo"
                Layout.preferredWidth: textblockTitle.implicitWidth
                Layout.fillHeight: true
                Text {
                    id: textblockTitle
                    objectName: "textblockTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: rootGrid.page.Title
                    color: "white"
                    font.pixelSize: 22
                    font.bold: true
                }
            }
            Image {
                id: imageHoliday
                objectName: "imageHoliday"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                visible: rootGrid.page.HolidayImageTooltip !== ""
                source: rootGrid.page.HolidayImage
                ToolTip.text: rootGrid.page.HolidayImageTooltip
                ToolTip.visible: holidayHover.hovered && rootGrid.page.HolidayImageTooltip !== ""
                HoverHandler { id: holidayHover }
            }
            BusyIndicator {
                objectName: "progressringBusy"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                running: Converters.converterCountToBool(rootGrid.page.BusyCount) === true
                visible: Converters.converterCountToVisibility(rootGrid.page.BusyCount) === true
            }
            Item { Layout.fillWidth: true }

            ToolButton {
                id: buttonSearch
                objectName: "buttonSearch"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                enabled: rootGrid.page.IsMainMenuItemsReady
                text: "\u2315"
                font.pixelSize: 22
                palette.buttonText: "white"
                Accessible.name: qsTr("Search")
                onClicked: rootGrid.page.ShowFlyout("flyoutSearch")

                Popup {
                    id: flyoutSearch
                    objectName: "flyoutSearch"
                    y: buttonSearch.height
                    x: Math.min(0, rootGrid.width - buttonSearch.mapToItem(rootGrid, 0, 0).x - width - 8)
                    width: 320
                    padding: 8
                    focus: true
                    onOpened: autosuggestboxSearch.forceActiveFocus()
                    onClosed: rootGrid.page.FlyoutClosed("flyoutSearch")

                    TextField {
                        id: autosuggestboxSearch
                        objectName: "autosuggestboxSearch"
                        width: parent.width
                        placeholderText: qsTr("Search")
                        text: rootGrid.page.searchText
                        onTextEdited: rootGrid.page.searchText = text
                        onAccepted: rootGrid.page.autosuggestboxSearch_QuerySubmitted(text)
                    }
                }
            }

            Item {
                id: gridNotificationsSymbol
                objectName: "gridNotificationsSymbol"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Accessible.name: qsTr("Notifications")

                Text {
                    anchors.centerIn: parent
                    text: "\u2709"
                    color: "white"
                    font.pixelSize: 24
                }
                Rectangle {
                    id: badgeNotifications
                    objectName: "borderNotificationsBadge"
                    anchors { right: parent.right; top: parent.top }
                    width: Math.max(18, textblockNotificationsUnreadCount.implicitWidth + 8)
                    height: 18
                    radius: 9
                    color: "#c81e1e"
                    visible: rootGrid.page.NotificationsUnreadCount > 0
                    Text {
                        id: textblockNotificationsUnreadCount
                        objectName: "textblockNotificationsUnreadCount"
                        anchors.centerIn: parent
                        text: rootGrid.page.NotificationsUnreadCount.toString()
                        color: "white"
                        font.pixelSize: 11
                        font.bold: true
                    }
                    SequentialAnimation {
                        id: storyboardNewNotificationAnimation
                        NumberAnimation { target: badgeNotifications; property: "scale"; to: 1.5; duration: 150 }
                        NumberAnimation { target: badgeNotifications; property: "scale"; to: 1.0; duration: 150 }
                    }
                }
                TapHandler {
                    onTapped: rootGrid.page.gridNotificationsSymbol_Tapped()
                }

                Popup {
                    id: flyoutNotifications
                    objectName: "flyoutNotifications"
                    y: gridNotificationsSymbol.height
                    x: Math.min(0, rootGrid.width - gridNotificationsSymbol.mapToItem(rootGrid, 0, 0).x - width - 8)
                    width: 340
                    height: Math.min(420, rootGrid.height - 80)
                    padding: 0
                    focus: true
                    onClosed: rootGrid.page.FlyoutClosed("flyoutNotifications")

                    Rectangle {
                        id: borderNotifications
                        objectName: "borderNotifications"
                        anchors.fill: parent
                        color: rootGrid.page.NotificationsBackground.valid ? rootGrid.page.NotificationsBackground : "#f4f5f7"
                        HoverHandler {
                            onHoveredChanged: hovered ? rootGrid.page.borderNotifications_PointerEntered()
                                                      : rootGrid.page.borderNotifications_PointerExited()
                        }

                        ListView {
                            id: listviewNotifications
                            objectName: "listviewNotifications"
                            anchors.fill: parent
                            clip: true
                            model: rootGrid.page.Notifications
                            delegate: ItemDelegate {
                                id: notificationRow
                                required property var item
                                width: ListView.view.width
                                onClicked: rootGrid.page.listviewNotifications_ItemClick(notificationRow.item)
                                contentItem: RowLayout {
                                    spacing: 8
                                    Image {
                                        Layout.preferredWidth: 24
                                        Layout.preferredHeight: 24
                                        source: Converters.converterAlertTypeToImage(notificationRow.item.AlertType)
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: notificationRow.item.Name
                                        wrapMode: Text.Wrap
                                        font.bold: !notificationRow.item.IsRead
                                    }
                                }
                            }
                            Label {
                                anchors.centerIn: parent
                                visible: listviewNotifications.count === 0
                                text: qsTr("No notifications")
                                color: "#52606d"
                            }
                        }
                    }
                }
            }

            Rectangle {
                id: borderUserBustSymbol
                objectName: "borderUserBustSymbol"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                radius: 16
                color: "#52606d"
                Text {
                    anchors.centerIn: parent
                    text: rootGrid.page.UserDisplayName.length > 0 ? rootGrid.page.UserDisplayName.charAt(0) : ""
                    color: "white"
                    font.bold: true
                }
                HoverHandler { id: userBustHover }
                ToolTip {
                    id: tooltipUserBustSymbol
                    objectName: "tooltipUserBustSymbol"
                    y: borderUserBustSymbol.height + 4
                    text: rootGrid.page.UserBustToolTip
                    visible: userBustHover.hovered && rootGrid.page.UserBustToolTip !== ""
                    onVisibleChanged: rootGrid.page.userBustToolTipOpen = visible
                }
                TapHandler {
                    id: userBustTap
                    onTapped: rootGrid.page.borderUserBustSymbol_Tapped(userBustTap.point.device)
                }
                Popup {
                    id: flyoutUserBustSymbol
                    objectName: "flyoutUserBustSymbol"
                    y: borderUserBustSymbol.height
                    x: Math.min(0, rootGrid.width - borderUserBustSymbol.mapToItem(rootGrid, 0, 0).x - width - 8)
                    onClosed: rootGrid.page.FlyoutClosed("flyoutUserBustSymbol")
                    Label { text: qsTr("Logged in as: %1").arg(rootGrid.page.UserDisplayName) }
                }
            }
            Text {
                objectName: "textblockUserDisplayName"
                visible: !rootGrid.narrow
                text: rootGrid.page.UserDisplayName
                color: "white"
                font.pixelSize: 16
            }
            ToolButton {
                id: buttonUserOptions
                objectName: "buttonUserOptions"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                text: "\u22ee"
                font.pixelSize: 22
                palette.buttonText: "white"
                Accessible.name: qsTr("User options")
                onClicked: rootGrid.page.ShowFlyout("flyoutUserOptions")

                Menu {
                    id: flyoutUserOptions
                    objectName: "flyoutUserOptions"
                    y: buttonUserOptions.height
                    onClosed: rootGrid.page.FlyoutClosed("flyoutUserOptions")
                    MenuItem {
                        objectName: "menuflyoutitemSignout"
                        text: qsTr("Sign out")
                        onTriggered: rootGrid.page.menuflyoutitemSignout_Click()
                    }
                }
            }
        }
    }

    Item {
        id: splitviewMainMenu
        objectName: "splitviewMainMenu"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }

        FrameHost {
            objectName: "frameContent"
            anchors { fill: parent; leftMargin: rootGrid.compactPaneWidth }
            frame: rootGrid.page.frameContent
        }

        Rectangle {
            id: paneMainMenu
            objectName: "paneMainMenu"
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: rootGrid.page.IsPaneOpen ? rootGrid.openPaneWidth : rootGrid.compactPaneWidth
            visible: width > 0
            clip: true
            color: "#e4e7eb"
            z: 1

            Item {
                id: gridMainMenuItems
                objectName: "gridMainMenuItems"
                anchors.fill: parent

                HoverHandler {
                    id: paneHover
                    onHoveredChanged: paneHover.hovered ? rootGrid.page.gridMainMenuItems_PointerEntered(paneHover.point.device)
                                                        : rootGrid.page.gridMainMenuItems_PointerExited(paneHover.point.device)
                }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    ListView {
                        id: listviewMainMenuItems
                        objectName: "listviewMainMenuItems"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: rootGrid.page.MainMenuItems
                        delegate: ItemDelegate {
                            id: menuRow
                            required property MainMenuItem item
                            width: ListView.view.width
                            height: 48
                            highlighted: menuRow.item === rootGrid.page.SelectedMainMenuItem
                            onClicked: rootGrid.page.selectedMainMenuItem = menuRow.item
                            leftPadding: 12
                            contentItem: RowLayout {
                                spacing: 16
                                Image {
                                    Layout.preferredWidth: 24
                                    Layout.preferredHeight: 24
                                    source: menuRow.item.Image
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: menuRow.item.Text
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                    ItemDelegate {
                        id: listviewSettings
                        objectName: "listviewSettings"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        highlighted: rootGrid.page.IsSettingsSelected
                        onClicked: rootGrid.page.listviewSettings_ItemClick()
                        leftPadding: 12
                        contentItem: RowLayout {
                            spacing: 16
                            Image {
                                Layout.preferredWidth: 24
                                Layout.preferredHeight: 24
                                source: "qrc:/Assets/ic_menu_settings.png"
                            }
                            Label {
                                Layout.fillWidth: true
                                text: qsTr("Settings")
                            }
                        }
                    }
                }
            }
        }
    }
}

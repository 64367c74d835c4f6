import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pemberlux.Pages
import Pemberlux.Components

// Three tutorial pages, each with its animation; the page starts and stops them.
Rectangle {
    id: root
    required property TutorialPage page
    color: "#1f2933"

    // One tutorial page: its animation and its texts.
    component Step: Item {
        id: step
        property alias source: gif.uriSource
        property alias title: heading.text
        property alias text: body.text
        readonly property GifViewControl animation: gif
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width, 480)
            spacing: 12
            GifViewControl {
                id: gif
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                Layout.preferredHeight: 200
                autoPlay: false
            }
            Text {
                id: heading
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                font.pixelSize: 24
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                id: body
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                color: "#d9e2ec"
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }
        }
    }

    Component.onCompleted: {
        step1.animation.objectName = "gifviewcontrolAnimation1"
        step2.animation.objectName = "gifviewcontrolAnimation2"
        step3.animation.objectName = "gifviewcontrolAnimation3"
        root.page.SetAnimation(0, step1.animation)
        root.page.SetAnimation(1, step2.animation)
        root.page.SetAnimation(2, step3.animation)
    }
    Connections {
        target: step1.animation
        function onGifImageLoaded() { root.page.gifviewcontrolAnimation1_GifImageLoaded() }
    }

    BusyIndicator {
        objectName: "progressRing"
        anchors.centerIn: parent
        running: Converters.converterBoolToInvertedBool(root.page.IsContentReady) === true
        visible: Converters.converterInvertedBoolToVisibility(root.page.IsContentReady) === true
    }

    ColumnLayout {
        objectName: "gridContent"
        anchors { fill: parent; margins: 24 }
        spacing: 16
        visible: Converters.converterBoolToVisibility(root.page.IsContentReady) === true

        SwipeView {
            id: pivotContents
            objectName: "pivotContents"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: root.page.SelectedIndex
            // Only the user's swipes are reported; the page's own moves come from the page.
            onCurrentIndexChanged: if (currentIndex !== root.page.SelectedIndex)
                                       root.page.pivotContents_SelectionChanged(currentIndex)

            Step {
                id: step1
                source: "qrc:/Assets/tutorial-1.gif"
                title: qsTr("Find videos for your class")
                text: qsTr("Browse your school's libraries from the menu.")
            }
            Step {
                id: step2
                source: "qrc:/Assets/tutorial-2.gif"
                title: qsTr("Search everything at once")
                text: qsTr("Type in the search box to search every collection.")
            }
            Step {
                id: step3
                source: "qrc:/Assets/tutorial-3.gif"
                title: qsTr("Keep videos for later")
                text: qsTr("Add videos to playlists or download them to watch offline.")
            }
        }

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "buttonPreviousPage"
                text: qsTr("Back")
                visible: root.page.SelectedIndex > 0
                onClicked: root.page.buttonPreviousPage_Click()
            }
            Item { Layout.fillWidth: true }
            PageIndicator {
                count: pivotContents.count
                currentIndex: pivotContents.currentIndex
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "buttonGotIt"
                highlighted: true
                text: root.page.SelectedIndex === 2 ? qsTr("Let's go") : qsTr("Got it")
                onClicked: root.page.buttonGotIt_Click()
            }
        }
    }
}

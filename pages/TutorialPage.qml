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

            Repeater {
                model: [
                    { title: qsTr("Find videos for your class"), text: qsTr("Browse your school's libraries from the menu.") },
                    { title: qsTr("Search everything at once"), text: qsTr("Type in the search box to search every collection.") },
                    { title: qsTr("Keep videos for later"), text: qsTr("Add videos to playlists or download them to watch offline.") }
                ]
                delegate: Item {
                    id: tutorial
                    required property int index
                    required property var modelData
                    ColumnLayout {
                        anchors.centerIn: parent
                        width: Math.min(parent.width, 480)
                        spacing: 12
                        GifViewControl {
                            objectName: "gifviewcontrolAnimation" + (tutorial.index + 1)
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: 320
                            Layout.preferredHeight: 200
                            autoPlay: false
                            uriSource: "qrc:/Assets/tutorial-" + (tutorial.index + 1) + ".gif"
                            Component.onCompleted: root.page.SetAnimation(tutorial.index, this)
                            onGifImageLoaded: if (tutorial.index === 0) root.page.gifviewcontrolAnimation1_GifImageLoaded()
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: tutorial.modelData.title
                            color: "white"
                            font.pixelSize: 24
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: tutorial.modelData.text
                            color: "#d9e2ec"
                            font.pixelSize: 16
                            wrapMode: Text.Wrap
                        }
                    }
                }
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

import QtQuick
import QtQuick.Controls

// One field of a search hit: the text before the match, the match in bold and the text after
// it, each a plain-text run (never rich text built from the service's texts).
Row {
    id: line

    property string pre
    property string match
    property string post
    property bool strong: false

    clip: true
    Label {
        objectName: "textblockPreText"
        text: line.pre
        textFormat: Text.PlainText
        font.bold: line.strong
    }
    Label {
        objectName: "textblockMatchText"
        text: line.match
        textFormat: Text.PlainText
        font.bold: true
    }
    Label {
        objectName: "textblockPostText"
        text: line.post
        textFormat: Text.PlainText
        font.bold: line.strong
    }
}

import QtQuick

// A symbol of the system symbol font, by its code, drawn with our own picture: the converters
// hand over the codes (a number or a one-character text); a code we have no picture for shows
// nothing.
Image {
    id: icon

    property var symbol

    readonly property int code: typeof icon.symbol === "string" ? (icon.symbol.length > 0 ? icon.symbol.charCodeAt(0) : 0)
                                                                : Number(icon.symbol)

    function pictureFor(code: int): string {
        switch (code) {
        case 0xE102:
            return "qrc:/Assets/symbol-play.png";
        case 0xE15D:
            return "qrc:/Assets/symbol-volume.png";
        case 0xE700:
            return "qrc:/Assets/symbol-menu.png";
        case 0xE00E:
            return "qrc:/Assets/symbol-back.png";
        default:
            return "";
        }
    }

    source: icon.pictureFor(icon.code)
    width: 24
    height: 24
    fillMode: Image.PreserveAspectFit
}

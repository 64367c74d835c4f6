import QtQuick
import Pemberlux.Components

// A video of a library, with its thumbnail and, when the list offers commands, the more button.
ItemTile {
    id: videoTile
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? item.Series : ""
    thumbnail: item ? Converters.converterWebAddressToImageSource(item.ThumbUrl) : ""
    hasMoreButton: item ? item.HasMoreButton : false
    onMoreClicked: (button) => commandsMenu.createObject(button, { item: videoTile.item }).popup()

    Component {
        id: commandsMenu
        VideoCommandsMenu {}
    }
}

// A downloaded video.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? item.Description : ""
}

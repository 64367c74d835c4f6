// A queued upload.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? item.Description : ""
}

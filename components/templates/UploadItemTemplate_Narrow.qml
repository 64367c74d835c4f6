// A queued upload. Narrow layout.
ItemTile {
    required property var item

    narrow: true
    title: item ? item.Title : ""
    subtitle: item ? item.Description : ""
}

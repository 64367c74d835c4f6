// A video of a library.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? item.Series : ""
}

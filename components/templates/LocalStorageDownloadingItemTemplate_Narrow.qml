// An offline video while it downloads. Narrow layout.
LocalVideoTile {
    required property var item

    record: item
    downloading: true
    narrow: true
}

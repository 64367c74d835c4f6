// An offline video while it downloads.
LocalVideoTile {
    required property var item

    record: item
    downloading: true
    narrow: false
}

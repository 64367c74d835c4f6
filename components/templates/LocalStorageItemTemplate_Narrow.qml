// A downloaded video. Narrow layout.
LocalVideoTile {
    required property var item

    record: item
    downloading: false
    narrow: true
}

// A downloaded video.
LocalVideoTile {
    required property var item

    record: item
    downloading: false
    narrow: false
}

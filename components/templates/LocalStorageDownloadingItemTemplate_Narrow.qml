// An offline video while it downloads. Narrow layout.
ItemTile {
    required property var item

    narrow: true
    title: item ? item.Title : ""
    subtitle: item ? "Downloading" : ""
    showProgress: true
    progress: item ? item.DownloadProgress : 0
}

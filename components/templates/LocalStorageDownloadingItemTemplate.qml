// An offline video while it downloads.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? "Downloading" : ""
    showProgress: true
    progress: item ? item.DownloadProgress : 0
}

// An upload in progress. Narrow layout.
ItemTile {
    required property var item

    narrow: true
    title: item ? item.Title : ""
    subtitle: item ? "Uploading" : ""
    showProgress: true
    progress: item ? item.UploadProgress : 0
}

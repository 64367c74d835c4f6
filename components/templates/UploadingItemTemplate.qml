// An upload in progress.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? "Uploading" : ""
    showProgress: true
    progress: item ? item.UploadProgress : 0
}

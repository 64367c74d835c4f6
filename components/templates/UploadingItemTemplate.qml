// An upload in progress.
UploadRow {
    uploading: true
    narrow: false
}

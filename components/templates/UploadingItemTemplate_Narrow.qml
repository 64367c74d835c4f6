// An upload in progress. Narrow layout.
UploadRow {
    uploading: true
    narrow: true
}

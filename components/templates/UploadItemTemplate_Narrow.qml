// A queued upload. Narrow layout.
UploadRow {
    uploading: false
    narrow: true
}

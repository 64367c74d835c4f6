// A queued upload.
UploadRow {
    uploading: false
    narrow: false
}

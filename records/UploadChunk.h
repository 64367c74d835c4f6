#pragma once
// One chunk of a file being uploaded.
#include "records/RecordMacros.h"

#include <QByteArray>

struct UploadChunk
{
    Q_GADGET
    Q_PROPERTY(qint32 Offset READ ReadOffset WRITE WriteOffset)

public:
    // Byte offset of the chunk; the upload service does not set it.
    [[deprecated("Offset is deprecated, please use ChunkIndex instead.")]] qint32 Offset() const
    {
        return _offset;
    }
    [[deprecated("Offset is deprecated, please use ChunkIndex instead.")]] void SetOffset(qint32 value)
    {
        _offset = value;
    }

    // Bytes in the chunk.
    PX_FIELD(qint32, Count)
    // Index of the chunk in the file, from 0.
    PX_FIELD(qint32, ChunkIndex)
    // Base64 in JSON.
    PX_FIELD(QByteArray, Bytes)

    PX_GADGET_EQUALITY(UploadChunk)

private:
    qint32 ReadOffset() const { return _offset; }
    void WriteOffset(qint32 value) { _offset = value; }
    qint32 _offset = 0;
};

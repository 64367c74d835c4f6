#pragma once
// Metadata of the file to upload, sent when a session is requested.
#include "records/RecordMacros.h"

#include <QUuid>

struct UploadFileMetadata
{
    Q_GADGET
    PX_FIELD(QString, Username)
    PX_FIELD(QUuid, CustomerId)
    PX_FIELD(QString, Title)
    PX_FIELD(QString, Description)
    // Numeric level of the chosen rating.
    PX_FIELD(qint16, RatingId)
    PX_FIELD(QString, ThumbnailUrl)
    // Bytes.
    PX_FIELD(qint64, Size)
    PX_FIELD(QString, FileExtension)
    // "WINDOWS_APP" for this client.
    PX_FIELD(QString, Origin)
    // The user's region code.
    PX_FIELD(QString, Region)
    PX_GADGET_EQUALITY(UploadFileMetadata)
};

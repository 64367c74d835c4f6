#pragma once
// Answer of the upload calls.
#include "records/RecordMacros.h"

#include <QUuid>

struct UploadResponse
{
    Q_GADGET
    PX_FIELD(bool, Success)
    PX_FIELD(QString, Message)
    PX_FIELD(QUuid, SessionId)
    // Id of the upload on the service side.
    PX_FIELD(QString, ExternalId)
    // Status the service reports.
    PX_FIELD(qint32, HttpStatusCode)
    PX_GADGET_EQUALITY(UploadResponse)
};

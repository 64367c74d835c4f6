#pragma once
// Request body of the upload-session call.
#include "records/RecordMacros.h"

#include <QUuid>

struct UploadRequest
{
    Q_GADGET
    PX_FIELD(QUuid, SessionId)
    PX_FIELD(QString, ExternalId)
    PX_GADGET_EQUALITY(UploadRequest)
};

#pragma once
// The body of WorkspaceApis::Register (WorkspaceApis::RegisterDetails), fields in this order.
// It lives outside the class because the meta-object compiler reads no nested records.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QUuid>

struct WorkspaceRegisterDetails
{
    Q_GADGET
    PX_FIELD(QString, UserEmail)
    PX_FIELD(QUuid, CustomerId)
    PX_FIELD(QString, Resource)
    PX_FIELD(qint64, FileSize)
    PX_FIELD(QString, Origin)
    PX_FIELD(QString, ExternalId)
    PX_FIELD(qint64, Progress)
    PX_FIELD(QString, Status)
    PX_FIELD(QString, ResourceDetails)
    // Set by Register to the current UTC time.
    PX_FIELD(QDateTime, ModifiedDate)
    PX_GADGET_EQUALITY(WorkspaceRegisterDetails)
};

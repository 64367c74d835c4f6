#pragma once
// An item of the workspace endpoint. The client only carries Status, Progress, Resource and ResourceDetails.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <optional>

struct WorkspaceItem
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, UserId)
    PX_FIELD(QString, UserEmail)
    PX_FIELD(QString, CustomerId)
    PX_FIELD(QString, Resource)
    PX_FIELD(qint64, FileSize)
    PX_FIELD(QString, Origin)
    PX_FIELD(QString, ExternalId)
    PX_FIELD(qint32, Progress)
    PX_FIELD(QString, Status)
    PX_FIELD(QString, ResourceDetails)
    PX_FIELD(bool, Deleted)
    PX_FIELD(QString, CreatedBy)
    PX_FIELD(std::optional<QDateTime>, CreatedDate)
    PX_FIELD(QString, ModifiedBy)
    PX_FIELD(std::optional<QDateTime>, ModifiedDate)
    PX_GADGET_EQUALITY(WorkspaceItem)
};

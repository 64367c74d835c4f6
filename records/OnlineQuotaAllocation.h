/*
 * Ties a byte allowance to a role number, with details of who created and changed it. Ids and
 * dates are optional, so an absent one stays distinct from a value; RoleId, Allocation and Deleted
 * have no absent state.
 */
#pragma once
// A storage quota of a role (the workspace-allocations answer).
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

struct OnlineQuotaAllocation
{
    Q_GADGET
    PX_FIELD(std::optional<QUuid>, CustomerId)
    PX_FIELD(qint32, RoleId)
    // Bytes allowed.
    PX_FIELD(quint64, Allocation)
    PX_FIELD(std::optional<QUuid>, Id)
    PX_FIELD(bool, Deleted)
    PX_FIELD(std::optional<QDateTime>, DateCreated)
    PX_FIELD(std::optional<QDateTime>, DateModified)
    PX_FIELD(QString, CreatedBy)
    PX_FIELD(QString, ModifiedBy)
    PX_GADGET_EQUALITY(OnlineQuotaAllocation)
};

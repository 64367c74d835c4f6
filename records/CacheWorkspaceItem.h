#pragma once
// The id of a workspace item.
#include "records/RecordMacros.h"

struct CacheWorkspaceItem
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_GADGET_EQUALITY(CacheWorkspaceItem)
};

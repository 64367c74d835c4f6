#pragma once
// The answer of the workspace-size call.
#include "records/RecordMacros.h"

struct WorkspaceSize
{
    Q_GADGET
    // Space used.
    PX_FIELD(qint64, SizeInBytes)
    // Space allowed.
    PX_FIELD(qint64, AllocationInBytes)
    PX_GADGET_EQUALITY(WorkspaceSize)
};

#pragma once
// The paging block of a catalogue answer.
#include "records/RecordMacros.h"

struct pagination
{
    Q_GADGET
    PX_FIELD(qint32, Page)
    PX_FIELD(qint32, TotalItems)
    PX_FIELD(qint32, PageSize)
    PX_FIELD(qint32, TotalPages)
    PX_GADGET_EQUALITY(pagination)
};

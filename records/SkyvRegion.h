#pragma once
// A recording region: popular programmes are asked by Id, everything else by Code.
#include "records/RecordMacros.h"

struct SkyvRegion
{
    Q_GADGET
    PX_FIELD(qint32, Id)
    PX_FIELD(QString, Code)
    PX_FIELD(QString, Name)
    PX_GADGET_EQUALITY(SkyvRegion)
};

#pragma once
// A caption hit of a recorded-television search.
#include "records/RecordMacros.h"

struct SkyvSubTitleHit
{
    Q_GADGET
    PX_FIELD(qint64, ProgrammeId)
    // The caption text that matched.
    PX_FIELD(QString, SrtFragment)
    // Offset of the hit from the programme's start, in milliseconds.
    PX_FIELD(qint64, HitStartTime)
    PX_GADGET_EQUALITY(SkyvSubTitleHit)
};

#pragma once
// The server's current curriculum data version.
#include "records/RecordMacros.h"

struct CurriculumVersion
{
    Q_GADGET
    PX_FIELD(QString, Version)
    PX_GADGET_EQUALITY(CurriculumVersion)
};

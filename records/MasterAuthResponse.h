#pragma once
// The answer of the master-token call.
#include "records/RecordMacros.h"

struct MasterAuthResponse
{
    Q_GADGET
    PX_FIELD(QString, MasterToken)
    PX_GADGET_EQUALITY(MasterAuthResponse)
};

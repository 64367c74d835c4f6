#pragma once
// The error body of a refused recorded-television workspace addition; SkyvaultApis names it
// as its own nested record.
#include "records/RecordMacros.h"

namespace OnlineApis {

struct AddVideoToWorkspaceServerResponse
{
    Q_GADGET
    PX_FIELD(QString, Message)
    PX_GADGET_EQUALITY(AddVideoToWorkspaceServerResponse)
};

} // namespace OnlineApis

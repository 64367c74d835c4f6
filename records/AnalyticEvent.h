#pragma once
// The element of the analytics request body: an event record and its name.
#include "records/PemberluxEvent.h"
#include "records/RecordMacros.h"

struct AnalyticEvent
{
    Q_GADGET
    PX_FIELD(PemberluxEvent, Data)
    PX_FIELD(QString, EventName)
    PX_GADGET_EQUALITY(AnalyticEvent)
};

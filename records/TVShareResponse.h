#pragma once
// Answer of the programme share call.
#include "records/RecordMacros.h"

struct TVShareResponse
{
    Q_GADGET
    PX_FIELD(QString, ShortUrl)
    PX_FIELD(QString, ShareCode)
    PX_GADGET_EQUALITY(TVShareResponse)
};

#pragma once
// Request body of the programme share call.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct TVLinkObject
{
    Q_GADGET
    PX_FIELD(QString, TrackingCode)
    PX_FIELD(QString, LinkTemplate)
    PX_FIELD(std::optional<QUuid>, CustomerId)
    PX_FIELD(QString, Username)
    PX_GADGET_EQUALITY(TVLinkObject)
};

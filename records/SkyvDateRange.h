#pragma once
// First and last recording dates of a region.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <optional>

struct SkyvDateRange
{
    Q_GADGET
    PX_FIELD(QString, Code)
    PX_FIELD(std::optional<QDateTime>, StartDate)
    PX_FIELD(std::optional<QDateTime>, EndDate)
    PX_GADGET_EQUALITY(SkyvDateRange)
};

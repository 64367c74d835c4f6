#pragma once
// A channel of a region; lists are sorted by SortOrder.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <optional>

struct SkyvChannel
{
    Q_GADGET
    PX_FIELD(std::optional<QDateTime>, StartDate)
    PX_FIELD(std::optional<QDateTime>, EndDate)
    PX_FIELD(qint64, Id)
    PX_FIELD(QString, Name)
    PX_FIELD(QString, Thumb)
    PX_FIELD(qint64, SortOrder)
    PX_FIELD(QString, Description)
    PX_GADGET_EQUALITY(SkyvChannel)
};

#pragma once
// The videos of a curriculum node in one library.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct CurriculumVideoCount
{
    Q_GADGET
    PX_FIELD(qint32, VideoCount)
    PX_FIELD(std::optional<QUuid>, LibraryId)
    PX_FIELD(std::optional<QUuid>, CustomerId)
    PX_GADGET_EQUALITY(CurriculumVideoCount)
};

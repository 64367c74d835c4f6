#pragma once
// The catalogue curators. `data` is none when the answer has no list (no member, or null),
// which is not the same as an empty list.
#include "records/RecordMacros.h"
#include "records/TVCurator.h"
#include "records/pagination.h"

#include <QList>
#include <optional>

struct TVCurators
{
    Q_GADGET
    PX_FIELD(std::optional<QList<TVCurator>>, data)
    PX_FIELD(std::optional<pagination>, Pagination)
    PX_GADGET_EQUALITY(TVCurators)
};

#pragma once
// One page of catalogue programmes. `Data` is none when the answer has no list (no member, or
// null), which is not the same as an empty page.
#include "records/RecordMacros.h"
#include "records/TVProgrammesData.h"
#include "records/pagination.h"

#include <QList>
#include <optional>

struct TVProgrammes
{
    Q_GADGET
    PX_FIELD(std::optional<QList<TVProgrammesData>>, Data)
    PX_FIELD(std::optional<pagination>, Pagination)
    PX_GADGET_EQUALITY(TVProgrammes)
};

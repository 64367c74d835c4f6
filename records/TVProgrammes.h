#pragma once
// One page of catalogue programmes.
#include "records/RecordMacros.h"
#include "records/TVProgrammesData.h"
#include "records/pagination.h"

#include <QList>
#include <optional>

struct TVProgrammes
{
    Q_GADGET
    PX_FIELD(QList<TVProgrammesData>, Data)
    PX_FIELD(std::optional<pagination>, Pagination)
    PX_GADGET_EQUALITY(TVProgrammes)
};

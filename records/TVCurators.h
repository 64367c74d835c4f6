#pragma once
// The catalogue curators.
#include "records/RecordMacros.h"
#include "records/TVCurator.h"
#include "records/pagination.h"

#include <QList>
#include <optional>

struct TVCurators
{
    Q_GADGET
    PX_FIELD(QList<TVCurator>, data)
    PX_FIELD(std::optional<pagination>, Pagination)
    PX_GADGET_EQUALITY(TVCurators)
};

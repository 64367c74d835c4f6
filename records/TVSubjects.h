/*
 * Pairs a list of subjects with optional paging data; the list itself cannot be none, unlike in
 * TVCurators.
 */
#pragma once
// One page of catalogue subjects.
#include "records/RecordMacros.h"
#include "records/TVSubject.h"
#include "records/pagination.h"

#include <QList>
#include <optional>

struct TVSubjects
{
    Q_GADGET
    PX_FIELD(QList<TVSubject>, data)
    PX_FIELD(std::optional<pagination>, Pagination)
    PX_GADGET_EQUALITY(TVSubjects)
};

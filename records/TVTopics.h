/*
 * Pairs a list of topics with optional paging data; an empty list is the only sign of no topics.
 */
#pragma once
// One page of catalogue topics.
#include "records/RecordMacros.h"
#include "records/TVTopic.h"
#include "records/pagination.h"

#include <QList>
#include <optional>

struct TVTopics
{
    Q_GADGET
    PX_FIELD(QList<TVTopic>, data)
    PX_FIELD(std::optional<pagination>, Pagination)
    PX_GADGET_EQUALITY(TVTopics)
};

/*
 * Ties a sub-strand to its strand through StrandId; this is the lowest level of the tree.
 */
#pragma once
// A sub-strand of a strand.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct CurriculumSubStrand
{
    Q_GADGET
    PX_FIELD(std::optional<QUuid>, StrandId)
    PX_FIELD(std::optional<QUuid>, Id)
    PX_FIELD(QString, Name)
    PX_GADGET_EQUALITY(CurriculumSubStrand)
};

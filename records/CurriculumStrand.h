/*
 * Ties a strand to its year through YearId; both ids are optional, so test them before use.
 */
#pragma once
// A strand of a year.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct CurriculumStrand
{
    Q_GADGET
    PX_FIELD(std::optional<QUuid>, YearId)
    PX_FIELD(std::optional<QUuid>, Id)
    PX_FIELD(QString, Name)
    PX_GADGET_EQUALITY(CurriculumStrand)
};

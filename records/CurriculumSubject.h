/*
 * The top level of the curriculum tree, hence no parent id; years point to it.
 */
#pragma once
// A learning area.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct CurriculumSubject
{
    Q_GADGET
    PX_FIELD(std::optional<QUuid>, Id)
    PX_FIELD(QString, Name)
    PX_GADGET_EQUALITY(CurriculumSubject)
};

#pragma once
// A year level of a subject.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct CurriculumYear
{
    Q_GADGET
    PX_FIELD(std::optional<QUuid>, SubjectId)
    PX_FIELD(std::optional<QUuid>, Id)
    PX_FIELD(QString, Name)
    PX_GADGET_EQUALITY(CurriculumYear)
};

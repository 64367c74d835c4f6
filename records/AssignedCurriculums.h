#pragma once
// The curriculum codes linked to a sub-strand.
#include "records/RecordMacros.h"

#include <QStringList>
#include <QUuid>
#include <optional>

class AssignedCurriculums : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(std::optional<QUuid>, SubStrandId)
    PX_NOTIFYING(QStringList, Curriculums)

public:
    AssignedCurriculums() = default;
};

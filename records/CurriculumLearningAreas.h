/*
 * Carries the curriculum as four separate lists under one version. The levels are tied by ids, not
 * by nesting: a year names its subject, a strand its year and a sub-strand its strand.
 */
#pragma once
// The whole curriculum tree as flat lists, with its data version.
#include "records/CurriculumStrand.h"
#include "records/CurriculumSubStrand.h"
#include "records/CurriculumSubject.h"
#include "records/CurriculumYear.h"
#include "records/RecordMacros.h"

#include <QList>

class CurriculumLearningAreas : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(QString, Version)
    PX_NOTIFYING(QList<CurriculumYear>, Years)
    PX_NOTIFYING(QList<CurriculumStrand>, Strands)
    PX_NOTIFYING(QList<CurriculumSubject>, Subjects)
    PX_NOTIFYING(QList<CurriculumSubStrand>, SubStrands)

public:
    CurriculumLearningAreas() = default;
};

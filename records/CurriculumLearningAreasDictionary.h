#pragma once
// The curriculum tree indexed for browsing: years by their subject's id, strands by their
// year's id, sub-strands by their strand's id. Stored per user as "LearningAreasDict.json".
#include "foundation/ObservableCollection.h"
#include "records/CurriculumStrand.h"
#include "records/CurriculumSubStrand.h"
#include "records/CurriculumSubject.h"
#include "records/CurriculumYear.h"
#include "records/RecordMacros.h"

#include <QMap>
#include <QUuid>

struct CurriculumLearningAreasDictionary
{
    Q_GADGET
public:
    using SubjectList = std::shared_ptr<ObservableCollection<CurriculumSubject>>;
    using YearsBySubject = QMap<QUuid, std::shared_ptr<ObservableCollection<CurriculumYear>>>;
    using StrandsByYear = QMap<QUuid, std::shared_ptr<ObservableCollection<CurriculumStrand>>>;
    using SubStrandsByStrand = QMap<QUuid, std::shared_ptr<ObservableCollection<CurriculumSubStrand>>>;

    PX_FIELD(QString, Version)
    PX_FIELD(SubjectList, Subjects)
    PX_FIELD(YearsBySubject, Years)
    PX_FIELD(StrandsByYear, Strands)
    PX_FIELD(SubStrandsByStrand, SubStrands)

    PX_GADGET_EQUALITY(CurriculumLearningAreasDictionary)
};

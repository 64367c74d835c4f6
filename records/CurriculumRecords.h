#pragma once
// The curriculum tree, its version and counts, and the videos found by curriculum.
#include "records/AssignedCurriculums.h"
#include "records/CurriculumLearningAreas.h"
#include "records/CurriculumLearningAreasDictionary.h"
#include "records/CurriculumStrand.h"
#include "records/CurriculumSubStrand.h"
#include "records/CurriculumSubject.h"
#include "records/CurriculumVersion.h"
#include "records/CurriculumVideo.h"
#include "records/CurriculumVideoCount.h"
#include "records/CurriculumYear.h"

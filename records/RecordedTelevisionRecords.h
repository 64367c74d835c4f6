#pragma once
// Recorded off-air television.
#include "records/SkyvChannel.h"
#include "records/SkyvDateRange.h"
#include "records/SkyvProgramme.h"
#include "records/SkyvRegion.h"
#include "records/SkyvSubTitleHit.h"

#pragma once
// The analytics event records.
#include "records/AnalyticEvent.h"
#include "records/PemberluxEvent.h"

#pragma once
// The search results with their matches split out.
#include "records/SearchLocalVideo.h"
#include "records/SearchVideo.h"
#include "records/SkyvSearchVideo.h"

#pragma once
// The playable form of a video and its attachments.
#include "records/VideoResource.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerRating.h"
#include "records/WebPlayerResolution.h"
#include "records/WebPlayerResolutions.h"
#include "records/WebPlayerThumbnail.h"
#include "records/WebPlayerVideo.h"

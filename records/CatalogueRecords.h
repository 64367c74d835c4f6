#pragma once
// The catalogue records: videos, libraries, categories, playlists, shares and the workspace.
#include "records/CacheWorkspaceItem.h"
#include "records/Category.h"
#include "records/Library.h"
#include "records/OnlineQuotaAllocation.h"
#include "records/Playlist.h"
#include "records/PlaylistShare.h"
#include "records/SelectablePlaylist.h"
#include "records/SharedResource.h"
#include "records/ShortenedUrl.h"
#include "records/Video.h"
#include "records/WorkspaceItem.h"
#include "records/WorkspaceSize.h"

#include "records/RecordTypes.h"

#include "core/JsonMapper.h"
#include "records/Category.h"
#include "records/Library.h"
#include "records/LoginToken.h"
#include "records/OnlineUser.h"
#include "records/Playlist.h"
#include "records/PlaylistShare.h"
#include "records/SelectablePlaylist.h"
#include "records/UserLoginDetail.h"
#include "records/Video.h"

using namespace JsonMapper::detail;

void RegisterRecordTypes()
{
    // Catalogue
    RegisterRecordNow<Video>();
    RegisterRecordNow<Library>();
    RegisterRecordNow<Category>();
    RegisterRecordNow<Playlist>();
    RegisterRecordNow<SelectablePlaylist>();
    RegisterRecordNow<PlaylistShare>();
    RegisterTypeNow<Playlist::VideoList>();

    // Sign-in and user
    RegisterRecordNow<OnlineUser>();
    RegisterRecordNow<LoginToken>();
    RegisterRecordNow<UserLoginDetail>();
}

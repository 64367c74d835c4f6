#include "records/RecordTypes.h"

#include "foundation/JsonMapper.h"
#include "records/AnalyticsRecords.h"
#include "records/CacheServerRecords.h"
#include "records/CatalogueRecords.h"
#include "records/CurriculumRecords.h"
#include "records/NotificationRecords.h"
#include "records/OfflineRecords.h"
#include "records/PlaybackRecords.h"
#include "records/RecordedTelevisionRecords.h"
#include "records/SearchRecords.h"
#include "records/SignInRecords.h"
#include "records/TelevisionRecords.h"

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
    RegisterRecordNow<SharedResource>();
    RegisterRecordNow<ShortenedUrl>();
    RegisterRecordNow<WorkspaceSize>();
    RegisterRecordNow<WorkspaceItem>();
    RegisterRecordNow<CacheWorkspaceItem>();
    RegisterRecordNow<OnlineQuotaAllocation>();
    RegisterTypeNow<Playlist::VideoList>();

    // Sign-in and user
    RegisterRecordNow<OnlineUser>();
    RegisterRecordNow<LoginToken>();
    RegisterRecordNow<UserLoginDetail>();
    RegisterRecordNow<MasterAuthResponse>();
    RegisterRecordNow<MasterCustomer>();
    RegisterRecordNow<SchoolLoginUri>();
    RegisterRecordNow<RequestIPSchool>();

    // Playback
    RegisterRecordNow<WebPlayerVideo>();
    RegisterRecordNow<WebPlayerChapter>();
    RegisterRecordNow<WebPlayerResolutions>();
    RegisterRecordNow<WebPlayerResolution>();
    RegisterRecordNow<WebPlayerRating>();
    RegisterRecordNow<WebPlayerThumbnail>();
    RegisterRecordNow<VideoResource>();

    // Offline and upload
    RegisterRecordNow<LocalVideo>();
    RegisterRecordNow<UploadVideo>();
    RegisterRecordNow<UploadRequest>();
    RegisterRecordNow<UploadFileMetadata>();
    RegisterRecordNow<UploadResponse>();
    RegisterRecordNow<UploadChunk>();

    // Search results
    RegisterRecordNow<SearchVideo>();
    RegisterRecordNow<SearchLocalVideo>();
    RegisterRecordNow<SkyvSearchVideo>();

    // Curriculum
    RegisterRecordNow<CurriculumSubject>();
    RegisterRecordNow<CurriculumYear>();
    RegisterRecordNow<CurriculumStrand>();
    RegisterRecordNow<CurriculumSubStrand>();
    RegisterRecordNow<CurriculumLearningAreas>();
    RegisterRecordNow<CurriculumLearningAreasDictionary>();
    RegisterRecordNow<CurriculumVersion>();
    RegisterRecordNow<CurriculumVideoCount>();
    RegisterRecordNow<AssignedCurriculums>();
    RegisterRecordNow<CurriculumVideo>();
    RegisterTypeNow<CurriculumLearningAreasDictionary::SubjectList>();
    RegisterTypeNow<CurriculumLearningAreasDictionary::YearsBySubject>();
    RegisterTypeNow<CurriculumLearningAreasDictionary::StrandsByYear>();
    RegisterTypeNow<CurriculumLearningAreasDictionary::SubStrandsByStrand>();

    // Television catalogue
    RegisterRecordNow<TVProgrammesData>();
    RegisterRecordNow<pagination>();
    RegisterRecordNow<banner>();
    RegisterRecordNow<TVProgrammes>();
    RegisterTypeNow<std::optional<QList<TVProgrammesData>>>();
    RegisterRecordNow<TVFeatured>();
    RegisterRecordNow<TVTopics>();
    RegisterRecordNow<TVTopic>();
    RegisterRecordNow<TVTopicProgramme>();
    RegisterRecordNow<TVSubjects>();
    RegisterRecordNow<TVSubject>();
    RegisterRecordNow<TVSubjectProgramme>();
    RegisterRecordNow<TVCurators>();
    RegisterRecordNow<TVCurator>();
    RegisterTypeNow<std::optional<QList<TVCurator>>>();
    RegisterRecordNow<TVCuratorRecommendations>();
    RegisterRecordNow<TVLinkObject>();
    RegisterRecordNow<TVShareResponse>();

    // Recorded television
    RegisterRecordNow<SkyvRegion>();
    RegisterRecordNow<SkyvChannel>();
    RegisterRecordNow<SkyvDateRange>();
    RegisterRecordNow<SkyvSubTitleHit>();
    RegisterRecordNow<SkyvProgramme>();

    // Notifications and cache servers
    RegisterRecordNow<PushNotificationData>();
    RegisterRecordNow<PushNotificationsCount>();
    RegisterRecordNow<PushNotificationStatusUpdateRequest>();
    RegisterRecordNow<SubscribeRequest>();
    RegisterRecordNow<PlaybackDevice>();
    RegisterRecordNow<DeviceIpAddressViewModel>();
    RegisterRecordNow<PlaybackInformation>();

    // Analytics
    RegisterTypeNow<JsonBag>();
    RegisterRecordNow<PemberluxEventUserInfo>();
    RegisterRecordNow<PemberluxEventSchoolInfo>();
    RegisterRecordNow<PemberluxEventProductInfo>();
    RegisterRecordNow<PemberluxEventPlatformInfo>();
    RegisterRecordNow<PemberluxEvent>();
    RegisterRecordNow<AnalyticEvent>();
}

namespace {
const bool registered = (JsonMapper::AddTypeRegistrar(&RegisterRecordTypes), true);
}

// Holds every record's property names, types, order and change-event kinds against the
// table of the record descriptions, so a misspelt key, a missing or extra field or a
// notifying property that stays silent fails here.
//
// Table syntax: "Record : Base | kind Name:type | ...". Kinds: n notifies, s stores silently,
// c computed (written, not read), x command (QML reads it, JSON does not), r run-time
// member outside JSON, R run-time member outside JSON that notifies.
#include "foundation/JsonMapper.h"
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

#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

// Each array element is one record. Neighbouring string literals are joined by the compiler, so
// only the comma ends a record, and a split inside a field must keep its single space, as in "n "
// followed by "Description:text". The order of the fields matters, since it is compared with the
// order in which the class declares its properties. The part after a field's first colon must be a
// key of TypeOf, apart from the word used for kind r, which is never looked up. A derived record
// lists only what it adds to its base.
const char* const TABLE[] = {
    // Catalogue
    "Video | n Id:optional GUID | n LibraryId:optional GUID | n DateCreated:optional date | n "
    "Description:text"
    " | n Producer:text | n Rating:text | n RatingValue:int16 | n Series:text | n Title:text | n Origin:text"
    " | n TrackingCode:text | n Year:int16 | n CategoryId:optional GUID | n CategoryName:text | n "
    "Filesize:int64"
    " | n ThumbUrl:text | n Module:text | n Duration:int32 | n ShowLicence:bool | n HasMoreButton:bool"
    " | n HasAddToPlaylistCommand:bool | x AddToPlaylistCommand:command | n HasRemoveFromPlaylistCommand:bool"
    " | x RemoveFromPlaylistCommand:command | n HasDeleteCommand:bool | x DeleteCommand:command"
    " | n HasDownloadCommand:bool | x DownloadCommand:command | n HasShareCommand:bool | x "
    "ShareCommand:command",
    "Library | n Id:optional GUID | n Name:text | n Type:Library::LibraryType | n SchoolId:optional GUID"
    " | n VideoCount:int32 | n ImportedDate:optional date | n LastModifiedDate:optional date",
    "Category | n Id:optional GUID | n ParentId:optional GUID | n LibraryId:optional GUID | n "
    "VideoCount:int32"
    " | n Name:text | n SubCategoryCount:int32 | n SubCategories:list of Category"
    " | c VideosAndCategoriesCountMadePretty:text",
    "Playlist | n DateCreated:optional date | n DateModified:optional date | n Id:optional GUID | n Name:text"
    " | n PrivacyId:int32 | n Type:Playlist::PlaylistType | n VideoCount:int32 | n ShortCode:text"
    " | n VideoIds:observable list of optional GUID | n Videos:observable list of Video"
    " | x SharePlaylistCommand:command | x RenamePlaylistCommand:command | x DeletePlaylistCommand:command",
    "SelectablePlaylist : Playlist | n IsSelected:bool | x SelectionChangedCommand:command",
    "PlaylistShare | n ShortUrl:text | n ShareCode:text",
    "SharedResource | s PrivacyId:int32 | s ShortCode:text | s ResourceId:text | s CustomerId:optional GUID"
    " | s EmailAddress:text | s LinkTemplate:text | s ShortenedUrl:ShortenedUrl",
    "ShortenedUrl | s Hits:int32 | s ShortUrl:text | s ShortCode:text | s OriginalUrl:text",
    "WorkspaceSize | s SizeInBytes:int64 | s AllocationInBytes:int64",
    "WorkspaceItem | s Id:int32 | s UserId:text | s UserEmail:text | s CustomerId:text | s Resource:text"
    " | s FileSize:int64 | s Origin:text | s ExternalId:text | s Progress:int32 | s Status:text"
    " | s ResourceDetails:text | s Deleted:bool | s CreatedBy:text | s CreatedDate:optional date"
    " | s ModifiedBy:text | s ModifiedDate:optional date",
    "CacheWorkspaceItem | s Id:int32",
    "OnlineQuotaAllocation | s CustomerId:optional GUID | s RoleId:int32 | s Allocation:uint64 | s "
    "Id:optional GUID"
    " | s Deleted:bool | s DateCreated:optional date | s DateModified:optional date | s CreatedBy:text"
    " | s ModifiedBy:text",
    // Sign-in and user
    "OnlineUser | n Surname:text | n Username:text | n SchoolId:optional GUID | n CrmId:int32 | n "
    "SchoolName:text"
    " | n FirstName:text | n YearGroup:text | n Role:int32 | n LastSignInDate:optional date"
    " | n IsPrimaryContact:bool | n AllowedRating:int32 | n HasSupplementary:bool | n HasPlaylist:bool"
    " | n HasCommonry:bool | n HasWorkspace:bool | n DisplayName:text | n HasTamsel:bool | n HasSkyvault:bool"
    " | n HasPXTV:bool | c HasLocalStorage:bool | n MasterUserId:int64 | s IsGuestUser:bool"
    " | s MasterCustomerId:uint64 | s MasterAuthToken:text",
    "LoginToken | s access_token:text | s token_type:text | s expires_in:int64",
    "UserLoginDetail | s User:OnlineUser | s LoginToken:LoginToken",
    "MasterAuthResponse | s MasterToken:text",
    "MasterCustomer | s Id:uint64 | s CrmId:int32 | s CustomerGuid:GUID | s Name:text",
    "SchoolLoginUri | s SchoolId:optional GUID | s LoginUrl:text | s SchoolName:text | s SsoDomain:text"
    " | s IdpCode:text",
    "RequestIPSchool | s schoolName:text | s subDomain:text",
    // Playback
    "WebPlayerVideo | n Id:optional GUID | n Title:text | n Checksum:text | n CustomerId:optional GUID"
    " | n TrackingCode:text | n Rating:WebPlayerRating | n Description:text | n ProductionYear:text"
    " | n Distributor:text | n ItemCode:text | n WebPlayerThumbnail:WebPlayerThumbnail | n Producer:text"
    " | n SeriesName:text | n Source:text | n AlternativeServer:text | n Duration:int64"
    " | n Chapters:list of WebPlayerChapter | n CategoryId:optional GUID | n LibraryId:optional GUID"
    " | n CategoryName:text",
    "WebPlayerChapter | n Id:text | n Title:text | n Checksum:text | n Duration:int64"
    " | n Resolutions:WebPlayerResolutions | n isPlaying:bool",
    "WebPlayerResolutions | n _240p:WebPlayerResolution | n _360p:WebPlayerResolution"
    " | n _480p:WebPlayerResolution | n _720p:WebPlayerResolution | n _1080p:WebPlayerResolution",
    "WebPlayerResolution | n Url:text | n Name:text | n Available:bool | n IsLocalCached:bool"
    " | s PlaybackResolution:PlaybackResolutions",
    "WebPlayerRating | n RatingId:int16 | n RatingCode:text | n CountryCode:text",
    "WebPlayerThumbnail | n SmallThumbUrl:text",
    "VideoResource | s Id:text | s Ext:text | s Title:text | s Filename:text | s FileUrl:text | s "
    "Order:int32",
    // Offline and upload
    "LocalVideo : WebPlayerVideo | n IsBeingDownloaded:bool | n IsInError:bool | n IsPaused:bool"
    " | c Thumbnail:text | n DownloadProgress:double | n ShowLicence:bool"
    " | r DownloadOperationsAndProgress:run-time | r CancelTokenSource:run-time"
    " | r RestartErrorDownloadFunction:run-time | x ResumeDownloadCommand:command"
    " | x PauseDownloadCommand:command | x CancelDownloadCommand:command | x DeleteCommand:command",
    "UploadVideo | n Title:text | R Thumbnail:image source | n Path:text | n Size:uint64 | n Duration:int64"
    " | n Description:text | n Rating:text | n IsBeingUploaded:bool | n HasUploadSucceeded:bool"
    " | n UploadProgress:double | r CancelTokenSource:run-time | x EditDescriptionCommand:command"
    " | x UploadCommand:command | x StopUploadCommand:command | x RemoveFromListCommand:command"
    " | x DeleteCommand:command",
    "UploadRequest | s SessionId:GUID | s ExternalId:text",
    "UploadFileMetadata | s Username:text | s CustomerId:GUID | s Title:text | s Description:text"
    " | s RatingId:int16 | s ThumbnailUrl:text | s Size:int64 | s FileExtension:text | s Origin:text"
    " | s Region:text",
    "UploadResponse | s Success:bool | s Message:text | s SessionId:GUID | s ExternalId:text"
    " | s HttpStatusCode:int32",
    "UploadChunk | s Offset:int32 | s Count:int32 | s ChunkIndex:int32 | s Bytes:byte array",
    // Search results
    "SearchVideo : Video | n PreTextTitleSearchText:text | n TitleSearchText:text"
    " | n PostTextTitleSearchText:text | n PreTextSeriesSearchText:text | n SeriesSearchText:text"
    " | n PostTextSeriesSearchText:text | n PreTextSearchText:text | n SearchText:text"
    " | n PostTextSearchText:text",
    "SearchLocalVideo : LocalVideo | n PreTextTitleSearchText:text | n TitleSearchText:text"
    " | n PostTextTitleSearchText:text | n PreTextSeriesSearchText:text | n SeriesSearchText:text"
    " | n PostTextSeriesSearchText:text | n PreTextSearchText:text | n SearchText:text"
    " | n PostTextSearchText:text",
    "SkyvSearchVideo : SkyvProgramme | s IsHitInTitleDesc:bool | s SubtitleHits:list of SkyvSubTitleHit"
    " | n PreTextTitleSearchText:text | n TitleSearchText:text | n PostTextTitleSearchText:text"
    " | n PreTextSearchText:text | n SearchText:text | n PostTextSearchText:text | n SearchCaptionTime:text"
    " | n PreTextSearchCaption:text | n CaptionSearchText:text | n PostTextSearchCaption:text",
    // Curriculum
    "CurriculumSubject | s Id:optional GUID | s Name:text",
    "CurriculumYear | s SubjectId:optional GUID | s Id:optional GUID | s Name:text",
    "CurriculumStrand | s YearId:optional GUID | s Id:optional GUID | s Name:text",
    "CurriculumSubStrand | s StrandId:optional GUID | s Id:optional GUID | s Name:text",
    "CurriculumLearningAreas | n Version:text | n Years:list of CurriculumYear | n Strands:list of "
    "CurriculumStrand"
    " | n Subjects:list of CurriculumSubject | n SubStrands:list of CurriculumSubStrand",
    "CurriculumLearningAreasDictionary | s Version:text | s Subjects:observable list of CurriculumSubject"
    " | s Years:dictionary from GUID to observable list of CurriculumYear"
    " | s Strands:dictionary from GUID to observable list of CurriculumStrand"
    " | s SubStrands:dictionary from GUID to observable list of CurriculumSubStrand",
    "CurriculumVersion | s Version:text",
    "CurriculumVideoCount | s VideoCount:int32 | s LibraryId:optional GUID | s CustomerId:optional GUID",
    "AssignedCurriculums | n SubStrandId:optional GUID | n Curriculums:list of text",
    "CurriculumVideo : Video | s CurriculumCodes:list of text",
    // Television catalogue
    "TVProgrammesData | s Id:int32 | s Tags:object | s Order:int32 | s Title:text | s Rating:text | s "
    "Comment:text"
    " | s Duration:int32 | s Audience:object | s FileSize:int64 | s Thumbnail:text | s Username:text"
    " | s StartTime:optional date | s Description:text | s ChannelName:text | s WorkspaceId:int32"
    " | s TrackingCode:text | s CuratorLastName:text | s CuratorFirstName:text | s ShowLicence:bool"
    " | s LinkTemplate:text | x ShareCommand:command | x AddToWorkspaceCommand:command"
    " | x DownloadCommand:command",
    "pagination | s Page:int32 | s TotalItems:int32 | s PageSize:int32 | s TotalPages:int32",
    "banner | s Url:text | s Text:text",
    "TVProgrammes | s Data:optional list of TVProgrammesData | s Pagination:pagination",
    "TVFeatured | s Id:int32 | s Name:text | s Slug:text | s IssueDate:optional date | s isFeatured:bool"
    " | s Description:text | s DatePublished:optional date | s Banner:banner | s Programmes:TVProgrammes",
    "TVTopics | s data:list of TVTopic | s Pagination:pagination",
    "TVTopic | s Id:int32 | s Name:text | s Slug:text | s IssueDate:optional date | s IsFeatured:bool"
    " | s Description:text | s DatePublished:optional date | s Banner:banner"
    " | s Programmes:list of TVTopicProgramme",
    "TVTopicProgramme | s Id:int32 | s Title:text | s TimeZone:text | s GlobalId:optional GUID"
    " | s StopTime:optional date | s ProgramId:text | s Thumbnail:text | s StartTime:optional date"
    " | s RegionCode:text | s PreviewUrl:text | s RatingCode:text | s Description:text | s ChannelName:text"
    " | s CreatedDate:optional date | s CridItem:object | s CridSeries:object",
    "TVSubjects | s data:list of TVSubject | s Pagination:pagination",
    "TVSubject | s Id:int32 | s Name:text | s Slug:text | s IssueDate:optional date | s IsFeatured:bool"
    " | s Description:text | s DatePublished:optional date | s Banner:banner"
    " | s Programmes:list of TVSubjectProgramme",
    "TVSubjectProgramme : TVTopicProgramme",
    "TVCurators | s data:optional list of TVCurator | s Pagination:pagination",
    "TVCurator | s Id:int32 | s Bio:text | s Username:text | s LastName:text | s FirstName:text | s "
    "AvatarUrl:text"
    " | s CustomerId:optional GUID",
    "TVCuratorRecommendations | s Id:int32 | s Slug:text | s Name:text | s Banner:banner"
    " | s Programmes:TVProgrammes",
    "TVLinkObject | s TrackingCode:text | s LinkTemplate:text | s CustomerId:optional GUID | s Username:text",
    "TVShareResponse | s ShortUrl:text | s ShareCode:text",
    // Recorded television
    "SkyvRegion | s Id:int32 | s Code:text | s Name:text",
    "SkyvChannel | s StartDate:optional date | s EndDate:optional date | s Id:int64 | s Name:text | s "
    "Thumb:text"
    " | s SortOrder:int64 | s Description:text",
    "SkyvDateRange | s Code:text | s StartDate:optional date | s EndDate:optional date",
    "SkyvSubTitleHit | s ProgrammeId:int64 | s SrtFragment:text | s HitStartTime:int64",
    "SkyvProgramme | s Id:int32 | s Title:text | s TimeZone:text | s GlobalId:optional GUID"
    " | s StopTime:optional date | s ProgramId:text | s Thumbnail:text | s StartTime:optional date"
    " | s RegionCode:text | s PreviewUrl:text | s RatingCode:text | s Description:text | s ChannelName:text"
    " | s CreatedDate:optional date | s CridItem:object | s CridSeries:object | s ShowLicence:bool",
    // Notifications and cache servers
    "PushNotificationData | s UserId:uint64 | s AlertType:NotificationAlertType | s Name:text | s Link:text"
    " | s NotificationType:text | s Id:uint64 | s DateCreated:optional date | s DateModified:optional date"
    " | s DateDeleted:optional date | s Deleted:bool | n IsRead:bool",
    "PushNotificationsCount | s Count:int32",
    "PushNotificationStatusUpdateRequest | s From:NotificationStatus | s To:NotificationStatus"
    " | s ReceivedBefore:date",
    "SubscribeRequest | s DeviceToken:text | s UniqueDeviceId:text",
    "PlaybackDevice | s DeviceId:uint64 | s DeviceName:text | s IpAddresses:DeviceIpAddressViewModel"
    " | s PlaybackInformation:PlaybackInformation",
    "DeviceIpAddressViewModel | s IpAddress:text | s Subdomain:text | s HttpPort:uint16 | s HttpsPort:uint16"
    " | c HttpAddress:text | c HttpsAddress:text",
    "PlaybackInformation | s PlaybackQuality:DownloadQuality",
};

// One field of a table row, still as text. The type word is turned into a real type only where it
// is compared, so parsing can't fail on an unknown word.
struct Field
{
    // The single letter that decides which checks apply: whether the property is written to JSON,
    // whether it can be set, and whether setting it must raise the event.
    QChar kind;
    QString name;
    QString type;
};

// One record of the table. It holds the record's own fields only; AllFields adds those of its
// bases.
struct Entry
{
    QString name;
    // Empty when the row names no base, which is where the recursion in AllFields stops.
    QString base;
    QList<Field> own;
};

// Splits each row at its bars: the first part gives the name and the optional base, the others one
// field each. Nothing is validated here, so a slip in the table shows up as a failed check in a
// test. The rows keep their order, though lookups go by name and so don't depend on it.
QList<Entry> ParseTable()
{
    QList<Entry> entries;
    for (const char* line : TABLE) {
        const QStringList parts = QString::fromLatin1(line).split(u'|');
        Entry entry;
        // "LocalVideo : WebPlayerVideo" gives two pieces, which are trimmed because of the spaces
        // around the colon. Without a colon there is just the name.
        const QStringList head = parts.first().split(u':');
        entry.name = head.first().trimmed();
        entry.base = head.size() > 1 ? head.at(1).trimmed() : QString();
        // Starts at 1 because part 0 is the head. A row without bars, such as TVSubjectProgramme,
        // therefore gets an empty field list and has only what it inherits.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString part = parts.at(i).trimmed();
            // The first colon is the separator, since a type may contain colons itself. In "n
            // Type:Library::LibraryType" it is at index 6, so the name is the 4 characters from
            // index 2, "Type", and everything from index 7 is the type.
            const qsizetype colon = part.indexOf(u':');
            entry.own.append({part.at(0), part.mid(2, colon - 2), part.mid(colon + 1)});
        }
        entries.append(entry);
    }
    return entries;
}

// Every field of a record, its bases' first, in declaration order.
QList<Field> AllFields(const QList<Entry>& entries, const QString& name)
{
    for (const Entry& entry : entries) {
        if (entry.name != name)
            continue;
        // The bases are resolved by recursion, so SearchLocalVideo collects the fields of
        // WebPlayerVideo, then those of LocalVideo, then its own. This is the order in which
        // QMetaObject numbers properties, inherited ones first, and the comparison of the JSON
        // order depends on it. A record that named itself as a base would recurse without end.
        QList<Field> fields = entry.base.isEmpty() ? QList<Field>() : AllFields(entries, entry.base);
        fields += entry.own;
        return fields;
    }
    // An unknown name gives no fields and no error. For a misspelt base this makes the expected
    // list shorter than the properties the class really has, and the order comparison then fails.
    return {};
}

// Turns a type word of the table into the exact C++ type the property must have. Words are matched
// as whole strings, so "GUID" and "optional GUID" are separate entries. A record used as a field
// is written by its bare name, and this map decides how it is held: a shared pointer for
// WebPlayerRating, an optional for banner.
QMetaType TypeOf(const QString& word)
{
    using namespace std;
    // Built on the first call and kept, since it is consulted for each field checked. A new type
    // word in the table needs an entry here.
    static const QHash<QString, QMetaType> TYPES = {
        {"text", QMetaType::fromType<QString>()},
        {"GUID", QMetaType::fromType<QUuid>()},
        {"optional GUID", QMetaType::fromType<optional<QUuid>>()},
        {"date", QMetaType::fromType<QDateTime>()},
        {"optional date", QMetaType::fromType<optional<QDateTime>>()},
        {"int16", QMetaType::fromType<qint16>()},
        {"int32", QMetaType::fromType<qint32>()},
        {"int64", QMetaType::fromType<qint64>()},
        {"uint16", QMetaType::fromType<quint16>()},
        {"uint64", QMetaType::fromType<quint64>()},
        {"bool", QMetaType::fromType<bool>()},
        {"double", QMetaType::fromType<double>()},
        {"byte array", QMetaType::fromType<QByteArray>()},
        {"object", QMetaType::fromType<QJsonValue>()},
        {"list of text", QMetaType::fromType<QStringList>()},
        {"command", QMetaType::fromType<RelayCommand*>()},
        {"image source", QMetaType::fromType<QUrl>()},
        {"Library::LibraryType", QMetaType::fromType<Library::LibraryType>()},
        {"Playlist::PlaylistType", QMetaType::fromType<Playlist::PlaylistType>()},
        {"PlaybackResolutions", QMetaType::fromType<PlaybackResolutions>()},
        {"NotificationAlertType", QMetaType::fromType<NotificationAlertType>()},
        {"NotificationStatus", QMetaType::fromType<NotificationStatus>()},
        {"DownloadQuality", QMetaType::fromType<DownloadQuality>()},
        {"list of Category", QMetaType::fromType<QList<shared_ptr<Category>>>()},
        {"observable list of optional GUID",
         QMetaType::fromType<shared_ptr<ObservableCollection<optional<QUuid>>>>()},
        {"observable list of Video",
         QMetaType::fromType<shared_ptr<ObservableCollection<shared_ptr<Video>>>>()},
        {"ShortenedUrl", QMetaType::fromType<optional<ShortenedUrl>>()},
        {"OnlineUser", QMetaType::fromType<shared_ptr<OnlineUser>>()},
        {"LoginToken", QMetaType::fromType<optional<LoginToken>>()},
        {"WebPlayerRating", QMetaType::fromType<shared_ptr<WebPlayerRating>>()},
        {"WebPlayerThumbnail", QMetaType::fromType<shared_ptr<WebPlayerThumbnail>>()},
        {"list of WebPlayerChapter", QMetaType::fromType<QList<shared_ptr<WebPlayerChapter>>>()},
        {"WebPlayerResolutions", QMetaType::fromType<shared_ptr<WebPlayerResolutions>>()},
        {"WebPlayerResolution", QMetaType::fromType<shared_ptr<WebPlayerResolution>>()},
        {"list of SkyvSubTitleHit", QMetaType::fromType<QList<SkyvSubTitleHit>>()},
        {"list of CurriculumYear", QMetaType::fromType<QList<CurriculumYear>>()},
        {"list of CurriculumStrand", QMetaType::fromType<QList<CurriculumStrand>>()},
        {"list of CurriculumSubject", QMetaType::fromType<QList<CurriculumSubject>>()},
        {"list of CurriculumSubStrand", QMetaType::fromType<QList<CurriculumSubStrand>>()},
        {"observable list of CurriculumSubject",
         QMetaType::fromType<shared_ptr<ObservableCollection<CurriculumSubject>>>()},
        {"dictionary from GUID to observable list of CurriculumYear",
         QMetaType::fromType<QMap<QUuid, shared_ptr<ObservableCollection<CurriculumYear>>>>()},
        {"dictionary from GUID to observable list of CurriculumStrand",
         QMetaType::fromType<QMap<QUuid, shared_ptr<ObservableCollection<CurriculumStrand>>>>()},
        {"dictionary from GUID to observable list of CurriculumSubStrand",
         QMetaType::fromType<QMap<QUuid, shared_ptr<ObservableCollection<CurriculumSubStrand>>>>()},
        {"list of TVProgrammesData", QMetaType::fromType<QList<TVProgrammesData>>()},
        {"optional list of TVProgrammesData", QMetaType::fromType<optional<QList<TVProgrammesData>>>()},
        {"pagination", QMetaType::fromType<optional<pagination>>()},
        {"banner", QMetaType::fromType<optional<banner>>()},
        {"TVProgrammes", QMetaType::fromType<optional<TVProgrammes>>()},
        {"list of TVTopic", QMetaType::fromType<QList<TVTopic>>()},
        {"list of TVTopicProgramme", QMetaType::fromType<QList<TVTopicProgramme>>()},
        {"list of TVSubject", QMetaType::fromType<QList<TVSubject>>()},
        {"list of TVSubjectProgramme", QMetaType::fromType<QList<TVSubjectProgramme>>()},
        {"list of TVCurator", QMetaType::fromType<QList<TVCurator>>()},
        {"optional list of TVCurator", QMetaType::fromType<optional<QList<TVCurator>>>()},
        {"DeviceIpAddressViewModel", QMetaType::fromType<optional<DeviceIpAddressViewModel>>()},
        {"PlaybackInformation", QMetaType::fromType<optional<PlaybackInformation>>()},
    };
    // An unknown word gives a default QMetaType, which is invalid. The caller tests for that and
    // reports the word, so that a typing slip in the table isn't taken for a wrong property type.
    return TYPES.value(word);
}

// A notifying record of each kind, to see which setters raise the event.
std::shared_ptr<QObject> MakeRecord(const QString& name)
{
    // Maps a record's name to a function that builds one. The returned pointer is converted to
    // QObject, so only records derived from it can be listed. Those without a default constructor
    // call here get simple arguments, such as an empty playlist or an empty search text. This map
    // also decides which records the change-event test covers: a notifying record that is added to
    // the table but not here gets no row there.
    static const QHash<QString, std::function<std::shared_ptr<QObject>()>> FACTORIES = {
        {"Video", [] { return std::make_shared<Video>(); }},
        {"Library", [] { return std::make_shared<Library>(); }},
        {"Category", [] { return std::make_shared<Category>(); }},
        {"Playlist", [] { return std::make_shared<Playlist>(); }},
        {"SelectablePlaylist",
         [] { return std::make_shared<SelectablePlaylist>(Playlist(), false, nullptr); }},
        {"PlaylistShare", [] { return std::make_shared<PlaylistShare>(); }},
        {"OnlineUser", [] { return std::make_shared<OnlineUser>(); }},
        {"WebPlayerVideo", [] { return std::make_shared<WebPlayerVideo>(); }},
        {"WebPlayerChapter", [] { return std::make_shared<WebPlayerChapter>(); }},
        {"WebPlayerResolutions", [] { return std::make_shared<WebPlayerResolutions>(); }},
        {"WebPlayerResolution", [] { return std::make_shared<WebPlayerResolution>(); }},
        {"WebPlayerRating", [] { return std::make_shared<WebPlayerRating>(); }},
        {"WebPlayerThumbnail", [] { return std::make_shared<WebPlayerThumbnail>(); }},
        {"LocalVideo", [] { return std::make_shared<LocalVideo>(); }},
        {"UploadVideo", [] { return std::make_shared<UploadVideo>(); }},
        {"SearchVideo", [] { return std::make_shared<SearchVideo>(Video(), QString()); }},
        {"SearchLocalVideo", [] { return std::make_shared<SearchLocalVideo>(LocalVideo(), QString()); }},
        {"SkyvSearchVideo", [] { return std::make_shared<SkyvSearchVideo>(); }},
        {"CurriculumLearningAreas", [] { return std::make_shared<CurriculumLearningAreas>(); }},
        {"AssignedCurriculums", [] { return std::make_shared<AssignedCurriculums>(); }},
        {"CurriculumVideo", [] { return std::make_shared<CurriculumVideo>(); }},
        {"PushNotificationData", [] { return std::make_shared<PushNotificationData>(); }},
    };
    const auto factory = FACTORIES.value(name);
    // An unlisted name gives an empty function, and calling that would throw, so it is tested
    // first. The null result tells the caller that there is no such record to try.
    return factory ? factory() : nullptr;
}

// Finds a record's meta-object by its class name, which must equal the table's name letter for
// letter, including the lower-case "pagination" and "banner". A null result means that the mapper
// doesn't know the record, so callers test for it before using it.
const QMetaObject* RegisteredMetaObject(const QString& name)
{
    for (const QMetaObject* metaObject : JsonMapper::RegisteredRecords())
        if (QLatin1StringView(metaObject->className()) == name)
            return metaObject;
    return nullptr;
}

} // namespace

// Compares the table with the classes in two ways. The meta-object tests need no instance and look
// at the declared properties, so they also cover plain value records. The event test builds a real
// object and writes to its properties, because whether a setter raises the event can't be read
// from its declaration. Both take a fresh parse of the table, and both run one row per record, so
// a failure names the record concerned.
class TestRecordSchema : public QObject
{
    Q_OBJECT

private slots:
    void everyTableRecordIsRegistered()
    {
        // Records of other families (the analytics events, say) are registered too; the
        // table holds these families' 73.
        const QList<Entry> entries = ParseTable();
        // The exact count also catches a lost comma in the table: two records would be joined into
        // one string and 72 entries would remain. It has to be changed whenever a record is added
        // or removed.
        QCOMPARE(entries.size(), 73);
        // The name goes into the message because this test has no rows to tell the records apart.
        for (const Entry& entry : entries)
            QVERIFY2(RegisteredMetaObject(entry.name),
                     qPrintable(entry.name + QStringLiteral(" is not registered")));
    }

    // Walks the mapper's own register and not the table, so records outside the table's families
    // are covered too. A property the mapper would have to write but has no conversion for is
    // reported here by class and name.
    void everyRegisteredPropertyHasAMapping()
    {
        for (const QMetaObject* metaObject : JsonMapper::RegisteredRecords()) {
            // Records derived from QObject inherit its properties, such as objectName, which come
            // first in the numbering and are no part of the record. Value records have no such
            // base, so for them the count starts at 0.
            const int first = metaObject->inherits(&QObject::staticMetaObject)
                                  ? QObject::staticMetaObject.propertyCount()
                                  : 0;
            for (int i = first; i < metaObject->propertyCount(); ++i) {
                const QMetaProperty property = metaObject->property(i);
                // Commands and run-time members are declared as not stored. They never reach JSON,
                // so they need no mapping.
                if (property.isStored())
                    QVERIFY2(
                        JsonMapper::HasMapping(property.metaType()),
                        qPrintable(QString::fromLatin1(metaObject->className()) + u'.' + property.name()));
            }
        }
    }

    void propertiesMatchTheTable_data()
    {
        QTest::addColumn<QString>("record");
        // Records that can't be built by MakeRecord get a row as well, since only the meta-object
        // is needed.
        for (const Entry& entry : ParseTable())
            QTest::newRow(qPrintable(entry.name)) << entry.name;
    }
    // Goes through the expected fields first, checking each property's existence, type and access,
    // and collects the names that belong in JSON. It then collects the stored properties the class
    // really has and compares the two lists. The first pass finds what is lacking or differs, the
    // second what is surplus or out of order.
    void propertiesMatchTheTable()
    {
        QFETCH(QString, record);
        const QList<Entry> entries = ParseTable();
        const QMetaObject* metaObject = RegisteredMetaObject(record);
        // Ends the test for an unregistered record, since the lines below use the pointer.
        QVERIFY(metaObject);
        const bool isObject = metaObject->inherits(&QObject::staticMetaObject);
        const int first = isObject ? QObject::staticMetaObject.propertyCount() : 0;

        QStringList expectedInJson;
        for (const Field& field : AllFields(entries, record)) {
            // The lookup includes inherited properties and gives -1 if there is none of that name.
            // It is case-sensitive, so "isPlaying" and "IsPlaying" are different properties.
            const int index = metaObject->indexOfProperty(field.name.toLatin1().constData());
            // A member of this kind may be an ordinary C++ member that the meta-object doesn't
            // know, or a property that isn't stored; either is accepted. The loop moves on before
            // the type lookup because "run-time" is not a type word.
            if (field.kind == u'r') {
                QVERIFY2(index < 0 || !metaObject->property(index).isStored(), qPrintable(field.name));
                continue;
            }
            QVERIFY2(index >= 0, qPrintable(record + u'.' + field.name + QStringLiteral(" is missing")));
            const QMetaProperty property = metaObject->property(index);
            const QMetaType expected = TypeOf(field.type);
            QVERIFY2(expected.isValid(), qPrintable(QStringLiteral("unknown type word ") + field.type));
            // The types must be identical, not just convertible: an int32 where the table says
            // int64 fails, and so does a plain GUID where an optional one is listed. That
            // difference decides whether a null can be read and how large a number fits.
            QVERIFY2(property.metaType() == expected,
                     qPrintable(record + u'.' + field.name + QStringLiteral(" is ") +
                                property.metaType().name() + QStringLiteral(", not ") + expected.name()));
            QVERIFY(property.isReadable());
            switch (field.kind.toLatin1()) {
            // Both kinds look the same from here, as stored and writable. Whether the setter
            // raises the event is checked in changeEventsMatchTheTable for the records that can be
            // built there.
            case 'n':
            case 's':
                QVERIFY2(property.isStored() && property.isWritable(), qPrintable(field.name));
                expectedInJson.append(field.name);
                break;
            // A computed property such as HttpAddress is written to JSON but has no setter. It
            // still counts in the expected order, because it stands among the stored properties of
            // its class.
            case 'c':
                QVERIFY2(property.isStored() && !property.isWritable(), qPrintable(field.name));
                expectedInJson.append(field.name);
                break;
            // Neither commands nor notifying run-time members may be stored. They aren't added to
            // the expected list, so they don't affect the order comparison.
            case 'x':
            case 'R':
                QVERIFY2(!property.isStored(), qPrintable(field.name));
                break;
            // Reached when the table uses a letter that isn't a kind, so a slip there fails
            // instead of skipping the field's checks.
            default:
                QFAIL("unknown kind");
            }
            QVERIFY2(JsonMapper::HasMapping(property.metaType()) || !property.isStored(),
                     qPrintable(field.name));
        }

        // No stored property beyond the table, and the declaration order of the table.
        QStringList actualInJson;
        // Starts after QObject's own properties, as these are not in the table. Inherited record
        // properties are included, which matches the bases that AllFields puts in front.
        for (int i = first; i < metaObject->propertyCount(); ++i)
            if (metaObject->property(i).isStored())
                actualInJson.append(QString::fromLatin1(metaObject->property(i).name()));
        // Comparing the lists as a whole covers names, number and order at once: an extra stored
        // property or two swapped declarations fail here even though each field above passed.
        QCOMPARE(actualInJson, expectedInJson);
    }

    // Offers only records for which MakeRecord has a factory. The object built for the test in the
    // loop is dropped at once, and each row builds its own.
    void changeEventsMatchTheTable_data()
    {
        QTest::addColumn<QString>("record");
        for (const Entry& entry : ParseTable())
            if (MakeRecord(entry.name))
                QTest::newRow(qPrintable(entry.name)) << entry.name;
    }
    // Writes to each settable property and counts the events. Inherited fields are included, so
    // for SelectablePlaylist the fields of Playlist are tried on the derived object too.
    void changeEventsMatchTheTable()
    {
        QFETCH(QString, record);
        const auto object = MakeRecord(record);
        auto* notifying = qobject_cast<NotifyingRecord*>(object.get());
        // The cast gives null if a factory returns an object that isn't a notifying record, and
        // the spy needs a real one.
        QVERIFY(notifying);
        for (const Field& field : AllFields(ParseTable(), record)) {
            // These kinds have nothing to try: a run-time member may not be a property at all, a
            // computed one has no setter, and commands have no notification rule in the table.
            if (field.kind == u'r' || field.kind == u'c' || field.kind == u'x')
                continue;
            const QMetaProperty property =
                object->metaObject()->property(object->metaObject()->indexOfProperty(field.name.toLatin1()));
            // A new spy for each field starts at zero, so an event from the previous field can't
            // be counted for this one.
            QSignalSpy spy(notifying, &NotifyingRecord::PropertyChanged);
            // The property's own value is written back, which avoids inventing a value for each
            // type. It also sets a rule for the setters: the event must be raised even if the
            // value stays the same, so a setter that returns early on an equal value would fail
            // here. The write gives false if the property has no setter or refuses the value.
            QVERIFY(property.write(object.get(), property.read(object.get())));
            if (field.kind == u'n' || field.kind == u'R') {
                // Exactly one event is required. Two would fail as well, for instance if a setter
                // called another one that raises an event of its own.
                QVERIFY2(spy.count() == 1, qPrintable(field.name + QStringLiteral(" did not notify")));
                // The event carries the property's name as its first argument, and it must be
                // spelled like the declared property. A setter copied from a neighbour that still
                // announces the neighbour's name fails here.
                QCOMPARE(spy.at(0).at(0).toString(), field.name);
            } else {
                // The silent fields of a notifying record, such as PlaybackResolution in
                // WebPlayerResolution or the fields of PushNotificationData other than IsRead,
                // must raise nothing.
                QVERIFY2(spy.isEmpty(), qPrintable(field.name + QStringLiteral(" notified")));
            }
        }
    }
};

// The records are created without a window system, so a QCoreApplication is enough, even for the
// image source, which is held as a QUrl.
QTEST_GUILESS_MAIN(TestRecordSchema)
#include "tst_RecordSchema.moc"

// Service answers are outside input: whatever the text, reading it as a record ends in a
// JsonException or a record, and a record read once writes and reads back to the same text.
// The first byte chooses the record type, the rest is the JSON text.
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

#include <cstdio>
#include <cstdlib>

namespace {

// Aborting is what libFuzzer records as a crash, together with the input. Both texts go to stderr
// first, so the difference can be read from the log.
[[noreturn]] void Fail(const char* what, const QByteArray& first, const QByteArray& second)
{
    std::fprintf(stderr, "%s\nfirst:  %s\nsecond: %s\n", what, first.constData(), second.constData());
    std::abort();
}

// Reading what was written must give back the same text.
template <class T> T RoundTrip(const QByteArray& json)
{
    // Outside the try on purpose of the contract: a JsonException for the raw input is an accepted
    // outcome and travels up to LLVMFuzzerTestOneInput.
    T value = JsonMapper::Deserialize<T>(json);
    const QByteArray written = JsonMapper::Serialize(value);
    T again;
    try {
        again = JsonMapper::Deserialize<T>(written);
    } catch (const JsonException& error) {
        // This text came from Serialize, so its rejection counts against the mapper and not
        // against the input.
        Fail(error.what(), json, written);
    }
    const QByteArray rewritten = JsonMapper::Serialize(again);
    // The two written texts are compared, not the input: the input may be spaced differently from
    // what Serialize writes.
    if (rewritten != written)
        Fail("written text changed on the second round trip", written, rewritten);
    return value;
}

// Reads the text as the chosen type and, for some types, also calls code that works on the fields
// just read. The results are dropped; what matters is that these calls end normally on whatever
// values the text held.
void Exercise(unsigned selector, const QByteArray& json)
{
    // The remainder gives every byte a case: 0 and 24 both select case 0, 23 goes to default, and
    // 255 selects case 15.
    switch (selector % 24) {
    case 0:
        for (const auto& video : RoundTrip<QList<std::shared_ptr<Video>>>(json))
            if (video)
                SearchVideo(*video, video->Producer());
        break;
    case 1:
        for (const auto& category : RoundTrip<QList<std::shared_ptr<Category>>>(json))
            if (category)
                (void)category->VideosAndCategoriesCountMadePretty();
        break;
    case 2:
        if (const auto playlist = RoundTrip<std::shared_ptr<Playlist>>(json))
            SelectablePlaylist(*playlist, true, nullptr);
        break;
    case 3:
        RoundTrip<std::optional<UserLoginDetail>>(json);
        break;
    case 4:
        RoundTrip<QList<std::shared_ptr<Library>>>(json);
        break;
    case 5:
        if (const auto video = RoundTrip<std::shared_ptr<WebPlayerVideo>>(json)) {
            for (int resolution = -1; resolution <= 5; ++resolution) {
                // The try sits inside the loop, so a resolution that is refused does not keep the
                // remaining ones from being tried.
                try {
                    LocalVideo local(*video, PlaybackResolutions(resolution), true, false);
                    SearchLocalVideo(local, video->Title());
                    (void)JsonMapper::Serialize(local);
                } catch (const NullReferenceException&) {
                } catch (const NotSupportedException&) {
                }
            }
        }
        break;
    case 6:
        RoundTrip<std::shared_ptr<LocalVideo>>(json);
        break;
    case 7:
        RoundTrip<std::optional<CurriculumLearningAreasDictionary>>(json);
        break;
    case 8:
        RoundTrip<std::shared_ptr<CurriculumLearningAreas>>(json);
        break;
    case 9:
        RoundTrip<std::optional<TVTopics>>(json);
        break;
    case 10:
        // Each programme is a copy that all six source values, -1 to 4, work on in turn; the list
        // itself stays as it was read.
        for (TVProgrammesData programme : RoundTrip<QList<TVProgrammesData>>(json))
            for (int source = -1; source <= 4; ++source)
                programme.MakeLinkTemplate(TVProgrammesData::ProgrammeDataSource(source), programme.Title,
                                           programme.Comment, programme.Rating, programme.Username,
                                           programme.Description);
        break;
    case 11:
        for (const auto& found : RoundTrip<QList<std::shared_ptr<SkyvSearchVideo>>>(json))
            if (found)
                found->CalculateSearchHighlightingText(found->ChannelName);
        break;
    case 12:
        for (const PlaybackDevice& device : RoundTrip<QList<PlaybackDevice>>(json))
            if (device.IpAddresses)
                (void)(device.IpAddresses->HttpAddress() + device.IpAddresses->HttpsAddress());
        break;
    case 13:
        RoundTrip<QList<std::shared_ptr<PushNotificationData>>>(json);
        break;
    case 14:
        RoundTrip<std::optional<UploadChunk>>(json);
        break;
    case 15:
        RoundTrip<std::shared_ptr<OnlineUser>>(json);
        break;
    case 16:
        RoundTrip<std::optional<TVFeatured>>(json);
        break;
    case 17:
        RoundTrip<QList<SkyvChannel>>(json);
        break;
    case 18:
        RoundTrip<std::optional<PushNotificationStatusUpdateRequest>>(json);
        break;
    case 19:
        RoundTrip<QList<std::shared_ptr<UploadVideo>>>(json);
        break;
    case 20:
        RoundTrip<std::optional<SharedResource>>(json);
        break;
    case 21:
        RoundTrip<std::optional<MasterCustomer>>(json);
        break;
    case 22:
        RoundTrip<QJsonValue>(json);
        break;
    // Reached by remainder 23. slugify runs before the JSON is read, so it also sees text that the
    // reader then rejects.
    default:
        (void)TVProgrammesData::slugify(QString::fromUtf8(json));
        RoundTrip<std::optional<TVCuratorRecommendations>>(json);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    // Copies the bytes behind the selector and adds the terminating zero that the %s output in
    // Fail needs. An input of one byte gives an empty text, which is still tried.
    const QByteArray json(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        // Only JsonException is accepted below; any other exception leaves this function and
        // counts as a failure.
        Exercise(data[0], json);
    } catch (const JsonException&) {
        // The answer's own fault, reported as such.
    }
    return 0;
}

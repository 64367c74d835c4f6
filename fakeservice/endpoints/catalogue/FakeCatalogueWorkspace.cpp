// The workspace and share routes of the catalogue: removing a video from the user's
// workspace, its size against the allocation, adding a television-catalogue programme to
// it, and the share records of videos.
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"

#include <QDateTime>

using FakeApi::Guid;
using FakeApi::Text;

// The total is added up afresh on each call, so a removed or added video counts at once. A video
// without a "Filesize" counts as 0.
qint64 FakeCatalogueEndpoints::WorkspaceSizeInBytes() const
{
    qint64 size = 0;
    for (const QJsonObject& video : VideosOf(workspaceLibraryId))
        size += video.value(QLatin1String("Filesize")).toInteger();
    return size;
}

void FakeCatalogueEndpoints::DeleteWorkspaceItem(const FakeRequest& request, FakeResponse& response)
{
    const QString trackingCode = request.QueryValue(QStringLiteral("trackingCode"));
    if (trackingCode.isEmpty()) {
        FakeApi::Error(response, 400, QStringLiteral("A tracking code is needed."));
        return;
    }
    // The list holds the videos of every library, so both the tracking code and the library must
    // match; the same code in another library is left alone. The loop returns right after
    // removeAt, before the shifted indexes could matter.
    for (qsizetype i = 0; i < videos.size(); ++i) {
        if (Text(videos[i], "TrackingCode") == trackingCode &&
            Guid(videos[i], "LibraryId") == workspaceLibraryId) {
            videos.removeAt(i);
            response.SetJson(QJsonValue(true));
            return;
        }
    }
    // The service tells "not in your workspace" by the answer, not by the status.
    response.SetJson(QJsonValue(false));
}

// The size is computed and the allocation is plain state. Nothing here ties them, so a test that
// lowers allocationInBytes can get a size above the allocation.
void FakeCatalogueEndpoints::GetWorkspaceSize(const FakeRequest&, FakeResponse& response)
{
    response.SetJson(QJsonObject{{QStringLiteral("SizeInBytes"), WorkspaceSizeInBytes()},
                                 {QStringLiteral("AllocationInBytes"), allocationInBytes}});
}

// Finds the record by tracking code alone, or makes one, so a video keeps one record however many
// users ask. The reference points into shares, so it must be used before anything else adds to or
// removes from that list.
QJsonObject& FakeCatalogueEndpoints::ShareOf(const QString& trackingCode, const QString& emailAddress)
{
    for (QJsonObject& share : shares) {
        if (Text(share, "ResourceId") == trackingCode)
            return share;
    }
    const QJsonObject& school = _service.School().school;
    // Padded to four digits: 1 gives "px0001", 12 gives "px0012", and 10000 grows to "px10000".
    // The counter moves only when a record is made.
    const QString shortCode = QStringLiteral("px%1").arg(_nextShortCode++, 4, 10, QLatin1Char('0'));
    const QString original =
        QStringLiteral("https://%1.pemberlux.example/video/%2").arg(Text(school, "SubDomain"), trackingCode);
    // A null address, from a request without a known user, is stored as JSON null, while an empty
    // non-null one stays an empty string.
    shares.append(QJsonObject{
        {QStringLiteral("PrivacyId"), 1},
        {QStringLiteral("ShortCode"), shortCode},
        {QStringLiteral("ResourceId"), trackingCode},
        {QStringLiteral("CustomerId"), school.value(QLatin1String("Id"))},
        {QStringLiteral("EmailAddress"),
         emailAddress.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(emailAddress)},
        {QStringLiteral("LinkTemplate"), QStringLiteral("/video/{0}")},
        {QStringLiteral("ShortenedUrl"),
         QJsonObject{
             {QStringLiteral("Hits"), 0},
             {QStringLiteral("ShortUrl"), QStringLiteral("https://go.pemberlux.example/") + shortCode},
             {QStringLiteral("ShortCode"), shortCode},
             {QStringLiteral("OriginalUrl"), original}}},
    });
    return shares.last();
}

void FakeCatalogueEndpoints::Share(const FakeRequest& request, FakeResponse& response)
{
    const QString trackingCode = request.Param(QStringLiteral("trackingCode"));
    if (!FindVideo(trackingCode)) {
        FakeApi::Error(response, 404, QStringLiteral("No video %1.").arg(trackingCode));
        return;
    }
    // The share is made in the name of whoever asks first.
    const auto user = FakeAuth::BearerUser(request, _service);
    const QString emailAddress = user ? user->value(QLatin1String("Username")).toString() : QString();
    // Without "privacyId" the call reads the share, making it at privacy 1 if there is none. With
    // it, the call sets the privacy and sends back no record.
    if (!request.HasQueryItem("privacyId")) {
        response.SetJson(ShareOf(trackingCode, emailAddress));
        return;
    }
    // Checked before ShareOf runs, so a refused privacy leaves no new record behind.
    const auto privacyId = FakeApi::ParseInt(request.QueryValue(QStringLiteral("privacyId")));
    if (!privacyId || *privacyId < 1 || *privacyId > 3) {
        FakeApi::Error(response, 400, QStringLiteral("The privacy must be 1, 2 or 3."));
        return;
    }
    ShareOf(trackingCode, emailAddress).insert(QStringLiteral("PrivacyId"), *privacyId);
    response.status = 200;
}

void FakeCatalogueEndpoints::AddProgrammeToWorkspace(const FakeRequest& request, FakeResponse& response)
{
    // Holds no value when the path part is not a number; then no candidate matches and the answer
    // is 404. Past that check programme is set, which proves that *programmeId can be read below.
    const auto programmeId = FakeApi::ParseInt(request.Param(QStringLiteral("programmeId")));
    const QJsonObject* programme = nullptr;
    for (const QJsonObject& candidate : programmes) {
        if (programmeId && candidate.value(QLatin1String("Id")).toInt() == *programmeId)
            programme = &candidate;
    }
    if (!programme) {
        FakeApi::Error(response, 404, QStringLiteral("No programme %1.").arg(request.Param("programmeId")));
        return;
    }
    // Looks at the videos now in the workspace, so a programme whose video was removed can be
    // added again.
    for (const QJsonObject& video : VideosOf(workspaceLibraryId)) {
        if (video.value(QLatin1String("ProgrammeId")).toInt() == *programmeId) {
            FakeApi::Error(response, 409, QStringLiteral("The programme is already in the workspace."));
            return;
        }
    }
    const qint64 filesize = programme->value(QLatin1String("Filesize")).toInteger();
    // Filling the allocation exactly is allowed: with 900 of 1000 bytes used, 100 more pass and
    // 101 give 403.
    if (WorkspaceSizeInBytes() + filesize > allocationInBytes) {
        FakeApi::Error(response, 403, QStringLiteral("The workspace allocation would be exceeded."));
        return;
    }
    // "LibraryId" puts the record in the workspace, "ProgrammeId" serves the duplicate check
    // above, and "Filesize" counts in the next size sum. Programme 42 gets the tracking code
    // "TV42". "Year" is the year of adding, in UTC.
    QJsonObject video{
        {QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("LibraryId"), workspaceLibraryId.toString(QUuid::WithoutBraces)},
        {QStringLiteral("DateCreated"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("Description"), programme->value(QLatin1String("Description"))},
        {QStringLiteral("Producer"), programme->value(QLatin1String("Producer"))},
        {QStringLiteral("Rating"), QJsonValue::Null},
        {QStringLiteral("RatingValue"), 0},
        {QStringLiteral("Series"), QJsonValue::Null},
        {QStringLiteral("Title"), programme->value(QLatin1String("Title"))},
        {QStringLiteral("Origin"), QStringLiteral("PXTV")},
        {QStringLiteral("TrackingCode"), QStringLiteral("TV%1").arg(*programmeId)},
        {QStringLiteral("Year"), QDateTime::currentDateTimeUtc().date().year()},
        {QStringLiteral("CategoryId"), QJsonValue::Null},
        {QStringLiteral("CategoryName"), QJsonValue::Null},
        {QStringLiteral("Filesize"), filesize},
        {QStringLiteral("ThumbUrl"), QJsonValue::Null},
        {QStringLiteral("Module"), QStringLiteral("WORKSPACE")},
        {QStringLiteral("Duration"), programme->value(QLatin1String("Duration"))},
        {QStringLiteral("ShowLicence"), false},
        {QStringLiteral("ProgrammeId"), *programmeId},
    };
    videos.append(video);
    response.status = 201;
    response.SetJson(Published(video));
}

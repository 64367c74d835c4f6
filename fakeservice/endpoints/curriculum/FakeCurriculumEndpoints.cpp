/*
 * Answers the curriculum routes from state read once from the seed: a tree of learning areas, a
 * flat list of videos and a version. Handlers first turn the path and query into a library and a
 * Node through LibraryOf and NodeOf, which answer the error themselves when they fail. VideosAt
 * then picks the videos, and Answer strips each one before it is sent. The version is the part
 * that changes after construction: tests move it under the state lock, and the next version or
 * learning-area answer carries it.
 */
#include "fakeservice/endpoints/curriculum/FakeCurriculumEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QDateTime>
#include <algorithm>

using namespace FakeApi;

namespace {

// The handlers choose videos by these keys, so they stay in _videos and are taken out only in
// Answer.
const QStringList INTERNAL_KEYS = {QStringLiteral("Nodes"), QStringLiteral("Recommended")};
const QString COMMONRY = QStringLiteral("commonry");

// A missing or malformed value gives the null GUID, not an error.
QUuid GuidOf(const QJsonObject& record, QLatin1String key)
{
    return QUuid::fromString(record.value(key).toString());
}

} // namespace

FakeCurriculumEndpoints::FakeCurriculumEndpoints(FakeService& service) : _service(service)
{
    const QJsonObject seed = Section(service, QStringLiteral("Curriculum"));
    _version = seed.value(QLatin1String("Version")).toString();
    // The member's initial value is passed as the fallback, so a seed without the key keeps 24
    // here and 10 for the count below.
    _pageSize = seed.value(QLatin1String("PageSize")).toInt(_pageSize);
    _recentlyAddedCount = seed.value(QLatin1String("RecentlyAddedCount")).toInt(_recentlyAddedCount);
    // Only these four keys reach the tree answer; one missing from the seed becomes an empty
    // array.
    for (const QString& key : {QStringLiteral("Years"), QStringLiteral("Strands"), QStringLiteral("Subjects"),
                               QStringLiteral("SubStrands")})
        _tree.insert(key, seed.value(key).toArray());
    for (const QJsonValue& video : seed.value(QLatin1String("Videos")).toArray())
        _videos.append(video.toObject());
}

std::shared_ptr<FakeCurriculumEndpoints> FakeCurriculumEndpoints::Install(FakeService& service)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<FakeCurriculumEndpoints> self(new FakeCurriculumEndpoints(service));
    using Self = FakeCurriculumEndpoints;
    // The bearer check is handed to the routes here; the handlers below do not look at the token
    // themselves.
    const FakeRoutes routes(service, FakeFamily::MainApi, self, Bearer(service));
    routes.Add("GET", QStringLiteral("/v1/curriculum/version"), &Self::GetVersion);
    routes.Add("GET", QStringLiteral("/v1/curriculum/learningareas"), &Self::GetLearningAreas);
    routes.Add("GET", QStringLiteral("/v1/curriculum/{library}/recommended-videos"), &Self::GetRecommended);
    routes.Add("GET", QStringLiteral("/v1/curriculum/{library}/recently-added"), &Self::GetRecentlyAdded);
    routes.Add("GET", QStringLiteral("/v1/curriculum/{library}/years/{year}/videoCount"),
               &Self::GetVideoCount);
    routes.Add("GET", QStringLiteral("/v1/curriculum/{library}/years/{year}/videos"), &Self::SearchVideos);
    routes.Add("GET", QStringLiteral("/v1/curriculum/videos/{trackingCode}/links"), &Self::GetVideoLinks);
    return self;
}

// Takes the state lock itself, as do SetVersion and BumpVersion, because tests call them from
// outside the handlers. The handlers read _version directly.
QString FakeCurriculumEndpoints::Version()
{
    auto lock = _service.LockState();
    return _version;
}

void FakeCurriculumEndpoints::SetVersion(const QString& version)
{
    auto lock = _service.LockState();
    _version = version;
}

QString FakeCurriculumEndpoints::BumpVersion()
{
    auto lock = _service.LockState();
    // Only the part after the last dot is counted up: "2024.02.9" becomes "2024.02.10". Without a
    // dot the index is -1, so the whole text is the number and "7" becomes "8". A last part that
    // is no number gets a new one: "beta" becomes "beta.1". Leading zeros are lost, so "1.09"
    // becomes "1.10" but "1.01" becomes "1.2".
    const qsizetype dot = _version.lastIndexOf(QLatin1Char('.'));
    bool ok = false;
    const int last = _version.mid(dot + 1).toInt(&ok);
    _version = ok ? _version.left(dot + 1) + QString::number(last + 1) : _version + QStringLiteral(".1");
    return _version;
}

// The first library of type 3, or the null GUID when the school has none.
QUuid FakeCurriculumEndpoints::CommonryLibrary() const
{
    for (const QJsonObject& library : _service.School().libraries) {
        if (library.value(QLatin1String("Type")).toInt() == 3)
            return GuidOf(library, QLatin1String("Id"));
    }
    return {};
}

QJsonObject FakeCurriculumEndpoints::Answer(const QJsonObject& video) const
{
    return FakeApi::WithServedThumbnail(_service, FakeApi::Without(video, INTERNAL_KEYS));
}

// On false the error is already in the response and the caller must just return. On true *library
// is set, but for "commonry" it can be the null GUID, which the caller has to check.
bool FakeCurriculumEndpoints::LibraryOf(const FakeRequest& request, FakeResponse& response,
                                        bool commonryAllowed, QUuid* library)
{
    if (commonryAllowed && request.Param(QStringLiteral("library")) == COMMONRY) {
        *library = CommonryLibrary();
        return true;
    }
    const auto id = GuidParam(request, QStringLiteral("library"));
    if (!id || !_service.School().FindLibrary(*id)) {
        FakeApi::Error(response, 404, QStringLiteral("The library could not be found."));
        return false;
    }
    *library = *id;
    return true;
}

// Follows the same contract as LibraryOf: false means stop. The && leaves the sub-strand unread
// once the strand has failed.
bool FakeCurriculumEndpoints::NodeOf(const FakeRequest& request, FakeResponse& response, Node* node)
{
    const auto year = GuidParam(request, QStringLiteral("year"));
    if (!year) {
        FakeApi::Error(response, 404, QStringLiteral("The year could not be found."));
        return false;
    }
    node->year = *year;
    return GuidQuery(request, response, QStringLiteral("strandId"), &node->strand) &&
           GuidQuery(request, response, QStringLiteral("subStrandId"), &node->subStrand);
}

// The empty GUID of a strand or sub-strand asks for the whole year or strand.
QList<QJsonObject> FakeCurriculumEndpoints::VideosAt(const QUuid& library, const Node& node) const
{
    QList<QJsonObject> found;
    for (const QJsonObject& video : _videos) {
        // A null library switches this filter off and matches the videos of every library.
        if (!library.isNull() && GuidOf(video, QLatin1String("LibraryId")) != library)
            continue;
        // Year, strand and sub-strand must match on one and the same node, not spread over
        // several. The break keeps a video with two matching nodes, say two strands of the asked
        // year, from being listed and counted twice.
        for (const QJsonValue& value : video.value(QLatin1String("Nodes")).toArray()) {
            const QJsonObject at = value.toObject();
            if (GuidOf(at, QLatin1String("YearId")) == node.year &&
                (node.strand.isNull() || GuidOf(at, QLatin1String("StrandId")) == node.strand) &&
                (node.subStrand.isNull() || GuidOf(at, QLatin1String("SubStrandId")) == node.subStrand)) {
                found.append(video);
                break;
            }
        }
    }
    return found;
}

void FakeCurriculumEndpoints::GetVersion(const FakeRequest&, FakeResponse& response)
{
    response.SetJson(QJsonObject{{QStringLiteral("Version"), _version}});
}

void FakeCurriculumEndpoints::GetLearningAreas(const FakeRequest&, FakeResponse& response)
{
    // A copy, so the version is put into the answer and not into _tree, and it is the one current
    // at this request.
    QJsonObject answer = _tree;
    answer.insert(QStringLiteral("Version"), _version);
    response.SetJson(answer);
}

void FakeCurriculumEndpoints::GetRecommended(const FakeRequest& request, FakeResponse& response)
{
    QUuid library;
    if (!LibraryOf(request, response, false, &library))
        return;
    QJsonArray answer;
    for (const QJsonObject& video : _videos) {
        // A video without "Recommended" counts as not recommended. Matches keep the order of the
        // seed.
        if (GuidOf(video, QLatin1String("LibraryId")) == library &&
            video.value(QLatin1String("Recommended")).toBool())
            answer.append(Answer(video));
    }
    response.SetJson(answer);
}

void FakeCurriculumEndpoints::GetRecentlyAdded(const FakeRequest& request, FakeResponse& response)
{
    QUuid library;
    if (!LibraryOf(request, response, false, &library))
        return;
    QList<QJsonObject> videos;
    for (const QJsonObject& video : _videos) {
        if (GuidOf(video, QLatin1String("LibraryId")) == library)
            videos.append(video);
    }
    // Newest first; the stable sort keeps videos of equal date in seed order, so the cut below
    // gives the same result each time.
    std::stable_sort(videos.begin(), videos.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return QDateTime::fromString(a.value(QLatin1String("DateCreated")).toString(), Qt::ISODate) >
               QDateTime::fromString(b.value(QLatin1String("DateCreated")).toString(), Qt::ISODate);
    });
    QJsonArray answer;
    for (qsizetype i = 0; i < videos.size() && i < _recentlyAddedCount; ++i)
        answer.append(Answer(videos.at(i)));
    response.SetJson(answer);
}

void FakeCurriculumEndpoints::GetVideoCount(const FakeRequest& request, FakeResponse& response)
{
    QUuid asked;
    Node node;
    // The empty GUID asks for every library of the school at once.
    const auto id = GuidParam(request, QStringLiteral("library"));
    const bool everyLibrary = id && id->isNull();
    // For the empty GUID LibraryOf is skipped, since it would look for a library with that id, and
    // asked stays null. The first check that fails answers and the rest do not run.
    if ((!everyLibrary && !LibraryOf(request, response, false, &asked)) || !NodeOf(request, response, &node))
        return;
    // Every library of the school that the user can search, the asked one first.
    QList<QJsonObject> libraries = _service.School().libraries;
    // With libraries A, B and C and C asked, the order becomes C, A, B. When every library is
    // asked for, asked is null and the order of the school stays.
    std::stable_partition(libraries.begin(), libraries.end(), [&asked](const QJsonObject& library) {
        return GuidOf(library, QLatin1String("Id")) == asked;
    });
    QJsonArray answer;
    for (const QJsonObject& library : libraries) {
        const QUuid id = GuidOf(library, QLatin1String("Id"));
        // A library with no match is still listed, with a count of 0.
        answer.append(QJsonObject{{QStringLiteral("VideoCount"), int(VideosAt(id, node).size())},
                                  {QStringLiteral("LibraryId"), GuidText(id)},
                                  {QStringLiteral("CustomerId"), library.value(QLatin1String("SchoolId"))}});
    }
    response.SetJson(answer);
}

void FakeCurriculumEndpoints::SearchVideos(const FakeRequest& request, FakeResponse& response)
{
    QUuid library;
    Node node;
    int page = 0;
    if (!LibraryOf(request, response, true, &library) || !NodeOf(request, response, &node) ||
        !IntQuery(request, response, QStringLiteral("page"), 1, &page))
        return;
    // Must come before VideosAt, which would take the null GUID of a school without a shared
    // collection as "every library".
    if (library.isNull()) {
        FakeApi::Error(response, 404, QStringLiteral("The shared collection could not be found."));
        return;
    }
    // All matches are gathered first, because Page is given the full list to cut the asked page
    // from.
    QJsonArray matches;
    for (const QJsonObject& video : VideosAt(library, node))
        matches.append(Answer(video));
    response.SetJson(Page(matches, page, _pageSize));
}

void FakeCurriculumEndpoints::GetVideoLinks(const FakeRequest& request, FakeResponse& response)
{
    const QString code = request.Param(QStringLiteral("trackingCode"));
    // Searches the videos of every library and answers for the first with this code. There is one
    // entry per node, each with the same "Curriculums"; a known video without nodes gives an empty
    // array, an unknown code 404.
    for (const QJsonObject& video : _videos) {
        if (video.value(QLatin1String("TrackingCode")).toString() != code)
            continue;
        QJsonArray answer;
        for (const QJsonValue& at : video.value(QLatin1String("Nodes")).toArray())
            answer.append(QJsonObject{
                {QStringLiteral("SubStrandId"), at.toObject().value(QLatin1String("SubStrandId"))},
                {QStringLiteral("Curriculums"), video.value(QLatin1String("CurriculumCodes"))}});
        response.SetJson(answer);
        return;
    }
    FakeApi::Error(response, 404, QStringLiteral("The video could not be found."));
}

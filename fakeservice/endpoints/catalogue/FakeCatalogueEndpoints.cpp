/*
 * Serves the school's libraries, category trees, video lists and searches from lists that Install
 * loads out of the seed. A video request first settles its library or category, then filters the
 * videos, sorts them where the route takes an order, cuts out one page and passes the result
 * through Published. The helpers that check a route's ids write the error response themselves, so
 * a handler that gets nothing back just returns. Libraries live in the shared school object, while
 * categories and videos belong to the endpoints object.
 */
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"
#include "fakeservice/endpoints/catalogue/FakeThumbnails.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

using FakeApi::Guid;
using FakeApi::Text;

namespace {

const QString SECTION = QStringLiteral("Catalogue");
// Keys the service needs for itself. Views drives the "popular" order, so sorting has to happen on
// the stored records, before Published takes these keys out.
const QStringList PRIVATE_KEYS = {QStringLiteral("Views"), QStringLiteral("ProgrammeId")};

// Turns a seed value into a list in seed order, and throws rather than skip a bad entry. A missing
// key is not an array either, so a list with nothing in it must still be seeded as [].
QList<QJsonObject> Objects(const QJsonValue& value, const char* what)
{
    if (!value.isArray())
        throw std::runtime_error(std::string("seed section Catalogue: \"") + what + "\" is not an array");
    QList<QJsonObject> objects;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            throw std::runtime_error(std::string("seed section Catalogue: an entry of \"") + what +
                                     "\" is not an object");
        objects.append(item.toObject());
    }
    return objects;
}

// Title, series and description, the fields a search looks at.
QString SearchableText(const QJsonObject& video)
{
    // The line breaks keep a match from running over from one field into the next: title "Red" and
    // series "Fox" do not answer an EXACT search for "red fox".
    return Text(video, "Title") + QLatin1Char('\n') + Text(video, "Series") + QLatin1Char('\n') +
           Text(video, "Description");
}

// Words match as parts of words and without regard to case, so "art" finds "Party". For the query
// "red fox" and the text "The Fox", EXACT and ALL fail and any other type succeeds, as one word is
// enough. Callers check the type first. A blank query matches every video under EXACT and ALL but
// none under the last rule, because all_of is true and any_of false for an empty list.
bool Matches(const QJsonObject& video, const QString& query, const QString& type)
{
    const QString text = SearchableText(video);
    if (type == QLatin1String("EXACT"))
        return text.contains(query.trimmed(), Qt::CaseInsensitive);
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto contains = [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); };
    if (type == QLatin1String("ALL"))
        return std::all_of(words.begin(), words.end(), contains);
    return std::any_of(words.begin(), words.end(), contains);
}

int CompareTitles(const QJsonObject& a, const QJsonObject& b)
{
    return Text(a, "Title").compare(Text(b, "Title"), Qt::CaseInsensitive);
}

// The orders the sort-order names stand for; false for a name the service does not know.
bool Sort(QList<QJsonObject>& list, const QString& orderBy)
{
    // Lower-casing lets "AtoZ" and "atoz" name the same order.
    const QString order = orderBy.toLower();
    // Dates are compared as text, which gives time order as long as the seed writes them all in
    // one year-first format.
    const auto byDate = [](const QJsonObject& a, const QJsonObject& b) {
        return Text(a, "DateCreated") < Text(b, "DateCreated");
    };
    if (order == QLatin1String("title") || order == QLatin1String("atoz")) {
        // Every order uses a stable sort, so videos that compare equal keep their seed order and a
        // video does not move between pages from one request to the next.
        std::stable_sort(list.begin(), list.end(),
                         [](const QJsonObject& a, const QJsonObject& b) { return CompareTitles(a, b) < 0; });
    } else if (order == QLatin1String("ztoa")) {
        std::stable_sort(list.begin(), list.end(),
                         [](const QJsonObject& a, const QJsonObject& b) { return CompareTitles(a, b) > 0; });
    } else if (order == QLatin1String("date") || order == QLatin1String("mostrecent")) {
        // Swapping the arguments puts the newest first and still leaves equal dates in seed order,
        // which reversing a sorted list would not.
        std::stable_sort(list.begin(), list.end(),
                         [&byDate](const QJsonObject& a, const QJsonObject& b) { return byDate(b, a); });
    } else if (order == QLatin1String("leastrecent")) {
        std::stable_sort(list.begin(), list.end(), byDate);
    } else if (order == QLatin1String("popular")) {
        std::stable_sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
            // A video without Views counts as 0 and goes to the end.
            return a.value(QLatin1String("Views")).toInteger() > b.value(QLatin1String("Views")).toInteger();
        });
    } else if (order == QLatin1String("classic")) {
        std::stable_sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
            const auto yearA = a.value(QLatin1String("Year")).toInt();
            const auto yearB = b.value(QLatin1String("Year")).toInt();
            // Oldest year first, with the title deciding within a year. A missing Year reads as 0
            // and so comes before every dated video.
            return yearA != yearB ? yearA < yearB : CompareTitles(a, b) < 0;
        });
    } else {
        // The list is left as it was.
        return false;
    }
    return true;
}

// The records whose `key` holds the GUID id.
QList<QJsonObject> Having(const QList<QJsonObject>& records, const char* key, const QUuid& id)
{
    QList<QJsonObject> found;
    for (const QJsonObject& record : records) {
        if (Guid(record, key) == id)
            found.append(record);
    }
    return found;
}

// Reads a GUID from the route. An empty result means the 404 is already written, so the caller
// must return without touching the response. Text that is no GUID is answered like an id that is
// not found; `what` just words the message.
std::optional<QUuid> GuidParam(const FakeRequest& request, FakeResponse& response, const QString& name,
                               const QString& what)
{
    const auto id = FakeApi::ParseGuid(request.Param(name));
    if (!id)
        FakeApi::Error(response, 404, QStringLiteral("No %1 %2.").arg(what, request.Param(name)));
    return id;
}

// The school's library the route's "libraryId" names; 404 when it is not a GUID or no library.
std::optional<QUuid> KnownLibrary(const FakeRequest& request, FakeResponse& response,
                                  const FakeSchool& school)
{
    auto libraryId = GuidParam(request, response, QStringLiteral("libraryId"), QStringLiteral("library"));
    if (libraryId && !school.FindLibrary(*libraryId)) {
        FakeApi::Error(response, 404, QStringLiteral("No library %1.").arg(request.Param("libraryId")));
        // Clearing the id gives callers one sign of failure for both cases, a malformed id and an
        // unknown library.
        libraryId.reset();
    }
    return libraryId;
}

} // namespace

// Loads and checks the seed, then adds the routes. Any fault in the seed throws before the first
// route exists, so no handler runs on half-loaded lists.
std::shared_ptr<FakeCatalogueEndpoints> FakeCatalogueEndpoints::Install(FakeService& service)
{
    std::shared_ptr<FakeCatalogueEndpoints> endpoints(new FakeCatalogueEndpoints(service));
    {
        // The lock covers the seeding, which adds to the school's shared libraries, and is
        // released at the end of this block.
        auto lock = service.LockState();
        const QJsonObject seed = FakeApi::Section(service, SECTION);
        // The default of 4 also applies when PageSize is not a whole number.
        endpoints->pageSize = seed.value(QLatin1String("PageSize")).toInt(4);
        if (endpoints->pageSize < 1)
            throw std::runtime_error("seed section Catalogue: PageSize must be at least 1");
        // The workspace, the hosted collections and the additional libraries join the school's libraries.
        for (const QJsonObject& library : Objects(seed.value(QLatin1String("Libraries")), "Libraries")) {
            // Libraries added by earlier rounds of this loop are found too, so an id repeated
            // within the seed is caught as well as one the school already had.
            if (QUuid::fromString(library.value(QLatin1String("Id")).toString()).isNull() ||
                service.School().FindLibrary(Guid(library, "Id")))
                throw std::runtime_error("seed section Catalogue: a library has no id or repeats one");
            service.School().libraries.append(library);
        }
        endpoints->categories = Objects(seed.value(QLatin1String("Categories")), "Categories");
        endpoints->videos = Objects(seed.value(QLatin1String("Videos")), "Videos");
        endpoints->shares = Objects(seed.value(QLatin1String("Shares")), "Shares");
        endpoints->programmes =
            Objects(seed.value(QLatin1String("TelevisionProgrammes")), "TelevisionProgrammes");
        const QJsonObject workspace = seed.value(QLatin1String("Workspace")).toObject();
        endpoints->workspaceLibraryId = Guid(workspace, "LibraryId");
        endpoints->allocationInBytes = workspace.value(QLatin1String("AllocationInBytes")).toInteger();
        // This has to follow the loop above, since the workspace library may be one of those just
        // added.
        if (!service.School().FindLibrary(endpoints->workspaceLibraryId))
            throw std::runtime_error(
                "seed section Catalogue: the workspace library is not among the libraries");
    }
    using Self = FakeCatalogueEndpoints;
    // The bearer check is given for the whole group of routes, so the handlers below do no token
    // check of their own.
    const FakeRoutes routes(service, FakeFamily::MainApi, endpoints, FakeApi::Bearer(service));
    routes.Add("GET", QStringLiteral("/v1/customers/{schoolId}/libraries"), &Self::GetLibraries);
    routes.Add("GET", QStringLiteral("/v1/libraries/{libraryId}/categories"), &Self::GetCategories);
    routes.Add("GET", QStringLiteral("/v1/libraries/{libraryId}/videos"), &Self::GetLibraryVideos);
    routes.Add("GET", QStringLiteral("/v1/libraries/{libraryId}/categories/{categoryId}/videos"),
               &Self::GetLibraryCategoryVideos);
    routes.Add("GET", QStringLiteral("/v1/categories/{categoryId}/videos"), &Self::GetCategoryVideos);
    routes.Add("GET", QStringLiteral("/v1/libraries/{libraryId}/search"), &Self::SearchByQuery);
    routes.Add("GET", QStringLiteral("/v1/libraries/{libraryId}/search/{query}"), &Self::SearchByPath);
    routes.Add("DELETE", QStringLiteral("/v1/workspace"), &Self::DeleteWorkspaceItem);
    routes.Add("GET", QStringLiteral("/v1/workspace/size"), &Self::GetWorkspaceSize);
    routes.Add("POST", QStringLiteral("/v1/videos/{trackingCode}/share"), &Self::Share);
    routes.Add("POST", QStringLiteral("/v1/workspace/videos/{programmeId}"), &Self::AddProgrammeToWorkspace);
    // Pictures are fetched without the user's token, as a browser would.
    FakeRoutes(service, FakeFamily::Web, endpoints)
        .Add("GET", QStringLiteral("^/thumbs/[A-Za-z0-9_-]+\\.png$"), &Self::GetThumbnail);
    return endpoints;
}

// Builds the form of a video that clients see. It works on a copy, so the stored record keeps its
// private keys for later sorting.
QJsonObject FakeCatalogueEndpoints::Published(const QJsonObject& video) const
{
    return FakeApi::WithServedThumbnail(_service, FakeApi::Without(video, PRIVATE_KEYS));
}

QJsonArray FakeCatalogueEndpoints::PublishedArray(const QList<QJsonObject>& videos) const
{
    QJsonArray array;
    for (const QJsonObject& video : videos)
        array.append(Published(video));
    return array;
}

void FakeCatalogueEndpoints::GetThumbnail(const FakeRequest& request, FakeResponse& response)
{
    const QByteArray file = request.rawPath.mid(request.rawPath.lastIndexOf('/') + 1);
    // The route's pattern guarantees the ".png" ending, so cutting four characters is sound:
    // "/thumbs/abc-1.png" gives "abc-1". The name is not looked up among the videos.
    const QString name = QString::fromLatin1(file.chopped(4));
    response.SetBody(FakeThumbnails::Png(name), "image/png");
}

// Returns a pointer into the videos list, through which the caller can change the stored record.
// Adding or removing videos can invalidate it, so it must not be kept. Null means no video has
// exactly this code, case included.
QJsonObject* FakeCatalogueEndpoints::FindVideo(const QString& trackingCode)
{
    for (QJsonObject& video : videos) {
        if (Text(video, "TrackingCode") == trackingCode)
            return &video;
    }
    return nullptr;
}

QList<QJsonObject> FakeCatalogueEndpoints::VideosOf(const QUuid& libraryId) const
{
    return Having(videos, "LibraryId", libraryId);
}

// The pointer leads into the categories list and holds until that list changes; null means the id
// is unknown.
const QJsonObject* FakeCatalogueEndpoints::FindCategory(const QUuid& id) const
{
    for (const QJsonObject& category : categories) {
        if (Guid(category, "Id") == id)
            return &category;
    }
    return nullptr;
}

// Builds a category with its whole subtree by calling itself for each child, searching the full
// category list at every level.
QJsonObject FakeCatalogueEndpoints::CategoryTree(const QJsonObject& category) const
{
    const QUuid id = Guid(category, "Id");
    QJsonArray children;
    for (const QJsonObject& other : categories) {
        // A root has a null ParentId, so without the null test a category lacking an id would take
        // the roots for its children, and a root lacking an id would take itself and recurse
        // without end.
        if (Guid(other, "ParentId") == id && !id.isNull())
            children.append(CategoryTree(other));
    }
    // Counts the videos placed directly in this category: with 2 in a parent and 3 in its child,
    // the parent reports 2, not 5.
    qint32 videoCount = 0;
    for (const QJsonObject& video : videos) {
        if (Guid(video, "CategoryId") == id)
            ++videoCount;
    }
    // The computed values go into a copy and replace any the seed had under the same names.
    QJsonObject tree = category;
    tree.insert(QStringLiteral("VideoCount"), videoCount);
    tree.insert(QStringLiteral("SubCategoryCount"), children.size());
    tree.insert(QStringLiteral("SubCategories"), children);
    return tree;
}

// The shared ending of the plain video lists. The list comes by value, so sorting it leaves the
// stored order alone. It is sorted before the page is cut, so that the order runs across all pages
// and not just within one.
void FakeCatalogueEndpoints::AnswerVideoPage(const FakeRequest& request, FakeResponse& response,
                                             QList<QJsonObject> list)
{
    const auto page = FakeApi::RequirePage(request, response);
    if (!page)
        return;
    const QString orderBy = request.QueryValue(QStringLiteral("orderBy"));
    // A null orderBy keeps the seed order. One that is empty but not null does reach Sort, which
    // does not know it, and gives 400.
    if (!orderBy.isNull() && !Sort(list, orderBy)) {
        FakeApi::Error(response, 400, QStringLiteral("Unknown order \"%1\".").arg(orderBy));
        return;
    }
    response.SetJson(PublishedArray(FakeApi::Page(list, *page, pageSize)));
}

void FakeCatalogueEndpoints::GetLibraries(const FakeRequest& request, FakeResponse& response)
{
    const auto schoolId =
        GuidParam(request, response, QStringLiteral("schoolId"), QStringLiteral("customer"));
    if (!schoolId)
        return;
    if (Guid(_service.School().school, "Id") != *schoolId) {
        FakeApi::Error(response, 404, QStringLiteral("No customer %1.").arg(request.Param("schoolId")));
        return;
    }
    QList<QJsonObject> libraries;
    for (const QJsonObject& library : _service.School().libraries) {
        const QUuid owner = Guid(library, "SchoolId");
        // A library without a SchoolId counts as open to every school, so it is listed beside the
        // school's own; one that names another school is left out.
        if (owner.isNull() || owner == *schoolId)
            libraries.append(library);
    }
    QJsonArray answer;
    // The loop variable is a copy, so VideoCount goes into the answer and not into the shared
    // library. It is counted anew on each request and follows changes to the videos.
    for (QJsonObject library : libraries) {
        library.insert(QStringLiteral("VideoCount"), VideosOf(Guid(library, "Id")).size());
        answer.append(library);
    }
    response.SetJson(answer);
}

void FakeCatalogueEndpoints::GetCategories(const FakeRequest& request, FakeResponse& response)
{
    const auto libraryId = KnownLibrary(request, response, _service.School());
    if (!libraryId)
        return;
    QJsonArray answer;
    for (const QJsonObject& category : categories) {
        // Just the roots are picked here, because CategoryTree brings in everything below them;
        // listing a child as well would show it twice.
        if (Guid(category, "LibraryId") == *libraryId && Guid(category, "ParentId").isNull())
            answer.append(CategoryTree(category));
    }
    response.SetJson(answer);
}

void FakeCatalogueEndpoints::GetLibraryVideos(const FakeRequest& request, FakeResponse& response)
{
    const auto libraryId = KnownLibrary(request, response, _service.School());
    if (!libraryId)
        return;
    AnswerVideoPage(request, response, VideosOf(*libraryId));
}

void FakeCatalogueEndpoints::GetLibraryCategoryVideos(const FakeRequest& request, FakeResponse& response)
{
    const auto libraryId =
        GuidParam(request, response, QStringLiteral("libraryId"), QStringLiteral("library"));
    if (!libraryId)
        return;
    const auto categoryId =
        GuidParam(request, response, QStringLiteral("categoryId"), QStringLiteral("category"));
    if (!categoryId)
        return;
    const QJsonObject* category = FindCategory(*categoryId);
    // The library id is not looked up by itself: it must equal the category's own LibraryId, so an
    // unknown library, an unknown category and a mismatched pair all end in this 404.
    if (!category || Guid(*category, "LibraryId") != *libraryId) {
        FakeApi::Error(response, 404,
                       QStringLiteral("No category %1 in library %2.")
                           .arg(request.Param("categoryId"), request.Param("libraryId")));
        return;
    }
    // A video must carry both ids to be listed.
    AnswerVideoPage(request, response, Having(VideosOf(*libraryId), "CategoryId", *categoryId));
}

void FakeCatalogueEndpoints::GetCategoryVideos(const FakeRequest& request, FakeResponse& response)
{
    const auto categoryId =
        GuidParam(request, response, QStringLiteral("categoryId"), QStringLiteral("category"));
    if (!categoryId)
        return;
    if (!FindCategory(*categoryId)) {
        FakeApi::Error(response, 404, QStringLiteral("No category %1.").arg(request.Param("categoryId")));
        return;
    }
    // Filters by category alone, so a video whose LibraryId differs from its category's is listed
    // here but not by GetLibraryCategoryVideos.
    AnswerVideoPage(request, response, Having(videos, "CategoryId", *categoryId));
}

// Checks the query, the type and the page before looking at the library, so a bad request gets 400
// even for an unknown library. The type must be in capitals here, and leaving it out is an error.
// Hits stay in seed order.
void FakeCatalogueEndpoints::SearchByQuery(const FakeRequest& request, FakeResponse& response)
{
    const auto libraryId =
        GuidParam(request, response, QStringLiteral("libraryId"), QStringLiteral("library"));
    if (!libraryId)
        return;
    const QString query = request.QueryValue(QStringLiteral("query"));
    const QString type = request.QueryValue(QStringLiteral("type"));
    if (query.trimmed().isEmpty()) {
        FakeApi::Error(response, 400, QStringLiteral("A search needs a query."));
        return;
    }
    if (type != QLatin1String("ALL") && type != QLatin1String("EXACT") && type != QLatin1String("RELATED")) {
        FakeApi::Error(response, 400, QStringLiteral("Unknown search type \"%1\".").arg(type));
        return;
    }
    const auto page = FakeApi::RequirePage(request, response);
    if (!page)
        return;
    QList<QJsonObject> hits;
    // An unknown library is no error of its own; it leaves hits empty and falls into the 404 for
    // no matches.
    if (_service.School().FindLibrary(*libraryId)) {
        for (const QJsonObject& video : VideosOf(*libraryId)) {
            if (Matches(video, query, type))
                hits.append(video);
        }
    }
    // This search answers "nothing found" (and a page past the hits) with 404.
    const QList<QJsonObject> found = FakeApi::Page(hits, *page, pageSize);
    if (found.isEmpty()) {
        FakeApi::Error(response, 404, QStringLiteral("No videos match \"%1\".").arg(query));
        return;
    }
    response.SetJson(PublishedArray(found));
}

// Differs from SearchByQuery in three ways: an unknown library is refused first, the type may be
// in any case, and a search without hits is answered with an empty array instead of 404.
void FakeCatalogueEndpoints::SearchByPath(const FakeRequest& request, FakeResponse& response)
{
    const auto libraryId = KnownLibrary(request, response, _service.School());
    if (!libraryId)
        return;
    const QString query = request.Param(QStringLiteral("query"));
    // Member names, read the way an enumeration binder reads them.
    const QString type = request.QueryValue(QStringLiteral("type")).toUpper();
    if (type != QLatin1String("ALL") && type != QLatin1String("EXACT") && type != QLatin1String("RELATED")) {
        // The message quotes the type as the client sent it, not the upper-cased copy.
        FakeApi::Error(
            response, 400,
            QStringLiteral("Unknown search type \"%1\".").arg(request.QueryValue(QStringLiteral("type"))));
        return;
    }
    const auto page = FakeApi::RequirePage(request, response);
    if (!page)
        return;
    QList<QJsonObject> hits;
    for (const QJsonObject& video : VideosOf(*libraryId)) {
        if (Matches(video, query, type))
            hits.append(video);
    }
    response.SetJson(PublishedArray(FakeApi::Page(hits, *page, pageSize)));
}

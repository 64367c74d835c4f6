/*
 * Serves a television catalogue from seed data that the constructor copies into lists once.
 * Install builds the object and registers its routes behind HasKey, which compares a request
 * header with the current key. Topic and subject lists go through ListPage and Listed, which add a
 * short preview of programmes, while the detail routes go through Programmes, which gives a page
 * of full records. Share is the one handler that changes state: it records request bodies and
 * hands out share codes. The public accessors reach the key and the recorded shares under the
 * service's state lock.
 */
#include "fakeservice/endpoints/television/FakeTelevisionEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QJsonDocument>

using namespace FakeApi;

namespace {

// Seed field with the programme ids of a topic, subject or curator. Answers leave it out; where
// they show programmes, these are looked up by the ids in it.
const QString PROGRAMME_IDS = QStringLiteral("ProgrammeIds");
// Largest "limit" ListPage accepts, inclusive: 100 passes, 101 gets a 400.
constexpr int MAX_LIMIT = 100;

// The programme as a topic or subject lists it: the recorded-programme shape.
QJsonObject ShortForm(const QJsonObject& programme)
{
    // ProgramId carries the tracking code, not the Id. The explicit nulls keep those names in the
    // answer, whereas a value the seed lacks is undefined, and QJsonObject drops such an entry
    // instead of writing null.
    return {{QStringLiteral("Id"), programme.value(QLatin1String("Id"))},
            {QStringLiteral("Title"), programme.value(QLatin1String("Title"))},
            {QStringLiteral("TimeZone"), QJsonValue::Null},
            {QStringLiteral("GlobalId"), QJsonValue::Null},
            {QStringLiteral("StopTime"), QJsonValue::Null},
            {QStringLiteral("ProgramId"), programme.value(QLatin1String("TrackingCode"))},
            {QStringLiteral("Thumbnail"), programme.value(QLatin1String("Thumbnail"))},
            {QStringLiteral("StartTime"), programme.value(QLatin1String("StartTime"))},
            {QStringLiteral("RegionCode"), QJsonValue::Null},
            {QStringLiteral("PreviewUrl"), QJsonValue::Null},
            {QStringLiteral("RatingCode"), programme.value(QLatin1String("Rating"))},
            {QStringLiteral("Description"), programme.value(QLatin1String("Description"))},
            {QStringLiteral("ChannelName"), programme.value(QLatin1String("ChannelName"))},
            {QStringLiteral("CreatedDate"), QJsonValue::Null},
            {QStringLiteral("CridItem"), QJsonValue::Null},
            {QStringLiteral("CridSeries"), QJsonValue::Null}};
}

} // namespace

FakeTelevisionEndpoints::FakeTelevisionEndpoints(FakeService& service) : _service(service)
{
    const QJsonObject seed = Section(service, QStringLiteral("TelevisionCatalogue"));
    // Without this value _key stays empty, and HasKey refuses all calls until SetCatalogueKey
    // supplies a key.
    _key = seed.value(QLatin1String("CatalogueKey")).toString();
    // The member's own initial value is the fallback, so a seed without PageSize keeps 20; in the
    // same way PreviewCount falls back to 3.
    _pageSize = seed.value(QLatin1String("PageSize")).toInt(_pageSize);
    _previewCount = seed.value(QLatin1String("PreviewCount")).toInt(_previewCount);
    _programmes = Objects(seed.value(QLatin1String("Programmes")));
    _topics = Objects(seed.value(QLatin1String("Topics")));
    _subjects = Objects(seed.value(QLatin1String("Subjects")));
    _curators = Objects(seed.value(QLatin1String("Curators")));
}

std::shared_ptr<FakeTelevisionEndpoints> FakeTelevisionEndpoints::Install(FakeService& service)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<FakeTelevisionEndpoints> self(new FakeTelevisionEndpoints(service));
    using Self = FakeTelevisionEndpoints;
    // The gate captures self by value, so the object lives at least as long as the gate. It reads
    // the key whenever it runs, so a key changed while the service is up applies to later
    // requests.
    const FakeRoutes routes(service, FakeFamily::MainApi, self,
                            [self](const FakeRequest& request, FakeResponse& response) {
                                return self->HasKey(request, response);
                            });
    routes.Add("GET", QStringLiteral("/v1/topics/featured"), &Self::GetFeatured);
    routes.Add("GET", QStringLiteral("/v1/topics"), &Self::GetTopics);
    routes.Add("GET", QStringLiteral("/v1/topics/{id}/programmes"), &Self::GetTopicProgrammes);
    routes.Add("GET", QStringLiteral("/v1/subjects"), &Self::GetSubjects);
    routes.Add("GET", QStringLiteral("/v1/subjects/{slug}/programmes"), &Self::GetSubjectProgrammes);
    routes.Add("GET", QStringLiteral("/v1/curators"), &Self::GetCurators);
    routes.Add("GET", QStringLiteral("/v1/curators/{id}"), &Self::GetCurator);
    routes.Add("POST", QStringLiteral("/v1/pxtv/share"), &Self::Share);
    return self;
}

QString FakeTelevisionEndpoints::CatalogueKey()
{
    auto lock = _service.LockState();
    return _key;
}

void FakeTelevisionEndpoints::SetCatalogueKey(const QString& key)
{
    auto lock = _service.LockState();
    _key = key;
}

// Hands back a copy taken under the lock, so the caller can walk it while further share requests
// arrive.
QList<QJsonObject> FakeTelevisionEndpoints::Shares()
{
    auto lock = _service.LockState();
    return _shares;
}

bool FakeTelevisionEndpoints::HasKey(const FakeRequest& request, FakeResponse& response) const
{
    // The empty check comes first so that an unset key cannot be matched by an empty header value.
    if (!_key.isEmpty() && request.Header("x-api-auth-token") == _key.toLatin1())
        return true;
    FakeApi::Error(response, 401, QStringLiteral("A valid API token is required."));
    return false;
}

// Returns the first entry with this id, or null. The pointer leads into the list itself, so it
// holds only while that list is unchanged; the catalogue lists are filled in the constructor and
// then just read.
const QJsonObject* FakeTelevisionEndpoints::FindById(const QList<QJsonObject>& list, int id)
{
    for (const QJsonObject& each : list) {
        if (each.value(QLatin1String("Id")).toInt() == id)
            return &each;
    }
    return nullptr;
}

QJsonObject FakeTelevisionEndpoints::Programmes(const QJsonArray& ids, int page) const
{
    QJsonArray programmes;
    // Programmes come out in the order of the ids, not of the catalogue, and an id without a
    // programme is skipped before paging. With ids 5, 9 and 7 and no programme 9, the total is 2,
    // so pages and total agree.
    for (const QJsonValue& id : ids) {
        if (const QJsonObject* programme = FindById(_programmes, id.toInt()))
            programmes.append(*programme);
    }
    return {{QStringLiteral("Data"), Page(programmes, page, _pageSize)},
            {QStringLiteral("Pagination"), Pagination(page, int(programmes.size()), _pageSize)}};
}

QJsonObject FakeTelevisionEndpoints::Listed(const QJsonObject& entry) const
{
    QJsonObject listed = FakeApi::Without(entry, {PROGRAMME_IDS});
    QJsonArray preview;
    for (const QJsonValue& id : entry.value(PROGRAMME_IDS).toArray()) {
        // Counts the programmes found, not the ids tried. With a preview count of 3 and ids 4, 99,
        // 5, 6, 7, where 99 is unknown, the preview is 4, 5, 6.
        if (preview.size() >= _previewCount)
            break;
        if (const QJsonObject* programme = FindById(_programmes, id.toInt()))
            preview.append(ShortForm(*programme));
    }
    listed.insert(QStringLiteral("Programmes"), preview);
    return listed;
}

void FakeTelevisionEndpoints::ListPage(const QList<QJsonObject>& list, const FakeRequest& request,
                                       FakeResponse& response) const
{
    int limit = 0;
    int page = 0;
    // IntQuery writes the error answer when it fails, and the short circuit stops at the first bad
    // value, so a second error does not replace the first.
    if (!IntQuery(request, response, QStringLiteral("limit"), 1, &limit) ||
        !IntQuery(request, response, QStringLiteral("page"), 1, &page))
        return;
    if (limit > MAX_LIMIT) {
        FakeApi::Error(response, 400, QStringLiteral("The limit may be at most %1.").arg(MAX_LIMIT));
        return;
    }
    QJsonArray all;
    // The whole list is built before paging because its size is also the total given to
    // Pagination.
    for (const QJsonObject& entry : list)
        all.append(Listed(entry));
    // "data" is lower case here but "Data" in Programmes. JSON names are case-sensitive, so the
    // two must not be unified without changing the clients.
    response.SetJson(QJsonObject{{QStringLiteral("data"), Page(all, page, limit)},
                                 {QStringLiteral("Pagination"), Pagination(page, int(all.size()), limit)}});
}

void FakeTelevisionEndpoints::GetFeatured(const FakeRequest&, FakeResponse& response)
{
    // The first topic in seed order marked IsFeatured wins, and later ones are ignored. A missing
    // flag reads as false.
    for (const QJsonObject& topic : _topics) {
        if (!topic.value(QLatin1String("IsFeatured")).toBool())
            continue;
        QJsonObject featured = FakeApi::Without(topic, {PROGRAMME_IDS, QStringLiteral("IsFeatured")});
        featured.insert(QStringLiteral("isFeatured"), true);
        // Here "Programmes" is an object with full records and pagination, always page 1, unlike
        // the plain array of short forms that Listed puts under the same name.
        featured.insert(QStringLiteral("Programmes"), Programmes(topic.value(PROGRAMME_IDS).toArray(), 1));
        response.SetJson(featured);
        return;
    }
    // No featured topic is a normal answer of JSON null, not a 404.
    response.SetJsonNull();
}

void FakeTelevisionEndpoints::GetTopics(const FakeRequest& request, FakeResponse& response)
{
    ListPage(_topics, request, response);
}

void FakeTelevisionEndpoints::GetSubjects(const FakeRequest& request, FakeResponse& response)
{
    ListPage(_subjects, request, response);
}

void FakeTelevisionEndpoints::GetTopicProgrammes(const FakeRequest& request, FakeResponse& response)
{
    bool isNumber = false;
    const int id = request.Param(QStringLiteral("id")).toInt(&isNumber);
    // toInt gives 0 for text such as "abc", so the flag is needed to keep that from being looked
    // up as id 0; it leads to the 404 instead.
    const QJsonObject* topic = isNumber ? FindById(_topics, id) : nullptr;
    int page = 0;
    if (!topic) {
        FakeApi::Error(response, 404, QStringLiteral("The topic could not be found."));
        return;
    }
    if (IntQuery(request, response, QStringLiteral("page"), 1, &page))
        response.SetJson(Programmes(topic->value(PROGRAMME_IDS).toArray(), page));
}

void FakeTelevisionEndpoints::GetSubjectProgrammes(const FakeRequest& request, FakeResponse& response)
{
    // The slug is one path segment, whatever characters it has once decoded.
    const QString slug = request.Param(QStringLiteral("slug"));
    for (const QJsonObject& subject : _subjects) {
        if (subject.value(QLatin1String("Slug")).toString() != slug)
            continue;
        int page = 0;
        if (IntQuery(request, response, QStringLiteral("page"), 1, &page))
            response.SetJson(Programmes(subject.value(PROGRAMME_IDS).toArray(), page));
        // Also reached when the page was bad. Without this return the loop would run on to the 404
        // and replace the answer already written.
        return;
    }
    FakeApi::Error(response, 404, QStringLiteral("The subject could not be found."));
}

void FakeTelevisionEndpoints::GetCurators(const FakeRequest&, FakeResponse& response)
{
    QJsonArray curators;
    for (const QJsonObject& curator : _curators)
        curators.append(
            FakeApi::Without(curator, {PROGRAMME_IDS, QStringLiteral("Slug"), QStringLiteral("Banner")}));
    // Curators are not paged: the whole list is page 1, with a page size equal to the total. Four
    // curators give Pagination(1, 4, 4).
    response.SetJson(QJsonObject{
        {QStringLiteral("data"), curators},
        {QStringLiteral("Pagination"), Pagination(1, int(curators.size()), int(curators.size()))}});
}

void FakeTelevisionEndpoints::GetCurator(const FakeRequest& request, FakeResponse& response)
{
    bool isNumber = false;
    const int id = request.Param(QStringLiteral("id")).toInt(&isNumber);
    const QJsonObject* curator = isNumber ? FindById(_curators, id) : nullptr;
    if (!curator) {
        FakeApi::Error(response, 404, QStringLiteral("The curator could not be found."));
        return;
    }
    int page = 0;
    if (!IntQuery(request, response, QStringLiteral("page"), 1, &page))
        return;
    // The answer is put together field by field, so the two name parts go out joined as "First
    // Last" and not under their own names.
    const QString name = curator->value(QLatin1String("FirstName")).toString() + QLatin1Char(' ') +
                         curator->value(QLatin1String("LastName")).toString();
    response.SetJson(QJsonObject{
        {QStringLiteral("Id"), id},
        {QStringLiteral("Slug"), curator->value(QLatin1String("Slug"))},
        {QStringLiteral("Name"), name},
        {QStringLiteral("Banner"), curator->value(QLatin1String("Banner"))},
        {QStringLiteral("Programmes"), Programmes(curator->value(PROGRAMME_IDS).toArray(), page)}});
}

void FakeTelevisionEndpoints::Share(const FakeRequest& request, FakeResponse& response)
{
    QJsonObject link;
    if (!FakeApi::JsonObjectBody(request, response, QStringLiteral("The request body is not a link object."),
                                 &link))
        return;
    // Recorded before the checks below, so Shares() also lists requests answered with 404 or 400.
    // A body that is not a JSON object is not recorded.
    _shares.append(link);
    const QString code = link.value(QLatin1String("TrackingCode")).toString();
    bool known = false;
    for (const QJsonObject& programme : _programmes)
        known = known || programme.value(QLatin1String("TrackingCode")).toString() == code;
    // The tracking code is checked before the template, so a request wrong in both gets the 404.
    if (!known) {
        FakeApi::Error(response, 404, QStringLiteral("The programme could not be found."));
        return;
    }
    if (!link.value(QLatin1String("LinkTemplate")).isString()) {
        FakeApi::Error(response, 400, QStringLiteral("A link template is required."));
        return;
    }
    // The same programme and template give the same key, so repeating a request returns its
    // earlier share code instead of a new one.
    const QString key = code + QLatin1Char(' ') + link.value(QLatin1String("LinkTemplate")).toString();
    // Entries are not removed, so size plus one is an unused number. The first pair gets TV0001
    // and the second TV0002; four digits is a minimum width, so the 10000th gets TV10000.
    if (!_shareCodes.contains(key))
        _shareCodes.insert(key, QStringLiteral("TV%1").arg(_shareCodes.size() + 1, 4, 10, QLatin1Char('0')));
    const QString shareCode = _shareCodes.value(key);
    response.SetJson(
        QJsonObject{{QStringLiteral("ShortUrl"), _service.BaseUrl(FakeFamily::Web) + "/tv/" + shareCode},
                    {QStringLiteral("ShareCode"), shareCode}});
}

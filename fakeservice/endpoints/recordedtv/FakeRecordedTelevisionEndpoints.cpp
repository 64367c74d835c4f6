/*
 * Answers questions about recorded broadcasts from seed records of regions and programmes, and
 * keeps a list of recordings added to a workspace. Most handlers follow one path: RegionOf finds
 * the region or writes the 404, the arguments are checked, ProgrammesOf copies that region's
 * programmes, and the matching ones go through Answer into a JSON array. Filters, sorting and
 * search read the full record, because Answer takes out keys they depend on. After construction
 * only _workspace changes, so pointers into the region list stay valid.
 */
#include "fakeservice/endpoints/recordedtv/FakeRecordedTelevisionEndpoints.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/FakeRoutes.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QJsonArray>
#include <QSet>
#include <algorithm>

using namespace FakeApi;

namespace {

// Keys the handlers need for filtering by channel, ranking and subtitle search, but which are
// withheld from the answers. A new helper key in the seed has to be added here, or clients will
// see it.
const QStringList PROGRAMME_INTERNALS = {QStringLiteral("ChannelId"), QStringLiteral("Views"),
                                         QStringLiteral("Subtitles")};
const QStringList REGION_INTERNALS = {QStringLiteral("Channels"), QStringLiteral("RegionGuid")};
constexpr int MAX_LIMIT = 100;
const QString WEB_PLACEHOLDER = QStringLiteral("{Web}");

// The broadcast's own calendar day, as its text gives it.
QString DayOf(const QJsonObject& programme)
{
    return programme.value(QLatin1String("StartTime")).toString().left(10);
}

// GetChannelProgrammes compares days as text, which matches calendar order only for this fixed
// ten-character form. Impossible days, such as the 31st of a 30-day month, are refused too.
bool IsDay(const QString& text)
{
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// "$" (and "#", which only arrives when it was escaped) stand for every title that does not
// begin with a letter.
bool StartsWithLetter(const QString& title, const QString& letter)
{
    // Programmes without a title are listed under no letter, not even "$"; the test also keeps
    // at(0) below from reading an empty string.
    if (title.isEmpty())
        return false;
    if (letter == QLatin1String("$") || letter == QLatin1String("#"))
        return !title.at(0).isLetter();
    return title.startsWith(letter, Qt::CaseInsensitive);
}

// Accepts "$", "#" or one letter of any alphabet; "ab", "5" and an empty text are refused. The
// empty text matters, since each title would count as starting with it.
bool IsLetterArgument(const QString& letter)
{
    return letter == QLatin1String("$") || letter == QLatin1String("#") ||
           (letter.size() == 1 && letter.at(0).isLetter());
}

} // namespace

FakeRecordedTelevisionEndpoints::FakeRecordedTelevisionEndpoints(FakeService& service) : _service(service)
{
    const QJsonObject seed = Section(service, QStringLiteral("RecordedTelevision"));
    _regions = Objects(seed.value(QLatin1String("Regions")));
    _programmes = Objects(seed.value(QLatin1String("Programmes")));
}

std::shared_ptr<FakeRecordedTelevisionEndpoints>
FakeRecordedTelevisionEndpoints::Install(FakeService& service)
{
    std::shared_ptr<FakeRecordedTelevisionEndpoints> self(new FakeRecordedTelevisionEndpoints(service));
    const FakeRoutes routes(service, FakeFamily::MainApi, self, Bearer(service));
    using Self = FakeRecordedTelevisionEndpoints;
    // The {region} part is not the same key everywhere: the channels route takes a GUID or a code,
    // popular takes the numeric Id, and the other region routes take the code.
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions"), &Self::GetRegions);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/channels"), &Self::GetChannels);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/daterange"), &Self::GetDateRange);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/channels/{channel}/programmes"),
               &Self::GetChannelProgrammes);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/letters/{letter}/programs"),
               &Self::GetNamesByLetter);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/letters/{letter}"),
               &Self::GetTitlesByLetter);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/programs"), &Self::GetByTitle);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/popular"), &Self::GetPopular);
    routes.Add("GET", QStringLiteral("/v1/skyvault/regions/{region}/search"), &Self::Search);
    routes.Add("POST", QStringLiteral("/v1/workspace/skyvault"), &Self::AddToWorkspace);
    // The icons belong to the web site family, and this second route set is built without the
    // Bearer argument that the API routes get.
    const FakeRoutes site(service, FakeFamily::Web, self);
    site.Add("GET", QStringLiteral("/skyv/channels/{file}"), &Self::GetChannelIcon);
    return self;
}

QList<QUuid> FakeRecordedTelevisionEndpoints::Workspace()
{
    auto lock = _service.LockState();
    return _workspace;
}

QJsonObject FakeRecordedTelevisionEndpoints::Answer(const QJsonObject& programme)
{
    return FakeApi::Without(programme, PROGRAMME_INTERNALS);
}

// Looks the region up by its case-sensitive Code, or by GUID if byGuid is set and the key parses
// as one. With byGuid set, a key that is no GUID is still tried as a code. On nullptr the 404 is
// already written.
const QJsonObject* FakeRecordedTelevisionEndpoints::RegionOf(const FakeRequest& request,
                                                             FakeResponse& response, bool byGuid) const
{
    const QString key = request.Param(QStringLiteral("region"));
    const auto guid = byGuid ? ParseGuid(key) : std::nullopt;
    for (const QJsonObject& region : _regions) {
        // guid holds a value in the first branch, so a region whose RegionGuid is missing or
        // unreadable cannot match by two empty results being equal.
        if (guid ? ParseGuid(region.value(QLatin1String("RegionGuid")).toString()) == guid
                 : region.value(QLatin1String("Code")).toString() == key)
            return &region;
    }
    FakeApi::Error(response, 404, QStringLiteral("The region could not be found."));
    return nullptr;
}

// Keeps the stored order, which is also the order of the channel, title and search answers and
// breaks ties in GetPopular.
QList<QJsonObject> FakeRecordedTelevisionEndpoints::ProgrammesOf(const QJsonObject& region) const
{
    QList<QJsonObject> programmes;
    const QString code = region.value(QLatin1String("Code")).toString();
    for (const QJsonObject& programme : _programmes) {
        if (programme.value(QLatin1String("RegionCode")).toString() == code)
            programmes.append(programme);
    }
    return programmes;
}

void FakeRecordedTelevisionEndpoints::GetRegions(const FakeRequest&, FakeResponse& response)
{
    QJsonArray regions;
    for (const QJsonObject& region : _regions)
        regions.append(FakeApi::Without(region, REGION_INTERNALS));
    response.SetJson(regions);
}

// In the order the service keeps them, not by sort order: ordering is the client's job. A
// Thumb of the seed that starts with "{Web}" is an icon of this service's web site.
void FakeRecordedTelevisionEndpoints::GetChannels(const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* region = RegionOf(request, response, true);
    if (!region)
        return;
    QJsonArray channels;
    for (const QJsonValue& each : region->value(QLatin1String("Channels")).toArray()) {
        QJsonObject channel = each.toObject();
        const QString thumb = channel.value(QLatin1String("Thumb")).toString();
        // "{Web}/skyv/channels/a.png" loses its first five characters and becomes the web site's
        // base address plus "/skyv/channels/a.png", the path GetChannelIcon answers. Other Thumb
        // values are passed on as they are.
        if (thumb.startsWith(WEB_PLACEHOLDER))
            channel.insert(QStringLiteral("Thumb"), _service.BaseUrl(FakeFamily::Web) + thumb.mid(WEB_PLACEHOLDER.size()));
        channels.append(channel);
    }
    response.SetJson(channels);
}

// Our own icons of the application's pictures, by their plain file names only.
void FakeRecordedTelevisionEndpoints::GetChannelIcon(const FakeRequest& request, FakeResponse& response)
{
    // Wants two alphanumeric parts before the fixed ending: "abc-uk-channel-icon.png" fits,
    // "abc-channel-icon.png" does not. The pattern allows no slash and no further dot, so a name
    // cannot lead into another folder.
    static const QRegularExpression iconName(QStringLiteral("^[A-Za-z0-9]+-[A-Za-z0-9]+-channel-icon\\.png$"));
    const QString file = QString::fromUtf8(request.rawParams.value(QStringLiteral("file")));
    QFile icon(QStringLiteral(FAKESERVICE_SEED_DIR "/../../Assets/") + file);
    // The name is tested first, so a file with an unfitting name is never opened. A bad name and
    // an absent file give the same 404.
    if (!iconName.match(file).hasMatch() || !icon.open(QIODevice::ReadOnly)) {
        FakeApi::Error(response, 404, QStringLiteral("The icon could not be found."));
        return;
    }
    response.SetBody(icon.readAll(), "image/png");
}

void FakeRecordedTelevisionEndpoints::GetDateRange(const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* region = RegionOf(request, response, false);
    if (!region)
        return;
    // Both stay null in the answer if the region has no programme with a readable time.
    QJsonValue first = QJsonValue::Null;
    QJsonValue last = QJsonValue::Null;
    QDateTime earliest;
    QDateTime latest;
    for (const QJsonObject& programme : ProgrammesOf(*region)) {
        const QJsonValue start = programme.value(QLatin1String("StartTime"));
        const QJsonValue stop = programme.value(QLatin1String("StopTime"));
        const QDateTime startTime = QDateTime::fromString(start.toString(), Qt::ISODate);
        const QDateTime stopTime = QDateTime::fromString(stop.toString(), Qt::ISODate);
        // Times are compared as parsed moments, so differing UTC offsets are respected, while the
        // answer repeats the seed's own text. The two ends are tracked separately: with broadcasts
        // from 18:00 to 23:00 and from 19:00 to 20:00, the range ends at 23:00, although the
        // second one starts later.
        if (startTime.isValid() && (!earliest.isValid() || startTime < earliest)) {
            earliest = startTime;
            first = start;
        }
        if (stopTime.isValid() && (!latest.isValid() || stopTime > latest)) {
            latest = stopTime;
            last = stop;
        }
    }
    response.SetJson(QJsonObject{{QStringLiteral("Code"), region->value(QLatin1String("Code"))},
                                 {QStringLiteral("StartDate"), first},
                                 {QStringLiteral("EndDate"), last}});
}

void FakeRecordedTelevisionEndpoints::GetChannelProgrammes(const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* region = RegionOf(request, response, false);
    if (!region)
        return;
    // A failed conversion yields 0, and a channel without an Id reads as 0 as well, so without
    // this flag a text such as "abc" could match such a channel.
    bool isNumber = false;
    const qint64 channel = request.Param(QStringLiteral("channel")).toLongLong(&isNumber);
    bool inRegion = false;
    for (const QJsonValue& each : region->value(QLatin1String("Channels")).toArray())
        inRegion =
            inRegion || (isNumber && each.toObject().value(QLatin1String("Id")).toInteger() == channel);
    if (!inRegion) {
        FakeApi::Error(response, 404, QStringLiteral("The channel could not be found."));
        return;
    }
    const QString from = request.QueryValue(QStringLiteral("from"));
    const QString to = request.QueryValue(QStringLiteral("to"));
    if (!IsDay(from) || !IsDay(to)) {
        FakeApi::Error(response, 400, QStringLiteral("The dates must be given as yyyy-MM-dd."));
        return;
    }
    QJsonArray answer;
    for (const QJsonObject& programme : ProgrammesOf(*region)) {
        const QString day = DayOf(programme);
        // Both ends are included, so equal dates ask for a single day. If from lies after to,
        // nothing matches and the answer is an empty array, not an error.
        if (programme.value(QLatin1String("ChannelId")).toInteger() == channel && day >= from && day <= to)
            answer.append(Answer(programme));
    }
    response.SetJson(answer);
}

// Does the work for both letter routes, which therefore give identical answers: plain titles, not
// programme records.
void FakeRecordedTelevisionEndpoints::TitlesByLetter(const FakeRequest& request, FakeResponse& response) const
{
    const QJsonObject* region = RegionOf(request, response, false);
    if (!region)
        return;
    const QString letter = request.Param(QStringLiteral("letter"));
    if (!IsLetterArgument(letter)) {
        FakeApi::Error(response, 400, QStringLiteral("'%1' is not a letter.").arg(letter));
        return;
    }
    QStringList titles;
    for (const QJsonObject& programme : ProgrammesOf(*region)) {
        const QString title = programme.value(QLatin1String("Title")).toString();
        // A series broadcast many times appears once. The duplicate test respects case, so "News"
        // and "NEWS" would both be listed, side by side after the sort below.
        if (StartsWithLetter(title, letter) && !titles.contains(title))
            titles.append(title);
    }
    titles.sort(Qt::CaseInsensitive);
    response.SetJson(QJsonArray::fromStringList(titles));
}

void FakeRecordedTelevisionEndpoints::GetNamesByLetter(const FakeRequest& request, FakeResponse& response)
{
    TitlesByLetter(request, response);
}

void FakeRecordedTelevisionEndpoints::GetTitlesByLetter(const FakeRequest& request, FakeResponse& response)
{
    TitlesByLetter(request, response);
}

void FakeRecordedTelevisionEndpoints::GetByTitle(const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* region = RegionOf(request, response, false);
    if (!region)
        return;
    const QString title = request.QueryValue(QStringLiteral("title"));
    // Tests for null, not for empty: a title that is empty but not null goes on and matches
    // programmes with an empty or missing Title.
    if (title.isNull()) {
        FakeApi::Error(response, 400, QStringLiteral("A title is required."));
        return;
    }
    QJsonArray answer;
    for (const QJsonObject& programme : ProgrammesOf(*region)) {
        // The whole title must be equal apart from case: "news" finds "News" but not "Evening
        // News".
        if (programme.value(QLatin1String("Title")).toString().compare(title, Qt::CaseInsensitive) == 0)
            answer.append(Answer(programme));
    }
    response.SetJson(answer);
}

void FakeRecordedTelevisionEndpoints::GetPopular(const FakeRequest& request, FakeResponse& response)
{
    // RegionOf is not used here because this route names the region by its numeric Id. The flag
    // keeps a text that is no number, which converts to 0, from matching a region without an Id.
    bool isNumber = false;
    const int id = request.Param(QStringLiteral("region")).toInt(&isNumber);
    const QJsonObject* region = nullptr;
    for (const QJsonObject& each : _regions) {
        if (isNumber && each.value(QLatin1String("Id")).toInt() == id)
            region = &each;
    }
    if (!region) {
        FakeApi::Error(response, 404, QStringLiteral("The region could not be found."));
        return;
    }
    int page = 0;
    int limit = 0;
    if (!IntQuery(request, response, QStringLiteral("page"), 1, &page) ||
        !IntQuery(request, response, QStringLiteral("limit"), 1, &limit))
        return;
    // 100 is still accepted and 101 is refused; the limit is not quietly cut down to the maximum.
    if (limit > MAX_LIMIT) {
        FakeApi::Error(response, 400, QStringLiteral("The limit may be at most %1.").arg(MAX_LIMIT));
        return;
    }
    QList<QJsonObject> programmes = ProgrammesOf(*region);
    // The stable sort keeps equal view counts in stored order, so views of 5, 9, 5 give the 9,
    // then the first 5, then the second. Successive pages therefore come from the same ranking and
    // neither repeat nor skip a programme.
    std::stable_sort(programmes.begin(), programmes.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QLatin1String("Views")).toInt() > b.value(QLatin1String("Views")).toInt();
    });
    QJsonArray all;
    for (const QJsonObject& programme : programmes)
        all.append(Answer(programme));
    response.SetJson(Page(all, page, limit));
}

void FakeRecordedTelevisionEndpoints::Search(const FakeRequest& request, FakeResponse& response)
{
    const QJsonObject* region = RegionOf(request, response, false);
    if (!region)
        return;
    const QString query = request.QueryValue(QStringLiteral("q"));
    // Only the test ignores outer spaces; the search below uses the text as sent, so spaces around
    // a word must match as well.
    if (query.trimmed().isEmpty()) {
        FakeApi::Error(response, 400, QStringLiteral("A search text is required."));
        return;
    }
    QJsonArray answer;
    for (const QJsonObject& programme : ProgrammesOf(*region)) {
        QJsonObject hit = Answer(programme);
        const bool inTitle =
            programme.value(QLatin1String("Title")).toString().contains(query, Qt::CaseInsensitive) ||
            programme.value(QLatin1String("Description")).toString().contains(query, Qt::CaseInsensitive);
        QJsonArray subtitleHits;
        // Subtitles are searched only if neither title nor description matched, so a hit there
        // comes with an empty SubtitleHits array. Otherwise each matching fragment is listed with
        // its start time.
        if (!inTitle) {
            for (const QJsonValue& each : programme.value(QLatin1String("Subtitles")).toArray()) {
                const QJsonObject subtitle = each.toObject();
                if (subtitle.value(QLatin1String("SrtFragment"))
                        .toString()
                        .contains(query, Qt::CaseInsensitive))
                    subtitleHits.append(QJsonObject{
                        {QStringLiteral("ProgrammeId"), programme.value(QLatin1String("Id"))},
                        {QStringLiteral("SrtFragment"), subtitle.value(QLatin1String("SrtFragment"))},
                        {QStringLiteral("HitStartTime"), subtitle.value(QLatin1String("HitStartTime"))}});
            }
            // Found in neither title, description nor subtitles, so the programme is left out of
            // the answer.
            if (subtitleHits.isEmpty())
                continue;
        }
        hit.insert(QStringLiteral("IsHitInTitleDesc"), inTitle);
        hit.insert(QStringLiteral("SubtitleHits"), subtitleHits);
        answer.append(hit);
    }
    response.SetJson(answer);
}

void FakeRecordedTelevisionEndpoints::AddToWorkspace(const FakeRequest& request, FakeResponse& response)
{
    // Tests only the beginning, since a parameter such as a charset may follow the media type.
    if (!request.Header("Content-Type").startsWith("application/x-www-form-urlencoded")) {
        FakeApi::Error(response, 415, QStringLiteral("The request body must be a form."));
        return;
    }
    const auto globalId = ParseGuid(request.FormField(QStringLiteral("globalId")));
    if (!globalId) {
        FakeApi::Error(response, 400, QStringLiteral("A recording id is required."));
        return;
    }
    // globalId is known to hold a value here, so a programme with an unreadable GlobalId cannot
    // match. All regions' programmes are searched, as the form names no region.
    const bool known =
        std::any_of(_programmes.begin(), _programmes.end(), [&globalId](const QJsonObject& programme) {
            return ParseGuid(programme.value(QLatin1String("GlobalId")).toString()) == globalId;
        });
    if (!known) {
        FakeApi::Error(response, 400, QStringLiteral("The recording could not be found."));
        return;
    }
    // Keeps each recording in the list at most once. Unlike adding a video to a playlist, a
    // repeated add is an error here.
    if (_workspace.contains(*globalId)) {
        FakeApi::Error(response, 400, QStringLiteral("This recording is already in your workspace."));
        return;
    }
    _workspace.append(*globalId);
    // The body is a bare JSON string, not an object with a message key.
    response.SetJson(QJsonValue(QStringLiteral("The recording has been added to your workspace.")));
}

/*
 * Builds the addresses of the Skyvault calls, sends them through the signed-in base class and
 * checks what comes back. List answers pass through RequireList, and channel lists are then sorted
 * by SortedChannels. The date range stays optional. Adding to the workspace works on the raw
 * response instead, because there a status of 400 carries a message to return.
 */
#include "rest/SkyvaultApis.h"

#include <algorithm>

namespace OnlineApis {

using namespace RestArgs;

namespace {

// Every list answer must be an array: JSON null is a missing argument, not an empty list.
template <class T> QList<T> RequireList(std::optional<QList<T>> list)
{
    // An empty JSON array holds a value and passes as an empty list; only a missing list throws.
    if (!list)
        throw ArgumentNullException(QStringLiteral("collection"));
    return std::move(*list);
}

// The workspace answers are read the way the service's JSON reader reads them: an empty
// body is no value, like JSON null.
template <class T> std::optional<T> DecodeOrNothing(const RestResponse& response)
{
    // Tested before decoding, since empty text is not JSON and Decode would throw a JsonException.
    // Trimming makes a body of nothing but white space count as empty too.
    if (response.Body.trimmed().isEmpty())
        return std::nullopt;
    // For a plain T, Decode returns std::optional<T>, with JSON null as std::nullopt. A shared_ptr
    // T would not fit here: Decode returns the bare pointer, and a null one would be wrapped as a
    // present value.
    return RestDecode::Decode<T>(response);
}

QList<SkyvChannel> SortedChannels(std::optional<QList<SkyvChannel>> answer)
{
    QList<SkyvChannel> channels = RequireList(std::move(answer));
    // Stable, so channels with equal SortOrder keep the order the service sent: orders 2, 1, 1
    // come out as the second, the third, then the first.
    std::stable_sort(channels.begin(), channels.end(),
                     [](const SkyvChannel& a, const SkyvChannel& b) { return a.SortOrder < b.SortOrder; });
    return channels;
}

// Always the Gregorian calendar, whatever the user's locale.
QString CalendarDate(const QDateTime& value, const char* name)
{
    // The name tells the caller which of its date arguments was invalid.
    if (!value.isValid())
        throw ArgumentException(QStringLiteral("The date is not valid."), QString::fromLatin1(name));
    // The day is read in the value's own time zone, without conversion to UTC, and the time of day
    // is dropped.
    const QDate date = value.date();
    // Built from padded numbers rather than a locale's format: 5 March 2024 gives 2024-03-05.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// The region's code always takes {0}, so the entries of more start at {1} in the template, in list
// order.
QString RegionPath(const QString& pathTemplate, const SkyvRegion& region, QStringList more = {})
{
    more.prepend(PathSegment(region.Code));
    return Format(WithVersion(ApiVersion, pathTemplate), more);
}

} // namespace

SkyvaultApis::SkyvaultApis(const QString& endpointText, LoginToken loginToken)
    : SignedInApi(endpointText, std::move(loginToken))
{
}

QCoro::Task<QList<SkyvRegion>> SkyvaultApis::GetRegions(CancellationToken cancelToken) const
{
    // The leading slash may be left out: RestClient::Resolve strips any and joins base and address
    // with exactly one.
    co_return RequireList(co_await Send<QList<SkyvRegion>>(
        RestRequest("GET", QStringLiteral("v1/skyvault/regions")), cancelToken));
}

QCoro::Task<QList<std::shared_ptr<SkyvSearchVideo>>>
SkyvaultApis::SearchInRegion(SkyvRegion region, QString query, CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/search?q={1}"), region, {Escape(query)});
    co_return RequireList(
        co_await Send<QList<std::shared_ptr<SkyvSearchVideo>>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QList<SkyvChannel>> SkyvaultApis::GetChannelsInRegion(SkyvRegion region,
                                                                  CancellationToken cancelToken) const
{
    const QString address = RegionPath(QStringLiteral("/skyvault/regions/{0}/channels"), region);
    co_return SortedChannels(co_await Send<QList<SkyvChannel>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QList<SkyvChannel>> SkyvaultApis::GetChannelsInRegionById(QUuid regionId,
                                                                      CancellationToken cancelToken) const
{
    // Same address as GetChannelsInRegion, but with the region's id in the place of its code, for
    // callers that hold no SkyvRegion.
    const QString address =
        Format(WithVersion(ApiVersion, QStringLiteral("/skyvault/regions/{0}/channels")), {Guid(regionId)});
    co_return SortedChannels(co_await Send<QList<SkyvChannel>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QList<SkyvProgramme>>
SkyvaultApis::GetProgrammesInChannelByDates(SkyvRegion region, SkyvChannel channel, QDateTime startDate,
                                            QDateTime endDate, CancellationToken cancelToken) const
{
    // Both dates are formatted before the request is built, so an invalid one fails the call with
    // nothing sent.
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/channels/{1}/programmes?from={2}&to={3}"), region,
                   {Int(channel.Id), CalendarDate(startDate, "startDate"), CalendarDate(endDate, "endDate")});
    co_return RequireList(co_await Send<QList<SkyvProgramme>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QStringList> SkyvaultApis::GetProgrammesNamesByLetter(SkyvRegion region, QString letter,
                                                                  CancellationToken cancelToken) const
{
    // The "#" group is addressed as "$" on this path. GetTitlesByLetter makes no such swap and
    // sends its letter as given.
    if (letter == QLatin1String("#"))
        letter = QStringLiteral("$");
    const QString address = RegionPath(QStringLiteral("/skyvault/regions/{0}/letters/{1}/programs"), region,
                                       {PathSegment(letter)});
    co_return RequireList(co_await Send<QList<QString>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QStringList> SkyvaultApis::GetTitlesByLetter(SkyvRegion region, QString letter,
                                                         CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/letters/{1}"), region, {PathSegment(letter)});
    co_return RequireList(co_await Send<QList<QString>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QList<SkyvProgramme>> SkyvaultApis::GetProgrammesByTitle(SkyvRegion region, QString title,
                                                                     CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/programs?title={1}"), region, {Escape(title)});
    co_return RequireList(co_await Send<QList<SkyvProgramme>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<QList<SkyvProgramme>> SkyvaultApis::GetMostPopularProgrammes(SkyvRegion region, qint32 page,
                                                                         CancellationToken cancelToken) const
{
    // Two kinds of placeholder meet here: arg() fills %1 with the page limit first, then Format
    // fills {0} and {1}. This address takes the region's numeric Id, not its code, so RegionPath
    // does not fit. Id 7 and page 2 give regions/7/popular?page=2 followed by the limit.
    const QString address =
        Format(WithVersion(
                   ApiVersion,
                   QStringLiteral("/skyvault/regions/{0}/popular?page={1}&limit=%1").arg(POPULAR_PAGE_LIMIT)),
               {Int(region.Id), Int(page)});
    co_return RequireList(co_await Send<QList<SkyvProgramme>>(RestRequest("GET", address), cancelToken));
}

QCoro::Task<std::optional<SkyvDateRange>>
SkyvaultApis::GetDateRangeForRegionRecording(SkyvRegion region, CancellationToken cancelToken) const
{
    const QString address = RegionPath(QStringLiteral("/skyvault/regions/{0}/daterange"), region);
    // Not passed through RequireList: a JSON null reaches the caller as std::nullopt, which it
    // must handle.
    co_return co_await Send<SkyvDateRange>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<QString> SkyvaultApis::AddVideoToWorkspace(SkyvProgramme program,
                                                       CancellationToken cancelToken) const
{
    // Checked before the id is dereferenced below; a programme without one fails here and no
    // request goes out.
    if (!program.GlobalId)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    RestRequest request("POST", QStringLiteral("v1/workspace/skyvault"));
    request.SetFormContent({{QStringLiteral("globalId"), Guid(*program.GlobalId)}});
    // The whole response is needed, since the general status rule would throw on a 400 before its
    // body could be read.
    const RestResponse response = co_await SendForResponse(std::move(request), cancelToken);
    // A refusal is an answer the user is shown, not a failure.
    if (response.StatusCode == 400) {
        // The refusal's message becomes the result; an empty or null body gives an empty string.
        const auto refusal = DecodeOrNothing<AddVideoToWorkspaceServerResponse>(response);
        co_return refusal ? refusal->Message : QString();
    }
    // Has to stay after the 400 branch. Any other status outside 200..299 throws here, so only a
    // success is decoded below.
    response.EnsureSuccessStatusCode();
    // The success body is a JSON string, so it is decoded rather than returned as raw text with
    // its quotes.
    co_return DecodeOrNothing<QString>(response).value_or(QString());
}

} // namespace OnlineApis

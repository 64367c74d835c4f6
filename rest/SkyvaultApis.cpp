#include "rest/SkyvaultApis.h"

#include "rest/RestDecode.h"

#include <algorithm>

namespace OnlineApis {

using namespace RestArgs;

namespace {

// Every list answer must be an array: JSON null is a missing argument, not an empty list.
template <class T>
QCoro::Task<QList<T>> FetchListAsync(RestClient client, RestRequest request, CancellationToken cancelToken)
{
    std::optional<QList<T>> list =
        co_await RestDecode::Send<QList<T>>(std::move(client), std::move(request), cancelToken);
    if (!list)
        throw ArgumentNullException(QStringLiteral("collection"));
    co_return std::move(*list);
}

// The workspace answers are read the way the service's JSON reader reads them: an empty
// body is no value, like JSON null.
template <class T> std::optional<T> DecodeOrNothing(const RestResponse& response)
{
    if (response.Body.trimmed().isEmpty())
        return std::nullopt;
    return RestDecode::Decode<T>(response);
}

QCoro::Task<QList<SkyvChannel>> FetchChannelsAsync(RestClient client, RestRequest request,
                                                   CancellationToken cancelToken)
{
    QList<SkyvChannel> channels =
        co_await FetchListAsync<SkyvChannel>(std::move(client), std::move(request), cancelToken);
    std::stable_sort(channels.begin(), channels.end(),
                     [](const SkyvChannel& a, const SkyvChannel& b) { return a.SortOrder < b.SortOrder; });
    co_return channels;
}

// Always the Gregorian calendar, whatever the user's locale.
QString CalendarDate(const QDateTime& value, const char* name)
{
    if (!value.isValid())
        throw ArgumentException(QStringLiteral("The date is not valid."), QString::fromLatin1(name));
    const QDate date = value.date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString RegionPath(const QString& pathTemplate, const SkyvRegion& region, QStringList more = {})
{
    more.prepend(PathSegment(region.Code));
    return Format(WithVersion(ApiVersion, pathTemplate), more);
}

} // namespace

SkyvaultApis::SkyvaultApis(const QString& endpointText, LoginToken loginToken)
    : _endpoint(RestClient(endpointText, RestClient::DEFAULT_TIMEOUT).Endpoint()),
      _loginToken(std::move(loginToken))
{
}

RestClient SkyvaultApis::CreateClient() const
{
    return RestClient(_endpoint.toString(QUrl::FullyEncoded), RestClient::DEFAULT_TIMEOUT,
                      {BearerHeader(_loginToken.access_token)});
}

QCoro::Task<QList<SkyvRegion>> SkyvaultApis::GetRegions(CancellationToken cancelToken) const
{
    co_return co_await FetchListAsync<SkyvRegion>(
        CreateClient(), RestRequest("GET", QStringLiteral("v1/skyvault/regions")), cancelToken);
}

QCoro::Task<QList<std::shared_ptr<SkyvSearchVideo>>>
SkyvaultApis::SearchInRegion(SkyvRegion region, QString query, CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/search?q={1}"), region, {Escape(query)});
    co_return co_await FetchListAsync<std::shared_ptr<SkyvSearchVideo>>(
        CreateClient(), RestRequest("GET", address), cancelToken);
}

QCoro::Task<QList<SkyvChannel>> SkyvaultApis::GetChannelsInRegion(SkyvRegion region,
                                                                  CancellationToken cancelToken) const
{
    const QString address = RegionPath(QStringLiteral("/skyvault/regions/{0}/channels"), region);
    co_return co_await FetchChannelsAsync(CreateClient(), RestRequest("GET", address), cancelToken);
}

QCoro::Task<QList<SkyvChannel>> SkyvaultApis::GetChannelsInRegionById(QUuid regionId,
                                                                      CancellationToken cancelToken) const
{
    const QString address =
        Format(WithVersion(ApiVersion, QStringLiteral("/skyvault/regions/{0}/channels")), {Guid(regionId)});
    co_return co_await FetchChannelsAsync(CreateClient(), RestRequest("GET", address), cancelToken);
}

QCoro::Task<QList<SkyvProgramme>>
SkyvaultApis::GetProgrammesInChannelByDates(SkyvRegion region, SkyvChannel channel, QDateTime startDate,
                                            QDateTime endDate, CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/channels/{1}/programmes?from={2}&to={3}"), region,
                   {Int(channel.Id), CalendarDate(startDate, "startDate"), CalendarDate(endDate, "endDate")});
    co_return co_await FetchListAsync<SkyvProgramme>(CreateClient(), RestRequest("GET", address),
                                                     cancelToken);
}

QCoro::Task<QStringList> SkyvaultApis::GetProgrammesNamesByLetter(SkyvRegion region, QString letter,
                                                                  CancellationToken cancelToken) const
{
    if (letter == QLatin1String("#"))
        letter = QStringLiteral("$");
    const QString address = RegionPath(QStringLiteral("/skyvault/regions/{0}/letters/{1}/programs"), region,
                                       {PathSegment(letter)});
    co_return co_await FetchListAsync<QString>(CreateClient(), RestRequest("GET", address), cancelToken);
}

QCoro::Task<QStringList> SkyvaultApis::GetTitlesByLetter(SkyvRegion region, QString letter,
                                                         CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/letters/{1}"), region, {PathSegment(letter)});
    co_return co_await FetchListAsync<QString>(CreateClient(), RestRequest("GET", address), cancelToken);
}

QCoro::Task<QList<SkyvProgramme>> SkyvaultApis::GetProgrammesByTitle(SkyvRegion region, QString title,
                                                                     CancellationToken cancelToken) const
{
    const QString address =
        RegionPath(QStringLiteral("/skyvault/regions/{0}/programs?title={1}"), region, {Escape(title)});
    co_return co_await FetchListAsync<SkyvProgramme>(CreateClient(), RestRequest("GET", address),
                                                     cancelToken);
}

QCoro::Task<QList<SkyvProgramme>> SkyvaultApis::GetMostPopularProgrammes(SkyvRegion region, qint32 page,
                                                                         CancellationToken cancelToken) const
{
    const QString address =
        Format(WithVersion(
                   ApiVersion,
                   QStringLiteral("/skyvault/regions/{0}/popular?page={1}&limit=%1").arg(POPULAR_PAGE_LIMIT)),
               {Int(region.Id), Int(page)});
    co_return co_await FetchListAsync<SkyvProgramme>(CreateClient(), RestRequest("GET", address),
                                                     cancelToken);
}

QCoro::Task<std::optional<SkyvDateRange>>
SkyvaultApis::GetDateRangeForRegionRecording(SkyvRegion region, CancellationToken cancelToken) const
{
    const QString address = RegionPath(QStringLiteral("/skyvault/regions/{0}/daterange"), region);
    co_return co_await RestDecode::Send<SkyvDateRange>(CreateClient(), RestRequest("GET", address),
                                                       cancelToken);
}

QCoro::Task<QString> SkyvaultApis::AddVideoToWorkspace(SkyvProgramme program,
                                                       CancellationToken cancelToken) const
{
    if (!program.GlobalId)
        throw InvalidOperationException(QStringLiteral("Nullable object must have a value."));
    RestRequest request("POST", QStringLiteral("v1/workspace/skyvault"));
    request.SetFormContent({{QStringLiteral("globalId"), Guid(*program.GlobalId)}});
    const RestClient client = CreateClient();
    const RestResponse response = co_await client.SendAsync(std::move(request), cancelToken);
    // A refusal is an answer the user is shown, not a failure.
    if (response.StatusCode == 400) {
        const auto refusal = DecodeOrNothing<AddVideoToWorkspaceServerResponse>(response);
        co_return refusal ? refusal->Message : QString();
    }
    response.EnsureSuccessStatusCode();
    co_return DecodeOrNothing<QString>(response).value_or(QString());
}

} // namespace OnlineApis

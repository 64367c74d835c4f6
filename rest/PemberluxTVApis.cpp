#include "rest/PemberluxTVApis.h"

#include "rest/RestKeySetting.h"

namespace OnlineApis {

using namespace RestArgs;

namespace {

RestKeySetting& CatalogueKeySetting()
{
    static RestKeySetting setting(PemberluxTVApis::DEFAULT_CATALOGUE_KEY, Config::CATALOGUE_KEY);
    return setting;
}

} // namespace

QString PemberluxTVApis::CatalogueKey()
{
    return CatalogueKeySetting().Value();
}

void PemberluxTVApis::SetCatalogueKey(QString key)
{
    CatalogueKeySetting().Set(std::move(key));
}

RestHeader PemberluxTVApis::X_API_AUTH_TOKEN()
{
    return {CATALOGUE_KEY_HEADER, CatalogueKey()};
}

PemberluxTVApis::PemberluxTVApis(const QString& endpointText) : RestApi(endpointText) {}

void PemberluxTVApis::SetDefaultPropertiesForClient(RestClient& client) const
{
    client.AddDefaultHeader(X_API_AUTH_TOKEN());
}

QCoro::Task<std::optional<TVFeatured>> PemberluxTVApis::GetFeaturedTopics(CancellationToken cancelToken) const
{
    co_return co_await Send<TVFeatured>(RestRequest("GET", QStringLiteral("v1/topics/featured")),
                                        cancelToken);
}

QCoro::Task<std::optional<TVTopics>> PemberluxTVApis::GetTopics(qint32 page,
                                                                CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/topics?limit=%1&page={0}").arg(PAGE_LIMIT), {Int(page)});
    co_return co_await Send<TVTopics>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TVProgrammes>>
PemberluxTVApis::GetProgramsByTopic(TVTopic topic, qint32 page, CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/topics/{0}/programmes?page={1}"), {Int(topic.Id), Int(page)});
    co_return co_await Send<TVProgrammes>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TVSubjects>> PemberluxTVApis::GetSubjects(qint32 page,
                                                                    CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/subjects?limit=%1&page={0}").arg(PAGE_LIMIT), {Int(page)});
    co_return co_await Send<TVSubjects>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TVProgrammes>>
PemberluxTVApis::GetProgramsBySubject(TVSubject subject, qint32 page, CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/subjects/{0}/programmes?page={1}"), {PathSegment(subject.Slug), Int(page)});
    co_return co_await Send<TVProgrammes>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TVCurators>> PemberluxTVApis::GetCurators(CancellationToken cancelToken) const
{
    co_return co_await Send<TVCurators>(RestRequest("GET", QStringLiteral("v1/curators")), cancelToken);
}

QCoro::Task<std::optional<TVCuratorRecommendations>>
PemberluxTVApis::GetCuratorRecommedations(TVCurator curator, qint32 page, CancellationToken cancelToken) const
{
    const QString address = Format(QStringLiteral("v1/curators/{0}?page={1}"), {Int(curator.Id), Int(page)});
    co_return co_await Send<TVCuratorRecommendations>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TVShareResponse>>
PemberluxTVApis::GetShareCodeUrl(TVLinkObject linkObject, CancellationToken cancelToken) const
{
    RestRequest request("POST", QStringLiteral("v1/pxtv/share"));
    request.SetJsonContent(JsonMapper::Serialize(linkObject));
    co_return co_await Send<TVShareResponse>(std::move(request), cancelToken);
}

} // namespace OnlineApis

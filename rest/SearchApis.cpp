#include "rest/SearchApis.h"

#include "rest/RestDecode.h"

namespace OnlineApis {

SearchApis::SearchApis(const QString& endpointText, LoginToken loginToken)
    : _endpoint(RestClient(endpointText, RestClient::DEFAULT_TIMEOUT).Endpoint()),
      _loginToken(std::move(loginToken))
{
}

RestClient SearchApis::SetDefaultPropertiesForClient() const
{
    return RestClient(QString::fromUtf8(_endpoint.toEncoded()), RestClient::DEFAULT_TIMEOUT,
                      {BearerHeader(_loginToken.access_token)});
}

QCoro::Task<std::optional<SearchApis::VideoList>>
SearchApis::Search(QUuid libraryId, QString query, SearchMatchType matchType, qint32 page,
                   CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(RestArgs::WithVersion(
                             ApiVersion, QStringLiteral("/libraries/{0}/search?query={1}&type={2}&page={3}")),
                         {RestArgs::Guid(libraryId), RestArgs::Escape(query),
                          RestArgs::EnumName(matchType).toUpper(), RestArgs::Int(page)});
    return RestDecode::Send<VideoList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                       std::move(cancellationToken), {.notFoundIsNoResult = true});
}

} // namespace OnlineApis

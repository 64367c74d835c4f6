/*
 * Fills the four arguments into one versioned search address and leaves sending and decoding to
 * the inherited Send.
 */
#include "rest/SearchApis.h"

namespace OnlineApis {

SearchApis::SearchApis(const QString& endpointText, LoginToken loginToken)
    : SignedInApi(endpointText, std::move(loginToken))
{
}

QCoro::Task<std::optional<SearchApis::VideoList>>
SearchApis::Search(QUuid libraryId, QString query, SearchMatchType matchType, qint32 page,
                   CancellationToken cancellationToken) const
{
    // The query is free text, so it is escaped: a raw "&" would end its value and start another
    // parameter. The type's name is upper-cased to match the service's spelling.
    const QString address =
        RestArgs::Format(RestArgs::WithVersion(
                             ApiVersion, QStringLiteral("/libraries/{0}/search?query={1}&type={2}&page={3}")),
                         {RestArgs::Guid(libraryId), RestArgs::Escape(query),
                          RestArgs::EnumName(matchType).toUpper(), RestArgs::Int(page)});
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancellationToken,
                                       {.notFoundIsNoResult = true});
}

} // namespace OnlineApis

#include "rest/LibrariesApis.h"

#include "rest/RestDecode.h"

namespace OnlineApis {

namespace {

QCoro::Task<std::optional<LibrariesApis::SearchVideoList>>
SearchAsync(RestClient client, RestRequest request, QString query, CancellationToken cancellationToken)
{
    const auto hits = co_await RestDecode::Send<LibrariesApis::VideoList>(
        std::move(client), std::move(request), std::move(cancellationToken));
    if (!hits)
        co_return std::nullopt;
    LibrariesApis::SearchVideoList found;
    found.reserve(hits->size());
    for (const auto& hit : *hits) {
        // A null element of the answer stays a null element.
        found.append(hit ? std::make_shared<SearchVideo>(*hit, query) : nullptr);
    }
    co_return found;
}

QCoro::Task<void> DeleteWorkspaceItemAsync(RestClient client, RestRequest request,
                                           CancellationToken cancellationToken)
{
    const RestResponse response = co_await client.SendAsync(std::move(request), std::move(cancellationToken));
    response.EnsureSuccessStatusCode();
    if (!RestDecode::DecodeBoolean(response))
        throw HttpRequestException(QStringLiteral("Failed to delete item"));
}

} // namespace

LibrariesApis::LibrariesApis(const QString& endpointText, LoginToken loginToken)
    : _endpoint(RestClient(endpointText, RestClient::DEFAULT_TIMEOUT).Endpoint()),
      _loginToken(std::move(loginToken))
{
}

RestClient LibrariesApis::SetDefaultPropertiesForClient() const
{
    return RestClient(QString::fromUtf8(_endpoint.toEncoded()), RestClient::DEFAULT_TIMEOUT,
                      {BearerHeader(_loginToken.access_token)});
}

QString LibrariesApis::SortSuffix(const QString& sortKey)
{
    if (sortKey.trimmed().isEmpty())
        return {};
    // Callers pass a sort-order member name, which escaping leaves as it is; anything else
    // stays one query value.
    return RestArgs::Format(QStringLiteral("&orderBy={0}"), {RestArgs::Escape(sortKey)});
}

QCoro::Task<std::optional<LibrariesApis::LibraryList>>
LibrariesApis::GetLibraries(QUuid schoolId, CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("v1/customers/{0}/libraries"), {RestArgs::Guid(schoolId)});
    return RestDecode::Send<LibraryList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                         std::move(cancellationToken));
}

QCoro::Task<std::optional<LibrariesApis::CategoryList>>
LibrariesApis::GetCategories(QUuid libraryId, CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("v1/libraries/{0}/categories"), {RestArgs::Guid(libraryId)});
    return RestDecode::Send<CategoryList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                          std::move(cancellationToken));
}

QCoro::Task<std::optional<LibrariesApis::VideoList>>
LibrariesApis::GetVideos(QUuid libraryId, qint32 page, QString sortKey,
                         CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("v1/libraries/{0}/videos?page={1}"),
                                             {RestArgs::Guid(libraryId), RestArgs::Int(page)}) +
                            SortSuffix(sortKey);
    return RestDecode::Send<VideoList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                       std::move(cancellationToken));
}

QCoro::Task<std::optional<LibrariesApis::VideoList>>
LibrariesApis::GetVideos(QUuid libraryId, QUuid categoryId, qint32 page, QString sortKey,
                         CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("v1/libraries/{0}/categories/{1}/videos?page={2}"),
                         {RestArgs::Guid(libraryId), RestArgs::Guid(categoryId), RestArgs::Int(page)}) +
        SortSuffix(sortKey);
    return RestDecode::Send<VideoList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                       std::move(cancellationToken));
}

QCoro::Task<std::optional<LibrariesApis::VideoList>>
LibrariesApis::GetVideosByCategory(QUuid categoryId, qint32 page, QString sortKey,
                                   CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("v1/categories/{0}/videos?page={1}"),
                                             {RestArgs::Guid(categoryId), RestArgs::Int(page)}) +
                            SortSuffix(sortKey);
    return RestDecode::Send<VideoList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                       std::move(cancellationToken));
}

QCoro::Task<std::optional<LibrariesApis::SearchVideoList>>
LibrariesApis::Search(QUuid libraryId, QString query, qint32 page, SearchMatchType matchType,
                      CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("v1/libraries/{0}/search/{1}?page={2}&type={3}"),
                                             {RestArgs::Guid(libraryId), RestArgs::Escape(query),
                                              RestArgs::Int(page), RestArgs::EnumName(matchType)});
    return SearchAsync(SetDefaultPropertiesForClient(), RestRequest("GET", address), std::move(query),
                       std::move(cancellationToken));
}

QCoro::Task<void> LibrariesApis::DeleteWorkspaceItem(QString trackingCode,
                                                     CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("v1/workspace?trackingCode={0}"), {RestArgs::Escape(trackingCode)});
    return DeleteWorkspaceItemAsync(SetDefaultPropertiesForClient(), RestRequest("DELETE", address),
                                    std::move(cancellationToken));
}

QCoro::Task<std::optional<WorkspaceSize>>
LibrariesApis::GetWorkspaceSize(CancellationToken cancellationToken) const
{
    return RestDecode::Send<WorkspaceSize>(SetDefaultPropertiesForClient(),
                                           RestRequest("GET", QStringLiteral("v1/workspace/size")),
                                           std::move(cancellationToken));
}

QCoro::Task<std::optional<SharedResource>>
LibrariesApis::GetSharedResource(QString trackingCode, CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("v1/videos/{0}/share"), {RestArgs::Escape(trackingCode)});
    return RestDecode::Send<SharedResource>(SetDefaultPropertiesForClient(), RestRequest("POST", address),
                                            std::move(cancellationToken));
}

QCoro::Task<void> LibrariesApis::SetSharedResource(QString trackingCode, qint32 privacyId,
                                                   CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(QStringLiteral("v1/videos/{0}/share?privacyId={1}"),
                                             {RestArgs::Escape(trackingCode), RestArgs::Int(privacyId)});
    return RestDecode::SendWithoutResult(SetDefaultPropertiesForClient(), RestRequest("POST", address),
                                         std::move(cancellationToken));
}

QCoro::Task<bool> LibrariesApis::AddPTVItemToWorkspace(qint32 programmeId,
                                                       CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(RestArgs::WithVersion(ApiVersion, QStringLiteral("/workspace/videos/{0}")),
                         {RestArgs::Int(programmeId)});
    return RestDecode::SendForSuccessFlag(SetDefaultPropertiesForClient(), RestRequest("POST", address),
                                          std::move(cancellationToken));
}

} // namespace OnlineApis

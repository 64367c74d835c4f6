/*
 * Turns each catalogue, workspace and share call into one HTTP request and, where there is one,
 * its decoded answer. A method fills an address template with its arguments, then passes the
 * request to the signed-in base class, whose Send decodes the body into the type named in its
 * angle brackets. Search and DeleteWorkspaceItem have more to do once the answer is in: one
 * rebuilds the hits, the other tests a boolean in the body. The page number comes with every
 * request for videos, as no position is kept between them.
 */
#include "rest/LibrariesApis.h"

namespace OnlineApis {

using namespace RestArgs;

LibrariesApis::LibrariesApis(const QString& endpointText, LoginToken loginToken)
    : SignedInApi(endpointText, std::move(loginToken))
{
}

// The result starts with "&", so it may only follow an address that already has a query; the video
// lists here append it after "?page=". The key Title gives "&orderBy=Title", and a blank key
// leaves the parameter out.
QString LibrariesApis::SortSuffix(const QString& sortKey)
{
    // Trimming serves this test alone: a key with spaces around it is sent with them.
    if (sortKey.trimmed().isEmpty())
        return {};
    // Callers pass a sort-order member name, which escaping leaves as it is; anything else
    // stays one query value.
    return Format(QStringLiteral("&orderBy={0}"), {Escape(sortKey)});
}

QCoro::Task<std::optional<LibrariesApis::LibraryList>>
LibrariesApis::GetLibraries(QUuid schoolId, CancellationToken cancellationToken) const
{
    const QString address = Format(QStringLiteral("v1/customers/{0}/libraries"), {Guid(schoolId)});
    co_return co_await Send<LibraryList>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<std::optional<LibrariesApis::CategoryList>>
LibrariesApis::GetCategories(QUuid libraryId, CancellationToken cancellationToken) const
{
    const QString address = Format(QStringLiteral("v1/libraries/{0}/categories"), {Guid(libraryId)});
    co_return co_await Send<CategoryList>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<std::optional<LibrariesApis::VideoList>>
LibrariesApis::GetVideos(QUuid libraryId, qint32 page, QString sortKey,
                         CancellationToken cancellationToken) const
{
    // For page 2 and the key Title the address ends in "videos?page=2&orderBy=Title". The suffix
    // is joined after Format has run, so no part of the key can be taken for a placeholder.
    const QString address =
        Format(QStringLiteral("v1/libraries/{0}/videos?page={1}"), {Guid(libraryId), Int(page)}) +
        SortSuffix(sortKey);
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<std::optional<LibrariesApis::VideoList>>
LibrariesApis::GetVideos(QUuid libraryId, QUuid categoryId, qint32 page, QString sortKey,
                         CancellationToken cancellationToken) const
{
    // Library and category are both QUuid, so the compiler cannot catch a swap; their order here
    // must match {0} and {1}.
    const QString address = Format(QStringLiteral("v1/libraries/{0}/categories/{1}/videos?page={2}"),
                                   {Guid(libraryId), Guid(categoryId), Int(page)}) +
                            SortSuffix(sortKey);
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<std::optional<LibrariesApis::VideoList>>
LibrariesApis::GetVideosByCategory(QUuid categoryId, qint32 page, QString sortKey,
                                   CancellationToken cancellationToken) const
{
    const QString address =
        Format(QStringLiteral("v1/categories/{0}/videos?page={1}"), {Guid(categoryId), Int(page)}) +
        SortSuffix(sortKey);
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancellationToken);
}

// The query is read again after the wait, so it is taken by value: the coroutine holds its own
// copy, where a reference could outlive the caller's string.
QCoro::Task<std::optional<LibrariesApis::SearchVideoList>>
LibrariesApis::Search(QUuid libraryId, QString query, qint32 page, SearchMatchType matchType,
                      CancellationToken cancellationToken) const
{
    // The query is a path segment here, hence EscapeSegment: a "/" typed by the user must not
    // split the path. The match type travels by name, as in "type=All".
    const QString address = Format(QStringLiteral("v1/libraries/{0}/search/{1}?page={2}&type={3}"),
                                   {Guid(libraryId), EscapeSegment(query), Int(page), RestArgs::EnumName(matchType)});
    const auto hits = co_await Send<VideoList>(RestRequest("GET", address), cancellationToken);
    // No list at all stays distinct from a search without hits, which returns an empty list.
    if (!hits)
        co_return std::nullopt;
    SearchVideoList found;
    found.reserve(hits->size());
    for (const auto& hit : *hits) {
        // A null element of the answer stays a null element.
        found.append(hit ? std::make_shared<SearchVideo>(*hit, query) : nullptr);
    }
    co_return found;
}

QCoro::Task<void> LibrariesApis::DeleteWorkspaceItem(QString trackingCode,
                                                     CancellationToken cancellationToken) const
{
    // The tracking code is a query value here, so it takes Escape; the share calls put it in the
    // path and use EscapeSegment.
    const QString address = Format(QStringLiteral("v1/workspace?trackingCode={0}"), {Escape(trackingCode)});
    const RestResponse response = co_await SendForResponse(RestRequest("DELETE", address), cancellationToken);
    // The status is tested before the body, so that an error answer is not read as the boolean
    // result.
    response.EnsureSuccessStatusCode();
    if (!RestDecode::DecodeBoolean(response))
        throw HttpRequestException(QStringLiteral("Failed to delete item"));
}

QCoro::Task<std::optional<WorkspaceSize>>
LibrariesApis::GetWorkspaceSize(CancellationToken cancellationToken) const
{
    // The address names no user or school; only the login token sent with the request tells whose
    // workspace is meant.
    co_return co_await Send<WorkspaceSize>(RestRequest("GET", QStringLiteral("v1/workspace/size")),
                                           cancellationToken);
}

QCoro::Task<std::optional<SharedResource>>
LibrariesApis::GetSharedResource(QString trackingCode, CancellationToken cancellationToken) const
{
    // This is a POST without privacyId. The same address with that parameter is the one
    // SetSharedResource uses to set the value.
    const QString address = Format(QStringLiteral("v1/videos/{0}/share"), {EscapeSegment(trackingCode)});
    co_return co_await Send<SharedResource>(RestRequest("POST", address), cancellationToken);
}

QCoro::Task<void> LibrariesApis::SetSharedResource(QString trackingCode, qint32 privacyId,
                                                   CancellationToken cancellationToken) const
{
    const QString address = Format(QStringLiteral("v1/videos/{0}/share?privacyId={1}"),
                                   {EscapeSegment(trackingCode), Int(privacyId)});
    co_await SendWithoutResult(RestRequest("POST", address), cancellationToken);
}

QCoro::Task<bool> LibrariesApis::AddPTVItemToWorkspace(qint32 programmeId,
                                                       CancellationToken cancellationToken) const
{
    // WithVersion puts the version in front, so this template starts with "/" where the others
    // spell out "v1/".
    const QString address =
        Format(WithVersion(ApiVersion, QStringLiteral("/workspace/videos/{0}")), {Int(programmeId)});
    // A refusal by status comes back as false and not as an exception, so the caller has to look
    // at the result.
    co_return co_await SendForSuccessFlag(RestRequest("POST", address), cancellationToken);
}

} // namespace OnlineApis

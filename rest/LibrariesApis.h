#pragma once
// The school's catalogue on the main regional API: libraries, categories, pages of videos,
// the older path-form search, the user's workspace and a video's share record.
#include "records/Category.h"
#include "records/Library.h"
#include "records/LoginToken.h"
#include "records/RecordEnums.h"
#include "records/SearchVideo.h"
#include "records/SharedResource.h"
#include "records/Video.h"
#include "records/WorkspaceSize.h"
#include "rest/OnlineApis.h"

#include <QUuid>
#include <optional>

namespace OnlineApis {

class LibrariesApis : public SignedInApi
{
public:
    using LibraryList = QList<std::shared_ptr<Library>>;
    using CategoryList = QList<std::shared_ptr<Category>>;
    using VideoList = QList<std::shared_ptr<Video>>;
    using SearchVideoList = QList<std::shared_ptr<SearchVideo>>;

    // Throws FormatException when the endpoint text is not an absolute address. Every call
    // sends "Authorization: Bearer " + the token's access_token (the bare scheme for none).
    LibrariesApis(const QString& endpointText, LoginToken loginToken);

    // GET v1/customers/{school}/libraries.
    QCoro::Task<std::optional<LibraryList>> GetLibraries(QUuid schoolId,
                                                         CancellationToken cancellationToken) const;
    // GET v1/libraries/{library}/categories.
    QCoro::Task<std::optional<CategoryList>> GetCategories(QUuid libraryId,
                                                           CancellationToken cancellationToken) const;
    // GET v1/libraries/{library}/videos?page={page}[&orderBy={sortKey}].
    QCoro::Task<std::optional<VideoList>> GetVideos(QUuid libraryId, qint32 page, QString sortKey,
                                                    CancellationToken cancellationToken) const;
    // GET v1/libraries/{library}/categories/{category}/videos?page={page}[&orderBy={sortKey}].
    QCoro::Task<std::optional<VideoList>> GetVideos(QUuid libraryId, QUuid categoryId, qint32 page,
                                                    QString sortKey,
                                                    CancellationToken cancellationToken) const;
    // GET v1/categories/{category}/videos?page={page}[&orderBy={sortKey}].
    QCoro::Task<std::optional<VideoList>> GetVideosByCategory(QUuid categoryId, qint32 page, QString sortKey,
                                                              CancellationToken cancellationToken) const;
    // GET v1/libraries/{library}/search/{escaped query}?page={page}&type={All|Exact|Related}.
    // Each hit comes back split around the query, as the result lists show it.
    QCoro::Task<std::optional<SearchVideoList>> Search(QUuid libraryId, QString query, qint32 page,
                                                       SearchMatchType matchType,
                                                       CancellationToken cancellationToken) const;
    // DELETE v1/workspace?trackingCode={escaped}. An answer of false fails with the HTTP
    // request error "Failed to delete item".
    QCoro::Task<void> DeleteWorkspaceItem(QString trackingCode, CancellationToken cancellationToken) const;
    // GET v1/workspace/size.
    QCoro::Task<std::optional<WorkspaceSize>> GetWorkspaceSize(CancellationToken cancellationToken) const;
    // POST v1/videos/{escaped}/share, no body.
    QCoro::Task<std::optional<SharedResource>> GetSharedResource(QString trackingCode,
                                                                 CancellationToken cancellationToken) const;
    // POST v1/videos/{escaped}/share?privacyId={privacyId}, no body; the answer body is not read.
    QCoro::Task<void> SetSharedResource(QString trackingCode, qint32 privacyId,
                                        CancellationToken cancellationToken) const;
    // POST v1/workspace/videos/{programme}, no body: whether the status lies within 200..299.
    QCoro::Task<bool> AddPTVItemToWorkspace(qint32 programmeId, CancellationToken cancellationToken) const;

    // "&orderBy={key}" for a key that holds more than white space, else nothing.
    static QString SortSuffix(const QString& sortKey);
};

} // namespace OnlineApis

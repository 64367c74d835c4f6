#include "rest/TamselApis.h"

namespace OnlineApis {

using namespace RestArgs;

TamselApis::TamselApis(const QString& endpointText, LoginToken loginToken)
    : SignedInApi(endpointText, std::move(loginToken))
{
}

void TamselApis::SetDefaultPropertiesForClient(RestClient& client) const
{
    SignedInApi::SetDefaultPropertiesForClient(client);
    client.SetTimeout(RestClient::SHORT_TIMEOUT);
}

QCoro::Task<std::optional<CurriculumVersion>> TamselApis::GetVersion(CancellationToken cancelToken) const
{
    co_return co_await Send<CurriculumVersion>(RestRequest("GET", QStringLiteral("v1/curriculum/version")),
                                               cancelToken);
}

QCoro::Task<std::optional<TamselApis::VideoList>>
TamselApis::GetRecommendedVideos(QUuid libraryId, CancellationToken cancelToken) const
{
    const QString address = Format(
        WithVersion(ApiVersion, QStringLiteral("/curriculum/{0}/recommended-videos")), {Guid(libraryId)});
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TamselApis::VideoList>>
TamselApis::GetRecentlyAdded(QUuid libraryId, CancellationToken cancelToken) const
{
    const QString address =
        Format(WithVersion(ApiVersion, QStringLiteral("/curriculum/{0}/recently-added")), {Guid(libraryId)});
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::shared_ptr<CurriculumLearningAreas>>
TamselApis::GetLearningAreas(CancellationToken cancelToken) const
{
    co_return co_await Send<std::shared_ptr<CurriculumLearningAreas>>(
        RestRequest("GET", QStringLiteral("v1/curriculum/learningareas")), cancelToken);
}

QCoro::Task<std::optional<QList<CurriculumVideoCount>>>
TamselApis::GetVideoCountForLibraries(QUuid libId, QUuid yearId, QUuid strandId, QUuid substrandId,
                                      CancellationToken cancelToken) const
{
    const QString address = Format(
        WithVersion(ApiVersion,
                    QStringLiteral("/curriculum/{0}/years/{1}/videoCount?strandId={2}&subStrandId={3}")),
        {Guid(libId), Guid(yearId), Guid(strandId), Guid(substrandId)});
    co_return co_await Send<QList<CurriculumVideoCount>>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TamselApis::VideoList>>
TamselApis::SearchVideosByLibraryId(QUuid libId, QUuid yearId, QUuid strandId, QUuid substrandId, qint32 page,
                                    CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/curriculum/{0}/years/{1}/videos?strandId={2}&subStrandId={3}&page={4}"),
               {Guid(libId), Guid(yearId), Guid(strandId), Guid(substrandId), Int(page)});
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<TamselApis::VideoList>>
TamselApis::SearchVideosInCommonry(QUuid yearId, QUuid strandId, QUuid substrandId, qint32 page,
                                   CancellationToken cancelToken) const
{
    const QString address = Format(
        QStringLiteral("v1/curriculum/commonry/years/{0}/videos?strandId={1}&subStrandId={2}&page={3}"),
        {Guid(yearId), Guid(strandId), Guid(substrandId), Int(page)});
    co_return co_await Send<VideoList>(RestRequest("GET", address), cancelToken);
}

QCoro::Task<std::optional<QList<std::shared_ptr<AssignedCurriculums>>>>
TamselApis::GetVideoLinks(QString trackingCode, CancellationToken cancelToken) const
{
    const QString address =
        Format(QStringLiteral("v1/curriculum/videos/{0}/links"), {EscapeSegment(trackingCode)});
    co_return co_await Send<QList<std::shared_ptr<AssignedCurriculums>>>(RestRequest("GET", address),
                                                                         cancelToken);
}

} // namespace OnlineApis

#pragma once
// The curated television-programme catalogue on the main API of the user's region. It does
// not act as the signed-in user: every call carries the catalogue key instead of a bearer.
#include "records/TVCuratorRecommendations.h"
#include "records/TVCurators.h"
#include "records/TVFeatured.h"
#include "records/TVLinkObject.h"
#include "records/TVProgrammes.h"
#include "records/TVShareResponse.h"
#include "records/TVSubjects.h"
#include "records/TVTopics.h"
#include "rest/OnlineApis.h"

#include <optional>

namespace OnlineApis {

// Every result is nullopt when the answer is JSON null.
class PemberluxTVApis : public RestApi
{
public:
    static inline const QString DEFAULT_CATALOGUE_KEY =
        QStringLiteral("C4E1F7A2-9B3D-4E6C-8A5F-2D7B1E9C3A60");
    static inline const QString CATALOGUE_KEY_HEADER = QStringLiteral("x-api-auth-token");
    static constexpr int PAGE_LIMIT = 40;

    // The key the service's operator issued; a setting, so it is never compiled in for good
    // (the deployment file's "Keys.CatalogueKey" replaces the default).
    static QString CatalogueKey();
    static void SetCatalogueKey(QString key);
    // ("x-api-auth-token", the catalogue key). A key that is no valid header value fails
    // every call before anything is sent.
    static RestHeader X_API_AUTH_TOKEN();

    // Fails with a format error when the endpoint text is not an absolute address.
    explicit PemberluxTVApis(const QString& endpointText);

    QCoro::Task<std::optional<TVFeatured>> GetFeaturedTopics(CancellationToken cancelToken) const;
    QCoro::Task<std::optional<TVTopics>> GetTopics(qint32 page, CancellationToken cancelToken) const;
    QCoro::Task<std::optional<TVProgrammes>> GetProgramsByTopic(TVTopic topic, qint32 page,
                                                                CancellationToken cancelToken) const;
    QCoro::Task<std::optional<TVSubjects>> GetSubjects(qint32 page, CancellationToken cancelToken) const;
    // The subject is addressed by the slug the server issued with it.
    QCoro::Task<std::optional<TVProgrammes>> GetProgramsBySubject(TVSubject subject, qint32 page,
                                                                  CancellationToken cancelToken) const;
    QCoro::Task<std::optional<TVCurators>> GetCurators(CancellationToken cancelToken) const;
    QCoro::Task<std::optional<TVCuratorRecommendations>>
    GetCuratorRecommedations(TVCurator curator, qint32 page, CancellationToken cancelToken) const;
    QCoro::Task<std::optional<TVShareResponse>> GetShareCodeUrl(TVLinkObject linkObject,
                                                                CancellationToken cancelToken) const;

protected:
    void SetDefaultPropertiesForClient(RestClient& client) const override;
};

} // namespace OnlineApis

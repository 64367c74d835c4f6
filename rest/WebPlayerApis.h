#pragma once
// The web-player endpoint, one for all regions: the playable form of a video and the
// resources attached to it. Authenticated by the fixed web-player key alone; the bearer
// scheme goes without a token, also while a user is signed in.
#include "records/VideoResource.h"
#include "records/WebPlayerVideo.h"
#include "rest/RestApi.h"

#include <QUuid>
#include <optional>

class WebPlayerApis : public RestApi
{
public:
    using ResourceList = QList<VideoResource>;

    static inline const QString ApiVersion = QStringLiteral("v2");
    static inline const QString DEFAULT_WEBPLAYER_KEY = QStringLiteral("61C4E9B2D07F3A15c9d2e8b4A6F1E0D3");

    // Throws FormatException when the endpoint text is not an absolute address.
    explicit WebPlayerApis(const QString& endpointText);

    // The "x-webplayer-auth-token" value, a setting of the class (the deployment file's
    // "Keys.WebPlayerKey" replaces the default); read at each call.
    static QString WebPlayerKey();
    static void SetWebPlayerKey(QString key);

    // GET v2/videos/{escaped tracking code}. A 404 is an HTTP request error.
    QCoro::Task<std::shared_ptr<WebPlayerVideo>> GetVideo(QString trackingCode,
                                                          CancellationToken cancellationToken) const;
    // GET /videos/{id}/resources below the host root. A 404 gives no result.
    QCoro::Task<std::optional<ResourceList>> GetVideoResources(QUuid videoId,
                                                               CancellationToken cancellationToken) const;
    // GET /videos/{escaped tracking code}/resources below the host root. A 404 gives no result.
    QCoro::Task<std::optional<ResourceList>>
    GetVideoResourcesByTrackingCode(QString trackingCode, CancellationToken cancellationToken) const;

protected:
    void SetDefaultPropertiesForClient(RestClient& client) const override;

private:
    static inline const RestHeader& _authorizationHeader = BEARER_SCHEME;
    static RestHeader _webplayerAuthHeader();
};

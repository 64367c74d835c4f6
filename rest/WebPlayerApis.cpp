#include "rest/WebPlayerApis.h"

#include "rest/RestKeySetting.h"

namespace {

RestKeySetting& WebPlayerKeySetting()
{
    static RestKeySetting setting(WebPlayerApis::DEFAULT_WEBPLAYER_KEY, Config::WEB_PLAYER_KEY);
    return setting;
}

} // namespace

WebPlayerApis::WebPlayerApis(const QString& endpointText) : RestApi(endpointText) {}

QString WebPlayerApis::WebPlayerKey()
{
    return WebPlayerKeySetting().Value();
}

void WebPlayerApis::SetWebPlayerKey(QString key)
{
    WebPlayerKeySetting().Set(std::move(key));
}

RestHeader WebPlayerApis::_webplayerAuthHeader()
{
    return {QStringLiteral("x-webplayer-auth-token"), WebPlayerKey()};
}

void WebPlayerApis::SetDefaultPropertiesForClient(RestClient& client) const
{
    // The bearer scheme goes without a token, also while a user is signed in.
    client.AddDefaultHeader(_authorizationHeader);
    client.AddDefaultHeader(_webplayerAuthHeader());
}

QCoro::Task<std::shared_ptr<WebPlayerVideo>>
WebPlayerApis::GetVideo(QString trackingCode, CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(RestArgs::WithVersion(ApiVersion, QStringLiteral("/videos/{0}")),
                                             {RestArgs::EscapeSegment(trackingCode)});
    co_return co_await Send<std::shared_ptr<WebPlayerVideo>>(RestRequest("GET", address), cancellationToken);
}

QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
WebPlayerApis::GetVideoResources(QUuid videoId, CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("/videos/{0}/resources"), {RestArgs::Guid(videoId)});
    co_return co_await Send<ResourceList>(RestRequest("GET", address), cancellationToken,
                                          {.notFoundIsNoResult = true});
}

QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
WebPlayerApis::GetVideoResourcesByTrackingCode(QString trackingCode,
                                               CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("/videos/{0}/resources"), {RestArgs::EscapeSegment(trackingCode)});
    co_return co_await Send<ResourceList>(RestRequest("GET", address), cancellationToken,
                                          {.notFoundIsNoResult = true});
}

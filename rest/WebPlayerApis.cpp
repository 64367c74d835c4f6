#include "rest/WebPlayerApis.h"

#include "rest/RestDecode.h"
#include "rest/RestKeySetting.h"

namespace {

RestKeySetting& WebPlayerKeySetting()
{
    static RestKeySetting setting(WebPlayerApis::DEFAULT_WEBPLAYER_KEY, Config::WEB_PLAYER_KEY);
    return setting;
}

} // namespace

WebPlayerApis::WebPlayerApis(const QString& endpointText)
    : _endpoint(RestClient(endpointText, RestClient::DEFAULT_TIMEOUT).Endpoint())
{
}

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

RestClient WebPlayerApis::SetDefaultPropertiesForClient() const
{
    return RestClient(QString::fromUtf8(_endpoint.toEncoded()), RestClient::DEFAULT_TIMEOUT,
                      {_authorizationHeader, _webplayerAuthHeader()});
}

QCoro::Task<std::shared_ptr<WebPlayerVideo>>
WebPlayerApis::GetVideo(QString trackingCode, CancellationToken cancellationToken) const
{
    const QString address = RestArgs::Format(RestArgs::WithVersion(ApiVersion, QStringLiteral("/videos/{0}")),
                                             {RestArgs::Escape(trackingCode)});
    return RestDecode::Send<std::shared_ptr<WebPlayerVideo>>(
        SetDefaultPropertiesForClient(), RestRequest("GET", address), std::move(cancellationToken));
}

QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
WebPlayerApis::GetVideoResources(QUuid videoId, CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("/videos/{0}/resources"), {RestArgs::Guid(videoId)});
    return RestDecode::Send<ResourceList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                          std::move(cancellationToken), {.notFoundIsNoResult = true});
}

QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
WebPlayerApis::GetVideoResourcesByTrackingCode(QString trackingCode,
                                               CancellationToken cancellationToken) const
{
    const QString address =
        RestArgs::Format(QStringLiteral("/videos/{0}/resources"), {RestArgs::Escape(trackingCode)});
    return RestDecode::Send<ResourceList>(SetDefaultPropertiesForClient(), RestRequest("GET", address),
                                          std::move(cancellationToken), {.notFoundIsNoResult = true});
}

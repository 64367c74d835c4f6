#include "rest/LocalCacheApiClient.h"

#include "rest/RestDecode.h"

LocalCacheApiClient::LocalCacheApiClient(const QString& endpointText)
    : _client(endpointText, RestClient::DEFAULT_TIMEOUT)
{
}

QCoro::Task<std::optional<QList<PlaybackDevice>>>
LocalCacheApiClient::GetPlaybackDevices(const QString& masterToken, CancellationToken cancellationToken,
                                        quint64 customerId, const QString& videoId,
                                        ObjectIdType videoIdType) const
{
    RestRequest request(
        "GET", RestArgs::Format(QStringLiteral("v1/internal/playback/devices?customerId={0}&videoid={1}&"
                                               "videoidtype={2}"),
                                {QString::number(customerId), RestArgs::Escape(videoId),
                                 RestArgs::EnumName(videoIdType)}));
    request.AddHeader(_authorizationHeader.Name, _authorizationHeader.Value + masterToken);
    return RestDecode::Send<QList<PlaybackDevice>>(_client, std::move(request), std::move(cancellationToken),
                                                   RestDecode::StatusRules{.unauthorizedIsDenied = true});
}

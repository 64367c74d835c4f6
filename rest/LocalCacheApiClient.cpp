/*
 * Asks the cache directory, with a single GET, which devices hold a video. The client is built
 * without a token, so each call brings the master token and adds its own bearer header.
 */
#include "rest/LocalCacheApiClient.h"

LocalCacheApiClient::LocalCacheApiClient(const QString& endpointText) : RestApi(endpointText) {}

QCoro::Task<std::optional<QList<PlaybackDevice>>>
LocalCacheApiClient::GetPlaybackDevices(const QString& masterToken, CancellationToken cancellationToken,
                                        quint64 customerId, const QString& videoId,
                                        ObjectIdType videoIdType) const
{
    // The id and its kind must agree, since the same videoid parameter carries either a tracking
    // code or a master object id.
    RestRequest request(
        "GET", RestArgs::Format(QStringLiteral("v1/internal/playback/devices?customerId={0}&videoid={1}&"
                                               "videoidtype={2}"),
                                {QString::number(customerId), RestArgs::Escape(videoId),
                                 RestArgs::EnumName(videoIdType)}));
    request.AddHeader(BearerHeader(masterToken));
    co_return co_await Send<QList<PlaybackDevice>>(std::move(request), cancellationToken,
                                                   RestDecode::StatusRules{.unauthorizedIsDenied = true});
}

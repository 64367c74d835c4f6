#include "rest/LocalCacheApiClient.h"

#include "rest/RestDecode.h"

namespace {

// The member name; a value without one goes as its number.
QString KindName(ObjectIdType kind)
{
    const QString name = RecordEnums::EnumName(kind);
    return name.isEmpty() ? RestArgs::Int(qint32(kind)) : name;
}

} // namespace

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
        "GET",
        RestArgs::Format(QStringLiteral("v1/internal/playback/devices?customerId={0}&videoid={1}&"
                                        "videoidtype={2}"),
                         {QString::number(customerId), RestArgs::Escape(videoId), KindName(videoIdType)}));
    request.AddHeader(_authorizationHeader.Name, _authorizationHeader.Value + masterToken);
    return RestDecode::SendForJson<std::optional<QList<PlaybackDevice>>>(
        _client, std::move(request), std::move(cancellationToken), RestDecode::UnauthorizedOn401);
}

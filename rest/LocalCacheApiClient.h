#pragma once
// The cache directory, one for all regions: which of the school's on-premises cache devices
// hold a video. Authenticated with the user's master token.
#include "records/PlaybackDevice.h"
#include "records/RecordEnums.h"
#include "rest/RestApi.h"

#include <optional>

class LocalCacheApiClient : public RestApi
{
public:
    // ("Authorization", "Bearer "): completed per call with the master token.
    static inline const RestHeader& _authorizationHeader = BEARER_SCHEME;

    // FormatException when the endpoint text is not an absolute address.
    explicit LocalCacheApiClient(const QString& endpointText);

    // The video is a tracking code or a master object id, as the kind says. A rejected
    // master token (HTTP 401) is UnauthorizedAccessException.
    QCoro::Task<std::optional<QList<PlaybackDevice>>>
    GetPlaybackDevices(const QString& masterToken, CancellationToken cancellationToken, quint64 customerId,
                       const QString& videoId, ObjectIdType videoIdType) const;
};

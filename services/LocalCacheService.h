#pragma once
// The school's on-premises cache servers. One instance serves the whole run of the
// application: it survives sign-out and changes of region.
//
// A look-up asks the cache directory which of the school's devices hold the video, probes
// each device (secure address, then plain) for "PONG", and turns the chapter's best online
// resolution into the device's cache address. Nothing is kept between look-ups.
#include "platform/system/Cancellation.h"
#include "records/PlaybackInformation.h"
#include "records/RecordEnums.h"
#include "rest/LocalCacheApiClient.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class Settings;
class WebPlayerChapter;
class WebPlayerVideo;

class LocalCacheService
{
public:
    // The resolution actually picked, and the address of its cached copy.
    using CacheFileAnswer = std::pair<PlaybackResolutions, QString>;
    // The device's playback settings (none when it sent none), and the address it answered on.
    using DeviceAnswer = std::pair<std::optional<PlaybackInformation>, QString>;

    // A probe of a device that does not answer gives up after this long (scaled for tests).
    static constexpr std::chrono::seconds PING_TIMEOUT{10};

    explicit LocalCacheService(Settings& settings);

    // The cached copy of the chapter on a reachable cache device of the school, or none.
    // The device's configured quality wins over preferredResolution. Every failure, a
    // cancellation included, gives none: the caller then plays the online copy.
    QCoro::Task<std::optional<CacheFileAnswer>>
    GetNewLocalCacheUrl(CancellationToken cancelToken, PlaybackResolutions preferredResolution,
                        std::shared_ptr<WebPlayerChapter> chapter,
                        std::shared_ptr<WebPlayerVideo> webplayervideo);

private:
    // The first device, in the directory's order, that answers the probe. Failures of the
    // directory call propagate.
    static QCoro::Task<std::optional<DeviceAnswer>>
    GetLocalCacheDeviceBaseAddress(Settings* settings, LocalCacheApiClient client, QString trackingCode,
                                   CancellationToken cancelToken);
    // GET "ping" on the base address answered 2xx with "PONG" (any case). A time-out or any
    // failure gives false; only the caller's own cancellation throws.
    static QCoro::Task<bool> IsLocalCacheAccessible(QString url, CancellationToken cancelToken);

    static QCoro::Task<std::optional<CacheFileAnswer>> Lookup(Settings* settings, LocalCacheApiClient client,
                                                              CancellationToken cancelToken,
                                                              PlaybackResolutions preferredResolution,
                                                              std::shared_ptr<WebPlayerChapter> chapter,
                                                              std::shared_ptr<WebPlayerVideo> webplayervideo);

    // The cached sign-in record is read from it at each look-up.
    Settings& _settings;
    LocalCacheApiClient _localCacheApiClient;
};

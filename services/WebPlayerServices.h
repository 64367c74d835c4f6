#pragma once
// The playable form of videos and their resources, from the web-player endpoint; and
// whether a video's alternative server holds a chapter, at which resolutions and where.
#include "platform/system/Cancellation.h"
#include "records/RecordEnums.h"
#include "rest/WebPlayerApis.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class WebPlayerChapter;
class WebPlayerVideo;

class WebPlayerServices
{
public:
    // A resolution and its media address on the alternative server; the address is empty
    // when the server does not hold that resolution.
    using ProbeResult = std::pair<PlaybackResolutions, QString>;
    using ProbeResults = QList<ProbeResult>;

    // Every scan over resolutions goes in this order, highest first.
    static inline const QStringList Resolutions{QStringLiteral("1080"), QStringLiteral("720"),
                                                QStringLiteral("480"), QStringLiteral("360"),
                                                QStringLiteral("240")};

    // Binds its client to the web-player address as it stands now; a later change of the
    // configuration reaches a service built after it.
    WebPlayerServices();

    const QString& EndpointText() const { return _endpointText; }

    // The video with PlaybackResolution set in each resolution slot that is present; null
    // when the endpoint gave none. Errors of the endpoint reach the caller.
    QCoro::Task<std::shared_ptr<WebPlayerVideo>> GetVideo(CancellationToken cancelToken,
                                                          QString trackingCode);
    // As the endpoint answers them: no list for a video the endpoint does not know.
    QCoro::Task<std::optional<WebPlayerApis::ResourceList>> GetVideoResources(QUuid videoId,
                                                                              CancellationToken cancelToken);
    QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
    GetVideoResourcesByTrackingCode(CancellationToken cancelToken, QString trackingCode);

    // One probe result per entry of Resolutions, in that order; none when the video names
    // no alternative server (or names it in a form that is not a host), and then nothing is
    // sent. A blank checksum means the first chapter's. The five probes run together; a
    // cancellation or any failure of one fails the call, once all have ended.
    QCoro::Task<std::optional<ProbeResults>>
    GetLocalCacheUrlsForAllResolutions(CancellationToken cancelToken,
                                       std::shared_ptr<WebPlayerVideo> webplayervideo,
                                       QString chapterChecksum = QString());
    // The wanted resolution when the server holds it, else the highest it holds, else none.
    // A cancellation propagates; any other failure gives none.
    QCoro::Task<std::optional<ProbeResult>>
    GetLocalCacheUrlIfAvailable(CancellationToken cancelToken, PlaybackResolutions playbackresolution,
                                std::shared_ptr<WebPlayerChapter> chapter,
                                std::shared_ptr<WebPlayerVideo> webplayervideo);

    // A host name or an IPv4 address, or an IPv6 address in brackets: what may stand
    // between "http://" and the port without changing where the request goes.
    static bool IsServerName(const QString& server);

private:
    static QCoro::Task<std::shared_ptr<WebPlayerVideo>>
    FetchVideo(WebPlayerApis apis, CancellationToken cancelToken, QString trackingCode);
    static QCoro::Task<std::optional<ProbeResult>>
    FindCachedCopy(CancellationToken cancelToken, PlaybackResolutions playbackresolution,
                   std::shared_ptr<WebPlayerChapter> chapter, std::shared_ptr<WebPlayerVideo> webplayervideo);
    static QCoro::Task<std::optional<ProbeResults>> ProbeAll(CancellationToken cancelToken,
                                                             std::shared_ptr<WebPlayerVideo> webplayervideo,
                                                             QString chapterChecksum);
    static QCoro::Task<ProbeResult> Probe(CancellationToken cancelToken, QString resolution, QString address);

    QString _endpointText;
    WebPlayerApis _webPlayerApis;
};

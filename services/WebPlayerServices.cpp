#include "services/WebPlayerServices.h"

#include "core/Config.h"
#include "core/UtilityFuncs.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerVideo.h"

#include <QHostAddress>
#include <exception>
#include <vector>

namespace {

constexpr qsizetype MAX_HOST_NAME = 253;
constexpr qsizetype MAX_LABEL = 63;

bool IsLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > MAX_LABEL || label.front() == QLatin1Char('-') ||
        label.back() == QLatin1Char('-'))
        return false;
    for (const QChar c : label) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                             c == QLatin1Char('_');
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

WebPlayerServices::WebPlayerServices()
    : _endpointText(Config::WebPlayerApiUrl()), _webPlayerApis(_endpointText)
{
}

bool WebPlayerServices::IsServerName(const QString& server)
{
    if (server.startsWith(QLatin1Char('[')) && server.endsWith(QLatin1Char(']'))) {
        const QString inner = server.mid(1, server.size() - 2);
        // A zone would need escaping inside an address; no server names one.
        QHostAddress address;
        return !inner.contains(QLatin1Char('%')) && address.setAddress(inner) &&
               address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    if (server.isEmpty() || server.size() > MAX_HOST_NAME)
        return false;
    // Dotted IPv4 addresses are host names by this rule as well.
    for (const QStringView label : QStringView(server).split(QLatin1Char('.'))) {
        if (!IsLabel(label))
            return false;
    }
    return true;
}

QCoro::Task<std::shared_ptr<WebPlayerVideo>> WebPlayerServices::GetVideo(CancellationToken cancelToken,
                                                                         QString trackingCode)
{
    return FetchVideo(_webPlayerApis, std::move(cancelToken), std::move(trackingCode));
}

QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
WebPlayerServices::GetVideoResources(QUuid videoId, CancellationToken cancelToken)
{
    return _webPlayerApis.GetVideoResources(videoId, std::move(cancelToken));
}

QCoro::Task<std::optional<WebPlayerApis::ResourceList>>
WebPlayerServices::GetVideoResourcesByTrackingCode(CancellationToken cancelToken, QString trackingCode)
{
    return _webPlayerApis.GetVideoResourcesByTrackingCode(std::move(trackingCode), std::move(cancelToken));
}

QCoro::Task<std::optional<WebPlayerServices::ProbeResults>>
WebPlayerServices::GetLocalCacheUrlsForAllResolutions(CancellationToken cancelToken,
                                                      std::shared_ptr<WebPlayerVideo> webplayervideo,
                                                      QString chapterChecksum)
{
    return ProbeAll(std::move(cancelToken), std::move(webplayervideo), std::move(chapterChecksum));
}

QCoro::Task<std::optional<WebPlayerServices::ProbeResult>> WebPlayerServices::GetLocalCacheUrlIfAvailable(
    CancellationToken cancelToken, PlaybackResolutions playbackresolution,
    std::shared_ptr<WebPlayerChapter> chapter, std::shared_ptr<WebPlayerVideo> webplayervideo)
{
    return FindCachedCopy(std::move(cancelToken), playbackresolution, std::move(chapter),
                          std::move(webplayervideo));
}

QCoro::Task<std::shared_ptr<WebPlayerVideo>>
WebPlayerServices::FetchVideo(WebPlayerApis apis, CancellationToken cancelToken, QString trackingCode)
{
    std::shared_ptr<WebPlayerVideo> video = co_await apis.GetVideo(std::move(trackingCode), cancelToken);
    if (!video)
        co_return video;
    // The endpoint does not say which resolution a slot stands for; menus, the best-match
    // choice and downloads rely on it.
    for (const std::shared_ptr<WebPlayerChapter>& chapter : video->Chapters()) {
        const std::shared_ptr<WebPlayerResolutions> resolutions = chapter ? chapter->Resolutions() : nullptr;
        if (!resolutions)
            continue;
        for (const PlaybackResolutions level :
             {PlaybackResolutions::_240p, PlaybackResolutions::_360p, PlaybackResolutions::_480p,
              PlaybackResolutions::_720p, PlaybackResolutions::_1080p}) {
            if (const std::shared_ptr<WebPlayerResolution> slot = resolutions->Slot(level))
                slot->SetPlaybackResolution(level);
        }
    }
    co_return video;
}

QCoro::Task<std::optional<WebPlayerServices::ProbeResults>>
WebPlayerServices::ProbeAll(CancellationToken cancelToken, std::shared_ptr<WebPlayerVideo> webplayervideo,
                            QString chapterChecksum)
{
    if (!webplayervideo)
        throw ArgumentNullException(QStringLiteral("webplayervideo"));
    const QString server = webplayervideo->AlternativeServer();
    // The name goes into the address as it stands, so anything but a host would send the
    // probes elsewhere (a path, a query, user information): that is no server either.
    if (server.trimmed().isEmpty() || !IsServerName(server))
        co_return std::nullopt;

    QString checksum = chapterChecksum;
    if (checksum.trimmed().isEmpty()) {
        const WebPlayerVideo::ChapterList chapters = webplayervideo->Chapters();
        if (chapters.isEmpty())
            throw InvalidOperationException(
                QStringLiteral("The video has no chapter to take a checksum from"));
        if (!chapters.first())
            throw NullReferenceException(QStringLiteral("The video's first chapter is missing"));
        checksum = chapters.first()->Checksum();
    }

    const QString serverPart =
        QStringLiteral("http://%1:%2").arg(server).arg(Config::AlternativeServerPort());
    // All five are under way before the first is awaited.
    std::vector<QCoro::Task<ProbeResult>> probes;
    probes.reserve(Resolutions.size());
    for (const QString& resolution : Resolutions) {
        const QString resourcePart = QStringLiteral("/Media/PX_%1_mp4_%2.cache").arg(checksum, resolution);
        probes.push_back(Probe(cancelToken, resolution, serverPart + resourcePart));
    }

    // Every probe is waited for, also after one has failed: none outlives the call.
    ProbeResults results;
    std::exception_ptr failure;
    for (QCoro::Task<ProbeResult>& probe : probes) {
        try {
            results.append(co_await std::move(probe));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return results;
}

QCoro::Task<WebPlayerServices::ProbeResult> WebPlayerServices::Probe(CancellationToken cancelToken,
                                                                     QString resolution, QString address)
{
    const bool held = co_await UtilityFuncs::DoesRemoteFileExists(cancelToken, address);
    co_return ProbeResult(UtilityFuncs::StringToPlaybackResolution(resolution),
                          held ? address : QString(QLatin1String("")));
}

QCoro::Task<std::optional<WebPlayerServices::ProbeResult>>
WebPlayerServices::FindCachedCopy(CancellationToken cancelToken, PlaybackResolutions playbackresolution,
                                  std::shared_ptr<WebPlayerChapter> chapter,
                                  std::shared_ptr<WebPlayerVideo> webplayervideo)
{
    const auto held = [](const ProbeResults& results,
                         PlaybackResolutions resolution) -> std::optional<ProbeResult> {
        for (const ProbeResult& result : results) {
            if (result.first == resolution)
                return result.second.trimmed().isEmpty() ? std::nullopt : std::optional<ProbeResult>(result);
        }
        return std::nullopt;
    };

    // Any failure but the caller's cancellation means "not on the alternative server": the
    // caller plays or downloads the online copy.
    std::exception_ptr failure;
    try {
        if (!chapter)
            throw ArgumentNullException(QStringLiteral("chapter"));
        const std::optional<ProbeResults> results =
            co_await ProbeAll(cancelToken, std::move(webplayervideo), chapter->Checksum());
        if (!results)
            co_return std::nullopt;
        if (const auto wanted = held(*results, playbackresolution))
            co_return ProbeResult(wanted->first, wanted->second);
        for (const QString& resolution : Resolutions) {
            if (const auto highest = held(*results, UtilityFuncs::StringToPlaybackResolution(resolution)))
                co_return ProbeResult(highest->first, highest->second);
        }
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    if (IsCallerCancellation(failure, {cancelToken}))
        std::rethrow_exception(failure);
    co_return std::nullopt;
}

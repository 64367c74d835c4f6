#include "services/LocalCacheService.h"

#include "core/Config.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "platform/system/Errors.h"
#include "platform/system/Timing.h"
#include "records/WebPlayerChapter.h"
#include "records/WebPlayerVideo.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

namespace {

// "PONG" in any encoding a device might declare fits in far less; a longer answer is not
// the expected word, so the probe stops reading it.
constexpr qint64 MAX_PING_BODY = 1024;

struct DeleteLater
{
    void operator()(QObject* object) const
    {
        if (object)
            object->deleteLater();
    }
};

} // namespace

LocalCacheService::LocalCacheService(Settings& settings)
    : _settings(settings), _localCacheApiClient(Config::LocalCacheApiUrl())
{
}

QCoro::Task<std::optional<LocalCacheService::CacheFileAnswer>>
LocalCacheService::GetNewLocalCacheUrl(CancellationToken cancelToken, PlaybackResolutions preferredResolution,
                                       std::shared_ptr<WebPlayerChapter> chapter,
                                       std::shared_ptr<WebPlayerVideo> webplayervideo)
{
    return Lookup(&_settings, _localCacheApiClient, std::move(cancelToken), preferredResolution,
                  std::move(chapter), std::move(webplayervideo));
}

QCoro::Task<std::optional<LocalCacheService::CacheFileAnswer>>
LocalCacheService::Lookup(Settings* settings, LocalCacheApiClient client, CancellationToken cancelToken,
                          PlaybackResolutions preferredResolution, std::shared_ptr<WebPlayerChapter> chapter,
                          std::shared_ptr<WebPlayerVideo> webplayervideo)
{
    // Callers treat none as "no cached copy" and play the online one, so nothing escapes.
    try {
        if (!webplayervideo)
            throw ArgumentNullException(QStringLiteral("webplayervideo"));
        if (!chapter)
            throw ArgumentNullException(QStringLiteral("chapter"));
        const std::optional<DeviceAnswer> device = co_await GetLocalCacheDeviceBaseAddress(
            settings, std::move(client), webplayervideo->TrackingCode(), cancelToken);
        if (!device)
            co_return std::nullopt;

        // The device's configured quality wins; its values are numbered like the resolutions.
        PlaybackResolutions wanted =
            device->first ? static_cast<PlaybackResolutions>(static_cast<int>(device->first->PlaybackQuality))
                          : preferredResolution;
        const std::shared_ptr<WebPlayerResolutions> resolutions = chapter->Resolutions();
        if (!resolutions)
            throw NullReferenceException(QStringLiteral("The chapter has no resolutions"));
        const std::shared_ptr<WebPlayerResolution> picked =
            UtilityFuncs::FindBestResolutionMatch(*resolutions, &wanted);

        // The online address goes in as it stands: the device looks the file up by it.
        const QString address = QStringLiteral("%1/cache?file=%2").arg(device->second, picked->Url());
        if (co_await UtilityFuncs::DoesRemoteFileExists(cancelToken, address))
            co_return CacheFileAnswer(wanted, address);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<LocalCacheService::DeviceAnswer>>
LocalCacheService::GetLocalCacheDeviceBaseAddress(Settings* settings, LocalCacheApiClient client,
                                                  QString trackingCode, CancellationToken cancelToken)
{
    // Read afresh: the master values change with every sign-in.
    const std::optional<UserLoginDetail> signIn = settings->CachedUserLoginDetail();
    const std::shared_ptr<OnlineUser> user = signIn ? signIn->User : nullptr;
    if (!user)
        throw NullReferenceException(QStringLiteral("No user is signed in"));

    const std::optional<QList<PlaybackDevice>> devices =
        co_await client.GetPlaybackDevices(user->MasterAuthToken(), cancelToken, user->MasterCustomerId(),
                                           trackingCode, ObjectIdType::TRACKING_CODE);
    if (!devices)
        co_return std::nullopt;

    // One probe after the other, in the directory's order.
    for (const PlaybackDevice& device : *devices) {
        // A device without addresses cannot be reached; the others still may be.
        if (!device.IpAddresses)
            continue;
        const QString secure = device.IpAddresses->HttpsAddress();
        if (co_await IsLocalCacheAccessible(secure, cancelToken))
            co_return DeviceAnswer(device.PlaybackInformation, secure);
        const QString plain = device.IpAddresses->HttpAddress();
        if (co_await IsLocalCacheAccessible(plain, cancelToken))
            co_return DeviceAnswer(device.PlaybackInformation, plain);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> LocalCacheService::IsLocalCacheAccessible(QString url, CancellationToken cancelToken)
{
    cancelToken.ThrowIfCancellationRequested();
    const QUrl base(url, QUrl::StrictMode);
    if (!base.isValid() || base.isRelative() || base.host().isEmpty())
        co_return false;
    const QUrl target = base.resolved(QUrl(QStringLiteral("ping")));

    // A client of its own for each probe: no connection, cookie or cache of an earlier
    // probe is reused.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    manager->setCookieJar(nullptr);
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(manager->get(request));
    const QPointer<QNetworkReply> guard(reply.get());

    // The reply is aborted from the event loop only, never inside the timer's, the token's
    // or the reply's own call: the probe resumes there and ends what emitted it.
    const auto abortLater = [guard, context = manager.get()] {
        QMetaObject::invokeMethod(
            context,
            [guard] {
                if (guard && !guard->isFinished())
                    guard->abort();
            },
            Qt::QueuedConnection);
    };
    bool timedOut = false;
    bool tooLong = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, manager.get(), [&timedOut, abortLater] {
        timedOut = true;
        abortLater();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, manager.get(), [&tooLong, guard, abortLater] {
        if (guard && guard->bytesAvailable() > MAX_PING_BODY && !tooLong) {
            tooLong = true;
            abortLater();
        }
    });
    // Cancel() may run on another thread; abortLater() only posts.
    auto registration = cancelToken.Register(abortLater);
    deadline.start(Timing::Scaled(PING_TIMEOUT));

    co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    deadline.stop();
    registration.Dispose();
    QObject::disconnect(reply.get(), nullptr, manager.get(), nullptr);

    if (cancelToken.IsCancellationRequested())
        throw OperationCanceledException();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut || tooLong || !status.isValid())
        co_return false;
    RestResponse answer;
    answer.StatusCode = status.toInt();
    // A body cut short is no answer, whatever part of it came.
    if (!answer.IsSuccessStatusCode() || reply->error() != QNetworkReply::NoError)
        co_return false;
    answer.ContentType = reply->rawHeader("Content-Type");
    answer.Body = reply->isOpen() ? reply->readAll() : QByteArray();
    co_return answer.Text().compare(QLatin1String("PONG"), Qt::CaseInsensitive) == 0;
}

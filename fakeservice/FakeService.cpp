/*
 * Runs a local web service with one HTTP server and port per family, between Start and Stop. A
 * server hands a request to Dispatch, which parses and logs it and lets Answer choose the reply:
 * first a scripted fault, then the handler the router finds. Handlers run one at a time under the
 * state mutex, while scripted delays and file streaming happen outside it. Those pauses go through
 * Wait, which Stop cuts short so that closing the servers is not held up by a sleeping request.
 */
#include "fakeservice/FakeService.h"

#include "fakeservice/core/FakeConnection.h"
#include "fakeservice/core/FakeHttpServer.h"
#include "fakeservice/core/FakeMedia.h"
#include "fakeservice/core/FakeTls.h"
#include "fakeservice/core/FakeWire.h"
#include "fakeservice/media/FakeMediaLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtDebug>

#include <stdexcept>

FakeService::FakeService(const QString& seedFolder)
    : _school(FakeSeed::Load(seedFolder)), _pushRelay(std::make_unique<FakePushRelay>())
{
}

FakeService::~FakeService()
{
    Stop();
}

void FakeService::Start(const FakeServiceOptions& options)
{
    if (_running)
        throw std::logic_error("the local service is already running");
    {
        // Cleared before a server listens: requests may arrive as soon as the first port opens,
        // and with the flag still set from an earlier Stop their waits would fail at once.
        std::scoped_lock lock(_waitMutex);
        _stopping = false;
    }
    try {
        if (options.tls) {
            _tlsFolder = std::make_unique<QTemporaryDir>();
            if (!_tlsFolder->isValid())
                throw std::runtime_error("cannot make a folder for the certificates: " +
                                         _tlsFolder->errorString().toStdString());
            _tls = std::make_unique<FakeTls>(_tlsFolder->path());
        }
        for (const FakeFamily family : ALL_FAKE_FAMILIES) {
            const auto index = FakeFamilyIndex(family);
            // Settled before the server is made, as it decides whether that server gets the TLS
            // context or a null one; BaseUrl reads it later.
            _tlsFamilies[index] = options.tls && !options.plainFamilies.contains(family);
            _servers[index] = std::make_unique<FakeHttpServer>(
                _tlsFamilies[index] ? _tls->Context() : nullptr,
                [this, family](FakeConnection& connection, httplib::Response& response) {
                    Dispatch(family, connection, response);
                },
                [this, family](const QByteArray& received, int status) {
                    LogUnrouted(family, received, status);
                });
            _ports[index] = _servers[index]->Listen();
        }
        if (QCoreApplication::instance()) {
            if (_tls)
                _pushRelay->Start(_tls->ServerCertificatePem() + _tls->CaCertificatePem(),
                                  _tls->ServerKeyPem());
            else
                _pushRelay->Start();
        } else {
            qWarning("local service: no QCoreApplication, so no push relay");
        }
    } catch (...) {
        // Stop does nothing unless the service counts as running, so the flag is set to let it
        // clear a half-made start: if the third family fails, two listening servers have to be
        // closed, and slots still null are skipped.
        _running = true;
        Stop();
        throw;
    }
    _running = true;
}

void FakeService::Stop()
{
    if (!_running)
        return;
    {
        // Set under the mutex that Wait holds while it tests the flag. Otherwise the notification
        // could fall between a waiter's test and its sleep, and that waiter would sleep out its
        // full delay.
        std::scoped_lock lock(_waitMutex);
        _stopping = true;
    }
    _waitWake.notify_all();
    // Right after the wake-up: a client whose held request is cut retries at once, and
    // must find the port closed rather than be taken in again.
    for (auto& server : _servers) {
        if (server)
            server->Shutdown();
        server.reset();
    }
    _pushRelay->Stop();
    _ports.fill(0);
    _tlsFamilies.fill(false);
    // Only now, because the TLS servers were given a context from this object. The folder goes
    // last, as QTemporaryDir removes it when destroyed.
    _tls.reset();
    _tlsFolder.reset();
    _running = false;
}

int FakeService::Port(FakeFamily family) const
{
    return _ports[FakeFamilyIndex(family)];
}

bool FakeService::IsTls(FakeFamily family) const
{
    return _tlsFamilies[FakeFamilyIndex(family)];
}

QString FakeService::BaseUrl(FakeFamily family) const
{
    // Ports and schemes are settled by Start, so DeploymentConfig and WriteDeploymentConfig, which
    // build on this, throw too unless the service is running.
    if (!_running)
        throw std::logic_error("the local service is not running");
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(IsTls(family) ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(Port(family));
}

QByteArray FakeService::CaCertificatePem() const
{
    return _tls ? _tls->CaCertificatePem() : QByteArray();
}

QString FakeService::CaCertificatePath() const
{
    return _tls ? _tls->CaCertificatePath() : QString();
}

QString FakeService::PushRelayUrl() const
{
    return _pushRelay->Url();
}

bool FakeService::PushToChannel(const QString& channelUri, FakePushKind kind, const QString& content)
{
    return _pushRelay->Push(channelUri, kind, content);
}

int FakeService::PushToAll(FakePushKind kind, const QString& content)
{
    return _pushRelay->PushToAll(kind, content);
}

QStringList FakeService::PushChannels() const
{
    return _pushRelay->Channels();
}

QMap<QString, QString> FakeService::AnalyticAccounts()
{
    return {{QStringLiteral("AU"), QStringLiteral("3EC7EB5E-2537-4122-8505-0545C2F14383")},
            {QStringLiteral("NZ"), QStringLiteral("66AD3BC3-F018-4BF7-9C79-1E82B95B9FF7")},
            {QStringLiteral("GB"), QStringLiteral("80A41A6F-08C3-4AF2-A500-28B2ABC619C5")},
            {QStringLiteral("ZA"), QStringLiteral("628E000D-5A66-45A2-992B-15521CD3C1D4")}};
}

QJsonObject FakeService::DeploymentConfig() const
{
    QJsonObject accounts;
    const auto analytic = AnalyticAccounts();
    for (auto it = analytic.begin(); it != analytic.end(); ++it)
        accounts.insert(it.key(), it.value());
    QJsonObject endpoints{
        {QStringLiteral("TelemetryUrl"), BaseUrl(FakeFamily::Telemetry)},
        {QStringLiteral("CacheServerMedia"), BaseUrl(FakeFamily::CacheServerMedia)},
        {QStringLiteral("AlternativeServerMedia"), BaseUrl(FakeFamily::AlternativeServerMedia)},
        {QStringLiteral("PromoVideoUrl"), BaseUrl(FakeFamily::Web) + FakeMediaLibrary::PROMO_PATH}};
    if (_pushRelay->IsRunning())
        endpoints.insert(QStringLiteral("PushRelayUrl"), PushRelayUrl());
    QJsonObject config{
        {QStringLiteral("OnlineUrls"), BaseUrl(FakeFamily::Web)},
        {QStringLiteral("OnlineApiUrls"), BaseUrl(FakeFamily::MainApi)},
        {QStringLiteral("UploadApiUrls"), BaseUrl(FakeFamily::UploadApi)},
        {QStringLiteral("InternalApiUrls"), BaseUrl(FakeFamily::InternalApi)},
        {QStringLiteral("AnalyticAccount"), accounts},
        {QStringLiteral("WebPlayerApiUrl"), BaseUrl(FakeFamily::WebPlayer)},
        {QStringLiteral("SubtitlesApiUrl"), BaseUrl(FakeFamily::Subtitles)},
        {QStringLiteral("NotificationUrl"), BaseUrl(FakeFamily::Notifications)},
        {QStringLiteral("LocalCacheApiUrl"), BaseUrl(FakeFamily::CacheDirectory)},
        {QStringLiteral("MasterApiUrl"), BaseUrl(FakeFamily::MasterApi)},
        {QStringLiteral("Endpoints"), endpoints},
    };
    if (_tls)
        config.insert(QStringLiteral("CaCertificates"), CaCertificatePath());
    return config;
}

void FakeService::WriteDeploymentConfig(const QString& path, const QJsonObject& extra) const
{
    QJsonObject deployment = DeploymentConfig();
    // Replaces whole top-level entries and merges nothing: an extra "Endpoints" object drops the
    // media and telemetry addresses built by DeploymentConfig.
    for (auto entry = extra.begin(); entry != extra.end(); ++entry)
        deployment.insert(entry.key(), entry.value());
    const QByteArray text = QJsonDocument(deployment).toJson(QJsonDocument::Indented);
    // QSaveFile writes to a temporary file and renames it on commit, so a failure in any of the
    // three steps leaves an existing file at the path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error("cannot write the deployment file " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

void FakeService::Route(FakeFamily family, const QByteArray& method, const QString& pattern,
                        FakeHandler handler)
{
    _router.Add(family, method, pattern, std::move(handler));
}

void FakeService::ServeBytes(FakeFamily family, const QString& urlPath, QByteArray bytes,
                             QByteArray contentType)
{
    Route(family, "GET", FakeRoutePattern::Exact(urlPath),
          [this, family, bytes = std::move(bytes),
           contentType = std::move(contentType)](const FakeRequest& request, FakeResponse& response) {
              // The range setting is read per request, so SetIgnoreRanges also affects routes
              // registered earlier.
              FakeMedia::Answer(request, response, bytes, contentType, !IgnoresRanges(family));
          });
}

void FakeService::ServeFile(FakeFamily family, const QString& urlPath, const QString& filePath,
                            QByteArray contentType)
{
    Route(family, "GET", FakeRoutePattern::Exact(urlPath),
          [this, family, urlPath, filePath, contentType = std::move(contentType)](const FakeRequest& request,
                                                                                  FakeResponse& response) {
              // Looked up per request, so a fault added after the route was registered still
              // applies to it.
              const FakeMediaFileFault fault = _mediaFaults.Take(family, urlPath);
              FakeMedia::AnswerFile(request, response, filePath, contentType, !IgnoresRanges(family), &fault);
          });
}

void FakeService::SetIgnoreRanges(FakeFamily family, bool ignore)
{
    _ignoreRanges[FakeFamilyIndex(family)] = ignore;
}

bool FakeService::IgnoresRanges(FakeFamily family) const
{
    return _ignoreRanges[FakeFamilyIndex(family)];
}

void FakeService::Fault(FakeFamily family, const QByteArray& method, const QString& pattern, FakeFault fault)
{
    _faults.Add(family, method, pattern, std::move(fault));
}

void FakeService::ClearFaults()
{
    _faults.Clear();
    _mediaFaults.Clear();
}

void FakeService::MediaFault(FakeFamily family, const QString& urlPath, FakeMediaFileFault fault)
{
    _mediaFaults.Add(family, urlPath, std::move(fault));
}

void FakeService::Dispatch(FakeFamily family, FakeConnection& connection, httplib::Response& libraryResponse)
{
    connection.MarkDispatched();
    FakeRequest request = FakeWire::ParseRequest(connection.Received(), family);
    // Logged before it is answered, so a request that is held or dropped still has its entry. The
    // sequence number links it to the status set at the end, which a dropped request does not get.
    request.sequence = _log.Append(request);
    FakeResponse response;
    bool drop = false;
    Answer(request, response, &drop);
    // Answer has returned and released the state mutex by now, so a long delay does not block
    // other handlers. A wait cut by Stop turns the answer into a dropped connection.
    if (!drop && response.delay.count() > 0 && !Wait(response.delay))
        drop = true;
    if (drop) {
        connection.Drop();
        return;
    }
    connection.Answer(response, libraryResponse);
    // Only installs the provider; the library calls it for the bytes after this function returns,
    // so the status below is logged before the file has been sent.
    if (response.fileBody)
        StreamFile(std::move(*response.fileBody), response.contentType, libraryResponse);
    _log.SetAnswerStatus(request.sequence, response.status);
}

void FakeService::Answer(FakeRequest& request, FakeResponse& response, bool* drop)
{
    // Faults come before routing, so one can answer for a path that has no route. Delay, drop and
    // replacement are tried in that order; a fault with a delay alone goes on to the router and
    // gets the normal answer late.
    const auto fault = _faults.Take(request.family, request.method, request.rawPath);
    if (fault && fault->DelayBeforeAnswer().count() > 0 && !Wait(fault->DelayBeforeAnswer())) {
        *drop = true;
        return;
    }
    if (fault && fault->DropsConnection()) {
        *drop = true;
        return;
    }
    if (fault && fault->ReplacesAnswer()) {
        response = fault->Response();
        return;
    }
    FakeRouter::Match match;
    switch (_router.Find(request.family, request.method, request.rawPath, &match)) {
    case FakeRouter::Lookup::Found:
        request.rawParams = match.params;
        request.matches = match.groups;
        try {
            // One lock for all families, held for the whole handler: no other handler changes the
            // state meanwhile, but slow work in one holds up the rest.
            std::scoped_lock lock(_stateMutex);
            match.handler(request, response);
        } catch (const std::exception& error) {
            qWarning("local service: the handler of %s %s failed: %s", request.method.constData(),
                     request.rawPath.constData(), error.what());
            // Starts afresh so that headers or a file body set before the exception do not go out
            // with the 500.
            response = FakeResponse();
            response.status = 500;
            response.SetText(QStringLiteral("Handler failed: %1").arg(QString::fromUtf8(error.what())));
        }
        return;
    case FakeRouter::Lookup::WrongMethod:
        response.status = 405;
        response.SetHeader("Allow", match.allowed.join(", "));
        response.SetText(QStringLiteral("No %1 route for %2")
                             .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.rawPath)));
        return;
    case FakeRouter::Lookup::NotFound:
        response.status = 404;
        response.SetText(QStringLiteral("No route for %1 %2 on %3")
                             .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.rawPath),
                                  FakeFamilyName(request.family)));
        return;
    }
}

void FakeService::StreamFile(FakeFileBody body, const QByteArray& contentType, httplib::Response& response)
{
    struct State
    {
        FakeFileBody body;
        QFile file;
        qint64 sent = 0;
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    };
    // The provider runs repeatedly after this function has returned, so the file, the count and
    // the start time live in shared state that the lambda keeps alive.
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    state->file.setFileName(state->body.filePath);
    const qint64 length = state->body.length;
    response.set_content_provider(
        size_t(length), contentType.isEmpty() ? "application/octet-stream" : contentType.toStdString(),
        [this, state](size_t, size_t, httplib::DataSink& sink) {
            constexpr qint64 CHUNK = 256 * 1024;
            FakeFileBody& body = state->body;
            if (!state->file.isOpen()) {
                if (!state->file.open(QIODevice::ReadOnly) || !state->file.seek(body.offset))
                    return false;
            }
            qint64 wanted = std::min(CHUNK, body.length - state->sent);
            // A limited rate is sent in about twenty pieces a second so that it flows evenly:
            // 100000 bytes/s gives pieces of 5000. Very low rates use pieces of 1024 bytes.
            if (body.bytesPerSecond > 0)
                wanted = std::min(wanted, std::max<qint64>(1024, body.bytesPerSecond / 20));
            // A negative limit means no scripted drop. With a limit of 12000 and pieces of 5000,
            // the third is cut to 2000 and the next comes out as 0, which ends the answer below.
            if (body.dropAfterBytes >= 0)
                wanted = std::min(wanted, body.dropAfterBytes - state->sent);
            if (wanted <= 0) {
                // The scripted end of the answer: short of its length.
                if (body.afterDrop)
                    body.afterDrop();
                return false;
            }
            if (body.bytesPerSecond > 0) {
                // When the bytes already sent are due at this rate: 5000 at 100000 bytes/s make 50
                // ms after the start. Measuring from the start, not from the last piece, keeps
                // small delays from adding up.
                const auto due = state->started + std::chrono::microseconds(state->sent * 1000000 / body.bytesPerSecond);
                const auto now = std::chrono::steady_clock::now();
                if (due > now && !Wait(std::chrono::duration_cast<std::chrono::milliseconds>(due - now)))
                    return false;
            }
            QByteArray chunk(wanted, Qt::Uninitialized);
            const qint64 read = state->file.read(chunk.data(), wanted);
            // A file that shrank under the answer ends it short, as a server's would.
            if (read <= 0 || !sink.write(chunk.constData(), size_t(read)))
                return false;
            state->sent += read;
            return true;
        });
}

bool FakeService::Wait(std::chrono::milliseconds delay)
{
    std::unique_lock lock(_waitMutex);
    // The predicate guards against spurious wake-ups: true means the full delay passed, false that
    // Stop was called, at once if it already was.
    return !_waitWake.wait_for(lock, delay, [this] { return _stopping; });
}

void FakeService::LogUnrouted(FakeFamily family, const QByteArray& received, int status)
{
    FakeRequest request = FakeWire::ParseRequest(received, family);
    // The request is moved into the log, so the status is set through the number that Append
    // returns.
    const quint64 sequence = _log.Append(std::move(request));
    _log.SetAnswerStatus(sequence, status);
}

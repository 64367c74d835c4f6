#pragma once
// The loopback stand-in of the school video service: one HTTP(S) server per host
// (FakeFamily) on 127.0.0.1, each on a free port, with routes, scripted faults, ranged media,
// a request log and the seed school as shared state.
//
//     FakeService service;                       // loads the seed school
//     service.Route(FakeFamily::MainApi, "GET", "/v1/libraries/{id}",
//                   [&service](const FakeRequest& request, FakeResponse& response) {
//                       const auto* library = service.School().FindLibrary(QUuid(request.Param("id")));
//                       if (library) response.SetJson(*library); else response.status = 404;
//                   });
//     service.Fault(FakeFamily::MainApi, "GET", "/v1/libraries/{id}", FakeFault::Status(503).OnlyCall(2));
//     service.Start({.tls = true});
//     ... service.BaseUrl(FakeFamily::MainApi), service.Log().WaitForCount(1) ...
//
// It also runs the notification relay (FakePushRelay) that push-notification channels
// connect to; the service side pushes to a channel's address with PushToChannel.
//
// This is the fixed core's face (the rest of the core is in core/). The endpoint families
// are in endpoints/<family>/, each with its seed file, and register their routes through
// FakeRoutes; FakeEndpoints::InstallAll installs every one. A test may add its own routes
// with Route, over a family's (newer routes come first). The peers that run beside the
// service on ports of their own (a school cache device, an alternative server) are in peers/.
//
// Routes and faults may be added before or after Start. Handlers run on server threads,
// one at a time, holding the state lock, so they may read and change School() freely;
// test code takes LockState() (or WithState) to do the same.
#include "fakeservice/core/FakeFamily.h"
#include "fakeservice/core/FakeFault.h"
#include "fakeservice/core/FakeFaults.h"
#include "fakeservice/core/FakeMediaFaults.h"
#include "fakeservice/core/FakePushRelay.h"
#include "fakeservice/core/FakeRequestLog.h"
#include "fakeservice/core/FakeRouter.h"
#include "fakeservice/core/FakeSchool.h"
#include "fakeservice/core/FakeSeed.h"
#include "fakeservice/core/FakeServiceOptions.h"

#include <QJsonObject>
#include <QMap>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class FakeConnection;
class FakeHttpServer;
class FakeTls;
class QTemporaryDir;
namespace httplib {
struct Response;
} // namespace httplib

class FakeService
{
public:
    // Throws std::runtime_error when the seed cannot be read.
    explicit FakeService(const QString& seedFolder = FakeSeed::DefaultFolder());
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Listens on every family, and starts the push relay when there is a QCoreApplication
    // (its thread needs one). Throws std::runtime_error (nothing is left listening then)
    // and std::logic_error when already running.
    void Start(const FakeServiceOptions& options = {});
    // Ends every connection, also ones inside a scripted delay, and closes the ports.
    void Stop();
    bool IsRunning() const { return _running; }

    int Port(FakeFamily family) const;
    bool IsTls(FakeFamily family) const;
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT", no trailing slash.
    QString BaseUrl(FakeFamily family) const;
    // Empty unless started with TLS.
    QByteArray CaCertificatePem() const;
    QString CaCertificatePath() const;
    // The run's certificates, for peers that serve HTTPS beside the service; null without TLS.
    const FakeTls* Tls() const { return _tls.get(); }

    // The push relay: "ws://127.0.0.1:PORT" ("wss://" with TLS), the deployment file's
    // Endpoints/PushRelayUrl. Throws std::logic_error when the relay is not running.
    QString PushRelayUrl() const;
    // What the school's notification sender does: pushes a toast (content: its launch text,
    // a notification record as JSON) or raw content to a subscribed channel's address.
    // False when the relay has no such channel (closed, expired or never made).
    bool PushToChannel(const QString& channelUri, FakePushKind kind, const QString& content);
    // To every open channel; the number pushed to.
    int PushToAll(FakePushKind kind, const QString& content);
    // The addresses of the open channels, oldest first.
    QStringList PushChannels() const;
    // Faults and finer control of the relay.
    FakePushRelay& PushRelay() { return *_pushRelay; }

    // The deployment file of the running service (PEMBERLUX_CONFIG format).
    QJsonObject DeploymentConfig() const;
    // Written atomically, with the entries of extra (peers beside the service) added;
    // throws std::runtime_error on failure.
    void WriteDeploymentConfig(const QString& path, const QJsonObject& extra = {}) const;
    // The analytics account identifier the deployment file names for each region.
    static QMap<QString, QString> AnalyticAccounts();

    // Throws std::invalid_argument for a bad pattern (see FakeRoutePattern).
    void Route(FakeFamily family, const QByteArray& method, const QString& pattern, FakeHandler handler);
    // Ranged GET/HEAD of fixed bytes, or of a file read at each request, at an exact path.
    // Files are streamed with ETag and Last-Modified and take media-file faults.
    void ServeBytes(FakeFamily family, const QString& urlPath, QByteArray bytes, QByteArray contentType);
    void ServeFile(FakeFamily family, const QString& urlPath, const QString& filePath,
                   QByteArray contentType = {});
    // A host that ignores ranges answers media requests 200 with the whole body.
    void SetIgnoreRanges(FakeFamily family, bool ignore);
    bool IgnoresRanges(FakeFamily family) const;

    // method "*" matches any method.
    void Fault(FakeFamily family, const QByteArray& method, const QString& pattern, FakeFault fault);
    void ClearFaults();
    // Shapes the answers of a file served by ServeFile; cleared by ClearFaults too.
    void MediaFault(FakeFamily family, const QString& urlPath, FakeMediaFileFault fault);

    FakeRequestLog& Log() { return _log; }
    const FakeRequestLog& Log() const { return _log; }

    FakeSchool& School() { return _school; }
    std::unique_lock<std::recursive_mutex> LockState() { return std::unique_lock(_stateMutex); }
    template <typename Function> decltype(auto) WithState(Function&& function)
    {
        std::scoped_lock lock(_stateMutex);
        return function(_school);
    }

private:
    void Dispatch(FakeFamily family, FakeConnection& connection, httplib::Response& response);
    // False when the service stopped during the wait.
    bool Wait(std::chrono::milliseconds delay);
    void Answer(FakeRequest& request, FakeResponse& response, bool* drop);
    void LogUnrouted(FakeFamily family, const QByteArray& received, int status);
    void StreamFile(FakeFileBody body, const QByteArray& contentType, httplib::Response& response);

    FakeSchool _school;
    std::recursive_mutex _stateMutex;
    FakeRouter _router;
    FakeFaults _faults;
    FakeMediaFaults _mediaFaults;
    FakeRequestLog _log;
    std::array<std::atomic<bool>, ALL_FAKE_FAMILIES.size()> _ignoreRanges{};

    std::array<std::unique_ptr<FakeHttpServer>, ALL_FAKE_FAMILIES.size()> _servers;
    std::array<int, ALL_FAKE_FAMILIES.size()> _ports{};
    std::array<bool, ALL_FAKE_FAMILIES.size()> _tlsFamilies{};
    std::unique_ptr<QTemporaryDir> _tlsFolder;
    std::unique_ptr<FakeTls> _tls;
    std::unique_ptr<FakePushRelay> _pushRelay;
    bool _running = false;

    std::mutex _waitMutex;
    std::condition_variable _waitWake;
    bool _stopping = false;
};

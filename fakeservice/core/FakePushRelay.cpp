/*
 * Runs a FakePushRelayServer on a thread of its own and lets other threads use it through plain
 * functions. Start creates the thread and server, Call sends a function to the server's event loop
 * and blocks until it has run, and Stop shuts the server down before the loop ends. The recursive
 * mutex serialises these calls and lets Start, Stop and SetChannelLifetime use Call while they
 * hold it. Port and Url read atomics and take no lock.
 */
#include "fakeservice/core/FakePushRelay.h"

#include "fakeservice/core/FakePushRelayServer.h"

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>
#include <thread>
#include <type_traits>

FakePushRelay::FakePushRelay() = default;

FakePushRelay::~FakePushRelay()
{
    Stop();
}

template <typename Function> auto FakePushRelay::Call(Function function) const
{
    using Result = std::invoke_result_t<Function, FakePushRelayServer&>;
    std::scoped_lock lock(_mutex);
    if (!_running)
        throw std::logic_error("the push relay is not running");
    FakePushRelayServer* server = _server;
    if (QThread::currentThread() == _thread.get())
        throw std::logic_error("the push relay cannot be called from its own thread");
    if constexpr (std::is_void_v<Result>) {
        // The lambda may capture locals by reference, since the caller stays blocked until it has
        // run.
        QMetaObject::invokeMethod(
            server, [server, &function] { function(*server); }, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            server, [server, &function, &result] { result = function(*server); },
            Qt::BlockingQueuedConnection);
        return result;
    }
}

void FakePushRelay::Start(const QByteArray& certificateChainPem, const QByteArray& keyPem)
{
    std::scoped_lock lock(_mutex);
    if (_running)
        throw std::logic_error("the push relay is already running");
    if (!QCoreApplication::instance())
        throw std::logic_error("the push relay needs a QCoreApplication");
    _thread = std::make_unique<QThread>();
    _thread->setObjectName(QStringLiteral("push relay"));
    // Made without a parent, as moveToThread refuses an object that has one.
    _server = new FakePushRelayServer(_lifetime);
    _server->moveToThread(_thread.get());
    // Deletes the server in its own thread once the loop has ended; QThread runs deferred
    // deletions for its objects as it finishes.
    QObject::connect(_thread.get(), &QThread::finished, _server, &QObject::deleteLater);
    _thread->start();
    // Set before the server listens, because Call refuses to run otherwise; Stop, on failure,
    // needs it too.
    _running = true;
    const QString error =
        Call([&](FakePushRelayServer& server) { return server.Listen(certificateChainPem, keyPem); });
    if (!error.isEmpty()) {
        Stop();
        throw std::runtime_error("the push relay cannot listen: " + error.toStdString());
    }
    _port = Call([](FakePushRelayServer& server) { return int(server.Port()); });
    _tls = !certificateChainPem.isEmpty();
}

void FakePushRelay::Stop()
{
    std::scoped_lock lock(_mutex);
    if (!_running)
        return;
    // Sockets must be closed on the server's thread while its loop still runs, so this comes
    // before quit.
    Call([](FakePushRelayServer& server) { server.Shutdown(); });
    _running = false;
    _thread->quit();
    // Once the thread has finished, the server is deleted, so its pointer is only cleared here.
    _thread->wait();
    _thread.reset();
    _server = nullptr;
    _port = 0;
    _tls = false;
}

int FakePushRelay::Port() const
{
    if (!_running)
        throw std::logic_error("the push relay is not running");
    return _port;
}

QString FakePushRelay::Url() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(_tls ? QStringLiteral("wss") : QStringLiteral("ws"))
        .arg(Port());
}

bool FakePushRelay::Push(const QString& channelUri, FakePushKind kind, const QString& content)
{
    // The limit counts UTF-8 bytes, not characters: 2560 two-byte letters fit into 5120 bytes,
    // 2561 do not.
    if (content.toUtf8().size() > MAX_CONTENT_BYTES)
        throw std::invalid_argument("a push carries at most " + std::to_string(MAX_CONTENT_BYTES) + " bytes");
    return Call([&](FakePushRelayServer& server) { return server.Push(channelUri, kind, content); });
}

int FakePushRelay::PushToAll(FakePushKind kind, const QString& content)
{
    if (content.toUtf8().size() > MAX_CONTENT_BYTES)
        throw std::invalid_argument("a push carries at most " + std::to_string(MAX_CONTENT_BYTES) + " bytes");
    return Call([&](FakePushRelayServer& server) { return server.PushToAll(kind, content); });
}

QStringList FakePushRelay::Channels() const
{
    return Call([](FakePushRelayServer& server) { return server.Channels(); });
}

bool FakePushRelay::IsConnected(const QString& channelUri) const
{
    return Call([&](FakePushRelayServer& server) { return server.IsConnected(channelUri); });
}

int FakePushRelay::DropConnections()
{
    return Call([](FakePushRelayServer& server) { return server.DropConnections(); });
}

void FakePushRelay::Stall(std::chrono::milliseconds duration)
{
    std::scoped_lock lock(_mutex);
    if (!_running)
        throw std::logic_error("the push relay is not running");
    // A plain queued call sleeps inside the server's event loop, so calls queued later run only
    // after it.
    QMetaObject::invokeMethod(
        _server, [duration] { std::this_thread::sleep_for(duration); }, Qt::QueuedConnection);
}

bool FakePushRelay::SendRaw(const QString& channelUri, const QByteArray& message, bool binary)
{
    return Call([&](FakePushRelayServer& server) { return server.SendRaw(channelUri, message, binary); });
}

void FakePushRelay::SetChannelLifetime(std::chrono::seconds lifetime)
{
    std::scoped_lock lock(_mutex);
    _lifetime = lifetime;
    if (_running)
        Call([lifetime](FakePushRelayServer& server) { server.SetChannelLifetime(lifetime); });
}

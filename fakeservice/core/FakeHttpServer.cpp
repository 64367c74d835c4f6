#include "fakeservice/core/FakeHttpServer.h"

#include "fakeservice/core/FakeConnection.h"
#include "fakeservice/core/FakeThreadQueue.h"

#include <csignal>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr auto HANDSHAKE_TIMEOUT = 5s;
constexpr auto KEEP_ALIVE_IDLE = 5s;
constexpr int KEEP_ALIVE_MAX = 100;
// Also matches paths with line breaks once the library has decoded them.
const std::string ANY_PATH = "[\\s\\S]*";

} // namespace

FakeHttpServer::FakeHttpServer(SSL_CTX* tls, Dispatch dispatch, Unrouted unrouted)
    : _tls(tls), _dispatch(std::move(dispatch)), _unrouted(std::move(unrouted))
{
    // Writes to a peer that has gone must fail, not end the process (TLS writes go through
    // plain write(), which has no MSG_NOSIGNAL).
    std::signal(SIGPIPE, SIG_IGN);
    new_task_queue = [] { return new FakeThreadQueue; };
    // The loop below keeps connections itself; this only makes the Keep-Alive header true.
    set_keep_alive_max_count(KEEP_ALIVE_MAX);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(KEEP_ALIVE_IDLE).count());
    // Requests are only read inside process_and_close_socket, which names the connection.
    const Handler handler = [this](const httplib::Request&, httplib::Response& response) {
        _dispatch(*FakeConnection::Current(), response);
    };
    Get(ANY_PATH, handler);
    Post(ANY_PATH, handler);
    Put(ANY_PATH, handler);
    Patch(ANY_PATH, handler);
    Delete(ANY_PATH, handler);
    Options(ANY_PATH, handler);
}

FakeHttpServer::~FakeHttpServer()
{
    Shutdown();
}

int FakeHttpServer::Listen()
{
    const int port = bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("cannot bind a port on 127.0.0.1");
    _thread = std::thread([this] { listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so wait for it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the server thread did not start");
        std::this_thread::sleep_for(1ms);
    }
    return port;
}

void FakeHttpServer::Shutdown()
{
    _stopping = true;
    if (is_running())
        stop();
    if (_thread.joinable())
        _thread.join();
}

bool FakeHttpServer::process_and_close_socket(socket_t sock)
{
    FakeConnection connection(sock, _tls, _stopping);
    if (!connection.Handshake(HANDSHAKE_TIMEOUT))
        return false;
    for (int served = 0; served < KEEP_ALIVE_MAX && !_stopping; ++served) {
        if (!connection.WaitForRequest(KEEP_ALIVE_IDLE))
            break;
        connection.BeginRequest();
        bool closed = false;
        FakeConnection::SetCurrent(&connection);
        const bool kept = process_request(connection, served + 1 == KEEP_ALIVE_MAX, closed, nullptr);
        FakeConnection::SetCurrent(nullptr);
        if (!connection.Dispatched()) {
            if (!connection.Received().isEmpty() && _unrouted)
                _unrouted(connection.Received(), connection.WrittenStatus());
            // The rest of a refused request is still unread: the stream is out of step.
            break;
        }
        if (!kept || closed || connection.Dropped())
            break;
    }
    return true;
}

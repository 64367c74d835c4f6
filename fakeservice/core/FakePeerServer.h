#pragma once
// One listening address of a small peer beside the service (a school cache device, a
// video's alternative server): every request is logged and answered by one handler, whose
// answer may wait, stay away until the peer stops, or drop the connection.
#include "fakeservice/core/FakeRequestLog.h"
#include "fakeservice/core/FakeResponse.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <openssl/ssl.h>

class FakeConnection;
class FakeHttpServer;
namespace httplib {
struct Response;
} // namespace httplib

class FakePeerServer
{
public:
    struct Answer
    {
        FakeResponse response;
        // Waited before the answer; an endless wait ends only when the peer stops.
        std::chrono::milliseconds delay{0};
        bool silent = false;
        bool drop = false;
    };
    using Handler = std::function<Answer(const FakeRequest&)>;

    // The family tags the logged requests; tls may be null for plain HTTP and must outlive
    // the server.
    FakePeerServer(FakeFamily family, SSL_CTX* tls, FakeRequestLog& log, Handler handler);
    ~FakePeerServer();
    FakePeerServer(const FakePeerServer&) = delete;
    FakePeerServer& operator=(const FakePeerServer&) = delete;

    // Binds a free port on 127.0.0.1; throws std::runtime_error when none can be bound.
    int Listen();
    // Ends every connection, also ones inside a wait, and closes the port.
    void Stop();
    int Port() const { return _port; }

private:
    void Dispatch(FakeConnection& connection, httplib::Response& response);
    // False when the peer stopped during the wait.
    bool Wait(std::chrono::milliseconds delay, bool endless);

    FakeFamily _family;
    SSL_CTX* _tls;
    FakeRequestLog& _log;
    Handler _handler;
    std::unique_ptr<FakeHttpServer> _server;
    int _port = 0;
    std::mutex _waitMutex;
    std::condition_variable _waitWake;
    bool _stopping = false;
};

#pragma once
// One listening socket on 127.0.0.1: cpp-httplib parses requests and writes answers, over
// connections the service owns (FakeConnection). Every request reaches one dispatch
// function; the library's own routing, range and compression handling are kept out.
#include <QByteArray>
#include <atomic>
#include <functional>
#include <thread>

#include <httplib.h>

class FakeConnection;

class FakeHttpServer : public httplib::Server
{
public:
    // Gets the connection whose request it answers: the request as read is there.
    using Dispatch = std::function<void(FakeConnection&, httplib::Response&)>;
    // A request the library answered by itself (bad request line, unreadable range, ...)
    // with the bytes read and the status it wrote.
    using Unrouted = std::function<void(const QByteArray& received, int status)>;

    // tls may be null for plain HTTP; the context must outlive the server.
    FakeHttpServer(SSL_CTX* tls, Dispatch dispatch, Unrouted unrouted);
    ~FakeHttpServer() override;

    // Binds a free port on 127.0.0.1 and serves from a thread of its own. Throws
    // std::runtime_error when no port can be bound.
    int Listen();
    // Stops accepting, ends every connection (also ones inside a delay) and waits for them.
    void Shutdown();
    const std::atomic<bool>& Stopping() const { return _stopping; }

private:
    bool process_and_close_socket(socket_t sock) override;

    SSL_CTX* _tls;
    Dispatch _dispatch;
    Unrouted _unrouted;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

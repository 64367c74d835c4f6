#pragma once
// One accepted connection, plain or TLS, as the stream cpp-httplib reads requests from and
// writes answers to. Owning the stream is what lets the service see the request bytes as
// sent, put its own reason phrase on the status line and drop a connection mid-request.
// Sockets are non-blocking and every wait is cut into short slices that watch the stop
// flag, so stopping never waits for an idle keep-alive connection or a slow client.
#include "fakeservice/core/FakeResponse.h"

#include <QByteArray>
#include <atomic>
#include <chrono>

#include <httplib.h>

class FakeConnection : public httplib::Stream
{
public:
    // Takes ownership of the socket; tls may be null for plain HTTP.
    FakeConnection(socket_t socket, SSL_CTX* tls, const std::atomic<bool>& stopping);
    ~FakeConnection() override;
    FakeConnection(const FakeConnection&) = delete;
    FakeConnection& operator=(const FakeConnection&) = delete;

    // The TLS handshake; true at once for plain HTTP.
    bool Handshake(std::chrono::milliseconds timeout);
    // True when request bytes are waiting before the idle time is up.
    bool WaitForRequest(std::chrono::milliseconds idle);

    // Starts the record of the next request's bytes. The library then reads a head in
    // which "Range", "Accept-Encoding" and "Content-Type" carry other names, and headers
    // with an empty value are renamed: it would otherwise refuse ranges it cannot parse,
    // cut answers to the range and compress them, parse and refuse form bodies, and refuse
    // empty values, where the service judges and answers exactly as scripted. A POST, PUT
    // or PATCH that states no length is read as having no body, as HTTP has it.
    // Received() keeps the head as sent.
    void BeginRequest();
    // The bytes of the current request read so far, head and body as they came.
    const QByteArray& Received() const { return _received; }
    // Marks that the request reached the service's dispatcher.
    void MarkDispatched() { _dispatched = true; }
    bool Dispatched() const { return _dispatched; }
    // The status of the last status line written for the current request, 0 before.
    int WrittenStatus() const { return _writtenStatus; }

    // The next status line for this status is written with this reason phrase.
    void SetReasonPhrase(int status, QByteArray reason);
    // Hands the answer to the library: status, headers, body and the answer's reason phrase;
    // a body from a file is left to whoever streams it.
    void Answer(const FakeResponse& response, httplib::Response& libraryResponse);
    // Nothing more is written; the connection closes without an answer.
    void Drop() { _dropped = true; }
    bool Dropped() const { return _dropped; }

    // The connection whose request this thread is serving, if any.
    static FakeConnection* Current();
    static void SetCurrent(FakeConnection* connection);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    using httplib::Stream::write;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _socket; }

private:
    enum class Wait
    {
        Ready,
        TimedOut,
        Failed
    };
    Wait WaitFor(short events, std::chrono::milliseconds timeout) const;
    bool Fill(std::chrono::milliseconds timeout);
    bool WriteAll(const char* data, size_t size);
    // Moves the next request head from the buffer into what the library reads.
    bool TakeHead();
    static QByteArray HideHeaders(const QByteArray& head);

    socket_t _socket;
    SSL* _ssl = nullptr;
    const std::atomic<bool>& _stopping;
    QByteArray _buffer;
    qsizetype _bufferOffset = 0;
    bool _headPending = false;
    QByteArray _head;
    qsizetype _headOffset = 0;
    QByteArray _received;
    bool _dispatched = false;
    bool _dropped = false;
    bool _failed = false;
    int _writtenStatus = 0;
    int _reasonStatus = 0;
    QByteArray _reason;
};

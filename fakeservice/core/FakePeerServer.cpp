/*
 * Runs one HTTP listener whose requests are parsed, logged and handed to a handler, and whose
 * answers may be delayed, withheld or cut. Listen creates the server and Stop tears it down; the
 * stopping flag, under its own mutex, links Stop to the requests parked in Wait. Dispatch logs a
 * request before the handler runs and fills in its status only once it was answered.
 */
#include "fakeservice/core/FakePeerServer.h"

#include "fakeservice/core/FakeConnection.h"
#include "fakeservice/core/FakeHttpServer.h"
#include "fakeservice/core/FakeWire.h"

FakePeerServer::FakePeerServer(FakeFamily family, SSL_CTX* tls, FakeRequestLog& log, Handler handler)
    : _family(family), _tls(tls), _log(log), _handler(std::move(handler))
{
}

FakePeerServer::~FakePeerServer()
{
    Stop();
}

int FakePeerServer::Listen()
{
    {
        std::scoped_lock lock(_waitMutex);
        // Cleared so that a peer stopped earlier can wait again.
        _stopping = false;
    }
    _server = std::make_unique<FakeHttpServer>(
        _tls,
        [this](FakeConnection& connection, httplib::Response& response) { Dispatch(connection, response); },
        [this](const QByteArray& received, int status) {
            const quint64 sequence = _log.Append(FakeWire::ParseRequest(received, _family));
            _log.SetAnswerStatus(sequence, status);
        });
    _port = _server->Listen();
    return _port;
}

void FakePeerServer::Stop()
{
    {
        std::scoped_lock lock(_waitMutex);
        _stopping = true;
    }
    // Wakes the requests parked in Wait; an endless one has no other way out.
    _waitWake.notify_all();
    if (_server)
        _server->Shutdown();
    _server.reset();
    _port = 0;
}

bool FakePeerServer::Wait(std::chrono::milliseconds delay, bool endless)
{
    std::unique_lock lock(_waitMutex);
    if (endless) {
        _waitWake.wait(lock, [this] { return _stopping; });
        return false;
    }
    // wait_for yields the flag: false after a full delay, so the result is true and the answer
    // goes out.
    return !_waitWake.wait_for(lock, delay, [this] { return _stopping; });
}

void FakePeerServer::Dispatch(FakeConnection& connection, httplib::Response& libraryResponse)
{
    connection.MarkDispatched();
    FakeRequest request = FakeWire::ParseRequest(connection.Received(), _family);
    request.sequence = _log.Append(request);
    Answer answer;
    try {
        answer = _handler(request);
    } catch (const std::exception& error) {
        answer = Answer();
        answer.response.status = 500;
        answer.response.SetText(QStringLiteral("Handler failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if ((answer.silent || answer.delay.count() > 0) && !Wait(answer.delay, answer.silent)) {
        connection.Drop();
        return;
    }
    if (answer.drop) {
        connection.Drop();
        return;
    }
    connection.Answer(answer.response, libraryResponse);
    _log.SetAnswerStatus(request.sequence, answer.response.status);
}

/*
 * Carries one accepted socket, plain or TLS, as the byte stream the HTTP library reads requests
 * from and writes answers to. Incoming bytes gather in _buffer; for each request read() hands out
 * a rewritten head first, then the body, while _received keeps the bytes as the peer sent them.
 * BeginRequest must come before each request, and on TLS Handshake before that. On the way out,
 * write() swaps in the reason phrase that Answer stored. The socket is non-blocking, so waiting
 * happens in WaitFor, which also watches the stop flag.
 */
#include "fakeservice/core/FakeConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto READ_TIMEOUT = 5s;
constexpr auto WRITE_TIMEOUT = 5s;
// How often a wait looks at the stop flag.
constexpr auto WAIT_SLICE = 20ms;
// Large reads keep a megabyte upload to a few system calls.
constexpr size_t READ_CHUNK = 262144;
// Past this a head is handed on as it is, for the library to refuse.
constexpr qsizetype HEAD_LIMIT = 65536;
// Put before a header's name so that the library does not act on it: "Range: bytes=0-9" becomes
// "X-Fake-Hidden-Range: bytes=0-9".
const QByteArray HIDDEN_PREFIX = "X-Fake-Hidden-";

thread_local FakeConnection* t_current = nullptr;

// For a family other than IPv4 and IPv6, ip becomes empty and port keeps the caller's value.
void DescribeAddress(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

} // namespace

// Takes over the socket, which the destructor closes, and keeps a reference to stopping, which
// must outlive the connection. A null tls means plain HTTP. When SSL_new fails, _failed makes
// Handshake refuse the connection instead of going on unencrypted.
FakeConnection::FakeConnection(socket_t socket, SSL_CTX* tls, const std::atomic<bool>& stopping)
    : _socket(socket), _stopping(stopping)
{
    const int flags = fcntl(_socket, F_GETFL, 0);
    fcntl(_socket, F_SETFL, flags | O_NONBLOCK);
    // Header block and body leave in separate writes; without this the second one waits
    // for the peer's delayed acknowledgement.
    const int noDelay = 1;
    setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    if (tls) {
        _ssl = SSL_new(tls);
        if (_ssl)
            SSL_set_fd(_ssl, _socket);
        else
            _failed = true;
    }
}

FakeConnection::~FakeConnection()
{
    if (_ssl) {
        // A dropped connection ends without the TLS goodbye, like a cut cable.
        if (!_dropped && !_failed)
            SSL_shutdown(_ssl);
        // SSL_free leaves the descriptor open, as SSL_set_fd does not hand it over, so the close
        // below is still needed.
        SSL_free(_ssl);
    }
    ::shutdown(_socket, SHUT_RDWR);
    ::close(_socket);
}

// Repeats SSL_accept, waiting for whichever direction OpenSSL asks for. The timeout covers all
// rounds together. Failure, timeout and stop all set _failed, after which Fill and write refuse.
bool FakeConnection::Handshake(std::chrono::milliseconds timeout)
{
    if (!_ssl)
        return !_failed;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const int result = SSL_accept(_ssl);
        if (result == 1)
            return true;
        const int error = SSL_get_error(_ssl, result);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            break;
        if (error == SSL_ERROR_WANT_READ && WaitFor(POLLIN, left) == Wait::Ready)
            continue;
        if (error == SSL_ERROR_WANT_WRITE && WaitFor(POLLOUT, left) == Wait::Ready)
            continue;
        break;
    }
    _failed = true;
    return false;
}

// Bytes already in _buffer count as the next request, as when a peer sends two together; waiting
// on the socket then could miss them. What is read here stays in _buffer for TakeHead.
bool FakeConnection::WaitForRequest(std::chrono::milliseconds idle)
{
    return _bufferOffset < _buffer.size() || Fill(idle);
}

// Leaves _buffer alone, as it may already hold the start of this request. Without _headPending the
// next read() would skip TakeHead and give out the raw head, with no header hidden.
void FakeConnection::BeginRequest()
{
    _headPending = true;
    _head.clear();
    _headOffset = 0;
    _received.clear();
    _dispatched = false;
    _writtenStatus = 0;
    _reasonStatus = 0;
    _reason.clear();
}

// Holds the phrase until write() meets a status line with this status; 0 means that none is
// waiting.
void FakeConnection::SetReasonPhrase(int status, QByteArray reason)
{
    _reasonStatus = status;
    _reason = std::move(reason);
}

void FakeConnection::Answer(const FakeResponse& response, httplib::Response& libraryResponse)
{
    libraryResponse.status = response.status;
    for (const auto& [name, value] : response.headers)
        libraryResponse.set_header(name.toStdString(), value.toStdString());
    // A body from a file is streamed by the service, which can stop it.
    if (!response.fileBody && (!response.body.isEmpty() || !response.contentType.isEmpty())) {
        // An empty body that has a type is still set, so that the type is kept.
        const QByteArray type =
            response.contentType.isEmpty() ? QByteArray("application/octet-stream") : response.contentType;
        libraryResponse.set_content(response.body.toStdString(), type.toStdString());
    }
    SetReasonPhrase(response.status, response.ReasonPhrase());
}

FakeConnection* FakeConnection::Current()
{
    return t_current;
}

void FakeConnection::SetCurrent(FakeConnection* connection)
{
    t_current = connection;
}

// A pending head counts as readable without a look at the socket, since TakeHead does the waiting.
// Otherwise an empty buffer makes this call read from the peer, hence the const_cast.
bool FakeConnection::is_readable() const
{
    if (_headPending || _headOffset < _head.size() || _bufferOffset < _buffer.size())
        return true;
    return const_cast<FakeConnection*>(this)->Fill(READ_TIMEOUT);
}

bool FakeConnection::is_writable() const
{
    return !_dropped && !_failed && WaitFor(POLLOUT, WRITE_TIMEOUT) == Wait::Ready;
}

// Gives the rewritten head first, then body bytes, never both in one call. Returns 0 at the end of
// the stream and also on a timeout or stop, and -1 when nothing is left and _failed is set.
ssize_t FakeConnection::read(char* ptr, size_t size)
{
    if (_headPending && !TakeHead())
        return _failed ? -1 : 0;
    if (_headOffset < _head.size()) {
        const auto count = std::min<qsizetype>(static_cast<qsizetype>(size), _head.size() - _headOffset);
        std::memcpy(ptr, _head.constData() + _headOffset, static_cast<size_t>(count));
        _headOffset += count;
        return count;
    }
    if (_bufferOffset >= _buffer.size() && !Fill(READ_TIMEOUT))
        return _failed ? -1 : 0;
    const auto count = std::min<qsizetype>(static_cast<qsizetype>(size), _buffer.size() - _bufferOffset);
    std::memcpy(ptr, _buffer.constData() + _bufferOffset, static_cast<size_t>(count));
    _received.append(_buffer.constData() + _bufferOffset, count);
    _bufferOffset += count;
    return count;
}

// With 503 and "Busy" stored, "HTTP/1.1 503 Service Unavailable" leaves as "HTTP/1.1 503 Busy". An
// interim 100 does not match, so the phrase waits for the 503. The line is found just where one
// write starts with it and holds its line end.
ssize_t FakeConnection::write(const char* ptr, size_t size)
{
    if (_dropped || _failed)
        return -1;
    constexpr std::string_view STATUS_PREFIX = "HTTP/1.1 ";
    const std::string_view data(ptr, size);
    if (data.size() >= STATUS_PREFIX.size() + 3 && data.substr(0, STATUS_PREFIX.size()) == STATUS_PREFIX) {
        const int status = std::atoi(std::string(data.substr(STATUS_PREFIX.size(), 3)).c_str());
        const auto lineEnd = data.find("\r\n");
        if (status > 0 && lineEnd != std::string_view::npos) {
            _writtenStatus = status;
            if (status == _reasonStatus) {
                // The library writes its own phrase for the status; ours replaces it.
                std::string line =
                    std::string(data.substr(0, STATUS_PREFIX.size() + 3)) + ' ' + _reason.toStdString();
                line += data.substr(lineEnd);
                // Used once, so that later body data that looks like this status line is not
                // changed.
                _reasonStatus = 0;
                // Reports the caller's size, not that of the changed line, because the library
                // counts the bytes it passed in.
                return WriteAll(line.data(), line.size()) ? static_cast<ssize_t>(size) : -1;
            }
        }
    }
    return WriteAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
}

void FakeConnection::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        DescribeAddress(address, ip, port);
}

void FakeConnection::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        DescribeAddress(address, ip, port);
}

// Polls in slices, so a stop ends a long wait within about 20 ms; with 50 ms left the slices are
// about 20, 20 and 10. A timeout of zero gives TimedOut without a poll, and a signal (EINTR) just
// goes round again.
FakeConnection::Wait FakeConnection::WaitFor(short events, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (_stopping.load())
            return Wait::Failed;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return Wait::TimedOut;
        pollfd descriptor{_socket, events, 0};
        const int result = ::poll(
            &descriptor, 1, static_cast<int>(std::min(left, std::chrono::milliseconds(WAIT_SLICE)).count()));
        if (result > 0) {
            // Hang-up still lets a reader see the end of the stream.
            if ((descriptor.revents & (POLLERR | POLLNVAL)) && !(descriptor.revents & events))
                return Wait::Failed;
            return Wait::Ready;
        }
        if (result < 0 && errno != EINTR)
            return Wait::Failed;
    }
}

// Adds one chunk behind the bytes not yet consumed. It tries to read before it waits, because
// OpenSSL may hold decrypted bytes that poll cannot see. False with _failed unset means that the
// stream ended, the time ran out or the service is stopping.
bool FakeConnection::Fill(std::chrono::milliseconds timeout)
{
    if (_failed)
        return false;
    if (_bufferOffset >= _buffer.size()) {
        _buffer.clear();
        _bufferOffset = 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Too large for a server thread's stack frame; one per thread is enough.
    static thread_local std::vector<char> buffer(READ_CHUNK);
    char* const chunk = buffer.data();
    for (;;) {
        ssize_t count;
        short waitEvents = POLLIN;
        if (_ssl) {
            size_t got = 0;
            const int result = SSL_read_ex(_ssl, chunk, READ_CHUNK, &got);
            if (result == 1) {
                count = static_cast<ssize_t>(got);
            } else {
                const int error = SSL_get_error(_ssl, result);
                if (error == SSL_ERROR_ZERO_RETURN)
                    return false;
                if (error == SSL_ERROR_WANT_WRITE)
                    waitEvents = POLLOUT;
                else if (error != SSL_ERROR_WANT_READ) {
                    // Most clients leave without the TLS goodbye; either way the stream ends.
                    ERR_clear_error();
                    _failed = true;
                    return false;
                }
                count = -1;
                // Makes the TLS case look like a recv that would block, so that both kinds share
                // the checks below.
                errno = EAGAIN;
            }
        } else {
            count = ::recv(_socket, chunk, READ_CHUNK, 0);
            if (count == 0)
                return false;
        }
        if (count > 0) {
            _buffer.append(chunk, count);
            return true;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            _failed = true;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || WaitFor(waitEvents, left) != Wait::Ready)
            return false;
    }
}

// Sends everything or fails the connection, as nothing sensible can follow a half-sent answer.
// WRITE_TIMEOUT applies to each wait, so a slow peer that keeps taking bytes is not cut off.
bool FakeConnection::WriteAll(const char* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        ssize_t count;
        short waitEvents = POLLOUT;
        if (_ssl) {
            size_t done = 0;
            // When OpenSSL asks for a wait it expects the same write again; written has not moved,
            // so data and length are unchanged on the retry.
            const int result = SSL_write_ex(_ssl, data + written, size - written, &done);
            if (result == 1) {
                count = static_cast<ssize_t>(done);
            } else {
                const int error = SSL_get_error(_ssl, result);
                if (error == SSL_ERROR_WANT_READ)
                    waitEvents = POLLIN;
                else if (error != SSL_ERROR_WANT_WRITE) {
                    ERR_clear_error();
                    _failed = true;
                    return false;
                }
                count = -1;
                errno = EAGAIN;
            }
        } else {
            count = ::send(_socket, data + written, size - written, MSG_NOSIGNAL);
        }
        if (count > 0) {
            written += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            _failed = true;
            return false;
        }
        if (WaitFor(waitEvents, WRITE_TIMEOUT) != Wait::Ready) {
            _failed = true;
            return false;
        }
    }
    return true;
}

// Searches from the start of the head after each Fill, so a blank line split over two chunks is
// found. When none comes (limit passed, timeout, end of stream), what has arrived is passed on
// without rewriting; false means that nothing arrived.
bool FakeConnection::TakeHead()
{
    _headPending = false;
    qsizetype end = -1;
    for (;;) {
        end = _buffer.indexOf("\r\n\r\n", _bufferOffset);
        if (end >= 0 || _buffer.size() - _bufferOffset > HEAD_LIMIT || !Fill(READ_TIMEOUT))
            break;
    }
    if (_bufferOffset >= _buffer.size())
        return false;
    const qsizetype headEnd = end >= 0 ? end + 4 : _buffer.size();
    const QByteArray head = _buffer.mid(_bufferOffset, headEnd - _bufferOffset);
    _bufferOffset = headEnd;
    _received.append(head);
    _head = end >= 0 ? HideHeaders(head) : head;
    _headOffset = 0;
    return true;
}

// Copies the head line by line and compares names in lower case, as HTTP ignores their case.
QByteArray FakeConnection::HideHeaders(const QByteArray& head)
{
    QByteArray hidden;
    hidden.reserve(head.size() + 64);
    qsizetype position = 0;
    bool statesLength = false;
    while (position < head.size()) {
        qsizetype lineEnd = head.indexOf('\n', position);
        lineEnd = lineEnd < 0 ? head.size() : lineEnd + 1;
        QByteArray line = head.mid(position, lineEnd - position);
        if (position == 0) {
            // A query may hold further "?" (a cache device's "file=" carries a whole address
            // with its own query); the library refuses a target with more than one.
            const qsizetype targetStart = line.indexOf(' ') + 1;
            qsizetype targetEnd = targetStart > 0 ? line.indexOf(' ', targetStart) : -1;
            const qsizetype query = targetEnd > 0 ? line.indexOf('?', targetStart) : -1;
            for (qsizetype i = query + 1; query > 0 && i < targetEnd; ++i) {
                if (line[i] == '?') {
                    line.replace(i, 1, "%3F");
                    // "%3F" is two characters longer than "?", so the place and the end of the
                    // target both move by two: "/a?file=/b?c=1" becomes "/a?file=/b%3Fc=1".
                    i += 2;
                    targetEnd += 2;
                }
            }
        }
        const QByteArray lower = line.toLower();
        statesLength =
            statesLength || lower.startsWith("content-length:") || lower.startsWith("transfer-encoding:");
        const qsizetype colon = line.indexOf(':');
        // The name moves into the value: "X-Test:" becomes "X-Fake-Hidden-Empty: X-Test".
        if (position > 0 && colon > 0 && line.mid(colon + 1).trimmed().isEmpty()) {
            // HTTP allows an empty value; the library refuses the whole request for one.
            hidden += HIDDEN_PREFIX + "Empty: " + line.left(colon) + "\r\n";
            position = lineEnd;
            continue;
        }
        // The library would also parse form bodies itself and refuse what it cannot read,
        // where the service judges the bytes as they came.
        if (position > 0 && (lower.startsWith("range:") || lower.startsWith("accept-encoding:") ||
                             lower.startsWith("content-type:")))
            hidden += HIDDEN_PREFIX;
        hidden += line;
        position = lineEnd;
    }
    // A request that states no length has no body (RFC 9112, 6.3); the library would wait
    // for one until the peer closes. The log keeps the head as sent.
    const bool mayHaveBody = head.startsWith("POST ") || head.startsWith("PUT ") || head.startsWith("PATCH ");
    // The last two characters are the blank line itself, so the new header lands after the last
    // one and before the end of the head.
    if (mayHaveBody && !statesLength && hidden.endsWith("\r\n\r\n"))
        hidden.insert(hidden.size() - 2, "Content-Length: 0\r\n");
    return hidden;
}

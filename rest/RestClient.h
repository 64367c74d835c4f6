#pragma once
// The protocol frame every REST client class uses: base address, time-out and default
// headers per client, validated per-call headers, one request per call, the whole answer
// read before returning. Status rules and decoding are the caller's, with the helpers here.
#include "platform/system/Cancellation.h"
#include "platform/system/Errors.h"
#include "rest/RestArgs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

struct RestHeader
{
    QString Name;
    QString Value;
};
using RestHeaders = QList<RestHeader>;

// The client's own time-out passed. It is a cancellation (callers that only care whether
// the call was cancelled catch the base), but can be told apart from the caller's.
class RequestTimeoutException : public OperationCanceledException
{
public:
    explicit RequestTimeoutException(std::chrono::milliseconds timeout)
        : OperationCanceledException(
              QStringLiteral(
                  "The request was canceled due to the configured time-out of %1 seconds elapsing.")
                  .arg(double(timeout.count()) / 1000.0))
    {
    }
};

struct RestResponse
{
    int StatusCode = 0;
    QString ReasonPhrase;
    QByteArray Body;
    QByteArray ContentType;
    // The call as errors name it: the verb and the path of its address, without the query
    // (which may hold a user name or an e-mail address).
    QString Call;

    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
    // The body as text, in the character set of the content type (UTF-8 when none).
    QString Text() const;
    // The body as UTF-8 bytes, for the JSON reader.
    QByteArray Utf8() const;
    // The general status rule: anything outside 200..299 is an HTTP request error.
    void EnsureSuccessStatusCode() const;
    // The media type of the answer in lower case, without its parameters ("text/html").
    QByteArray MediaType() const;
    // A 2xx web page where the call expects JSON or nothing: a captive portal or a proxy
    // answered, not the service. Fails with an HTTP request error saying so.
    void EnsureNotWebPage() const;
};

class RestRequest
{
public:
    RestRequest(QByteArray verb, QString relativeAddress);

    // Checked when the call is sent: a name that is not a token, or a value with a line
    // break or other control character, fails the call before anything leaves the machine.
    void AddHeader(const QString& name, const QString& value);
    void AddHeader(const RestHeader& header) { AddHeader(header.Name, header.Value); }
    void SetContent(QByteArray body, QByteArray contentType);
    void SetJsonContent(QByteArray json);
    void SetFormContent(const RestArgs::FormFields& fields);

    const QByteArray& Verb() const { return _verb; }
    const QString& RelativeAddress() const { return _relativeAddress; }
    const RestHeaders& Headers() const { return _headers; }
    const QByteArray& Content() const { return _content; }
    const QByteArray& ContentType() const { return _contentType; }
    bool HasContent() const { return _hasContent; }

private:
    QByteArray _verb;
    QString _relativeAddress;
    RestHeaders _headers;
    QByteArray _content;
    QByteArray _contentType;
    bool _hasContent = false;
};

class RestClient
{
public:
    static constexpr std::chrono::seconds DEFAULT_TIMEOUT{30};
    static constexpr std::chrono::seconds SHORT_TIMEOUT{16};
    static constexpr int MAX_REDIRECTS = 10;

    // Fails with a format error when the endpoint text is not an absolute address.
    RestClient(const QString& endpointText, std::chrono::milliseconds timeout,
               RestHeaders defaultHeaders = {});
    // An address already checked (a client class's endpoint), the default time-out, no headers.
    explicit RestClient(QUrl endpoint);

    // What a client class's SetDefaultPropertiesForClient changes.
    void SetTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }
    void AddDefaultHeader(RestHeader header) { _defaultHeaders.append(std::move(header)); }

    const QUrl& Endpoint() const { return _endpoint; }
    std::chrono::milliseconds Timeout() const { return _timeout; }
    const RestHeaders& DefaultHeaders() const { return _defaultHeaders; }

    // The absolute address of a relative one, escapes kept exactly as given. A "." or ".."
    // segment, written plainly or percent-encoded, fails with ArgumentException: it would
    // move the request up the path.
    QUrl Resolve(const QString& relativeAddress) const;

    // Sends one request. Network and TLS failures are HTTP request errors; the time-out
    // ends in RequestTimeoutException, the caller's token (cancelled on any thread) in
    // OperationCanceledException. Redirects are followed by hand: a body is never sent to
    // another origin, and a redirect that would do so fails the call with an HTTP request
    // error. Every other status comes back as a response: the caller applies its rules.
    QCoro::Task<RestResponse> SendAsync(RestRequest request, CancellationToken cancellationToken) const;

    // Header syntax check used before sending; throws FormatException.
    static void ValidateHeader(const QString& name, const QString& value);

private:
    QUrl _endpoint;
    std::chrono::milliseconds _timeout;
    RestHeaders _defaultHeaders;
};

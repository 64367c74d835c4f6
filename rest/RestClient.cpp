#include "rest/RestClient.h"

#include "platform/system/LowDelaySockets.h"
#include "platform/system/Timing.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QThreadStorage>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <qcoro/qcoronetworkreply.h>

namespace {

// Cookies never carry state from one call to the next.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QNetworkAccessManager* Manager()
{
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData()) {
        // Without it every request body ends in a wait for the server's delayed
        // acknowledgement (see LowDelaySockets).
        LowDelaySockets::EnableByDefault();
        auto* manager = new QNetworkAccessManager;
        manager->setCookieJar(new NoCookies(manager));
        manager->setCache(nullptr);
        manager->setStrictTransportSecurityEnabled(false);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        managers.setLocalData(manager);
        // The application thread's manager goes while the application still exists: its
        // HTTP thread closes pooled TLS connections on the way out, and without an
        // application Qt's TLS layer warns about a null object. Another thread's manager
        // goes when that thread ends.
        const auto* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread())
            qAddPostRoutine([] { managers.setLocalData(nullptr); });
    }
    return managers.localData();
}

bool IsToken(const QString& name)
{
    if (name.isEmpty())
        return false;
    static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
    for (const QChar c : name) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || separators.contains(c))
            return false;
    }
    return true;
}

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors Qt derives from an HTTP status: the answer itself came back.
bool IsStatusError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied;
}

// What a call shares with its cancellation callback, which may run on any thread: the flag,
// and the reply in flight, which only its own thread may touch. The callback posts the
// abort to the reply; the owning thread takes the reply out under the lock before the
// reply goes, so nothing is posted to a reply that is being deleted.
class CallState
{
public:
    std::atomic_bool cancelled{false};
    bool timedOut = false;

    void Attach(QNetworkReply* reply)
    {
        std::scoped_lock lock(_mutex);
        _reply = reply;
    }
    void Detach() { Attach(nullptr); }

    void Cancel()
    {
        cancelled = true;
        std::scoped_lock lock(_mutex);
        // Queued also on the reply's own thread: inside Cancel() the reply must not finish.
        if (_reply)
            QMetaObject::invokeMethod(_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

private:
    std::mutex _mutex;
    QNetworkReply* _reply = nullptr;
};

bool IsDotSegment(QString segment)
{
    segment.replace(QLatin1String("%2e"), QLatin1String("."), Qt::CaseInsensitive);
    return segment == QLatin1String(".") || segment == QLatin1String("..");
}

QString OriginOf(const QUrl& url)
{
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

QString RestResponse::Text() const
{
    const auto lower = ContentType.toLower();
    const auto at = lower.indexOf("charset=");
    if (at >= 0) {
        QByteArray charset = ContentType.mid(at + 8).trimmed();
        const auto end = charset.indexOf(';');
        if (end >= 0)
            charset = charset.left(end).trimmed();
        charset.replace('"', "");
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    return QString::fromUtf8(Body);
}

QByteArray RestResponse::Utf8() const
{
    const auto lower = ContentType.toLower();
    if (!lower.contains("charset=") || lower.contains("charset=utf-8") || lower.contains("charset=\"utf-8\""))
        return Body;
    return Text().toUtf8();
}

void RestResponse::EnsureSuccessStatusCode() const
{
    if (!IsSuccessStatusCode())
        throw HttpRequestException::FromStatus(StatusCode, ReasonPhrase);
}

QByteArray RestResponse::MediaType() const
{
    const auto end = ContentType.indexOf(';');
    return (end >= 0 ? ContentType.left(end) : ContentType).trimmed().toLower();
}

void RestResponse::EnsureNotWebPage() const
{
    if (IsSuccessStatusCode() && MediaType() == "text/html")
        throw HttpRequestException(
            QStringLiteral("%1: the service answered with a web page instead of data (often the sign-in page "
                           "of a network or proxy); nothing reached the service.")
                .arg(Call),
            StatusCode, ReasonPhrase);
}

RestRequest::RestRequest(QByteArray verb, QString relativeAddress)
    : _verb(std::move(verb)), _relativeAddress(std::move(relativeAddress))
{
}

void RestRequest::AddHeader(const QString& name, const QString& value)
{
    _headers.append({name, value});
}

void RestRequest::SetContent(QByteArray body, QByteArray contentType)
{
    _content = std::move(body);
    _contentType = std::move(contentType);
    _hasContent = true;
}

void RestRequest::SetJsonContent(QByteArray json)
{
    SetContent(std::move(json), QByteArrayLiteral("application/json; charset=utf-8"));
}

void RestRequest::SetFormContent(const RestArgs::FormFields& fields)
{
    SetContent(RestArgs::FormEncode(fields), QByteArrayLiteral("application/x-www-form-urlencoded"));
}

RestClient::RestClient(const QString& endpointText, std::chrono::milliseconds timeout,
                       RestHeaders defaultHeaders)
    : _endpoint(QUrl(endpointText, QUrl::StrictMode)), _timeout(timeout),
      _defaultHeaders(std::move(defaultHeaders))
{
    if (endpointText.isEmpty() || !_endpoint.isValid() || _endpoint.isRelative() ||
        _endpoint.host().isEmpty())
        throw FormatException(QStringLiteral("Invalid URI: The format of the URI could not be determined."));
}

RestClient::RestClient(QUrl endpoint) : _endpoint(std::move(endpoint)), _timeout(DEFAULT_TIMEOUT) {}

void RestClient::ValidateHeader(const QString& name, const QString& value)
{
    if (!IsToken(name))
        throw FormatException(QStringLiteral("The header name '%1' has an invalid format.").arg(name));
    for (const QChar c : value) {
        const auto u = c.unicode();
        if ((u < 0x20 && u != '\t') || u == 0x7F || u > 0xFF)
            throw FormatException(
                QStringLiteral("The format of value for header '%1' is invalid.").arg(name));
    }
}

QUrl RestClient::Resolve(const QString& relativeAddress) const
{
    QByteArray base = _endpoint.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith('/'))
        base.chop(1);
    QByteArray relative = relativeAddress.toUtf8();
    while (relative.startsWith('/'))
        relative.remove(0, 1);
    const QString path = relativeAddress.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (IsDotSegment(segment))
            throw ArgumentException(
                QStringLiteral("The request address has a '%1' segment, which would move it up the path.")
                    .arg(segment));
    }
    return QUrl::fromEncoded(base + '/' + relative, QUrl::StrictMode);
}

QCoro::Task<RestResponse> RestClient::SendAsync(RestRequest request,
                                                CancellationToken cancellationToken) const
{
    // Everything the call needs is copied first: the client object may go while it waits.
    RestHeaders headers = _defaultHeaders;
    headers.append(request.Headers());
    for (const auto& header : headers)
        ValidateHeader(header.Name, header.Value);
    cancellationToken.ThrowIfCancellationRequested();

    const auto timeout = Timing::Scaled(_timeout);
    QUrl url = Resolve(request.RelativeAddress());
    QByteArray verb = request.Verb();
    QByteArray content = request.Content();
    QByteArray contentType = request.ContentType();
    bool hasContent = request.HasContent();
    bool sendHeaders = true;
    const QString call = QString::fromLatin1(verb) + QLatin1Char(' ') +
                         request.RelativeAddress().section(QLatin1Char('?'), 0, 0);

    // Shared with the cancellation callback, which may outlive this frame on another thread.
    const auto state = std::make_shared<CallState>();
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire 5 % late, which would blur 16 s against a 17 s answer.
    deadline.setTimerType(Qt::PreciseTimer);
    QPointer<QNetworkReply> current;
    QObject::connect(&deadline, &QTimer::timeout, [shared = state.get(), &current] {
        shared->timedOut = true;
        if (current)
            current->abort();
    });
    deadline.start(timeout);
    auto registration = cancellationToken.Register([state] { state->Cancel(); });

    for (int hop = 0;; ++hop) {
        QNetworkRequest networkRequest(url);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::ManualRedirectPolicy);
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                    QNetworkRequest::AlwaysNetwork);
        networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (sendHeaders) {
            for (const auto& header : headers)
                networkRequest.setRawHeader(header.Name.toLatin1(), header.Value.toLatin1());
        }
        if (hasContent)
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

        // Qt never sends a POST or PUT that has no upload device; an empty body goes out
        // as "Content-Length: 0", which is also what such a request should carry.
        const bool emptyUpload = !hasContent && (verb == "POST" || verb == "PUT" || verb == "PATCH");
        QNetworkReply* reply = hasContent || emptyUpload
                                   ? Manager()->sendCustomRequest(networkRequest, verb, content)
                                   : Manager()->sendCustomRequest(networkRequest, verb);
        current = reply;
        state->Attach(reply);
        if (state->cancelled || state->timedOut)
            reply->abort();
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
        state->Detach();
        current = nullptr;

        const auto error = reply->error();
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        RestResponse response;
        response.StatusCode = statusAttribute.toInt();
        response.ReasonPhrase =
            QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        response.ContentType = reply->rawHeader("Content-Type");
        response.Call = call;
        // An aborted reply is closed already; reading it would only warn.
        response.Body = reply->isOpen() ? reply->readAll() : QByteArray();
        const QByteArray location = reply->rawHeader("Location");
        const QString errorText = reply->errorString();
        reply->deleteLater();

        if (state->timedOut)
            throw RequestTimeoutException(timeout);
        if (state->cancelled || cancellationToken.IsCancellationRequested())
            throw OperationCanceledException();
        if (!statusAttribute.isValid() || !IsStatusError(error))
            throw HttpRequestException(errorText);

        if (!IsRedirect(response.StatusCode) || location.isEmpty() || hop >= MAX_REDIRECTS)
            co_return response;
        const QUrl target = url.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
        // Never downgrade to plain HTTP, and never hand credentials to another origin.
        if (!target.isValid() ||
            (url.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https")))
            co_return response;
        const int status = response.StatusCode;
        if (status == 303 ? verb != "HEAD" : ((status == 301 || status == 302) && verb == "POST")) {
            verb = "GET";
            hasContent = false;
            content.clear();
        }
        if (!SameOrigin(url, target)) {
            // A body kept across the redirect (307, 308, or 301 and 302 of anything but a
            // POST) would reach a host the client was never pointed at: a sign-in form
            // would hand it the password.
            if (hasContent)
                throw HttpRequestException(
                    QStringLiteral(
                        "%1: the service redirected the request (%2) to another origin, %3; its body "
                        "is not sent there.")
                        .arg(call)
                        .arg(status)
                        .arg(OriginOf(target)),
                    status, response.ReasonPhrase);
            sendHeaders = false;
        }
        url = target;
    }
}

/*
 * Runs a web sign-in as a coroutine that ends with one result. AuthenticateAsync picks the
 * installed broker or the real one; the real one opens a BrokerWindow, starts it and waits for its
 * Finished signal. The engine's navigation and loading signals and the window's close event all
 * lead to Finish, which lets only the first outcome through. The fake broker replaces the window
 * with a queue of prepared results.
 */
#include "platform/webauth/WebAuthenticationBroker.h"

#include "platform/webauth/WebView.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <qcoro/qcorosignal.h>

namespace {

// Returns a reference to the pointer so that SetCurrent can assign through it. The pointer does
// not clear itself, so an installed broker must be replaced or reset before it is destroyed.
WebAuthenticationBroker*& Installed()
{
    static WebAuthenticationBroker* installed = nullptr;
    return installed;
}

// The window of one authentication; `Finished` carries its result.
class BrokerWindow : public QQuickWindow
{
    Q_OBJECT
public:
    BrokerWindow(QUrl end) : _end(std::move(end)) {}

    bool Start(const QUrl& start)
    {
        setTitle(QStringLiteral("Sign in"));
        setModality(Qt::ApplicationModal);
        resize(800, 640);
        // The view needs an engine to be made in; the window's own root item has none.
        _engine.rootContext();
        auto* holder = new QQuickItem(contentItem());
        holder->setSize(size());
        // WebEngineViews::Create looks up the engine through its host item; without this context
        // it finds none and returns null.
        QQmlEngine::setContextForObject(holder, _engine.rootContext());
        QQuickWebEngineProfile* profile = nullptr;
        _view = WebEngineViews::Create(holder, &profile);
        if (!_view)
            return false;
        // The holder has no anchors to the window, so its size is copied on each change; the view
        // inside fills the holder.
        connect(this, &QQuickWindow::widthChanged, holder, [this, holder] { holder->setSize(size()); });
        connect(this, &QQuickWindow::heightChanged, holder, [this, holder] { holder->setSize(size()); });
        // The view is held as a plain QQuickItem, which does not declare these signals, so they
        // are connected by name at run time. The signatures in the strings must match the slots
        // below.
        connect(_view, SIGNAL(navigationRequested(QWebEngineNavigationRequest*)), this,
                SLOT(OnNavigationRequested(QWebEngineNavigationRequest*)));
        connect(_view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)), this,
                SLOT(OnLoadingChanged(QWebEngineLoadingInfo)));
        // Set after the connections, so the first navigation request is already heard.
        _view->setProperty("url", start);
        show();
        return true;
    }

signals:
    void Finished(WebAuthenticationResult result);

protected:
    bool event(QEvent* e) override
    {
        // Hiding and reporting happen before the base class handles the close. If a result was
        // already given, Finish ignores this one.
        if (e->type() == QEvent::Close)
            Finish({QString(), WebAuthenticationStatus::UserCancel, 0});
        return QQuickWindow::event(e);
    }

private slots:
    void OnNavigationRequested(QWebEngineNavigationRequest* request)
    {
        if (!WebAuthenticationBroker::IsCallback(request->url(), _end))
            return;
        // Rejected before the result goes out, so the callback page is not loaded; its full
        // address, query included, becomes the response data.
        request->reject();
        Finish({request->url().toString(QUrl::FullyEncoded), WebAuthenticationStatus::Success, 0});
    }
    void OnLoadingChanged(const QWebEngineLoadingInfo& info)
    {
        // Failures outside the HTTP domain give no result, and the window stays open.
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            info.errorDomain() == QWebEngineLoadingInfo::HttpErrorDomain)
            Finish({QString(), WebAuthenticationStatus::ErrorHttp, quint32(info.errorCode())});
    }

private:
    void Finish(WebAuthenticationResult result)
    {
        // The first outcome wins. The flag is set before hide() and the signal, so anything they
        // trigger that comes back here is ignored.
        if (_finished)
            return;
        _finished = true;
        hide();
        emit Finished(std::move(result));
    }

    QUrl _end;
    QQmlEngine _engine;
    QPointer<QQuickItem> _view;
    bool _finished = false;
};

} // namespace

QCoro::Task<WebAuthenticationResult> WebAuthenticationBroker::AuthenticateAsync(QUrl requestUri, QUrl callbackUri)
{
    static WebAuthenticationBroker real;
    // Chosen anew on each call, so a broker installed later serves the next sign-in.
    WebAuthenticationBroker& broker = Installed() ? *Installed() : real;
    co_return co_await broker.Authenticate(std::move(requestUri), std::move(callbackUri));
}

bool WebAuthenticationBroker::IsCallback(const QUrl& address, const QUrl& end)
{
    // Both sides are cut and encoded the same way before the prefix test. An end with http, port
    // 8080, host h and path /done matches an https request for /done?code=1 on h, as both texts
    // begin with //h/done. An empty end would match every address.
    const QUrl::FormattingOptions bare = QUrl::RemoveScheme | QUrl::RemovePort;
    return address.toString(bare | QUrl::FullyEncoded).startsWith(end.toString(bare | QUrl::FullyEncoded));
}

void WebAuthenticationBroker::SetCurrent(WebAuthenticationBroker* broker)
{
    Installed() = broker;
}

QCoro::Task<WebAuthenticationResult> WebAuthenticationBroker::Authenticate(QUrl requestUri, QUrl callbackUri)
{
    auto window = std::make_unique<BrokerWindow>(std::move(callbackUri));
    // Detail 0 marks a view that could not be made, as there is no HTTP status to give; the
    // unique_ptr deletes the window.
    if (!window->Start(requestUri))
        co_return WebAuthenticationResult{QString(), WebAuthenticationStatus::ErrorHttp, 0};
    const WebAuthenticationResult result = co_await qCoro(window.get(), &BrokerWindow::Finished);
    // The window may still be inside the Finish call that emitted the signal, so it is deleted
    // later from the event loop rather than at once.
    window.release()->deleteLater();
    co_return result;
}

QCoro::Task<WebAuthenticationResult> FakeWebAuthenticationBroker::Authenticate(QUrl requestUri, QUrl callbackUri)
{
    // Recorded before the queue is looked at, so a call without a prepared result is listed too.
    Calls.append({requestUri, callbackUri});
    if (Results.isEmpty())
        co_return WebAuthenticationResult{};
    co_return Results.takeFirst();
}

#include "WebAuthenticationBroker.moc"

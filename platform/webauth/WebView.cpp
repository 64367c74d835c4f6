/*
 * Wraps the web engine's QML view and turns its signals into the events pages listen to. AttachTo
 * creates the view through WebEngineViews::Create and connects it; from then on engine signals
 * reach the private slots, which pass them to the Report... methods. An address given before a
 * view exists waits in _pending. View and profile are held by QPointer, since the host item may
 * destroy them first.
 */
#include "platform/webauth/WebView.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace WebEngineViews {

QQuickItem* Create(QQuickItem* host, QQuickWebEngineProfile** profile)
{
    // The host must belong to a QML context, otherwise there is no engine to create the view in.
    // On a null return *profile is left untouched.
    QQmlEngine* engine = qmlEngine(host);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    // A profile declared with the view is a new off-the-record profile of its own; the
    // engine's default profile would be shared by every view.
    component.setData("import QtQuick\nimport QtWebEngine\n"
                      "WebEngineView { anchors.fill: parent; profile: WebEngineProfile { offTheRecord: true } }",
                      QUrl());
    // Creation is split so that the host is already the parent when completeCreate() evaluates the
    // bindings; anchors.fill: parent depends on it.
    auto* view = qobject_cast<QQuickItem*>(component.beginCreate(qmlContext(host)));
    if (!view) {
        qWarning("The web view could not be made: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    // The parent item decides where the view is drawn, the QObject parent on the next line who
    // deletes it; both are the host.
    view->setParentItem(host);
    view->setParent(host);
    component.completeCreate();
    *profile = view->property("profile").value<QQuickWebEngineProfile*>();
    return view;
}

WebErrors::Domain DomainOf(int engineDomain)
{
    // WebEngineView.ErrorDomain: No 0, Internal 1, Connection 2, Certificate 3, Http 4, Ftp 5, Dns 6.
    switch (engineDomain) {
    case 0:
        return WebErrors::Domain::None;
    case 2:
    // DNS failures use the same net error codes as connections: domain 6 with -105 ends as
    // HostNameNotResolved.
    case 6:
        return WebErrors::Domain::Connection;
    case 3:
        return WebErrors::Domain::Certificate;
    case 4:
        return WebErrors::Domain::Http;
    // Internal (1) and Ftp (5) land here, and FromEngine makes Unknown of them.
    default:
        return WebErrors::Domain::Other;
    }
}

} // namespace WebEngineViews

WebView::WebView(QObject* parent) : QObject(parent) {}

WebView::~WebView()
{
    // The view's QObject parent is the host. If the host went first, the pointer is already null
    // and the delete does nothing.
    delete _view.data();
}

void WebView::Navigate(const QUrl& source)
{
    if (!_view) {
        // Only the latest address is kept; an earlier one still waiting is replaced.
        _pending = source;
        return;
    }
    _view->setProperty("url", source);
}

void WebView::AttachTo(QQuickItem* host)
{
    // A second call is ignored while the view lives. Once the host has destroyed it, a new host
    // can be attached.
    if (_view || !host)
        return;
    QQuickWebEngineProfile* profile = nullptr;
    _view = WebEngineViews::Create(host, &profile);
    if (!_view)
        return;
    _profile = profile;
    connect(_view, SIGNAL(urlChanged()), this, SLOT(OnEngineUrlChanged()));
    connect(_view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)), this,
            SLOT(OnLoadingChanged(QWebEngineLoadingInfo)));
    // Comes after the connections, so the start of this load is reported. The exchange empties
    // _pending, so a later attach does not repeat the navigation.
    if (!_pending.isEmpty())
        Navigate(std::exchange(_pending, QUrl()));
}

bool WebView::RunJavaScript(const QString& script)
{
    // Called by name, as QQuickItem does not declare runJavaScript. The empty QJSValue stands in
    // for the callback, so the script's result is dropped; true means the call was made, not that
    // the script succeeded.
    return _view && QMetaObject::invokeMethod(_view, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, QJSValue()));
}

void WebView::ClearCookies()
{
    // Does nothing before a view is attached or after its profile is gone.
    if (_profile && _profile->cookieStore())
        _profile->cookieStore()->deleteAllCookies();
}

void WebView::OnEngineUrlChanged()
{
    if (_view)
        ReportSourceChanged(_view->property("url").toUrl());
}

void WebView::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        ReportStarting(info.url());
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        ReportCompleted(info.url(), true, WebErrorStatus::Unknown);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // The domain is translated first, since the meaning of the code depends on it: domain 4
        // with 404 gives NotFound, domain 2 with -102 gives CannotConnect.
        ReportCompleted(info.url(), false,
                        WebErrors::FromEngine(WebEngineViews::DomainOf(int(info.errorDomain())), info.errorCode()));
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        ReportCompleted(info.url(), false, WebErrorStatus::OperationCanceled);
        break;
    }
}

void WebView::ReportStarting(const QUrl& uri)
{
    NavigationStarting.Invoke(this, WebViewNavigationStartingEventArgs{uri});
}

void WebView::ReportSourceChanged(const QUrl& uri)
{
    // Stored before the signal, so a slot that calls Source() reads the new address.
    _source = uri;
    emit SourceChanged();
}

void WebView::ReportCompleted(const QUrl& uri, bool isSuccess, WebErrorStatus status)
{
    WebViewNavigationCompletedEventArgs args;
    args.Uri = uri;
    args.IsSuccess = isSuccess;
    // A success carries Unknown whatever status the caller passed, so IsSuccess has to be tested
    // before the status.
    args.WebErrorStatus = isSuccess ? WebErrorStatus::Unknown : status;
    NavigationCompleted.Invoke(this, args);
}

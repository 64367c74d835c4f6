#pragma once
// A web view as pages use it: navigate to an address, read the address shown, and hear when a
// navigation starts and completes (with why it failed). Laid out in a host item it runs the
// web engine (a WebEngineView with an off-the-record profile of its own, so nothing a visit
// stores outlives the view or reaches another one). Headless it loads nothing, and a test
// plays the engine's part through the Report... calls.
#include "platform/ui/Event.h"
#include "platform/webauth/WebErrorStatus.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QQuickItem>
class QQuickWebEngineProfile;
#include <QWebEngineLoadingInfo>

struct WebViewNavigationStartingEventArgs
{
    QUrl Uri;
};

struct WebViewNavigationCompletedEventArgs
{
    QUrl Uri;
    bool IsSuccess = true;
    ::WebErrorStatus WebErrorStatus = ::WebErrorStatus::Unknown;
};

class WebView : public QObject
{
    Q_OBJECT
public:
    explicit WebView(QObject* parent = nullptr);
    ~WebView() override;

    void Navigate(const QUrl& source);
    // The address shown, its fragment included, as the engine last reported it.
    QUrl Source() const { return _source; }

    // Creates the engine's view filling `host`; a navigation asked for earlier starts then.
    void AttachTo(QQuickItem* host);
    bool IsAttached() const { return _view != nullptr; }

    // Runs a script in the page shown, as a user's input would (tests drive forms this way);
    // false when no engine view is attached.
    bool RunJavaScript(const QString& script);

    // Forgets every cookie the view's profile holds.
    void ClearCookies();

    // The engine's side.
    void ReportStarting(const QUrl& uri);
    void ReportSourceChanged(const QUrl& uri);
    void ReportCompleted(const QUrl& uri, bool isSuccess, WebErrorStatus status);

    Event<WebView*, const WebViewNavigationStartingEventArgs&> NavigationStarting;
    Event<WebView*, const WebViewNavigationCompletedEventArgs&> NavigationCompleted;

signals:
    void SourceChanged();

private slots:
    void OnEngineUrlChanged();
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);

private:

    QUrl _source;
    QUrl _pending;
    QPointer<QQuickItem> _view;
    QPointer<QQuickWebEngineProfile> _profile;
};

namespace WebEngineViews {
// An engine view with an off-the-record profile of its own (deleted with the view), inside
// `host`; none when the web engine's QML module is missing.
QQuickItem* Create(QQuickItem* host, QQuickWebEngineProfile** profile);
// The engine's error domain (WebEngineView.ErrorDomain) as ours.
WebErrors::Domain DomainOf(int engineDomain);
} // namespace WebEngineViews

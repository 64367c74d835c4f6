#pragma once
// Signs a user in through the school's own identity provider: the service's mobile
// single-sign-on page for the school, in a web view, leads through the school's login and
// finally to an address of the region's web site whose fragment carries an access token.
// The page signs in with the token and opens the tutorial (first sign-in here) or the main
// page. When the web view cannot load at all, the system's authentication broker tries.
//
// A token is taken only from the scheme, host and port of the region's web site, where the
// service redirects: a page the identity provider leads to cannot plant one. Each page has a
// web view with a profile of its own, so no cookie of one visit reaches the next.
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/webauth/WebView.h"
#include <QQuickItem>
#include "records/SchoolLoginUri.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppContext;


class SSOPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(bool, isBusy, _isBusy)
    PEMBERLUX_PAGE_PROPERTY(QUrl, SSOUrl, _ssoUrl)

public:
    static constexpr const char* ACCESS_TOKEN = "access_token";
    static constexpr const char* NAVIGATION_FAILED_PAGE = "qrc:/Assets/NavigationFailedSSO.html";

    explicit SSOPage(AppContext& context, QObject* parent = nullptr);
    ~SSOPage() override;

    WebView& webviewSSOBrowser() { return _webviewSSOBrowser; }
    const QStringList& UrlsVisited() const { return _urlsVisited; }
    bool IsProcessing() const { return _isProcessing; }

    // The QML hands over the item the web view fills.
    Q_INVOKABLE void webviewSSOBrowser_Attach(QQuickItem* host);
    Q_INVOKABLE void buttonBack_Click() { Page::buttonBack_Click(); }

    static QUrl CreateMobileSSOUrl(const QString& siteAddress, const QString& loginUrl);
    // The "access_token" parameter of a fragment ("#a=1&access_token=..."), URL-unescaped.
    // A part without "=", a name given twice, or no token is FormatException.
    static QString GetAccessToken(const QString& fragment);

    // Signs in with the token of `address` when it is the region's web site and its fragment
    // holds one; once per page.
    QCoro::Task<void> ProcessSSO(QUrl address);
    // The fallback when the web view could not load `failedUri` at all.
    QCoro::Task<void> BrokerFallbackAsync(QUrl failedUri, WebErrorStatus status);

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    void webviewSSOBrowser_NavigationStarting(const WebViewNavigationStartingEventArgs& e);
    void webviewSSOBrowser_NavigationCompleted(const WebViewNavigationCompletedEventArgs& e);
    void ClearCookies();
    QString SiteAddress() const;
    bool IsSiteAddress(const QUrl& address) const;

    static QCoro::Task<void> RunProcessSSO(QPointer<SSOPage> page, QUrl address);
    static QCoro::Task<void> RunBrokerFallback(QPointer<SSOPage> page, QUrl failedUri, WebErrorStatus status);

    AppContext& _context;
    bool _isBusy = false;
    QUrl _ssoUrl;
    SchoolLoginUri _schoolLoginUri;
    bool _isProcessing = false;
    QStringList _urlsVisited;
    WebView _webviewSSOBrowser;
};

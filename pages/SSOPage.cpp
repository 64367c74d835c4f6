/*
 * Drives a web view to the school's sign-in and turns the token it ends on into a signed-in user.
 * OnNavigatedTo reads the school and starts the view; each successful load goes through
 * ProcessSSO, which returns at once unless the address carries a token. A load that fails with an
 * unknown status goes to the authentication broker instead, whose answer comes back through
 * ProcessSSO. The long work sits in static coroutines that watch the page through a QPointer,
 * since it can go away while they wait.
 */
#include "pages/SSOPage.h"

#include "core/App.h"
#include "core/AppContext.h"
#include "core/Config.h"
#include "core/Settings.h"
#include "foundation/JsonMapper.h"
#include "pages/FailureDialogs.h"
#include "pages/LoginPage.h"
#include "platform/system/Cancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/webauth/WebAuthenticationBroker.h"
#include "services/AnalyticsServices.h"
#include "services/LoginServices.h"

#include <QHash>

namespace {

const QString LOAD_FAILURE = QStringLiteral("We had trouble loading SSO login page, please try again.");

} // namespace

SSOPage::SSOPage(AppContext& context, QObject* parent) : Page(parent), _context(context)
{
    _webviewSSOBrowser.NavigationStarting.Subscribe(
        this, [this](WebView*, const WebViewNavigationStartingEventArgs& e) { webviewSSOBrowser_NavigationStarting(e); });
    _webviewSSOBrowser.NavigationCompleted.Subscribe(
        this, [this](WebView*, const WebViewNavigationCompletedEventArgs& e) { webviewSSOBrowser_NavigationCompleted(e); });
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
}

SSOPage::~SSOPage() = default;

void SSOPage::webviewSSOBrowser_Attach(QQuickItem* host)
{
    _webviewSSOBrowser.AttachTo(host);
}

// Both values go in with one arg call, so a "%1" or "%2" inside the site address or login address
// is left as it is.
QUrl SSOPage::CreateMobileSSOUrl(const QString& siteAddress, const QString& loginUrl)
{
    // The school's address goes in as the service expects it, unescaped.
    return QUrl(QStringLiteral("%1/sso-login-mobile?loginurl=%2").arg(siteAddress, loginUrl), QUrl::TolerantMode);
}

// The first character is dropped without a look, so the fragment must come with its "#".
// "#state=1&access_token=a%26b=" splits into two parts, each cut at its first "=", and gives
// "a&b=". Unescaping comes after the split, so an escaped "&" cannot divide a value.
QString SSOPage::GetAccessToken(const QString& fragment)
{
    QHash<QString, QString> parameters;
    const QStringList parts = fragment.mid(1).split(QLatin1Char('&'));
    for (const QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw FormatException(QStringLiteral("A fragment parameter has no value: %1").arg(part));
        const QString name = part.left(equals);
        if (parameters.contains(name))
            throw FormatException(QStringLiteral("The fragment names %1 twice").arg(name));
        parameters.insert(name, QUrl::fromPercentEncoding(part.mid(equals + 1).toUtf8()));
    }
    const auto token = parameters.constFind(QString::fromLatin1(ACCESS_TOKEN));
    if (token == parameters.cend())
        throw FormatException(QStringLiteral("The fragment holds no access token"));
    return *token;
}

// Without a region map or an entry for the region this is an empty string, which makes an invalid
// QUrl, so IsSiteAddress then refuses each address.
QString SSOPage::SiteAddress() const
{
    const Config::RegionMapPtr sites = Config::OnlineUrls();
    return sites ? sites->value(_context.AppSettings().Region()) : QString();
}

bool SSOPage::IsSiteAddress(const QUrl& address) const
{
    const QUrl site(SiteAddress());
    // Ports are compared as written: an address without one gives -1 and matches only a site
    // address without one.
    return site.isValid() && address.scheme() == site.scheme() && address.host() == site.host() &&
           address.port(-1) == site.port(-1);
}

void SSOPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    const auto school =
        JsonMapper::Deserialize<std::optional<SchoolLoginUri>>(e.Parameter.toString().toUtf8());
    if (!school)
        throw InvalidOperationException(QStringLiteral("Invalid state - SSO login schools list is empty"));
    _schoolLoginUri = *school;
    SetSSOUrl(CreateMobileSSOUrl(SiteAddress(), _schoolLoginUri.LoginUrl));
    _urlsVisited.append(_ssoUrl.toString());
    _webviewSSOBrowser.Navigate(_ssoUrl);
}

void SSOPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    ClearCookies();
}

void SSOPage::ClearCookies()
{
    // The view's own profile holds the cookies of every address in _urlsVisited, those set
    // on redirect hops included; it goes with the page.
    _webviewSSOBrowser.ClearCookies();
}

void SSOPage::webviewSSOBrowser_NavigationStarting(const WebViewNavigationStartingEventArgs&)
{
    SetisBusy(true);
}

void SSOPage::webviewSSOBrowser_NavigationCompleted(const WebViewNavigationCompletedEventArgs& e)
{
    SetisBusy(false);
    _urlsVisited.append(e.Uri.toString());
    // Pages on the way to the token load successfully too; ProcessSSO ignores them. Failures with
    // any other status than Unknown do nothing more here.
    if (e.IsSuccess)
        Tasks::RunDetached(ProcessSSO(_webviewSSOBrowser.Source()), QStringLiteral("single sign-on"));
    else if (e.WebErrorStatus == WebErrorStatus::Unknown)
        Tasks::RunDetached(BrokerFallbackAsync(e.Uri, e.WebErrorStatus), QStringLiteral("the single-sign-on broker"));
}

QCoro::Task<void> SSOPage::ProcessSSO(QUrl address)
{
    // The static coroutine keeps its own QPointer and address in its frame, where a member
    // coroutine would hold a bare this across the waits.
    return RunProcessSSO(QPointer<SSOPage>(this), std::move(address));
}

QCoro::Task<void> SSOPage::RunProcessSSO(QPointer<SSOPage> page, QUrl address)
{
    // Kept encoded for GetAccessToken to split. QUrl gives the fragment without its "#", which is
    // why one is put back in front below.
    const QString fragment = address.fragment(QUrl::FullyEncoded);
    if (!page || page->_isProcessing || !fragment.contains(QLatin1String(ACCESS_TOKEN)))
        co_return;
    if (!page->IsSiteAddress(address)) {
        qInfo("A token on an address outside the region's web site is not used");
        co_return;
    }
    // Set before the first wait, so another completed load that carries a token returns at the
    // check above while this one is still running.
    page->_isProcessing = true;
    bool failed = false;
    try {
        const QString accessToken = GetAccessToken(QLatin1Char('#') + fragment);
        AppContext& context = page->_context;
        // Copied because the last step, after the navigation, needs the school without reading it
        // from the page.
        const SchoolLoginUri school = page->_schoolLoginUri;
        CancellationTokenSource source;
        const std::shared_ptr<OnlineUser> user =
            co_await context.GetLoginServices()->AutoLoginFromToken(source.Token(), accessToken);
        if (!user)
            throw InvalidOperationException(QStringLiteral("The service returned no user for the token"));
        const QString userName = user->Username();
        co_await App::NotifyUserLoggedIn(context.GetLocalStorageServices(userName));
        const bool firstTime = co_await LoginServices::IsUserLoggedInFirstTimeInApp(userName);
        if (!page)
            co_return;
        if (Frame* frame = page->GetFrame()) {
            frame->Navigate(QString::fromLatin1(firstTime ? LoginPage::TUTORIAL_PAGE : App::MAIN_PAGE));
            if (firstTime)
                co_await LoginServices::RegisterUserLoggedInFirstTimeInApp(userName);
            // Cleared after the navigation, so an entry the navigation itself adds goes as well.
            frame->ClearBackStack();
        }
        context.GetAnalyticsServices()->LogLoginEvent(user, true, school);
    } catch (const std::exception& error) {
        qInfo("Signing in with the single-sign-on token failed: %s", error.what());
        // A catch block cannot contain co_await, so the failure is only noted here and the dialog
        // is shown after it.
        failed = true;
    }
    // The page stays; with _isProcessing set, no later token is taken on this visit.
    if (failed && page)
        co_await FailureDialogs::ShowFailure(LOAD_FAILURE);
}

QCoro::Task<void> SSOPage::BrokerFallbackAsync(QUrl failedUri, WebErrorStatus status)
{
    return RunBrokerFallback(QPointer<SSOPage>(this), std::move(failedUri), status);
}

QCoro::Task<void> SSOPage::RunBrokerFallback(QPointer<SSOPage> page, QUrl failedUri, WebErrorStatus status)
{
    bool failed = false;
    try {
        const QString site = page->SiteAddress();
        const QString loginUrl = page->_schoolLoginUri.LoginUrl;
        const QUrl start = CreateMobileSSOUrl(site, loginUrl);
        QUrl end(QStringLiteral("%1/sso-login-mobile?loginurl=%2#").arg(site, loginUrl), QUrl::TolerantMode);
        end.setScheme(QStringLiteral("http"));
        end.setPort(-1);
        const WebAuthenticationResult result = co_await WebAuthenticationBroker::AuthenticateAsync(start, end);
        if (!page)
            co_return;
        switch (result.ResponseStatus) {
        case WebAuthenticationStatus::Success: {
            const QUrl answer(result.ResponseData);
            // An answer without a token ends the attempt quietly. One with a token meets the same
            // address check and once-per-page rule as the web view's.
            if (answer.fragment(QUrl::FullyEncoded).contains(QLatin1String(ACCESS_TOKEN)))
                co_await page->ProcessSSO(answer);
            break;
        }
        case WebAuthenticationStatus::ErrorHttp: {
            // The view shows a built-in page first, then the dialog names the address and status
            // of the web view's failure, not the broker's.
            page->_webviewSSOBrowser.Navigate(QUrl(QString::fromLatin1(NAVIGATION_FAILED_PAGE)));
            MessageDialog dialog(QStringLiteral("Failed to navigate to: ") + failedUri.toString() +
                                 QStringLiteral(", with error code: ") + WebErrors::Name(status));
            co_await dialog.ShowAsync();
            break;
        }
        case WebAuthenticationStatus::UserCancel:
            if (Frame* frame = page->GetFrame(); frame && frame->CanGoBack())
                frame->GoBack();
            break;
        }
    } catch (const std::exception& error) {
        qInfo("The single-sign-on broker failed: %s", error.what());
        failed = true;
    }
    if (failed && page)
        co_await FailureDialogs::ShowFailure(LOAD_FAILURE);
}

#include "pages/LoginPage.h"

#include "components/dialogs/AutoLoginContentDialog.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/CancellationTokenSource2.h"
#include "core/Config.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "foundation/JsonMapper.h"
#include "pages/GuestAccountLoginDialog.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/SystemUsers.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Launcher.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/WindowHost.h"
#include "services/AnalyticsServices.h"
#include "services/LoginServices.h"
#include "services/UserServices.h"

#include <QUrl>

const QString LoginPage::NOT_USING_SSO = QStringLiteral("My school is not using Single Sign On");

namespace {

const QString NETWORK_PROBLEM = QStringLiteral("Please check your network connection");

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

LoginPage::LoginPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context),
      _ssoLoginUris(std::make_unique<ObservableCollection<SchoolLoginUri>>()),
      _guestSupportedSchools(std::make_unique<ObservableCollection<RequestIPSchool>>()),
      _visualstateLoginTypes(QStringLiteral("visualstateLoginTypes"),
                             {Latin(NORMAL_LOGIN_STATE), Latin(SSO_LOGIN_STATE), Latin(FORGOT_PASSWORD_STATE)}, this),
      _visualstateInputState(QStringLiteral("visualstateInputState"),
                             {Latin(INPUTS_DISABLED_STATE), Latin(INPUTS_ENABLED_STATE)}, this)
{
    _contentdialogGuestAccountLogin = new ::GuestAccountLoginDialog(this);
    // LoginMode follows every change of the login-type states, the page's own included.
    connect(&_visualstateLoginTypes, &VisualStateGroup::StateChanged, this, [this] {
        const QString state = _visualstateLoginTypes.CurrentState();
        if (state == Latin(NORMAL_LOGIN_STATE))
            SetLoginMode(Mode::NormalLogin);
        else if (state == Latin(SSO_LOGIN_STATE))
            SetLoginMode(Mode::SsoLogin);
        else if (state == Latin(FORGOT_PASSWORD_STATE))
            SetLoginMode(Mode::ForgotPassword);
        emit LoginTypeStateChanged();
    });
    connect(&_visualstateInputState, &VisualStateGroup::StateChanged, this, &LoginPage::InputsEnabledChanged);
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
}

LoginPage::~LoginPage()
{
    if (_contentdialogGuestAccountLogin)
        _contentdialogGuestAccountLogin->Hide();
}

QString LoginPage::Title() const
{
    return PackageInfo::DisplayName();
}

QStringList LoginPage::SSOSchoolNames() const
{
    QStringList names;
    for (const SchoolLoginUri& entry : *_ssoLoginUris)
        names.append(entry.SchoolName);
    return names;
}

QStringList LoginPage::GuestSchoolNames() const
{
    QStringList names;
    for (const RequestIPSchool& school : *_guestSupportedSchools)
        names.append(school.schoolName);
    return names;
}

void LoginPage::SetUsername(const QString& username)
{
    _username = username;
    emit UsernameChanged();
}

void LoginPage::SetPassword(const QString& password)
{
    _password = password;
    emit PasswordChanged();
}

bool LoginPage::InputsEnabled() const
{
    return _visualstateInputState.CurrentState() != Latin(INPUTS_DISABLED_STATE);
}

bool LoginPage::IsSettingsAvailable() const
{
    return PageRegistry::Find(Latin(SETTINGS_PAGE)) != nullptr;
}

void LoginPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    if (WindowHost* window = WindowHost::Current())
        _keyUpToken = window->KeyUp.Subscribe(this, [this](WindowHost*, KeyEventArgs& key) { CoreWindow_KeyUp(key); });
}

void LoginPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    _isLeft = true;
    if (WindowHost* window = WindowHost::Current())
        window->KeyUp.Unsubscribe(_keyUpToken);
    _keyUpToken = 0;
}

bool LoginPage::IsActive(const QPointer<LoginPage>& page)
{
    return page && !page->_isLeft;
}

void LoginPage::GoToLoginState(const char* state)
{
    _visualstateLoginTypes.GoToState(Latin(state), false);
}

void LoginPage::GoToInputState(const char* state)
{
    _visualstateInputState.GoToState(Latin(state), false);
}

void LoginPage::SetSSOLoginUris(const QList<SchoolLoginUri>& entries)
{
    _ssoLoginUris = std::make_unique<ObservableCollection<SchoolLoginUri>>();
    for (const SchoolLoginUri& entry : entries)
        _ssoLoginUris->Add(entry);
    emit SSOLoginUrisChanged();
}

void LoginPage::SetGuestSupportedSchools(const QList<RequestIPSchool>& schools)
{
    _guestSupportedSchools = std::make_unique<ObservableCollection<RequestIPSchool>>();
    for (const RequestIPSchool& school : schools)
        _guestSupportedSchools->Add(school);
    emit GuestSupportedSchoolsChanged();
}

void LoginPage::SetGuestSignIn(bool enabled, int selectedIndex)
{
    _isGuestSignInEnabled = enabled;
    _selectedGuestSchoolIndex = selectedIndex;
    emit IsGuestSignInEnabledChanged();
}

// No phone status bar here: the background look-ups always show progressBarBusy.
void LoginPage::BeginBackgroundBusy()
{
    SetNonBlockingBusy(true);
}

void LoginPage::EndBackgroundBusy()
{
    SetNonBlockingBusy(false);
}

// ---- Opening -------------------------------------------------------------------------------

void LoginPage::gridMainContent_Loaded()
{
    GoToInputState(INPUTS_ENABLED_STATE);
    GoToLoginState(NORMAL_LOGIN_STATE);
}

void LoginPage::textboxUsername_Loaded()
{
    if (_context.AppSettings().RememberCredentials())
        SetUsername(_context.AppSettings().EmailAddress());
}

void LoginPage::passwordboxPassword_Loaded()
{
    if (_context.AppSettings().RememberCredentials())
        SetPassword(_context.AppSettings().Password());
}

void LoginPage::contentdialogAutoLogin_Loaded()
{
    Tasks::RunDetached(AutoLoginThenGuestCheckAsync(), QStringLiteral("the automatic sign-in check"));
}

QString LoginPage::AutoLoginDisplayName(const QString& displayName, const QString& firstName,
                                        const QString& lastName)
{
    if (!displayName.isEmpty())
        return displayName;
    if (!firstName.isEmpty())
        return firstName + QLatin1Char(' ') + lastName;
    return QStringLiteral("current user");
}

QCoro::Task<void> LoginPage::AutoLoginThenGuestCheckAsync()
{
    return RunAutoLoginThenGuestCheck(QPointer<LoginPage>(this));
}

void LoginPage::UseAutoLoginContentDialog()
{
    SetAutoLoginPrompt([page = QPointer<LoginPage>(this)](QString name, QString principalName) {
        return ShowAutoLoginContentDialog(page, std::move(name), std::move(principalName));
    });
}

QCoro::Task<std::optional<SchoolLoginUri>> LoginPage::ShowAutoLoginContentDialog(QPointer<LoginPage> page, QString name,
                                                                                QString principalName)
{
    if (!page)
        co_return std::nullopt;
    QPointer<AutoLoginContentDialog> dialog = new AutoLoginContentDialog(page->_context, page);
    const std::optional<SchoolLoginUri> entry = co_await dialog->ShowAsync(std::move(name), std::move(principalName));
    if (dialog)
        dialog->deleteLater();
    co_return entry;
}

QCoro::Task<void> LoginPage::RunAutoLoginThenGuestCheck(QPointer<LoginPage> page)
{
    const SystemUsers& users = SystemUsers::Current();
    if (UtilityFuncs::IsDomainJoined([&users] { return users.LocalDomainName(); }) && page &&
        page->_autoLoginPrompt) {
        try {
            const QList<SystemUser> found = users.FindAll();
            if (!found.isEmpty()) {
                const SystemUser& user = found.first();
                const QString principalName = user.PrincipalName;
                if (!principalName.isEmpty() && UtilityFuncs::IsLikelyAnEmailAddress(principalName)) {
                    const QString name = AutoLoginDisplayName(user.DisplayName, user.FirstName, user.LastName);
                    const AutoLoginPrompt prompt = page->_autoLoginPrompt;
                    const std::optional<SchoolLoginUri> entry = co_await prompt(name, principalName);
                    if (entry && entry->HasSignOnAddress()) {
                        if (IsActive(page))
                            page->OpenSSOPage(*entry, principalName);
                        co_return;
                    }
                }
            }
        } catch (const std::exception& error) {
            qInfo("The automatic sign-in check failed: %s", error.what());
        }
    }
    if (IsActive(page))
        co_await RunGuestCheck(page);
}

QCoro::Task<void> LoginPage::GuestCheckAsync()
{
    return RunGuestCheck(QPointer<LoginPage>(this));
}

QCoro::Task<void> LoginPage::RunGuestCheck(QPointer<LoginPage> page)
{
    if (!page)
        co_return;
    page->BeginBackgroundBusy();
    try {
        CancellationTokenSource source;
        const std::shared_ptr<LoginServices> login = page->_context.GetLoginServices();
        const OnlineApis::LoginApis apis = login->GetLoginApis();
        const std::optional<QList<RequestIPSchool>> answer = co_await apis.GetSchoolsFromRequestIP(source.Token());
        const QList<RequestIPSchool> schools = answer.value_or(QList<RequestIPSchool>());
        // The guest dialog never opens over a page shown since.
        if (!schools.isEmpty() && IsActive(page)) {
            page->SetGuestSupportedSchools(schools);
            page->SetGuestSignIn(schools.size() == 1, -1);
            co_await ShowGuestDialog(page);
        }
    } catch (const std::exception& error) {
        qInfo("The guest account check failed: %s", error.what());
    }
    if (page)
        page->EndBackgroundBusy();
}

QCoro::Task<void> LoginPage::ShowGuestDialog(QPointer<LoginPage> page)
{
    QPointer<ContentDialog> dialog = page->_contentdialogGuestAccountLogin;
    if (dialog && !dialog->IsOpen())
        co_await dialog->ShowAsync();
}

// ---- Single sign-on detection --------------------------------------------------------------

void LoginPage::textboxUsername_LostFocus()
{
    Tasks::RunDetached(UsernameLostFocusAsync(), QStringLiteral("the single-sign-on look-up"));
}

QCoro::Task<void> LoginPage::UsernameLostFocusAsync()
{
    return RunUsernameLostFocus(QPointer<LoginPage>(this));
}

QCoro::Task<void> LoginPage::RunUsernameLostFocus(QPointer<LoginPage> page)
{
    if (page->_ignoreUsernameLostFocus) {
        page->_ignoreUsernameLostFocus = false;
        co_return;
    }
    if (!page->_errorText.isEmpty())
        page->SetErrorText(QString());
    if (page->_username.isEmpty() || page->_loginMode == Mode::ForgotPassword)
        co_return;
    page->BeginBackgroundBusy();
    const QString userName = page->_username;
    std::shared_ptr<CancellationTokenSource2> source;
    CancellationToken token;
    try {
        if (std::shared_ptr<CancellationTokenSource2> previous = std::exchange(page->_cancelTokenSource, nullptr))
            co_await previous->CancelWaitAndDispose();
        if (!page)
            co_return;
        source = std::make_shared<CancellationTokenSource2>();
        page->_cancelTokenSource = source;
        token = source->Token();
        const std::shared_ptr<LoginServices> login = page->_context.GetLoginServices();
        const std::optional<QList<SchoolLoginUri>> answer =
            co_await source->AttachTask(login->GetSchoolLoginUrisByUsername(token, userName));
        const QList<SchoolLoginUri> entries = answer.value_or(QList<SchoolLoginUri>());
        // A look-up that ends after the page was left, or after a newer one, changes nothing.
        if (IsActive(page) && !token.IsCancellationRequested()) {
            if (entries.isEmpty()) {
                if (page->_loginMode != Mode::NormalLogin)
                    page->GoToLoginState(NORMAL_LOGIN_STATE);
            } else if (entries.size() > 1) {
                QList<SchoolLoginUri> offered = entries;
                SchoolLoginUri notUsing;
                notUsing.SchoolName = NOT_USING_SSO;
                notUsing.LoginUrl = QStringLiteral("");
                offered.append(notUsing);
                page->SetSSOLoginUris(offered);
                page->GoToLoginState(SSO_LOGIN_STATE);
            } else if (!entries.first().LoginUrl.isEmpty()) {
                page->OpenSSOPage(entries.first(), userName);
            } else {
                page->GoToLoginState(NORMAL_LOGIN_STATE);
                page->SetSSOLoginUris({});
                page->_ignoreUsernameLostFocus = true;
            }
        }
    } catch (const std::exception& error) {
        const bool cancelled = IsCallerCancellation(error, {token});
        if (!cancelled && IsActive(page) && page->_loginMode != Mode::NormalLogin)
            page->GoToLoginState(NORMAL_LOGIN_STATE);
        if (!cancelled)
            qInfo("The single-sign-on look-up failed: %s", error.what());
    }
    if (page)
        page->EndBackgroundBusy();
}

void LoginPage::textboxUsername_GotFocus()
{
    Tasks::RunDetached(UsernameGotFocusAsync(), QStringLiteral("cancelling the single-sign-on look-up"));
}

QCoro::Task<void> LoginPage::UsernameGotFocusAsync()
{
    return RunUsernameGotFocus(QPointer<LoginPage>(this));
}

QCoro::Task<void> LoginPage::RunUsernameGotFocus(QPointer<LoginPage> page)
{
    if (std::shared_ptr<CancellationTokenSource2> running = std::exchange(page->_cancelTokenSource, nullptr))
        co_await running->CancelWaitAndDispose();
}

void LoginPage::comboboxSchools_SelectionChanged(int index)
{
    if (index < 0 || index >= _ssoLoginUris->size())
        return;
    const SchoolLoginUri chosen = _ssoLoginUris->at(index);
    if (chosen.LoginUrl.isEmpty()) {
        GoToLoginState(NORMAL_LOGIN_STATE);
        SetSSOLoginUris({});
        _ignoreUsernameLostFocus = true;
        return;
    }
    OpenSSOPage(chosen, _username);
}

void LoginPage::OpenSSOPage(const SchoolLoginUri& entry, const QString& userName)
{
    if (Frame* frame = GetFrame())
        frame->Navigate(Latin(SSO_PAGE), QString::fromUtf8(JsonMapper::Serialize(entry)));
    _context.GetAnalyticsServices()->LogSSORedirectEvent(entry.LoginUrl, userName);
}

// ---- Signing in ----------------------------------------------------------------------------

void LoginPage::buttonSignin_Click()
{
    Tasks::RunDetached(SignInAsync(), QStringLiteral("signing in"));
}

QCoro::Task<void> LoginPage::SignInAsync()
{
    return RunSignIn(QPointer<LoginPage>(this));
}

QCoro::Task<void> LoginPage::CompleteSignIn(QPointer<LoginPage> page, bool neverTutorial)
{
    AppContext& context = page->_context;
    const std::optional<UserLoginDetail> cached = context.AppSettings().CachedUserLoginDetail();
    const std::shared_ptr<OnlineUser> user = cached ? cached->User : nullptr;
    if (!user)
        throw InvalidOperationException(QStringLiteral("State error: the sign-in record was not stored"));
    const QString userName = user->Username();
    co_await App::NotifyUserLoggedIn(context.GetLocalStorageServices(userName));
    const bool firstTime = !neverTutorial && co_await LoginServices::IsUserLoggedInFirstTimeInApp(userName);
    if (page) {
        if (Frame* frame = page->GetFrame())
            frame->Navigate(Latin(firstTime ? TUTORIAL_PAGE : App::MAIN_PAGE));
    }
    if (firstTime)
        co_await LoginServices::RegisterUserLoggedInFirstTimeInApp(userName);
    context.GetAnalyticsServices()->LogLoginEvent(user, false, std::nullopt);
}

QCoro::Task<void> LoginPage::RunSignIn(QPointer<LoginPage> page)
{
    if (!page->_errorText.isEmpty())
        page->SetErrorText(QString());
    if (page->_username.isEmpty()) {
        page->SetErrorText(QStringLiteral("Please enter your email address"));
        co_return;
    }
    if (page->_password.isEmpty() && page->_loginMode == Mode::NormalLogin) {
        page->SetErrorText(QStringLiteral("Please enter your password"));
        co_return;
    }
    bool success = true;
    page->SetBusyCount(page->_busyCount + 1);
    page->GoToInputState(INPUTS_DISABLED_STATE);
    const QString userName = page->_username;
    const QString password = page->_password;
    const Mode mode = page->_loginMode;
    CancellationTokenSource source;
    try {
        if (mode == Mode::NormalLogin) {
            const bool signedIn =
                co_await page->_context.GetLoginServices()->Login(source.Token(), userName, password);
            if (!page)
                co_return;
            if (signedIn) {
                co_await CompleteSignIn(page, false);
            } else {
                page->SetErrorText(QStringLiteral("Incorrect email address or password"));
                page->_context.GetAnalyticsServices()->LogLoginFailedEvent(userName);
            }
        } else if (mode == Mode::ForgotPassword) {
            co_await page->_context.GetUserServices()->ResetPassword(source.Token(), userName);
            if (page)
                page->GoToLoginState(NORMAL_LOGIN_STATE);
            MessageDialog dialog(QStringLiteral("Please check your email for instructions on how to reset your password."),
                                 QStringLiteral("Password Reset"));
            co_await dialog.ShowAsync();
        }
    } catch (const std::exception& error) {
        success = false;
        if (page && !IsCallerCancellation(error, {source.Token()})) {
            qInfo("Signing in failed: %s", error.what());
            page->SetErrorText(NETWORK_PROBLEM);
        }
    }
    if (!page)
        co_return;
    page->SetBusyCount(page->_busyCount - 1);
    page->GoToInputState(INPUTS_ENABLED_STATE);
    if (!success)
        page->GoToLoginState(NORMAL_LOGIN_STATE);
}

void LoginPage::hyperlinkbuttonForgotPassword_Click()
{
    GoToLoginState(_loginMode == Mode::ForgotPassword ? NORMAL_LOGIN_STATE : FORGOT_PASSWORD_STATE);
}

// ---- Guest sign-in -------------------------------------------------------------------------

void LoginPage::hyperlinkbuttonLoginAsGuest_Click()
{
    Tasks::RunDetached(ShowGuestDialog(QPointer<LoginPage>(this)), QStringLiteral("the guest dialog"));
}

void LoginPage::listboxSchools_SelectionChanged(int index)
{
    if (index >= 0 && index < _guestSupportedSchools->size())
        SetGuestSignIn(true, index);
}

void LoginPage::hyperlinkbuttonSignWithCredentials_Click()
{
    if (_contentdialogGuestAccountLogin)
        _contentdialogGuestAccountLogin->Hide();
}

void LoginPage::buttonOkSignMeInAsGuest_Click()
{
    Tasks::RunDetached(GuestSignInAsync(), QStringLiteral("signing in as a guest"));
}

QCoro::Task<void> LoginPage::GuestSignInAsync()
{
    return RunGuestSignIn(QPointer<LoginPage>(this));
}

QCoro::Task<void> LoginPage::RunGuestSignIn(QPointer<LoginPage> page)
{
    bool success = true;
    page->SetBusyCount(page->_busyCount + 1);
    if (page->_contentdialogGuestAccountLogin)
        page->_contentdialogGuestAccountLogin->Hide();
    page->GoToInputState(INPUTS_DISABLED_STATE);
    CancellationTokenSource source;
    try {
        const ObservableCollection<RequestIPSchool>& schools = *page->_guestSupportedSchools;
        const int index = schools.size() == 1 ? 0 : page->_selectedGuestSchoolIndex;
        if (index < 0 || index >= schools.size())
            throw InvalidOperationException(QStringLiteral("No guest school is chosen"));
        const QString subDomain = schools.at(index).subDomain;
        const bool signedIn = co_await page->_context.GetLoginServices()->LoginAsGuest(source.Token(), subDomain);
        if (!page)
            co_return;
        if (signedIn) {
            co_await CompleteSignIn(page, true);
        } else {
            page->SetErrorText(QStringLiteral("Error logging into guest account"));
            page->_context.GetAnalyticsServices()->LogLoginFailedEvent(subDomain);
        }
    } catch (const std::exception& error) {
        success = false;
        if (page && !IsCallerCancellation(error, {source.Token()})) {
            qInfo("The guest sign-in failed: %s", error.what());
            page->SetErrorText(NETWORK_PROBLEM);
        }
    }
    if (!page)
        co_return;
    page->SetBusyCount(page->_busyCount - 1);
    page->GoToInputState(INPUTS_ENABLED_STATE);
    if (!success)
        page->GoToLoginState(NORMAL_LOGIN_STATE);
}

// ---- Keyboard and the other buttons ---------------------------------------------------------

bool LoginPage::textboxUsername_KeyDown(int key)
{
    return key == Qt::Key_Space;
}

void LoginPage::textboxUsername_KeyUp(int key)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || _username.isEmpty())
        return;
    if (_loginMode == Mode::NormalLogin) {
        emit focusRequested(QStringLiteral("passwordboxPassword"));
    } else if (_loginMode == Mode::ForgotPassword) {
        emit focusRequested(QStringLiteral("buttonSignin"));
        buttonSignin_Click();
    }
}

void LoginPage::passwordboxPassword_KeyUp(int key)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || _password.isEmpty())
        return;
    emit focusRequested(QStringLiteral("buttonSignin"));
    buttonSignin_Click();
}

void LoginPage::CoreWindow_KeyUp(KeyEventArgs& e)
{
    if ((e.Key == Qt::Key_Return || e.Key == Qt::Key_Enter) && !_errorText.isEmpty())
        SetErrorText(QString());
}

void LoginPage::buttonSettings_Click()
{
    if (Frame* frame = GetFrame(); frame && IsSettingsAvailable())
        frame->Navigate(Latin(SETTINGS_PAGE));
}

void LoginPage::buttonSignUpForAFreeTrial_Click()
{
    const QString address = Config::FreeTrialUrls().value(_context.AppSettings().Region());
    if (address.isEmpty())
        return;
    Tasks::RunDetached(Launcher::Current().LaunchUriAsync(QUrl(address)), QStringLiteral("opening the free trial"));
}

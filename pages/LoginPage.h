#pragma once
// The sign-in page of the root frame, shown when no sign-in is cached and after a sign-out.
// Four ways in: e-mail address and password; the school's single sign-on, found from the
// e-mail address or offered by the automatic sign-in dialog on a domain-joined machine; the
// guest account of the school whose network the machine is on; and a password reset. It
// also opens the settings page (once that page exists) and the free-trial offer.
//
// The form's texts and focus live in the QML; the page holds the typed texts (`username`,
// `password`), the form's states and every handler. Handlers that wait run as detached
// coroutines holding the page by QPointer; their ...Async forms are what the click handlers
// run, and what tests await. A look-up that ends after the page was left changes nothing.
#include "foundation/ObservableCollection.h"
#include "platform/system/Cancellation.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/KeyEventArgs.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"
#include "platform/ui/VisualStateGroup.h"
#include "records/OnlineUser.h"
#include "records/RequestIPSchool.h"
#include "records/SchoolLoginUri.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppContext;
class CancellationTokenSource2;


class LoginPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")

public:
    enum class Mode
    {
        NormalLogin = 0,
        SsoLogin = 1,
        ForgotPassword = 2
    };
    Q_ENUM(Mode)

private:
    PEMBERLUX_PAGE_PROPERTY(int, BusyCount, _busyCount)
    PEMBERLUX_PAGE_PROPERTY(bool, NonBlockingBusy, _nonBlockingBusy)
    PEMBERLUX_PAGE_PROPERTY(QString, ErrorText, _errorText)
    PEMBERLUX_PAGE_PROPERTY(LoginPage::Mode, LoginMode, _loginMode)
    Q_PROPERTY(ObservableCollectionBase* SSOLoginUris READ SSOLoginUrisModel NOTIFY SSOLoginUrisChanged)
    Q_PROPERTY(ObservableCollectionBase* GuestSupportedSchools READ GuestSupportedSchoolsModel NOTIFY
                   GuestSupportedSchoolsChanged)
    // The names the combo box and the guest list show, in the lists' order.
    Q_PROPERTY(QStringList SSOSchoolNames READ SSOSchoolNames NOTIFY SSOLoginUrisChanged)
    Q_PROPERTY(QStringList GuestSchoolNames READ GuestSchoolNames NOTIFY GuestSupportedSchoolsChanged)
    // The typed e-mail address and password; the QML writes them as the user types.
    Q_PROPERTY(QString username READ Username WRITE SetUsername NOTIFY UsernameChanged)
    Q_PROPERTY(QString password READ Password WRITE SetPassword NOTIFY PasswordChanged)
    // The current states of visualstateLoginTypes and visualstateInputState.
    Q_PROPERTY(QString LoginTypeState READ LoginTypeState NOTIFY LoginTypeStateChanged)
    Q_PROPERTY(bool InputsEnabled READ InputsEnabled NOTIFY InputsEnabledChanged)
    // buttonOkSignMeInAsGuest's enabled state and listboxSchools' selection.
    Q_PROPERTY(bool IsGuestSignInEnabled READ IsGuestSignInEnabled NOTIFY IsGuestSignInEnabledChanged)
    Q_PROPERTY(int SelectedGuestSchoolIndex READ SelectedGuestSchoolIndex NOTIFY IsGuestSignInEnabledChanged)
    // buttonSettings shows only when the settings page can be opened.
    Q_PROPERTY(bool IsSettingsAvailable READ IsSettingsAvailable CONSTANT)
    Q_PROPERTY(ContentDialog* contentdialogGuestAccountLogin READ GuestAccountLoginDialog CONSTANT)
    // The application's name, the form's heading.
    Q_PROPERTY(QString Title READ Title CONSTANT)

public:
    static constexpr const char* NORMAL_LOGIN_STATE = "visualstateNormalLogin";
    static constexpr const char* SSO_LOGIN_STATE = "visualstateSSOLogin";
    static constexpr const char* FORGOT_PASSWORD_STATE = "visualstateForgotPassword";
    static constexpr const char* INPUTS_DISABLED_STATE = "visualstateInputsDisabled";
    static constexpr const char* INPUTS_ENABLED_STATE = "visualstateInputsEnabled";
    static constexpr const char* SETTINGS_PAGE = "SettingsPage";
    static constexpr const char* SSO_PAGE = "SSOPage";
    static constexpr const char* TUTORIAL_PAGE = "TutorialPage";
    static const QString NOT_USING_SSO;

    // The automatic sign-in dialog: shows the name and the principal name and completes with
    // the school entry chosen, or none. Without one the automatic check goes straight on to
    // the guest check.
    using AutoLoginPrompt =
        std::function<QCoro::Task<std::optional<SchoolLoginUri>>(QString name, QString principalName)>;

    explicit LoginPage(AppContext& context, QObject* parent = nullptr);
    ~LoginPage() override;

    void SetAutoLoginPrompt(AutoLoginPrompt prompt) { _autoLoginPrompt = std::move(prompt); }
    // The prompt of the application: the automatic sign-in dialog, made for each showing.
    void UseAutoLoginContentDialog();

    ObservableCollection<SchoolLoginUri>& SSOLoginUris() { return *_ssoLoginUris; }
    ObservableCollection<RequestIPSchool>& GuestSupportedSchools() { return *_guestSupportedSchools; }
    ObservableCollectionBase* SSOLoginUrisModel() const { return _ssoLoginUris.get(); }
    ObservableCollectionBase* GuestSupportedSchoolsModel() const { return _guestSupportedSchools.get(); }

    QStringList SSOSchoolNames() const;
    QStringList GuestSchoolNames() const;
    QString Username() const { return _username; }
    void SetUsername(const QString& username);
    QString Password() const { return _password; }
    void SetPassword(const QString& password);
    QString LoginTypeState() const { return _visualstateLoginTypes.CurrentState(); }
    bool InputsEnabled() const;
    bool IsGuestSignInEnabled() const { return _isGuestSignInEnabled; }
    int SelectedGuestSchoolIndex() const { return _selectedGuestSchoolIndex; }
    bool IsSettingsAvailable() const;
    QString Title() const;
    ContentDialog* GuestAccountLoginDialog() const { return _contentdialogGuestAccountLogin; }
    VisualStateGroup& visualstateLoginTypes() { return _visualstateLoginTypes; }
    VisualStateGroup& visualstateInputState() { return _visualstateInputState; }

    // Loaded handlers of the markup's elements.
    Q_INVOKABLE void gridMainContent_Loaded();
    Q_INVOKABLE void textboxUsername_Loaded();
    Q_INVOKABLE void passwordboxPassword_Loaded();
    Q_INVOKABLE void contentdialogAutoLogin_Loaded();

    Q_INVOKABLE void textboxUsername_GotFocus();
    Q_INVOKABLE void textboxUsername_LostFocus();
    // True when the key is taken (a space cannot be typed in an e-mail address).
    Q_INVOKABLE bool textboxUsername_KeyDown(int key);
    Q_INVOKABLE void textboxUsername_KeyUp(int key);
    Q_INVOKABLE void passwordboxPassword_KeyUp(int key);
    Q_INVOKABLE void comboboxSchools_SelectionChanged(int index);
    Q_INVOKABLE void buttonSignin_Click();
    Q_INVOKABLE void buttonSettings_Click();
    Q_INVOKABLE void buttonSignUpForAFreeTrial_Click();
    Q_INVOKABLE void hyperlinkbuttonForgotPassword_Click();
    Q_INVOKABLE void hyperlinkbuttonLoginAsGuest_Click();
    Q_INVOKABLE void listboxSchools_SelectionChanged(int index);
    Q_INVOKABLE void buttonOkSignMeInAsGuest_Click();
    Q_INVOKABLE void hyperlinkbuttonSignWithCredentials_Click();
    void CoreWindow_KeyUp(KeyEventArgs& e);

    QCoro::Task<void> AutoLoginThenGuestCheckAsync();
    QCoro::Task<void> GuestCheckAsync();
    QCoro::Task<void> UsernameLostFocusAsync();
    QCoro::Task<void> UsernameGotFocusAsync();
    QCoro::Task<void> SignInAsync();
    QCoro::Task<void> GuestSignInAsync();

    // The name the automatic sign-in dialog shows: the display name, else the first and last
    // name, else "current user".
    static QString AutoLoginDisplayName(const QString& displayName, const QString& firstName,
                                        const QString& lastName);

signals:
    void SSOLoginUrisChanged();
    void GuestSupportedSchoolsChanged();
    void UsernameChanged();
    void PasswordChanged();
    void LoginTypeStateChanged();
    void InputsEnabledChanged();
    void IsGuestSignInEnabledChanged();
    // The markup moves the focus: to the password box (keyboard) or to buttonSignin (pointer).
    void focusRequested(const QString& elementName);

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    // Whether a coroutine that resumes may still change the page.
    static bool IsActive(const QPointer<LoginPage>& page);
    void GoToLoginState(const char* state);
    void GoToInputState(const char* state);
    void SetSSOLoginUris(const QList<SchoolLoginUri>& entries);
    void SetGuestSupportedSchools(const QList<RequestIPSchool>& schools);
    void SetGuestSignIn(bool enabled, int selectedIndex);
    void BeginBackgroundBusy();
    void EndBackgroundBusy();
    // To SSOPage with the entry as JSON text, and the redirect event for `userName`.
    void OpenSSOPage(const SchoolLoginUri& entry, const QString& userName);
    // NotifyUserLoggedIn, then the tutorial on the user's first sign-in here (unless
    // `neverTutorial`) or the main page, then the sign-in event.
    static QCoro::Task<void> CompleteSignIn(QPointer<LoginPage> page, bool neverTutorial);

    static QCoro::Task<void> RunAutoLoginThenGuestCheck(QPointer<LoginPage> page);
    static QCoro::Task<std::optional<SchoolLoginUri>> ShowAutoLoginContentDialog(QPointer<LoginPage> page, QString name,
                                                                                 QString principalName);
    static QCoro::Task<void> RunGuestCheck(QPointer<LoginPage> page);
    static QCoro::Task<void> RunUsernameLostFocus(QPointer<LoginPage> page);
    static QCoro::Task<void> RunUsernameGotFocus(QPointer<LoginPage> page);
    static QCoro::Task<void> RunSignIn(QPointer<LoginPage> page);
    static QCoro::Task<void> RunGuestSignIn(QPointer<LoginPage> page);
    static QCoro::Task<void> ShowGuestDialog(QPointer<LoginPage> page);

    AppContext& _context;
    int _busyCount = 0;
    bool _nonBlockingBusy = false;
    QString _errorText = QStringLiteral("");
    Mode _loginMode = Mode::NormalLogin;
    std::unique_ptr<ObservableCollection<SchoolLoginUri>> _ssoLoginUris;
    std::unique_ptr<ObservableCollection<RequestIPSchool>> _guestSupportedSchools;
    QString _username;
    QString _password;
    bool _isGuestSignInEnabled = false;
    int _selectedGuestSchoolIndex = -1;
    VisualStateGroup _visualstateLoginTypes;
    VisualStateGroup _visualstateInputState;
    QPointer<ContentDialog> _contentdialogGuestAccountLogin;
    std::shared_ptr<CancellationTokenSource2> _cancelTokenSource;
    bool _ignoreUsernameLostFocus = false;
    // Set by OnNavigatedFrom: the page has been left (its QML loads before OnNavigatedTo).
    bool _isLeft = false;
    EventToken _keyUpToken = 0;
    AutoLoginPrompt _autoLoginPrompt;
};

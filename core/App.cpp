/*
 * Carries the application from start to sign-out: it installs the failure handlers, reads the
 * protected settings, shows the sign-in or main page and ends sessions. Process-wide state sits in
 * function-local statics behind accessors. OnLaunched goes through Launch, which lets one
 * LaunchSequence run at a time, and that sequence waits for LoadSettings before it reads the
 * cached sign-in. NotifyUserLoggedIn makes the session's cancellation source and SignOut cancels
 * it. SetProtectedStore has to be called before anything reaches State().
 */
#include "core/App.h"

#include "core/AppContext.h"
#include "core/Config.h"
#include "core/IAppServices.h"
#include "core/IShellPage.h"
#include "core/PushToastPopup.h"
#include "foundation/JsonMapper.h"
#include "core/Settings.h"
#include "platform/diagnostics/EventLog.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/diagnostics/StackTrace.h"
#include "platform/diagnostics/TelemetryClient.h"
#include "platform/push/PushNotificationChannelManager.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/KeychainProtectedStore.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/TitleBar.h"
#include "platform/ui/WindowHost.h"
#include "records/LocalVideo.h"
#include "records/UploadVideo.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The event log stands apart from the rest of the process state: the handlers of failures
// write to it, and they must work even when that state could not be made. Never destroyed.
EventLog& ProcessLog()
{
    static EventLog* const log = new EventLog(PackageInfo::DisplayName());
    return *log;
}

// What lives for the whole process, made together on first use, in this order. It is
// never destroyed: pages and services may still hold on to it while the process ends.
struct ProcessState
{
    explicit ProcessState(std::shared_ptr<IProtectedStore> store)
        : AppSettings(ApplicationData::Current().LocalSettings(), std::move(store)),
          UploadVideosList(std::make_shared<App::UploadVideosList>()),
          DownloadVideosList(std::make_shared<App::DownloadVideosList>()), Context(AppSettings)
    {
    }

    // Must stay above Context: members are constructed in the order of their declaration, and
    // Context is constructed from AppSettings.
    Settings AppSettings;
    std::shared_ptr<App::UploadVideosList> UploadVideosList;
    std::shared_ptr<App::DownloadVideosList> DownloadVideosList;
    // The service slots, all empty at first, building through the installed services.
    AppContext Context;
    // Null until a sign-in sets it. SignOut cancels the source but leaves it here, so a cancelled
    // one stays until the next sign-in replaces it.
    std::shared_ptr<CancellationTokenSource> CancelTokenSourceUserLoggedIn;
    // Null while no channel could be opened. Sign-out unsubscribes but keeps the channel, and the
    // next sign-in subscribes with it again.
    std::shared_ptr<PushNotificationChannel> PushNotificationsChannel;
};

// Null when no store was chosen; State() then takes the keychain store. It is read only while the
// state is being made.
std::shared_ptr<IProtectedStore>& ChosenStore()
{
    static std::shared_ptr<IProtectedStore> store;
    return store;
}

bool& StateMade()
{
    static bool made = false;
    return made;
}

ProcessState& State()
{
    static ProcessState* const state = [] {
        // Set before the constructor runs, so a store offered while the state is being built is
        // refused too.
        StateMade() = true;
        auto store = ChosenStore() ? ChosenStore() : std::make_shared<KeychainProtectedStore>();
        return new ProcessState(std::move(store));
    }();
    return *state;
}

std::unique_ptr<IAppServices>& InstalledFactories()
{
    static std::unique_ptr<IAppServices> services;
    return services;
}

// The QPointer turns null when the App is destroyed, which lets the message handler and Current()
// test for it.
QPointer<App>& CurrentApp()
{
    static QPointer<App> app;
    return app;
}

// The launch that came last: the next one waits for it to end.
std::shared_ptr<TaskHandle>& LastLaunch()
{
    static std::shared_ptr<TaskHandle> launch;
    return launch;
}

// The protected settings are read once per process; every launch waits for that read.
std::shared_ptr<TaskHandle>& SettingsLoad()
{
    static std::shared_ptr<TaskHandle> load;
    return load;
}

QtMessageHandler& PreviousMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

std::terminate_handler& PreviousTerminateHandler()
{
    static std::terminate_handler handler = nullptr;
    return handler;
}

// Gives the crash entries of all three failure paths one layout. A trace "a" and a message "b"
// make three lines: "StackTrace: ", "a" and "Exception message: b".
QString CrashText(const QString& stackTrace, const QString& message)
{
    return QStringLiteral("StackTrace: ") + QLatin1Char('\n') + stackTrace + QLatin1Char('\n') +
           QStringLiteral("Exception message: ") + message;
}

// The markup's own warnings (a binding that failed, a missing property) come from QML files.
bool IsBindingFailure(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtWarningMsg)
        return false;
    // The category may be null and then counts as empty, so that only the text decides. A warning
    // in the category "qt.qml.binding" matches by its prefix, and one in "default" matches if it
    // names a place such as "Main.qml:12".
    const QLatin1String category(context.category ? context.category : "");
    return category == QLatin1String("qml") || category == QLatin1String("js") ||
           category.startsWith(QLatin1String("qt.qml")) || message.contains(QLatin1String(".qml:"));
}

void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Without an App nothing is recorded here, and the message only goes on to the earlier handler
    // or to Qt's own output.
    if (App* app = CurrentApp()) {
        // Qt ends the process once the handler of a fatal message returns, so the crash entry must
        // be written now.
        if (type == QtFatalMsg)
            ProcessLog().WriteMessage(QString::fromLatin1(App::CRASH_EVENT),
                                      CrashText(StackTrace::Current(2), message));
        else if (IsBindingFailure(type, context, message))
            app->DebugSettings_BindingFailed(message);
    }
    if (QtMessageHandler previous = PreviousMessageHandler())
        previous(type, context, message);
    else
        qt_message_output(type, context, message);
}

// An exception that nothing caught, or a call of std::terminate: the stack is still the
// one that failed.
[[noreturn]] void TerminateHandler()
{
    // Null when std::terminate was called with no exception in flight; the entry then carries the
    // fixed text.
    const std::exception_ptr error = std::current_exception();
    const QString message =
        error ? DescribeException(error) : QStringLiteral("The program was ended by std::terminate.");
    try {
        ProcessLog().WriteMessage(QString::fromLatin1(App::CRASH_EVENT),
                                  CrashText(StackTrace::Current(2), message));
    } catch (...) {
        // Written straight to stderr, which needs neither the event log that just failed nor Qt's
        // message handling.
        std::fputs("Pemberlux: the crash could not be written to the event log\n", stderr);
    }
    // A terminate handler must not return.
    std::abort();
}

} // namespace

App::App(QObject* parent) : QObject(parent)
{
    // Comes before the handlers are installed, because MessageHandler finds the App through
    // CurrentApp().
    CurrentApp() = this;
    Tasks::SetUnhandledErrorHandler(
        [this](const QString& context, std::exception_ptr error) { App_UnhandledException(context, error); });
    // The earlier handlers are kept so that the destructor can put them back; MessageHandler also
    // passes every message on to its predecessor.
    PreviousTerminateHandler() = std::set_terminate(&TerminateHandler);
    PreviousMessageHandler() = qInstallMessageHandler(&MessageHandler);

    // Nothing is sent without an instrumentation key; the events wait on disk.
    TelemetryOptions options;
    options.InstrumentationKey = QString();
    options.CollectDeviceMetadata = true;
    options.CollectSession = true;
    // A null address leaves the endpoint that TelemetryOptions starts with. The test is for null,
    // so an empty string that is not null would still be taken.
    const QString telemetryAddress = Config::Endpoint(QString::fromLatin1(TELEMETRY_ENDPOINT));
    if (!telemetryAddress.isNull())
        options.EndpointAddress = QUrl(telemetryAddress);
    _telemetry = std::make_unique<TelemetryClient>(options);

    InitializeComponent();

    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The present state is read first so that the first change is compared with the real
        // state.
        _applicationState = application->applicationState();
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &App::OnApplicationStateChanged);
    }
    connect(this, &App::Suspending, this, &App::OnSuspending);
    connect(this, &App::Resuming, this, &App::OnResuming);

    // Started here so that the keyring's answer is on its way while the window comes up.
    Tasks::RunDetached(LoadSettings(), QStringLiteral("loading the protected settings"));
}

App::~App()
{
    // Only the App that CurrentApp() names undoes the process-wide setup.
    if (CurrentApp() == this) {
        Tasks::SetUnhandledErrorHandler({});
        std::set_terminate(PreviousTerminateHandler());
        // The earlier handler goes back into Qt before it is forgotten here; in the other order a
        // message in between would bypass it.
        qInstallMessageHandler(PreviousMessageHandler());
        PreviousMessageHandler() = nullptr;
        CurrentApp() = nullptr;
    }
}

App* App::Current()
{
    return CurrentApp();
}

void App::InitializeComponent()
{
    // A second call does nothing, so a resource that was changed after the first call is not
    // overwritten.
    if (_contentLoaded)
        return;
    _contentLoaded = true;
    ApplicationResources::Insert(QString::fromLatin1(ACTIVE_TITLE_BAR_BACKGROUND_COLOR),
                                 QColor(0x1f, 0x29, 0x33));
    ApplicationResources::Insert(QString::fromLatin1(ACTIVE_TITLE_BAR_FOREGROUND_COLOR), QColor(Qt::white));
    // Windows up to this wide get the pages' narrow layouts.
    ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), MIN_NARROW_WIDTH);
    // The notification list's background under the pointer and away from it.
    ApplicationResources::Insert(QStringLiteral("GunMetalBrush"), QColor(0x2a, 0x34, 0x3d));
    ApplicationResources::Insert(QStringLiteral("SmokeBrush"), QColor(0xf4, 0xf5, 0xf7));
}

// Reports only the crossing into or out of the suspended state. Active to Suspended emits
// Suspending, Suspended to Inactive emits Resuming, and Active to Inactive emits nothing. The new
// state is stored before the signal goes out.
void App::OnApplicationStateChanged(Qt::ApplicationState state)
{
    const Qt::ApplicationState previous = _applicationState;
    _applicationState = state;
    if (state == Qt::ApplicationSuspended && previous != Qt::ApplicationSuspended)
        emit Suspending();
    else if (previous == Qt::ApplicationSuspended && state != Qt::ApplicationSuspended)
        emit Resuming();
}

// Suspending and resuming change nothing of the application object itself; the pages that
// care subscribe to the signals.
void App::OnSuspending() {}

void App::OnResuming() {}

void App::DebugSettings_BindingFailed(const QString& message)
{
    // Qt's log already carries the message; a failed binding only leaves its target as it was.
    Q_UNUSED(message);
}

// Turns a failed navigation into an exception that names the page: by its class if the type is
// known, else by the name that was asked for.
void App::OnNavigationFailed(Frame* sender, NavigationFailedEventArgs& e)
{
    Q_UNUSED(sender);
    const QString typeName =
        e.SourcePageType ? QString::fromLatin1(e.SourcePageType->className()) : e.SourcePageTypeName;
    throw Exception(QStringLiteral("Failed to load Page ") + typeName);
}

// Never throws: a failure while reporting would be lost inside the task that failed, and
// the process would run on in the state that failed.
void App::App_UnhandledException(const QString& context, std::exception_ptr error)
{
    // Both strings live outside the try block because telemetry below still uses the trace; it is
    // empty if describing the error already failed.
    QString message;
    QString stackTrace;
    try {
        message = DescribeException(error);
        stackTrace = StackTrace::Current(2);
        qCritical("Unhandled error in %s: %s", qPrintable(context), qPrintable(message));
        Logger().WriteMessage(QString::fromLatin1(CRASH_EVENT), CrashText(stackTrace, message));
    } catch (...) {
        std::fputs("Pemberlux: the unhandled error could not be written to the event log\n", stderr);
    }
    // Kept apart from the log, so that a failure there does not stop telemetry from getting the
    // error.
    try {
        // The constructor installs this handler before it makes the telemetry client, so an early
        // error can find none.
        if (_telemetry)
            _telemetry->TrackException(error, stackTrace, {{QStringLiteral("context"), context}});
    } catch (...) {
        std::fputs("Pemberlux: the unhandled error could not be given to telemetry\n", stderr);
    }
    // Left unhandled: the process ends as the framework ends it after such an error.
    std::abort();
}

EventLog& App::Logger()
{
    return ProcessLog();
}

Settings& App::AppSettings()
{
    return State().AppSettings;
}

// Any earlier call that reaches State(), such as AppSettings() or Context(), makes this throw. A
// null store is accepted and means the keychain store.
void App::SetProtectedStore(std::shared_ptr<IProtectedStore> store)
{
    if (StateMade())
        throw InvalidOperationException(
            QStringLiteral("The protected store must be chosen before the settings are first used"));
    ChosenStore() = std::move(store);
}

// Takes ownership and destroys the factories installed before, so a pointer taken earlier from
// InstalledServices() must not be used afterwards.
void App::InstallServices(std::unique_ptr<IAppServices> services)
{
    InstalledFactories() = std::move(services);
}

// Null until InstallServices has been given something.
IAppServices* App::InstalledServices()
{
    return InstalledFactories().get();
}

IAppServices& App::Services()
{
    return Context().Services();
}

AppContext& App::Context()
{
    return State().Context;
}

std::shared_ptr<CancellationTokenSource> App::CancelTokenSourceUserLoggedIn()
{
    return State().CancelTokenSourceUserLoggedIn;
}

// The source being replaced is not cancelled here; whoever needs its work stopped has to cancel it
// first.
void App::SetCancelTokenSourceUserLoggedIn(std::shared_ptr<CancellationTokenSource> value)
{
    State().CancelTokenSourceUserLoggedIn = std::move(value);
}

std::shared_ptr<App::UploadVideosList> App::CurrentUser_UploadVideosList()
{
    return State().UploadVideosList;
}

// The list must not be null, because SignOut clears it without a test. The same holds for the
// download list.
void App::SetCurrentUser_UploadVideosList(std::shared_ptr<UploadVideosList> value)
{
    State().UploadVideosList = std::move(value);
}

std::shared_ptr<App::DownloadVideosList> App::CurrentUser_DownloadVideosList()
{
    return State().DownloadVideosList;
}

void App::SetCurrentUser_DownloadVideosList(std::shared_ptr<DownloadVideosList> value)
{
    State().DownloadVideosList = std::move(value);
}

std::shared_ptr<PushNotificationChannel> App::PushNotificationsChannel()
{
    return State().PushNotificationsChannel;
}

void App::SetPushNotificationsChannel(std::shared_ptr<PushNotificationChannel> value)
{
    // Attached while value still holds the channel, since the move below empties it. A null value
    // skips this and clears the stored channel.
    if (value)
        PushToastPopup::Attach(*value);
    State().PushNotificationsChannel = std::move(value);
}

// The accessors of the process's service slots.
#define PEMBERLUX_APP_ACCESSOR(Type, Accessor, Slot, Lifetime, ...)                                          \
    std::shared_ptr<Type> App::Accessor(PEMBERLUX_SERVICE_PARAMETERS(__VA_ARGS__))                           \
    {                                                                                                        \
        return Context().Accessor(PEMBERLUX_SERVICE_ARGUMENTS(__VA_ARGS__));                                 \
    }
// Each entry of the list becomes one App method that forwards to the method of the same name on
// Context(). Slot and Lifetime are not used in this expansion.
PEMBERLUX_APP_SERVICES(PEMBERLUX_APP_ACCESSOR)
#undef PEMBERLUX_APP_ACCESSOR

void App::ReleaseServiceInstances()
{
    Context().ReleaseServiceInstances();
}

// Drops the instances that Context() holds; a caller that kept a shared_ptr goes on with the
// instance it has.
void App::NotifyRegionChanged()
{
    ReleaseServiceInstances();
}

// The frame is made without a parent, so the caller has to hand it on; both callers here give it
// to WindowHost::SetContent.
Frame* App::CreateRootFrame()
{
    auto* frame = new Frame();
    frame->SetBackground(QColor(Qt::white));
    frame->SetCacheSize(ROOT_FRAME_CACHE_SIZE);
    return frame;
}

namespace {
QCoro::Task<void> LoadOnce(std::shared_ptr<TaskHandle> handle)
{
    // Without a keyring the protected values read as absent; whatever else fails still ends
    // the handle, so that no launch waits for it for ever.
    try {
        co_await App::AppSettings().LoadProtectedAsync();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The handle ends with the error before the rethrow, so waiting launches wake up with it,
        // while the rethrow ends this detached task as failed.
        handle->Finish(Tasks::StatusOf(error), error);
        throw;
    }
    handle->Finish(TaskStatus::RanToCompletion);
}

bool& SettingsFailureTold()
{
    static bool told = false;
    return told;
}

QCoro::Task<void> ShowMessage(QString title, QString content)
{
    // The dialog is owned by the coroutine and lives until it has closed. The texts are taken by
    // value because the caller has returned by then.
    auto dialog = std::make_unique<MessageDialog>(content, title);
    try {
        co_await dialog->ShowAsync();
    } catch (...) {
        qWarning("The message \"%s\" could not be shown: %s", qPrintable(title),
                 qPrintable(DescribeException(std::current_exception())));
    }
}

// Once per process, after the first page is in: the user's settings were not read.
void TellOfUnreadableSettings()
{
    if (SettingsFailureTold())
        return;
    const LocalSettings& container = ApplicationData::Current().LocalSettings();
    const std::optional<LocalSettings::LoadFailure>& failure = container.LoadFailed();
    if (!failure)
        return;
    // Set before the dialog is shown, so a launch that comes while it is still open does not open
    // a second one.
    SettingsFailureTold() = true;
    const QString content =
        failure->KeptAs.isEmpty()
            ? QStringLiteral(
                  "Pemberlux could not read its settings file %1, nor move it aside. It starts with "
                  "its default settings, and the changes you make now are kept only until "
                  "Pemberlux closes.")
                  .arg(QDir::toNativeSeparators(container.FilePath()))
            : QStringLiteral("Pemberlux could not read its settings, so it starts with its default settings. "
                             "The old settings file was kept as %1.")
                  .arg(QDir::toNativeSeparators(failure->KeptAs));
    Tasks::RunDetached(ShowMessage(QStringLiteral("Your settings could not be read"), content),
                       QStringLiteral("telling of unreadable settings"));
}
} // namespace

// The first caller starts the read and later ones share its handle: the call in the constructor
// starts it, and the launch then waits for the same read.
QCoro::Task<void> App::LoadSettings()
{
    if (!SettingsLoad()) {
        SettingsLoad() = std::make_shared<TaskHandle>();
        Tasks::RunDetached(LoadOnce(SettingsLoad()), QStringLiteral("loading the protected settings"));
    }
    const std::shared_ptr<TaskHandle> load = SettingsLoad();
    // The test is needed because a finished handle does not signal again; waiting for Finished
    // after the fact would never end.
    if (!load->IsCompleted())
        co_await qCoro(load.get(), &TaskHandle::Finished);
    // A failed read is not tried again: every later caller gets the same error from the kept
    // handle.
    if (load->Error())
        std::rethrow_exception(load->Error());
}

// Passes a QPointer instead of this, because the launch waits several times and the App may be
// destroyed meanwhile.
QCoro::Task<void> App::OnLaunched(LaunchActivatedEventArgs e)
{
    return Launch(QPointer<App>(this), std::move(e));
}

QCoro::Task<void> App::Launch(QPointer<App> app, LaunchActivatedEventArgs e)
{
    // A second launch (a notification clicked, a second start of the program) that comes
    // while the first still refreshes the sign-in would otherwise fill the same empty root
    // frame a second time.
    const std::shared_ptr<TaskHandle> previous = LastLaunch();
    const auto mine = std::make_shared<TaskHandle>();
    // Put in place before the wait below, so launches form a chain: with A, B and C, B waits for A
    // and C waits for B.
    LastLaunch() = mine;
    if (previous && !previous->IsCompleted())
        co_await qCoro(previous.get(), &TaskHandle::Finished);

    // The failure is held back until the window is activated and the handle is finished. Thrown at
    // once, it would leave the next launch waiting for ever.
    std::exception_ptr failure;
    try {
        co_await LaunchSequence(app, std::move(e));
    } catch (...) {
        failure = std::current_exception();
    }
    if (WindowHost* window = WindowHost::Current())
        window->Activate();
    mine->Finish(failure ? Tasks::StatusOf(failure) : TaskStatus::RanToCompletion, failure);
    if (failure)
        std::rethrow_exception(failure);
}

namespace {
// Step 2 of the launch; any failure leaves the application without a channel.
QCoro::Task<std::shared_ptr<PushNotificationChannel>> OpenPushNotificationChannel()
{
    // QCoro starts a task when it is called, so the request runs up to its first wait before the
    // caller goes on.
    try {
        co_return co_await PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(
            QUrl(Config::Endpoint(QString::fromLatin1(App::PUSH_RELAY_ENDPOINT))));
    } catch (const std::exception& error) {
        qInfo("No push-notification channel: %s", error.what());
    }
    co_return std::shared_ptr<PushNotificationChannel>();
}
} // namespace

QCoro::Task<void> App::LaunchSequence(QPointer<App> app, LaunchActivatedEventArgs e)
{
    // The relay is reached while the protected settings are still being read.
    QCoro::Task<std::shared_ptr<PushNotificationChannel>> opening = OpenPushNotificationChannel();
    // Has to finish before the cached sign-in is read further down.
    co_await LoadSettings();

    // Window and frame are held weakly, since either may be destroyed during one of the waits that
    // follow.
    QPointer<WindowHost> window = WindowHost::Current();
    QPointer<Frame> rootFrame = window ? window->Content() : nullptr;
    const QString arguments = e.Arguments;
    ActivationKind kind = e.Kind;
    // A launch that brings text is treated as a clicked notification: "{...}" changes the kind,
    // while an empty or blank argument leaves it at Launch.
    if (!arguments.trimmed().isEmpty() && kind == ActivationKind::Launch)
        kind = ActivationKind::ToastNotification;

    // Awaited before the sign-in part, because NotifyUserLoggedIn subscribes only if the channel
    // is already stored. An empty result leaves the channel of an earlier launch in place.
    if (auto channel = co_await std::move(opening))
        SetPushNotificationsChannel(std::move(channel));

    if (window) {
        if (TitleBar* titleBar = window->GetTitleBar()) {
            const QColor background =
                ApplicationResources::Lookup(QString::fromLatin1(ACTIVE_TITLE_BAR_BACKGROUND_COLOR))
                    .value<QColor>();
            const QColor foreground =
                ApplicationResources::Lookup(QString::fromLatin1(ACTIVE_TITLE_BAR_FOREGROUND_COLOR))
                    .value<QColor>();
            titleBar->SetBackgroundColor(background);
            titleBar->SetButtonBackgroundColor(background);
            titleBar->SetButtonForegroundColor(foreground);
            titleBar->SetForegroundColor(foreground);
        }
    }

    // Skipped for a notification launch. On a plain start it ends before a page is navigated to.
    if (kind == ActivationKind::Launch)
        co_await Services().ReattachAllDownloadsForAllUsers();

    if (!rootFrame) {
        if (!window)
            throw InvalidOperationException(QStringLiteral("There is no window to show the application in"));
        Frame* frame = CreateRootFrame();
        if (app) {
            App* self = app;
            frame->NavigationFailed.Subscribe(self, [self](Frame* sender, NavigationFailedEventArgs& args) {
                self->OnNavigationFailed(sender, args);
            });
        }
        window->SetContent(frame);
        rootFrame = frame;
    }

    // An empty frame gets its first page: the sign-in page without a cached record, a sign-out for
    // an incomplete one, otherwise a refresh and then the main page. A frame that already shows
    // the shell is only handed the notification.
    if (!rootFrame->Content()) {
        const std::optional<UserLoginDetail> cached = AppSettings().CachedUserLoginDetail();
        if (!cached) {
            rootFrame->Navigate(QString::fromLatin1(LOGIN_PAGE), QVariant(arguments));
        } else if (!cached->User || !cached->LoginToken) {
            // A record without its user or token can never be refreshed or shown.
            co_await SignOut(false);
        } else {
            const std::shared_ptr<LocalStorageServices> storage =
                GetLocalStorageServices(cached->User->Username());
            // C++ does not allow co_await inside a catch block, so the refusal is noted here and
            // the sign-out follows after the try.
            bool refused = false;
            try {
                CancellationTokenSource source;
                const std::shared_ptr<OnlineUser> user = co_await Services().GetCurrentUser(
                    GetUserServices(), source.Token(), cached->LoginToken->access_token);
                source.Dispose();
                // An answer without a user keeps the record as it was, like any other failure.
                if (user) {
                    // Only the user is new; the login token is carried over from the stored
                    // record.
                    UserLoginDetail refreshed;
                    refreshed.User = user;
                    refreshed.LoginToken = cached->LoginToken;
                    AppSettings().SetCachedUserLoginDetail(refreshed);
                }
            } catch (const UnauthorizedAccessException&) {
                refused = true;
            } catch (const std::exception& error) {
                // Offline start: the stored record stays exactly as it was.
                qInfo("The signed-in user could not be refreshed: %s", error.what());
            }
            if (refused) {
                co_await SignOut(false);
            } else {
                // Comes before the navigation, so the main page opens with this session's
                // cancellation source in place. The frame is tested again because it may have gone
                // during the wait.
                co_await NotifyUserLoggedIn(storage);
                if (rootFrame)
                    rootFrame->Navigate(QString::fromLatin1(MAIN_PAGE), QVariant(arguments));
            }
        }
    } else if (auto* shell = dynamic_cast<IShellPage*>(rootFrame->Content())) {
        // The argument may be empty or any other text; if it cannot be read as a notification,
        // that is logged and the launch goes on.
        try {
            auto notification =
                JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(arguments.toUtf8());
            if (notification)
                shell->PushNotification_Click(std::move(notification));
        } catch (const std::exception& error) {
            qInfo("The launch argument is not a notification: %s", error.what());
        }
    }

    if (window)
        window->SetPreferredMinSize(PREFERRED_MIN_SIZE);
    TellOfUnreadableSettings();
}

QCoro::Task<void> App::NotifyUserLoggedIn(std::shared_ptr<LocalStorageServices> localstorageservices)
{
    Q_UNUSED(localstorageservices);
    const auto source = std::make_shared<CancellationTokenSource>();
    // Stored before the subscription is awaited, so that a sign-out during the wait can cancel it
    // through this source.
    SetCancelTokenSourceUserLoggedIn(source);
    const std::shared_ptr<PushNotificationChannel> channel = PushNotificationsChannel();
    if (channel && AppSettings().EnablePushNotifications()) {
        // A failed subscription is only logged and does not stop the sign-in.
        try {
            co_await Services().AppSubscribe(GetPushNotificationServices(), source->Token(), channel->Uri());
        } catch (const std::exception& error) {
            qInfo("Push notifications could not be subscribed: %s", error.what());
        }
    }
}

QCoro::Task<void> App::NotifyUserLoggedOut()
{
    return SignOut(true);
}

// The launch that signs a refused user out activates the window itself, once, at its end.
QCoro::Task<void> App::SignOut(bool activate)
{
    CurrentUser_DownloadVideosList()->Clear();

    const std::shared_ptr<UploadVideosList> uploads = CurrentUser_UploadVideosList();
    // A copy of the list, so the loop stays valid if cancelling an upload changes the original.
    const QList<std::shared_ptr<UploadVideo>> items = uploads->Items();
    for (const auto& item : items) {
        if (!item || !item->IsBeingUploaded())
            continue;
        // Uploads without a source, or with one already disposed, are passed over; the rest are
        // cancelled before the list forgets them.
        if (const std::shared_ptr<CancellationTokenSource> source = item->CancelTokenSource();
            source && !source->IsDisposed()) {
            source->Cancel();
            source->Dispose();
        }
    }
    uploads->Clear();

    // Must come before the session source is cancelled and the services are released, because the
    // request needs both the token and the service.
    if (const std::shared_ptr<PushNotificationChannel> channel = PushNotificationsChannel()) {
        try {
            const auto services = GetPushNotificationServices();
            const auto source = CancelTokenSourceUserLoggedIn();
            // Without a session source there is no token for the request, so it is not sent.
            if (!source)
                throw NullReferenceException();
            co_await Services().AppUnsubscribe(services, source->Token(), channel->Uri());
        } catch (const std::exception& error) {
            qInfo("Push notifications could not be unsubscribed: %s", error.what());
        }
    }

    if (const auto source = CancelTokenSourceUserLoggedIn(); source && !source->IsDisposed())
        source->Cancel();

    // The next user then gets newly built services and not the instances made during this session.
    ReleaseServiceInstances();
    AppSettings().SetCachedUserLoginDetail(std::nullopt);

    WindowHost* window = WindowHost::Current();
    // By now the session is already cleared; without a window only the sign-in page is missing.
    if (!window)
        throw InvalidOperationException(QStringLiteral("There is no window to show the sign-in page in"));
    // A new frame starts without the history and cached pages of the user who left.
    Frame* frame = CreateRootFrame();
    window->SetContent(frame);
    frame->Navigate(QString::fromLatin1(LOGIN_PAGE));
    if (activate)
        window->Activate();
}

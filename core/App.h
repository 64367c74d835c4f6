#pragma once
// The application object: what lives for the whole process (the settings, the event log,
// the push channel, the signed-in user's cancellation source and upload and download lists,
// one lazily made instance of each service), the launch sequence, and the two transitions
// of the signed-in state.
//
// The services and pages live in layers above this one. The services layer installs the
// factories that build them (InstallServices); the pages layer registers the sign-in and
// shell pages with the page registry under LOGIN_PAGE and MAIN_PAGE, and the shell page
// implements IShellPage. Both are done once by the program's entry before the first launch.
// The service slots and their accessors come from the one list in AppServiceList.h; they
// live in the process's AppContext, which is also what the pages are given.
//
// Everything here runs on the UI thread; the accessors take no lock.
#include "core/AppServiceList.h"
#include "foundation/ObservableCollection.h"
#include "platform/launch/LaunchActivatedEventArgs.h"
#include "platform/system/Cancellation.h"
#include "records/LoginToken.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <exception>
#include <memory>
#include <qcoro/qcorotask.h>

class EventLog;
class Frame;
class IAppServices;
class IProtectedStore;
class LocalVideo;
class NavigationFailedEventArgs;
class PushNotificationChannel;
class Settings;
class TelemetryClient;
class UploadVideo;

class AppContext;
PEMBERLUX_APP_SERVICES(PEMBERLUX_SERVICE_DECLARE_CLASS)

class App : public QObject
{
    Q_OBJECT
public:
    using UploadVideosList = ObservableCollection<std::shared_ptr<UploadVideo>>;
    using DownloadVideosList = ObservableCollection<std::shared_ptr<LocalVideo>>;

    // The registered names of the sign-in and shell page types.
    static constexpr const char* LOGIN_PAGE = "LoginPage";
    static constexpr const char* MAIN_PAGE = "MainPage";
    static constexpr const char* CRASH_EVENT = "Crash";
    static constexpr const char* ACTIVE_TITLE_BAR_BACKGROUND_COLOR = "ActiveTitleBarBackgroundColor";
    static constexpr const char* ACTIVE_TITLE_BAR_FOREGROUND_COLOR = "ActiveTitleBarForegroundColor";
    // Deployment endpoints ("Endpoints" of the configuration file).
    static constexpr const char* PUSH_RELAY_ENDPOINT = "PushRelayUrl";
    static constexpr const char* TELEMETRY_ENDPOINT = "TelemetryUrl";
    static constexpr int ROOT_FRAME_CACHE_SIZE = 4;
    static constexpr double MIN_NARROW_WIDTH = 720;
    static constexpr QSize PREFERRED_MIN_SIZE{300, 300};

    // Hooks the unhandled-error, binding-failure, suspending and resuming events, starts the
    // telemetry client and loads the application's resources. One App at a time.
    explicit App(QObject* parent = nullptr);
    ~App() override;

    static App* Current();

    // The launch sequence; a launch that arrives while another runs waits for it. Any
    // failure other than those the sequence handles ends it early and is rethrown once the
    // window has been activated.
    QCoro::Task<void> OnLaunched(LaunchActivatedEventArgs e);
    // Attached to the root frame a launch creates: raises "Failed to load Page " + the type.
    void OnNavigationFailed(Frame* sender, NavigationFailedEventArgs& e);
    // Writes the "Crash" event, then ends the process. Never throws, whatever state the
    // process is in (the event log stands apart from the settings).
    [[noreturn]] void App_UnhandledException(const QString& context, std::exception_ptr error);
    // A failed QML binding: reported by Qt's own log, it never disturbs the program.
    void DebugSettings_BindingFailed(const QString& message);
    void OnSuspending();
    void OnResuming();
    void InitializeComponent();

    TelemetryClient& Telemetry() const { return *_telemetry; }

    // A new navigation frame (white, page cache of four), not installed, with no handler.
    static Frame* CreateRootFrame();
    // Callers pass the signed-in user's storage service; no reference to it is kept.
    static QCoro::Task<void> NotifyUserLoggedIn(std::shared_ptr<LocalStorageServices> localstorageservices);
    static QCoro::Task<void> NotifyUserLoggedOut();
    // Empties every service slot but the cache-server service's.
    static void ReleaseServiceInstances();
    // The region changed: every service is built again against the new region's endpoints.
    static void NotifyRegionChanged();

    // Each returns the slot's instance, building it first when the slot is empty. While the
    // slot holds an instance, the arguments of later calls are ignored.
#define PEMBERLUX_APP_ACCESSOR(Type, Accessor, Slot, Lifetime, ...)                                          \
    static std::shared_ptr<Type> Accessor(PEMBERLUX_SERVICE_PARAMETERS(__VA_ARGS__));
    PEMBERLUX_APP_SERVICES(PEMBERLUX_APP_ACCESSOR)
#undef PEMBERLUX_APP_ACCESSOR

    // The process's settings and service slots, as the pages are given them.
    static AppContext& Context();

    // The one settings object over the application's local settings container.
    static Settings& AppSettings();
    static std::shared_ptr<CancellationTokenSource> CancelTokenSourceUserLoggedIn();
    static void SetCancelTokenSourceUserLoggedIn(std::shared_ptr<CancellationTokenSource> value);
    static std::shared_ptr<UploadVideosList> CurrentUser_UploadVideosList();
    static void SetCurrentUser_UploadVideosList(std::shared_ptr<UploadVideosList> value);
    static std::shared_ptr<DownloadVideosList> CurrentUser_DownloadVideosList();
    static void SetCurrentUser_DownloadVideosList(std::shared_ptr<DownloadVideosList> value);
    // None while no channel could be opened.
    static std::shared_ptr<PushNotificationChannel> PushNotificationsChannel();
    static void SetPushNotificationsChannel(std::shared_ptr<PushNotificationChannel> value);

    // Set-up by the program's entry (and tests), before the first launch.
    static void InstallServices(std::unique_ptr<IAppServices> services);
    // None until installed.
    static IAppServices* InstalledServices();
    // The protected store of the settings; only before the settings are first used (the
    // desktop keyring otherwise). InvalidOperationException afterwards.
    static void SetProtectedStore(std::shared_ptr<IProtectedStore> store);

signals:
    // The application's suspending and resuming events; pages subscribe to them.
    void Suspending();
    void Resuming();

private:
    static QCoro::Task<void> Launch(QPointer<App> app, LaunchActivatedEventArgs e);
    static QCoro::Task<void> LaunchSequence(QPointer<App> app, LaunchActivatedEventArgs e);
    static QCoro::Task<void> SignOut(bool activate);
    static QCoro::Task<void> LoadSettings();
    static IAppServices& Services();
    static EventLog& Logger();
    void OnApplicationStateChanged(Qt::ApplicationState state);

    bool _contentLoaded = false;
    std::unique_ptr<TelemetryClient> _telemetry;
    Qt::ApplicationState _applicationState = Qt::ApplicationActive;
};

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
//
// Everything here runs on the UI thread; the accessors take no lock.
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

class UserServices;
class LoginServices;
class LibrariesServices;
class WebPlayerServices;
class PlaylistServices;
class PemberluxTVServices;
class SkyvaultServices;
class TamselServices;
class LocalStorageServices;
class AnalyticsServices;
class SearchServices;
class UploadServices;
class PushNotificationsServices;
class LocalCacheService;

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
    static std::shared_ptr<UserServices> GetUserServices();
    static std::shared_ptr<LoginServices> GetLoginServices();
    static std::shared_ptr<LibrariesServices> GetLibrariesServices(const LoginToken& loginToken);
    static std::shared_ptr<WebPlayerServices> GetWebPlayerServices();
    static std::shared_ptr<PlaylistServices> GetPlaylistServices(const LoginToken& logintoken);
    // The token is not used: the catalogue needs none.
    static std::shared_ptr<PemberluxTVServices> GetPemberluxTvServices(const LoginToken& logintoken);
    static std::shared_ptr<SkyvaultServices> GetSkyvaultServices(const LoginToken& loginToken);
    static std::shared_ptr<TamselServices> GetTamselServices(const LoginToken& logintoken);
    static std::shared_ptr<LocalStorageServices> GetLocalStorageServices(const QString& username);
    static std::shared_ptr<AnalyticsServices> GetAnalyticsServices();
    static std::shared_ptr<SearchServices> GetSearchServices(const LoginToken& logintoken);
    static std::shared_ptr<UploadServices> GetUploadServices();
    static std::shared_ptr<PushNotificationsServices> GetPushNotificationServices();
    static std::shared_ptr<LocalCacheService> GetLocalCacheService();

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

    static std::shared_ptr<UserServices> _userServices;
    static std::shared_ptr<LoginServices> _loginServices;
    static std::shared_ptr<LibrariesServices> _librariesServices;
    static std::shared_ptr<WebPlayerServices> _webPlayerServices;
    static std::shared_ptr<PlaylistServices> _playlistServices;
    static std::shared_ptr<PemberluxTVServices> _pemberluxTvServices;
    static std::shared_ptr<SkyvaultServices> _skyvaultServices;
    static std::shared_ptr<TamselServices> _tamselServices;
    static std::shared_ptr<LocalStorageServices> _localStorageServices;
    static std::shared_ptr<AnalyticsServices> _analyticsServices;
    static std::shared_ptr<SearchServices> _searchServices;
    static std::shared_ptr<UploadServices> _uploadServices;
    static std::shared_ptr<PushNotificationsServices> _pushNotificationsServices;
    static std::shared_ptr<LocalCacheService> _localCacheSerivce;
};

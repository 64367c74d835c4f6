// The application object against the local service: the launch sequence with and without a
// cached sign-in, the signed-in transitions, the service slots, navigation failures and the
// "Crash" event. The window is a FakeWindowHost; pages run headless.
#include "core/App.h"
#include "core/Config.h"
#include "foundation/JsonMapper.h"
#include "core/Settings.h"
#include "fakeservice/core/FakePushKind.h"
#include "fakeservice/endpoints/FakeEndpoints.h"
#include "fakeservice/endpoints/auth/FakeAuth.h"
#include "fakeservice/endpoints/notifications/FakeNotificationEndpoints.h"
#include "pages/LoginPage.h"
#include "pages/MainPage.h"
#include "pages/PageTypes.h"
#include "platform/diagnostics/EventLog.h"
#include "platform/diagnostics/TelemetryClient.h"
#include "platform/push/PushNotificationChannelManager.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/system/Tasks.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/ui/FakeLauncher.h"
#include "platform/ui/FakeToastNotifier.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TitleBar.h"
#include "records/LocalVideo.h"
#include "records/UploadVideo.h"
#include "services/AppServices.h"
#include "services/LibrariesServices.h"
#include "services/LocalCacheService.h"
#include "services/LocalStorageServices.h"
#include "services/LoginServices.h"
#include "services/PlaylistServices.h"
#include "services/PushNotificationsServices.h"
#include "services/SearchServices.h"
#include "services/SkyvaultServices.h"
#include "services/TamselServices.h"
#include "services/UserServices.h"
#include "services/WebPlayerServices.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The account behind the cached records, the issued tokens and the one real password sign-in in
// loginServicesShareTheUserService. That sign-in is expected to succeed, so name and password have
// to match an account the fake service knows.
const QString TEACHER = QStringLiteral("teacher@harbourside.example");
const QString TEACHER_PASSWORD = QStringLiteral("Harbour teacher 1");
// Used both to script faults and to count requests. Requests() compares the whole path, so a
// change of the route in the application has to be made here too.
const QString CURRENT_USER_ROUTE = QStringLiteral("/v1/users/current");
// Set only in the environment of the child that crashIsWrittenToTheEventLog starts. Its presence
// makes main() run the crash child instead of the tests, and its value names the kind of crash.
const char* CRASH_CHILD_VARIABLE = "PEMBERLUX_TEST_CRASH_CHILD";

// One token accessor: the instance it answers and the token that instance was built with.
using TokenAccessor = std::function<std::pair<const void*, QString>(const LoginToken&)>;

// Builds a record as an earlier run would have cached it. The default display name deliberately
// differs from the one the service reports, so a test can tell a refreshed record from an
// untouched one. The token is whatever the caller passes; the service accepts it only if it was
// issued, as in SignedInRecord().
UserLoginDetail MakeRecord(const QString& accessToken,
                           const QString& displayName = QStringLiteral("Cached name"))
{
    UserLoginDetail record;
    auto user = std::make_shared<OnlineUser>();
    user->SetUsername(TEACHER);
    user->SetDisplayName(displayName);
    user->SetFirstName(QStringLiteral("Cached"));
    record.User = user;
    LoginToken token;
    token.access_token = accessToken;
    token.token_type = QStringLiteral("bearer");
    token.expires_in = 1209599;
    record.LoginToken = token;
    return record;
}

// Lets two records be compared by content, including the user behind its shared pointer, where
// comparing the pointers would tell nothing. A missing record gives "none", so it compares unequal
// to a present one instead of being dereferenced.
QByteArray Json(const std::optional<UserLoginDetail>& record)
{
    return record ? JsonMapper::Serialize(*record) : QByteArray("none");
}

// The fixed name "Offer" is what pushedToastPopsUpOnTheDesktop expects as the body of the pop-up.
// Type and link are the parts that vary between tests.
QString NotificationJson(const QString& type, const QString& link)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("NotificationType"), type},
                                                       {QStringLiteral("Link"), link},
                                                       {QStringLiteral("Name"), QStringLiteral("Offer")}})
                                 .toJson(QJsonDocument::Compact));
}

// Every navigation of every root frame the window is given, in order.
class NavigationLog : public QObject
{
public:
    struct Entry
    {
        // A sign-out replaces the root frame, so a logged frame may be gone by the time a test
        // looks at the entry. The QPointer then reads as null rather than dangling.
        QPointer<Frame> frame;
        QString pageType;
        QVariant parameter;
        // Whether the signed-in state had begun when the page was shown.
        bool signedIn = false;
    };

    // Sees only what happens after it is built, so init() creates it before the App and before any
    // launch. It keeps a reference to the window, and cleanup() therefore destroys the log first.
    explicit NavigationLog(WindowHost& window)
    {
        connect(&window, &WindowHost::ContentChanged, this, [this, &window] {
            Frame* frame = window.Content();
            // Appended before the null check, so the list counts changes of content, including a
            // change to no frame at all.
            frames.append(frame);
            if (!frame)
                return;
            // The subscription starts when the frame becomes the window's content. A page shown in
            // a frame before that moment would not be logged.
            frame->Navigated.Subscribe(this, [this, frame](Frame*, const NavigationEventArgs& e) {
                // The state is sampled during the navigation, because by the end of a launch it
                // would no longer show which came first. It tests only that a source exists: after
                // a sign-out the cancelled source stays in place, so that sign-in page is logged
                // with signedIn true.
                entries.append(Entry{frame, e.SourcePageTypeName(), e.Parameter,
                                     App::CancelTokenSourceUserLoggedIn() != nullptr});
            });
        });
    }

    QList<Entry> entries;
    QList<QPointer<Frame>> frames;
};

// The message is taken by value because the coroutine suspends before using it; a reference could
// outlive the caller's temporary.
QCoro::Task<void> Fail(QString message)
{
    // Suspends first, so the exception comes from a resumed coroutine in the event loop and not
    // from the call that starts the task.
    co_await Tasks::Delay(1ms);
    throw InvalidOperationException(message);
}

// The child process of crashDuringRun: an App, then the failure the mode names.
int RunCrashChild(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Set before the App is built, as in initTestCase, so the child works on a store in memory.
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    // The child never calls OnLaunched. A crash that reaches the log therefore shows that building
    // the App is enough to have crashes recorded.
    App app;
    const QByteArray mode = qgetenv(CRASH_CHILD_VARIABLE);
    if (mode == "detached") {
        // No one awaits this task, so its exception has no caller to go to.
        Tasks::RunDetached(Fail(QStringLiteral("boom in a detached task")), QStringLiteral("a test task"));
    } else if (mode == "terminate") {
        // A zero timer fires once exec() is running, so the failure happens inside the event loop
        // as it would in a running application.
        QTimer::singleShot(0, [] {
            try {
                throw InvalidOperationException(QStringLiteral("boom past every handler"));
            } catch (...) {
                // Called inside the handler on purpose: the exception is still the current one
                // there, so a terminate handler can read its message, which the parent looks for
                // in the log.
                std::terminate();
            }
        });
    } else if (mode == "fatal") {
        // The one mode without an exception: the text exists only as a Qt message, yet it has to
        // end up in the same event.
        QTimer::singleShot(0, [] { qFatal("boom from qFatal"); });
    }
    // A way out if nothing crashes, for example with an unknown mode. The child then ends normally
    // after 10 seconds, inside the parent's wait of 20, and the parent fails on the exit status
    // instead of on a timeout.
    QTimer::singleShot(10000, &application, [] { std::exit(0); });
    return application.exec();
}

} // namespace

// Lets a test data column carry the accessor in a QVariant. The macro has to stand outside any
// namespace, which is why it is not next to the alias.
Q_DECLARE_METATYPE(TokenAccessor)

class TestApp : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run, as does the launcher, because starting the service once is enough.
    // Window, log and App are made anew for each test in init().
    std::unique_ptr<FakeServiceFixture> _fixture;
    std::unique_ptr<FakeWindowHost> _window;
    std::unique_ptr<NavigationLog> _navigations;
    std::unique_ptr<FakeLauncher> _launcher;
    std::unique_ptr<App> _app;

    FakeService& Service() { return _fixture->Service(); }

    // Runs the launch to its end before returning. Window and App outlive the call, so a second
    // Launch() in the same test is a click on an application that is already running, not a fresh
    // start.
    void Launch(const QString& arguments = {}, ActivationKind kind = ActivationKind::Launch)
    {
        LaunchActivatedEventArgs e;
        e.Arguments = arguments;
        e.Kind = kind;
        TestSupport::Run(_app->OnLaunched(e));
    }

    // Null while the window has no frame, or its frame has shown no page.
    Page* ShownPage() const
    {
        Frame* frame = _window->Content();
        return frame ? frame->Content() : nullptr;
    }

    // Uses the run-time class name, so the result can be compared with the names passed to
    // Navigate(). With no page shown it is empty, and a comparison fails instead of crashing.
    QString ShownPageType() const
    {
        Page* page = ShownPage();
        return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
    }

    // Counts exact matches of method and raw path within one family. Tests use it to prove that a
    // request was sent once, or not at all, since the log is cleared before each test.
    qsizetype Requests(FakeFamily family, const QByteArray& method, const QString& path) const
    {
        qsizetype count = 0;
        for (const FakeRequest& request : _fixture->Log().Entries(family))
            if (request.method == method && request.rawPath == path.toUtf8())
                ++count;
        return count;
    }

    // Opens a channel at the fake relay without giving it to the App. Tests that need the App to
    // have one pass the result to SetPushNotificationsChannel themselves.
    std::shared_ptr<PushNotificationChannel> OpenChannel()
    {
        return TestSupport::Run(
            PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(
                QUrl(Service().PushRelayUrl())));
    }

    // Signs the teacher in for real, so the cached record holds a token the service accepts.
    UserLoginDetail SignedInRecord() { return MakeRecord(FakeAuth::IssueToken(TEACHER)); }

    // The launch of a cached, valid sign-in: the main page ends up shown.
    MainPage* LaunchToMainPage()
    {
        // The record must be stored before the launch, which decides by it between the main page
        // and the sign-in page.
        App::AppSettings().SetCachedUserLoginDetail(SignedInRecord());
        Launch();
        // Null if another page came up, so callers verify the result before using it.
        return qobject_cast<MainPage*>(ShownPage());
    }

private slots:
    // One-time setup of state that is shared by the whole process. The protected store comes first
    // so that no setting is read from or written to a real one, and pages and services are in
    // place before any launch needs them.
    void initTestCase()
    {
        App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
        PageTypes::Register();
        AppServices::Install();
        _fixture = std::make_unique<FakeServiceFixture>();
        FakeEndpoints::InstallAll(Service());
        _launcher = std::make_unique<FakeLauncher>();
    }

    // The App keeps settings, service slots, lists, channel and sign-in source in static state
    // that outlives its object. Each is reset here, so the result of one test does not depend on
    // the tests before it. A test that changes other static state, such as the region, has to
    // restore it itself.
    void init()
    {
        // Loaded again for each test because some tests swap in a deployment without a relay or
        // one whose service is gone.
        QVERIFY(Config::LoadDeployment(_fixture->DeploymentConfigPath()));
        Service().ClearFaults();
        _fixture->Log().Clear();
        _launcher->Opened.clear();
        // The slots keep the first token and address they were built with, so services left from
        // an earlier test would ignore this test's setup.
        App::ReleaseServiceInstances();
        App::AppSettings().SetCachedUserLoginDetail(std::nullopt);
        App::AppSettings().SetEnablePushNotifications(true);
        App::SetPushNotificationsChannel(nullptr);
        // A sign-out leaves its cancelled source in place. Without this reset a later test could
        // not tell "never signed in" from "signed out earlier".
        App::SetCancelTokenSourceUserLoggedIn(nullptr);
        App::CurrentUser_UploadVideosList()->Clear();
        App::CurrentUser_DownloadVideosList()->Clear();
        _window = std::make_unique<FakeWindowHost>();
        // The window is made current and the log attached before the App exists, so the first
        // frame the App creates is already seen.
        WindowHost::SetCurrent(_window.get());
        _navigations = std::make_unique<NavigationLog>(*_window);
        _app = std::make_unique<App>();
    }

    // Takes things down in the reverse order of init(). The log goes before the window it refers
    // to, and the current window is unset before the object is destroyed so that no pointer to it
    // stays behind.
    void cleanup()
    {
        _app.reset();
        _navigations.reset();
        WindowHost::SetCurrent(nullptr);
        _window.reset();
        // Objects released with deleteLater() would otherwise wait for an event loop and be
        // deleted in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { _fixture.reset(); }

    // Downloads are reattached on a plain launch only; an argument (a notification click)
    // makes the launch a notification launch.
    void reattachesDownloadsOnPlainLaunchOnly_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reattached");
        QTest::newRow("plain") << QString() << int(ActivationKind::Launch) << true;
        // White space counts as no argument, so this row expects the same result as the plain one.
        QTest::newRow("white space only") << QStringLiteral(" \t ") << int(ActivationKind::Launch) << true;
        QTest::newRow("toast argument")
            << NotificationJson(QStringLiteral("WORKSPACE"), {}) << int(ActivationKind::Launch) << false;
        QTest::newRow("any argument") << QStringLiteral("hello") << int(ActivationKind::Launch) << false;
        // Here the kind alone decides: the argument is empty as in the plain row, yet the
        // downloads are not reattached.
        QTest::newRow("toast kind, no argument")
            << QString() << int(ActivationKind::ToastNotification) << false;
    }
    void reattachesDownloadsOnPlainLaunchOnly()
    {
        QFETCH(QString, arguments);
        QFETCH(int, kind);
        QFETCH(bool, reattached);
        // Stands for the folder of a user of an earlier run. It is emptied first because the rows
        // share one local folder: the list file written for the "plain" row would otherwise make
        // the "toast argument" row look reattached.
        const QString user =
            QDir(ApplicationData::Current().LocalFolder()).filePath(QStringLiteral("earlier@user"));
        QDir(user).removeRecursively();
        QVERIFY(QDir().mkpath(user));

        Launch(arguments, ActivationKind(kind));

        const QString list = user + QStringLiteral("/VideosDownload/DownloadsList.txt");
        // The list file in the user's folder is the visible trace of reattaching. The test creates
        // only the bare folder, so the file can come only from the launch.
        QCOMPARE(QFileInfo(list).isFile(), reattached);
        QCOMPARE(ShownPageType(), QStringLiteral("LoginPage"));
        QCOMPARE(_window->ActivationCount(), 1);
    }

    void noCachedRecordShowsSignInPageWithTheArgument_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::newRow("plain") << QString();
        QTest::newRow("toast") << NotificationJson(QStringLiteral("Marketing"),
                                                   QStringLiteral("https://a.example/"));
    }
    void noCachedRecordShowsSignInPageWithTheArgument()
    {
        QFETCH(QString, arguments);
        Launch(arguments);

        QCOMPARE(_navigations->entries.size(), 1);
        QCOMPARE(_navigations->entries[0].pageType, QStringLiteral("LoginPage"));
        // The argument is handed to the sign-in page unchanged, as text and not decoded.
        QCOMPARE(_navigations->entries[0].parameter.toString(), arguments);
        QCOMPARE(_navigations->frames.size(), 1);
        // Nothing was asked of the service: no refresh, no sign-in state.
        QCOMPARE(_fixture->Log().Count(FakeFamily::MainApi), 0);
        QCOMPARE(_fixture->Log().Count(FakeFamily::Notifications), 0);
        QVERIFY(!App::CancelTokenSourceUserLoggedIn());
        QCOMPARE(_window->ActivationCount(), 1);
        QCOMPARE(_window->PreferredMinSize(), QSize(300, 300));
        QCOMPARE(_launcher->Opened.size(), 0);
    }

    void rootFrameAndTitleBar()
    {
        Launch();
        Frame* frame = _window->Content();
        QVERIFY(frame);
        QCOMPARE(frame->Background(), QColor(Qt::white));
        QCOMPARE(frame->CacheSize(), 4);
        const QColor background =
            ApplicationResources::Lookup(QString::fromLatin1(App::ACTIVE_TITLE_BAR_BACKGROUND_COLOR))
                .value<QColor>();
        const QColor foreground =
            ApplicationResources::Lookup(QString::fromLatin1(App::ACTIVE_TITLE_BAR_FOREGROUND_COLOR))
                .value<QColor>();
        // A failed lookup gives an invalid colour, and two invalid colours compare equal. This
        // check keeps the comparisons below from passing on nothing.
        QVERIFY(background.isValid() && foreground.isValid());
        TitleBar* titleBar = _window->GetTitleBar();
        QCOMPARE(titleBar->BackgroundColor(), background);
        QCOMPARE(titleBar->ButtonBackgroundColor(), background);
        QCOMPARE(titleBar->ForegroundColor(), foreground);
        QCOMPARE(titleBar->ButtonForegroundColor(), foreground);
    }

    void validCachedRecordIsRefreshedAndShowsMainPage_data()
    {
        QTest::addColumn<bool>("withChannel");
        QTest::addColumn<bool>("pushEnabled");
        QTest::addColumn<bool>("subscribed");
        QTest::newRow("channel, push on") << true << true << true;
        // Switching push off holds back the subscription only. The channel is still opened, so
        // this row expects a channel and no POST.
        QTest::newRow("channel, push off") << true << false << false;
        QTest::newRow("no channel") << false << true << false;
    }
    void validCachedRecordIsRefreshedAndShowsMainPage()
    {
        QFETCH(bool, withChannel);
        QFETCH(bool, pushEnabled);
        QFETCH(bool, subscribed);
        if (!withChannel) {
            // A deployment without a relay: no channel can be opened.
            QJsonObject deployment = Service().DeploymentConfig();
            // toObject() returns a copy, so the changed endpoints have to be inserted back into
            // the deployment before it is loaded.
            QJsonObject endpoints = deployment.value(QLatin1String("Endpoints")).toObject();
            endpoints.remove(QLatin1String("PushRelayUrl"));
            deployment.insert(QStringLiteral("Endpoints"), endpoints);
            QVERIFY(Config::LoadDeployment(deployment));
        }
        App::AppSettings().SetEnablePushNotifications(pushEnabled);
        // Kept aside because the launch overwrites the stored record; the checks below need the
        // old user and token to compare with.
        const UserLoginDetail cached = SignedInRecord();
        App::AppSettings().SetCachedUserLoginDetail(cached);

        Launch();

        auto* page = qobject_cast<MainPage*>(ShownPage());
        QVERIFY(page);
        QCOMPARE(Requests(FakeFamily::MainApi, "GET", CURRENT_USER_ROUTE), 1);
        const auto stored = App::AppSettings().CachedUserLoginDetail();
        QVERIFY(stored && stored->User);
        // The user as the service has it now, with the cached token.
        QCOMPARE(stored->User->DisplayName(), page->UserDisplayName());
        // Cached name and service name differ, so inequality here proves that the stored user was
        // replaced by the answer.
        QVERIFY(stored->User->DisplayName() != cached.User->DisplayName());
        QCOMPARE(stored->LoginToken, cached.LoginToken);
        QCOMPARE(_navigations->entries.size(), 1);
        // The signed-in state has to begin before the main page is shown, not after.
        QVERIFY(_navigations->entries[0].signedIn);
        QVERIFY(App::CancelTokenSourceUserLoggedIn());
        QVERIFY(!App::CancelTokenSourceUserLoggedIn()->IsCancellationRequested());
        QCOMPARE(bool(App::PushNotificationsChannel()), withChannel);
        QCOMPARE(Requests(FakeFamily::Notifications, "POST", QStringLiteral("/v1/app/notifications/windows")),
                 subscribed ? 1 : 0);
        if (subscribed) {
            bool found = false;
            // The App subscribes under the address of its channel, so the service must hold a
            // subscription with that address as device token. Other subscriptions may be present,
            // hence the search.
            for (const auto& subscription : FakeNotificationEndpoints::Subscriptions(Service()))
                found = found || subscription.deviceToken == App::PushNotificationsChannel()->Uri();
            QVERIFY(found);
        }
        QCOMPARE(_window->ActivationCount(), 1);
    }

    // No network, a server error, an answer that does not decode: the stored record stays
    // exactly as it was and the application goes on signed in.
    void failedRefreshKeepsTheRecord_data()
    {
        // 0 and 1 are marks for this table, not status codes; any other value is sent as the HTTP
        // status. The row with 503 fails both comparisons in the test and ends at
        // FakeFault::Status(503).
        QTest::addColumn<int>("fault");
        QTest::newRow("connection dropped") << 0;
        QTest::newRow("server error") << 503;
        QTest::newRow("undecodable answer") << 1;
    }
    void failedRefreshKeepsTheRecord()
    {
        QFETCH(int, fault);
        const FakeFault scripted = fault == 0   ? FakeFault::Drop()
                                   : fault == 1 ? FakeFault::Body("<html>", "text/html")
                                                : FakeFault::Status(fault);
        Service().Fault(FakeFamily::MainApi, "GET", CURRENT_USER_ROUTE, scripted);
        App::SetPushNotificationsChannel(OpenChannel());
        const UserLoginDetail cached = SignedInRecord();
        App::AppSettings().SetCachedUserLoginDetail(cached);

        Launch();

        QVERIFY(qobject_cast<MainPage*>(ShownPage()));
        QCOMPARE(Json(App::AppSettings().CachedUserLoginDetail()), Json(cached));
        // The page shows the cached name, since the service gave no newer one.
        QCOMPARE(qobject_cast<MainPage*>(ShownPage())->UserDisplayName(), cached.User->DisplayName());
        QVERIFY(_navigations->entries[0].signedIn);
        // The user was announced: the push subscription went out.
        QCOMPARE(Requests(FakeFamily::Notifications, "POST", QStringLiteral("/v1/app/notifications/windows")),
                 1);
        QCOMPARE(_window->ActivationCount(), 1);
    }

    void cachedRecordWithoutNetworkShowsMainPage()
    {
        // A service that has gone away: every address refuses the connection.
        QTemporaryDir folder;
        {
            // The service is started only to obtain a deployment with addresses that were really
            // in use, then stopped. Everything the launch tries afterwards, relay included, meets
            // a closed port.
            FakeService gone;
            gone.Start();
            gone.WriteDeploymentConfig(folder.filePath(QStringLiteral("gone.json")));
            gone.Stop();
        }
        QVERIFY(Config::LoadDeployment(folder.filePath(QStringLiteral("gone.json"))));
        // Any token will do, because no request reaches a service that could refuse it.
        const UserLoginDetail cached = MakeRecord(QStringLiteral("a-token"));
        App::AppSettings().SetCachedUserLoginDetail(cached);

        Launch();

        QVERIFY(qobject_cast<MainPage*>(ShownPage()));
        QCOMPARE(Json(App::AppSettings().CachedUserLoginDetail()), Json(cached));
        QCOMPARE(_navigations->entries.size(), 1);
        QCOMPARE(_navigations->entries[0].pageType, QStringLiteral("MainPage"));
        QVERIFY(_navigations->entries[0].signedIn);
        // The relay is gone as well, so no channel could be opened. The launch goes on without
        // one.
        QVERIFY(!App::PushNotificationsChannel());
        QCOMPARE(_window->ActivationCount(), 1);
    }

    void refusedTokenSignsOut()
    {
        // A 401 is treated differently from the faults in failedRefreshKeepsTheRecord: it says the
        // token itself is refused, so the record is dropped instead of kept.
        Service().Fault(FakeFamily::MainApi, "GET", CURRENT_USER_ROUTE, FakeFault::Status(401));
        // With a channel present, the missing DELETE further down cannot be put down to a missing
        // channel.
        App::SetPushNotificationsChannel(OpenChannel());
        App::AppSettings().SetCachedUserLoginDetail(SignedInRecord());
        auto upload = std::make_shared<UploadVideo>();
        App::CurrentUser_UploadVideosList()->Add(upload);
        App::CurrentUser_DownloadVideosList()->Add(std::make_shared<LocalVideo>());

        Launch(QStringLiteral("an argument"));

        QVERIFY(!App::AppSettings().CachedUserLoginDetail());
        QVERIFY(App::CurrentUser_UploadVideosList()->isEmpty());
        QVERIFY(App::CurrentUser_DownloadVideosList()->isEmpty());
        // The launch's own frame never showed a page; a fresh one shows the sign-in page once.
        QCOMPARE(_navigations->frames.size(), 2);
        QCOMPARE(_navigations->entries.size(), 1);
        QCOMPARE(_navigations->entries[0].pageType, QStringLiteral("LoginPage"));
        QCOMPARE(_navigations->entries[0].frame, _navigations->frames[1]);
        // The launch had an argument, but the sign-in page reached through a sign-out gets no
        // parameter, unlike the one shown when there was no record to begin with.
        QVERIFY(!_navigations->entries[0].parameter.isValid());
        QCOMPARE(_window->Content(), _navigations->frames[1].data());
        QCOMPARE(ShownPageType(), QStringLiteral("LoginPage"));
        QVERIFY(!_window->Content()->CanGoBack());
        // Never signed in during this run: there was no source to unsubscribe with.
        QCOMPARE(Requests(FakeFamily::Notifications, "DELETE", QStringLiteral("/v1/app/notifications")), 0);
        // A launch activates the window and so does a sign-out, as the signOut test shows. Here
        // one happens inside the other, and together they must still come to a single activation.
        QCOMPARE(_window->ActivationCount(), 1);
    }

    void recordWithoutTokenSignsOut()
    {
        UserLoginDetail broken = MakeRecord(QStringLiteral("x"));
        // A record without a token cannot be refreshed, so it leads to a sign-out without asking
        // the service; the request count below stays at 0.
        broken.LoginToken.reset();
        App::AppSettings().SetCachedUserLoginDetail(broken);
        Launch();
        QVERIFY(!App::AppSettings().CachedUserLoginDetail());
        QCOMPARE(ShownPageType(), QStringLiteral("LoginPage"));
        QCOMPARE(_fixture->Log().Count(FakeFamily::MainApi), 0);
        QCOMPARE(_window->ActivationCount(), 1);
    }

    // A notification clicked while the shell shows: handed over, no navigation.
    void toastWhileMainPageShownHandsTheNotificationOver()
    {
        MainPage* page = LaunchToMainPage();
        QVERIFY(page);
        // The menu from the service, the teacher's workspace in it.
        QTRY_VERIFY(page->IsMainMenuItemsReady());
        const qsizetype navigations = _navigations->entries.size();

        Launch(
            NotificationJson(QStringLiteral("Marketing"), QStringLiteral("https://offers.example/spring")));
        // The page may act on the notification after the launch has returned, so the result is
        // polled for.
        QTRY_COMPARE(_launcher->Opened.size(), 1);
        QCOMPARE(_launcher->Opened[0], QUrl(QStringLiteral("https://offers.example/spring")));

        Launch(NotificationJson(QStringLiteral("NEW_WORKSPACE_ITEM"), {}));
        QTRY_VERIFY(page->SelectedMainMenuItem());
        QTRY_COMPARE(page->SelectedMainMenuItem()->Text(), QStringLiteral("Workspace"));

        QCOMPARE(ShownPage(), page);
        QCOMPARE(_navigations->entries.size(), navigations);
        // One activation for the launch to the main page and one for each of the two clicks: 1 + 2
        // = 3.
        QCOMPARE(_window->ActivationCount(), 3);
        // Neither click launch reattached or refreshed anything.
        QCOMPARE(Requests(FakeFamily::MainApi, "GET", CURRENT_USER_ROUTE), 1);
    }

    void argumentThatIsNoNotificationIsIgnored_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain text") << QStringLiteral("--open something");
        QTest::newRow("broken JSON") << QStringLiteral("{\"NotificationType\": ");
        QTest::newRow("number") << QStringLiteral("42");
        QTest::newRow("array") << QStringLiteral("[1, 2]");
        QTest::newRow("null") << QStringLiteral("null");
        // Valid JSON and an object, but the link is a number. The argument as a whole is ignored,
        // as if it were not JSON.
        QTest::newRow("wrong kind of value") << QStringLiteral("{\"Link\": 5}");
    }
    void argumentThatIsNoNotificationIsIgnored()
    {
        QFETCH(QString, arguments);
        MainPage* page = LaunchToMainPage();
        QVERIFY(page);
        const qsizetype navigations = _navigations->entries.size();

        Launch(arguments);

        QCOMPARE(ShownPage(), page);
        QCOMPARE(_navigations->entries.size(), navigations);
        // Something that must not happen cannot be polled for. The short wait gives queued work a
        // chance to run before the launcher is checked.
        QTest::qWait(20);
        QCOMPARE(_launcher->Opened.size(), 0);
        QCOMPARE(_window->ActivationCount(), 2);
    }

    // A toast no page takes pops up on the desktop: the notification's name under the
    // application's, the toast's text as the launch argument a click hands back.
    void pushedToastPopsUpOnTheDesktop_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a notification") << NotificationJson(QStringLiteral("WORKSPACE"), {}) << true;
        QTest::newRow("not a record") << QStringLiteral("<toast launch=\"x\"/>") << false;
        QTest::newRow("null") << QStringLiteral("null") << false;
    }
    void pushedToastPopsUpOnTheDesktop()
    {
        QFETCH(QString, content);
        QFETCH(bool, shown);
        FakeToastNotifier toasts;
        ToastNotifier::SetCurrent(&toasts);
        // Declared after the notifier, so it runs first when the function ends, also on the early
        // returns of failed checks. The current notifier is thus unset before the object on the
        // stack is gone.
        const auto restore = qScopeGuard([] { ToastNotifier::SetCurrent(nullptr); });
        const std::shared_ptr<PushNotificationChannel> channel = OpenChannel();
        QVERIFY(channel);
        // Set twice, as a launch after a sign-out does: still one pop-up a toast.
        App::SetPushNotificationsChannel(channel);
        App::SetPushNotificationsChannel(channel);
        // Gives the test a point at which the toast has certainly arrived. Without it, the rows
        // that expect no pop-up could pass simply because the push was still under way.
        QSignalSpy requested(channel.get(), &PushNotificationChannel::ToastPopupRequested);
        QVERIFY(Service().PushToChannel(channel->Uri(), FakePushKind::Toast, content));
        QTRY_COMPARE(requested.count(), 1);
        if (!shown) {
            QTest::qWait(50);
            QVERIFY(toasts.Shown.isEmpty());
            return;
        }
        QTRY_COMPARE(toasts.Shown.size(), 1);
        QCOMPARE(toasts.Shown[0].Title, PackageInfo::DisplayName());
        QCOMPARE(toasts.Shown[0].Body, QStringLiteral("Offer"));
        // The text travels unchanged, so a click launches the App with the same JSON that Launch()
        // is given in the toast tests.
        QCOMPARE(toasts.Shown[0].LaunchArgument, content);
        // A raw push is no toast.
        QVERIFY(Service().PushToChannel(channel->Uri(), FakePushKind::Raw, content));
        QTest::qWait(50);
        QCOMPARE(toasts.Shown.size(), 1);
    }

    void toastWhileSignInPageShownOnlyActivates()
    {
        Launch();
        Page* signIn = ShownPage();
        QVERIFY(qobject_cast<LoginPage*>(signIn));
        // Cleared after the first launch, so the count below covers the click alone.
        _fixture->Log().Clear();

        Launch(NotificationJson(QStringLiteral("Marketing"), QStringLiteral("https://offers.example/")));

        QCOMPARE(ShownPage(), signIn);
        QCOMPARE(_navigations->entries.size(), 1);
        QTest::qWait(20);
        QCOMPARE(_launcher->Opened.size(), 0);
        QCOMPARE(_fixture->Log().Count(FakeFamily::MainApi), 0);
        QCOMPARE(_window->ActivationCount(), 2);
    }

    // A click that comes while the first launch still waits for the service is taken once
    // that launch has shown its page.
    void launchDuringLaunchWaitsItsTurn()
    {
        // Holds the first launch at its refresh, so that it is still unfinished when the second
        // one starts.
        Service().Fault(FakeFamily::MainApi, "GET", CURRENT_USER_ROUTE, FakeFault::Delay(100ms));
        App::AppSettings().SetCachedUserLoginDetail(SignedInRecord());
        LaunchActivatedEventArgs first;
        LaunchActivatedEventArgs second;
        second.Arguments =
            NotificationJson(QStringLiteral("Marketing"), QStringLiteral("https://late.example/"));
        // Both launches are started before either is run to its end. Running the first to
        // completion here would turn the second into an ordinary later click and lose the overlap.
        auto firstLaunch = _app->OnLaunched(first);
        auto secondLaunch = _app->OnLaunched(second);
        TestSupport::Run(std::move(firstLaunch));
        TestSupport::Run(std::move(secondLaunch));

        QVERIFY(qobject_cast<MainPage*>(ShownPage()));
        // The second launch added no navigation: it found the main page shown and handed its
        // notification over, as the opened link then proves.
        QCOMPARE(_navigations->entries.size(), 1);
        QTRY_COMPARE(_launcher->Opened.size(), 1);
        QCOMPARE(_window->ActivationCount(), 2);
    }

    void failedLaunchStillActivatesTheWindow()
    {
        // Taking the services away makes the launch throw. The guard puts them back for the
        // following tests, since init() does not install them again.
        App::InstallServices(nullptr);
        auto restore = qScopeGuard([] { AppServices::Install(); });
        LaunchActivatedEventArgs e;
        // Both must hold: the error reaches the caller of OnLaunched, and the window is activated
        // all the same, so the user is not left without one.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, TestSupport::Run(_app->OnLaunched(e)));
        QCOMPARE(_window->ActivationCount(), 1);
    }

    void navigationFailureNamesThePage_data()
    {
        QTest::addColumn<QString>("pageType");
        QTest::newRow("unknown type") << QStringLiteral("NoSuchPage");
        // The shell page cannot be made without a cached sign-in.
        QTest::newRow("page that cannot be made") << QStringLiteral("MainPage");
    }
    void navigationFailureNamesThePage()
    {
        QFETCH(QString, pageType);
        Launch();
        Frame* frame = _window->Content();
        try {
            frame->Navigate(pageType);
            QFAIL("the navigation did not fail");
        } catch (const Exception& error) {
            QCOMPARE(error.Message(), QStringLiteral("Failed to load Page ") + pageType);
        }
        // A failed navigation leaves the page that was shown before in place.
        QCOMPARE(ShownPageType(), QStringLiteral("LoginPage"));
    }

    void signInAnnouncesTheUser()
    {
        App::SetPushNotificationsChannel(OpenChannel());
        App::AppSettings().SetCachedUserLoginDetail(SignedInRecord());
        TestSupport::Run(App::NotifyUserLoggedIn(App::GetLocalStorageServices(TEACHER)));
        const auto first = App::CancelTokenSourceUserLoggedIn();
        QVERIFY(first);
        QCOMPARE(Requests(FakeFamily::Notifications, "POST", QStringLiteral("/v1/app/notifications/windows")),
                 1);

        // A failing subscription is not the caller's concern; the new source replaces the
        // old one, which is not cancelled.
        Service().Fault(FakeFamily::Notifications, "POST", QStringLiteral("/v1/app/notifications/windows"),
                        FakeFault::Status(500));
        TestSupport::Run(App::NotifyUserLoggedIn(App::GetLocalStorageServices(TEACHER)));
        QVERIFY(App::CancelTokenSourceUserLoggedIn() != first);
        // Whatever still holds a token of the first source goes on undisturbed; a repeated sign-in
        // announcement cancels nothing.
        QVERIFY(!first->IsCancellationRequested());
        // The refused subscription is counted as well: one POST from each of the two calls.
        QCOMPARE(Requests(FakeFamily::Notifications, "POST", QStringLiteral("/v1/app/notifications/windows")),
                 2);
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("withChannel");
        QTest::newRow("with a push channel") << true;
        QTest::newRow("without a push channel") << false;
    }
    void signOut()
    {
        QFETCH(bool, withChannel);
        MainPage* page = LaunchToMainPage();
        QVERIFY(page);
        if (!withChannel)
            App::SetPushNotificationsChannel(nullptr);
        QCOMPARE(bool(App::PushNotificationsChannel()), withChannel);
        const auto source = App::CancelTokenSourceUserLoggedIn();
        // Holding the old instance also keeps its memory in use. A rebuilt service can therefore
        // not land at the same address, and the inequality checked after the sign-out is reliable.
        const auto libraries = App::GetLibrariesServices(*SignedInRecord().LoginToken);
        const auto cache = App::GetLocalCacheService();

        // A running upload is stopped while it is still in the list; an idle one is left be.
        auto running = std::make_shared<UploadVideo>();
        running->SetIsBeingUploaded(true);
        auto runningSource = std::make_shared<CancellationTokenSource>();
        running->SetCancelTokenSource(runningSource);
        auto idle = std::make_shared<UploadVideo>();
        auto idleSource = std::make_shared<CancellationTokenSource>();
        idle->SetCancelTokenSource(idleSource);
        App::CurrentUser_UploadVideosList()->Add(running);
        App::CurrentUser_UploadVideosList()->Add(idle);
        // An upload without any cancellation source, which the sign-out has to pass over without
        // failing.
        App::CurrentUser_UploadVideosList()->Add(std::make_shared<UploadVideo>());
        // The value -1 means the callback never ran, which keeps it apart from a list that was
        // already empty at the time of the cancel, giving 0.
        qsizetype listSizeAtCancel = -1;
        // Records the list size at the very moment the running upload is cancelled. With running,
        // idle and bare uploads added, 3 means the cancel came before the list was cleared. The
        // registration is kept in a variable so that it lasts until the sign-out.
        auto registration = runningSource->Token().Register(
            [&] { listSizeAtCancel = App::CurrentUser_UploadVideosList()->size(); });
        App::CurrentUser_DownloadVideosList()->Add(std::make_shared<LocalVideo>());
        const qsizetype navigations = _navigations->entries.size();
        const int activations = _window->ActivationCount();

        TestSupport::Run(App::NotifyUserLoggedOut());

        QCOMPARE(listSizeAtCancel, 3);
        // The running upload's source is cancelled and disposed, while the idle one's is not even
        // cancelled: being uploaded decides, not having a source.
        QVERIFY(runningSource->IsDisposed());
        QVERIFY(!idleSource->IsCancellationRequested());
        QVERIFY(App::CurrentUser_UploadVideosList()->isEmpty());
        QVERIFY(App::CurrentUser_DownloadVideosList()->isEmpty());
        QCOMPARE(Requests(FakeFamily::Notifications, "DELETE", QStringLiteral("/v1/app/notifications")),
                 withChannel ? 1 : 0);
        // Cancelled, kept in place.
        QCOMPARE(App::CancelTokenSourceUserLoggedIn(), source);
        QVERIFY(source->IsCancellationRequested());
        QVERIFY(!source->IsDisposed());
        QVERIFY(!App::AppSettings().CachedUserLoginDetail());
        // A different instance shows that the slot was emptied. The cache service, checked next,
        // is the exception that survives a sign-out.
        QVERIFY(App::GetLibrariesServices(LoginToken()) != libraries);
        QCOMPARE(App::GetLocalCacheService(), cache);
        QCOMPARE(_navigations->entries.size(), navigations + 1);
        QCOMPARE(_navigations->entries.last().pageType, QStringLiteral("LoginPage"));
        QVERIFY(!_navigations->entries.last().parameter.isValid());
        QCOMPARE(_navigations->entries.last().frame, _window->Content());
        QVERIFY(_navigations->frames.size() >= 2);
        QCOMPARE(_window->Content()->Background(), QColor(Qt::white));
        QCOMPARE(_window->ActivationCount(), activations + 1);
    }

    void accessorsKeepTheFirstToken_data()
    {
        QTest::addColumn<TokenAccessor>("get");
        // The accessors return different service types, so each is wrapped to give the same pair
        // of address and token. The shared pointer is dropped on return; the address stays good
        // only while the App's slot holds the instance, and serves for comparison only.
        auto row = [](const char* name, auto accessor) {
            QTest::newRow(name) << TokenAccessor([accessor](const LoginToken& token) {
                const auto service = accessor(token);
                return std::pair<const void*, QString>(service.get(), service->LoginToken().access_token);
            });
        };
        row("libraries", &App::GetLibrariesServices);
        row("playlists", &App::GetPlaylistServices);
        row("recorded television", &App::GetSkyvaultServices);
        row("curriculum", &App::GetTamselServices);
        row("search", &App::GetSearchServices);
    }
    void accessorsKeepTheFirstToken()
    {
        QFETCH(TokenAccessor, get);
        LoginToken first;
        first.access_token = QStringLiteral("first");
        LoginToken second;
        second.access_token = QStringLiteral("second");

        const auto [instance, token] = get(first);
        QCOMPARE(token, QStringLiteral("first"));
        // A different token is passed, yet the first instance comes back with the first token. A
        // change of token therefore takes effect only after the slots are released.
        const auto [again, kept] = get(second);
        QCOMPARE(again, instance);
        QCOMPARE(kept, QStringLiteral("first"));

        App::ReleaseServiceInstances();
        const auto [rebuilt, newToken] = get(second);
        QCOMPARE(newToken, QStringLiteral("second"));
        // Not compared with the first address on purpose. That instance may have been destroyed by
        // the release, and a new object can be placed at the same address, so only the token tells
        // them apart.
        Q_UNUSED(rebuilt);
    }

    void releaseKeepsTheCacheServerService()
    {
        const auto cache = App::GetLocalCacheService();
        const auto storage = App::GetLocalStorageServices(QStringLiteral("first@user"));
        QCOMPARE(storage->GetLocalCacheService(), cache);
        // A filled slot ignores the name it is asked for, so the storage stays with the first user
        // until the instances are released.
        QCOMPARE(App::GetLocalStorageServices(QStringLiteral("second@user"))->Username(),
                 QStringLiteral("first@user"));
        const auto webPlayer = App::GetWebPlayerServices();
        App::AppSettings().SetCachedUserLoginDetail(MakeRecord(QStringLiteral("t")));
        const auto push = App::GetPushNotificationServices();

        App::NotifyRegionChanged();

        QCOMPARE(App::GetLocalCacheService(), cache);
        const auto rebuilt = App::GetLocalStorageServices(QStringLiteral("second@user"));
        // The test still holds the old storage, so a new one cannot share its address and the
        // comparison is sound.
        QVERIFY(rebuilt != storage);
        QCOMPARE(rebuilt->Username(), QStringLiteral("second@user"));
        QCOMPARE(rebuilt->GetLocalCacheService(), cache);
        QVERIFY(App::GetWebPlayerServices() != webPlayer);
        QVERIFY(App::GetPushNotificationServices() != push);
    }

    void regionChangeRebuildsAgainstTheNewRegion()
    {
        const QString before = App::AppSettings().Region();
        // Picks a region that surely differs from the present one: NZ becomes AU, and anything
        // else becomes NZ.
        const QString other = before == QLatin1String("NZ") ? QStringLiteral("AU") : QStringLiteral("NZ");
        auto restore = qScopeGuard([before] { App::AppSettings().SetRegion(before); });
        App::AppSettings().SetCachedUserLoginDetail(MakeRecord(QStringLiteral("t")));
        const auto push = App::GetPushNotificationServices();
        App::AppSettings().SetRegion(other);
        // Changing the setting alone does nothing to a service already built. It keeps the old
        // region until NotifyRegionChanged() empties the slots.
        QCOMPARE(App::GetPushNotificationServices()->Region(), push->Region());
        App::NotifyRegionChanged();
        QCOMPARE(App::GetPushNotificationServices()->Region(), other);
    }

    // A service that cannot be built for the region leaves its slot empty for the next call.
    void failedConstructionLeavesTheSlotEmpty()
    {
        const QString before = App::AppSettings().Region();
        auto restore = qScopeGuard([before] { App::AppSettings().SetRegion(before); });
        // A region the services cannot be built for. Both accessors throw, and both must work
        // again once the region is restored, without a release in between: a failed construction
        // leaves nothing behind in the slot.
        App::AppSettings().SetRegion(QStringLiteral("XX"));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, App::GetLibrariesServices(LoginToken()));
        QVERIFY_THROWS_EXCEPTION(ArgumentException, App::GetAnalyticsServices());
        App::AppSettings().SetRegion(before);
        QVERIFY(App::GetLibrariesServices(LoginToken()));
        QVERIFY(App::GetAnalyticsServices());
    }

    // The web-player service binds its address when it is built.
    void webPlayerServiceTakesTheAddressOfItsTime()
    {
        const QString before = Config::WebPlayerApiUrl();
        const auto service = App::GetWebPlayerServices();
        Config::SetWebPlayerApiUrl(QStringLiteral("https://elsewhere.example/"));
        // The address was changed after the service was built, so the one in the slot still
        // answers with the old address; only the instance built after the release takes the new
        // one.
        QCOMPARE(App::GetWebPlayerServices()->EndpointText(), before);
        App::ReleaseServiceInstances();
        QCOMPARE(App::GetWebPlayerServices()->EndpointText(), QStringLiteral("https://elsewhere.example/"));
        Config::SetWebPlayerApiUrl(QString());
    }

    // One user service for both accessors: what the sign-in fetched is known to it.
    void loginServicesShareTheUserService()
    {
        const auto login = App::GetLoginServices();
        // A full sign-in through the service rather than a stored record, because the point is
        // what the login service leaves in the shared user service.
        QVERIFY(TestSupport::Run(login->Login(CancellationToken(), TEACHER, TEACHER_PASSWORD)));
        const auto record = App::AppSettings().CachedUserLoginDetail();
        QVERIFY(record && record->LoginToken);
        QVERIFY(App::GetUserServices()->CachedUser(record->LoginToken->access_token));
        QCOMPARE(App::GetLoginServices(), login);

        App::ReleaseServiceInstances();
        // The token is the same, but the rebuilt user service starts with nothing fetched, so what
        // it knew went with the old instance.
        QVERIFY(!App::GetUserServices()->CachedUser(record->LoginToken->access_token));
    }

    // Without an instrumentation key the telemetry client keeps its events and sends none.
    void telemetryKeepsEventsAndSendsNothing()
    {
        QVERIFY(_app->Telemetry().InstrumentationKey().isEmpty());
        // Events may already be waiting from the start of the App, so the check is against this
        // count and not against zero.
        const int pending = _app->Telemetry().PendingCount();
        _app->Telemetry().TrackEvent(QStringLiteral("AppStarted"));
        TestSupport::Run(_app->Telemetry().Flush());
        // The flush leaves the event queued instead of dropping it, so the count is one higher
        // than before.
        QCOMPARE(_app->Telemetry().PendingCount(), pending + 1);
        QCOMPARE(_fixture->Log().Count(FakeFamily::Telemetry), 0);
    }

    void crashIsWrittenToTheEventLog_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("detached task") << QByteArray("detached") << QStringLiteral("boom in a detached task");
        QTest::newRow("terminate") << QByteArray("terminate") << QStringLiteral("boom past every handler");
        QTest::newRow("qFatal") << QByteArray("fatal") << QStringLiteral("boom from qFatal");
    }
    // A crash would end the test run itself, so the test starts its own program again with the
    // variable set and reads what the child left in its log.
    void crashIsWrittenToTheEventLog()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, message);
        QTemporaryDir state;
        QProcess child;
        // Starts from the parent's environment, so settings such as the Qt platform reach the
        // child too.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(CRASH_CHILD_VARIABLE), QString::fromLatin1(mode));
        // Sends the child's event log to a temporary folder, so the file read below holds this
        // child's events and the user's own log is not touched.
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        // Longer than the 10 seconds after which a child that did not crash ends by itself, so
        // such a child is caught by the next check.
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QFile log(state.filePath(QStringLiteral("Pemberlux/events.log")));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        // The log holds one JSON object a line and the crash is the last thing written. Trimming
        // first removes the closing line break, which would otherwise make the last element empty.
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        const QJsonObject event = QJsonDocument::fromJson(lines.last()).object();
        QCOMPARE(event.value(QLatin1String("event")).toString(), QStringLiteral("Crash"));
        QCOMPARE(event.value(QLatin1String("source")).toString(), QStringLiteral("Pemberlux"));
        const QString text =
            event.value(QLatin1String("data")).toObject().value(QLatin1String("message")).toString();
        // The message has a fixed form: the heading, the stack frames with "   at " before each,
        // then the exception text. For the first row it ends in "Exception message: boom in a
        // detached task". The three checks cover start, end and at least one frame.
        QVERIFY2(text.startsWith(QStringLiteral("StackTrace: \n")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\nException message: ") + message), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("   at ")), qPrintable(text));
    }
};

int main(int argc, char** argv)
{
    // Has to come before anything else. A child that went on to the tests would start a child of
    // its own in the crash test, and so on; it also builds its own application object, of which
    // there may be only one.
    if (qEnvironmentVariableIsSet(CRASH_CHILD_VARIABLE))
        return RunCrashChild(argc, argv);
    QGuiApplication application(argc, argv);
    // Declared after the application object and so destroyed before it, since the windows and
    // services it owns need Qt to be alive.
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_App.moc"

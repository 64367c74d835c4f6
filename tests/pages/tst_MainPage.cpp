// The shell page against the local service, headless: the menu by user and each entry's
// target (read from the content frame's navigation and failure events while the pages are
// not built), the fetch's retry loop, the selection and pane rules, the width states and the
// banner, the notifications and pushed toasts, the kinds of notifications, the search box,
// the keys and the sign-out.
#include "core/App.h"
#include "core/Settings.h"
#include "fakeservice/core/FakePushKind.h"
#include "fakeservice/endpoints/catalogue/FakeCatalogueEndpoints.h"
#include "foundation/JsonMapper.h"
#include "pages/ContentsPage.h"
#include "pages/ErrorPage.h"
#include "pages/MainPage.h"
#include "pages/PageTypes.h"
#include "platform/push/PushNotificationChannel.h"
#include "platform/push/PushNotificationChannelManager.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/system/Timing.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/FakeLauncher.h"
#include "platform/ui/FakeToastNotifier.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/SystemNavigationManager.h"
#include "services/AppServices.h"
#include "services/LoginServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// These four texts are compared whole with the menu's entries and are also the key Entry()
// searches by, so a library renamed in the local service's data has to be renamed here too, or the
// lookups return null.
const QString HOME_LIBRARY = QStringLiteral("Harbourside Library");
const QString HOSTED_COLLECTION = QStringLiteral("Science Collection");
const QString SECOND_HOSTED_COLLECTION = QStringLiteral("Primary Maths Collection");
const QString ADDITIONAL_LIBRARY = QStringLiteral("Harbourside Film Archive");
const QString WORKSPACE_LIBRARY_ID = QStringLiteral("a1d4f7c2-5e38-4b96-8c0d-3f2e9a7b6d15");
// Route patterns as Fault() takes them, with the braces left in: they name the route and not one
// request. The service's log holds real paths instead, which is why the sign-out test matches on
// the ending "/libraries" and not on this constant.
const QByteArray LIBRARIES_ROUTE = "/v1/customers/{schoolId}/libraries";
const QByteArray NOTIFICATIONS_ROUTE = "/v1/app/notifications";
const QByteArray COUNT_ROUTE = "/v1/app/notifications/{state}/count";
const QByteArray STATUS_ROUTE = "/v1/app/notifications/status";

// Gives compact text, because some tests compare it or send it as a whole. Only arrays and objects
// survive: a value that is neither goes through toObject() and comes out as "{}".
QString Json(const QJsonValue& value)
{
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Builds one record in the form the service and a pushed toast use. A null link becomes JSON null
// while an empty but non-null one stays an empty string, two cases that the page is tested with
// separately. The id is also worked into the name, so id 3 gives "Notification 3". IsRead starts
// as false, so a record found read later was marked by the page.
QJsonObject Notification(const QString& type, const QString& link = {}, int id = 1)
{
    return {{QStringLiteral("Id"), id},
            {QStringLiteral("Name"), QStringLiteral("Notification %1").arg(id)},
            {QStringLiteral("NotificationType"), type},
            {QStringLiteral("Link"), link.isNull() ? QJsonValue() : QJsonValue(link)},
            {QStringLiteral("IsRead"), false}};
}

// The local service, a context over its settings, the window and its root frame, and what
// the main page's content frame was asked to show.
struct Bed
{
    // The order of these members matters: the context below is built from this service's settings
    // and from the address of `services`, so both must be declared before it. Destruction runs the
    // other way round, and the context goes first.
    ServiceTestBed service;
    AppServices services;
    AppContext context{service.AppSettings(), &services};
    FakeWindowHost window;
    Frame* root = new Frame;
    DialogRecorder dialogs;
    // "Type parameter" of every navigation of the content frame, and the types that failed.
    QStringList navigations;
    // Holds type names only, without the parameter. Together with `navigations` it tells a page
    // that opened from one that was asked for but could not be made.
    QStringList failures;

    Bed()
    {
        WindowHost::SetCurrent(&window);
        window.SetContent(root);
        PageTestBed::RegisterPages(context);
    }
    // Undoes the process-wide state while the members are still alive. The window host would
    // otherwise point at a destroyed window in the next data row. The push channel and the token
    // source are set by single tests, and clearing them here also covers a test that left early
    // through a failed check.
    ~Bed()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        context.ReleaseServiceInstances();
        App::SetPushNotificationsChannel(nullptr);
        App::SetCancelTokenSourceUserLoggedIn(nullptr);
    }

    // A failed QVERIFY in this helper records the failure but returns from the helper only, so the
    // calling test runs on. The teacher is the default because that account has the fullest menu.
    void SignIn(const QString& user = ServiceTestBed::TEACHER,
                const QString& password = ServiceTestBed::TEACHER_PASSWORD)
    {
        QVERIFY(TestSupport::Run(context.GetLoginServices()->Login({}, user, password)));
    }
    void SignInAsGuest()
    {
        QVERIFY(
            TestSupport::Run(context.GetLoginServices()->LoginAsGuest({}, QStringLiteral("harbourside"))));
    }

    // Shows the main page in the root frame; the menu is being built when it returns.
    MainPage* Show(const QVariant& parameter = {})
    {
        // The navigation makes the page, and only then can its content frame be listened to. The
        // handlers below therefore record what the content frame does after this call returns,
        // which includes the opening of the first entry once the menu is built.
        root->Navigate(QString::fromLatin1(App::MAIN_PAGE), parameter);
        auto* page = qobject_cast<MainPage*>(root->Content());
        if (!page)
            return nullptr;
        page->FrameContent()->Navigating.Subscribe([this](Frame*, NavigatingCancelEventArgs& e) {
            // Each record is the class name, one space and the parameter, and the space stays when
            // the parameter is empty: "PlaylistsPage ". An unregistered type has no meta object,
            // so it is written as "?" for the failure handler to fill in.
            navigations.append(QString::fromLatin1(e.SourcePageType ? e.SourcePageType->className() : "?") +
                               QLatin1Char(' ') + e.Parameter.toString());
        });
        // A type that is not registered is named by its failure only.
        page->FrameContent()->NavigationFailed.Subscribe([this](Frame*, NavigationFailedEventArgs& e) {
            // The failure arrives after the navigating event, so the last record is the one to
            // complete. Only its first character is replaced: "? " with the type name UploadPage
            // becomes "UploadPage ", and a parameter behind the space would be kept.
            failures.append(e.SourcePageTypeName);
            if (!navigations.isEmpty() && navigations.last().startsWith(QLatin1Char('?')))
                navigations.last().replace(0, 1, e.SourcePageTypeName);
        });
        return page;
    }
    // Signs the teacher in, shows the page and waits for its menu; none when either fails.
    MainPage* ShowSignedIn()
    {
        // An if and not a QVERIFY, since that macro returns without a value and this method has to
        // return a pointer. The caller must check for null. A test that needs faults or changed
        // data before the first fetch signs in and calls ShowBuilt() itself.
        if (!TestSupport::Run(context.GetLoginServices()->Login({}, ServiceTestBed::TEACHER,
                                                                ServiceTestBed::TEACHER_PASSWORD)))
            return nullptr;
        return ShowBuilt();
    }
    // Shows the page and waits for its menu.
    MainPage* ShowBuilt(const QVariant& parameter = {})
    {
        MainPage* page = Show(parameter);
        // Being ready means the menu has its entries, and by then the first one has been opened. A
        // page that was not made skips the wait and is returned as the null it is; a menu not
        // ready within ten seconds gives null as well.
        if (page && !QTest::qWaitFor([page] { return page->IsMainMenuItemsReady(); }, 10000))
            return nullptr;
        return page;
    }
};

// Takes the labels in menu order, so a comparison with a list checks the order and the number of
// entries as well as the names.
QStringList Texts(MainPage& page)
{
    QStringList texts;
    for (const auto& item : page.MainMenuItems())
        texts.append(item->Text());
    return texts;
}

// Finds an entry by its exact, case-sensitive label, the first one if labels repeat, and gives
// null when there is none. The object belongs to the page's list, so fetch it again after the menu
// was rebuilt and don't keep the pointer.
MainPage::MainMenuItem* Entry(MainPage& page, const QString& text)
{
    for (const auto& item : page.MainMenuItems())
        if (item->Text() == text)
            return item.get();
    return nullptr;
}

// The first notification record of the page's list whose Name is `name`.
PushNotificationData* Listed(MainPage& page, const QString& name)
{
    // Like Entry(), this hands out a pointer that the page's list owns, and null when no record
    // has the name. Synchronising may replace the list, so use the result at once.
    for (const auto& notification : page.Notifications())
        if (notification->Name() == name)
            return notification.get();
    return nullptr;
}

} // namespace

// Qt Test calls initTestCase() once, then init() before each test and each of its data rows; a
// function ending in _data supplies the rows for the test of the same name. Every test makes its
// own bed, so apart from the two fakes below and the static hooks no state is carried from one to
// the next.
class TestMainPage : public QObject
{
    Q_OBJECT

private:
    // These two fakes live as long as the test object, so they outlast the beds and gather calls
    // from every test. Checks such as "opened once" hold only because init() empties the counters.
    FakeLauncher _launcher;
    FakeToastNotifier _toasts;

private slots:
    void initTestCase()
    {
        ToastNotifier::SetCurrent(&_toasts);
        // Set before any page exists. The short fixed waits in the tests below, such as the 50 ms
        // in the hover test, are written for this scale, so raising it means looking at them
        // again.
        Timing::SetScale(0.05);
    }
    void cleanupTestCase() { ToastNotifier::SetCurrent(nullptr); }

    // Starts each row from zero. The empty clock takes away the fixed date that seasonalBanner()
    // installs; without this, pages made in later tests would go on living on that day.
    void init()
    {
        _launcher.Opened.clear();
        _toasts.HistoryClears = 0;
        MainPage::SetClock({});
    }

    // ---- The menu --------------------------------------------------------------------------

    void menuByUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("menu");
        // This list has twelve entries, the number the tests of a failed fetch wait for when they
        // check that the whole menu was built.
        QTest::newRow("teacher") << "teacher"
                                 << QStringList{HOME_LIBRARY,
                                                HOSTED_COLLECTION,
                                                SECOND_HOSTED_COLLECTION,
                                                ADDITIONAL_LIBRARY,
                                                QStringLiteral("Commonry"),
                                                QStringLiteral("Workspace"),
                                                QStringLiteral("Upload Video"),
                                                QStringLiteral("Record Video"),
                                                QStringLiteral("Playlists"),
                                                QStringLiteral("Tamsel"),
                                                QStringLiteral("TV"),
                                                QStringLiteral("Local Storage")};
        // No additional libraries, shared collection, workspace or recorded television.
        QTest::newRow("student") << "student"
                                 << QStringList{HOME_LIBRARY,
                                                HOSTED_COLLECTION,
                                                SECOND_HOSTED_COLLECTION,
                                                QStringLiteral("Upload Video"),
                                                QStringLiteral("Record Video"),
                                                QStringLiteral("Playlists"),
                                                QStringLiteral("Tamsel"),
                                                QStringLiteral("Local Storage")};
        // No upload, recording or offline videos for a guest.
        QTest::newRow("guest") << "guest"
                               << QStringList{HOME_LIBRARY, HOSTED_COLLECTION, SECOND_HOSTED_COLLECTION,
                                                       QStringLiteral("Tamsel")};
    }
    // Runs the same checks for each kind of user: the exact menu, no work left under way, no
    // dialog, and one navigation only, that of the first entry.
    void menuByUser()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, menu);
        Bed bed;
        if (user == QLatin1String("teacher"))
            bed.SignIn();
        else if (user == QLatin1String("student"))
            bed.SignIn(ServiceTestBed::STUDENT, ServiceTestBed::STUDENT_PASSWORD);
        else
            bed.SignInAsGuest();
        MainPage* page = bed.ShowBuilt();
        QVERIFY(page);
        QCOMPARE(Texts(*page), menu);
        QCOMPARE(page->BusyCount(), 0);
        QVERIFY(bed.dialogs.Shown().isEmpty());
        for (const auto& item : page->MainMenuItems()) {
            QVERIFY(!item->HasCounter());
            // Every icon is one of ours.
            QVERIFY2(QFile::exists(QLatin1Char(':') + item->Image().path()),
                     qPrintable(item->Image().toString()));
            // The entries that stand for a collection carry a tag and the others none. Comparing
            // for equality checks both directions, so a tag on "Playlists" fails just as a missing
            // one on "Workspace" does.
            const bool library = item->Text() == HOME_LIBRARY || item->Text() == HOSTED_COLLECTION ||
                                 item->Text() == SECOND_HOSTED_COLLECTION || item->Text() == ADDITIONAL_LIBRARY ||
                                 item->Text() == QLatin1String("Commonry") ||
                                 item->Text() == QLatin1String("Workspace");
            QCOMPARE(bool(item->Tag()), library);
        }
        // The first entry is opened, and the search button enabled.
        QCOMPARE(page->SelectedMainMenuItem(), page->MainMenuItems().at(0).get());
        QVERIFY(page->IsMainMenuItemsReady());
        // Exactly one navigation shows that building the menu opened the first entry once, and
        // that adding the remaining entries did not open anything further.
        QCOMPARE(bed.navigations.size(), 1);
        QVERIFY(bed.navigations[0].startsWith(QStringLiteral("ContentsPage ")));
    }

    void entryTargets_data()
    {
        // The rows pass plain literals for these text columns, which Qt Test turns into QString.
        // QString() is used where a null value is meant, since a literal would not be null.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        // -1: no parameter; otherwise the ContentsPageParams kind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("libraryName");
        // The kind is 0 for the school's libraries, 1 for the shared collection and 2 for the
        // workspace. The last column is the Name in the record that is passed on, which can differ
        // from the menu's label: the entry "Workspace" carries "My Workspace". "Record Video" has
        // no row because the test starts from it, and choosing the selected entry again does
        // nothing.
        QTest::newRow("home library") << HOME_LIBRARY << "ContentsPage" << 0 << HOME_LIBRARY;
        QTest::newRow("hosted collection") << HOSTED_COLLECTION << "ContentsPage" << 0 << HOSTED_COLLECTION;
        QTest::newRow("shared collection") << "Commonry"
                                           << "ContentsPage" << 1 << "COMMONRY";
        QTest::newRow("workspace") << "Workspace"
                                   << "ContentsPage" << 2 << "My Workspace";
        QTest::newRow("upload") << "Upload Video"
                                << "UploadPage" << -1 << QString();
        QTest::newRow("playlists") << "Playlists"
                                   << "PlaylistsPage" << -1 << QString();
        QTest::newRow("curriculum") << "Tamsel"
                                    << "TamselPage" << -1 << QString();
        QTest::newRow("recorded television") << "TV"
                                             << "SkyvaultPage" << -1 << QString();
        QTest::newRow("offline videos") << "Local Storage"
                                        << "LocalStoragePage" << -1 << QString();
    }
    void entryTargets()
    {
        QFETCH(QString, entry);
        QFETCH(QString, page);
        QFETCH(int, kind);
        QFETCH(QString, libraryName);
        Bed bed;
        MainPage* shell = bed.ShowSignedIn();
        QVERIFY(shell);
        // Something else first, so that every entry is a change of selection.
        shell->SetSelectedMainMenuItem(Entry(*shell, QStringLiteral("Record Video")));
        // Forgets the first entry's opening and the move to "Record Video", so that the count
        // below concerns the tested entry alone.
        bed.navigations.clear();
        bed.failures.clear();
        shell->SetSelectedMainMenuItem(Entry(*shell, entry));

        QCOMPARE(bed.navigations.size(), 1);
        // Splits at the first space only. Class names have none, so all that follows is the
        // parameter, whatever spaces the JSON holds. For "ContentsPage {...}" the space is at 12
        // and the parameter starts at 13.
        const qsizetype space = bed.navigations[0].indexOf(QLatin1Char(' '));
        QCOMPARE(bed.navigations[0].left(space), page);
        const QString parameter = bed.navigations[0].mid(space + 1);
        if (kind < 0) {
            QVERIFY(parameter.isEmpty());
        } else {
            // The outer object must have these two keys and no more; QJsonObject returns them
            // sorted, with capitals first. Reading the kind with -1 as the fallback keeps a
            // missing field apart from kind 0, which a plain toInt() would not.
            const QJsonObject params = QJsonDocument::fromJson(parameter.toUtf8()).object();
            QCOMPARE(params.keys(), (QStringList{QStringLiteral("Param"), QStringLiteral("typeParam")}));
            QCOMPARE(params.value(QLatin1String("typeParam")).toInt(-1), kind);
            // The library record itself, as JSON text inside the JSON text.
            const QJsonObject library =
                QJsonDocument::fromJson(params.value(QLatin1String("Param")).toString().toUtf8()).object();
            QCOMPARE(library.value(QLatin1String("Name")).toString(), libraryName);
            QVERIFY(library.contains(QLatin1String("VideoCount")));
            QVERIFY(!library.value(QLatin1String("Id")).toString().isEmpty());
        }
        // A page that is not built yet fails, handled; the frame keeps no history either way.
        QCOMPARE(bed.failures, PageRegistry::Find(page) ? QStringList() : QStringList{page});
        QVERIFY(!shell->FrameContent()->CanGoBack());
    }

    // A null text marks the row in which the contents page is expected in spite of the empty
    // collection. The other rows hold the words the error page must show, which differ by the kind
    // of library.
    void emptyLibrariesOpenTheErrorPageButNeverTheWorkspace_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("home library") << HOME_LIBRARY << "There are no items in your Library.";
        QTest::newRow("hosted collection")
            << HOSTED_COLLECTION << "There are no items in this Hosted Collection.";
        QTest::newRow("additional library")
            << ADDITIONAL_LIBRARY << "There are no items in this Additional Library.";
        QTest::newRow("shared collection") << "Commonry"
                                           << "There are no items in Commonry.";
        QTest::newRow("workspace") << "Workspace" << QString();
    }
    void emptyLibrariesOpenTheErrorPageButNeverTheWorkspace()
    {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        Bed bed;
        // Signing in and showing the page are separate steps here, because the videos must be gone
        // before the page makes its first fetch. ShowSignedIn() would have read the full
        // libraries.
        bed.SignIn();
        {
            // Every library of the school without videos.
            auto lock = bed.service.Service().LockState();
            // The lock covers just this block, so it is released before ShowBuilt() has the
            // service answering requests on the same state.
            bed.service.Endpoints().catalogue->videos.clear();
        }
        MainPage* shell = bed.ShowBuilt();
        QVERIFY(shell);
        shell->SetSelectedMainMenuItem(Entry(*shell, QStringLiteral("Record Video")));
        bed.navigations.clear();
        shell->SetSelectedMainMenuItem(Entry(*shell, entry));
        QCOMPARE(bed.navigations.size(), 1);
        if (text.isNull()) {
            QVERIFY(bed.navigations[0].startsWith(QStringLiteral("ContentsPage {")));
            // Thirteen characters are "ContentsPage" and its space; the rest is the JSON. Kind 2
            // confirms that it is the workspace that opened, empty as it is.
            const QJsonObject params = QJsonDocument::fromJson(bed.navigations[0].mid(13).toUtf8()).object();
            QCOMPARE(params.value(QLatin1String("typeParam")).toInt(-1), 2);
            return;
        }
        // The text is looked for twice, as the parameter of the navigation and as what the page
        // made of it. The first would still pass if the page dropped its parameter.
        QCOMPARE(bed.navigations[0], QStringLiteral("ErrorPage ") + text);
        auto* error = qobject_cast<ErrorPage*>(shell->FrameContent()->Content());
        QVERIFY(error);
        QCOMPARE(error->ErrorText(), text);
        QVERIFY(!shell->FrameContent()->CanGoBack());
    }

    // ---- The fetch's failure ---------------------------------------------------------------

    void failedFetchRetriedThenBuilt()
    {
        Bed bed;
        bed.SignIn();
        // Only the first call fails, so the second attempt gets the real answer. The fault is set
        // after the sign-in and before the page is shown, and the answer to the dialog is lined up
        // before the dialog can appear, since nobody is there to press a button.
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", QString::fromLatin1(LIBRARIES_ROUTE),
                                    FakeFault::Status(500).OnlyCall(1));
        bed.dialogs.Answer(QStringLiteral("Retry"));
        MainPage* page = bed.Show();
        QVERIFY(page);
        QVERIFY(bed.dialogs.WaitForCount(1));
        // The retry runs on after the dialog closes, so the menu is awaited. Twelve entries are
        // the teacher's full menu.
        QTRY_COMPARE(Texts(*page).size(), 12);
        const ShownDialog& shown = bed.dialogs.Shown().at(0);
        QCOMPARE(shown.Title, QStringLiteral("Oops!"));
        QCOMPARE(shown.Text, MainPage::LOAD_FAILED);
        QCOMPARE(shown.Buttons, (QStringList{QStringLiteral("Retry"), QStringLiteral("Ignore")}));
        // A second dialog would mean that the retry had failed too, or that the one failure had
        // been reported twice.
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        // Awaited and not read at once, because the page may finish its busy work a little after
        // the entries have appeared.
        QTRY_COMPARE(page->BusyCount(), 0);
        QVERIFY(!Texts(*page).contains(MainPage::RETRY_LIBRARIES_FETCH));
    }

    void ignoredFailureOffersAFreshFetch()
    {
        Bed bed;
        bed.SignIn();
        // Unlike in the test before, this fault has no call limit. Each fetch fails until
        // ClearFaults(), so the menu cannot repair itself before the test asks for it.
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", QString::fromLatin1(LIBRARIES_ROUTE),
                                    FakeFault::Status(503));
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        MainPage* page = bed.Show();
        QVERIFY(page);
        QVERIFY(bed.dialogs.WaitForCount(1));
        // What remains after "Ignore" is the entry that starts a new fetch and the one entry that
        // needs no library. The menu still counts as ready, so the page can be used without the
        // service.
        QTRY_COMPARE(Texts(*page), (QStringList{MainPage::RETRY_LIBRARIES_FETCH, MainPage::LOCAL_STORAGE}));
        QVERIFY(page->IsMainMenuItemsReady());
        QCOMPARE(page->BusyCount(), 0);
        // The offline videos were opened meanwhile, as the only entry then.
        QCOMPARE(bed.navigations, QStringList{QStringLiteral("LocalStoragePage ")});

        // The service is back: the fresh fetch builds the whole menu on the same page.
        bed.service.Service().ClearFaults();
        // Choosing this entry acts as a command: it fetches again and replaces the menu. The
        // pointer from Entry() is of no use after that, so the check below reads the first entry
        // from the new list.
        page->SetSelectedMainMenuItem(Entry(*page, MainPage::RETRY_LIBRARIES_FETCH));
        QTRY_COMPARE(Texts(*page).size(), 12);
        // The same page object, and no history in the root frame: the menu was rebuilt in place
        // and not by showing the main page a second time.
        QCOMPARE(bed.root->Content(), page);
        QVERIFY(!bed.root->CanGoBack());
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(page->SelectedMainMenuItem(), page->MainMenuItems().at(0).get());
    }

    // The user signs out while the fetch is under way: no dialog, and the page that is going
    // stops where it is.
    void signOutDuringTheFetchShowsNoDialog()
    {
        Bed bed;
        bed.SignIn();
        // The running app holds such a source for the signed-in user, so the test provides one
        // before the page starts to fetch. It is process-wide, and the bed's destructor removes
        // it.
        App::SetCancelTokenSourceUserLoggedIn(std::make_shared<CancellationTokenSource>());
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", QString::fromLatin1(LIBRARIES_ROUTE),
                                    FakeFault::Delay(500ms));
        // A QPointer turns null when its object is destroyed, which is how the test can see
        // further down that the page is really gone. A plain pointer would dangle there.
        QPointer<MainPage> page = bed.Show();
        QVERIFY(page);
        // Waits until the request has reached the service. The answer is held back for 500 ms, so
        // the sign-out that follows falls inside the fetch and not before it, which is the case to
        // be tested.
        QVERIFY(bed.service.Log().WaitFor([](const QList<FakeRequest>& requests) {
            for (const FakeRequest& request : requests)
                if (request.Path().endsWith(QLatin1String("/libraries")))
                    return true;
            return false;
        }));
        TestSupport::Run(page->SignOutAsync());
        QCOMPARE(QString::fromLatin1(bed.window.Content()->SourcePageType()->className()),
                 QStringLiteral("LoginPage"));
        // Objects released with deleteLater() are destroyed when their event is delivered. It is
        // delivered here explicitly, because a test function does not return to the event loop on
        // its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!page);
        // 600 ms is longer than the 500 ms delay, so the late answer has come in by the end of the
        // wait. If the abandoned fetch still reported a failure, its dialog would be in the
        // recorder by then.
        QTest::qWait(600);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // ---- Selection and the pane ------------------------------------------------------------

    void firstSelectionKeepsThePaneLaterOnesCloseIt()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // The first entry was opened by the menu build, with the pane left open.
        QVERIFY(page->IsPaneOpen());
        // The count goes 1 for the entry the menu build opened, 2 after "Playlists", and stays at
        // 2 when "Playlists" is chosen again, as checked at the end. The pane also stays open for
        // that repeated choice: only a change of selection closes it.
        QCOMPARE(bed.navigations.size(), 1);
        page->SetSelectedMainMenuItem(Entry(*page, QStringLiteral("Playlists")));
        QVERIFY(!page->IsPaneOpen());
        page->buttonToggleMainMenu_Click();
        QVERIFY(page->IsPaneOpen());
        // The entry that is selected already: nothing.
        page->SetSelectedMainMenuItem(Entry(*page, QStringLiteral("Playlists")));
        QVERIFY(page->IsPaneOpen());
        QCOMPARE(bed.navigations.size(), 2);
    }

    void settingsEntryClearsTheSelection()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        page->SetSelectedMainMenuItem(Entry(*page, QStringLiteral("Playlists")));
        bed.navigations.clear();
        page->buttonToggleMainMenu_Click();
        // The spy is made after "Playlists" was selected, so the one signal it counts is the
        // clearing of the selection.
        QSignalSpy selected(page, &MainPage::SelectedMainMenuItemChanged);
        page->listviewSettings_ItemClick();
        QCOMPARE(selected.count(), 1);
        // The selection has to become null and not merely look deselected. Choosing the selected
        // entry again is ignored, so if "Playlists" were still held here there would be no way
        // back to it from the settings.
        QVERIFY(!page->SelectedMainMenuItem());
        QVERIFY(page->IsSettingsSelected());
        QVERIFY(!page->IsPaneOpen());
        QCOMPARE(bed.navigations, QStringList{QStringLiteral("SettingsPage ")});
        // Clicked again while it is the selected entry: nothing.
        page->listviewSettings_ItemClick();
        QCOMPARE(bed.navigations.size(), 1);
        // The entry chosen before opens again, and the settings entry is deselected.
        page->SetSelectedMainMenuItem(Entry(*page, QStringLiteral("Playlists")));
        QCOMPARE(bed.navigations,
                 (QStringList{QStringLiteral("SettingsPage "), QStringLiteral("PlaylistsPage ")}));
        QVERIFY(!page->IsSettingsSelected());
    }

    // The handlers take the pointing device, and null stands for the mouse. Entering opens the
    // pane and leaving closes it, while a touch device must change nothing in either direction.
    void hoverOpensThePaneForMouseAndPenOnly()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // The pane is open once the menu is built, so one toggle closes it and gives the hover
        // something to open.
        page->buttonToggleMainMenu_Click();
        QVERIFY(!page->IsPaneOpen());
        QPointingDevice* touch = QTest::createTouchDevice();
        page->gridMainMenuItems_PointerEntered(touch);
        QVERIFY(!page->IsPaneOpen());
        page->gridMainMenuItems_PointerEntered(nullptr);
        QVERIFY(page->IsPaneOpen());
        // The pane's own movement right after is not the pointer's.
        page->gridMainMenuItems_PointerExited(nullptr);
        QVERIFY(page->IsPaneOpen());
        // Lets the short time pass in which the page ignores pointer events after moving the pane.
        // Without the wait the next exit would be taken for the pane's own movement, like the one
        // just before it.
        QTest::qWait(50);
        page->gridMainMenuItems_PointerExited(nullptr);
        QVERIFY(!page->IsPaneOpen());
        QTest::qWait(50);
        page->gridMainMenuItems_PointerExited(touch);
        page->gridMainMenuItems_PointerEntered(touch);
        QVERIFY(!page->IsPaneOpen());
    }

    // Without its layout a tap lies on neither the toggle nor the pane (the window test taps
    // them): an open pane closes and the tap is taken.
    void tapInTheRootFrameClosesTheOpenPane()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // The event is raised on the root frame by hand. Handled shows whether the page took the
        // tap. The second tap finds the pane closed and must be left alone, or taps meant for the
        // content would be swallowed.
        TappedRoutedEventArgs tap;
        bed.root->Tapped.Invoke(bed.root, tap);
        QVERIFY(tap.Handled);
        QVERIFY(!page->IsPaneOpen());
        TappedRoutedEventArgs again;
        bed.root->Tapped.Invoke(bed.root, again);
        QVERIFY(!again.Handled);
    }

    void backRequestGoesBackInTheContentFrame()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // The first entry leaves no history, so this request must be refused. Two navigations
        // follow because the back request needs an earlier page to return to; the text "first"
        // tells which of the two error pages is shown.
        QVERIFY(!SystemNavigationManager::GetForCurrentView().RequestBack());
        QVERIFY(page->FrameContent()->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("first")));
        QVERIFY(page->FrameContent()->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("second")));
        QVERIFY(SystemNavigationManager::GetForCurrentView().RequestBack());
        QCOMPARE(qobject_cast<ErrorPage*>(page->FrameContent()->Content())->ErrorText(),
                 QStringLiteral("first"));
    }

    // ---- Keys, width states and the banner -------------------------------------------------

    void searchKeys_data()
    {
        // A row is a sequence of key events in one list, with the sign telling down from up.
        // Control, -Control, S means pressed, released, then S: Control is no longer held when S
        // arrives, so the flyout stays shut. The row "S alone" would not catch a page that forgets
        // to note the release.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Ctrl+S") << QList<int>{Qt::Key_Control, Qt::Key_S} << true;
        QTest::newRow("S alone") << QList<int>{Qt::Key_S} << false;
        QTest::newRow("Search key") << QList<int>{Qt::Key_Search} << true;
        QTest::newRow("Control released before S")
            << QList<int>{Qt::Key_Control, -Qt::Key_Control, Qt::Key_S} << false;
    }
    void searchKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, opened);
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // Something has to be in the box beforehand, otherwise the check that opening the flyout
        // empties it, and that other keys leave it alone, could not fail.
        page->SetSearchText(QStringLiteral("left over"));
        QSignalSpy requested(page, &MainPage::flyoutRequested);
        // A key is held down (positive) or let go (negative).
        for (int key : keys) {
            KeyEventArgs args;
            args.Key = Qt::Key(std::abs(key));
            if (key > 0)
                bed.window.KeyDown.Invoke(&bed.window, args);
            else
                bed.window.KeyUp.Invoke(&bed.window, args);
        }
        QCOMPARE(page->IsFlyoutOpen(QStringLiteral("flyoutSearch")), opened);
        QCOMPARE(requested.count(), opened ? 1 : 0);
        // Opening the flyout empties the search box.
        QCOMPARE(page->SearchText().isEmpty(), opened);
    }

    void widthStates_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("toolTip");
        // The two rows lie on either side of the limit: 650 is the last narrow width and 651 the
        // first wide one. The user's name is in the tool tip in the narrow state only.
        QTest::newRow("650") << 650.0 << "Narrow"
                             << "Logged in as: Maya Okafor";
        QTest::newRow("651") << 651.0 << "Wide" << QString();
    }
    void widthStates()
    {
        QFETCH(double, width);
        QFETCH(QString, state);
        QFETCH(QString, toolTip);
        Bed bed;
        bed.SignIn();
        // Sized before the page is shown, so the first state comes from the loading of the grid
        // and not from a size change. The resizes further down then test the size change.
        bed.window.Resize(width, 600);
        MainPage* page = bed.ShowBuilt();
        QVERIFY(page);
        // Called by hand, as no layout is loaded here that would report its grid as ready.
        page->rootGrid_Loaded();
        QCOMPARE(page->WindowWidthState(), state);
        QCOMPARE(page->UserBustToolTip(), toolTip);
        // The other side of the line, and back.
        bed.window.Resize(state == QLatin1String("Narrow") ? 651 : 650, 600);
        QCOMPARE(page->WindowWidthState() == state, false);
        // Crossing the limit must turn the tool tip round: at 650 there is a text, at 651 it must
        // be empty, and the reverse for the other row. The return to the first width shows that
        // the state is worked out anew each time and does not stick.
        QCOMPARE(page->UserBustToolTip().isEmpty(), !toolTip.isEmpty());
        bed.window.Resize(width, 600);
        QCOMPARE(page->UserBustToolTip(), toolTip);
    }

    void userSymbolFlyoutInNarrowByTouchOrPen_data()
    {
        // The flyout needs three things at once: the narrow state, touch or pen, and no open tool
        // tip. Each refusing row breaks just one of them, so a failure points at the condition
        // concerned.
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<bool>("toolTipOpen");
        QTest::addColumn<bool>("opened");
        QTest::newRow("narrow, touch") << 600.0 << "touch" << false << true;
        QTest::newRow("narrow, pen") << 600.0 << "pen" << false << true;
        QTest::newRow("narrow, mouse") << 600.0 << "mouse" << false << false;
        QTest::newRow("narrow, tool tip open") << 600.0 << "touch" << true << false;
        QTest::newRow("wide, touch") << 900.0 << "touch" << false << false;
    }
    void userSymbolFlyoutInNarrowByTouchOrPen()
    {
        QFETCH(double, width);
        QFETCH(QString, pointer);
        QFETCH(bool, toolTipOpen);
        QFETCH(bool, opened);
        Bed bed;
        bed.SignIn();
        bed.window.Resize(width, 600);
        MainPage* page = bed.ShowBuilt();
        QVERIFY(page);
        page->rootGrid_Loaded();
        page->SetUserBustToolTipOpen(toolTipOpen);
        // A stand-alone pen device, since what counts is its pointer type. It lives until the end
        // of the test, so the pointer passed to the handler stays valid. The mouse row leaves
        // `device` null.
        QPointingDevice pen(QStringLiteral("pen"), 77, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 1);
        const QPointingDevice* device = nullptr;
        if (pointer == QLatin1String("touch"))
            device = QTest::createTouchDevice();
        else if (pointer == QLatin1String("pen"))
            device = &pen;
        page->borderUserBustSymbol_Tapped(device);
        QCOMPARE(page->IsFlyoutOpen(QStringLiteral("flyoutUserBustSymbol")), opened);
    }

    void seasonalBanner_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("toolTip");
        // The rows stand on both sides of each limit: Easter runs from 21 to 25 March and
        // Christmas from 25 to 31 December, first and last day included. The greeting names the
        // year after the clock's, so 2026 gives 2027 and 2030 gives 2031, which rules out a fixed
        // year.
        const QString easter = QStringLiteral("qrc:/Assets/easter_basket.png");
        const QString christmas = QStringLiteral("qrc:/Assets/christmas_tree.png");
        QTest::newRow("20 March") << QDate(2026, 3, 20) << QString() << QString();
        QTest::newRow("21 March") << QDate(2026, 3, 21) << easter << "Happy Easter!";
        QTest::newRow("25 March") << QDate(2026, 3, 25) << easter << "Happy Easter!";
        QTest::newRow("26 March") << QDate(2026, 3, 26) << QString() << QString();
        QTest::newRow("24 December") << QDate(2026, 12, 24) << QString() << QString();
        QTest::newRow("25 December") << QDate(2026, 12, 25) << christmas
                                     << "Happy Christmas and New Year 2027!";
        QTest::newRow("31 December") << QDate(2030, 12, 31) << christmas
                                     << "Happy Christmas and New Year 2031!";
        QTest::newRow("1 January") << QDate(2027, 1, 1) << QString() << QString();
    }
    void seasonalBanner()
    {
        QFETCH(QDate, date);
        QFETCH(QString, image);
        QFETCH(QString, toolTip);
        // The page is made directly and not through a frame, as only its banner is of interest. It
        // still needs a cached sign-in, because its constructor throws without one; an empty user
        // is enough.
        PageTestBed bed;
        UserLoginDetail record;
        record.User = std::make_shared<OnlineUser>();
        bed.AppSettings().SetCachedUserLoginDetail(record);
        // Installed before the page is made, so that the page has the row's date from its
        // constructor on. The date is captured by value and stays valid for as long as the clock
        // is in place.
        MainPage::SetClock([date] { return date; });
        MainPage page(bed.Context());
        QCOMPARE(page.HolidayImage().toString(), image);
        QCOMPARE(page.HolidayImageTooltip(), toolTip);
        // QCOMPARE treats a null string and an empty one as equal, so the line above cannot tell
        // them apart. This one asks for an empty text, not a null one, on days without a banner.
        QVERIFY(!page.HolidayImageTooltip().isNull());
        if (!image.isEmpty())
            QVERIFY(QFile::exists(QLatin1Char(':') + page.HolidayImage().path()));
    }

    void withoutASignInThePageCannotBeMade()
    {
        PageTestBed bed;
        // The macro proves the type of the exception but gives no access to it, so the page is
        // made a second time below to read the message. If nothing were thrown there, the block
        // would pass silently; this line is what catches that case.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, MainPage page(bed.Context()));
        try {
            MainPage page(bed.Context());
        } catch (const InvalidOperationException& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("State error: userLoginDetail was null"));
        }
    }

    // ---- Notifications ---------------------------------------------------------------------

    void notificationsFromTheService_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("badge");
        // At most 20 of the listed records are shown, and the badge cannot exceed what is shown.
        // So 25 listed and 3 received give 20 and 3, while 5 listed and 9 received give 5 and 5,
        // not 9.
        QTest::newRow("25 listed, 3 received") << 25 << 3 << 20 << 3;
        QTest::newRow("more received than listed") << 5 << 9 << 5 << 5;
        QTest::newRow("none received") << 4 << 0 << 4 << 0;
    }
    void notificationsFromTheService()
    {
        QFETCH(int, listed);
        QFETCH(int, received);
        QFETCH(int, shown);
        QFETCH(int, badge);
        Bed bed;
        bed.SignIn();
        // The ids run from 1 in the order sent, which lets the loop at the end tell by id that the
        // page kept the service's order and cut the list at its end: with 25 sent, ids 1 to 20
        // remain.
        QJsonArray list;
        for (int i = 1; i <= listed; ++i)
            list.append(Notification(QStringLiteral("WORKSPACE_ITEM_ADDED"), {}, i));
        bed.service.Service().Fault(FakeFamily::Notifications, "GET",
                                    QString::fromLatin1(NOTIFICATIONS_ROUTE),
                                    FakeFault::Body(Json(list).toUtf8(), FakeResponse::JSON_TYPE));
        // The list and the unread number come from separate routes, so both are replaced, and they
        // can disagree as the second row has it. This happens before the page is shown, because it
        // synchronises while it loads.
        bed.service.Service().Fault(
            FakeFamily::Notifications, "GET", QString::fromLatin1(COUNT_ROUTE),
            FakeFault::Body(Json(QJsonObject{{QStringLiteral("Count"), received}}).toUtf8(),
                            FakeResponse::JSON_TYPE));
        MainPage* page = bed.ShowBuilt();
        QVERIFY(page);
        QCOMPARE(page->Notifications().size(), shown);
        QCOMPARE(page->NotificationsUnreadCount(), badge);
        for (int i = 0; i < shown; ++i) {
            QCOMPARE(page->Notifications().at(i)->Id(), quint64(i + 1));
            // The first ones stay as the service sent them; from the badge's number on, read.
            QCOMPARE(page->Notifications().at(i)->IsRead(), i >= badge);
        }
    }

    void failedSynchronisationKeepsTheList()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // The seed: three of the teacher's in this region, one of them received.
        QCOMPARE(page->Notifications().size(), 3);
        QCOMPARE(page->NotificationsUnreadCount(), 1);
        // The fault is set after the first synchronisation has filled the list. Resuming fetches
        // again, and the failure must leave both the list and the badge as they were and not empty
        // them.
        bed.service.Service().Fault(FakeFamily::Notifications, "GET",
                                    QString::fromLatin1(NOTIFICATIONS_ROUTE), FakeFault::Status(500));
        TestSupport::Run(page->App_Resuming());
        QCOMPARE(page->Notifications().size(), 3);
        QCOMPARE(page->NotificationsUnreadCount(), 1);
    }

    // Both rows expect the same on the page: it marks its records as read whether or not the
    // service accepts the update.
    void closingTheFlyoutMarksAllRead_data()
    {
        QTest::addColumn<bool>("updateFails");
        QTest::newRow("update accepted") << false;
        QTest::newRow("update fails") << true;
    }
    void closingTheFlyoutMarksAllRead()
    {
        QFETCH(bool, updateFails);
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        if (updateFails)
            bed.service.Service().Fault(FakeFamily::Notifications, "PUT", QString::fromLatin1(STATUS_ROUTE),
                                        FakeFault::Status(500));
        page->gridNotificationsSymbol_Tapped();
        QVERIFY(page->IsFlyoutOpen(QStringLiteral("flyoutNotifications")));
        // Taken just before the flyout closes, as the lower bound for the time that the page sends
        // along.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        TestSupport::Run(page->FlyoutNotificationsClosedAsync());
        QCOMPARE(page->NotificationsUnreadCount(), 0);
        for (const auto& notification : page->Notifications())
            QVERIFY(notification->IsRead());
        QCOMPARE(_toasts.HistoryClears, 1);
        // The log also holds the page's GET requests, so the update is picked out by its method.
        // It is logged even when the service answers with an error, and the body can be checked in
        // both rows.
        const auto requests = bed.service.Log().Entries(FakeFamily::Notifications);
        const auto update = std::find_if(requests.begin(), requests.end(),
                                         [](const FakeRequest& r) { return r.method == "PUT"; });
        QVERIFY(update != requests.end());
        const QJsonObject body = QJsonDocument::fromJson(update->body).object();
        QCOMPARE(body.value(QLatin1String("From")).toInt(), 1);
        QCOMPARE(body.value(QLatin1String("To")).toInt(), 2);
        const QDateTime receivedBefore =
            QDateTime::fromString(body.value(QLatin1String("ReceivedBefore")).toString(), Qt::ISODateWithMs);
        QVERIFY(receivedBefore.isValid());
        // Text without a zone would be parsed as local time, so this check fails if the page sends
        // its time without marking it as UTC. The comparison after it allows one second of slack.
        QCOMPARE(receivedBefore.timeSpec(), Qt::UTC);
        QVERIFY(receivedBefore >= before.addSecs(-1));
        // Synchronising again shows whether the change reached the service: a badge of 0 now comes
        // from its count and not from the page's own marking. After a refused update that cannot
        // be expected.
        if (!updateFails) {
            // The service took it: the seed's received one is seen now.
            TestSupport::Run(page->SyncNotificationsFromOnline());
            QCOMPARE(page->NotificationsUnreadCount(), 0);
        }
    }

    void toastWhileShown_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("added");
        // The id 777 makes the pushed record easy to recognise among those already listed. The
        // last two rows hold text that isn't JSON, and JSON that isn't a record; neither may
        // change the list.
        const QString good = Json(Notification(QStringLiteral("WORKSPACE"), {}, 777));
        QTest::newRow("window visible") << true << good << true;
        QTest::newRow("window hidden") << false << good << true;
        QTest::newRow("not a record") << true << QStringLiteral("<toast launch=\"x\"/>") << false;
        QTest::newRow("null") << true << QStringLiteral("null") << false;
    }
    void toastWhileShown()
    {
        QFETCH(bool, visible);
        QFETCH(QString, content);
        QFETCH(bool, added);
        Bed bed;
        bed.SignIn();
        // The channel is connected to the local push relay and handed to the app before the page
        // is shown, so that the page finds it when it starts to listen for toasts.
        auto channel =
            TestSupport::Run(PushNotificationChannelManager::CreatePushNotificationChannelForApplicationAsync(
                QUrl(bed.service.Service().PushRelayUrl())));
        App::SetPushNotificationsChannel(channel);
        MainPage* page = bed.ShowBuilt();
        QVERIFY(page);
        // Made visible first in both cases, so that hiding the window is a real change and not the
        // state it happened to start in.
        bed.window.SetVisible(true);
        if (!visible)
            bed.window.SetVisible(false);
        QSignalSpy popups(channel.get(), &PushNotificationChannel::ToastPopupRequested);
        QSignalSpy animations(page, &MainPage::newNotificationAnimationRequested);
        // The service already supplied some notifications, so the checks compare with these
        // starting numbers and not with zero.
        const int badge = page->NotificationsUnreadCount();
        const qsizetype listed = page->Notifications().size();
        QVERIFY(bed.service.Service().PushToChannel(channel->Uri(), FakePushKind::Toast, content));
        // The pop-up is the channel's; the page keeps it away only while the window shows.
        if (visible) {
            // That something does not happen can only be shown by giving it time. The hidden case
            // has an event to wait for and needs no fixed pause.
            QTest::qWait(100);
            QCOMPARE(popups.count(), 0);
        } else {
            QTRY_COMPARE(popups.count(), 1);
        }
        if (added) {
            QTRY_COMPARE(page->Notifications().size(), listed + 1);
            // A pushed record goes to the front of the list, ahead of those the service sent, and
            // adds one to the badge.
            QCOMPARE(page->Notifications().at(0)->Id(), quint64(777));
            QCOMPARE(page->NotificationsUnreadCount(), badge + 1);
            QCOMPARE(animations.count(), 1);
        } else {
            QTest::qWait(50);
            QCOMPARE(page->Notifications().size(), listed);
            QCOMPARE(page->NotificationsUnreadCount(), badge);
        }
        // A raw push is not a toast: nothing.
        QVERIFY(bed.service.Service().PushToChannel(channel->Uri(), FakePushKind::Raw, content));
        QTest::qWait(50);
        // The raw push carries the same content as the toast, so if the page mistook one for the
        // other, a good record would be added a second time and the count would be one too high.
        QCOMPARE(page->Notifications().size(), listed + (added ? 1 : 0));
    }

    // ---- Opening a notification ------------------------------------------------------------

    void kindOfNotification_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        // The kinds are held as int, because a column's type must be known to Qt's meta type
        // system and int already is.
        const int none = int(MainPage::NotificationKind::None);
        const int workspace = int(MainPage::NotificationKind::Workspace);
        const int commonry = int(MainPage::NotificationKind::Commonry);
        const int marketing = int(MainPage::NotificationKind::Marketing);
        QTest::newRow("workspace item") << "WORKSPACE_ITEM" << QString() << workspace;
        QTest::newRow("workspace in lower case") << "workspace" << QString() << none;
        QTest::newRow("commonry") << "COMMONRY" << QString() << commonry;
        // The type is searched for a word and need not equal it, so one text can fit several kinds
        // and the order decides: workspace, then shared collection, then marketing.
        // COMMONRY_TO_WORKSPACE contains both words and counts as workspace. Case matters
        // throughout, and marketing also needs a link that isn't empty.
        QTest::newRow("workspace wins over commonry") << "COMMONRY_TO_WORKSPACE" << QString() << workspace;
        QTest::newRow("commonry wins over marketing") << "Marketing COMMONRY"
                                                      << "https://a.example/" << commonry;
        QTest::newRow("marketing with link") << "Marketing"
                                             << "https://a.example/" << marketing;
        QTest::newRow("marketing without link") << "Marketing" << QString() << none;
        QTest::newRow("marketing with empty link") << "Marketing" << QStringLiteral("") << none;
        QTest::newRow("marketing in capitals") << "MARKETING"
                                               << "https://a.example/" << none;
        QTest::newRow("other") << "Reminder"
                               << "https://a.example/" << none;
        QTest::newRow("no type") << QString() << QString() << none;
    }
    void kindOfNotification()
    {
        QFETCH(QString, type);
        QFETCH(QString, link);
        QFETCH(int, kind);
        QCOMPARE(int(MainPage::KindOf(type, link)), kind);
    }

    void openableLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://offers.example/spring?x=1" << true;
        QTest::newRow("http") << "http://offers.example/" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://offers.example/" << true;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "pemberlux://open" << false;
        QTest::newRow("relative") << "/offers/spring" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("not an address") << "spring offer" << false;
    }
    void openableLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        // The rule is tested twice: by itself, and then through the opening of a notification,
        // which must not reach the launcher for a refused link. The type below is "Marketing" in
        // every row, so the link alone decides.
        QCOMPARE(MainPage::IsOpenableLink(link), opened);
        PageTestBed bed;
        UserLoginDetail record;
        record.User = std::make_shared<OnlineUser>();
        bed.AppSettings().SetCachedUserLoginDetail(record);
        MainPage page(bed.Context());
        auto notification = std::make_shared<PushNotificationData>();
        notification->SetNotificationType(QStringLiteral("Marketing"));
        notification->SetLink(link);
        TestSupport::Run(page.OpenNotificationAsync(notification));
        QCOMPARE(_launcher.Opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(_launcher.Opened[0], QUrl(link));
    }

    void notificationOpensItsEntry_data()
    {
        // The last column packs two expectations into one text: the page and the kind of its
        // parameter. "ContentsPage 2" is split at the space further down. A null text means that
        // no navigation may follow.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened");
        QTest::newRow("workspace") << "WORKSPACE_ITEM_ADDED"
                                   << "Record Video"
                                   << "ContentsPage 2";
        QTest::newRow("shared collection") << "COMMONRY_ITEM_ADDED"
                                           << "Record Video"
                                           << "ContentsPage 1";
        QTest::newRow("lower case") << "workspace"
                                    << "Record Video" << QString();
        QTest::newRow("other kind") << "Reminder"
                                    << "Record Video" << QString();
    }
    void notificationOpensItsEntry()
    {
        QFETCH(QString, type);
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        // Moves away from the first entry, so that the target is neither selected nor shown when
        // the notification is opened. The case in which it is shown behaves differently and has
        // its own test below.
        page->SetSelectedMainMenuItem(Entry(*page, entry));
        bed.navigations.clear();
        auto notification = std::make_shared<PushNotificationData>();
        notification->SetNotificationType(type);
        TestSupport::Run(page->OpenNotificationAsync(notification));
        if (opened.isNull()) {
            QVERIFY(bed.navigations.isEmpty());
            return;
        }
        QCOMPARE(bed.navigations.size(), 1);
        const QStringList parts = opened.split(QLatin1Char(' '));
        QVERIFY(bed.navigations[0].startsWith(parts[0] + QLatin1Char(' ')));
        // Skips the page's name and the space after it, then reads the kind from the JSON. For
        // kind 2 the parameter belongs to the workspace, for kind 1 to the shared collection.
        const QJsonObject params =
            QJsonDocument::fromJson(bed.navigations[0].mid(parts[0].size() + 1).toUtf8()).object();
        QCOMPARE(params.value(QLatin1String("typeParam")).toInt(-1), parts[1].toInt());
    }

    // While its collection is shown: the workspace's page reloads in place, the shared
    // collection opens again with what is new.
    void notificationWhileItsCollectionIsShown_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("navigations");
        QTest::newRow("workspace") << "WORKSPACE_ITEM_ADDED"
                                   << "Workspace" << 0;
        QTest::newRow("shared collection") << "COMMONRY_ITEM_ADDED"
                                           << "Commonry" << 1;
    }
    void notificationWhileItsCollectionIsShown()
    {
        QFETCH(QString, type);
        QFETCH(QString, entry);
        QFETCH(int, navigations);
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        page->SetSelectedMainMenuItem(Entry(*page, entry));
        QPointer<ContentsPage> shown = qobject_cast<ContentsPage*>(page->FrameContent()->Content());
        QVERIFY(shown);
        // The contents page fills its own stack after the navigation has returned, so the first
        // level is awaited before its model is read.
        QTRY_COMPARE(shown->PageBackStack().size(), 1);
        // Kept only to compare addresses afterwards. The reload may destroy this model, so it must
        // not be used through this pointer.
        const QAbstractListModel* before = shown->PageBackStack().at(0)->CategoriesAndVideosModel();
        bed.navigations.clear();
        auto notification = std::make_shared<PushNotificationData>();
        notification->SetNotificationType(type);
        TestSupport::Run(page->OpenNotificationAsync(notification));
        QCOMPARE(bed.navigations.size(), navigations);
        if (navigations == 0) {
            // The same page, with a new list of the workspace.
            QCOMPARE(page->FrameContent()->Content(), shown.data());
            QVERIFY(shown->PageBackStack().at(0)->CategoriesAndVideosModel() != before);
        } else {
            // The shared collection's row expects a navigation, and its parameter must be of kind
            // 1. The offset 13 is again the length of "ContentsPage" with its space.
            const QJsonObject params = QJsonDocument::fromJson(bed.navigations[0].mid(13).toUtf8()).object();
            QCOMPARE(params.value(QLatin1String("typeParam")).toInt(-1), 1);
        }
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // The navigation parameter is a notification: it is opened instead of the first entry.
    void launchedWithANotification_data()
    {
        // A null `selected` means that the menu is built but nothing in it gets opened. This holds
        // for a parameter that can't be read as well: the page does not fall back to the first
        // entry.
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("selected");
        QTest::newRow("workspace") << Json(Notification(QStringLiteral("WORKSPACE"))) << "Workspace";
        QTest::newRow("not a notification") << QStringLiteral("{not json") << QString();
        QTest::newRow("marketing") << Json(Notification(QStringLiteral("Marketing"),
                                                        QStringLiteral("https://a.example/")))
                                   << QString();
    }
    void launchedWithANotification()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, selected);
        Bed bed;
        bed.SignIn();
        MainPage* page = bed.ShowBuilt(parameter);
        QVERIFY(page);
        if (selected.isNull()) {
            // The menu is ready at this point, but the notification is handled after that, so a
            // wrong selection is given 50 ms to show up.
            QTest::qWait(50);
            QVERIFY(!page->SelectedMainMenuItem());
            QVERIFY(bed.navigations.isEmpty());
        } else {
            // The selection follows the menu's completion, so it may still be null when
            // ShowBuilt() returns.
            QTRY_VERIFY(page->SelectedMainMenuItem());
            QCOMPARE(page->SelectedMainMenuItem()->Text(), selected);
        }
        // The marketing row leaves the menu alone because its link goes to the launcher. The other
        // rows must not open anything outside the app.
        QCOMPARE(_launcher.Opened.size(), parameter.contains(QLatin1String("Marketing")) ? 1 : 0);
    }

    void clickedNotificationClosesTheFlyoutAndOpens()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        page->SetSelectedMainMenuItem(Entry(*page, QStringLiteral("Record Video")));
        page->gridNotificationsSymbol_Tapped();
        // The seed's workspace notification.
        PushNotificationData* workspace =
            Listed(*page, QStringLiteral("A new video is in your workspace: Rock pools at low tide"));
        // The record is found by its name in the service's data. If that text changes there, the
        // lookup gives null and the test stops here and not inside the click handler.
        QVERIFY(workspace);
        page->listviewNotifications_ItemClick(workspace);
        QVERIFY(!page->IsFlyoutOpen(QStringLiteral("flyoutNotifications")));
        // The click returns before the entry is open, so the selection is awaited; until then
        // "Record Video" is still the selected one.
        QTRY_COMPARE(page->SelectedMainMenuItem()->Text(), QStringLiteral("Workspace"));
        // Closing the flyout marks all records as read, the clicked one and the others alike, so
        // the badge drops to 0 and not by one.
        QCOMPARE(page->NotificationsUnreadCount(), 0);
    }

    void notificationBorderFollowsThePointer()
    {
        // The page looks its brushes up by key, and no theme is loaded here, so the test supplies
        // them. The two colours differ, so an exchange of the entered and the left state would be
        // noticed.
        ApplicationResources::Insert(QStringLiteral("GunMetalBrush"), QColor(Qt::darkGray));
        ApplicationResources::Insert(QStringLiteral("SmokeBrush"), QColor(Qt::lightGray));
        PageTestBed bed;
        UserLoginDetail record;
        record.User = std::make_shared<OnlineUser>();
        bed.AppSettings().SetCachedUserLoginDetail(record);
        MainPage page(bed.Context());
        page.borderNotifications_PointerEntered();
        QCOMPARE(page.NotificationsBackground(), QColor(Qt::darkGray));
        page.borderNotifications_PointerExited();
        QCOMPARE(page.NotificationsBackground(), QColor(Qt::lightGray));
    }

    // ---- Search box ------------------------------------------------------------------------

    void searchFromNoPage_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("parameter");
        // The parameter is compared as whole text, which works because QJsonObject writes its keys
        // in sorted order. With no page shown the tab is 0, and Param is the four-letter text
        // "null" and not a JSON null. The query goes along as typed, with its spaces.
        QTest::newRow("a query") << "rock pools"
                                 << R"({"Param":"null","PreferredSelectedTab":0,"QueryText":"rock pools"})";
        QTest::newRow("as typed") << " Rock  "
                                  << R"({"Param":"null","PreferredSelectedTab":0,"QueryText":" Rock  "})";
        QTest::newRow("empty") << "" << QString();
    }
    void searchFromNoPage()
    {
        QFETCH(QString, query);
        QFETCH(QString, parameter);
        Bed bed;
        bed.SignIn();
        // The menu is still being fetched, so the content frame shows nothing yet.
        bed.service.Service().Fault(FakeFamily::MainApi, "GET", QString::fromLatin1(LIBRARIES_ROUTE),
                                    FakeFault::Delay(std::chrono::seconds(30)));
        // Show() and not ShowBuilt(), as the menu is held back for 30 seconds and waiting for it
        // would fail. The check after it makes sure that the content frame is really empty.
        MainPage* page = bed.Show();
        QVERIFY(page);
        QVERIFY(page->FrameContent()->Content() == nullptr);
        bed.navigations.clear();
        page->ShowFlyout(QStringLiteral("flyoutSearch"));
        page->SetSearchText(query);
        TestSupport::Run(page->SearchAsync(query));
        // The flyout closes for an empty query too, although no search follows from it.
        QVERIFY(!page->IsFlyoutOpen(QStringLiteral("flyoutSearch")));
        if (parameter.isNull())
            QVERIFY(bed.navigations.isEmpty());
        else
            QCOMPARE(bed.navigations, QStringList{QStringLiteral("SearchPage ") + parameter});
    }

    // The tab follows the collection or page shown; a library of the school goes with it.
    void searchByPageShown_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("library");
        // The tabs are 1 for a library of the school, 2 for the shared collection, 3 for the
        // workspace and 4 for recorded television. Only the first kind sends its record along; a
        // null library stands for the rows in which Param must be "null".
        QTest::newRow("home library") << HOME_LIBRARY << 1 << HOME_LIBRARY;
        QTest::newRow("hosted collection") << HOSTED_COLLECTION << 1 << HOSTED_COLLECTION;
        QTest::newRow("additional library") << ADDITIONAL_LIBRARY << 1 << ADDITIONAL_LIBRARY;
        QTest::newRow("shared collection") << "Commonry" << 2 << QString();
        QTest::newRow("workspace") << "Workspace" << 3 << QString();
        QTest::newRow("recorded television") << "TV" << 4 << QString();
    }
    void searchByPageShown()
    {
        QFETCH(QString, entry);
        QFETCH(int, tab);
        QFETCH(QString, library);
        Bed bed;
        bed.SignIn();
        {
            // A video in the additional library, so that its contents page opens.
            auto lock = bed.service.Service().LockState();
            // Copies an existing video, so every field the service expects is there, and changes
            // just the library it belongs to and its code. The id must be that of the additional
            // library in the service's data, or that library would still count as empty and open
            // the error page.
            QJsonObject video = bed.service.Endpoints().catalogue->videos.first();
            video.insert(QStringLiteral("LibraryId"), QStringLiteral("5d2c8e71-9b46-4a3f-8e15-7c0a4f6b2d98"));
            video.insert(QStringLiteral("TrackingCode"), QStringLiteral("FA0001"));
            bed.service.Endpoints().catalogue->videos.append(video);
        }
        MainPage* page = bed.ShowBuilt();
        QVERIFY(page);
        page->SetSelectedMainMenuItem(Entry(*page, entry));
        QVERIFY(page->FrameContent()->Content());
        bed.navigations.clear();
        TestSupport::Run(page->SearchAsync(QStringLiteral("volcano")));
        QCOMPARE(bed.navigations.size(), 1);
        QVERIFY(bed.navigations[0].startsWith(QStringLiteral("SearchPage ")));
        // Eleven characters are "SearchPage" and its space. The kind of tab is read with -1 as the
        // fallback, so a missing field cannot pass for tab 0.
        const QJsonObject params = QJsonDocument::fromJson(bed.navigations[0].mid(11).toUtf8()).object();
        QCOMPARE(params.value(QLatin1String("PreferredSelectedTab")).toInt(-1), tab);
        QCOMPARE(params.value(QLatin1String("QueryText")).toString(), QStringLiteral("volcano"));
        // Param is itself JSON text inside the JSON, so a library has to be parsed a second time
        // before its name can be read.
        const QString param = params.value(QLatin1String("Param")).toString();
        if (library.isNull()) {
            QCOMPARE(param, QStringLiteral("null"));
        } else {
            const QJsonObject chosen = QJsonDocument::fromJson(param.toUtf8()).object();
            QCOMPARE(chosen.value(QLatin1String("Name")).toString(), library);
        }
    }

    // ---- Sign-out --------------------------------------------------------------------------

    void signOutShowsTheTextThenTheSignInPage()
    {
        Bed bed;
        MainPage* page = bed.ShowSignedIn();
        QVERIFY(page);
        QStringList shown;
        // Subscribed after the main page was shown, so only what the sign-out does in this frame
        // is recorded. The sign-in page does not appear in the list, because it opens in a new
        // frame that takes this one's place.
        bed.root->Navigated.Subscribe([&](Frame*, const NavigationEventArgs& e) {
            shown.append(e.SourcePageTypeName() + QLatin1Char(' ') + e.Parameter.toString());
        });
        page->ShowFlyout(QStringLiteral("flyoutUserOptions"));
        // Kept for the comparison of addresses only. The sign-out must put another frame into the
        // window, and with it the old history is gone.
        Frame* before = bed.window.Content();
        TestSupport::Run(page->SignOutAsync());
        QCOMPARE(shown, QStringList{QStringLiteral("ErrorPage Signing out...")});
        QVERIFY(bed.window.Content() != before);
        QCOMPARE(QString::fromLatin1(bed.window.Content()->SourcePageType()->className()),
                 QStringLiteral("LoginPage"));
        // The stored sign-in has to go as well, or the next start would find a user who had signed
        // out.
        QVERIFY(!App::AppSettings().CachedUserLoginDetail());
    }
};

// Written out and not left to one of Qt's test macros, so that the protected store can be set
// before any test runs. With the in-memory store the sign-ins leave nothing behind on the machine.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
    TestMainPage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_MainPage.moc"

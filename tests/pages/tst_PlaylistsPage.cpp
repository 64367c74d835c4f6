// The playlists page against the local service: arrival wide and narrow, selecting and opening a
// playlist, creating, renaming, deleting and sharing playlists, removing a video, the videos'
// commands, the width states and both backs, and loads that overlap.
#include "components/ComponentsModule.h"
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "fakeservice/endpoints/playlists/FakePlaylistEndpoints.h"
#include "foundation/JsonMapper.h"
#include "pages/ErrorPage.h"
#include "pages/PlaylistsPage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/KeyEventArgs.h"
#include "platform/ui/NavigationFailedEventArgs.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/SystemNavigationManager.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace std::chrono_literals;

namespace {

const QString FAVOURITES_ID = QStringLiteral("9c4b2a1d-7e6f-4058-a3b2-c1d0e9f8a7b6");
const QString SCIENCE_ID = QStringLiteral("a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d");
const QString MATHS_ID = QStringLiteral("b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e");
// The order counts: Names() is compared with this list as it stands, so the favourites must come
// first and a created playlist is expected after the last entry.
const QStringList SEEDED = {QStringLiteral("Favourites"), QStringLiteral("Year 5 Science"),
                            QStringLiteral("Maths warm-ups")};
const QStringList FAVOURITE_VIDEOS = {QStringLiteral("Plant Cells"), QStringLiteral("Animal Adaptations")};
const QStringList SCIENCE_VIDEOS = {QStringLiteral("Plant Cells"), QStringLiteral("Weather & Seasons"),
                                    QStringLiteral("Animal Adaptations")};
// These are route templates, not addresses. Counting or faulting PLAYLIST_ROUTE covers a request
// for whichever playlist id, so a test that cares which playlist was meant has to read the request
// itself, as deleteAnsweredYes does.
const QString PLAYLISTS_ROUTE = QStringLiteral("/v1/playlists");
const QString PLAYLIST_ROUTE = QStringLiteral("/v1/playlists/{id}");

// The local service, the teacher's sign-in record and a content frame that shows the page.
struct Bed
{
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;
    // Read by the page factory when it builds the page, so it has to be set before Open(). Once
    // the page exists, SetWidth() changes the state instead.
    bool narrow = false;
    // The two counters grow with the page's ArrivalFinished and VideosLoadFinished signals.
    // Waiting code notes the old value first and waits for a higher one, which also works for a
    // signal that came before the wait began.
    int arrivals = 0;
    int videoLoads = 0;

    // The window becomes the current host and receives the frame before a page can be built. The
    // page itself is made later, by the registered factory, when the frame first navigates to it.
    Bed()
    {
        ComponentsModule::Register();
        bed.Services().AppSettings().SetCachedUserLoginDetail(bed.Teacher());
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(bed.Context());
        // The factory captures this Bed, so a page may only be made while the Bed lives. The page
        // is the context object of both connections, which end with it.
        PageRegistry::Register(&PlaylistsPage::staticMetaObject, [this] {
            auto* page = new PlaylistsPage(bed.Context());
            QObject::connect(page, &PlaylistsPage::ArrivalFinished, page, [this] { ++arrivals; });
            QObject::connect(page, &PlaylistsPage::VideosLoadFinished, page, [this] { ++videoLoads; });
            // The window's width, as the layout's triggers report it.
            page->visualstategroupWindowWidth().SetWidthStates(
                {{QStringLiteral("Narrow"), 650}, {QStringLiteral("Wide"), std::numeric_limits<double>::infinity()}});
            // The state is applied before the frame gets the page, so arrival already knows
            // whether to select a row. 400 lies below the 650 limit and gives Narrow; 1200 lies
            // above it and falls to Wide, whose limit is infinite.
            page->visualstategroupWindowWidth().ApplyWindowWidth(narrow ? 400 : 1200);
            return page;
        });
    }
    // This body runs before the members are destroyed, so the frame is detached, the current host
    // cleared and the service instances released while the window and the test bed still exist.
    ~Bed()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
    }
    // Null while the frame shows another page, such as ErrorPage. The helpers below use the result
    // without a check, so call them only while the playlists page is the frame's content.
    PlaylistsPage* Page() const { return qobject_cast<PlaylistsPage*>(frame->Content()); }
    // Navigates to the page and waits for its arrival, and in the wide state for the first
    // playlist's videos.
    PlaylistsPage* Open()
    {
        // Both counts are taken before navigating, so a load that ends during Navigate() is still
        // seen as new.
        const int before = arrivals;
        const int loadsBefore = videoLoads;
        if (!frame->Navigate(QStringLiteral("PlaylistsPage")))
            return nullptr;
        if (!QTest::qWaitFor([&] { return arrivals > before; }, 10000))
            return nullptr;
        // Without a selected playlist no videos are loading and this wait would run into its ten
        // seconds. That is the case in the narrow state, and in the wide one when the list came
        // back empty.
        if (Page()->SelectedPlaylist() && !QTest::qWaitFor([&] { return videoLoads > loadsBefore; }, 10000))
            return nullptr;
        return Page();
    }
    // Passes the width straight to the state group, as a resized window would: 400 for Narrow,
    // 1200 for Wide. Needs a page that is already shown.
    void SetWidth(double width) { Page()->visualstategroupWindowWidth().ApplyWindowWidth(width); }
    // Selects the playlist as the bound list does and waits for its videos.
    bool Select(int row)
    {
        // The count tells that a videos load has ended, not whose it was. With two loads under
        // way, a test must check the videos shown and not rely on this result alone.
        const int before = videoLoads;
        // The row is an index into Playlists(): after a normal arrival 0 is the favourites, 1 is
        // Year 5 Science and 2 is Maths warm-ups.
        Page()->listviewPlaylists_SelectionReported(row);
        return QTest::qWaitFor([&] { return videoLoads > before; }, 10000);
    }
    // Returns the first playlist with exactly this name, or null if there is none. Most callers
    // use the result at once, so the name has to be in the list at that moment.
    std::shared_ptr<Playlist> Named(const QString& name) const
    {
        for (const auto& playlist : Page()->Playlists())
            if (playlist->Name() == name)
                return playlist;
        return nullptr;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& playlist : Page()->Playlists())
            names.append(playlist->Name());
        return names;
    }
    // The titles in the order shown, so comparing them checks the order of the grid as well as its
    // content.
    QStringList Videos() const
    {
        QStringList titles;
        for (const auto& video : Page()->SelectedPlaylistVideos())
            titles.append(video->Title());
        return titles;
    }
    // Counts from the Bed's start, including what Open() sent. A test that expects one request of
    // its own must add those: a wide arrival alone makes two GETs of the favourites.
    qsizetype Count(const QByteArray& method, const QString& route)
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, method, route);
    }
    // A fault with OnlyCall(1) strikes the first matching call after it is set, not the first of
    // the whole test. creatingFails relies on this: Open() has already fetched the list once, and
    // the fault still hits the reload.
    void Fault(const QByteArray& method, const QString& route, FakeFault fault)
    {
        bed.Service().Fault(FakeFamily::MainApi, method, route, std::move(fault));
    }
    // What the service holds, as opposed to what the page shows. The favourites are not among
    // these, so the first entry here is Year 5 Science while the page's first row is Favourites.
    QStringList ServiceNames()
    {
        QStringList names;
        for (const QJsonObject& playlist : bed.playlists->Playlists())
            names.append(playlist.value(QStringLiteral("Name")).toString());
        return names;
    }
    // The page counts its work separately for the list and for the videos, and both counts must be
    // back at zero. Where a count may drop only after the awaited signal, the tests poll this with
    // QTRY_VERIFY.
    bool Idle() const { return Page()->BusyCountPlaylists() == 0 && Page()->BusyCountPlaylistVideos() == 0; }
    // Starts the command with an empty parameter and does not wait for the work behind it. Callers
    // follow up by waiting for a dialog, a finished signal or a change in the list.
    void Run(const std::shared_ptr<RelayCommand>& command) { command->Execute({}); }
};

} // namespace

// Each test makes its own Bed, so no playlist, fault or queued answer passes from one to the next.
// The Bed sets the process-wide window host, so two of them must not be alive at once. Functions
// ending in _data supply the rows for the test of the same name, which Qt runs once per row.
class TestPlaylistsPage : public QObject
{
    Q_OBJECT

private slots:
    // ---- Arrival ----------------------------------------------------------------------------------

    void arrival_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("wide: the favourites are selected") << false;
        QTest::newRow("narrow: nothing is selected") << true;
    }
    void arrival()
    {
        QFETCH(bool, narrow);
        Bed bed;
        // Must come before Open(), which builds the page and applies the width.
        bed.narrow = narrow;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        QCOMPARE(page->Title(), PlaylistsPage::PageTitle);
        QCOMPARE(page->GetNavigationCacheMode(), NavigationCacheMode::Enabled);
        QCOMPARE(bed.Names(), SEEDED);
        QVERIFY(page->IsContentReady());
        // Polled, as the busy counts may still be falling when the arrival and the videos have
        // been reported finished.
        QTRY_VERIFY(bed.Idle());
        QVERIFY(bed.dialogs.Shown().isEmpty());
        for (const auto& playlist : page->Playlists())
            QVERIFY(playlist->SharePlaylistCommand() && playlist->RenamePlaylistCommand() &&
                    playlist->DeletePlaylistCommand());
        // In the narrow state the list and the videos are two pages of a pivot; in the wide one
        // they stand side by side and one page is enough. The list's selection is bound to the
        // page only when wide.
        QCOMPARE(page->PivotPageCount(), narrow ? 2 : 1);
        QCOMPARE(page->IsListSelectionBound(), !narrow);
        if (narrow) {
            QVERIFY(!page->SelectedPlaylist());
            QVERIFY(page->SelectedPlaylistVideos().isEmpty());
            // The single request is the one that fills the favourites' row in the list. With no
            // row selected, no videos are asked for.
            QCOMPARE(bed.Count("GET", QStringLiteral("/v1/favourites")), 1);
        } else {
            QCOMPARE(page->SelectedPlaylist(), page->Playlists().at(0));
            QCOMPARE(page->SelectedPlaylistIndex(), 0);
            QCOMPARE(bed.Videos(), FAVOURITE_VIDEOS);
            // The favourites' videos are asked afresh, not taken from the list's record.
            QCOMPARE(bed.Count("GET", QStringLiteral("/v1/favourites")), 2);
            QVERIFY(!page->EmptySelectedPlaylistVideos());
        }
    }

    void arrivalFailure_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("ready");
        QTest::newRow("Retry, then the list") << "Retry" << SEEDED << true;
        QTest::newRow("Ignore: empty, not ready") << "Ignore" << QStringList() << false;
    }
    void arrivalFailure()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, names);
        QFETCH(bool, ready);
        Bed bed;
        // Only the first call fails, so Retry finds a working service and ends with the full list.
        // After Ignore there is no second call and the list stays empty.
        bed.Fault("GET", PLAYLISTS_ROUTE, FakeFault::Status(500).OnlyCall(1));
        // Answers are queued before the dialog appears, and are used up in the order in which
        // dialogs are shown.
        bed.dialogs.Answer(answer);
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(bed.dialogs.Shown().at(0).Text, PlaylistsPage::FETCH_PLAYLISTS_FAILED);
        QCOMPARE(bed.dialogs.Shown().at(0).Buttons, (QStringList{"Retry", "Ignore"}));
        QCOMPARE(bed.Names(), names);
        // Readiness depends on a list having been loaded at least once. Here the very first load
        // is the one that fails, so ignoring it leaves the page not ready.
        QCOMPARE(page->IsContentReady(), ready);
        QTRY_VERIFY(bed.Idle());
    }

    // The counterpart to the Ignore row of arrivalFailure: the same failure, but after one good
    // arrival. Readiness once reached is not taken back, though the playlists are.
    void ignoringALaterFailureKeepsTheContentReady()
    {
        Bed bed;
        QVERIFY(bed.Open());
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // Set after the first arrival and without OnlyCall, so that arrival succeeds and every
        // later fetch of the list fails.
        bed.Fault("GET", PLAYLISTS_ROUTE, FakeFault::Status(500));
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        // Forward again: a new navigation, so a new load.
        QVERIFY(bed.frame->Navigate(QStringLiteral("PlaylistsPage")));
        QTRY_COMPARE(bed.arrivals, 2);
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        // The frame's cached page again: the list empties, its readiness stays.
        QVERIFY(bed.Page()->Playlists().isEmpty());
        QVERIFY(bed.Page()->IsContentReady());
        // One fetch for the first arrival and one for the second. Ignore must not lead to a third.
        QCOMPARE(bed.Count("GET", PLAYLISTS_ROUTE), 2);
    }

    void leavingDuringArrivalShowsNothing()
    {
        Bed bed;
        bed.Fault("GET", PLAYLISTS_ROUTE, FakeFault::Delay(400ms));
        // Navigates directly and not through Open(), which would wait for the arrival to end. The
        // test has to act while the list is still on its way.
        QVERIFY(bed.frame->Navigate(QStringLiteral("PlaylistsPage")));
        // A guarded pointer, because bed.Page() turns null once ErrorPage is shown. It also lets
        // the check further down prove that the page outlives the navigation away from it.
        QPointer<PlaylistsPage> page = bed.Page();
        // Both counts rise as soon as arrival starts: the videos' side is busy too, although no
        // playlist is known yet.
        QTRY_COMPARE(page->BusyCountPlaylists(), 1);
        QCOMPARE(page->BusyCountPlaylistVideos(), 1);
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // An arrival that was abandoned still reports its end, so code waiting for the signal does
        // not hang.
        QTRY_COMPARE(bed.arrivals, 1);
        // Longer than the 400 ms delay, so the late answer has come in before the checks. Without
        // this wait they could pass merely because nothing had arrived yet.
        QTest::qWait(500);
        QVERIFY(page);
        QCOMPARE(page->BusyCountPlaylists(), 0);
        QCOMPARE(page->BusyCountPlaylistVideos(), 0);
        QVERIFY(page->Playlists().isEmpty());
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // Going back must restore the cached page with its selection and videos, whereas a forward
    // navigation to the same page loads afresh, as ignoringALaterFailureKeepsTheContentReady
    // shows.
    void backFromThePlayerSendsNothing()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        QVERIFY(bed.Select(1));
        // Row 1 is selected first so that a reset to the favourites would show. The whole request
        // log is then kept and compared, which catches a request to any route.
        const QByteArrayList before = bed.bed.Services().Requests();
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("the player")));
        bed.frame->GoBack();
        QCOMPARE(bed.Page(), page);
        QTRY_COMPARE(bed.arrivals, 2);
        // Gives a request that was started late the time to reach the log before the comparison.
        QTest::qWait(100);
        QCOMPARE(bed.bed.Services().Requests(), before);
        QCOMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Year 5 Science"));
        QCOMPARE(bed.Videos(), SCIENCE_VIDEOS);
    }

    // ---- Selecting a playlist -------------------------------------------------------------------------

    void selectingLoadsThatPlaylistsVideos()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        QVERIFY(bed.Select(1));
        QCOMPARE(bed.Videos(), SCIENCE_VIDEOS);
        QCOMPARE(page->Title(), PlaylistsPage::PageTitle);
        // The videos here are already in a playlist and do not belong to the page, so they offer
        // removal from the playlist but neither adding to one nor deleting. For the offered
        // commands, both the flag and the command itself must be present.
        for (const auto& video : page->SelectedPlaylistVideos()) {
            QVERIFY(!video->HasAddToPlaylistCommand());
            QVERIFY(!video->HasDeleteCommand());
            QVERIFY(video->HasDownloadCommand() && video->DownloadCommand());
            QVERIFY(video->HasRemoveFromPlaylistCommand() && video->RemoveFromPlaylistCommand());
            QVERIFY(video->HasShareCommand() && video->ShareCommand());
        }
        // An empty playlist shows its empty text.
        QVERIFY(bed.Select(2));
        // The rows being empty is not the same as the empty text being shown: the flag is set only
        // when a load succeeded and found no videos. videosFailure has the other case, no rows and
        // no empty text.
        QVERIFY(page->SelectedPlaylistVideos().isEmpty());
        QVERIFY(page->EmptySelectedPlaylistVideos());
        // A change that adds no row does nothing.
        const qsizetype requests = bed.bed.Services().Requests().size();
        page->SetSelectedPlaylist(nullptr);
        QTest::qWait(100);
        QCOMPARE(bed.bed.Services().Requests().size(), requests);
        QVERIFY(page->EmptySelectedPlaylistVideos());
    }

    void videosFailure_data()
    {
        QTest::addColumn<QByteArray>("body"); // empty: a 500
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("videos");
        // A well-formed answer whose Videos is null must count as a failure, just as a 500 does,
        // and not as an empty playlist.
        const QByteArray noVideos = R"({"Id": "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d", "Name": "Year 5 Science", "Type": 0, "Videos": null})";
        QTest::newRow("500, Retry") << QByteArray() << "Retry" << SCIENCE_VIDEOS;
        QTest::newRow("500, Ignore") << QByteArray() << "Ignore" << QStringList();
        QTest::newRow("no Videos, Retry") << noVideos << "Retry" << SCIENCE_VIDEOS;
        QTest::newRow("no Videos, Ignore") << noVideos << "Ignore" << QStringList();
    }
    void videosFailure()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, answer);
        QFETCH(QStringList, videos);
        Bed bed;
        QVERIFY(bed.Open());
        // Open() loaded the favourites through their own route, so the first call to this one is
        // the load that Select(1) starts. Only that call fails and a retry gets the real videos.
        bed.Fault("GET", PLAYLIST_ROUTE,
                  (body.isEmpty() ? FakeFault::Status(500) : FakeFault::Body(body, FakeResponse::JSON_TYPE))
                      .OnlyCall(1));
        bed.dialogs.Answer(answer);
        QVERIFY(bed.Select(1));
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.dialogs.Shown().at(0).Text, PlaylistsPage::FETCH_VIDEOS_FAILED);
        QCOMPARE(bed.Videos(), videos);
        // False for two different reasons: after Retry there are three videos, and after Ignore
        // there are none but the playlist is not known to be empty.
        QVERIFY(!bed.Page()->EmptySelectedPlaylistVideos());
        QVERIFY(bed.Idle());
    }

    void theNewestLoadOwnsTheGrid()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Arrowing down: the first row's answer comes late, after the second row's.
        bed.Fault("GET", PLAYLIST_ROUTE, FakeFault::Delay(400ms).OnlyCall(1));
        // Reported directly, as Select() would wait for this load to finish and the two would
        // never overlap.
        page->listviewPlaylists_SelectionReported(1);
        // The first request has to reach the service before the second row is chosen. Otherwise
        // the delay, meant for the first call only, could fall on the second row's load.
        QTRY_COMPARE(bed.Count("GET", PLAYLIST_ROUTE), 1);
        QVERIFY(bed.Select(2));
        // Outlasts the 400 ms delay. If the late answer were taken, the three science videos would
        // now stand under Maths warm-ups, which has none.
        QTest::qWait(500);
        QVERIFY(page->SelectedPlaylistVideos().isEmpty());
        QVERIFY(page->EmptySelectedPlaylistVideos());
        QVERIFY(bed.dialogs.Shown().isEmpty());
        // The overtaken load must give back its busy count too, or the page would show progress
        // for good.
        QVERIFY(bed.Idle());
    }

    // ---- Creating ----------------------------------------------------------------------------------------

    void creating_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a name") << "Year 6 History" << false;
        // Sent as typed; the service wants a name that is not blank.
        QTest::newRow("blanks") << "  " << true;
    }
    void creating()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Text from an earlier use of the box, which opening the flyout has to clear.
        page->SetNewPlaylist(QStringLiteral("left over"));
        page->flyoutAddPlaylist_Opened();
        QVERIFY(page->NewPlaylist().isEmpty());
        QVERIFY(page->IsAddPlaylistFlyoutOpen());
        page->SetNewPlaylist(name);
        if (refused)
            bed.dialogs.Answer(QStringLiteral("Ignore"));
        // Enter in the box creates it and is handled; another key is not.
        QVERIFY(!page->textboxNewPlaylist_KeyUp(Qt::Key_A));
        // The event object is needed here because the test reads Handled afterwards; the call
        // above passes just a key and looks at the returned value.
        KeyEventArgs enter;
        enter.Key = Qt::Key_Return;
        page->textboxNewPlaylist_KeyUp(enter);
        QVERIFY(enter.Handled);
        QTRY_COMPARE(bed.Count("POST", PLAYLISTS_ROUTE), 1);
        QTRY_VERIFY(bed.Idle());
        QVERIFY(!page->IsAddPlaylistFlyoutOpen());
        QByteArray body;
        // The log also holds the GETs of the arrival. The loop keeps the body of the last POST,
        // and there is only one, as was checked above.
        for (const FakeRequest& request : bed.bed.Log().Entries(FakeFamily::MainApi))
            if (request.method == "POST")
                body = request.body;
        // Compared untrimmed: for the second row the service must receive the two blanks
        // themselves.
        QCOMPARE(QJsonDocument::fromJson(body).object().value(QStringLiteral("Name")).toString(), name);
        if (refused) {
            QCOMPARE(bed.dialogs.Titles(), QStringList{"Oops!"});
            QCOMPARE(bed.dialogs.Shown().at(0).Text, PlaylistsPage::CREATE_FAILED);
            // The list is emptied for the creation and filled again by the reload after it. When
            // the creation is refused and ignored, no reload follows, although the service still
            // has its playlists.
            QVERIFY(page->Playlists().isEmpty());
            return;
        }
        // The new playlist comes last, and the selection goes to the first row and not to the new
        // one.
        QTRY_COMPARE(bed.Names(), SEEDED + QStringList{name});
        QCOMPARE(page->SelectedPlaylist(), page->Playlists().at(0));
        QCOMPARE(bed.ServiceNames().last(), name);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void anEmptyNameSendsNothing()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        page->flyoutAddPlaylist_Opened();
        // Opening the flyout has just cleared the name, so this runs with an empty one. Unlike a
        // name of blanks, it is stopped on the page: no request, no dialog, and the flyout stays
        // open for typing.
        TestSupport::Run(page->CreatePlaylistAsync());
        QCOMPARE(bed.Count("POST", PLAYLISTS_ROUTE), 0);
        QCOMPARE(bed.Names(), SEEDED);
        QVERIFY(page->IsAddPlaylistFlyoutOpen());
        QVERIFY(bed.Idle());
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // Creating takes two requests, a POST and then a GET of the list, and either can fail. The
    // message is the same for both, so the number of POSTs is what tells the cases apart.
    void creatingFails_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("posts");
        // The creation failed: a retry creates it.
        QTest::newRow("the creation") << QByteArray("POST") << 2;
        // The creation succeeded, the reload failed: a retry only reloads.
        QTest::newRow("the reload after it") << QByteArray("GET") << 1;
    }
    void creatingFails()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, posts);
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // For the GET row this hits the reload and not the arrival's fetch, which is already done
        // by now.
        bed.Fault(method, PLAYLISTS_ROUTE, FakeFault::Status(500).OnlyCall(1));
        bed.dialogs.Answer(QStringLiteral("Retry"));
        page->SetNewPlaylist(QStringLiteral("Excursions"));
        TestSupport::Run(page->CreatePlaylistAsync());
        QCOMPARE(bed.dialogs.Titles(), QStringList{"Oops!"});
        QCOMPARE(bed.dialogs.Shown().at(0).Text, PlaylistsPage::CREATE_FAILED);
        QCOMPARE(bed.Count("POST", PLAYLISTS_ROUTE), posts);
        // Exactly one, whichever step failed. Sending the POST again after a failed reload would
        // leave two playlists with this name at the service.
        QCOMPARE(bed.ServiceNames().count(QStringLiteral("Excursions")), 1);
        QCOMPARE(bed.Names(), SEEDED + QStringList{"Excursions"});
        QTRY_VERIFY(bed.Idle());
    }

    void ignoringAFailedCreationLeavesTheListEmpty()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // No OnlyCall, since no retry is wanted: the one queued answer is Ignore.
        bed.Fault("POST", PLAYLISTS_ROUTE, FakeFault::Status(500));
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        page->SetNewPlaylist(QStringLiteral("Excursions"));
        TestSupport::Run(page->CreatePlaylistAsync());
        QVERIFY(page->Playlists().isEmpty());
        QVERIFY(!page->SelectedPlaylist());
        QVERIFY(page->SelectedPlaylistVideos().isEmpty());
    }

    void leavingDoesNotStopACreation()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        bed.Fault("POST", PLAYLISTS_ROUTE, FakeFault::Delay(300ms));
        page->SetNewPlaylist(QStringLiteral("Excursions"));
        page->buttonCreatePlaylist_Click();
        // Makes sure the creation is under way before the page is left, as the click only starts
        // it.
        QTRY_COMPARE(page->BusyCountPlaylists(), 1);
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // The service is asked and not the page, because bed.Page() is null while ErrorPage is
        // shown. The page's own pointer stays usable, as the frame keeps the page cached.
        QTRY_COMPARE(bed.ServiceNames().count(QStringLiteral("Excursions")), 1);
        QTRY_COMPARE(page->BusyCountPlaylists(), 0);
        QTest::qWait(100);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    // ---- Renaming ----------------------------------------------------------------------------------------

    void renameKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("the same name") << "Year 5 Science";
        QTest::newRow("empty") << "";
    }
    void renameKeepsTheDialogOpen()
    {
        QFETCH(QString, name);
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Created before the command runs, so the signal sent when the dialog opens is not missed.
        QSignalSpy selectAll(page, &PlaylistsPage::textboxNewPlaylistNameSelectAll);
        bed.Run(bed.Named(QStringLiteral("Year 5 Science"))->RenamePlaylistCommand());
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(page->NewPlaylistName(), QStringLiteral("Year 5 Science"));
        QCOMPARE(selectAll.size(), 1);
        // Arrival had selected the favourites, so this shows that the rename command selects its
        // own playlist first.
        QCOMPARE(page->SelectedPlaylist()->Name(), QStringLiteral("Year 5 Science"));
        page->SetNewPlaylistName(name);
        page->contentdialogRenamePlaylist()->Click(ContentDialogButton::Primary);
        // An unchanged or empty name refuses the close, and nothing is sent. The dialog has to be
        // hidden by hand at the end for that reason.
        QVERIFY(page->contentdialogRenamePlaylist()->IsOpen());
        QCOMPARE(bed.Count("PUT", PLAYLIST_ROUTE), 0);
        page->contentdialogRenamePlaylist()->Hide();
    }

    void renameReachesTheServiceWhole()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        const auto science = bed.Named(QStringLiteral("Year 5 Science"));
        bed.Run(science->RenamePlaylistCommand());
        QVERIFY(bed.dialogs.WaitForCount(1));
        // Holds characters with a meaning of their own in an address (&, # and /) and a trailing
        // blank. The name must come through unescaped, uncut and untrimmed.
        const QString name = QStringLiteral("Science & Maths #1/2 ");
        page->SetNewPlaylistName(name);
        // The 200 ms keep the rename open while another row is selected, which is the overlap this
        // test is about.
        bed.Fault("PUT", PLAYLIST_ROUTE, FakeFault::Delay(200ms));
        QSignalSpy finished(page, &PlaylistsPage::RenameFinished);
        page->contentdialogRenamePlaylist()->Click(ContentDialogButton::Primary);
        QVERIFY(!page->contentdialogRenamePlaylist()->IsOpen());
        // Another row selected meanwhile: the new name still goes to the renamed one.
        QVERIFY(bed.Select(2));
        QVERIFY(finished.wait(5000));
        QCOMPARE(science->Name(), name);
        QCOMPARE(bed.Names(), (QStringList{"Favourites", name, "Maths warm-ups"}));
        // The service's record does not include the favourites, so the renamed playlist is at 0
        // here while it is at 1 on the page. value() gives an empty string for a missing entry, so
        // the comparison fails without stopping the program.
        QCOMPARE(bed.ServiceNames().value(0), name);
        QVERIFY(bed.dialogs.Shown().size() == 1);
    }

    void renameRefused_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the favourites") << "Favourites" << false;
        QTest::newRow("a 500") << "Year 5 Science" << true;
    }
    void renameRefused()
    {
        QFETCH(QString, playlist);
        QFETCH(bool, sent);
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Set for both rows, but only the second reaches it. The favourites are refused on the
        // page without a request, with the same message as a failure of the service.
        bed.Fault("PUT", PLAYLIST_ROUTE, FakeFault::Status(500));
        bed.Run(bed.Named(playlist)->RenamePlaylistCommand());
        QVERIFY(bed.dialogs.WaitForCount(1));
        page->SetNewPlaylistName(QStringLiteral("Another"));
        page->contentdialogRenamePlaylist()->Click(ContentDialogButton::Primary);
        // The first dialog is the rename dialog itself, the second the error message.
        QVERIFY(bed.dialogs.WaitForCount(2));
        QCOMPARE(bed.dialogs.Shown().at(1).Title, QStringLiteral("Oops!"));
        QCOMPARE(bed.dialogs.Shown().at(1).Text, PlaylistsPage::RENAME_FAILED);
        // The old name must still be there after the refusal; Named() finds the row by it.
        QCOMPARE(bed.Named(playlist)->Name(), playlist);
        QCOMPARE(bed.Count("PUT", PLAYLIST_ROUTE), sent ? 1 : 0);
    }

    // ---- Deleting ----------------------------------------------------------------------------------------

    void deleteAnsweredNo()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        bed.dialogs.Answer(QStringLiteral("No"));
        // The method is called directly and not through the command, so that Run() returns when
        // the question has been answered and the work is over.
        TestSupport::Run(page->DeletePlaylistAsync(bed.Named(QStringLiteral("Maths warm-ups"))));
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Delete 'Maths warm-ups'"));
        QCOMPARE(bed.dialogs.Shown().at(0).Text,
                 QStringLiteral("Are you sure you want to delete the playlist 'Maths warm-ups'?"));
        QCOMPARE(bed.dialogs.Shown().at(0).Buttons, (QStringList{"Yes", "No"}));
        QCOMPARE(bed.Names(), SEEDED);
        QCOMPARE(bed.Count("DELETE", PLAYLIST_ROUTE), 0);
    }

    void deleteAnsweredYes()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        QVERIFY(bed.Select(1));
        // The 300 ms leave time to see the row gone from the page while the service has not yet
        // answered.
        bed.Fault("DELETE", PLAYLIST_ROUTE, FakeFault::Delay(300ms));
        bed.dialogs.Answer(QStringLiteral("Yes"));
        // The command's own playlist, not the row the selection moves to.
        bed.Run(bed.Named(QStringLiteral("Maths warm-ups"))->DeletePlaylistCommand());
        // The row goes before the request is answered.
        QTRY_COMPARE(bed.Names(), (QStringList{"Favourites", "Year 5 Science"}));
        // The selection goes to the first row even though the selected science playlist was not
        // the one deleted.
        QCOMPARE(page->SelectedPlaylist(), page->Playlists().at(0));
        QTRY_COMPARE(bed.ServiceNames(), QStringList{"Year 5 Science"});
        QByteArrayList deletions;
        // The log also has the GET for the science videos under the same path, so only the DELETE
        // lines are kept. Exactly one may remain, and it must carry the id of Maths warm-ups.
        for (const QByteArray& request : bed.bed.Requests("/v1/playlists/"))
            if (request.startsWith("DELETE "))
                deletions.append(request);
        QCOMPARE(deletions, QByteArrayList{"DELETE /v1/playlists/" + MATHS_ID.toLatin1()});
        QTRY_COMPARE(bed.Videos(), FAVOURITE_VIDEOS);
    }

    void deletingTheLastOne()
    {
        Bed bed;
        // With a null answer the favourites get no row. The list then holds just the two ordinary
        // playlists, and deleting both leaves it empty.
        bed.Fault("GET", QStringLiteral("/v1/favourites"), FakeFault::JsonNull());
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        QSignalSpy finished(page, &PlaylistsPage::DeleteFinished);
        for (const QString& name : {QStringLiteral("Year 5 Science"), QStringLiteral("Maths warm-ups")}) {
            // One answer per deletion, as each asks its own question. The second deletion starts
            // only after the first has finished, because the list changes under it.
            bed.dialogs.Answer(QStringLiteral("Yes"));
            bed.Run(bed.Named(name)->DeletePlaylistCommand());
            QVERIFY(finished.wait(5000));
        }
        QVERIFY(page->Playlists().isEmpty());
        QVERIFY(!page->SelectedPlaylist());
        QVERIFY(bed.ServiceNames().isEmpty());
    }

    void aFailedDeletionBringsThePlaylistBack()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        bed.Fault("DELETE", PLAYLIST_ROUTE, FakeFault::Status(500));
        bed.dialogs.Answer(QStringLiteral("Yes"));
        // The second answer is for the error message that follows the confirmation.
        bed.dialogs.Answer(QString());
        QSignalSpy finished(page, &PlaylistsPage::DeleteFinished);
        bed.Run(bed.Named(QStringLiteral("Year 5 Science"))->DeletePlaylistCommand());
        QVERIFY(finished.wait(5000));
        QCOMPARE(bed.dialogs.Shown().size(), 2);
        QCOMPARE(bed.dialogs.Shown().at(1).Title, QStringLiteral("Oops!"));
        QCOMPARE(bed.dialogs.Shown().at(1).Text, PlaylistsPage::DELETE_FAILED);
        // The playlist was taken out of the list before the request, so it has to come back, and
        // in its old place: the comparison is with the full list in order.
        QCOMPARE(bed.Names(), SEEDED);
        QCOMPARE(page->SelectedPlaylist(), page->Playlists().at(0));
        QTRY_VERIFY(bed.Idle());
    }

    // ---- Sharing ------------------------------------------------------------------------------------------

    void sharing_data()
    {
        QTest::addColumn<int>("status"); // 0: the service's answer; -1: a JSON null
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("the link") << 0 << 1 << "Done";
        QTest::newRow("a null answer") << -1 << 2 << "Cancel";
        QTest::newRow("a 500") << 500 << 2 << "Cancel";
    }
    void sharing()
    {
        QFETCH(int, status);
        QFETCH(int, page);
        QFETCH(QString, button);
        Bed bed;
        PlaylistsPage* playlists = bed.Open();
        QVERIFY(playlists);
        // Sharing has a route of its own, which faults and counts on PLAYLIST_ROUTE are not used
        // for.
        const QString route = QStringLiteral("/v1/playlists/share/{id}");
        if (status == -1)
            bed.Fault("POST", route, FakeFault::JsonNull());
        else if (status)
            bed.Fault("POST", route, FakeFault::Status(status));
        QSignalSpy finished(playlists, &PlaylistsPage::ShareFinished);
        bed.Run(bed.Named(QStringLiteral("Year 5 Science"))->SharePlaylistCommand());
        QVERIFY(finished.wait(5000));
        PlaylistsPageDialog* dialog = playlists->contentdialogSharePlaylist();
        QVERIFY(dialog->IsOpen());
        // The index selects what the dialog shows: 0 is where it starts and returns to, 1 shows
        // the link and 2 the failure. A null answer is treated like a 500.
        QCOMPARE(playlists->ShareDialogSelectedIndex(), page);
        QCOMPARE(dialog->PrimaryButtonText(), button);
        if (page == 1) {
            QVERIFY(playlists->ShareURL().startsWith(QLatin1String("http")));
            // Puts other text on the clipboard first, so the next comparison can only succeed if
            // the button really copied the link.
            Clipboard::SetText(QStringLiteral("something else"));
            playlists->buttonCopyURL_Click();
            QCOMPARE(Clipboard::GetText(), playlists->ShareURL());
            QVERIFY(playlists->IsURLCopied());
        } else {
            QVERIFY(playlists->ShareURL().isEmpty());
        }
        // The primary button just closes the dialog, whether it reads Done or Cancel. Closing must
        // reset the page, the link, the copied mark and the button text, or the next share would
        // open with the previous one's state.
        dialog->Click(ContentDialogButton::Primary);
        QVERIFY(!dialog->IsOpen());
        QCOMPARE(playlists->ShareDialogSelectedIndex(), 0);
        QVERIFY(playlists->ShareURL().isEmpty());
        QVERIFY(!playlists->IsURLCopied());
        QCOMPARE(dialog->PrimaryButtonText(), QStringLiteral("Cancel"));
    }

    void aClosedShareDropsItsAnswer()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        const QString route = QStringLiteral("/v1/playlists/share/{id}");
        bed.Fault("POST", route, FakeFault::Delay(400ms).OnlyCall(1));
        bed.Run(bed.Named(QStringLiteral("Year 5 Science"))->SharePlaylistCommand());
        QTRY_VERIFY(page->contentdialogSharePlaylist()->IsOpen());
        // Waits until the first request is at the service, so that the delay is spent on it and
        // not on the second share.
        QTRY_COMPARE(bed.Count("POST", route), 1);
        page->contentdialogSharePlaylist()->Hide();
        // Created after the first dialog was closed, so the wait below concerns what finishes from
        // here on.
        QSignalSpy finished(page, &PlaylistsPage::ShareFinished);
        bed.Run(bed.Named(QStringLiteral("Maths warm-ups"))->SharePlaylistCommand());
        QVERIFY(finished.wait(5000));
        const QString maths = page->ShareURL();
        // Lets the delayed answer for Year 5 Science arrive while the dialog for Maths warm-ups is
        // open. The link and the shown page must not change.
        QTest::qWait(500);
        QCOMPARE(page->ShareURL(), maths);
        QCOMPARE(page->ShareDialogSelectedIndex(), 1);
        QCOMPARE(bed.bed.Requests("/v1/playlists/share/").last(),
                 "POST /v1/playlists/share/" + MATHS_ID.toLatin1());
        page->buttonCopyURL_Click();
        QCOMPARE(Clipboard::GetText(), maths);
        // Without this the comparisons above would also hold if both links were empty.
        QVERIFY(!maths.isEmpty());
        page->contentdialogSharePlaylist()->Hide();
    }

    // ---- Removing a video ----------------------------------------------------------------------------

    void removing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("route");
        // The favourites' videos are removed through a different route, without a playlist id. Row
        // 0 therefore needs its own cases.
        const QString playlist = QStringLiteral("/v1/playlists/{id}/videos/{videoId}");
        const QString favourites = QStringLiteral("/v1/favourites/videos/{videoId}");
        QTest::newRow("playlist: Yes") << 1 << "Yes" << false << playlist;
        QTest::newRow("playlist: a failure") << 1 << "Yes" << true << playlist;
        QTest::newRow("playlist: No") << 1 << "No" << false << playlist;
        QTest::newRow("favourites: Yes") << 0 << "Yes" << false << favourites;
        QTest::newRow("favourites: a failure") << 0 << "Yes" << true << favourites;
    }
    void removing()
    {
        QFETCH(int, row);
        QFETCH(QString, answer);
        QFETCH(bool, fails);
        QFETCH(QString, route);
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Open() has already selected row 0 and loaded its videos.
        if (row != 0)
            QVERIFY(bed.Select(row));
        // Held across the removal, so the count is read from the same playlist object before and
        // after.
        const auto playlist = page->SelectedPlaylist();
        const qint32 count = playlist->VideoCount();
        const QStringList before = bed.Videos();
        if (fails)
            bed.Fault("DELETE", route, FakeFault::Status(500));
        bed.dialogs.Answer(answer);
        // Used only where the removal fails and an error message follows; in the other cases it
        // stays in the queue.
        bed.dialogs.Answer(QString());
        TestSupport::Run(page->RemoveFromPlaylistAsync(page->SelectedPlaylistVideos().at(0)));
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Remove video from playlist"));
        QCOMPARE(bed.dialogs.Shown().at(0).Text,
                 QStringLiteral("Are you sure you want to remove this video from playlist?"));
        // The expected outcome: the video goes only if the answer was Yes and the service accepted
        // it. No sends nothing, and a failure sends one request but changes neither the count nor
        // the grid.
        const bool removed = answer == QLatin1String("Yes") && !fails;
        QCOMPARE(bed.Count("DELETE", route), answer == QLatin1String("Yes") ? 1 : 0);
        QCOMPARE(playlist->VideoCount(), removed ? count - 1 : count);
        if (fails) {
            QCOMPARE(bed.dialogs.Shown().size(), 2);
            QCOMPARE(bed.dialogs.Shown().at(1).Text, PlaylistsPage::REMOVE_FAILED);
        }
        // The first video is the one removed, so mid(1) is what should remain. For Year 5 Science
        // that is Weather & Seasons and Animal Adaptations, in this order.
        QCOMPARE(bed.Videos(), removed ? before.mid(1) : before);
        QVERIFY(bed.Idle());
    }

    // ---- The videos' commands ------------------------------------------------------------------------

    void openingAVideoHandsItToThePlayer()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Filled by the handler below, which holds it by reference and runs during the navigation
        // that the click starts.
        QVariant handed;
        QString target;
        // The hand-over is read and the navigation stopped there, so the player never starts.
        bed.frame->Navigating.Subscribe([&handed, &target](Frame*, NavigatingCancelEventArgs& e) {
            handed = e.Parameter;
            target = e.SourcePageTypeName();
            e.Cancel = true;
        });
        const auto video = page->SelectedPlaylistVideos().at(1);
        page->gridviewPlaylistVideos_ItemClick(video.get());
        QCOMPARE(target, QStringLiteral("VideoPlayerPage"));
        const auto params = handed.value<std::shared_ptr<VideoPlayerPageParams>>();
        QVERIFY(params);
        QCOMPARE(params->TypeParam, VideoPlayerPageParams::ParamType::Video);
        // The video travels as JSON text, so it is read back and compared by title, not by
        // pointer.
        QCOMPARE(JsonMapper::Deserialize<std::shared_ptr<Video>>(params->Param.toUtf8())->Title(), video->Title());
        // The player gets this page's own download and share dialogs. It gets none for adding to a
        // playlist, in line with the videos here, which do not offer that command.
        QCOMPARE(params->ParentDownloadDialog.data(), page->contentdialogDownload());
        QCOMPARE(params->ParentShareVideoDialog.data(), page->contentdialogShareVideo());
        QVERIFY(!params->ParentAddToPlaylistDialog);
    }

    void videoCommandsShowTheirDialogs_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("download") << true;
        QTest::newRow("share") << false;
    }
    void videoCommandsShowTheirDialogs()
    {
        QFETCH(bool, download);
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        const auto video = page->SelectedPlaylistVideos().at(0);
        bed.Run(download ? video->DownloadCommand() : video->ShareCommand());
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().at(0).TypeName,
                 download ? QStringLiteral("DownloadContentDialog") : QStringLiteral("ShareVideoContentDialog"));
        // Closes the dialog that the command left open, so it is not still showing when the Bed is
        // taken down.
        bed.dialogs.Shown().at(0).Dialog->Hide();
    }

    // ---- Width states and backs ---------------------------------------------------------------------

    void wideToNarrowKeepsTheVideos()
    {
        Bed bed;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        bed.SetWidth(400);
        // Narrowing clears the selection but must not clear the videos: a cleared selection adds
        // no row, so no load is started and the grid keeps what it had.
        QVERIFY(!page->SelectedPlaylist());
        QCOMPARE(bed.Videos(), FAVOURITE_VIDEOS);
        QCOMPARE(page->PivotPageCount(), 2);
        QCOMPARE(page->PivotSelectedIndex(), 0);
        QVERIFY(!page->IsListSelectionBound());
        QCOMPARE(page->Title(), PlaylistsPage::PageTitle);
        // Back to wide: the first row is selected again, and loads.
        const int loads = bed.videoLoads;
        bed.SetWidth(1200);
        // Polled against one more than before, since the selection starts the load and its answer
        // comes later.
        QTRY_COMPARE(bed.videoLoads, loads + 1);
        QCOMPARE(page->SelectedPlaylist(), page->Playlists().at(0));
        QCOMPARE(page->PivotPageCount(), 1);
        QVERIFY(page->IsListSelectionBound());
    }

    void narrowItemClickOpensThePlaylist()
    {
        Bed bed;
        bed.narrow = true;
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Opens the playlist through the method behind a click on the list and waits for it to
        // finish, videos included. In the narrow state this moves the pivot to its second page and
        // puts the playlist's name in the title.
        TestSupport::Run(page->OpenPlaylistAsync(bed.Named(QStringLiteral("Year 5 Science"))));
        QCOMPARE(page->Title(), QStringLiteral("Year 5 Science"));
        QCOMPARE(page->PivotSelectedIndex(), 1);
        QVERIFY(page->CanGoBack());
        QVERIFY(!page->IsTopAppBarVisible());
        QCOMPARE(bed.Videos(), SCIENCE_VIDEOS);
        // The system back is taken while the page can go back.
        BackRequestedEventArgs back;
        page->PlaylistsPage_BackRequested(back);
        QVERIFY(back.Handled);
        QCOMPARE(page->Title(), PlaylistsPage::PageTitle);
        QCOMPARE(page->PivotSelectedIndex(), 0);
        QVERIFY(!page->CanGoBack());
        QVERIFY(page->IsTopAppBarVisible());
        // A fresh event, now that the list is showing again. With nothing to step back from inside
        // the page, it must be left unhandled so that others can take it.
        BackRequestedEventArgs unhandled;
        page->PlaylistsPage_BackRequested(unhandled);
        QVERIFY(!unhandled.Handled);
        // The page's own back button in the narrow state, after another opening.
        TestSupport::Run(page->OpenPlaylistAsync(bed.Named(QStringLiteral("Maths warm-ups"))));
        QVERIFY(page->EmptySelectedPlaylistVideos());
        page->buttonBack_Click();
        QCOMPARE(page->PivotSelectedIndex(), 0);
        QVERIFY(!page->CanGoBack());
    }

    void wideBackStepsTheFrameBack()
    {
        Bed bed;
        // Puts a page in the frame's history, so that there is somewhere to go back to.
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("before")));
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // In the wide state the page leaves the system's back alone and stays where it is, though
        // its own back button does step the frame back.
        BackRequestedEventArgs unhandled;
        page->PlaylistsPage_BackRequested(unhandled);
        QVERIFY(!unhandled.Handled);
        QCOMPARE(bed.frame->SourcePageType(), &PlaylistsPage::staticMetaObject);
        page->buttonBack_Click();
        QCOMPARE(bed.frame->SourcePageType(), &ErrorPage::staticMetaObject);
        QVERIFY(!page->CanGoBack());
    }

    void narrowToWideWithoutPlaylistsLoadsNothing()
    {
        Bed bed;
        bed.narrow = true;
        // Fails every fetch, and with Ignore the list stays empty. Open() then returns without
        // waiting for videos, as nothing is selected.
        bed.Fault("GET", PLAYLISTS_ROUTE, FakeFault::Status(500));
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        PlaylistsPage* page = bed.Open();
        QVERIFY(page);
        // Counted before widening. Going wide normally selects the first row and loads it; with no
        // rows it must neither select nor send anything.
        const qsizetype requests = bed.bed.Services().Requests().size();
        bed.SetWidth(1200);
        QTest::qWait(100);
        QVERIFY(!page->SelectedPlaylist());
        QCOMPARE(bed.bed.Services().Requests().size(), requests);
        // Zero for the whole test, not only since the change of width.
        QCOMPARE(bed.videoLoads, 0);
    }
};

// Supplies main() with an application object and runs the class above. The moc file has to be
// included after the class, because a Q_OBJECT class defined in a .cpp file has its generated code
// compiled here.
QTEST_MAIN(TestPlaylistsPage)
#include "tst_PlaylistsPage.moc"

// The television catalogue page against the local service: navigation and the tabs' fetches,
// the featured and curator retry loops, the paged topic and subject lists, choosing an item and
// going back, the programmes' commands, adding to the workspace and playing a programme.
#include "components/ComponentsModule.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/endpoints/FakeApi.h"
#include "foundation/JsonMapper.h"
#include "pages/PemberluxTVPage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/Timing.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Contains no placeholder, so the same string names the route to Fault and equals the literal path
// that Asked and PagesAsked compare against.
const QString FEATURED_ROUTE = QStringLiteral("/v1/topics/featured");
const QString TOPICS_ROUTE = QStringLiteral("/v1/topics");
// The {id} form suits Fault, which takes a route pattern. It would never equal a logged request's
// path, so the test that counts programme requests spells out the real path,
// /v1/topics/7/programmes.
const QString TOPIC_PROGRAMMES_ROUTE = QStringLiteral("/v1/topics/{id}/programmes");
const QString SUBJECTS_ROUTE = QStringLiteral("/v1/subjects");
const QString CURATORS_ROUTE = QStringLiteral("/v1/curators");
const QString WORKSPACE_ROUTE = QStringLiteral("/v1/workspace/videos/{programmeId}");
// Title shared by the failure dialogs of the fetches. The dialog that follows adding to the
// workspace carries the programme's title instead.
const QString NETWORK_PROBLEM = QStringLiteral("Network problem");
const QString FEATURED_FAILED =
    QStringLiteral("Couldn't retrieve featured videos. Please check your network connection.");

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A page of `count` named entries that reports `totalPages` pages.
QByteArray NamedPage(const QString& prefix, int count, int totalPages)
{
    // Ids run from 100 and names carry the index: the prefix "Entry" with count 2 gives Entry0
    // with Id 100 and slug entry0, then Entry1 with Id 101 and slug entry1.
    QJsonArray data;
    for (int index = 0; index < count; ++index)
        data.append(QJsonObject{{QStringLiteral("Id"), 100 + index},
                                {QStringLiteral("Name"), prefix + QString::number(index)},
                                {QStringLiteral("Slug"), prefix.toLower() + QString::number(index)},
                                {QStringLiteral("Description"), QString()}});
    // The reported Page stays 1 whichever page was requested, because one fixed body answers every
    // call. Only TotalPages tells the list where to stop. With count 2 and totalPages 3,
    // TotalItems is 6. The list key here is "data", while the programme answers in the tests below
    // use "Data".
    return Json({{QStringLiteral("data"), data},
                 {QStringLiteral("Pagination"),
                  QJsonObject{{QStringLiteral("Page"), 1},
                              {QStringLiteral("TotalItems"), count * totalPages},
                              {QStringLiteral("PageSize"), count},
                              {QStringLiteral("TotalPages"), totalPages}}}});
}

QStringList Titles(const QList<TVProgrammesData>& programmes)
{
    QStringList titles;
    for (const TVProgrammesData& programme : programmes)
        titles.append(programme.Title);
    return titles;
}

// Everything a test needs around the page: service, signed-in user, window, frame and dialog
// recorder. Members are built in the order declared and destroyed in reverse, so the inner bed,
// which holds the context and the fake service, exists before the window and the recorder and
// outlives them. Tests reach the service through bed.bed.
struct Bed
{
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;

    explicit Bed(bool signedIn = true)
    {
        ComponentsModule::Register();
        // Has to happen before any navigation: with no cached login the page selects no tab on
        // arrival and sends no request, which withoutSignInNothingIsSent checks.
        if (signedIn)
            bed.Services().AppSettings().SetCachedUserLoginDetail(bed.Teacher());
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(bed.Context());
        // The factory captures this, so it may run only while this Bed is alive and at the same
        // address. Tests therefore create a Bed as a local and never copy or move it.
        PageRegistry::Register(&PemberluxTVPage::staticMetaObject,
                               [this] { return new PemberluxTVPage(bed.Context()); });
    }
    // This body runs before any member is destroyed, so the frame is detached and the current host
    // cleared while the window still exists, and the context lets go of its service instances
    // while the inner bed is still whole.
    ~Bed()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
    }
    // Null when the frame shows another page, such as ErrorPage, or nothing at all.
    PemberluxTVPage* Page() const { return qobject_cast<PemberluxTVPage*>(frame->Content()); }
    // Counts the requests logged since the log was last cleared. The path must match exactly, so
    // /v1/topics does not count /v1/topics/featured.
    qsizetype Asked(const QString& path)
    {
        qsizetype count = 0;
        for (const FakeRequest& request : bed.Service().Log().Entries(FakeFamily::MainApi))
            if (request.Path() == path)
                ++count;
        return count;
    }
    // Gives the page numbers as raw text in log order. Repeats are kept, so a list that fails and
    // starts again shows up as "1", "1".
    QList<QByteArray> PagesAsked(const QString& path)
    {
        QList<QByteArray> pages;
        for (const FakeRequest& request : bed.Service().Log().Entries(FakeFamily::MainApi))
            if (request.Path() == path)
                pages.append(request.RawQueryValue("page"));
        return pages;
    }
    // Opens the page and waits for the featured fetch it starts.
    PemberluxTVPage* Open()
    {
        // A refused navigation returns null, which is why callers check the pointer before using
        // it.
        if (!frame->Navigate(QStringLiteral("PemberluxTVPage")))
            return nullptr;
        PemberluxTVPage* page = Page();
        // The spy is created after Navigate, so a signal sent during the navigation would be
        // missed and the wait would last its full 10 seconds. Checking the busy count first avoids
        // waiting for a fetch that is already over. The result of the wait is dropped, so a caller
        // that needs the items has to check for them itself.
        if (page && page->BusyCountFeatured() > 0)
            QSignalSpy(page, &PemberluxTVPage::FeaturedFetchFinished).wait(10000);
        return page;
    }
    void WaitFeatured(PemberluxTVPage* page)
    {
        // A QVERIFY that fails here returns from this helper only: the test is marked as failed,
        // but the calling slot carries on with its next line.
        QVERIFY(QTest::qWaitFor([&] { return page->BusyCountFeatured() == 0; }, 10000));
    }
};

template <class List>
void LoadNext(List& list)
{
    // The tests pass 0 as the count because the list sets its own page size, sent as limit=40. One
    // call loads one page. Callers read the list's size on the next line, so the load has to be
    // complete when this returns.
    TestSupport::Run(list.LoadMoreItemsAsync(0));
}

} // namespace

// Each test slot builds its own Bed, so requests, dialogs and faults start afresh. A slot whose
// name ends in _data supplies the rows for the slot of the same name without that ending. A fault
// has to be set before the request it should hit, and a dialog's answer before the dialog opens.
class tst_PemberluxTVPage : public QObject
{
    Q_OBJECT

private slots:
    // ---- Navigation -------------------------------------------------------------------------------

    void navigationSelectsFeaturedUnlessBack()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        QCOMPARE(page->SelectedTabIndex(), 0);
        QCOMPARE(bed.Asked(FEATURED_ROUTE), 1);
        QCOMPARE(page->FeaturedItems().size(), 2);

        // Leaves a tab other than the default selected, so going back (tab kept) and navigating
        // anew (tab reset to 0) give different results below.
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByCurators);
        QVERIFY(QTest::qWaitFor([&] { return page->ByCurators().size() == 2; }, 10000));
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // From here the counts cover only what returning to the page sends.
        bed.bed.Service().Log().Clear();
        bed.frame->GoBack();
        QCOMPARE(bed.Page(), page);
        QCOMPARE(page->SelectedTabIndex(), int(PemberluxTVPage::pivotitemByCurators));
        // A count of zero proves nothing if read at once, so a stray fetch gets 50 ms to reach the
        // log first.
        QTest::qWait(50);
        QCOMPARE(bed.bed.Service().Log().Count(FakeFamily::MainApi), 0);

        // A new navigation finds the cached page: the featured tab again, already fetched.
        QVERIFY(bed.frame->Navigate(QStringLiteral("PemberluxTVPage")));
        QCOMPARE(bed.Page(), page);
        QCOMPARE(page->SelectedTabIndex(), 0);
        QTest::qWait(50);
        // Selecting the featured tab sends nothing this time because its two items are still held
        // by the cached page.
        QCOMPARE(bed.Asked(FEATURED_ROUTE), 0);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void withoutSignInNothingIsSent()
    {
        Bed bed(false);
        QVERIFY(bed.frame->Navigate(QStringLiteral("PemberluxTVPage")));
        PemberluxTVPage* page = bed.Page();
        QVERIFY(page);
        QTest::qWait(50);
        // With no tab selected, no tab's fetch is ever started, hence the empty log below.
        QCOMPARE(page->SelectedTabIndex(), -1);
        QCOMPARE(bed.bed.Service().Log().Count(FakeFamily::MainApi), 0);
    }

    // ---- Featured ---------------------------------------------------------------------------------

    void featuredFailuresOfferRetry_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("empty answer") << QByteArray("{}") << 200;
        QTest::newRow("null") << QByteArray("null") << 200;
        // Programmes is present but has no Data list, which counts as a failure. The same answer
        // with an empty Data list does not, as anEmptyFeaturedListIsNoFailure shows.
        QTest::newRow("programmes without their list") << QByteArray(R"({"Id":7,"Programmes":{}})") << 200;
        // The body is unused in this row, since any status other than 200 is sent through
        // FakeFault::Status.
        QTest::newRow("server error") << QByteArray() << 500;
    }
    void featuredFailuresOfferRetry()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        Bed bed;
        // OnlyCall(1) spoils just the first request, so the retry gets the service's normal answer
        // of two programmes. One failed call and one good one make the two requests counted at the
        // end.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", FEATURED_ROUTE,
                                status == 200 ? FakeFault::Body(body, FakeResponse::JSON_TYPE).OnlyCall(1)
                                              : FakeFault::Status(status).OnlyCall(1));
        // Set before Open, because the failure dialog can appear while Open is still waiting for
        // the fetch.
        bed.dialogs.Answer(QStringLiteral("Retry"));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return page->FeaturedItems().size() == 2; }, 10000));
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, NETWORK_PROBLEM);
        QCOMPARE(bed.dialogs.Shown().at(0).Text, FEATURED_FAILED);
        QCOMPARE(bed.Asked(FEATURED_ROUTE), 2);
    }

    void anEmptyFeaturedListIsNoFailure()
    {
        Bed bed;
        // The fault has no call limit, so a wrongly repeated fetch would also get the empty list.
        // The request count of 1 is what shows that no retry took place.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", FEATURED_ROUTE,
                                FakeFault::Body(R"({"Id":7,"Programmes":{"Data":[]}})", FakeResponse::JSON_TYPE));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        bed.WaitFeatured(page);
        QTest::qWait(50);
        QVERIFY(bed.dialogs.Shown().isEmpty());
        QCOMPARE(page->FeaturedItems().size(), 0);
        QCOMPARE(bed.Asked(FEATURED_ROUTE), 1);
    }

    // A call past its time limit is a failure, never the page's own silent ending: the
    // featured fetch offers its retry, a chosen topic's list shows its text.
    void aTimeOutIsAFailure()
    {
        Timing::SetScale(0.01);
        // The scale is process-wide, so it must go back to 1.0 even when a failed check returns
        // early, or later tests would run with shortened times. The guard is declared before the
        // Bed and so fires after it, which means the Bed is also torn down at the reduced scale.
        const auto restore = qScopeGuard([] { Timing::SetScale(1.0); });
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", FEATURED_ROUTE,
                                FakeFault::Delay(std::chrono::milliseconds(2000)).OnlyCall(1));
        bed.dialogs.Answer(QStringLiteral("Retry"));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return page->FeaturedItems().size() == 2; }, 10000));
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.dialogs.Shown().at(0).Text, FEATURED_FAILED);
        QCOMPARE(bed.Asked(FEATURED_ROUTE), 2);

        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByTopics);
        LoadNext(page->ByTopics());
        // Every programme request is delayed here, not only the first, so this list has no good
        // answer to fall back on.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", TOPIC_PROGRAMMES_ROUTE,
                                FakeFault::Delay(std::chrono::milliseconds(2000)));
        // Replaces the earlier Retry answer, as this dialog only needs to be closed.
        bed.dialogs.Answer(QStringLiteral("Close"));
        page->listviewByTopics_ItemClick(0);
        LoadNext(page->SelectedTopicVideos());
        // The recorder still holds the featured dialog from the first half, so this failure is the
        // second entry, at index 1.
        QVERIFY(QTest::qWaitFor([&] { return bed.dialogs.Shown().size() == 2; }, 10000));
        QCOMPARE(bed.dialogs.Shown().at(1).Title, NETWORK_PROBLEM);
        QCOMPARE(bed.dialogs.Shown().at(1).Text,
                 QStringLiteral("Couldn't retrieve topic videos. Please check your network connection."));
    }

    void featuredIgnoredStaysEmptyAndIsFetchedOnNextSelection()
    {
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", FEATURED_ROUTE, FakeFault::Status(500).OnlyCall(1));
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return bed.dialogs.Shown().size() == 1; }, 10000));
        // Leaves time for an unwanted retry. The request count of 2 at the end would expose one,
        // since the later selection accounts for the second request.
        QTest::qWait(50);
        QCOMPARE(page->FeaturedItems().size(), 0);
        // Moving away first makes the next line a real change of selection. The page then finds
        // the featured list still empty and fetches it again.
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByTopics);
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemFeatured);
        QVERIFY(QTest::qWaitFor([&] { return page->FeaturedItems().size() == 2; }, 10000));
        QCOMPARE(bed.Asked(FEATURED_ROUTE), 2);
    }

    void leavingDuringFeaturedFetchClearsItsMark()
    {
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", FEATURED_ROUTE, FakeFault::Delay(500ms).OnlyCall(1));
        // Navigates directly instead of calling Open, which would wait out the 500 ms delay. The
        // page has to be left while its request is still pending.
        QVERIFY(bed.frame->Navigate(QStringLiteral("PemberluxTVPage")));
        PemberluxTVPage* page = bed.Page();
        QVERIFY(page);
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // The busy count must drop to 0 even though the page is no longer shown. If the mark
        // stayed set, the navigation below could not start a new fetch.
        bed.WaitFeatured(page);
        QVERIFY(bed.dialogs.Shown().isEmpty());
        // Shown again by a new navigation: the featured tab is already selected, and is fetched.
        QVERIFY(bed.frame->Navigate(QStringLiteral("PemberluxTVPage")));
        QCOMPARE(bed.Page(), page);
        QVERIFY(QTest::qWaitFor([&] { return page->FeaturedItems().size() == 2; }, 10000));
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void everyAddedProgrammeGetsItsCommands()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        // Without this check an empty list would skip the loop and the test would pass without
        // looking at a single programme.
        QVERIFY(!page->FeaturedItems().isEmpty());
        for (const TVProgrammesData& programme : page->FeaturedItems()) {
            QVERIFY(programme.ShareCommand);
            QVERIFY(programme.AddToWorkspaceCommand);
            QVERIFY(programme.DownloadCommand);
            QVERIFY(!programme.LinkTemplate.isEmpty());
        }
    }

    // ---- Topics and subjects ------------------------------------------------------------------------

    void listsStopAfterTheirLastPage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("route");
        QTest::newRow("topics") << int(PemberluxTVPage::pivotitemByTopics) << TOPICS_ROUTE;
        QTest::newRow("subjects") << int(PemberluxTVPage::pivotitemBySubjects) << SUBJECTS_ROUTE;
    }
    void listsStopAfterTheirLastPage()
    {
        QFETCH(int, tab);
        QFETCH(QString, route);
        Bed bed;
        // Every page answers, and reports three pages in all.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route,
                                FakeFault::Body(NamedPage(QStringLiteral("Entry"), 2, 3), FakeResponse::JSON_TYPE));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        page->SetSelectedTabIndex(tab);
        // A generic lambda, so one body serves both lists whatever their types. The limit of 5
        // steps ends the loop even if HasMoreItems never turns false. That is one more than the 4
        // requests expected, so a list that runs on is still noticed.
        auto loadAll = [&](auto& list) {
            for (int step = 0; step < 5 && list.HasMoreItems(); ++step)
                LoadNext(list);
            return list.size();
        };
        const qsizetype loaded = tab == PemberluxTVPage::pivotitemByTopics ? loadAll(page->ByTopics())
                                                                             : loadAll(page->BySubjects());
        // Three reported pages of two entries each.
        QCOMPARE(loaded, 6);
        // The list also asks for page 4, past the reported total. The fixed body answers that
        // request with two entries as well, so a size of 6 and not 8 shows that they were not
        // added.
        QCOMPARE(bed.PagesAsked(route), (QList<QByteArray>{"1", "2", "3", "4"}));
        for (const FakeRequest& request : bed.bed.Service().Log().Entries(FakeFamily::MainApi))
            if (request.Path() == route)
                QCOMPARE(request.RawQueryValue("limit"), QByteArray("40"));
        // Fetched once: a second selection sends nothing.
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemFeatured);
        page->SetSelectedTabIndex(tab);
        QCOMPARE(bed.PagesAsked(route).size(), 4);
    }

    void listFailureShowsItsDialogAndFetchesAgain_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("content");
        QTest::newRow("topics") << int(PemberluxTVPage::pivotitemByTopics) << TOPICS_ROUTE
                                << QStringLiteral("Couldn't retrieve topics. Please check your network connection.");
        QTest::newRow("subjects") << int(PemberluxTVPage::pivotitemBySubjects) << SUBJECTS_ROUTE
                                  << QStringLiteral("Couldn't retrieve subjects. Please check your network connection.");
    }
    void listFailureShowsItsDialogAndFetchesAgain()
    {
        QFETCH(int, tab);
        QFETCH(QString, route);
        QFETCH(QString, content);
        Bed bed;
        // Only the first list request fails, so the second selection of the tab can succeed.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route, FakeFault::Status(500).OnlyCall(1));
        bed.dialogs.Answer(QStringLiteral("Close"));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        page->SetSelectedTabIndex(tab);
        if (tab == PemberluxTVPage::pivotitemByTopics)
            LoadNext(page->ByTopics());
        else
            LoadNext(page->BySubjects());
        QVERIFY(QTest::qWaitFor([&] { return bed.dialogs.Shown().size() == 1; }, 10000));
        QCOMPARE(bed.dialogs.Shown().at(0).Title, NETWORK_PROBLEM);
        QCOMPARE(bed.dialogs.Shown().at(0).Text, content);
        // Leaving the tab and selecting it again is what makes the failed list load afresh.
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemFeatured);
        page->SetSelectedTabIndex(tab);
        if (tab == PemberluxTVPage::pivotitemByTopics) {
            LoadNext(page->ByTopics());
            // One full page at the limit of 40. The subjects below fit on a single page, so all 4
            // arrive at once.
            QCOMPARE(page->ByTopics().size(), 40);
        } else {
            LoadNext(page->BySubjects());
            QCOMPARE(page->BySubjects().size(), 4);
        }
        // Both requests ask for page 1: the failed page is fetched again, not skipped.
        QCOMPARE(bed.PagesAsked(route), (QList<QByteArray>{"1", "1"}));
    }

    // ---- Curators ---------------------------------------------------------------------------------

    void curatorAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("curators");
        // An empty body means that no fault is set, so the service's own two curators come back.
        QTest::newRow("seeded") << QByteArray() << 0 << 2;
        QTest::newRow("no answer") << QByteArray("null") << 1 << 0;
        // An answer without its list is a failure; an empty list is no curators.
        QTest::newRow("no data member") << QByteArray(R"({"Pagination":{"Page":1}})") << 1 << 0;
        QTest::newRow("null data") << QByteArray(R"({"data":null})") << 1 << 0;
        QTest::newRow("empty data") << QByteArray(R"({"data":[]})") << 0 << 0;
    }
    void curatorAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, dialogs);
        QFETCH(int, curators);
        Bed bed;
        if (!body.isEmpty())
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", CURATORS_ROUTE,
                                    FakeFault::Body(body, FakeResponse::JSON_TYPE));
        bed.dialogs.Answer(QStringLiteral("Ignore"));
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        // Created before the tab is selected, so the signal cannot be missed however quickly the
        // fetch ends.
        QSignalSpy finished(page, &PemberluxTVPage::CuratorsFetchFinished);
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByCurators);
        QVERIFY(finished.wait(10000));
        QCOMPARE(bed.dialogs.Shown().size(), dialogs);
        // Rows that expect no dialog must not reach at(0), which is invalid on an empty list.
        if (dialogs)
            QCOMPARE(bed.dialogs.Shown().at(0).Text,
                     QStringLiteral("Couldn't retrieve curators information. Please check your network connection."));
        QCOMPARE(page->ByCurators().size(), curators);
    }

    void leavingDuringCuratorsFetchShowsNothing()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", CURATORS_ROUTE, FakeFault::Delay(500ms).OnlyCall(1));
        QSignalSpy finished(page, &PemberluxTVPage::CuratorsFetchFinished);
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByCurators);
        QVERIFY(bed.frame->Navigate(QStringLiteral("ErrorPage"), QStringLiteral("elsewhere")));
        // The fetch runs to its end and sends its signal although the page has been left. What
        // must not happen is a dialog over the other page.
        QVERIFY(finished.wait(10000));
        QTest::qWait(50);
        QVERIFY(bed.dialogs.Shown().isEmpty());
        bed.frame->GoBack();
        QCOMPARE(bed.Page(), page);
        // Its mark is clear: the next selection fetches.
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemFeatured);
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByCurators);
        QVERIFY(QTest::qWaitFor([&] { return page->ByCurators().size() == 2; }, 10000));
    }

    // ---- Choosing a topic, subject or curator -------------------------------------------------------

    void choosingATopicPagesItsProgrammes()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByTopics);
        LoadNext(page->ByTopics());
        QVERIFY(page->ByTopics().size() >= 1);
        page->listviewByTopics_ItemClick(0);
        // Index 1 is the chosen topic's programmes and 0 the list of topics, to which the back
        // button returns.
        QCOMPARE(page->pivotByTopicsSelectedIndex(), 1);
        QCOMPARE(page->SelectedTopic()->Name, QStringLiteral("Science & Nature"));
        auto& videos = page->SelectedTopicVideos();
        // Has no step limit, so it ends only if the list reports that nothing more is left after
        // its last page.
        while (videos.HasMoreItems())
            LoadNext(videos);
        QCOMPARE(videos.size(), 3);
        QVERIFY(!page->EmptySelectedTopicVideos());
        for (const TVProgrammesData& programme : videos.Items())
            QVERIFY(programme.ShareCommand && programme.AddToWorkspaceCommand && programme.DownloadCommand);

        page->buttonBackToTopics_Click();
        QCOMPARE(page->pivotByTopicsSelectedIndex(), 0);
        QVERIFY(!page->SelectedTopic());
        QCOMPARE(page->SelectedTopicVideos().size(), 0);
        // With no topic chosen the list must not offer more items, or a load could be started that
        // belongs to no topic.
        QVERIFY(!page->SelectedTopicVideos().HasMoreItems());

        bed.bed.Service().Log().Clear();
        page->listviewByTopics_ItemClick(0);
        LoadNext(page->SelectedTopicVideos());
        // Choosing the same topic again starts from page 1, not from where the earlier paging
        // stopped.
        QCOMPARE(bed.PagesAsked(QStringLiteral("/v1/topics/7/programmes")), QList<QByteArray>{"1"});
    }

    void aLeftTopicNoLongerActs()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByTopics);
        LoadNext(page->ByTopics());
        QVERIFY(page->ByTopics().size() >= 2);
        // The first topic's first page arrives late, empty, after the user chose the second.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", TOPIC_PROGRAMMES_ROUTE,
                                FakeFault::Body(R"({"Data":[]})", FakeResponse::JSON_TYPE).OnlyCall(1));
        page->listviewByTopics_ItemClick(0);
        // Started but not yet run to its end, so it belongs to the first topic and takes the one
        // faulty answer. The second topic has to be chosen only after this line.
        auto left = page->SelectedTopicVideos().LoadMoreItemsAsync(0);
        page->listviewByTopics_ItemClick(1);
        // Finishes the first topic's load while the second is selected. Its empty answer must not
        // raise the empty notice for the second topic, as the next check confirms.
        TestSupport::Run(std::move(left));
        QVERIFY(!page->EmptySelectedTopicVideos());
        LoadNext(page->SelectedTopicVideos());
        // The second topic's own single programme, fetched after the fault was used up.
        QCOMPARE(Titles(page->SelectedTopicVideos().Items()).size(), 1);
        QVERIFY(bed.dialogs.Shown().isEmpty());
    }

    void emptyChoicesShowTheirNotice()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", TOPIC_PROGRAMMES_ROUTE,
                                FakeFault::Body(R"({"Data":[]})", FakeResponse::JSON_TYPE));
        page->SetSelectedTabIndex(PemberluxTVPage::pivotitemByTopics);
        LoadNext(page->ByTopics());
        page->listviewByTopics_ItemClick(0);
        // The notice depends on an answer: it appears once the first page has come back with no
        // programmes, not when the topic is chosen.
        LoadNext(page->SelectedTopicVideos());
        QVERIFY(page->EmptySelectedTopicVideos());
        // Choosing another topic clears the notice at once.
        page->listviewByTopics_ItemClick(1);
        QVERIFY(!page->EmptySelectedTopicVideos());
    }

    void chosenFailuresShowTheirText_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("content");
        QTest::newRow("topic") << int(PemberluxTVPage::pivotitemByTopics) << TOPIC_PROGRAMMES_ROUTE
                               << QStringLiteral("Couldn't retrieve topic videos. Please check your network connection.");
        QTest::newRow("subject") << int(PemberluxTVPage::pivotitemBySubjects)
                                 << QStringLiteral("/v1/subjects/{slug}/programmes")
                                 << QStringLiteral("Couldn't retrieve subject videos. Please check your network connection.");
        QTest::newRow("curator") << int(PemberluxTVPage::pivotitemByCurators) << QStringLiteral("/v1/curators/{id}")
                                 << QStringLiteral("Couldn't retrieve curator videos. Please check your network connection.");
    }
    void chosenFailuresShowTheirText()
    {
        QFETCH(int, tab);
        QFETCH(QString, route);
        QFETCH(QString, content);
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        page->SetSelectedTabIndex(tab);
        bed.dialogs.Answer(QStringLiteral("Close"));
        if (tab == PemberluxTVPage::pivotitemByTopics) {
            LoadNext(page->ByTopics());
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route, FakeFault::Status(500));
            page->listviewByTopics_ItemClick(0);
            LoadNext(page->SelectedTopicVideos());
        } else if (tab == PemberluxTVPage::pivotitemBySubjects) {
            LoadNext(page->BySubjects());
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route, FakeFault::Status(500));
            page->listviewBySubjects_ItemClick(0);
            LoadNext(page->SelectedSubjectVideos());
        } else {
            // Selecting the curators tab fetches its list by itself, so the test waits for the two
            // entries instead of asking for a page as it does for topics and subjects.
            QVERIFY(QTest::qWaitFor([&] { return page->ByCurators().size() == 2; }, 10000));
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", route, FakeFault::Status(500));
            page->listviewByCurators_ItemClick(0);
            LoadNext(page->SelectedCuratorVideos());
        }
        QVERIFY(QTest::qWaitFor([&] { return bed.dialogs.Shown().size() == 1; }, 10000));
        QCOMPARE(bed.dialogs.Shown().at(0).Title, NETWORK_PROBLEM);
        QCOMPARE(bed.dialogs.Shown().at(0).Text, content);
    }

    // ---- Workspace and playing ----------------------------------------------------------------------

    void addingToTheWorkspaceShowsOneDialog_data()
    {
        QTest::addColumn<int>("programmeId");
        // 0 sets no fault, a positive value is the HTTP status to answer with, and a negative
        // value drops the connection.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("content");
        const QString failed = QStringLiteral("Failed to add to Workspace. Please check that you have enough space on "
                                              "your Workspace and that you are connected to the network.");
        const QString added = QStringLiteral("Your video has been successfully added to Workspace.");
        // -1: the first featured programme; 47 is larger than the seed's whole workspace.
        QTest::newRow("added") << -1 << 0 << added;
        QTest::newRow("too large for the workspace") << 47 << 0 << failed;
        QTest::newRow("refused") << -1 << 400 << failed;
        QTest::newRow("network failure") << -1 << -1 << failed;
    }
    void addingToTheWorkspaceShowsOneDialog()
    {
        QFETCH(int, programmeId);
        QFETCH(int, fault);
        QFETCH(QString, content);
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        if (fault > 0)
            bed.bed.Service().Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE, FakeFault::Status(fault));
        else if (fault < 0)
            bed.bed.Service().Fault(FakeFamily::MainApi, "POST", WORKSPACE_ROUTE, FakeFault::Drop());
        TVProgrammesData chosen = page->FeaturedItems().at(0);
        if (programmeId > 0) {
            // Only the Id and the Title are filled in: the Id picks the programme to add and the
            // Title is expected as the dialog's title.
            chosen = TVProgrammesData();
            chosen.Id = programmeId;
            chosen.Title = QStringLiteral("Oceans Deep: The Complete Series");
        }
        const TVProgrammesData programme = chosen;
        // Not run to its end here, because the task stays open until its dialog is answered and no
        // answer was set beforehand. The test looks at the open dialog first, then presses its
        // first button and lets the task finish.
        auto adding = page->AddToWorkspaceAsync(programme);
        QVERIFY(bed.dialogs.WaitForCount(1, 10000));
        // The dialog is open: the page is no longer busy.
        QCOMPARE(page->BusyCount(), 0);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, programme.Title);
        QCOMPARE(bed.dialogs.Shown().at(0).Text, content);
        bed.dialogs.Shown().at(0).Message->Choose(0);
        TestSupport::Run(std::move(adding));
        // Checked again after the task has ended, so a second message following the first would be
        // caught, whether adding succeeded or failed.
        QCOMPARE(bed.dialogs.Shown().size(), 1);
    }

    void playingHandsTheProgrammeToThePlayer()
    {
        Bed bed;
        PemberluxTVPage* page = bed.Open();
        QVERIFY(page);
        QString target;
        std::shared_ptr<VideoPlayerPageParams> params;
        // The hand-over is read and the navigation stopped there, so the player never starts.
        bed.frame->Navigating.Subscribe([&params, &target](Frame*, NavigatingCancelEventArgs& e) {
            params = e.Parameter.value<std::shared_ptr<VideoPlayerPageParams>>();
            target = e.SourcePageTypeName();
            e.Cancel = true;
        });
        const TVProgrammesData programme = page->FeaturedItems().at(0);
        page->gridviewProgrammes_ItemClick(QVariant::fromValue(programme));
        QVERIFY(params);
        QCOMPARE(target, QStringLiteral("VideoPlayerPage"));
        QCOMPARE(params->TypeParam, VideoPlayerPageParams::ParamType::TvProgrammesData);
        // The programme travels as JSON text, so it is read back here to show that its Id and link
        // template survive the conversion.
        const auto written = JsonMapper::Deserialize<TVProgrammesData>(params->Param.toUtf8());
        QCOMPARE(written.Id, programme.Id);
        QCOMPARE(written.LinkTemplate, programme.LinkTemplate);
        // These compare pointers: the player has to receive the page's own dialog objects, not new
        // ones of the same kind.
        QCOMPARE(params->ParentDownloadDialog.data(), page->contentdialogDownload());
        QCOMPARE(params->ParentShareVideoDialog.data(), page->contentdialogShareVideo());
        QCOMPARE(params->ParentAddToPlaylistDialog.data(), page->contentdialogAddToPlaylist());
    }
};

// Supplies main, which creates the application object and runs the slots. The .moc include after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_PemberluxTVPage)
#include "tst_PemberluxTVPage.moc"

// The curriculum page against the local service: the region's description, the learning
// areas and the cascade, recently added videos, a search run with its counts and libraries,
// the result grids page by page, the failure dialogs, and opening a video.
#include "components/ComponentsModule.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeFault.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "pages/TamselPage.h"
#include "pages/VideoPlayerPage.h"
#include "pages/VideoPlayerPageParams.h"
#include "platform/system/Timing.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PageRegistry.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The routes are templates: the parts in braces stand for whatever library or year a request
// names. The same strings serve to count requests and to place faults.
const QString COUNT_ROUTE = QStringLiteral("/v1/curriculum/{library}/years/{year}/videoCount");
const QString RECENT_ROUTE = QStringLiteral("/v1/curriculum/{library}/recently-added");
const QString VIDEOS_ROUTE = QStringLiteral("/v1/curriculum/{library}/years/{year}/videos");
// HOME and COMMONRY are ids the tests put into canned answers. The page treats them differently:
// the first is listed among the libraries, the second has a count and a result grid of its own.
const QString HOME = QStringLiteral("c3e9a4d1-27b6-4f08-8d5c-91ae6b0f3c72");
const QString COMMONRY = QStringLiteral("8f2d6b15-4c3a-4e97-b0a1-5d7e9c2f6a38");
// The two failure texts differ in wording, which lets a test tell a failed search run from a
// failed page of a library's grid.
const QString RUN_FAILED = QStringLiteral("We had trouble fetching the requested resource, please try again.");
const QString LIBRARY_FAILED = QStringLiteral("We had trouble fetching the library videos, please try again.");

// Builds the JSON answer of the count route. {{COMMONRY, 3}} becomes an array with one object
// whose VideoCount is 3 and whose LibraryId is that id; an empty list becomes "[]".
QByteArray CountsBody(const QList<std::pair<QString, int>>& counts)
{
    QByteArray body = "[";
    for (const auto& [library, count] : counts) {
        // The opening bracket already makes the size 1, so a larger size means that an object has
        // been written and a comma is due.
        if (body.size() > 1)
            body += ",";
        body += QStringLiteral(R"({"VideoCount":%1,"LibraryId":"%2"})").arg(count).arg(library).toUtf8();
    }
    return body + "]";
}

// What a test needs around the page: a signed-in teacher, a window host without a real window, a
// frame to navigate and a recorder for dialogs. Tests reach the service and settings through its
// inner bed, hence "bed.bed".
struct Bed
{
    // Declared first and so destroyed last: the window and the dialog recorder go while the
    // services still exist.
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;

    explicit Bed(bool guest = false)
    {
        ComponentsModule::Register();
        // The teacher is changed first and stored afterwards, so the settings hold the guest flag
        // before a page reads them.
        UserLoginDetail teacher = bed.Teacher();
        teacher.User->SetIsGuestUser(guest);
        bed.Services().AppSettings().SetCachedUserLoginDetail(teacher);
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(bed.Context());
        // The factory captures this Bed, so the page may be created by name only while the Bed
        // lives. Each new Bed registers a factory of its own.
        PageRegistry::Register(&TamselPage::staticMetaObject, [this] { return new TamselPage(bed.Context()); });
    }
    ~Bed()
    {
        // The frame is taken out of the window before the host is withdrawn, and the service
        // instances are released after both, when the page is no longer on show.
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
    }
    // Navigates to the page and waits for its learning areas, so callers find the lists settled. A
    // failed load still returns the page; null means the navigation was refused or ended on
    // something else.
    TamselPage* Open()
    {
        if (!frame->Navigate(QStringLiteral("TamselPage"), QVariant()))
            return nullptr;
        auto* page = qobject_cast<TamselPage*>(frame->Content());
        if (page)
            TestSupport::Run(page->LearningAreasAsync());
        return page;
    }
    // Counts the GET requests logged by the main API for a route template, so tests can prove that
    // a step sent one request or none.
    qsizetype Count(const QString& route)
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, "GET", route);
    }
    // Selects by name, because the subjects are sorted and their indexes depend on the data. A
    // name that isn't there leaves the selection as it was.
    void ChooseSubject(TamselPage* page, const QString& name)
    {
        for (int i = 0; i < page->Subjects().size(); ++i)
            if (page->Subjects().at(i).Name == name)
                page->comboboxSubjects_Select(i);
    }
    // Science, Year 5.
    void ChooseScienceYear5(TamselPage* page)
    {
        // The subject must come first, because the years offered are those of the chosen subject.
        // For Science, index 0 is "Year 5".
        ChooseSubject(page, QStringLiteral("Science"));
        page->comboboxYears_Select(0);
    }
    // Opens the video in the player, waits for the player to have opened it, and goes back.
    bool OpenInThePlayerAndGoBack(TamselPage* page, CurriculumVideo* video)
    {
        page->gridviewVideos_ItemClick(video);
        auto* player = qobject_cast<VideoPlayerPage*>(frame->Content());
        if (!player)
            return false;
        // The spy is made after the click and could miss a signal sent during it. The wait
        // therefore also accepts a player whose content is already ready.
        QSignalSpy opened(player, &VideoPlayerPage::HandlerEnded);
        if (!QTest::qWaitFor([&] { return opened.size() > 0 || player->IsContentReady(); }, 10000) ||
            !frame->CanGoBack())
            return false;
        frame->GoBack();
        // Compares the page object itself: going back must show the same page with its state, not
        // a newly built one.
        return frame->Content() == page;
    }
};

} // namespace

// Each test builds its own Bed, so faults, logs and chosen subjects do not carry over. The time
// scale is the exception: it is global and must be put back by the test that changes it.
class TestTamselPage : public QObject
{
    Q_OBJECT

private slots:
    void description_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        QTest::newRow("AU") << "AU" << "Australian curriculum codes and learning areas.";
        QTest::newRow("NZ") << "NZ"
                            << "learning areas and achievement objectives for the New Zealand Curriculum.";
        QTest::newRow("GB") << "GB" << "National curriculum programmes of study.";
        QTest::newRow("ZA") << "ZA" << "National curriculum programmes of study.";
    }
    void description()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        Bed bed;
        // The region has to be in the settings before the page is constructed, as the description
        // is checked straight afterwards without any navigation.
        bed.bed.Services().AppSettings().SetRegion(region);
        TamselPage page(bed.bed.Context());
        QCOMPARE(page.TamselDescriptionRegionSpecific(), text);
        QCOMPARE(page.PageIndex(), 1);
    }

    void withoutSignInNothingIsBuilt()
    {
        Bed bed;
        // Takes away the teacher that the Bed's constructor stored. The page must then stay empty:
        // no description, no download dialog and not one request to the main API.
        bed.bed.Services().AppSettings().SetCachedUserLoginDetail(std::nullopt);
        TamselPage page(bed.bed.Context());
        QCOMPARE(page.TamselDescriptionRegionSpecific(), QString());
        QVERIFY(!page.contentdialogDownload());
        QCOMPARE(bed.bed.Log().Entries(FakeFamily::MainApi).size(), 0);
    }

    void learningAreasSortAndMoveToTab2()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        QCOMPARE(page->PageIndex(), 2);
        // With fewer than two subjects the loop below would compare nothing and the test would
        // pass without having checked the order.
        QVERIFY(page->Subjects().size() >= 2);
        for (int i = 1; i < page->Subjects().size(); ++i)
            QVERIFY(QString::localeAwareCompare(page->Subjects().at(i - 1).Name, page->Subjects().at(i).Name) <= 0);
    }

    void learningAreasFailureStaysOnTab1AndRetryLoads()
    {
        Bed bed;
        // Only the first version request fails, so the load during Open ends in an error and the
        // retry gets a proper answer.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/curriculum/version"),
                                FakeFault::Status(500).OnlyCall(1));
        TamselPage* page = bed.Open();
        QVERIFY(page);
        QCOMPARE(page->PageIndex(), 1);
        QCOMPARE(page->Subjects().size(), 0);
        // Created after the failed load has finished, so the signal waited for can only come from
        // the retry.
        QSignalSpy finished(page, &TamselPage::LearningAreasFinished);
        page->buttonRetry_Click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(page->PageIndex(), 2);
        QVERIFY(page->Subjects().size() > 0);
    }

    void cascade()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        QVERIFY(page->IsYearsComboBoxEnabled());
        QVERIFY(page->IsStrandsComboBoxEnabled());
        // A subject and a year are enough to search. The strand is optional, and choosing one
        // below must leave the search on.
        QVERIFY(page->IsSearchButtonEnabled());
        QVERIFY(!page->IsSubStrandsComboBoxEnabled());
        // Sub-strands depend on a strand, so after the year alone their list is empty and their
        // box is off, while the strands are already filled.
        QCOMPARE(page->SubStrands()->size(), 0);
        QVERIFY(page->Strands()->size() > 0);
        page->comboboxStrands_Select(0);
        QVERIFY(page->IsSubStrandsComboBoxEnabled());
        QVERIFY(page->IsSearchButtonEnabled());
        // Another subject after a year empties strands and turns the search off.
        for (int i = 0; i < page->Subjects().size(); ++i)
            if (page->Subjects().at(i).Name != QStringLiteral("Science"))
                page->comboboxSubjects_Select(i);
        // The loop selects each subject other than Science in turn, so these checks see the state
        // after the last of them, with no year chosen.
        QCOMPARE(page->Strands()->size(), 0);
        QCOMPARE(page->SubStrands()->size(), 0);
        QVERIFY(!page->IsStrandsComboBoxEnabled());
        QVERIFY(!page->IsSearchButtonEnabled());
        // A null selection changes nothing.
        page->comboboxYears_Select(-1);
        // Index -1 is how a combo box reports that nothing is selected, which also happens when
        // its list is replaced. The handler must leave the boxes as they are.
        QVERIFY(page->IsYearsComboBoxEnabled());
    }

    void recentlyAddedOnceAndOneAtATime()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        QSignalSpy finished(page, &TamselPage::RecentlyAddedFinished);
        page->gridviewRecentlyAdded_Loaded();
        page->gridviewRecentlyAdded_Loaded();
        // Both Loaded calls end with the signal, though one request is sent between them. Waiting
        // for two signals makes sure the second call has run its course before the requests are
        // counted.
        QVERIFY(QTest::qWaitFor([&] { return finished.size() >= 2; }, 10000));
        const auto loaded = page->RecentlyAddedVideos().size();
        QVERIFY(loaded > 0);
        QCOMPARE(bed.Count(RECENT_ROUTE), 1);
        // A further run, after the list has loaded, must neither ask the service again nor append
        // the same videos a second time.
        TestSupport::Run(page->RecentlyAddedAsync());
        QCOMPARE(bed.Count(RECENT_ROUTE), 1);
        QCOMPARE(page->RecentlyAddedVideos().size(), loaded);
        QVERIFY(page->RecentlyAddedVideos().at(0)->HasMoreButton());
        QVERIFY(page->RecentlyAddedVideos().at(0)->AddToPlaylistCommand());
    }

    void searchRunCountsAndGrids()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(bed.dialogs.Shown().size(), 0);
        QCOMPARE(page->BusyCountSearch(), 0);
        QVERIFY(page->IsContentReady());
        // One request brings the counts for the libraries together; the page does not ask library
        // by library.
        QCOMPARE(bed.Count(COUNT_ROUTE), 1);
        QVERIFY(page->SearchLibraries().size() > 0);
        // After a run the first library is selected without a click, and the home library is
        // sorted to the front.
        QCOMPARE(page->SelectedSearchLibrary(), page->SearchLibraries().at(0));
        QCOMPARE(page->SearchLibraries().at(0)->Type(), Library::LibraryType::HomeLibrary);
        QVERIFY(!page->HasNoSearchResults());
        auto results = page->SelectedLibrarySearchResults();
        TestSupport::Run(results->LoadMoreItemsAsync(0));
        // Either outcome is right here, depending on the data: the grid has videos, or the page
        // says that it has none. An empty grid without the notice fails.
        QVERIFY(results->size() > 0 || page->EmptySelectedLibrarySearchResults());
    }

    void searchFailureShowsOopsOnce()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        // Without OnlyCall the fault stays in place, so a repeated request would fail as well. The
        // count of dialogs below shows that the teacher still sees just one.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE, FakeFault::Status(500));
        // The answer is queued before the run, so that it is ready when the dialog opens.
        bed.dialogs.Answer(QString());
        TestSupport::Run(page->SearchAsync());
        // The busy count must return to 0 after a failure too, or the page would go on showing
        // itself as busy.
        QCOMPARE(page->BusyCountSearch(), 0);
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(bed.dialogs.Shown().at(0).Text,
                 QStringLiteral("We had trouble fetching the requested resource, please try again."));
    }

    void onlyCommonryCounted()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE,
                                FakeFault::Body(CountsBody({{COMMONRY, 3}}), FakeResponse::JSON_TYPE));
        TestSupport::Run(page->SearchAsync());
        // The shared collection's 3 videos are not part of the libraries' sum. So the libraries
        // count as empty, the run as a whole does not, and the page turns to the collection's
        // results at index 1 with no library selected.
        QCOMPARE(page->LibrariesSearchCount(), 0);
        QCOMPARE(page->CommonrySearchCount(), 3);
        QVERIFY(page->EmptyAllLibrarySearchResults());
        QVERIFY(!page->HasNoSearchResults());
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        QVERIFY(!page->SelectedSearchLibrary());
        // With the shared collection's page already shown, a second run starts its grid again.
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        auto results = page->CommonrySearchResults();
        // True before anything is loaded: the second run has left a grid that starts from its
        // first page.
        QVERIFY(results->HasMoreItems());
        TestSupport::Run(results->LoadMoreItemsAsync(0));
        QVERIFY(results->size() > 0);
        QCOMPARE(bed.dialogs.Shown().size(), 0);
    }

    void countsListAndOrder()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        // A library counted 0 is listed; the shared collection and unknown ids are not added up.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE,
                                FakeFault::Body(CountsBody({{COMMONRY, 2}, {QUuid::createUuid().toString(QUuid::WithoutBraces), 7}, {HOME, 0}}),
                                                FakeResponse::JSON_TYPE));
        // Of the counts 2, 7 and 0, the 2 goes to the shared collection, the 7 has an id that
        // matches no library and is dropped, and the 0 belongs to the home library. The sum is 0,
        // yet one library is listed.
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(page->LibrariesSearchCount(), 0);
        QCOMPARE(page->CommonrySearchCount(), 2);
        QCOMPARE(page->SearchLibraries().size(), 1);
        QCOMPARE(page->SearchLibraries().at(0)->Id(), QUuid::fromString(HOME));
        // A listed library is enough to keep this notice away, even with a count of 0. In the test
        // where just the shared collection was counted, no library is listed and the notice shows.
        QVERIFY(!page->EmptyAllLibrarySearchResults());
        // The year was sent, the strand and sub-strand as the empty id.
        const auto targets = bed.bed.Log().Entries(FakeFamily::MainApi);
        // Without this flag the loop would pass when no count request had been logged at all.
        bool sent = false;
        for (const auto& request : targets)
            if (request.rawTarget.contains("videoCount")) {
                // The empty id stands in the library's place of the path, so the request is not
                // tied to one library.
                QVERIFY(request.rawTarget.contains("/curriculum/00000000-0000-0000-0000-000000000000/years/"));
                QVERIFY(request.rawTarget.contains("00000000-0000-0000-0000-000000000000"));
                sent = true;
            }
        QVERIFY(sent);
    }

    void libraryOrderAndWhatIsAddedUp()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        const QString school = QStringLiteral("5b1f3c2e-8a47-4d19-9e36-2c7a0f4b8d51");
        const QString additional = QStringLiteral("11111111-1111-4111-8111-111111111111");
        const QString hostedOne = QStringLiteral("22222222-2222-4222-8222-222222222222");
        const QString hostedTwo = QStringLiteral("33333333-3333-4333-8333-333333333333");
        const QString workspace = QStringLiteral("44444444-4444-4444-8444-444444444444");
        // The two-string arg fills %1 and %2 in one pass, so a percent sign in a name can't be
        // taken for a placeholder. The later calls fill the lowest one left: the type in %3, then
        // the school in %4.
        const auto library = [&school](const QString& id, const QString& name, int type) {
            return QStringLiteral(R"({"Id":"%1","Name":"%2","Type":%3,"SchoolId":"%4"})")
                .arg(id, name)
                .arg(type)
                .arg(school);
        };
        // The libraries are given out of order on purpose of the check: types 55, 1, 0, 1, 3, 2.
        // The expected names below can then only come from the page's own ordering.
        const QString libraries = QStringLiteral("[%1]").arg(QStringList{
            library(additional, QStringLiteral("Extra"), 55), library(hostedOne, QStringLiteral("Hosted one"), 1),
            library(HOME, QStringLiteral("Harbourside Library"), 0), library(hostedTwo, QStringLiteral("Hosted two"), 1),
            library(COMMONRY, QStringLiteral("COMMONRY"), 3), library(workspace, QStringLiteral("My Workspace"), 2)}
                                                                .join(QLatin1Char(',')));
        // Set after Open and still effective, because the search run asks for the libraries
        // itself.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/customers/{schoolId}/libraries"),
                                FakeFault::Body(libraries.toUtf8(), FakeResponse::JSON_TYPE));
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE,
                                FakeFault::Body(CountsBody({{workspace, 4},
                                                            {additional, 1},
                                                            {hostedTwo, 2},
                                                            {COMMONRY, 5},
                                                            {hostedOne, 0},
                                                            {HOME, 3}}),
                                                FakeResponse::JSON_TYPE));
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(bed.dialogs.Shown().size(), 0);
        // Type 0 comes first, then the two of type 1, then type 55. The shared collection and the
        // workspace are left out of the list.
        QCOMPARE(page->SearchLibraryNames(),
                 (QStringList{QStringLiteral("Harbourside Library"), QStringLiteral("Hosted one"),
                              QStringLiteral("Hosted two"), QStringLiteral("Extra")}));
        // Home 3, hosted 0 and 2, and additional 1 make 6. The workspace's 4 is not added, and the
        // shared collection's 5 is kept as its own number.
        QCOMPARE(page->LibrariesSearchCount(), 6);
        QCOMPARE(page->CommonrySearchCount(), 5);
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 0);
        QCOMPARE(page->SelectedSearchLibrary()->Name(), QStringLiteral("Harbourside Library"));
    }

    void libraryGridPagesAndEmptyNotice()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        auto results = page->SelectedLibrarySearchResults();
        TestSupport::Run(results->LoadMoreItemsAsync(0));
        // Remembers the size of the first page, so that the next load can be seen to add to it and
        // not replace it.
        const auto first = results->size();
        QVERIFY(first > 0);
        // Another choice after the run: scrolling still loads the run's choice.
        page->comboboxYears_Select(1);
        TestSupport::Run(results->LoadMoreItemsAsync(0));
        QVERIFY(results->size() > first);
        // The end may be known only after a page that brings nothing. That page must not raise the
        // empty notice, because the grid already has videos.
        while (results->HasMoreItems())
            TestSupport::Run(results->LoadMoreItemsAsync(0));
        // A later empty page shows no notice.
        QVERIFY(!page->EmptySelectedLibrarySearchResults());
        QCOMPARE(page->BusyCount(), 0);
        QCOMPARE(bed.dialogs.Shown().size(), 0);
    }

    void aTimeOutIsAFailure()
    {
        // Scales the waiting times down to a hundredth, so an answer held back for 2 seconds runs
        // into the time-out. The inner block ends the Bed before the scale is set back.
        Timing::SetScale(0.01);
        {
            Bed bed;
            TamselPage* page = bed.Open();
            QVERIFY(page);
            bed.ChooseScienceYear5(page);
            // Only the first count request is slow. The second run needs a normal answer, as it
            // has to provide the grid whose time-out is tested next.
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE,
                                    FakeFault::Delay(std::chrono::milliseconds(2000)).OnlyCall(1));
            bed.dialogs.Answer(QString());
            bed.dialogs.Answer(QString());
            TestSupport::Run(page->SearchAsync());
            QVERIFY(bed.dialogs.WaitForCount(1));
            QCOMPARE(bed.dialogs.Shown().at(0).Text, RUN_FAILED);
            // In a result grid too.
            TestSupport::Run(page->SearchAsync());
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", VIDEOS_ROUTE,
                                    FakeFault::Delay(std::chrono::milliseconds(2000)));
            TestSupport::Run(page->SelectedLibrarySearchResults()->LoadMoreItemsAsync(0));
            QVERIFY(bed.dialogs.WaitForCount(2));
            // The recorder keeps earlier dialogs, so the grid's failure is at index 1. Its text is
            // the library's, not that of the run.
            QCOMPARE(bed.dialogs.Shown().at(1).Text, LIBRARY_FAILED);
        }
        Timing::SetScale(1.0);
    }

    void overlappingRunsDoNotMix()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        // What one undisturbed run gives. Two overlapping runs must end with the same numbers; a
        // sum twice as high would mean that both had added to it.
        const int alone = page->LibrariesSearchCount();
        const auto listed = page->SearchLibraries().size();
        // Holds back the answer to the run started by the button, so the second run overtakes it
        // and the older answer arrives last.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE,
                                FakeFault::Delay(std::chrono::milliseconds(400)).OnlyCall(1));
        QSignalSpy finished(page, &TamselPage::SearchFinished);
        page->buttonSearch_Click();
        TestSupport::Run(page->SearchAsync());
        // Both runs have to end before the comparison, since the danger lies in what the late one
        // does to the results of the newer.
        QVERIFY(QTest::qWaitFor([&] { return finished.size() >= 2; }, 10000));
        QCOMPARE(page->LibrariesSearchCount(), alone);
        QCOMPARE(page->SearchLibraries().size(), listed);
        // Each run raises the busy count and must lower it again, including the one that was
        // overtaken.
        QCOMPARE(page->BusyCountSearch(), 0);
        QCOMPARE(bed.dialogs.Shown().size(), 0);
    }

    void aReplacedListStaysQuiet()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        // Keeps the first run's list in hand, so that it can go on loading and be compared with
        // its successor at the end.
        auto old = page->SelectedLibrarySearchResults();
        // The error comes after 300 milliseconds, which leaves time for the new run to replace the
        // list while the request is still open.
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", VIDEOS_ROUTE,
                                FakeFault::Status(500).After(std::chrono::milliseconds(300)).OnlyCall(1));
        auto loading = old->LoadMoreItemsAsync(0);
        // A new run replaces the list while its page fails.
        TestSupport::Run(page->SearchAsync());
        // The old load is waited for after the new run, so its failure has been dealt with before
        // the dialogs are counted.
        TestSupport::Run(std::move(loading));
        // A missing dialog can't be waited for, so a short pause gives a late one the chance to
        // appear and fail the test.
        QTest::qWait(100);
        QCOMPARE(bed.dialogs.Shown().size(), 0);
        QVERIFY(!page->EmptySelectedLibrarySearchResults());
        QVERIFY(page->SelectedLibrarySearchResults() != old);
    }

    void withoutSchoolNoCountRequest()
    {
        Bed bed;
        UserLoginDetail teacher = bed.bed.Teacher();
        // The change is stored before Open, so the page is created for a teacher who belongs to no
        // school.
        teacher.User->SetSchoolId(std::nullopt);
        bed.bed.Services().AppSettings().SetCachedUserLoginDetail(teacher);
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(bed.Count(COUNT_ROUTE), 0);
        // No count request is a normal end, not a failure: the page reports that there are no
        // results.
        QVERIFY(page->HasNoSearchResults());
        QVERIFY(page->EmptyAllLibrarySearchResults());
    }

    void narrowRunShowsResultsAndBackSteps()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        // The state is set by hand, because the fake window host has no real width to change.
        page->visualstategroupWindowWidth().GoToState(QStringLiteral("Narrow"));
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        // In the narrow state the search form and the results take turns: a run moves from index 0
        // to 1, and the back button returns to 0, where there is nothing further to go back to.
        QCOMPARE(page->pivotVirtualTamselSearchSelectedIndex(), 1);
        QVERIFY(page->CanGoBack());
        page->buttonBack_Click();
        QCOMPARE(page->pivotVirtualTamselSearchSelectedIndex(), 0);
        QVERIFY(!page->CanGoBack());
    }

    void openingAVideoHandsTheRecordToThePlayer()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        TestSupport::Run(page->RecentlyAddedAsync());
        QVERIFY(page->RecentlyAddedVideos().size() > 0);
        QVariant parameter;
        QString target;
        // The hand-over is read and the navigation stopped there, so the player never starts.
        bed.frame->Navigating.Subscribe([&parameter, &target](Frame*, NavigatingCancelEventArgs& e) {
            parameter = e.Parameter;
            target = e.SourcePageTypeName();
            e.Cancel = true;
        });
        page->gridviewVideos_ItemClick(page->RecentlyAddedVideos().at(0).get());
        QCOMPARE(target, QStringLiteral("VideoPlayerPage"));
        // The variant yields null if it holds any other type, which the next check catches before
        // the fields are read.
        const auto params = parameter.value<std::shared_ptr<VideoPlayerPageParams>>();
        QVERIFY(params);
        QCOMPARE(params->TypeParam, VideoPlayerPageParams::ParamType::CurriculumVideo);
        // The title in the parameter shows that the video's record is handed over, not merely an
        // id.
        QVERIFY(params->Param.contains(page->RecentlyAddedVideos().at(0)->Title()));
    }

    // What the README's demo shows: Science, Year 5 over the seed's libraries.
    void theSeedsScienceYear5()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        // A subject without years: the year box opens on nothing, and nothing can be searched.
        bed.ChooseSubject(page, QStringLiteral("The Arts"));
        QCOMPARE(page->SelectedSubject()->Name, QStringLiteral("The Arts"));
        QCOMPARE(page->Years()->size(), 0);
        QVERIFY(page->IsYearsComboBoxEnabled());
        QVERIFY(!page->IsSearchButtonEnabled());

        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(bed.dialogs.Shown().size(), 0);
        QCOMPARE(page->SearchLibraryNames(),
                 (QStringList{QStringLiteral("Harbourside Library"), QStringLiteral("Science Collection"),
                              QStringLiteral("Primary Maths Collection"), QStringLiteral("Harbourside Film Archive")}));
        // The workspace's video of the year is not added up.
        QCOMPARE(page->LibrariesSearchCount(), 8);
        QCOMPARE(page->CommonrySearchCount(), 2);
        // The home library's five videos come two a page.
        auto results = page->SelectedLibrarySearchResults();
        QList<qsizetype> sizes;
        // The limit of six stops a list that never reports its end from hanging the test.
        while (results->HasMoreItems() && sizes.size() < 6) {
            TestSupport::Run(results->LoadMoreItemsAsync(0));
            sizes.append(results->size());
        }
        // Sizes after each load: two pages of two, one video to make 5, and a last page that
        // brings nothing. That fourth load is what tells the list it has reached the end.
        QCOMPARE(sizes, (QList<qsizetype>{2, 4, 5, 5}));
        QCOMPARE(results->at(0)->Title(), QStringLiteral("Plant Cells"));
        // The first result plays: the web player has it.
        QVERIFY(bed.bed.Services().Endpoints().webPlayer->FindVideo(results->at(0)->TrackingCode()));
        // The collection counted at none is listed, and its grid says it is empty.
        page->comboboxLibraries_Select(2);
        // The list is fetched from the page again after the selection, as "results" still refers
        // to the home library's grid.
        TestSupport::Run(page->SelectedLibrarySearchResults()->LoadMoreItemsAsync(0));
        QVERIFY(page->EmptySelectedLibrarySearchResults());
        QCOMPARE(bed.dialogs.Shown().size(), 0);
    }

    void backFromThePlayerKeepsAllAndSendsNothing()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        TestSupport::Run(page->RecentlyAddedAsync());
        bed.ChooseScienceYear5(page);
        TestSupport::Run(page->SearchAsync());
        // Two loads leave this grid at 4 of its 5 videos, so that going on after the return can be
        // told from starting over.
        const auto library = page->SelectedLibrarySearchResults();
        TestSupport::Run(library->LoadMoreItemsAsync(0));
        TestSupport::Run(library->LoadMoreItemsAsync(0));
        page->SetPivotSearchResultsSelectedIndex(1);
        const auto commonry = page->CommonrySearchResults();
        TestSupport::Run(commonry->LoadMoreItemsAsync(0));
        QVERIFY(commonry->size() > 0);
        const auto chosenLibrary = page->SelectedSearchLibrary();
        const auto recentlyAdded = page->RecentlyAddedVideos().size();

        QVERIFY(bed.OpenInThePlayerAndGoBack(page, commonry->at(0).get()));
        // Counted after the return, so requests made on the way to the player don't matter. The
        // pause then gives any request sent by the page on coming back time to show up in the log.
        const qsizetype sent = bed.bed.Log().Entries(FakeFamily::MainApi).size();
        QTest::qWait(300);
        QCOMPARE(bed.bed.Log().Entries(FakeFamily::MainApi).size(), sent);
        QCOMPARE(page->PageIndex(), 2);
        QCOMPARE(page->SelectedSubject()->Name, QStringLiteral("Science"));
        QCOMPARE(page->SelectedYear()->Name, QStringLiteral("Year 5"));
        QVERIFY(page->IsSearchButtonEnabled());
        QCOMPARE(page->RecentlyAddedVideos().size(), recentlyAdded);
        QCOMPARE(page->LibrariesSearchCount(), 8);
        QCOMPARE(page->CommonrySearchCount(), 2);
        QCOMPARE(page->SearchLibraries().size(), 4);
        QCOMPARE(page->SelectedSearchLibrary(), chosenLibrary);
        QCOMPARE(page->pivotSearchResultsSelectedIndex(), 1);
        // These comparisons are with the list held from before, so a new list with the same videos
        // would not pass.
        QCOMPARE(page->SelectedLibrarySearchResults(), library);
        QCOMPARE(library->size(), 4);
        QCOMPARE(page->CommonrySearchResults(), commonry);
        QCOMPARE(commonry->size(), 2);
        QCOMPARE(page->BusyCount(), 0);
        // The grids go on where they were.
        TestSupport::Run(library->LoadMoreItemsAsync(0));
        // The next load brings the fifth video: 4 becomes 5. A grid that had lost its place would
        // load its first page again.
        QCOMPARE(library->size(), 5);
        QCOMPARE(bed.dialogs.Shown().size(), 0);
    }

    // The lists of a visit hold its token, which stays cancelled once the page was left: after
    // a return from the player, a time-out of a grid page still gets the failure dialog.
    void aTimeOutAfterComingBackIsAFailure()
    {
        // Keeps the scale in force before the test, so that the same value can be put back and
        // later tests run at their usual pace.
        const double scale = Timing::Scale();
        Timing::SetScale(0.01);
        {
            Bed bed;
            TamselPage* page = bed.Open();
            QVERIFY(page);
            bed.ChooseScienceYear5(page);
            TestSupport::Run(page->SearchAsync());
            const auto library = page->SelectedLibrarySearchResults();
            TestSupport::Run(library->LoadMoreItemsAsync(0));
            // Leaving for the player cancels the token that the list was made with, and coming
            // back does not renew it. The grid must also have a first page by now, as one of its
            // videos is opened.
            QVERIFY(bed.OpenInThePlayerAndGoBack(page, library->at(0).get()));
            // Placed after the return, so the delay hits the next page of the grid and not the
            // first one loaded above.
            bed.bed.Service().Fault(FakeFamily::MainApi, "GET", VIDEOS_ROUTE,
                                    FakeFault::Delay(std::chrono::milliseconds(2000)));
            bed.dialogs.Answer(QString());
            TestSupport::Run(library->LoadMoreItemsAsync(0));
            QVERIFY(bed.dialogs.WaitForCount(1));
            // The token is already cancelled, so its state alone can't tell a time-out from a page
            // that was left. The dialog must still appear, with the library's text.
            QCOMPARE(bed.dialogs.Shown().at(0).Text, LIBRARY_FAILED);
        }
        Timing::SetScale(scale);
    }
};

QTEST_MAIN(TestTamselPage)
#include "tst_TamselPage.moc"

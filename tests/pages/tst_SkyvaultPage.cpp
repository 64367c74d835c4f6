// The recorded-television page through its object against the local service: arrival with and
// without a saved region, the saved key, the map, the recording dates, the tabs filled once per
// region, a channel's days, the titles by letter with their expansion, the add-to-workspace
// dialog from the three lists, and the loads a newer choice overtakes.
#include "components/dialogs/AddToWorkspaceContentDialog.h"
#include "core/App.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "pages/ErrorPage.h"
#include "pages/SkyvaultChannelDays.h"
#include "pages/SkyvaultPage.h"
#include "platform/system/Timing.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/PageRegistry.h"
#include "services/SkyvaultServices.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <cmath>
#include <QTest>

using TestSupport::Run;
using namespace std::chrono_literals;

namespace {

// Route templates with the placeholders left in. Faults and Sent() work on the template, so a
// count covers whatever region, channel or letter was asked for: one New Zealand and one
// Australian letter request make Sent(LETTER_ROUTE) 2. To check the concrete path, a test uses
// Targets() with a real prefix instead.
const QString REGIONS_ROUTE = QStringLiteral("/v1/skyvault/regions");
const QString POPULAR_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/popular");
const QString CHANNELS_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/channels");
const QString DATES_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/daterange");
const QString DAY_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/channels/{channel}/programmes");
const QString LETTER_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/letters/{letter}/programs");
const QString TITLE_ROUTE = QStringLiteral("/v1/skyvault/regions/{region}/programs");
// Content type given with the replacement bodies passed to FakeFault::Body.
const QByteArray JSON = "application/json";

// The seed's New Zealand channel recorded from a morning to the evening two days later.
SkyvChannel ThreeDayChannel()
{
    SkyvChannel channel;
    channel.Id = 202;
    channel.Name = QStringLiteral("TVNZ 2");
    // The +13:00 offset matters: 06:30 on 5 February is still 4 February in UTC. Splitting by UTC
    // days would give four days, 4 to 7 February, while the tests expect the three days of the
    // channel's own clock.
    channel.StartDate = QDateTime(QDate(2024, 2, 5), QTime(6, 30), Qt::OffsetFromUTC, 13 * 3600);
    channel.EndDate = QDateTime(QDate(2024, 2, 7), QTime(21, 45), Qt::OffsetFromUTC, 13 * 3600);
    return channel;
}

// Programme ids in the row's own order, so a comparison checks order as well as content. The cast
// is there to reach Programs() through a const reference; the loop just reads.
QList<qint32> IdsOf(const SkyvaultRow& row)
{
    QList<qint32> ids;
    for (const SkyvProgramme& programme : const_cast<SkyvaultRow&>(row).Programs())
        ids.append(programme.Id);
    return ids;
}

// Row headers in list order, which lets one QCOMPARE check the number of rows, their text and
// their sorting.
QStringList HeadersOf(const SkyvaultPage::RowList& rows)
{
    QStringList headers;
    for (const auto& row : rows)
        headers.append(row->RowHeader());
    return headers;
}

} // namespace

// Each test function, and each data row of it, runs against a new test bed, so the request log
// starts empty and counts such as Sent(...) == 1 are absolute. Tests drive the page by calling its
// handlers and setters directly, then wait with QTRY_ macros or Run() before comparing. A function
// ending in _data supplies the rows for the function of the same name.
class TestSkyvaultPage : public QObject
{
    Q_OBJECT

private:
    // Declared before the frame so that, when members are destroyed in reverse order, the frame
    // and its page go first and the services they use go last. cleanup() keeps the same order.
    std::unique_ptr<DialogTestBed> _bed;
    std::unique_ptr<Frame> _frame;

    // Goes through the bed, so it can't be called before init() has built one.
    Settings& AppSettings() { return _bed->Services().AppSettings(); }

    // Shows the page as a new navigation of a frame, after the seed's teacher signed in.
    SkyvaultPage* Open()
    {
        // A new frame gives each call an empty navigation history. The page types must be
        // registered with the bed's context before Navigate. The result is null if the frame shows
        // some other page, which is why callers check it.
        _frame = std::make_unique<Frame>();
        PageTestBed::RegisterPages(_bed->Context());
        _frame->Navigate<SkyvaultPage>();
        return qobject_cast<SkyvaultPage*>(_frame->Content());
    }

    // Opens the page on New Zealand (saved beforehand) and waits for its first tab.
    SkyvaultPage* OpenNewZealand()
    {
        // The region has to be saved before the page opens, because arrival is when the page looks
        // for it and skips the region choice.
        AppSettings().SetSavedSkyvaultRegionForUserInRegion(QStringLiteral("NZ"));
        SkyvaultPage* page = Open();
        // Both conditions are needed: the list may be full while the load is still counted as
        // busy. On success one popular load has been completed, while the channels and letters
        // have not been asked for. The recording dates are not waited for. After ten seconds
        // without the 18 tiles the result is null.
        const bool shown = page && QTest::qWaitFor(
                                       [page] {
                                           return page->SelectedRegionMostPopular().size() == 18 &&
                                                  page->BusyCountPopular() == 0;
                                       },
                                       10000);
        return shown ? page : nullptr;
    }

    // Counts the GET requests of one route template in the log, whichever test step caused them.
    qsizetype Sent(const QString& route) const
    {
        return FakeRouteCounter::Count(_bed->Log(), FakeFamily::MainApi, "GET", route);
    }

    // Waits until the service received a request of the route (the log's own lock is held
    // while the condition runs, so it reads only the list it is given).
    bool WaitForRoute(const QString& route, qsizetype count)
    {
        // Polls with the event loop running, so the page's own work goes on meanwhile. The
        // comparison is >= because more than one request may arrive between two polls. Tests use
        // it to be sure a request is out before they overtake it.
        return QTest::qWaitFor([this, &route, count] { return Sent(route) >= count; }, 10000);
    }

    // The prefix is a plain path without the method, but the returned lines start with it, as in
    // "GET /v1/skyvault/regions/2/popular?page=1&limit=18".
    QByteArrayList Targets(const QByteArray& prefix) { return _bed->Requests(prefix); }

private slots:
    // Qt Test runs this before every test function and data row. The bed must exist before the
    // sign-in is stored, since AppSettings() reads it from there.
    void init()
    {
        _bed = std::make_unique<DialogTestBed>();
        AppSettings().SetCachedUserLoginDetail(_bed->Teacher());
    }
    // Runs after a failed test too. The frame goes before the bed because its page still uses the
    // bed's services. The time scale is process-wide, so without the last step a row that
    // shortened the time-outs would shorten them for the tests that follow.
    void cleanup()
    {
        _frame.reset();
        _bed.reset();
        Timing::SetScale(1);
    }

    // An empty "saved" leaves the setting untouched and an empty "regions" leaves the seed's three
    // regions in place. "pivot" is 0 for the region choice and 1 for the region's contents.
    // "popular" and "channels" are the numbers of requests expected.
    void arrival_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("regions");
        QTest::addColumn<int>("pivot");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("savedAfter");
        QTest::addColumn<int>("popular");
        QTest::addColumn<int>("channels");
        const QByteArray one = R"([{"Id":2,"Code":"NZ","Name":"New Zealand"}])";
        QTest::newRow("saved code offered") << "NZ" << QByteArray() << 1 << "NZ" << "NZ" << 1 << 0;
        // A saved code that isn't offered leaves the user at the region choice, but the setting
        // itself is kept, not cleared.
        QTest::newRow("saved code not offered") << "XX" << QByteArray() << 0 << "" << "XX" << 0 << 0;
        // Codes are compared with their case: "nz" does not find "NZ".
        QTest::newRow("saved code in another case") << "nz" << QByteArray() << 0 << "" << "nz" << 0 << 0;
        // A single offered region is chosen and saved without asking. This path loads the popular
        // titles and the channels, whereas a saved region loads just the popular ones, hence 1 and
        // 1 here against 1 and 0 in the first row.
        QTest::newRow("none saved, one region") << "" << one << 1 << "NZ" << "NZ" << 1 << 1;
        QTest::newRow("none saved, three regions") << "" << QByteArray() << 0 << "" << "" << 0 << 0;
    }
    void arrival()
    {
        QFETCH(QString, saved);
        QFETCH(QByteArray, regions);
        QFETCH(int, pivot);
        QFETCH(QString, selected);
        QFETCH(QString, savedAfter);
        QFETCH(int, popular);
        QFETCH(int, channels);
        if (!saved.isEmpty())
            AppSettings().SetSavedSkyvaultRegionForUserInRegion(saved);
        if (!regions.isEmpty())
            _bed->Service().Fault(FakeFamily::MainApi, "GET", REGIONS_ROUTE, FakeFault::Body(regions, JSON));
        // Created before the page opens, so that a dialog raised during arrival would be recorded
        // and fail the last check.
        DialogRecorder dialogs;
        SkyvaultPage* page = Open();
        QVERIFY(page);
        QCOMPARE(page->GetNavigationCacheMode(), NavigationCacheMode::Enabled);
        QTRY_COMPARE(page->BusyCount(), 0);
        QCOMPARE(page->Regions().size(), regions.isEmpty() ? 3 : 1);
        QCOMPARE(page->PivotContentsSelectedIndex(), pivot);
        // The app bar goes with the contents view: it is shown on pivot 1 and hidden on the region
        // choice.
        QCOMPARE(page->HasTopAppBar(), pivot == 1);
        QCOMPARE(page->SelectedRegion() ? page->SelectedRegion()->Code : QString(), selected);
        QCOMPARE(AppSettings().SavedSkyvaultRegionForUserInRegion(), savedAfter);
        // Waiting only for the loads the row expects; the request counts below are compared once,
        // so the loads have to be finished by then.
        if (popular)
            QTRY_COMPARE(page->SelectedRegionMostPopular().size(), 18);
        if (channels)
            QTRY_COMPARE(page->SelectedRegionChannels().size(), 2);
        QTRY_COMPARE(page->BusyCountPopular() + page->BusyCountChannels(), 0);
        QCOMPARE(Sent(POPULAR_ROUTE), popular);
        QCOMPARE(Sent(CHANNELS_ROUTE), channels);
        // The date range is asked for once when a region is selected and not at all otherwise, so
        // the pivot's 0 or 1 doubles as the expected count.
        QCOMPARE(Sent(DATES_ROUTE), pivot);
        QCOMPARE(dialogs.Shown().size(), 0);
    }

    // The page is built directly, without a frame, to see its state straight after construction.
    // With nobody signed in the cache mode is Disabled, against Enabled in arrival(). Both dates
    // start at the service's minimum date, which differs from the largest date they hold after a
    // region change.
    void withoutSignInThePageIsNotCached()
    {
        AppSettings().SetCachedUserLoginDetail(std::nullopt);
        SkyvaultPage page(_bed->Context());
        QCOMPARE(page.GetNavigationCacheMode(), NavigationCacheMode::Disabled);
        QCOMPARE(page.StartDate(), SkyvaultServices::MinimumDate());
        QCOMPARE(page.EndDate(), SkyvaultServices::MinimumDate());
        QCOMPARE(page.ListboxProgramsStartingWithSelectedIndex(), -1);
    }

    // "requests" counts the calls of the regions route. The fault hits the first call alone, so
    // Retry makes a second one that succeeds and gives 3 regions, while Ignore stops at one call
    // with an empty list.
    void regionLoadFailure_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("regions");
        QTest::addColumn<int>("requests");
        QTest::newRow("failure, Retry") << false << "Retry" << 3 << 2;
        QTest::newRow("failure, Ignore") << false << "Ignore" << 0 << 1;
        QTest::newRow("time-out, Retry") << true << "Retry" << 3 << 2;
    }
    void regionLoadFailure()
    {
        QFETCH(bool, timeOut);
        QFETCH(QString, answer);
        QFETCH(int, regions);
        QFETCH(int, requests);
        if (timeOut) {
            // The client's 30 seconds become 300 ms.
            Timing::SetScale(0.01);
            // The three seconds outlast the shortened 300 ms, so the client gives up before the
            // answer comes. The scale is set before the page opens because the load starts on
            // arrival.
            _bed->Service().Fault(FakeFamily::MainApi, "GET", REGIONS_ROUTE, FakeFault::Delay(3s).OnlyCall(1));
        } else {
            _bed->Service().Fault(FakeFamily::MainApi, "GET", REGIONS_ROUTE, FakeFault::Status(500).OnlyCall(1));
        }
        DialogRecorder dialogs;
        // The answer is queued before the page opens, since the failure dialog can come up as soon
        // as the load fails.
        dialogs.Answer(answer);
        SkyvaultPage* page = Open();
        QVERIFY(dialogs.WaitForCount(1, 10000));
        QCOMPARE(dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(dialogs.Shown().at(0).Text, SkyvaultPage::REGIONS_FAILED);
        QCOMPARE(dialogs.Shown().at(0).Buttons, (QStringList{"Retry", "Ignore"}));
        // The order of the waits matters: the busy count may touch zero between the failure and
        // the retry, so the expected number of requests is awaited first.
        QTRY_COMPARE_WITH_TIMEOUT(Sent(REGIONS_ROUTE), requests, 10000);
        QTRY_COMPARE(page->BusyCount(), 0);
        QTRY_COMPARE(page->Regions().size(), regions);
        // Retry and time-out must not raise a second dialog once the second call has succeeded.
        QCOMPARE(dialogs.Shown().size(), 1);
    }

    void regionLoadFailingAfterLeavingAsksNothing()
    {
        // The answer is held for 300 ms so that the navigation below happens before the failure.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", REGIONS_ROUTE, FakeFault::Status(500).After(300ms));
        DialogRecorder dialogs;
        // QPointer turns null if the page is destroyed, unlike a plain pointer, which would dangle
        // after the frame moves on.
        QPointer<SkyvaultPage> page = Open();
        QVERIFY(_frame->Navigate<ErrorPage>(QStringLiteral("elsewhere")));
        // Waits until the service has really answered 500; otherwise the checks below could pass
        // just because nothing had failed yet. The condition looks at nothing but the list it is
        // handed.
        QVERIFY(_bed->Log().WaitFor([](const QList<FakeRequest>& requests) {
            return !requests.isEmpty() && requests.last().answerStatus == 500;
        }));
        QTRY_COMPARE(page->BusyCount(), 0);
        // Leaves time for a dialog to appear before its absence is checked.
        QTest::qWait(50);
        QCOMPARE(dialogs.Shown().size(), 0);
    }

    void backSendsNothing()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // The total over all routes, so that any request sent on return is noticed, not just those
        // of the page's tabs.
        const qsizetype before = _bed->Log().Count();
        QVERIFY(_frame->Navigate<ErrorPage>(QStringLiteral("elsewhere")));
        _frame->GoBack();
        // The same object must come back. This is what the Enabled cache mode gives, and why the
        // list and the pivot are still filled in without a request.
        QCOMPARE(_frame->Content(), page);
        QTest::qWait(100);
        QCOMPARE(_bed->Log().Count(), before);
        QCOMPARE(page->SelectedRegionMostPopular().size(), 18);
        QCOMPARE(page->PivotContentsSelectedIndex(), 1);
    }

    void savedKeyPerUserAndRegion()
    {
        // The made-up regions' tabs fail to load; each failure is ignored.
        DialogRecorder dialogs;
        // Two users times two app regions make four choices, and each starts two failing loads,
        // popular and channels: eight dialogs to answer.
        for (int i = 0; i < 8; ++i)
            dialogs.Answer(QStringLiteral("Ignore"));
        SkyvaultPage page(_bed->Context());
        SkyvRegion region;
        region.Id = 7;
        const QStringList users{QStringLiteral("first@school.example"), QStringLiteral("second@school.example")};
        // All four codes are written before any is read back, so a key that left out the user or
        // the app region would be overwritten by a later turn and show up in the second loop.
        for (const QString& user : users) {
            for (const QString& appRegion : {QStringLiteral("AU"), QStringLiteral("NZ")}) {
                UserLoginDetail record = _bed->Teacher();
                record.User->SetUsername(user);
                AppSettings().SetCachedUserLoginDetail(record);
                AppSettings().SetRegion(appRegion);
                // A different code for each pair, such as "firstAU" and "seconNZ" (the first five
                // letters of the user plus the app region).
                region.Code = user.left(5) + appRegion;
                page.SetSelectedRegion(region);
                // The user, the app region and the selected region must all be set by now, because
                // Done builds the key from the settings as they stand at the click.
                page.buttonDone_Click();
            }
        }
        for (const QString& user : users) {
            for (const QString& appRegion : {QStringLiteral("AU"), QStringLiteral("NZ")}) {
                // Reads the raw container instead of the setting, to pin the key's exact form:
                // user, app region and the fixed ending, joined by underscores. Changing that form
                // would lose the regions users have already saved.
                QCOMPARE(_bed->Services().Container().GetString(user + "_" + appRegion + "_SavedSkyvaultRegionForUser"),
                         std::optional<QString>(user.left(5) + appRegion));
            }
        }
        // The page lives on the stack, so its loads and dialogs have to end before the function
        // returns and destroys it.
        QVERIFY(dialogs.WaitForCount(8));
        QTRY_COMPARE(page.BusyCountPopular() + page.BusyCountChannels(), 0);
    }

    // With no region selected, Done neither leaves the region choice (pivot 0) nor writes the
    // setting.
    void doneWithoutRegionDoesNothing()
    {
        SkyvaultPage page(_bed->Context());
        page.buttonDone_Click();
        QCOMPARE(page.PivotContentsSelectedIndex(), 0);
        QCOMPARE(AppSettings().SavedSkyvaultRegionForUserInRegion(), QString());
    }

    // The map is offered for the app region AU alone; the other regions get an empty address.
    void map_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("shown");
        QTest::newRow("AU") << "AU" << true;
        QTest::newRow("NZ") << "NZ" << false;
        QTest::newRow("GB") << "GB" << false;
    }
    void map()
    {
        QFETCH(QString, region);
        QFETCH(bool, shown);
        // Set before the page is built, so the handler below sees the row's region whenever the
        // page reads it.
        AppSettings().SetRegion(region);
        SkyvaultPage page(_bed->Context());
        page.imageAustraliaRegions_Loaded();
        QCOMPARE(page.AustraliaRegionsImage().isEmpty(), !shown);
        if (shown) {
            QCOMPARE(page.AustraliaRegionsImage(), QUrl(QStringLiteral("qrc:/Assets/Skyvault-australia-regions.png")));
            // Checks that the picture is really compiled into the resources. QFile names a
            // resource with ":/", where a QUrl uses "qrc:/".
            QVERIFY(QFile::exists(QStringLiteral(":/Assets/Skyvault-australia-regions.png")));
        }
    }

    void dates()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // OpenNewZealand() doesn't wait for the range, so the start is awaited here. The end is
        // then compared at once, which holds because both are set together.
        QTRY_COMPARE(page->StartDate().toUTC(), QDateTime(QDate(2024, 1, 10), QTime(6, 0), Qt::UTC));
        QCOMPARE(page->EndDate().toUTC(), QDateTime(QDate(2024, 2, 7), QTime(5, 45), Qt::UTC));

        // After a region change both hold the largest date until the next range arrives; a
        // failed range leaves them so.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DATES_ROUTE, FakeFault::Status(500));
        DialogRecorder dialogs;
        // The fault is in place before this, so it meets the second range request and not the one
        // already answered. The checks that follow don't wait: the change must take effect within
        // the click itself.
        page->buttonChangeRegion_Click();
        QCOMPARE(page->StartDate(), SkyvaultPage::MaximumDate());
        QCOMPARE(page->EndDate(), SkyvaultPage::MaximumDate());
        QCOMPARE(page->HasTopAppBar(), false);
        // Index 0 is Australia in the seed's list, as the request paths in the other tests show.
        page->SetSelectedRegionIndex(0);
        page->buttonDone_Click();
        // One request from opening New Zealand and one from Done.
        QTRY_COMPARE(Sent(DATES_ROUTE), 2);
        QTRY_COMPARE(page->BusyCountPopular(), 0);
        // Gives the failed answer time to reach the page. Unlike the other loads, a failed range
        // shows no dialog and offers no retry.
        QTest::qWait(50);
        QCOMPARE(page->StartDate(), SkyvaultPage::MaximumDate());
        QCOMPARE(dialogs.Shown().size(), 0);
    }

    void tabsLoadOncePerRegion()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // Popular titles are asked for by the region's Id (2), whereas channels and letters use
        // its Code (NZ). Mixing the two up would address another route value.
        QCOMPARE(Targets("/v1/skyvault/regions/2/popular"),
                 QByteArrayList{"GET /v1/skyvault/regions/2/popular?page=1&limit=18"});
        // Sub-tabs by index: 0 is the popular titles, 1 the channels, 2 the titles by letter.
        page->SetPivotSubContentsSelectedIndex(1);
        QTRY_COMPARE(page->SelectedRegionChannels().size(), 2);
        QTRY_COMPARE(page->BusyCountChannels(), 0);
        // Going back and forth over filled tabs must send nothing more; the counts below stay at 1
        // for all three routes.
        page->SetPivotSubContentsSelectedIndex(0);
        page->SetPivotSubContentsSelectedIndex(1);
        page->SetPivotSubContentsSelectedIndex(2);
        QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 3);
        page->SetPivotSubContentsSelectedIndex(0);
        page->SetPivotSubContentsSelectedIndex(2);
        QTest::qWait(50);
        QCOMPARE(Sent(POPULAR_ROUTE), 1);
        QCOMPARE(Sent(CHANNELS_ROUTE), 1);
        QCOMPARE(Sent(LETTER_ROUTE), 1);

        // Again once the region changed, popular still by Id and only its first page.
        page->SetPivotSubContentsSelectedIndex(0);
        // The change empties all three lists and clears the chosen letter at once, so the checks
        // below compare without waiting.
        page->buttonChangeRegion_Click();
        QCOMPARE(page->SelectedRegionMostPopular().size(), 0);
        QCOMPARE(page->SelectedRegionChannels().size(), 0);
        QCOMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 0);
        QCOMPARE(page->ListboxProgramsStartingWithSelectedIndex(), -1);
        page->SetSelectedRegionIndex(0);
        page->buttonDone_Click();
        // Australia has six popular titles, so a list of 6 can't be mistaken for New Zealand's 18.
        QTRY_COMPARE(page->SelectedRegionMostPopular().size(), 6);
        page->SetPivotSubContentsSelectedIndex(2);
        // The request is awaited before the busy count, which is also zero before the load has
        // begun.
        QTRY_COMPARE(Sent(LETTER_ROUTE), 2);
        QTRY_COMPARE(page->BusyCountPrograms(), 0);
        QCOMPARE(Targets("/v1/skyvault/regions/AU/letters"),
                 QByteArrayList{"GET /v1/skyvault/regions/AU/letters/A/programs"});
        QCOMPARE(Targets("/v1/skyvault/regions/1/popular"),
                 QByteArrayList{"GET /v1/skyvault/regions/1/popular?page=1&limit=18"});
        // One for each region. Australia's was sent although its channels tab was not opened here:
        // Done with the popular tab shown loads the channels as well, as the single-region row of
        // arrival() also shows.
        QCOMPARE(Sent(CHANNELS_ROUTE), 2);
    }

    void ignoredTabIsNotLoadedAgain()
    {
        // Set before the page opens, yet it still meets the tab's own request, because opening a
        // saved region doesn't ask for the channels.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", CHANNELS_ROUTE, FakeFault::Status(500).OnlyCall(1));
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Ignore"));
        page->SetPivotSubContentsSelectedIndex(1);
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).Text, SkyvaultPage::CHANNELS_FAILED);
        QTRY_COMPARE(page->BusyCountChannels(), 0);
        // An ignored failure counts as the tab's one load for this region. Leaving the tab and
        // returning shows the empty list and asks nothing.
        page->SetPivotSubContentsSelectedIndex(0);
        page->SetPivotSubContentsSelectedIndex(1);
        QTest::qWait(50);
        QCOMPARE(Sent(CHANNELS_ROUTE), 1);
        QCOMPARE(page->SelectedRegionChannels().size(), 0);
    }

    void popularFailureRetried()
    {
        _bed->Service().Fault(FakeFamily::MainApi, "GET", POPULAR_ROUTE, FakeFault::Status(503).OnlyCall(1));
        // The recorder and its answer must come before OpenNewZealand(), whose wait runs across
        // the failure, the dialog and the second request.
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Retry"));
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        QCOMPARE(dialogs.Shown().size(), 1);
        QCOMPARE(dialogs.Shown().at(0).Text, SkyvaultPage::MOST_POPULAR_FAILED);
        QCOMPARE(Sent(POPULAR_ROUTE), 2);
    }

    // Days are whole calendar days in the channel's offset, with both ends included, and the
    // newest comes first.
    void channelDays_data()
    {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("headers");
        const QStringList three{"Wed 07/02/2024", "Tue 06/02/2024", "Mon 05/02/2024"};
        const int nz = 13 * 3600;
        QTest::newRow("three days") << QDateTime(QDate(2024, 2, 7), QTime(21, 45), Qt::OffsetFromUTC, nz) << three;
        // An end at 00:00 on the 7th still counts the 7th, so all three days are listed.
        QTest::newRow("an end at midnight")
            << QDateTime(QDate(2024, 2, 7), QTime(0, 0), Qt::OffsetFromUTC, nz) << three;
        // One second earlier the end falls on the 6th, and mid(1) drops Wednesday from the
        // expected headers.
        QTest::newRow("an end just before midnight")
            << QDateTime(QDate(2024, 2, 6), QTime(23, 59, 59), Qt::OffsetFromUTC, nz)
            << three.mid(1);
        // No day lies between the dates, so there are no rows and no requests, and this is not
        // treated as a failure.
        QTest::newRow("an end before the start") << QDateTime(QDate(2024, 2, 4), QTime(12, 0), Qt::OffsetFromUTC, nz)
                                                 << QStringList();
    }
    void channelDays()
    {
        QFETCH(QDateTime, end);
        QFETCH(QStringList, headers);
        // The headers hold a weekday name and a date in the locale's form, so the locale is fixed
        // before any row is built.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        SkyvChannel channel = ThreeDayChannel();
        channel.EndDate = end;
        // Run() waits for the whole load to end, so the results can be compared directly.
        Run(page->gridviewByChannels_ItemClick(channel));
        QCOMPARE(page->PivotByChannelsSelectedIndex(), 1);
        QCOMPARE(page->SelectedRegionSelectedChannel()->Id, qint64(202));
        QCOMPARE(page->BusyCountChannels(), 0);
        QCOMPARE(HeadersOf(page->SelectedRegionSelectedChannelPrograms()), headers);
        // One request per day, the day as both dates, in day order.
        QByteArrayList expected;
        // Day i is 5 February plus i. For the two-day row this gives from=2024-02-05&to=2024-02-05
        // and the same for 2024-02-06.
        for (int i = 0; i < headers.size(); ++i) {
            const QByteArray day = QDate(2024, 2, 5 + i).toString(Qt::ISODate).toLatin1();
            expected.append("GET /v1/skyvault/regions/NZ/channels/202/programmes?from=" + day + "&to=" + day);
        }
        QByteArrayList sent = Targets("/v1/skyvault/regions/NZ/channels/202");
        // The requests run side by side, so their arrival order isn't fixed. ISO dates sort as
        // text in day order, which makes the sorted list comparable with the expected one.
        std::sort(sent.begin(), sent.end());
        QCOMPARE(sent, expected);
        if (headers.size() == 3) {
            // Each day's programmes last first.
            const auto& rows = page->SelectedRegionSelectedChannelPrograms();
            // Row 0 is the last day, so the ids fall from 5106 to 5101 over the three rows.
            QCOMPARE(IdsOf(*rows.at(0)), (QList<qint32>{5106, 5105}));
            QCOMPARE(IdsOf(*rows.at(1)), (QList<qint32>{5104, 5103}));
            QCOMPARE(IdsOf(*rows.at(2)), (QList<qint32>{5102, 5101}));
            // A day row comes with its programmes already filled in, unlike a title row, which
            // gets them when it is expanded.
            QVERIFY(rows.at(0)->HasItemsSource());
        }
        page->buttonBackToChannels_Click();
        QCOMPARE(page->PivotByChannelsSelectedIndex(), 0);
        // Going back changes the view but keeps the loaded days.
        QCOMPARE(page->SelectedRegionSelectedChannelPrograms().size(), headers.size());
        QLocale::setDefault(QLocale::system());
    }

    // The two missing dates are not treated alike: without a start the load fails with a dialog,
    // whereas without an end alone the list just stays empty and nothing is asked.
    void channelWithoutDates_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("end");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("no start date") << false << true << 1;
        QTest::newRow("no dates") << false << false << 1;
        QTest::newRow("no end date") << true << false << 0;
    }
    void channelWithoutDates()
    {
        QFETCH(bool, start);
        QFETCH(bool, end);
        QFETCH(int, dialogs);
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        SkyvChannel channel = ThreeDayChannel();
        if (!start)
            channel.StartDate.reset();
        if (!end)
            channel.EndDate.reset();
        DialogRecorder recorder;
        // Queued for every row, though the row without an end date raises no dialog to use it.
        recorder.Answer(QStringLiteral("Ignore"));
        Run(page->gridviewByChannels_ItemClick(channel));
        QCOMPARE(recorder.Shown().size(), dialogs);
        if (dialogs)
            QCOMPARE(recorder.Shown().at(0).Text, SkyvaultPage::CHANNEL_PROGRAMS_FAILED);
        QCOMPARE(page->SelectedRegionSelectedChannelPrograms().size(), 0);
        QCOMPARE(page->BusyCountChannels(), 0);
        // A missing date is noticed before anything is sent.
        QCOMPARE(Sent(DAY_ROUTE), 0);
    }

    void nthDayFailingThenRetry()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // The second day fails while the third one is still being answered.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Status(500).OnlyCall(2));
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Delay(400ms).OnlyCall(3));
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Retry"));
        // Run() returns after the retry as well, because the click's task covers the dialog and
        // the second pass.
        Run(page->gridviewByChannels_ItemClick(ThreeDayChannel()));
        QCOMPARE(dialogs.Shown().size(), 1);
        QCOMPARE(dialogs.Shown().at(0).Text, SkyvaultPage::CHANNEL_PROGRAMS_FAILED);
        QCOMPARE(HeadersOf(page->SelectedRegionSelectedChannelPrograms()).size(), 3);
        QCOMPARE(page->BusyCountChannels(), 0);
        // The pass was asked again whole.
        QCOMPARE(Sent(DAY_ROUTE), 6);
    }

    void daysKeepTheirOrderWhateverTheAnswers()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // The first day answers last.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Delay(300ms).OnlyCall(1));
        Run(page->gridviewByChannels_ItemClick(ThreeDayChannel()));
        const auto& rows = page->SelectedRegionSelectedChannelPrograms();
        QCOMPARE(rows.size(), 3);
        // The last row is the first day, the one held back. Had rows been placed in the order of
        // their answers, 5 February would stand elsewhere.
        QCOMPARE(IdsOf(*rows.at(2)), (QList<qint32>{5102, 5101}));
    }

    void dayRequestsRunAFewAtATime()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Delay(150ms));
        SkyvChannel channel = ThreeDayChannel();
        // The start moves to 16 January: 16 days of January and 7 of February make 23 days, well
        // over the number allowed in flight.
        channel.StartDate = channel.StartDate->addDays(-20);
        // The task is held, not run to its end, so the log can be looked at while the requests are
        // still out.
        auto loading = page->gridviewByChannels_ItemClick(channel);
        QVERIFY(_bed->Log().WaitFor([](const QList<FakeRequest>& requests) {
            return std::count_if(requests.begin(), requests.end(), [](const FakeRequest& r) {
                       // Of the routes used here the day route alone contains "/programmes"; the
                       // letter and title routes end in "programs".
                       return r.rawPath.contains("/programmes");
                   }) >= SkyvaultChannelDays::MAX_REQUESTS_IN_FLIGHT;
        }));
        // Shorter than the 150 ms delay, so no answer has freed a place yet, but long enough for a
        // seventh request to show up if one were sent.
        QTest::qWait(60);
        // None answered yet: only the first six are out.
        QCOMPARE(Sent(DAY_ROUTE), SkyvaultChannelDays::MAX_REQUESTS_IN_FLIGHT);
        Run(std::move(loading));
        // The limit only spreads the requests out: all 23 days are asked for once and all get a
        // row.
        QCOMPARE(page->SelectedRegionSelectedChannelPrograms().size(), 23);
        QCOMPARE(Sent(DAY_ROUTE), 23);
    }

    void leavingMidLoad()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Delay(300ms));
        DialogRecorder dialogs;
        const qsizetype before = _bed->Log().Count(FakeFamily::MainApi);
        auto loading = page->gridviewByChannels_ItemClick(ThreeDayChannel());
        // Leaving must happen with at least one request under way; without this wait the
        // navigation could come before the load had begun.
        QVERIFY(_bed->Log().WaitForCount(FakeFamily::MainApi, before + 1));
        QVERIFY(_frame->Navigate<ErrorPage>(QStringLiteral("elsewhere")));
        // The abandoned task still has to end by itself. It must show no dialog, add no row and
        // bring the busy count back to zero.
        Run(std::move(loading));
        QCOMPARE(dialogs.Shown().size(), 0);
        QCOMPARE(page->SelectedRegionSelectedChannelPrograms().size(), 0);
        QCOMPARE(page->BusyCountChannels(), 0);
    }

    void aChannelClickedDuringAnothersLoad()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // Calls 1 to 3 are delayed, as many as the first channel has days, while the second
        // channel's calls are answered at once.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", DAY_ROUTE, FakeFault::Delay(300ms).Calls(1, 3));
        DialogRecorder dialogs;
        auto first = page->gridviewByChannels_ItemClick(ThreeDayChannel());
        SkyvChannel other = ThreeDayChannel();
        other.Id = 201;
        other.Name = QStringLiteral("TVNZ 1");
        other.StartDate = QDateTime(QDate(2024, 1, 10), QTime(6, 0), Qt::OffsetFromUTC, 13 * 3600);
        other.EndDate = QDateTime(QDate(2024, 1, 11), QTime(23, 0), Qt::OffsetFromUTC, 13 * 3600);
        auto second = page->gridviewByChannels_ItemClick(other);
        // The newer load is finished first and the overtaken one after it, so a late result of the
        // first channel would have its chance to overwrite the second's rows.
        Run(std::move(second));
        Run(std::move(first));
        QCOMPARE(dialogs.Shown().size(), 0);
        QCOMPARE(page->SelectedRegionSelectedChannel()->Id, qint64(201));
        const auto& rows = page->SelectedRegionSelectedChannelPrograms();
        // 10 and 11 January, newest first. Three rows here would mean the first channel's days had
        // landed.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(IdsOf(*rows.at(0)), QList<qint32>{5108});
        QCOMPARE(IdsOf(*rows.at(1)), QList<qint32>{5107});
        QCOMPARE(page->BusyCountChannels(), 0);
    }

    void aRegionChangeOvertakesTheOldRegionsLoads()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", CHANNELS_ROUTE, FakeFault::Delay(300ms).OnlyCall(1));
        DialogRecorder dialogs;
        page->SetPivotSubContentsSelectedIndex(1);
        // Makes sure New Zealand's channels are really being fetched when the region changes.
        QVERIFY(WaitForRoute(CHANNELS_ROUTE, 1));
        page->buttonChangeRegion_Click();
        QTRY_COMPARE(page->BusyCountChannels(), 0);
        // Outlasts the 300 ms delay, so the old answer would have arrived by the time the list is
        // checked.
        QTest::qWait(400);
        // Nothing of New Zealand lands, and the new region's tab still loads.
        QCOMPARE(page->SelectedRegionChannels().size(), 0);
        QCOMPARE(dialogs.Shown().size(), 0);
        page->SetSelectedRegionIndex(0);
        page->buttonDone_Click();
        QTRY_COMPARE(page->SelectedRegionChannels().size(), 4);
        QCOMPARE(page->SelectedRegionChannels().at(0).Name, QStringLiteral("ABC"));
        // The overtaken load must not mark the tab as filled; otherwise Australia's channels would
        // not be asked for at all.
        QCOMPARE(Targets("/v1/skyvault/regions/AU/channels").size(), 1);
    }

    // The popular tab is left out because the other region-change tests cover it. These rows check
    // that Done fills whichever tab is already showing, although its index doesn't change.
    void doneReportsTheShownTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("channels") << 1;
        QTest::newRow("letters") << 2;
    }
    void doneReportsTheShownTab()
    {
        QFETCH(int, tab);
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        page->SetPivotSubContentsSelectedIndex(tab);
        // Lets New Zealand's loads settle first, so that what is seen after Done belongs to
        // Australia.
        QTRY_COMPARE(page->BusyCountChannels() + page->BusyCountPrograms(), 0);
        page->buttonChangeRegion_Click();
        page->SetSelectedRegionIndex(0);
        page->buttonDone_Click();
        QCOMPARE(page->PivotSubContentsSelectedIndex(), tab);
        if (tab == 1) {
            QTRY_COMPARE(page->SelectedRegionChannels().size(), 4);
        } else {
            // The region change had cleared the letter to -1. Showing the tab for a new region
            // picks index 1, "A", and that choice sends the one request.
            QTRY_COMPARE(page->ListboxProgramsStartingWithSelectedIndex(), 1);
            QTRY_VERIFY(Targets("/v1/skyvault/regions/AU/letters").size() == 1);
        }
    }

    // "#" and the 26 letters. An index is therefore the letter's place in the alphabet, which the
    // other tests rely on: 1 is A, 11 is K, 20 is T.
    void letters()
    {
        SkyvaultPage page(_bed->Context());
        const QStringList letters = page.ChannelsFirstLetters();
        QCOMPARE(letters.size(), 27);
        QCOMPARE(letters.first(), QStringLiteral("#"));
        QCOMPARE(letters.at(1), QStringLiteral("A"));
        QCOMPARE(letters.last(), QStringLiteral("Z"));
    }

    void titlesByLetter_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QStringList>("titles");
        // "#" stands for titles that don't begin with a letter and is sent as "$" in the path.
        QTest::newRow("#") << 0 << QByteArray() << QByteArray("/v1/skyvault/regions/NZ/letters/$/programs")
                           << QStringList{"2 Minute Science"};
        // Te Karere has two recordings but is listed once. The page doesn't do this merging, as
        // the next row shows: it keeps equal titles apart.
        QTest::newRow("T, recorded twice") << 20 << QByteArray()
                                           << QByteArray("/v1/skyvault/regions/NZ/letters/T/programs")
                                           << QStringList{"Tagata Pasifika", "Te Karere"};
        // Six entries become four rows: the empty string and the null are dropped, both "alpha"
        // stay. The order follows the locale, lower case before upper for the same word; by
        // character code "Alpha" and "Bravo" would come before "alpha".
        QTest::newRow("empty and equal titles")
            << 2 << QByteArray(R"(["Bravo","","alpha",null,"Alpha","alpha"])")
            << QByteArray("/v1/skyvault/regions/NZ/letters/B/programs")
            << QStringList{"alpha", "alpha", "Alpha", "Bravo"};
    }
    void titlesByLetter()
    {
        QFETCH(int, letter);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, target);
        QFETCH(QStringList, titles);
        // The sorting depends on the default locale, so it is fixed before the titles load.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        if (!answer.isEmpty())
            _bed->Service().Fault(FakeFamily::MainApi, "GET", LETTER_ROUTE, FakeFault::Body(answer, JSON));
        page->SetListboxProgramsStartingWithSelectedIndex(letter);
        QTRY_COMPARE(Sent(LETTER_ROUTE), 1);
        QTRY_COMPARE(page->BusyCountPrograms(), 0);
        // value(0) yields an empty array when nothing was sent, so the comparison fails cleanly
        // instead of asserting on a missing element.
        QCOMPARE(Targets("/v1/skyvault/regions/NZ/letters").value(0), "GET " + target);
        QCOMPARE(HeadersOf(*page->SelectedRegionSelectedLetterPrograms()), titles);
        // Title rows start without programmes; these are fetched when a row is expanded.
        for (const auto& row : *page->SelectedRegionSelectedLetterPrograms())
            QVERIFY(!row->HasItemsSource());
        QLocale::setDefault(QLocale::system());
    }

    void letterDuringAnothersLoad()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", LETTER_ROUTE, FakeFault::Delay(300ms).OnlyCall(1));
        DialogRecorder dialogs;
        page->SetListboxProgramsStartingWithSelectedIndex(1);
        // The delayed call must belong to letter A. If T were chosen before A's request was out,
        // the delay could fall on T instead.
        QVERIFY(WaitForRoute(LETTER_ROUTE, 1));
        page->SetListboxProgramsStartingWithSelectedIndex(20);
        QTRY_COMPARE(Sent(LETTER_ROUTE), 2);
        QTRY_COMPARE(page->BusyCountPrograms(), 0);
        // Longer than A's delay, so its late answer would have replaced T's titles by now.
        QTest::qWait(400);
        QCOMPARE(HeadersOf(*page->SelectedRegionSelectedLetterPrograms()),
                 (QStringList{"Tagata Pasifika", "Te Karere"}));
        QCOMPARE(dialogs.Shown().size(), 0);
        // Checked again after the wait, because an overtaken load that finished late could have
        // lowered the count a second time.
        QCOMPARE(page->BusyCountPrograms(), 0);
    }

    void letterFailureRetried()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", LETTER_ROUTE, FakeFault::Status(500).OnlyCall(1));
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Retry"));
        page->SetListboxProgramsStartingWithSelectedIndex(11);
        QVERIFY(dialogs.WaitForCount(1));
        // Index 11 is K, and the message names the letter whose load failed.
        QCOMPARE(dialogs.Shown().at(0).Text, SkyvaultPage::LETTER_FAILED.arg(QStringLiteral("K")));
        QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 2);
        QTRY_COMPARE(page->BusyCountPrograms(), 0);
    }

    void expansionOnceReversed()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        page->SetListboxProgramsStartingWithSelectedIndex(20);
        QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 2);
        // The shared pointer keeps this row usable even if the page later replaces its list.
        const std::shared_ptr<SkyvaultRow> row = page->SelectedRegionSelectedLetterPrograms()->at(1);
        QCOMPARE(row->RowHeader(), QStringLiteral("Te Karere"));
        // A tap that collapses asks nothing.
        Run(page->ExpandableRowItem_Tapped(row));
        QCOMPARE(Sent(TITLE_ROUTE), 0);
        // The expanded state is set before the handler is called, because the handler reads it to
        // tell an opening tap from a closing one.
        row->SetIsExpanded(true);
        Run(page->ExpandableRowItem_Tapped(row));
        // The programmes are shown in reverse, so 5103, the later recording, comes before 5101.
        QCOMPARE(IdsOf(*row), (QList<qint32>{5103, 5101}));
        QVERIFY(row->HasItemsSource());
        QCOMPARE(Targets("/v1/skyvault/regions/NZ/programs"),
                 QByteArrayList{"GET /v1/skyvault/regions/NZ/programs?title=Te%20Karere"});
        row->SetIsExpanded(false);
        Run(page->ExpandableRowItem_Tapped(row));
        row->SetIsExpanded(true);
        Run(page->ExpandableRowItem_Tapped(row));
        // Closing and reopening uses the programmes already in the row, so the count stays at 1.
        QCOMPARE(Sent(TITLE_ROUTE), 1);
    }

    void failedExpansionThenAGoodOne()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        page->SetListboxProgramsStartingWithSelectedIndex(20);
        QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 2);
        const std::shared_ptr<SkyvaultRow> row = page->SelectedRegionSelectedLetterPrograms()->at(1);
        // Set after the letter's titles have loaded; it applies to the title route's first call,
        // so the second expansion succeeds.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", TITLE_ROUTE, FakeFault::Status(500).OnlyCall(1));
        DialogRecorder dialogs;
        dialogs.Answer(QString());
        row->SetIsExpanded(true);
        Run(page->ExpandableRowItem_Tapped(row));
        QCOMPARE(dialogs.Shown().size(), 1);
        QCOMPARE(dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(dialogs.Shown().at(0).Text, SkyvaultPage::TITLE_PROGRAMS_FAILED);
        // A failed row stays without an items source. That is what lets the next expansion ask
        // again, where a filled row would not.
        QVERIFY(!row->HasItemsSource());
        QCOMPARE(row->Programs().size(), 0);
        // Closes and reopens the row without a tap in between; the following tap finds it expanded
        // and loads it.
        row->SetIsExpanded(false);
        row->SetIsExpanded(true);
        Run(page->ExpandableRowItem_Tapped(row));
        QCOMPARE(IdsOf(*row), (QList<qint32>{5103, 5101}));
        // Still the one dialog from the first attempt.
        QCOMPARE(dialogs.Shown().size(), 1);
    }

    void cancelledExpansionIsQuiet()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        page->SetListboxProgramsStartingWithSelectedIndex(20);
        QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 2);
        const std::shared_ptr<SkyvaultRow> row = page->SelectedRegionSelectedLetterPrograms()->at(1);
        _bed->Service().Fault(FakeFamily::MainApi, "GET", TITLE_ROUTE, FakeFault::Delay(300ms));
        DialogRecorder dialogs;
        row->SetIsExpanded(true);
        auto expanding = page->ExpandableRowItem_Tapped(row);
        // The expansion must be in flight before the letter changes, or there would be nothing to
        // cancel.
        QVERIFY(WaitForRoute(TITLE_ROUTE, 1));
        // Choosing another letter cancels the expansions of the former letter's rows. This is not
        // a failure, so no dialog is shown and the row stays unfilled.
        page->SetListboxProgramsStartingWithSelectedIndex(1);
        Run(std::move(expanding));
        QCOMPARE(dialogs.Shown().size(), 0);
        // The row has left the page's list by now, but the local shared pointer still holds it.
        QVERIFY(!row->HasItemsSource());
    }

    void noRowOnceTheLettersSourceIsCancelled()
    {
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // Before any letter there is no source to build rows under.
        QVERIFY(!page->CreateExpandableRowItem(QStringLiteral("Te Karere")));
        page->SetListboxProgramsStartingWithSelectedIndex(20);
        QTRY_COMPARE(page->BusyCountPrograms(), 0);
        QVERIFY(page->CreateExpandableRowItem(QStringLiteral("Te Karere")));
        // An empty title gives no row even while the source is live.
        QVERIFY(!page->CreateExpandableRowItem(QString()));
        // A region change cancels the letter's source, so a title accepted two lines earlier is
        // now refused.
        page->buttonChangeRegion_Click();
        QVERIFY(!page->CreateExpandableRowItem(QStringLiteral("Te Karere")));
    }

    void workspaceDialogFromTheThreeLists_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("most popular") << 0;
        QTest::newRow("a day row") << 1;
        QTest::newRow("a title row") << 2;
    }
    void workspaceDialogFromTheThreeLists()
    {
        QFETCH(int, list);
        SkyvaultPage* page = OpenNewZealand();
        QVERIFY(page);
        // Stays null for the popular list, which has no rows; the code below uses it for lists 1
        // and 2 only.
        SkyvaultRow* row = nullptr;
        if (list == 1) {
            Run(page->gridviewByChannels_ItemClick(ThreeDayChannel()));
            row = page->SelectedRegionSelectedChannelPrograms().at(0).get();
        } else if (list == 2) {
            page->SetListboxProgramsStartingWithSelectedIndex(20);
            QTRY_COMPARE(page->SelectedRegionSelectedLetterPrograms()->size(), 2);
            const auto titleRow = page->SelectedRegionSelectedLetterPrograms()->at(1);
            titleRow->SetIsExpanded(true);
            Run(page->ExpandableRowItem_Tapped(titleRow));
            // A plain pointer is enough after titleRow goes out of scope, because the page's list
            // still holds the row.
            row = titleRow.get();
        }
        DialogRecorder dialogs;
        dialogs.Answer(QStringLiteral("Hide"));
        // The programme is copied before the click, from the same list and index that are clicked,
        // so the dialog is compared with what the user saw.
        const SkyvProgramme clicked = list == 0 ? page->SelectedRegionMostPopular().at(0) : row->Programs().at(0);
        if (list == 0)
            page->gridviewMostPopular_ItemClickAt(0);
        else
            page->listviewPrograms_ItemClickAt(row, 0);
        QVERIFY(dialogs.WaitForCount(1));
        QCOMPARE(dialogs.Shown().at(0).Kind, DialogKind::Content);
        // The cast gives null for any other kind of content dialog, and the next check then stops
        // the test.
        auto* dialog = qobject_cast<AddToWorkspaceContentDialog*>(dialogs.Shown().at(0).Dialog.data());
        QVERIFY(dialog);
        // The dialog shown has to be the very one the page exposes, not a second instance.
        QCOMPARE(dialog, page->contentdialogAddToWorkspace());
        QCOMPARE(dialog->Programme()->Id, clicked.Id);
        // The region's name comes from the page's regions.
        QCOMPARE(dialog->RegionName(), QStringLiteral("New Zealand"));
    }

    // A thumbnail is used when it is a web address. Any other scheme, or none, falls back to the
    // bundled icon named after the app region and the channel, and a channel without such an icon,
    // like "Nine", gets an empty address.
    void channelImage_data()
    {
        QTest::addColumn<QString>("thumb");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QUrl>("image");
        QTest::newRow("web address") << "https://img.example/abc.png" << "ABC" << QUrl("https://img.example/abc.png");
        QTest::newRow("other scheme, our icon") << "file:///etc/passwd" << "ABC"
                                                << QUrl("qrc:/Assets/AU-ABC-channel-icon.png");
        QTest::newRow("none, our icon") << QString() << "SBS" << QUrl("qrc:/Assets/AU-SBS-channel-icon.png");
        QTest::newRow("none, no icon") << QString() << "Nine" << QUrl();
    }
    void channelImage()
    {
        QFETCH(QString, thumb);
        QFETCH(QString, name);
        QFETCH(QUrl, image);
        // The region is part of the icon's file name, as in AU-ABC-channel-icon.png.
        App::AppSettings().SetRegion(QStringLiteral("AU"));
        SkyvaultPage page(_bed->Context());
        SkyvChannel channel;
        channel.Thumb = thumb;
        channel.Name = name;
        QCOMPARE(page.ChannelImage(QVariant::fromValue(channel)), image);
        // An invalid variant holds no channel and must give an empty address, not an icon.
        QCOMPARE(page.ChannelImage(QVariant()), QUrl());
    }

    // The window-width state decides the popular list's panel and template: Narrow gives a plain
    // list with tiles 88 high, Wide a wrap grid with tiles 200 wide.
    void widthStates()
    {
        SkyvaultPage page(_bed->Context());
        VisualStateChangedEventArgs narrow;
        narrow.NewState = QStringLiteral("Narrow");
        page.visualstategroupWindowWidth_CurrentStateChanged(narrow);
        QVERIFY(!page.MostPopularItemsPanel()->IsWrapGrid());
        QCOMPARE(page.MostPopularItemTemplate(), QStringLiteral("SkyvItemTemplate_Narrow"));
        QVERIFY(!page.IsMostPopularPanelWrapGrid());
        // Not a wrap grid: the tiles keep their size.
        page.gridviewMostPopular_SizeChanged(1000);
        QVERIFY(std::isnan(page.MostPopularItemsPanel()->ItemWidth()));
        QCOMPARE(page.MostPopularItemsPanel()->ItemHeight(), 88.0);
        VisualStateChangedEventArgs wide;
        wide.NewState = QStringLiteral("Wide");
        page.visualstategroupWindowWidth_CurrentStateChanged(wide);
        QVERIFY(page.MostPopularItemsPanel()->IsWrapGrid());
        QCOMPARE(page.MostPopularItemsPanel()->ItemWidth(), 200.0);
        QCOMPARE(page.MostPopularItemTemplate(), QStringLiteral("SkyvItemTemplate"));
        // The same state again changes nothing.
        page.SetMostPopularItemTemplate(QStringLiteral("other"));
        page.visualstategroupWindowWidth_CurrentStateChanged(wide);
        QCOMPARE(page.MostPopularItemTemplate(), QStringLiteral("other"));
    }

    // The columns are the grid's width divided by the smallest tile width, rounded down; the tiles
    // then share the full width, and the height is the tile width divided by the ratio. For 650:
    // 650 / 200 gives 3 columns of about 216.7, and 216.7 / 0.8 is about 270.8 high.
    void itemSizing_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("itemWidth");
        QTest::addColumn<double>("itemHeight");
        // Most popular: 200 wide at 0.8; channels: 240 wide at 1.5.
        QTest::newRow("popular, 5 columns") << 0 << 1000.0 << 200.0 << 250.0;
        QTest::newRow("popular, 3 columns") << 0 << 650.0 << 650.0 / 3 << 650.0 / 3 / 0.8;
        QTest::newRow("channels, 2 columns") << 1 << 500.0 << 250.0 << 250.0 / 1.5;
        // A width of zero would give no columns to divide by, so the default size of 200 by 250
        // stays.
        QTest::newRow("not laid out yet") << 0 << 0.0 << 200.0 << 250.0;
    }
    void itemSizing()
    {
        QFETCH(int, grid);
        QFETCH(double, width);
        QFETCH(double, itemWidth);
        QFETCH(double, itemHeight);
        SkyvaultPage page(_bed->Context());
        if (grid == 0)
            page.gridviewMostPopular_SizeChanged(width);
        else
            page.gridviewByChannels_SizeChanged(width);
        const ItemsPanel* size = grid == 0 ? page.MostPopularItemsPanel() : page.ChannelsItemsPanel();
        // QCOMPARE allows for rounding in doubles, so widths such as 650 / 3 can be compared
        // directly.
        QCOMPARE(size->ItemWidth(), itemWidth);
        QCOMPARE(size->ItemHeight(), itemHeight);
    }
};

// Supplies main() with an application object, whose event loop the waits depend on. The moc
// include that follows is needed because a class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TestSkyvaultPage)
#include "tst_SkyvaultPage.moc"

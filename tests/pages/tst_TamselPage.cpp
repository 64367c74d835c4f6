// The curriculum page against the local service: the region's description, the learning
// areas and the cascade, recently added videos, a search run with its counts and libraries,
// the result grids page by page, the failure dialogs, and opening a video.
#include "components/ComponentsModule.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "fakeservice/core/FakeFault.h"
#include "fakeservice/core/FakeRouteCounter.h"
#include "pages/TamselPage.h"
#include "pages/VideoPlayerPageParams.h"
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

const QString COUNT_ROUTE = QStringLiteral("/v1/curriculum/{library}/years/{year}/videoCount");
const QString RECENT_ROUTE = QStringLiteral("/v1/curriculum/{library}/recently-added");
const QString AREAS_ROUTE = QStringLiteral("/v1/curriculum/learningareas");

struct Bed
{
    DialogTestBed bed;
    FakeWindowHost window;
    Frame* frame = new Frame;
    DialogRecorder dialogs;

    explicit Bed(bool guest = false)
    {
        ComponentsModule::Register();
        UserLoginDetail teacher = bed.Teacher();
        teacher.User->SetIsGuestUser(guest);
        bed.Services().AppSettings().SetCachedUserLoginDetail(teacher);
        WindowHost::SetCurrent(&window);
        window.SetContent(frame);
        PageTestBed::RegisterPages(bed.Context());
        PageRegistry::Register(&TamselPage::staticMetaObject, [this] { return new TamselPage(bed.Context()); });
    }
    ~Bed()
    {
        window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
        bed.Context().ReleaseServiceInstances();
    }
    TamselPage* Open()
    {
        if (!frame->Navigate(QStringLiteral("TamselPage"), QVariant()))
            return nullptr;
        auto* page = qobject_cast<TamselPage*>(frame->Content());
        if (page)
            TestSupport::Run(page->LearningAreasAsync());
        return page;
    }
    qsizetype Count(const QString& route)
    {
        return FakeRouteCounter::Count(bed.Log(), FakeFamily::MainApi, "GET", route);
    }
    // Science, Year 5.
    void ChooseScienceYear5(TamselPage* page)
    {
        for (int i = 0; i < page->Subjects().size(); ++i)
            if (page->Subjects().at(i).Name == QStringLiteral("Science"))
                page->comboboxSubjects_Select(i);
        page->comboboxYears_Select(0);
    }
};

} // namespace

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
        bed.bed.Services().AppSettings().SetRegion(region);
        TamselPage page(bed.bed.Context());
        QCOMPARE(page.TamselDescriptionRegionSpecific(), text);
        QCOMPARE(page.PageIndex(), 1);
    }

    void withoutSignInNothingIsBuilt()
    {
        Bed bed;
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
        QVERIFY(page->Subjects().size() >= 2);
        for (int i = 1; i < page->Subjects().size(); ++i)
            QVERIFY(QString::localeAwareCompare(page->Subjects().at(i - 1).Name, page->Subjects().at(i).Name) <= 0);
    }

    void learningAreasFailureStaysOnTab1AndRetryLoads()
    {
        Bed bed;
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", AREAS_ROUTE, FakeFault::Status(500).OnlyCall(1));
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", QStringLiteral("/v1/curriculum/version"),
                                FakeFault::Status(500).OnlyCall(1));
        TamselPage* page = bed.Open();
        QVERIFY(page);
        QCOMPARE(page->PageIndex(), 1);
        QCOMPARE(page->Subjects().size(), 0);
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
        QVERIFY(page->IsSearchButtonEnabled());
        QVERIFY(!page->IsSubStrandsComboBoxEnabled());
        QCOMPARE(page->SubStrands()->size(), 0);
        QVERIFY(page->Strands()->size() > 0);
        page->comboboxStrands_Select(0);
        QVERIFY(page->IsSubStrandsComboBoxEnabled());
        QVERIFY(page->IsSearchButtonEnabled());
        // Another subject after a year empties strands and turns the search off.
        for (int i = 0; i < page->Subjects().size(); ++i)
            if (page->Subjects().at(i).Name != QStringLiteral("Science"))
                page->comboboxSubjects_Select(i);
        QCOMPARE(page->Strands()->size(), 0);
        QCOMPARE(page->SubStrands()->size(), 0);
        QVERIFY(!page->IsStrandsComboBoxEnabled());
        QVERIFY(!page->IsSearchButtonEnabled());
        // A null selection changes nothing.
        page->comboboxYears_Select(-1);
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
        QVERIFY(QTest::qWaitFor([&] { return finished.size() >= 2; }, 10000));
        const auto loaded = page->RecentlyAddedVideos().size();
        QVERIFY(loaded > 0);
        QCOMPARE(bed.Count(RECENT_ROUTE), 1);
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
        QCOMPARE(bed.Count(COUNT_ROUTE), 1);
        QVERIFY(page->SearchLibraries().size() > 0);
        QCOMPARE(page->SelectedSearchLibrary(), page->SearchLibraries().at(0));
        QCOMPARE(page->SearchLibraries().at(0)->Type(), Library::LibraryType::HomeLibrary);
        QVERIFY(!page->HasNoSearchResults());
        auto results = page->SelectedLibrarySearchResults();
        TestSupport::Run(results->LoadMoreItemsAsync(0));
        QVERIFY(results->size() > 0 || page->EmptySelectedLibrarySearchResults());
    }

    void searchFailureShowsOopsOnce()
    {
        Bed bed;
        TamselPage* page = bed.Open();
        QVERIFY(page);
        bed.ChooseScienceYear5(page);
        bed.bed.Service().Fault(FakeFamily::MainApi, "GET", COUNT_ROUTE, FakeFault::Status(500));
        TestSupport::Run(page->SearchAsync());
        QCOMPARE(page->BusyCountSearch(), 0);
        QVERIFY(bed.dialogs.WaitForCount(1));
        QCOMPARE(bed.dialogs.Shown().size(), 1);
        QCOMPARE(bed.dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
        QCOMPARE(bed.dialogs.Shown().at(0).Text,
                 QStringLiteral("We had trouble fetching the requested resource, please try again."));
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
        bed.frame->Navigating.Subscribe(
            [&parameter](Frame*, NavigatingCancelEventArgs& e) { parameter = e.Parameter; });
        bed.frame->NavigationFailed.Subscribe([&target](Frame*, NavigationFailedEventArgs& e) {
            target = e.SourcePageTypeName;
            e.Handled = true;
        });
        page->gridviewVideos_ItemClick(page->RecentlyAddedVideos().at(0).get());
        QCOMPARE(target, QStringLiteral("VideoPlayerPage"));
        const auto params = parameter.value<std::shared_ptr<VideoPlayerPageParams>>();
        QVERIFY(params);
        QCOMPARE(params->TypeParam, VideoPlayerPageParams::ParamType::CurriculumVideo);
        QVERIFY(params->Param.contains(page->RecentlyAddedVideos().at(0)->Title()));
    }
};

QTEST_MAIN(TestTamselPage)
#include "tst_TamselPage.moc"

// The grid pages' shared glue on its own: a replaced list stays quiet, a load is counted
// whatever it gives, a video gets its commands in the documented order, and a command holds
// its row without keeping it alive.
#include "pages/VideoGrid.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using List = IncrementalObservableCollection<int>;

// A page stand-in: a busy counter and what the lists reported.
class Owner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int BusyCount READ BusyCount WRITE SetBusyCount NOTIFY BusyCountChanged)
public:
    int BusyCount() const { return _busyCount; }
    // Each write is kept, even one that changes nothing, so the list shows every step up and down
    // in order.
    void SetBusyCount(int value)
    {
        _busyCount = value;
        counts.append(value);
        emit BusyCountChanged();
    }
    QList<int> counts;
    int failures = 0;
    int empties = 0;

    // Static, with both arguments by value, so the coroutine holds what it needs itself. The page
    // is held weakly and may be gone by the time the body runs, hence the check.
    static QCoro::Task<void> Touch(QPointer<Owner> owner, std::shared_ptr<Video> video)
    {
        if (owner)
            owner->touched.append(video->Title());
        co_return;
    }
    QStringList touched;

signals:
    void BusyCountChanged();

private:
    int _busyCount = 0;
};

// The short delay makes the answer come through the event loop, as a real load would, and not
// within the call.
QCoro::Task<List::Page> Answer(List::Page page)
{
    co_await Tasks::Delay(1ms);
    co_return page;
}

// Throws only after it has been suspended, so the exception reaches the caller through the awaited
// task.
QCoro::Task<List::Page> Fail()
{
    co_await Tasks::Delay(1ms);
    throw HttpRequestException(QStringLiteral("No such host is known."));
}

} // namespace

class tst_VideoGrid : public QObject
{
    Q_OBJECT
private slots:
    void aReplacedListReportsNothing_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("failing");
        QTest::newRow("current, failing") << true << true;
        QTest::newRow("current, empty") << true << false;
        QTest::newRow("replaced, failing") << false << true;
        QTest::newRow("replaced, empty") << false << false;
    }
    void aReplacedListReportsNothing()
    {
        QFETCH(bool, current);
        QFETCH(bool, failing);
        Owner owner;
        bool shown = current;
        VideoGrid::ListEvents events;
        events.Failed = [&owner] { ++owner.failures; };
        events.Empty = [&owner] { ++owner.empties; };
        // Stands in for the page's question whether this list is still the one it shows.
        events.IsCurrent = [&shown](const IncrementalCollectionBase*) { return shown; };
        auto list = VideoGrid::NewList<int>(
            &owner, [failing](int) { return failing ? Fail() : Answer(QList<int>{}); }, CancellationToken::None(),
            std::move(events));
        TestSupport::Run(list->LoadMoreItemsAsync(0));
        // At most one of the two counters moves: "current, failing" gives 1 and 0, "current,
        // empty" gives 0 and 1, and both replaced rows give 0 and 0.
        QCOMPARE(owner.failures, current && failing ? 1 : 0);
        QCOMPARE(owner.empties, current && !failing ? 1 : 0);
        // The list ends in all four cases, a failure and a replaced list included.
        QVERIFY(!list->HasMoreItems());
    }

    void theFailureOfAListWithoutACheckIsAlwaysShown()
    {
        Owner owner;
        // IsCurrent stays unset, and a list without that check is treated as current.
        VideoGrid::ListEvents events;
        events.Failed = [&owner] { ++owner.failures; };
        auto list = VideoGrid::NewList<int>(&owner, [](int) { return Fail(); }, CancellationToken::None(), events);
        TestSupport::Run(list->LoadMoreItemsAsync(0));
        QCOMPARE(owner.failures, 1);
    }

    void aDeferredListOutlivesItsLastOwnerUntilTheEventLoopTurns()
    {
        Owner owner;
        VideoGrid::ListEvents events;
        events.Failed = [] {};
        events.Drop = VideoGrid::Disposal::Deferred;
        auto list = VideoGrid::NewList<int>(&owner, [](int) { return Answer(std::nullopt); }, CancellationToken::None(),
                                            events);
        // Watches the list without owning it, so the reset below drops the last owner. The first
        // check runs before any event is handled and must still find the object; the second one
        // lets the loop turn until it is deleted.
        QPointer<IncrementalCollectionBase> watched(list.get());
        list.reset();
        QVERIFY(watched);
        QTRY_VERIFY(!watched);
    }

    void aLoadIsCountedWhateverItGives()
    {
        Owner owner;
        QPointer<Owner> page(&owner);
        // Passed as a function, so that CountBusy starts the load itself.
        std::function<QCoro::Task<List::Page>()> answer = [] { return Answer(QList<int>{1, 2}); };
        const List::Page items = TestSupport::Run(VideoGrid::CountBusy<List::Page>(page, "BusyCount", answer));
        QCOMPARE(items.value_or(QList<int>()), QList<int>({1, 2}));
        std::function<QCoro::Task<List::Page>()> failure = [] { return Fail(); };
        QVERIFY_THROWS_EXCEPTION(HttpRequestException,
                                 TestSupport::Run(VideoGrid::CountBusy<List::Page>(page, "BusyCount", failure)));
        // One pair for the load that succeeded and one for the load that threw: the count comes
        // down again although the exception passes on to the caller.
        QCOMPARE(owner.counts, QList<int>({1, 0, 1, 0}));
        // Without the page the list ends quietly, and nothing is counted.
        QVERIFY_THROWS_EXCEPTION(NullReferenceException, TestSupport::Run(VideoGrid::CountBusy<List::Page>(
                                                             QPointer<Owner>(), "BusyCount", answer)));
        QCOMPARE(owner.counts.size(), 4);
    }

    void aVideoGetsItsCommandsInOrder()
    {
        Owner owner;
        auto command = std::make_shared<RelayCommand>();
        VideoGrid::VideoMenu menu;
        menu.MoreButton = false;
        menu.Download = [command](const std::shared_ptr<Video>&) { return command; };
        menu.Share = [command](const std::shared_ptr<Video>&) { return command; };
        auto video = std::make_shared<Video>();
        auto kept = std::make_shared<RelayCommand>();
        // Set before the signal is connected, so it leaves no entry in the changes.
        video->SetDeleteCommand(kept);
        QStringList changes;
        connect(video.get(), &NotifyingRecord::PropertyChanged, &owner,
                [&changes](const QString& name) { changes.append(name); });
        // Menu entries that are not filled in still have their flags written, which is why six
        // names arrive though only two commands are given.
        VideoGrid::Decorate(video, menu);
        // The flags notify; the commands beside them are plain values.
        QCOMPARE(changes, QStringList({"HasMoreButton", "HasAddToPlaylistCommand", "HasDeleteCommand",
                                       "HasDownloadCommand", "HasRemoveFromPlaylistCommand", "HasShareCommand"}));
        QVERIFY(!video->HasMoreButton() && !video->HasAddToPlaylistCommand() && !video->HasDeleteCommand());
        // A command the grid does not give is left as it was.
        QCOMPARE(video->DeleteCommand(), kept);
        QCOMPARE(video->DownloadCommand(), command);
    }

    void aCommandActsOnItsOwnRowWhileTheRowLives()
    {
        Owner owner;
        auto video = std::make_shared<Video>();
        video->SetTitle(QStringLiteral("Volcanoes"));
        const std::shared_ptr<RelayCommand> command =
            VideoGrid::Command(&owner, &Owner::Touch, video, "touching a video");
        command->Execute(QVariant());
        QTRY_COMPARE(owner.touched, QStringList({"Volcanoes"}));
        // Drops the test's only reference to the video. If the command kept the row alive, the
        // second call would add another title.
        video.reset();
        command->Execute(QVariant());
        // Gives a wrongly started second run time to show itself before the count is compared.
        QTest::qWait(10);
        QCOMPARE(owner.touched.size(), 1);
    }
};

QTEST_MAIN(tst_VideoGrid)
#include "tst_VideoGrid.moc"

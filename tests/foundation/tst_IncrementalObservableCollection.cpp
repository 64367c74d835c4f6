/*
 * Drives an incrementally loaded list model with scripted pages and checks how it grows, ends and
 * reports failure. Harness holds the script, the log of requested pages and the cancellation
 * source through shared pointers, so a load still in flight can use them after the list is gone. A
 * load passes from the list to the loader lambda and on to LoadPage, which logs the page number,
 * waits, then returns items, returns nothing or throws. The tests read the outcome from the load's
 * count, the model's rows, HasMoreItems, the DataSourceEmpty signal and the failure counter.
 */
#include "foundation/IncrementalObservableCollection.h"
#include "platform/system/Errors.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Collection = IncrementalObservableCollection<int>;

namespace {
// A scripted source: each page is items, an empty page, none, or a failure of some kind.
struct PageScript
{
    // Unscoped, so a data row can carry a kind as an int and the test can cast it back.
    enum Kind
    {
        Items,
        Empty,
        None,
        Cancelled,
        NetworkError,
        NullReference,
        Disposed
    };
    Kind kind = Items;
    // Read for Items alone; the other kinds leave it at 0.
    int count = 0;
};

// Parameters are taken by value: the coroutine frame then owns its shared pointers, and a
// suspended load does not depend on the lambda or the Harness that started it.
QCoro::Task<Collection::Page> LoadPage(std::shared_ptr<QList<PageScript>> script,
                                       std::shared_ptr<QList<int>> asked,
                                       std::shared_ptr<CancellationTokenSource> source, int page)
{
    // Logged before the wait, so a load that later throws or loses its list has still left its
    // page number.
    asked->append(page);
    co_await Tasks::Delay(1ms); // a real wait, so loads are asynchronous
    // Pages count from 1, so page 1 reads index 0. A page past the end counts as Empty: with two
    // entries, page 3 ends the list.
    const PageScript step = page <= script->size() ? script->at(page - 1) : PageScript{PageScript::Empty};
    switch (step.kind) {
    case PageScript::Items: {
        QList<int> items;
        // The value encodes its origin: item 1 of page 2 is 201. Values stay unique while a page
        // has at most 100 items.
        for (int i = 0; i < step.count; ++i)
            items << page * 100 + i;
        co_return items;
    }
    case PageScript::Empty:
        co_return QList<int>{};
    // No page at all, as distinct from a page holding no items.
    case PageScript::None:
        co_return std::nullopt;
    case PageScript::Cancelled:
        // The page cancels its own source, as it does when it is left.
        source->Cancel();
        // The source is already cancelled when this exception reaches the list.
        throw OperationCanceledException();
    case PageScript::NetworkError:
        throw HttpRequestException(QStringLiteral("No such host is known."));
    case PageScript::NullReference:
        throw NullReferenceException();
    case PageScript::Disposed:
        throw ObjectDisposedException(QStringLiteral("CancellationTokenSource"));
    }
    // Reached only by a kind outside the enum, since each case returns or throws; it keeps the
    // coroutine from running off its end without a result.
    co_return std::nullopt;
}

struct Harness
{
    std::shared_ptr<QList<PageScript>> script = std::make_shared<QList<PageScript>>();
    std::shared_ptr<QList<int>> asked = std::make_shared<QList<int>>();
    std::shared_ptr<CancellationTokenSource> source = std::make_shared<CancellationTokenSource>();
    // Raised through a lambda that captures this, so a Harness must stay where it was built.
    int failures = 0;
    // Declared last and so destroyed first, while the counter its failure action writes to still
    // exists. The pointer also lets a test drop the list early.
    std::unique_ptr<Collection> list;

    explicit Harness(QList<PageScript> pages)
    {
        *script = std::move(pages);
        // Local copies let the loader capture the pointers themselves and not this.
        auto s = script;
        auto a = asked;
        auto c = source;
        list = std::make_unique<Collection>([s, a, c](int page) { return LoadPage(s, a, c, page); },
                                            [this] { ++failures; }, source->Token());
    }
    quint32 LoadNext() { return TestSupport::Run(list->LoadMoreItemsAsync(1)).Count; }
};
} // namespace

class tst_IncrementalObservableCollection : public QObject
{
    Q_OBJECT
private slots:
    void emptyOrNoFirstPageSignalsEmptySourceOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("empty page") << int(PageScript::Empty);
        QTest::newRow("no page") << int(PageScript::None);
    }

    // A first page that is empty and one that is missing end the list alike, and neither counts as
    // a failure.
    void emptyOrNoFirstPageSignalsEmptySourceOnce()
    {
        QFETCH(int, kind);
        Harness h(QList<PageScript>{{PageScript::Kind(kind)}});
        QSignalSpy empty(h.list.get(), &IncrementalCollectionBase::DataSourceEmpty);
        QCOMPARE(h.LoadNext(), 0u);
        QCOMPARE(empty.count(), 1);
        QCOMPARE(empty.first().first().value<QObject*>(), h.list.get());
        QVERIFY(!h.list->HasMoreItems());
        QVERIFY(h.list->isEmpty());
        QCOMPARE(h.failures, 0);
    }

    void pagesAppendUntilAnEmptyPage()
    {
        Harness h({{PageScript::Items, 30}, {PageScript::Items, 2}, {PageScript::Empty}});
        QSignalSpy empty(h.list.get(), &IncrementalCollectionBase::DataSourceEmpty);
        QSignalSpy inserted(h.list.get(), &QAbstractItemModel::rowsInserted);
        QCOMPARE(h.LoadNext(), 30u); // the requested count is ignored
        QCOMPARE(h.LoadNext(), 2u);
        // A short page does not end the list: after 30 and then 2 items there may be more, and it
        // takes the empty third page to stop it.
        QVERIFY(h.list->HasMoreItems());
        QCOMPARE(h.LoadNext(), 0u);
        QVERIFY(!h.list->HasMoreItems());
        // DataSourceEmpty stays silent because items had arrived before the empty page.
        QCOMPARE(empty.count(), 0);
        QCOMPARE(inserted.count(), 32); // one notification per item
        QCOMPARE(*h.asked, QList<int>({1, 2, 3}));
        QCOMPARE(h.list->at(0), 100);
        // Page 1 fills indexes 0 to 29, so index 31 is the second item of page 2.
        QCOMPARE(h.list->at(31), 201);
    }

    void silentEndings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("cancelled") << int(PageScript::Cancelled);
        QTest::newRow("null reference") << int(PageScript::NullReference);
        QTest::newRow("disposed") << int(PageScript::Disposed);
    }

    // These exceptions stop the list as a network error does, but without running the failure
    // action.
    void silentEndings()
    {
        QFETCH(int, kind);
        Harness h(QList<PageScript>{{PageScript::Kind(kind)}});
        QSignalSpy empty(h.list.get(), &IncrementalCollectionBase::DataSourceEmpty);
        QCOMPARE(h.LoadNext(), 0u);
        QVERIFY(!h.list->HasMoreItems());
        QCOMPARE(empty.count(), 0);
        QCOMPARE(h.failures, 0);
    }

    // The error does not reach the caller: the load reports 0 and the three rows already shown
    // stay.
    void failedSecondPageKeepsTheFirstAndRunsTheFailureActionOnce()
    {
        Harness h({{PageScript::Items, 3}, {PageScript::NetworkError}});
        QSignalSpy empty(h.list.get(), &IncrementalCollectionBase::DataSourceEmpty);
        h.LoadNext();
        QCOMPARE(h.LoadNext(), 0u);
        QCOMPARE(h.list->size(), 3);
        QVERIFY(!h.list->HasMoreItems());
        QCOMPARE(h.failures, 1);
        QCOMPARE(empty.count(), 0);
    }

    void viewNeverStartsOverlappingLoads()
    {
        Harness h({{PageScript::Items, 5}, {PageScript::Items, 5}, {PageScript::Empty}});
        QVERIFY(h.list->canFetchMore({}));
        h.list->fetchMore({});
        QVERIFY(!h.list->canFetchMore({}));
        h.list->fetchMore({}); // ignored while the first load runs
        // Spins the event loop until the delayed page arrives; the load cannot finish without it.
        QTRY_COMPARE(h.list->size(), 5);
        // A second overlapping load would have left another entry here.
        QCOMPARE(*h.asked, QList<int>({1}));
        QVERIFY(h.list->canFetchMore({}));
        h.list->fetchMore({});
        QTRY_COMPARE(h.list->size(), 10);
        QCOMPARE(*h.asked, QList<int>({1, 2}));
    }

    void hasMoreItemsAlwaysNotifies()
    {
        Collection placeholder;
        QVERIFY(!placeholder.HasMoreItems());
        QVERIFY(!placeholder.canFetchMore({}));
        QSignalSpy changed(&placeholder, &IncrementalCollectionBase::PropertyChanged);
        // The value is false already, yet the change is announced.
        placeholder.SetHasMoreItems(false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("HasMoreItems"));
        // Without a loader, a load ends at once with nothing added.
        QCOMPARE(TestSupport::Run(placeholder.LoadMoreItemsAsync(10)).Count, 0u);
    }

    void missingLoaderOrFailureActionIsRefused_data()
    {
        QTest::addColumn<bool>("withLoader");
        QTest::addColumn<bool>("withFailure");
        QTest::newRow("no loader") << false << true;
        QTest::newRow("no failure action") << true << false;
    }

    void missingLoaderOrFailureActionIsRefused()
    {
        QFETCH(bool, withLoader);
        QFETCH(bool, withFailure);
        Collection::FuncGetMoreItems loader;
        if (withLoader)
            loader = [](int) -> QCoro::Task<Collection::Page> { co_return std::nullopt; };
        Collection::FuncFailedToGetMoreItems failed;
        if (withFailure)
            failed = [] {};
        try {
            Collection list(loader, failed);
            QFAIL("expected ArgumentNullException");
        } catch (const ArgumentNullException& e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("Internal error: One or more of IncrementalObservableCollection "
                                    "constructor parameter are null"));
        }
    }

    void listDroppedDuringALoadIsLeftAlone()
    {
        Harness h({{PageScript::Items, 3}});
        auto loading = h.list->LoadMoreItemsAsync(1);
        // The list dies while its load is still waiting on the delay; the coroutine must then
        // finish with 0 and not touch the destroyed model.
        h.list.reset();
        QCOMPARE(TestSupport::Run(std::move(loading)).Count, 0u);
    }
};

QTEST_GUILESS_MAIN(tst_IncrementalObservableCollection)
#include "tst_IncrementalObservableCollection.moc"

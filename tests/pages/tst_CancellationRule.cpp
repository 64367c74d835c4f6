// A call that ends as a cancellation is silent only when the caller's own token was
// cancelled: a client's time-out and a cancellation from elsewhere take the failure path, in
// a page's handler and in an incrementally loading list alike. The calls are real requests
// of the user service to the local service.
#include "foundation/IncrementalObservableCollection.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "platform/ui/Page.h"
#include "services/UserServices.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace std::chrono_literals;

namespace {

const QString CURRENT_USER_ROUTE = QStringLiteral("/v1/users/current");

enum class Ending
{
    CallerCancelled, // the page's own source is cancelled while the request waits
    TimedOut,        // the user service's client gives up first
    OtherCancelled   // a cancellation that is not the page's: its token stays live
};

using Call = std::function<QCoro::Task<void>(CancellationToken)>;

// A page with one handler written the way every page writes one: the call runs under the
// page's token, and its failure is shown unless the page itself cancelled it.
class LoadingPage : public Page
{
public:
    explicit LoadingPage(Call call) : _call(std::move(call)) {}

    void buttonLoad_Click()
    {
        Tasks::RunDetached(Load(QPointer<LoadingPage>(this), _call, _cancellationTokenSource.Token()),
                           QStringLiteral("loading"));
    }

    CancellationTokenSource& Source() { return _cancellationTokenSource; }
    int FailuresShown = 0;
    int Ended = 0;

private:
    static QCoro::Task<void> Load(QPointer<LoadingPage> page, Call call, CancellationToken token)
    {
        bool failed = false;
        try {
            co_await call(token);
        } catch (const std::exception& error) {
            failed = !IsCallerCancellation(error, {token});
        }
        if (!page)
            co_return;
        if (failed)
            ++page->FailuresShown;
        ++page->Ended;
    }

    Call _call;
    CancellationTokenSource _cancellationTokenSource;
};

QCoro::Task<void> FetchUser(std::shared_ptr<UserServices> users, CancellationToken token)
{
    co_await users->GetCurrentUser(std::move(token), QStringLiteral("some-access-token"));
}

// A cancellation that comes from a source of the call's own, not from the caller.
QCoro::Task<void> FetchUserUnderOtherSource(std::shared_ptr<UserServices> users)
{
    CancellationTokenSource other;
    other.CancelAfter(20ms);
    co_await users->GetCurrentUser(other.Token(), QStringLiteral("some-access-token"));
}

// One page of the list: the call, then an item.
QCoro::Task<IncrementalObservableCollection<int>::Page> LoadThrough(Call call, CancellationToken token)
{
    co_await call(std::move(token));
    co_return QList<int>{1};
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestCancellationRule : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServiceTestBed> _bed;
    std::shared_ptr<UserServices> _users;

    // The request waits at the service; the ending decides who gives up first.
    Call Prepare(Ending ending)
    {
        const auto delay = ending == Ending::TimedOut ? Timing::Scaled(40s) : 5s;
        _bed->Service().Fault(FakeFamily::MainApi, "GET", CURRENT_USER_ROUTE, FakeFault::Delay(delay));
        auto users = _users;
        if (ending == Ending::OtherCancelled)
            return [users](CancellationToken) { return FetchUserUnderOtherSource(users); };
        return [users](CancellationToken token) { return FetchUser(users, std::move(token)); };
    }

    static void CancelSoonIf(bool cancel, CancellationTokenSource& source)
    {
        if (cancel)
            source.CancelAfter(30ms);
    }

private slots:
    void init()
    {
        _bed = std::make_unique<ServiceTestBed>();
        _users = std::make_shared<UserServices>(_bed->AppSettings());
    }
    void cleanup()
    {
        _users.reset();
        _bed.reset();
    }

    void pageHandler_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("silent");
        QTest::newRow("caller's token cancelled") << Ending::CallerCancelled << true;
        QTest::newRow("time-out") << Ending::TimedOut << false;
        QTest::newRow("other cancellation, caller's token live") << Ending::OtherCancelled << false;
    }
    void pageHandler()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, silent);
        LoadingPage page(Prepare(ending));
        page.buttonLoad_Click();
        CancelSoonIf(ending == Ending::CallerCancelled, page.Source());
        QTRY_COMPARE_WITH_TIMEOUT(page.Ended, 1, 10000);
        QCOMPARE(page.FailuresShown, silent ? 0 : 1);
        QCOMPARE(page.Source().IsCancellationRequested(), ending == Ending::CallerCancelled);
    }

    void incrementalList_data() { pageHandler_data(); }
    void incrementalList()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, silent);
        const Call call = Prepare(ending);
        CancellationTokenSource source;
        const CancellationToken token = source.Token();
        int failures = 0;
        IncrementalObservableCollection<int> list([call, token](int) { return LoadThrough(call, token); },
                                                  [&failures] { ++failures; }, token);
        QSignalSpy empty(&list, &IncrementalCollectionBase::DataSourceEmpty);
        CancelSoonIf(ending == Ending::CallerCancelled, source);
        QCOMPARE(TestSupport::Run(list.LoadMoreItemsAsync(1)).Count, 0u);
        QVERIFY(!list.HasMoreItems());
        QCOMPARE(failures, silent ? 0 : 1);
        QCOMPARE(empty.count(), 0);
        QVERIFY(list.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCancellationRule)
#include "tst_CancellationRule.moc"

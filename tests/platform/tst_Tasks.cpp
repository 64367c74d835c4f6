/*
 * Checks how coroutine tasks are followed to their end: what a TaskHandle records, which failures
 * of a detached task reach the unhandled-error handler, and when waiting for several handles gives
 * up. Two small coroutines supply the outcomes, one returning 7 and the other throwing. Track
 * wraps such a task and fills the handle, while Run or RunDetached drives the wrapped task. The
 * error handler and the time scale are global state, so the tests put them back.
 */
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// Cancelling the token just cuts the wait short: the exception is swallowed and the task still
// returns 7, so it counts as completed and not as cancelled.
QCoro::Task<int> Succeeds(std::chrono::milliseconds after, CancellationToken early = {})
{
    try {
        co_await Tasks::Delay(after, early);
    } catch (const OperationCanceledException&) {
    }
    co_return 7;
}
// Kind 0 ends as a cancellation and other kinds as an HTTP failure, matching the kind column of
// the table below.
QCoro::Task<void> Throws(std::chrono::milliseconds after, int kind)
{
    co_await Tasks::Delay(after);
    if (kind == 0)
        throw OperationCanceledException();
    throw HttpRequestException(QStringLiteral("boom"), 500, QStringLiteral("Internal Server Error"));
}
} // namespace

class tst_Tasks : public QObject
{
    Q_OBJECT
private slots:
    // The handlers set by the tests capture local variables by reference, so none may stay
    // installed for the next test.
    void cleanup() { Tasks::SetUnhandledErrorHandler({}); }

    void trackRecordsHowTheTaskEnded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("completed") << -1 << int(TaskStatus::RanToCompletion);
        QTest::newRow("cancelled") << 0 << int(TaskStatus::Canceled);
        QTest::newRow("faulted") << 1 << int(TaskStatus::Faulted);
    }

    void trackRecordsHowTheTaskEnded()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        auto handle = std::make_shared<TaskHandle>();
        if (kind < 0) {
            QCOMPARE(TestSupport::Run(Tasks::Track(Succeeds(5ms), handle)), 7);
        } else {
            // Track records the outcome and also passes the exception on, so it has to be caught
            // here before the status can be read.
            try {
                TestSupport::Run(Tasks::Track(Throws(5ms, kind), handle));
                QFAIL("the tracked task should rethrow");
            } catch (const Exception&) {
            }
        }
        QCOMPARE(int(handle->Status()), status);
    }

    void detachedFailureIsReported()
    {
        QStringList reported;
        Tasks::SetUnhandledErrorHandler(
            [&](const QString& context, std::exception_ptr error) { reported << context + ":" + DescribeException(error); });
        Tasks::RunDetached(Throws(1ms, 1), QStringLiteral("worker"));
        QTRY_COMPARE(reported, QStringList{QStringLiteral("worker:boom")});
    }

    void detachedCancellationIsNotReported()
    {
        int reports = 0;
        Tasks::SetUnhandledErrorHandler([&](const QString&, std::exception_ptr) { ++reports; });
        auto handle = std::make_shared<TaskHandle>();
        Tasks::RunDetached(Tasks::Track(Throws(1ms, 0), handle), QStringLiteral("worker"));
        QTRY_VERIFY(handle->IsCompleted());
        // The handle may complete slightly before a report would arrive; the extra wait gives a
        // wrong one time to be counted.
        QTest::qWait(10);
        QCOMPARE(reports, 0);
    }

    void whenAllStopsAtTheTimeout()
    {
        auto quick = std::make_shared<TaskHandle>();
        auto slow = std::make_shared<TaskHandle>();
        CancellationTokenSource release;
        Tasks::RunDetached(Tasks::Track(Succeeds(5ms), quick), QStringLiteral("quick"));
        Tasks::RunDetached(Tasks::Track(Succeeds(10s, release.Token()), slow), QStringLiteral("slow"));
        // Running out of time yields false and leaves the slow task running. Its ten seconds are
        // far beyond the 50 ms limit, and the token later ends it early.
        QVERIFY(!TestSupport::Run(Tasks::WhenAll({quick, slow}, 50ms)));
        QVERIFY(quick->IsCompleted());
        QVERIFY(!slow->IsCompleted());
        QVERIFY(TestSupport::Run(Tasks::WhenAll({quick}, 50ms)));
        release.Cancel();
        QVERIFY(TestSupport::Run(Tasks::WhenAll({slow}, 5s)));
    }

    void scaledDurations()
    {
        const double saved = Timing::Scale();
        Timing::SetScale(0.01);
        QCOMPARE(Timing::Scaled(30s), 300ms);
        // A hundredth of 10 ms would be 0.1 ms; the result is 1 ms, so a short wait does not
        // shrink to zero.
        QCOMPARE(Timing::Scaled(10ms), 1ms);
        Timing::SetScale(1.0);
        QCOMPARE(Timing::Scaled(2s), 2000ms);
        Timing::SetScale(saved);
    }
};

QTEST_GUILESS_MAIN(tst_Tasks)
#include "tst_Tasks.moc"

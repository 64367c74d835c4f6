/*
 * Exercises CancelWaitAndDispose against tasks that end early, late or never, and checks whether
 * the source ends up disposed. The helper coroutines supply those tasks; a test attaches one
 * directly or through a TaskHandle, then runs the call and often measures the time around it. The
 * wait is shortened by a process-wide time scale, so a test that must tell an early end from a
 * full wait sets the scale back to 1.0 first.
 */
#include "core/CancellationTokenSource2.h"
#include "platform/system/Errors.h"
#include "platform/system/Timing.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Runs for the given time, or until the test releases it, and pays no attention to the
// token of the source under test.
QCoro::Task<void> IgnoresCancellation(std::chrono::milliseconds duration, CancellationToken release = {})
{
    // Swallowing the exception makes a released task end normally instead of as cancelled.
    try {
        co_await Tasks::Delay(duration, release);
    } catch (const OperationCanceledException&) {
    }
}
// With a token that is already cancelled this ends at once; otherwise it ends when the token is
// cancelled, in both cases by OperationCanceledException.
QCoro::Task<void> HonoursCancellation(CancellationToken token)
{
    co_await Tasks::Delay(10s, token);
}
QCoro::Task<void> FailsAfter(std::chrono::milliseconds after)
{
    co_await Tasks::Delay(after);
    throw HttpRequestException(QStringLiteral("network down"));
}
} // namespace

class tst_CancellationTokenSource2 : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test, so a scale of 1.0 set by one test does not carry over to the next.
    void init() { Timing::SetScale(0.01); } // four seconds become 40 ms

    void withoutTasksCancelsAndDisposesAtOnce()
    {
        CancellationTokenSource2 source;
        auto token = source.Token();
        QElapsedTimer clock;
        clock.start();
        TestSupport::Run(source.CancelWaitAndDispose());
        QVERIFY(token.IsCancellationRequested());
        QVERIFY(source.IsDisposed());
        // The limit lies below the scaled wait of 40 ms, so a wait for nothing would show.
        QVERIFY(clock.elapsed() < 30);
    }

    void taskIgnoringCancellationIsWaitedForFourSecondsOnly()
    {
        CancellationTokenSource2 source;
        CancellationTokenSource release;
        auto handle = std::make_shared<TaskHandle>();
        source.AttachTask(handle);
        // The task gets the token of release, not of source, so cancelling the source cannot end
        // it.
        Tasks::RunDetached(Tasks::Track(IgnoresCancellation(10s, release.Token()), handle), QStringLiteral("slow"));
        QElapsedTimer clock;
        clock.start();
        TestSupport::Run(source.CancelWaitAndDispose());
        const auto waited = clock.elapsed();
        // 4000 ms at a scale of 0.01 is 40 ms; 35 allows for timer rounding, and the high upper
        // limit for a busy machine.
        QVERIFY2(waited >= 35 && waited < 2000, qPrintable(QString::number(waited)));
        QVERIFY(source.IsDisposed());
        QVERIFY(!handle->IsCompleted()); // left running
        // Ends the task within this test, so that it does not run on into the next one.
        release.Cancel();
        QTRY_VERIFY(handle->IsCompleted());
    }

    void finishedTasksEndTheWaitEarly()
    {
        Timing::SetScale(1.0); // the full four seconds, which must not be waited
        CancellationTokenSource2 source;
        auto quick = source.AttachTask(IgnoresCancellation(10ms));
        QElapsedTimer clock;
        clock.start();
        TestSupport::Run(source.CancelWaitAndDispose());
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(source.IsDisposed());
        TestSupport::Run(std::move(quick));
    }

    void alreadyCancelledOrFaultedTasksAreNotWaitedFor_data()
    {
        QTest::addColumn<bool>("faulted");
        QTest::newRow("cancelled") << false;
        QTest::newRow("faulted") << true;
    }

    void alreadyCancelledOrFaultedTasksAreNotWaitedFor()
    {
        QFETCH(bool, faulted);
        Timing::SetScale(1.0);
        CancellationTokenSource2 source;
        CancellationTokenSource other;
        other.Cancel();
        // Both tasks end for reasons of their own, not through the source under test.
        auto ended = faulted ? source.AttachTask(FailsAfter(0ms)) : source.AttachTask(HonoursCancellation(other.Token()));
        // The task must have ended before the clock starts, or the call could still have something
        // to wait for.
        QTRY_VERIFY(source.AttachedTasks().front()->IsCompleted());
        QElapsedTimer clock;
        clock.start();
        TestSupport::Run(source.CancelWaitAndDispose());
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(source.AttachedTasks().empty());
        QVERIFY(source.IsDisposed());
        // Exception is the common base of both endings. The failure stays with the task and did
        // not come out of CancelWaitAndDispose.
        QVERIFY_THROWS_EXCEPTION(Exception, TestSupport::Run(std::move(ended)));
    }

    void taskCancelledDuringTheWaitLeavesTheSourceUndisposed()
    {
        CancellationTokenSource2 source;
        // Here the task listens to the source itself, so it is the call's own cancellation that
        // ends it.
        auto attached = source.AttachTask(HonoursCancellation(source.Token()));
        TestSupport::Run(source.CancelWaitAndDispose());
        QVERIFY(source.IsCancellationRequested());
        QVERIFY(!source.IsDisposed());
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, TestSupport::Run(std::move(attached)));
    }

    void calledTwiceDoesNotThrow()
    {
        CancellationTokenSource2 source;
        TestSupport::Run(source.CancelWaitAndDispose());
        TestSupport::Run(source.CancelWaitAndDispose());
        QVERIFY(source.IsDisposed());
    }

    void sourceDestroyedDuringTheWaitIsNotTouched()
    {
        auto source = std::make_unique<CancellationTokenSource2>();
        auto handle = std::make_shared<TaskHandle>(); // never finishes: the wait runs out
        source->AttachTask(handle);
        // A QCoro task starts running when called, so it is already suspended in its wait when the
        // source is destroyed.
        auto waiting = source->CancelWaitAndDispose();
        source.reset();
        TestSupport::Run(std::move(waiting)); // would touch freed memory under ASan if it disposed
        QVERIFY(!handle->IsCompleted());
    }
};

QTEST_GUILESS_MAIN(tst_CancellationTokenSource2)
#include "tst_CancellationTokenSource2.moc"

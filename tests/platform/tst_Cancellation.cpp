/*
 * Exercises cooperative cancellation from the source's side and from the token's: a source is
 * cancelled directly, after a delay or through a parent, and the outcome is read back through
 * flags, callbacks and exceptions. Cancel does its work before it returns, so the direct cases
 * assert on the next line, while the timed ones have to wait. A callback stays registered only as
 * long as its registration object lives, which is why the tests hold on to the return value of
 * Register.
 */
#include "platform/system/Cancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

class tst_Cancellation : public QObject
{
    Q_OBJECT
private slots:
    void noneTokenNeverCancels()
    {
        CancellationToken none;
        QVERIFY(!none.CanBeCanceled());
        QVERIFY(!none.IsCancellationRequested());
        bool ran = false;
        // The empty token accepts a registration and hands one back, so callers need no special
        // case for it.
        auto registration = none.Register([&] { ran = true; });
        QVERIFY(!ran);
        none.ThrowIfCancellationRequested();
    }

    void callbacksRunOnceInOrder()
    {
        CancellationTokenSource source;
        QStringList calls;
        // Both registrations need a name: a discarded return value would be destroyed at once and
        // its callback withdrawn, leaving the list empty.
        auto first = source.Token().Register([&] { calls << "first"; });
        auto second = source.Token().Register([&] { calls << "second"; });
        source.Cancel();
        // A repeated Cancel is harmless. If it ran the callbacks again, the list would hold four
        // entries instead of two.
        source.Cancel();
        QCOMPARE(calls, QStringList({"first", "second"}));
        QVERIFY(source.Token().IsCancellationRequested());
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, source.Token().ThrowIfCancellationRequested());
    }

    void registeringOnCancelledTokenRunsAtOnce()
    {
        CancellationTokenSource source;
        source.Cancel();
        bool ran = false;
        // Cancel has already been and gone, so Register itself must call the lambda before it
        // returns.
        auto registration = source.Token().Register([&] { ran = true; });
        QVERIFY(ran);
    }

    void disposedRegistrationDoesNotRun()
    {
        CancellationTokenSource source;
        bool ran = false;
        {
            auto registration = source.Token().Register([&] { ran = true; });
        }
        // This registration is still in scope when Cancel runs, so only the explicit Dispose can
        // have withdrawn it; the one above is withdrawn by its destructor.
        auto explicitOne = source.Token().Register([&] { ran = true; });
        explicitOne.Dispose();
        source.Cancel();
        QVERIFY(!ran);
    }

    void callbackMayDisposeItsOwnRegistration()
    {
        CancellationTokenSource source;
        // Declared ahead of the assignment so that the lambda can capture it by reference and
        // reach it while it runs.
        CancellationTokenRegistration registration;
        int runs = 0;
        registration = source.Token().Register([&] {
            ++runs;
            registration.Dispose();
        });
        source.Cancel();
        QCOMPARE(runs, 1);
    }

    void cancelAfterFiresOnTheEventLoop()
    {
        CancellationTokenSource source;
        source.CancelAfter(20ms);
        QVERIFY(!source.IsCancellationRequested());
        QTRY_VERIFY_WITH_TIMEOUT(source.IsCancellationRequested(), 2000);
    }

    void laterCancelAfterReplacesTheDelay()
    {
        CancellationTokenSource source;
        source.CancelAfter(10ms);
        source.CancelAfter(10s);
        // 80 ms is well past the first delay and far short of the second, so only a surviving 10
        // ms timer could cancel the source here.
        QTest::qWait(80);
        QVERIFY(!source.IsCancellationRequested());
    }

    void linkedSourceFollowsAnyParent_data()
    {
        QTest::addColumn<int>("parentToCancel");
        QTest::newRow("first parent") << 0;
        QTest::newRow("second parent") << 1;
    }

    void linkedSourceFollowsAnyParent()
    {
        QFETCH(int, parentToCancel);
        CancellationTokenSource a, b;
        auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
        QVERIFY(!linked->IsCancellationRequested());
        (parentToCancel == 0 ? a : b).Cancel();
        // The parent's Cancel reaches the linked source before it returns; no event loop turn is
        // needed.
        QVERIFY(linked->IsCancellationRequested());
    }

    void linkedSourceDoesNotCancelParents()
    {
        CancellationTokenSource parent;
        auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
        linked->Cancel();
        QVERIFY(!parent.IsCancellationRequested());
    }

    void linkedToCancelledParentStartsCancelled()
    {
        CancellationTokenSource parent;
        parent.Cancel();
        // The empty token is accepted among the parents and adds nothing; the cancelled parent
        // alone decides the starting state.
        auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token(), CancellationToken::None()});
        QVERIFY(linked->IsCancellationRequested());
    }

    void disposedLinkedSourceIsReleasedByParent()
    {
        CancellationTokenSource parent;
        CancellationToken childToken;
        {
            auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
            // The copied token outlives its source, and must stay readable after the block ends.
            childToken = linked->Token();
        }
        parent.Cancel();
        QVERIFY(!childToken.IsCancellationRequested());
    }

    void disposedSourceRefusesUse()
    {
        CancellationTokenSource source;
        auto token = source.Token();
        source.Dispose();
        QVERIFY(source.IsDisposed());
        QVERIFY_THROWS_EXCEPTION(ObjectDisposedException, source.Cancel());
        QVERIFY_THROWS_EXCEPTION(ObjectDisposedException, source.Token());
        // Disposing shuts the source, not the tokens already handed out: they keep answering, and
        // disposal does not count as cancellation.
        QVERIFY(!token.IsCancellationRequested());
    }

    void delayEndsOrThrowsOnCancel()
    {
        QElapsedTimer clock;
        clock.start();
        TestSupport::Run(Tasks::Delay(30ms));
        // Five milliseconds below the requested 30, as a timer may fire slightly early.
        QVERIFY(clock.elapsed() >= 25);

        CancellationTokenSource source;
        source.CancelAfter(20ms);
        clock.restart();
        QVERIFY_THROWS_EXCEPTION(OperationCanceledException, TestSupport::Run(Tasks::Delay(10s, source.Token())));
        // The bound only has to tell a cancelled wait (about 20 ms) from a full one (10 s), so it
        // leaves ample room for a slow machine.
        QVERIFY(clock.elapsed() < 5000);
    }
};

QTEST_GUILESS_MAIN(tst_Cancellation)
#include "tst_Cancellation.moc"

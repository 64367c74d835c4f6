// Work dispatched to the UI thread: order, thread, failures.
#include "platform/system/Errors.h"
#include "platform/ui/Dispatcher.h"
#include "tests/support/TestSupport.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {
// The log shows whether each co_await holds the coroutine back until its callback has run. Only
// pointers to counter and log are held, so the caller must keep both alive until the task ends.
QCoro::Task<void> RaiseThenLower(Dispatcher* dispatcher, int* counter, QStringList* log)
{
    co_await dispatcher->RunAsync(CoreDispatcherPriority::Normal, [counter, log] {
        ++*counter;
        log->append(QStringLiteral("raised"));
    });
    log->append(QStringLiteral("service call"));
    co_await dispatcher->RunAsync(CoreDispatcherPriority::Normal, [counter, log] {
        --*counter;
        log->append(QStringLiteral("lowered"));
    });
}

// Turns the outcome into a value: the message if the exception comes out of co_await, an empty
// string if nothing is thrown, which the comparison with "bad state" then rejects.
QCoro::Task<QString> Failing(Dispatcher* dispatcher)
{
    try {
        co_await dispatcher->RunAsync(CoreDispatcherPriority::Normal,
                                      [] { throw InvalidOperationException(QStringLiteral("bad state")); });
    } catch (const InvalidOperationException& e) {
        co_return e.Message();
    }
    co_return QString();
}
} // namespace

class tst_Dispatcher : public QObject
{
    Q_OBJECT

private slots:
    void runsByPriorityThenArrival()
    {
        Dispatcher* dispatcher = Dispatcher::Main();
        QStringList order;
        // All five tasks are queued before the first wait. The callbacks refer to the local order,
        // so they have to finish before the test returns.
        std::vector<QCoro::Task<void>> tasks;
        tasks.push_back(dispatcher->RunAsync(CoreDispatcherPriority::Low, [&] { order << "low"; }));
        tasks.push_back(dispatcher->RunAsync(CoreDispatcherPriority::Normal, [&] { order << "normal 1"; }));
        tasks.push_back(dispatcher->RunAsync(CoreDispatcherPriority::Idle, [&] { order << "idle"; }));
        tasks.push_back(dispatcher->RunAsync(CoreDispatcherPriority::High, [&] { order << "high"; }));
        tasks.push_back(dispatcher->RunAsync(CoreDispatcherPriority::Normal, [&] { order << "normal 2"; }));
        // Nothing runs inside RunAsync itself, even on the UI thread.
        QVERIFY(order.isEmpty());
        for (auto& task : tasks)
            TestSupport::Run(std::move(task));
        // Arrival was low, normal 1, idle, high, normal 2. Priority decides first and arrival
        // breaks the tie between the two normal ones.
        QCOMPARE(order, (QStringList{"high", "normal 1", "normal 2", "low", "idle"}));
    }

    void awaitResumesAfterTheCallback()
    {
        int counter = 0;
        QStringList log;
        TestSupport::Run(RaiseThenLower(Dispatcher::Main(), &counter, &log));
        QCOMPARE(log, (QStringList{"raised", "service call", "lowered"}));
        // The counter went 0, 1, 0.
        QCOMPARE(counter, 0);
    }

    void failureReachesTheAwaiter()
    {
        QCOMPARE(TestSupport::Run(Failing(Dispatcher::Main())), QStringLiteral("bad state"));
        // This task is not awaited, so the exception for the empty callback has to leave RunAsync
        // itself, not wait in the task.
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException,
                                 Dispatcher::Main()->RunAsync(CoreDispatcherPriority::Normal, {}));
    }

    void workerThreadsReachTheUiThread()
    {
        Dispatcher* dispatcher = Dispatcher::Main();
        QVERIFY(dispatcher->HasThreadAccess());
        // Starts as true so that the check below fails if the worker does not store its answer.
        std::atomic<bool> workerHadAccess{true};
        std::atomic<QThread*> ranOn{nullptr};
        std::atomic<bool> finished{false};
        // A worker without an event loop: it queues the work and does not wait.
        std::thread worker([&] {
            workerHadAccess = dispatcher->HasThreadAccess();
            auto task = dispatcher->RunAsync(CoreDispatcherPriority::Normal, [&] {
                ranOn = QThread::currentThread();
                finished = true;
            });
            Q_UNUSED(task);
        });
        // The callback may still be pending after the join: it needs this thread's event loop,
        // which QTRY_VERIFY runs while it polls.
        worker.join();
        QVERIFY(!workerHadAccess);
        QTRY_VERIFY(finished.load());
        QCOMPARE(ranOn.load(), QThread::currentThread());
    }

    void threadWithEventLoopResumesOnItsOwnThread()
    {
        Dispatcher* dispatcher = Dispatcher::Main();
        QThread thread;
        thread.start();
        QObject context;
        context.moveToThread(&thread);
        std::atomic<QThread*> ranOn{nullptr};
        std::atomic<QThread*> resumedOn{nullptr};
        // A static coroutine with parameters, because those are copied into the coroutine's frame;
        // the captures of a lambda coroutine stay in the lambda object, which may be gone on
        // resumption.
        struct Runner
        {
            static QCoro::Task<void> Go(Dispatcher* dispatcher, std::atomic<QThread*>* ranOn,
                                        std::atomic<QThread*>* resumedOn)
            {
                co_await dispatcher->RunAsync(CoreDispatcherPriority::High,
                                              [ranOn] { *ranOn = QThread::currentThread(); });
                *resumedOn = QThread::currentThread();
            }
        };
        // The context lives on the other thread, so the call is queued and Go starts there.
        QMetaObject::invokeMethod(&context, [&] { Runner::Go(dispatcher, &ranOn, &resumedOn); });
        QTRY_VERIFY(resumedOn.load() != nullptr);
        QCOMPARE(ranOn.load(), QThread::currentThread());
        QCOMPARE(resumedOn.load(), &thread);
        // Destroying a running QThread aborts the program, so its loop is stopped and waited for
        // first.
        thread.quit();
        thread.wait();
    }
};

QTEST_GUILESS_MAIN(tst_Dispatcher)
#include "tst_dispatcher.moc"

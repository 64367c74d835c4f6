// Keeping the screen on, against a screen-saver stand-in on a session bus of the test's own.
#include "platform/media/DisplayRequest.h"
#include "tests/support/TestSessionBus.h"

#include <QtTest>
#include <memory>

class tst_DisplayRequest : public QObject
{
    Q_OBJECT

private:
    TestSessionBus _bus;
    ScreenSaverStandIn _screenSaver;

    void Reset()
    {
        _screenSaver.Inhibits.clear();
        _screenSaver.UnInhibits.clear();
        _screenSaver.Held.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_bus.Start());
        QVERIFY(_screenSaver.Register(_bus.Connect(QStringLiteral("screensaver"))));
    }

    void init() { Reset(); }

    void activeInhibitsAndReleaseHandsTheCookieBack()
    {
        DisplayRequest request;
        request.RequestActive();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        QCOMPARE(_screenSaver.Inhibits.size(), 1);
        QCOMPARE(_screenSaver.Inhibits.at(0).Application, QStringLiteral("Pemberlux"));
        QVERIFY(!_screenSaver.Inhibits.at(0).Reason.isEmpty());
        // Exactly one inhibition is held at this point, so the first element exists and is the
        // cookie that must come back.
        const uint cookie = *_screenSaver.Held.cbegin();

        request.RequestRelease();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
        QCOMPARE(_screenSaver.UnInhibits, QList<uint>{cookie});

        // A release with nothing held is not sent.
        request.RequestRelease();
        QTest::qWait(50);
        QCOMPARE(_screenSaver.UnInhibits.size(), 1);
        QCOMPARE(request.ActiveCount(), 0);
    }

    void requestsNest()
    {
        DisplayRequest request;
        request.RequestActive();
        request.RequestActive();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        request.RequestRelease();
        QTest::qWait(50);
        // Two requests share one inhibition, and the first release only lowers the count from 2 to
        // 1.
        QCOMPARE(_screenSaver.ActiveCount(), 1);
        QCOMPARE(_screenSaver.Inhibits.size(), 1);
        request.RequestRelease();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
    }

    void destroyingReleases_data()
    {
        QTest::addColumn<bool>("waitForCookie");
        QTest::newRow("held") << true;
        QTest::newRow("inhibit still in flight") << false;
    }

    void destroyingReleases()
    {
        QFETCH(bool, waitForCookie);
        // Held by pointer so that the test picks the moment of destruction.
        auto request = std::make_unique<DisplayRequest>();
        request->RequestActive();
        if (waitForCookie)
            QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        request.reset();
        // Waits for the UnInhibit, not for a zero active count: in the in-flight row that count is
        // still zero before the Inhibit arrives, so it would prove nothing. There the cookie is
        // unknown when the object dies, and must still be handed back once the reply comes.
        QTRY_COMPARE(_screenSaver.UnInhibits.size(), 1);
        QCOMPARE(_screenSaver.Inhibits.size(), 1);
        QCOMPARE(_screenSaver.ActiveCount(), 0);
    }

    void releasedBeforeTheCookieArrivesIsLifted()
    {
        DisplayRequest request;
        request.RequestActive();
        request.RequestRelease();
        QTRY_COMPARE(_screenSaver.UnInhibits.size(), 1);
        QCOMPARE(_screenSaver.ActiveCount(), 0);
        // A new request after that one is an inhibition of its own.
        request.RequestActive();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 1);
        // Two in total: the first was lifted when its cookie arrived, and the new request did not
        // reuse it.
        QCOMPARE(_screenSaver.Inhibits.size(), 2);
        request.RequestRelease();
        QTRY_COMPARE(_screenSaver.ActiveCount(), 0);
    }

    void withoutServiceOrBusNothingHappens()
    {
        _screenSaver.Unregister();
        {
            DisplayRequest request;
            request.RequestActive();
            // The count follows the requests made, not the inhibitions granted, so it is 1 even
            // with no service to answer.
            QCOMPARE(request.ActiveCount(), 1);
            QTest::qWait(100);
            request.RequestRelease();
        }
        QVERIFY(_screenSaver.Register(QDBusConnection::connectToBus(_bus.Address(), QStringLiteral("screensaver"))));
        // The service is back, and the request made in its absence was not saved up for it.
        QCOMPARE(_screenSaver.Inhibits.size(), 0);

        // A connection looked up under a name nobody opened is a disconnected one, so calls on it
        // fail without reaching a bus.
        DisplayRequest disconnected{QDBusConnection(QStringLiteral("never connected"))};
        disconnected.RequestActive();
        disconnected.RequestRelease();
        QTest::qWait(50);
        QCOMPARE(_screenSaver.Inhibits.size(), 0);
        QCOMPARE(_screenSaver.UnInhibits.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_DisplayRequest)
#include "tst_DisplayRequest.moc"

// The promotional page: the wait, the video asked for after it, the sign-in page at the end or
// at a tap, and nothing asked for once the page has gone.
#include "core/App.h"
#include "fakeservice/media/FakeMediaLibrary.h"
#include "pages/ErrorPage.h"
#include "pages/LoginPage.h"
#include "pages/PromoPage.h"
#include "platform/system/Timing.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TappedRoutedEventArgs.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"

#include <QSignalSpy>
#include <QtTest>

class tst_PromoPage : public QObject
{
    Q_OBJECT

private:
    // Built once for all tests, so its request log keeps growing. Each test therefore notes the
    // count at its start and compares with that, not with zero.
    std::unique_ptr<DialogTestBed> _bed;
    FakeWindowHost _window;
    // Owned by the fixture: made in init() and deleted in cleanup().
    Frame* _frame = nullptr;

    qsizetype PromoRequests()
    {
        qsizetype count = 0;
        for (const FakeRequest& request : _bed->Log().Entries(FakeFamily::Web))
            count += request.rawPath == FakeMediaLibrary::PROMO_PATH.toLatin1() ? 1 : 0;
        return count;
    }
    // An ErrorPage goes in first so that the promo page has something to go back to, which
    // leavingEarlyStopsTheWait() relies on. Null means the frame shows some other page.
    PromoPage* Open()
    {
        _frame->Navigate<ErrorPage>(QStringLiteral("before"));
        _frame->Navigate<PromoPage>();
        auto* page = qobject_cast<PromoPage*>(_frame->Content());
        // What the page's layout does once it has loaded.
        if (page)
            page->rootGrid_Loaded();
        return page;
    }
    // The page's pause after test scaling, so the waits below stay in proportion to it whatever
    // the scale.
    static std::chrono::milliseconds Wait() { return Timing::Scaled(PromoPage::PAUSE_BEFORE_VIDEO_PLAY); }

private slots:
    void initTestCase()
    {
        _bed = std::make_unique<DialogTestBed>();
        FakeMediaLibrary::Serve(_bed->Service());
        PageTestBed::RegisterPages(_bed->Context());
        // The absence checks rest on this: if the page asked another address, PromoRequests()
        // would stay level and they would pass for the wrong reason.
        QCOMPARE(PromoPage::VIDEO_URL(), _bed->Service().BaseUrl(FakeFamily::Web) + FakeMediaLibrary::PROMO_PATH);
    }

    void init()
    {
        WindowHost::SetCurrent(&_window);
        _frame = new Frame;
        _window.SetContent(_frame);
    }

    void cleanup()
    {
        // The window lets go of the frame before it is deleted, so it does not keep a dangling
        // pointer.
        _window.SetContent(nullptr);
        delete _frame;
        _frame = nullptr;
        WindowHost::SetCurrent(nullptr);
    }

    void aTapInTheWaitGoesToSignInAndNothingIsAskedFor()
    {
        const qsizetype before = PromoRequests();
        // A QPointer turns null if the frame destroys the page on leaving; the last check accepts
        // that as well as a stopped timer.
        QPointer<PromoPage> page = Open();
        QVERIFY(page);
        QCOMPARE(page->VisualStateModes()->CurrentState(), PromoPage::LOADING_PROMO_VIDEO_STATE_NAME);
        QVERIFY(page->IsTimerRunning());
        TappedRoutedEventArgs tap;
        _frame->Tapped.Invoke(_frame, tap);
        QVERIFY(qobject_cast<LoginPage*>(_frame->Content()));
        // Three times the pause: a scaled wait of 100 ms gives 300 ms, well past the moment a
        // forgotten timer would have fired.
        QTest::qWait(int(Wait().count()) * 3);
        QCOMPARE(PromoRequests(), before);
        QVERIFY(!page || !page->IsTimerRunning());
    }

    void theVideoIsAskedForAfterTheWaitAndItsEndOpensSignIn()
    {
        const qsizetype before = PromoRequests();
        PromoPage* page = Open();
        QVERIFY(page);
        QTest::qWait(int(Wait().count()) / 2);
        QCOMPARE(PromoRequests(), before);
        // Any rise counts, because a media player may fetch one file in several requests.
        QTRY_VERIFY_WITH_TIMEOUT(PromoRequests() > before, 10000);
        QCOMPARE(page->VisualStateModes()->CurrentState(), PromoPage::PLAYING_PROMO_VIDEO_STATE_NAME);
        QVERIFY(!page->IsTimerRunning());
        // Attached once the video is playing, so the single change counted below is the one made
        // by its end.
        QSignalSpy navigated(_frame, &Frame::ContentChanged);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage*>(_frame->Content()), 20000);
        QCOMPARE(navigated.count(), 1);
    }

    void leavingEarlyStopsTheWait()
    {
        const qsizetype before = PromoRequests();
        QPointer<PromoPage> page = Open();
        QVERIFY(page->IsTimerRunning());
        _frame->GoBack();
        QVERIFY(qobject_cast<ErrorPage*>(_frame->Content()));
        QTest::qWait(int(Wait().count()) * 3);
        QCOMPARE(PromoRequests(), before);
        QVERIFY(!page || !page->IsTimerRunning());
    }
};

QTEST_MAIN(tst_PromoPage)
#include "tst_PromoPage.moc"

// The tutorial's moves: next and previous, the keys, the system back request, and which
// animation runs on each page.
#include "core/App.h"
#include "pages/MainPage.h"
#include "pages/TutorialPage.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/FakeWindowHost.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/SystemNavigationManager.h"
#include "tests/support/PageTestBed.h"

#include <QSignalSpy>
#include <QTest>

// Drives a real tutorial page inside a frame and a fake window, and checks the selected index, the
// animation signals and the frame's current page after each move. Open builds the frame and page
// for the running test. The tests then call the page's handlers directly, press keys on the window
// or raise a back request. The window host is set in init, before Open, and withdrawn in cleanup
// once the window has let go of its content.
class TestTutorialPage : public QObject
{
    Q_OBJECT

    PageTestBed _bed;
    FakeWindowHost _window;
    Frame* _frame = nullptr;

    // Both pages are registered before navigating because the frame makes a page through its
    // registered factory. MainPage is there for the test that leaves the tutorial.
    TutorialPage* Open()
    {
        _frame = new Frame;
        _window.SetContent(_frame);
        PageRegistry::Register(&TutorialPage::staticMetaObject, [this] { return new TutorialPage(_bed.Context()); });
        PageRegistry::Register(&MainPage::staticMetaObject, [this] { return new MainPage(_bed.Context()); });
        _frame->Navigate<TutorialPage>();
        return qobject_cast<TutorialPage*>(_frame->Content());
    }

private slots:
    void initTestCase()
    {
        UserLoginDetail record;
        record.User = std::make_shared<OnlineUser>();
        record.LoginToken = LoginToken();
        _bed.AppSettings().SetCachedUserLoginDetail(record);
    }
    void init() { WindowHost::SetCurrent(&_window); }
    void cleanup()
    {
        _window.SetContent(nullptr);
        WindowHost::SetCurrent(nullptr);
    }

    void firstAnimationShowsTheSecondPage()
    {
        TutorialPage* page = Open();
        QVERIFY(!page->IsContentReady());
        QCOMPARE(page->SelectedIndex(), 0);
        QSignalSpy animations(page, &TutorialPage::AnimationChanged);
        // Calling the handler by hand stands for the first image having loaded, so no real
        // animation has to play.
        page->gifviewcontrolAnimation1_GifImageLoaded();
        QVERIFY(page->IsContentReady());
        QCOMPARE(page->SelectedIndex(), 1);
        // Stop, start, stop, in the columns' order.
        QCOMPARE(animations.size(), 3);
        QCOMPARE(animations.at(0), (QVariantList{0, false}));
        QCOMPARE(animations.at(1), (QVariantList{1, true}));
        QCOMPARE(animations.at(2), (QVariantList{2, false}));
    }

    void swipeRunsTheAnimationShown_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("running");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        // The pages have indexes 0 to 2, so 3 is just past the end; -1 marks that no signal is
        // expected.
        QTest::newRow("out of range") << 3 << -1;
    }
    void swipeRunsTheAnimationShown()
    {
        QFETCH(int, index);
        QFETCH(int, running);
        TutorialPage* page = Open();
        QSignalSpy animations(page, &TutorialPage::AnimationChanged);
        page->pivotContents_SelectionChanged(index);
        if (running < 0) {
            QCOMPARE(animations.size(), 0);
            return;
        }
        // One signal comes per animation, in index order: for index 1 they are (0, false), (1,
        // true), (2, false).
        QCOMPARE(animations.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(animations.at(i), (QVariantList{i, i == running}));
    }

    void nextPreviousAndKeys()
    {
        TutorialPage* page = Open();
        // At the first page Backspace and previous do nothing, and the back request is left.
        _window.PressKey(Qt::Key_Backspace);
        page->buttonPreviousPage_Click();
        QCOMPARE(page->SelectedIndex(), 0);
        QVERIFY(!SystemNavigationManager::GetForCurrentView().RequestBack());

        // Return is used here and Enter further down because Qt gives the main and keypad keys
        // different codes.
        _window.PressKey(Qt::Key_Return);
        QCOMPARE(page->SelectedIndex(), 1);
        page->buttonGotIt_Click();
        QCOMPARE(page->SelectedIndex(), 2);
        QVERIFY(SystemNavigationManager::GetForCurrentView().RequestBack());
        QCOMPARE(page->SelectedIndex(), 1);
        _window.PressKey(Qt::Key_Backspace);
        QCOMPARE(page->SelectedIndex(), 0);
        _window.PressKey(Qt::Key_A);
        QCOMPARE(page->SelectedIndex(), 0);

        // Jumps to the last page, where the same key that moved forward before now navigates to
        // MainPage.
        page->pivotContents_SelectionChanged(2);
        _window.PressKey(Qt::Key_Enter);
        QCOMPARE(_frame->SourcePageType(), &MainPage::staticMetaObject);
        // Left: the keys reach it no more.
        QVERIFY(!SystemNavigationManager::GetForCurrentView().RequestBack());
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output is included after it.
QTEST_MAIN(TestTutorialPage)
#include "tst_TutorialPage.moc"

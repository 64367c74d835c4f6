/*
 * Keeps one selected index for the tutorial's pages and moves it on buttons, keys, the back
 * request and the first animation's load. Moves made in code go through Select, which stores and
 * announces the index and then calls pivotContents_SelectionChanged; a swipe reported by the QML
 * enters at that second method. There the selected page's animation is started and the others are
 * stopped. Back and key events are subscribed on arrival and dropped on leaving.
 */
#include "pages/TutorialPage.h"

#include "components/controls/GifViewControl.h"
#include "core/App.h"
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Frame.h"
#include "platform/ui/SystemNavigationManager.h"
#include "platform/ui/WindowHost.h"

TutorialPage::TutorialPage(AppContext&, QObject* parent) : Page(parent)
{
    SetNavigationCacheMode(NavigationCacheMode::Disabled);
}

void TutorialPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    _backToken = SystemNavigationManager::GetForCurrentView().BackRequested.Subscribe(
        this, [this](SystemNavigationManager*, BackRequestedEventArgs& args) { TutorialPage_BackRequested(args); });
    if (WindowHost* window = WindowHost::Current())
        _keyUpToken = window->KeyUp.Subscribe(this, [this](WindowHost*, KeyEventArgs& key) { CoreWindow_KeyUp(key); });
}

void TutorialPage::OnNavigatedFrom(const NavigationEventArgs& e)
{
    Page::OnNavigatedFrom(e);
    SystemNavigationManager::GetForCurrentView().BackRequested.Unsubscribe(_backToken);
    if (WindowHost* window = WindowHost::Current())
        window->KeyUp.Unsubscribe(_keyUpToken);
    _backToken = _keyUpToken = 0;
}

void TutorialPage::SetAnimation(int index, GifViewControl* control)
{
    // An index outside 0..2 is ignored. The slot is a QPointer, so it turns null when the control
    // is destroyed and readers must test it.
    if (index >= 0 && index < PAGE_COUNT)
        _animations[index] = control;
}

GifViewControl* TutorialPage::Animation(int index) const
{
    return index >= 0 && index < PAGE_COUNT ? _animations[index].data() : nullptr;
}

void TutorialPage::gifviewcontrolAnimation1_GifImageLoaded()
{
    SetIsContentReady(true);
    // The bound index of the pivot: a loaded first animation shows the second page.
    Select(1);
}

void TutorialPage::Select(int index)
{
    if (index == _selectedIndex)
        return;
    _selectedIndex = index;
    emit SelectedIndexChanged();
    pivotContents_SelectionChanged(index);
}

void TutorialPage::pivotContents_SelectionChanged(int index)
{
    if (index < 0 || index >= PAGE_COUNT)
        return;
    // Select has stored and announced the index before it calls here, so this block is for swipes
    // and keeps one move from raising the signal twice.
    if (index != _selectedIndex) {
        _selectedIndex = index;
        emit SelectedIndexChanged();
    }
    for (int i = 0; i < PAGE_COUNT; ++i) {
        const bool run = i == index;
        if (GifViewControl* animation = _animations[i]) {
            if (run)
                animation->StartAnimation();
            else
                animation->StopAnimation();
        }
        // Raised for a slot without a control too: index 1 gives 0 false, 1 true, 2 false.
        emit AnimationChanged(i, run);
    }
}

void TutorialPage::buttonGotIt_Click()
{
    if (_selectedIndex == 0 || _selectedIndex == 1) {
        Select(_selectedIndex + 1);
    } else if (_selectedIndex == 2) {
        if (Frame* frame = GetFrame())
            frame->Navigate(QString::fromLatin1(App::MAIN_PAGE));
    }
}

void TutorialPage::buttonPreviousPage_Click()
{
    // The button is hidden on the first page; it stops there all the same.
    if (_selectedIndex > 0)
        Select(_selectedIndex - 1);
}

void TutorialPage::TutorialPage_BackRequested(BackRequestedEventArgs& e)
{
    // On the first page Handled is left as it came.
    if (_selectedIndex > 0) {
        Select(_selectedIndex - 1);
        e.Handled = true;
    }
}

void TutorialPage::CoreWindow_KeyUp(KeyEventArgs& e)
{
    if (e.Key == Qt::Key_Backspace) {
        if (_selectedIndex > 0)
            Select(_selectedIndex - 1);
    } else if (e.Key == Qt::Key_Return || e.Key == Qt::Key_Enter) {
        buttonGotIt_Click();
    }
}

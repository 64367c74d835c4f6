#pragma once
// The first-run introduction, shown once to a user signing in on this machine for the first
// time: three tutorial pages, each with an animation. Next (buttonGotIt or Enter) moves on
// and opens the main page from the last one; previous (buttonPreviousPage, Backspace or the
// system back request) moves back and stops at the first page.
//
// The page's C++ holds the selected index of pivotContents and starts and stops the three
// animations through the GIF views the QML registers with it.
#include "platform/ui/Event.h"
#include "platform/ui/KeyEventArgs.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <array>

class AppContext;
class BackRequestedEventArgs;
class GifViewControl;
Q_MOC_INCLUDE("components/controls/GifViewControl.h")
class QObject;

class TutorialPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(bool, IsContentReady, _isContentReady)
    // pivotContents' selected index (0, 1 or 2); the QML binds it and reports the user's swipes.
    Q_PROPERTY(int SelectedIndex READ SelectedIndex NOTIFY SelectedIndexChanged)

public:
    static constexpr int PAGE_COUNT = 3;

    explicit TutorialPage(AppContext& context, QObject* parent = nullptr);

    int SelectedIndex() const { return _selectedIndex; }

    // The QML hands over gifviewcontrolAnimation1..3 as they are made (index 0..2).
    Q_INVOKABLE void SetAnimation(int index, GifViewControl* control);
    // The animation control of a tutorial page, or none.
    GifViewControl* Animation(int index) const;

    Q_INVOKABLE void gifviewcontrolAnimation1_GifImageLoaded();
    // The pivot's selection: the user's swipe, or the page's own moves.
    Q_INVOKABLE void pivotContents_SelectionChanged(int index);
    Q_INVOKABLE void buttonGotIt_Click();
    Q_INVOKABLE void buttonPreviousPage_Click();
    void TutorialPage_BackRequested(BackRequestedEventArgs& e);
    void CoreWindow_KeyUp(KeyEventArgs& e);

signals:
    void SelectedIndexChanged();
    // Raised for each start and stop of an animation (index 0..2), in the order done.
    void AnimationChanged(int index, bool running);

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;
    void OnNavigatedFrom(const NavigationEventArgs& e) override;

private:
    void Select(int index);

    bool _isContentReady = false;
    int _selectedIndex = 0;
    std::array<QPointer<GifViewControl>, PAGE_COUNT> _animations;
    EventToken _backToken = 0;
    EventToken _keyUpToken = 0;
};

/*
 * Keeps the window state that needs no platform code and passes each change to a protected hook of
 * the subclass. The state is stored before the hook runs, so a hook that reads it back sees the
 * new value. ContentChanged comes last, after the new frame is shown and the old one let go.
 */
#include "platform/ui/WindowHost.h"

#include "platform/ui/Frame.h"
#include "platform/ui/TitleBar.h"

namespace {
QPointer<WindowHost>& CurrentWindow()
{
    static QPointer<WindowHost> current;
    return current;
}
} // namespace

WindowHost::WindowHost(QObject* parent) : QObject(parent), _titleBar(new TitleBar(this)) {}

WindowHost::~WindowHost() = default;

Frame* WindowHost::Content() const
{
    return _content;
}

WindowHost* WindowHost::Current()
{
    return CurrentWindow();
}

void WindowHost::SetCurrent(WindowHost* window)
{
    CurrentWindow() = window;
}

void WindowHost::SetContent(Frame* frame)
{
    if (frame == _content)
        return;
    Frame* previous = _content;
    _content = frame;
    if (frame)
        frame->setParent(this);
    ShowContent(frame);
    // The old frame is detached only after the new one is in place; on the first call there is
    // none.
    if (previous) {
        previous->SetHost(nullptr);
        // A page of the old frame may be the one that asked for the new frame.
        previous->deleteLater();
    }
    emit ContentChanged();
}

void WindowHost::Activate()
{
    ++_activationCount;
    BringToFront();
}

void WindowHost::SetPreferredMinSize(const QSize& size)
{
    _preferredMinSize = size;
    ApplyPreferredMinSize(size);
}

bool WindowHost::TryEnterFullScreenMode()
{
    // The hook runs only on a real change, so repeated calls do not reach the platform twice.
    if (!_fullScreen) {
        _fullScreen = true;
        ApplyFullScreen(true);
    }
    return true;
}

void WindowHost::ExitFullScreenMode()
{
    if (!_fullScreen)
        return;
    _fullScreen = false;
    ApplyFullScreen(false);
}

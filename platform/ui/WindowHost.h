#pragma once
// The application's window as the application object and the pages see it: the root frame
// as its content, activation, title-bar colours, its size and visibility, window-wide keys
// and the UI dispatcher. QuickWindowHost is the real one; FakeWindowHost serves tests.
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Event.h"
#include "platform/ui/KeyEventArgs.h"

#include <QObject>
#include <QPointer>
#include <QSize>

class Frame;
class TitleBar;

class WindowHost : public QObject
{
    Q_OBJECT
public:
    explicit WindowHost(QObject* parent = nullptr);
    ~WindowHost() override;

    // The current window, or none before the application made one.
    static WindowHost* Current();
    static void SetCurrent(WindowHost* window);

    Frame* Content() const;
    // The window takes the frame; the previous frame and its pages are dropped.
    void SetContent(Frame* frame);

    // Shows the window and brings it to the front. Counted, so a launch can be checked to
    // activate exactly once.
    void Activate();
    int ActivationCount() const { return _activationCount; }

    TitleBar* GetTitleBar() const { return _titleBar; }

    void SetPreferredMinSize(const QSize& size);
    QSize PreferredMinSize() const { return _preferredMinSize; }

    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual bool Visible() const = 0;

    Dispatcher* GetDispatcher() const { return Dispatcher::Main(); }

    // Full-screen mode of the window; leaving it returns the window to its state before.
    bool TryEnterFullScreenMode();
    void ExitFullScreenMode();
    bool IsFullScreenMode() const { return _fullScreen; }

    Event<WindowHost*, KeyEventArgs&> KeyDown;
    Event<WindowHost*, KeyEventArgs&> KeyUp;

signals:
    void ContentChanged();
    void SizeChanged(double width, double height);
    void VisibilityChanged(bool visible);

protected:
    virtual void ShowContent(Frame* frame) = 0;
    virtual void BringToFront() = 0;
    virtual void ApplyPreferredMinSize(const QSize& size) { Q_UNUSED(size); }
    virtual void ApplyFullScreen(bool fullScreen) { Q_UNUSED(fullScreen); }

private:
    QPointer<Frame> _content;
    int _activationCount = 0;
    TitleBar* _titleBar = nullptr;
    QSize _preferredMinSize;
    bool _fullScreen = false;
};

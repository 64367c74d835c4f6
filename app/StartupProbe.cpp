/*
 * Follows the signals from the window's content to the frame's page to that page's Loaded, which
 * sets a flag and asks for a redraw. The next buffer swap that finds the flag set prints the time
 * and page type, once, and ends the program.
 */
#include "StartupProbe.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Page.h"
#include "platform/ui/QuickWindowHost.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <cstdio>
#include <ctime>

void StartupProbe::AttachIfRequested(QuickWindowHost& window)
{
    if (qEnvironmentVariableIsEmpty(VARIABLE))
        return;
    new StartupProbe(window);
}

StartupProbe::StartupProbe(QuickWindowHost& window) : QObject(&window), _window(&window)
{
    connect(&window, &WindowHost::ContentChanged, this, &StartupProbe::WatchPage);
    // The render loop may swap on its own thread: the handler only reads atomics there.
    connect(window.Window(), &QQuickWindow::frameSwapped, this, &StartupProbe::OnFrameSwapped,
            Qt::DirectConnection);
}

void StartupProbe::WatchPage()
{
    Frame* frame = _window ? _window->Content() : nullptr;
    if (!frame)
        return;
    connect(frame, &Frame::ContentChanged, this, [this, frame] {
        Page* page = frame->Content();
        if (!page)
            return;
        connect(page, &Page::Loaded, this, [this, page] {
            _pageType = page->metaObject()->className();
            // Set after the name, so a swap on the render thread that sees the flag also sees the
            // name.
            _pageShown = true;
            if (_window)
                _window->Window()->update();
        });
    });
}

void StartupProbe::OnFrameSwapped()
{
    if (!_pageShown || _reported.exchange(true))
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    std::printf("first-frame %lld %s\n", nanoseconds, _pageType.constData());
    std::fflush(stdout);
    // Queued, so that quit runs on the application's thread even when the swap came from the
    // render thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

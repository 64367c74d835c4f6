/*
 * Hosts a root frame in a window and makes that host the current one until destruction.
 */
#include "tests/support/ShellWindow.h"

#include "core/App.h"
#include "platform/ui/Frame.h"

#include <QQuickWindow>
#include <QTest>

ShellWindow::ShellWindow(int width, int height) : frame(App::CreateRootFrame())
{
    WindowHost::SetCurrent(&host);
    host.Window()->resize(width, height);
    host.SetContent(frame);
}

ShellWindow::~ShellWindow()
{
    WindowHost::SetCurrent(nullptr);
}

bool ShellWindow::Show(const QString& pageType, const QVariant& parameter)
{
    // A refused navigation returns early, so the window is not shown for it.
    if (!frame->Navigate(pageType, parameter))
        return false;
    host.Window()->show();
    return QTest::qWaitForWindowExposed(host.Window());
}

#pragma once
// The application's window with a root frame, of the given size and the current window while it
// lives (the dialogs and pickers of the page it shows open in it).
//
//     ShellWindow window(1000, 640);
//     QVERIFY(window.Show(QStringLiteral("ContentsPage"), parameter));
//     auto* page = qobject_cast<ContentsPage*>(window.frame->Content());
#include "platform/ui/QuickWindowHost.h"

#include <QString>
#include <QVariant>

class Frame;
class QQuickWindow;

struct ShellWindow
{
    explicit ShellWindow(int width = 900, int height = 700);
    ~ShellWindow();

    QQuickWindow* Window() { return host.Window(); }
    // Navigates the frame to the page and shows the window; false when either fails.
    bool Show(const QString& pageType, const QVariant& parameter = {});

    QuickWindowHost host;
    Frame* frame;
};

#pragma once
// The offline videos page in a frame of a real window (offscreen or under Xvfb), the
// current window while it lives, so its grid builds delegates through the item-template
// selectors and its width states follow the window.
//
//     LocalStorageWindow window(bed.Context());
//     QVERIFY(window.Show());
//     QTRY_COMPARE(window.TemplateOf(0), QStringLiteral("LocalStorageItemTemplate.qml"));
#include "platform/ui/QuickWindowHost.h"

#include <QPointer>
#include <QString>

class AppContext;
class Frame;
class LocalStoragePage;
class QQuickItem;

class LocalStorageWindow
{
public:
    // Registers the pages a test frame navigates to over the context and sets the
    // application resources the page reads (the narrow width at its application value).
    explicit LocalStorageWindow(AppContext& context, int width = 1000, int height = 700);
    ~LocalStorageWindow();

    // Navigates the frame to the page and shows the window; false when either fails.
    bool Show();
    QuickWindowHost& Host() { return _host; }
    // Resizes the window and waits until it reports the size; false when it never does.
    bool Resize(int width, int height);
    Frame& GetFrame() { return *_frame; }
    // The page the frame shows, when it is the offline videos page.
    LocalStoragePage* Page() const;
    QQuickItem* Grid() const;
    // The delegate of the grid's row, when the grid has made it.
    QQuickItem* Delegate(int index) const;
    // The file name of the template the row's delegate loaded, or empty.
    QString TemplateOf(int index) const;
    // An element of the row's template by objectName.
    QQuickItem* InTemplate(int index, const QString& name) const;

private:
    QuickWindowHost _host;
    QPointer<Frame> _frame;
    double _lastWidth = 0;
};

/*
 * Hosts the offline videos page in a frame inside a window of its own. The constructor registers
 * the pages, sets the narrow width and makes the window current; Show then navigates and waits for
 * the display. The lookups build on one another, from Page to Grid to Delegate and on into the
 * row's template.
 */
#include "tests/support/LocalStorageWindow.h"

#include "core/App.h"
#include "core/UtilityFuncs.h"
#include "pages/LocalStoragePage.h"
#include "pages/PageTypes.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "tests/support/PageTestBed.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

LocalStorageWindow::LocalStorageWindow(AppContext& context, int width, int height)
{
    // Page types are registered once per process, however many of these windows a test makes.
    static const bool registered = [] {
        PageTypes::Register();
        return true;
    }();
    Q_UNUSED(registered);
    PageTestBed::RegisterPages(context);
    ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), App::MIN_NARROW_WIDTH);
    WindowHost::SetCurrent(&_host);
    _host.Window()->resize(width, height);
    // Resize waits on this width, which SizeChanged keeps up to date from here on.
    _lastWidth = width;
    QObject::connect(&_host, &WindowHost::SizeChanged, &_host, [this](double newWidth, double) { _lastWidth = newWidth; });
    _frame = new Frame;
    _host.SetContent(_frame);
}

LocalStorageWindow::~LocalStorageWindow()
{
    // _host is destroyed after this body has run, so it must stop being the current window first.
    WindowHost::SetCurrent(nullptr);
}

bool LocalStorageWindow::Show()
{
    if (!_frame->Navigate(QStringLiteral("LocalStoragePage")))
        return false;
    _host.Window()->show();
    _host.Window()->requestActivate();
    return QTest::qWaitForWindowExposed(_host.Window()) && QTest::qWaitForWindowActive(_host.Window());
}

bool LocalStorageWindow::Resize(int width, int height)
{
    _host.Window()->resize(width, height);
    // A shown window takes its new size when the display confirms it.
    return QTest::qWaitFor([&] { return _lastWidth == width && _host.Height() == height; });
}

LocalStoragePage* LocalStorageWindow::Page() const
{
    // The frame pointer turns null when the frame is destroyed, and the cast gives null for any
    // other page.
    return _frame ? qobject_cast<LocalStoragePage*>(_frame->Content()) : nullptr;
}

QQuickItem* LocalStorageWindow::Grid() const
{
    LocalStoragePage* page = Page();
    return page ? qobject_cast<QQuickItem*>(page->FindName(QStringLiteral("gridviewLocalVideos"))) : nullptr;
}

QQuickItem* LocalStorageWindow::Delegate(int index) const
{
    QQuickItem* grid = Grid();
    QQuickItem* item = nullptr;
    // A grid view gives null here for a row whose delegate does not exist, for example one far out
    // of view.
    if (grid)
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

QString LocalStorageWindow::TemplateOf(int index) const
{
    auto* loader = UtilityFuncs::FindChildControl<QQuickItem>(Delegate(index), QStringLiteral("itemtemplateLocalVideo"));
    return loader ? loader->property("source").toUrl().fileName() : QString();
}

QQuickItem* LocalStorageWindow::InTemplate(int index, const QString& name) const
{
    return qobject_cast<QQuickItem*>(ItemFinder::FindByName(Delegate(index), name));
}

#pragma once
// What a test in a real window shares: the warnings logged while it runs, which must stay
// none (but the machine's own complaints: no sound server, the web engine's note on a type
// of its QML module), its screenshots, kept as artefacts under <build>/tests/artefacts, and
// the clicks and look-ups a user's hand and eye make.
//
//     void initTestCase() { WindowTestSupport::PreparePages(); }
//     void init() { WindowTestSupport::Warnings().clear(); }
//     void cleanup() { WindowTestSupport::VerifyNoWarnings(); }
//     QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("MainPage")));
#include "tests/support/TestSupport.h"

#include <QList>
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DialogTestBed;
class OnlineUser;
class Page;
class QQuickItem;
class QQuickWindow;

namespace WindowTestSupport {

// Installs the collector over the handler in place (which still gets every message). The
// warnings that count are those `counted` matches.
void CollectWarnings(const QRegularExpression& counted = TestSupport::AnyWarningButNoSoundServer());
QStringList& Warnings();
// Fails the running test when a warning was collected, naming each.
void VerifyNoWarnings();
// Once per test case of pages in a window: collects the warnings, registers the pages' QML
// types and gives the narrow width its application value.
void PreparePages();
// The local service for pages in a window: the seed's teacher (changed by `adjust`, when
// given) is the cached sign-in, and the pages a frame may open are made over the bed's context.
std::unique_ptr<DialogTestBed> SignedInBed(const std::function<void(OnlineUser&)>& adjust = {});
// The media library served by the bed's local service, without the seed's posters (they live
// on a host of the real service).
void ServeMedia(DialogTestBed& bed);
// Saves what the window shows as <name>.png; false when that fails.
bool Keep(QQuickWindow* window, const QString& name);
// A warning of the platform's own that a test accepts, by its exact text.
void IgnoreWarning(const QString& message);

// A page's element by its objectName, or none.
QQuickItem* Item(Page* page, const char* name);
// The visible items below `root` (none without a root) with that objectName, and that text
// when one is given.
QList<QQuickItem*> ShownItems(QQuickItem* root, const QString& name, const QString& text = {});
// The first of them, or none.
QQuickItem* ShownItem(QQuickItem* root, const QString& name, const QString& text = {});
// The first item of the whole window, its pop-ups included, that `matches`, breadth first.
QQuickItem* FindItem(QQuickWindow* window, const std::function<bool(QQuickItem*)>& matches);
// Each character as its own key press and release.
void Type(QQuickWindow* window, const QString& text);

// Where in an item a click lands, reckoned once the window has laid the item out: a share of
// its width and height, plus a distance in pixels. By default its middle.
struct Spot
{
    QPointF share{0.5, 0.5};
    QPointF offset;
};
// A click on the item once it shows and the window has laid out its items, as a user clicks
// only what the window has shown; fails the test when there is no item or it stays hidden.
void Click(QQuickWindow* window, QQuickItem* item, Spot spot = {}, Qt::MouseButton button = Qt::LeftButton);

} // namespace WindowTestSupport

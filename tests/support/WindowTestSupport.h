#pragma once
// What a test in a real window shares: the warnings logged while it runs, which must stay
// none (but the machine's own complaints: no sound server, the web engine's note on a type
// of its QML module), and its screenshots, kept as artefacts under <build>/tests/artefacts.
//
//     void initTestCase() { WindowTestSupport::CollectWarnings(); }
//     void init() { WindowTestSupport::Warnings().clear(); }
//     void cleanup() { QVERIFY2(WindowTestSupport::Warnings().isEmpty(), ...); }
//     QVERIFY(WindowTestSupport::Keep(window, QStringLiteral("MainPage")));
#include <QString>
#include <QStringList>

class Page;
class QQuickItem;
class QQuickWindow;

namespace WindowTestSupport {

// Installs the collector over the handler in place (which still gets every message).
void CollectWarnings();
QStringList& Warnings();
// Saves what the window shows as <name>.png; false when that fails.
bool Keep(QQuickWindow* window, const QString& name);
// A warning of the platform's own that a test accepts, by its exact text.
void IgnoreWarning(const QString& message);

// A page's element by its objectName, or none.
QQuickItem* Item(Page* page, const char* name);
// Each character as its own key press and release.
void Type(QQuickWindow* window, const QString& text);
// A left click in the middle of the item, once the window has laid out its items (as a user
// clicks only what the window has shown).
void Click(QQuickWindow* window, QQuickItem* item);

} // namespace WindowTestSupport

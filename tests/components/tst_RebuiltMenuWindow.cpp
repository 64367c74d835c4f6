// A menu whose entries a model has just replaced, opened and clicked at once in a real window:
// the click reaches the entry it was aimed at. The new entries are placed by the menu's list
// only when the window next lays out its items (the entries they replace are deleted later),
// so a click aimed before that lands on entries still piled at the list's origin.
#include "tests/support/WindowTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
const char* const MENU_QML = "import QtQuick\n"
                             "import QtQuick.Controls\n"
                             "Item {\n"
                             "    id: root\n"
                             "    width: 400; height: 400\n"
                             "    property var entries: [\"360p\", \"480p\", \"720p\"]\n"
                             "    property string chosen\n"
                             "    Button {\n"
                             "        objectName: \"button\"\n"
                             "        y: 300\n"
                             "        text: \"Resolution\"\n"
                             "        onClicked: menu.open()\n"
                             "        Menu {\n"
                             "            id: menu\n"
                             "            y: -height\n"
                             "            Repeater {\n"
                             "                model: root.entries\n"
                             "                delegate: MenuItem {\n"
                             "                    required property string modelData\n"
                             "                    objectName: \"entry_\" + modelData\n"
                             "                    text: modelData\n"
                             "                    onTriggered: root.chosen = modelData\n"
                             "                }\n"
                             "            }\n"
                             "        }\n"
                             "    }\n"
                             "}\n";

QQuickItem* Named(QQuickWindow* window, const QString& name)
{
    return WindowTestSupport::FindItem(window, [&name](QQuickItem* item) { return item->objectName() == name; });
}
} // namespace

class tst_RebuiltMenuWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTestSupport::CollectWarnings(); }
    void init() { WindowTestSupport::Warnings().clear(); }
    void cleanup()
    {
        QVERIFY2(WindowTestSupport::Warnings().isEmpty(),
                 qPrintable(WindowTestSupport::Warnings().join(QLatin1Char('\n'))));
    }

    void clickReachesAnEntryJustRebuilt()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(MENU_QML, QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto* root = qobject_cast<QQuickItem*>(object.get());
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        root->setParentItem(window.contentItem());
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // As the player's menu after a chapter switch: the same names, new entries.
        root->setProperty(
            "entries", QStringList{QStringLiteral("360p"), QStringLiteral("480p"), QStringLiteral("720p")});
        WindowTestSupport::Click(&window, Named(&window, QStringLiteral("button")));
        QQuickItem* entry = Named(&window, QStringLiteral("entry_360p"));
        QVERIFY(entry && entry->isVisible());
        WindowTestSupport::Click(&window, entry);
        QTRY_COMPARE(root->property("chosen").toString(), QStringLiteral("360p"));
    }
};

QTEST_MAIN(tst_RebuiltMenuWindow)
#include "tst_RebuiltMenuWindow.moc"

// Records as QML sees them: notifying properties update bindings, silent and command
// properties bind without warnings, plain records read as value types.
#include "foundation/JsonMapper.h"
#include "records/NotificationRecords.h"
#include "records/TVProgrammesData.h"
#include "records/Video.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

// Each test compiles a small inline QML object, hands it a C++ record or list as an initial
// property, and reads the bound results back through root->property(). Locals are declared engine
// first and root last, so root is destroyed before the records its bindings read.
class TestRecordsInQml : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. A binding that yields the right value but logs a warning,
    // such as one about a property that cannot notify, still fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void notifyingRecordBindsThroughItsList()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Each binding falls back to a plain value while list or item is unset, so none of them
        // reads through null.
        component.setData(R"(
            import QtQml
            QtObject {
                property var list
                property var item: list ? list.get(0) : null
                property string title: item ? item.Title : ""
                property bool more: item ? item.HasMoreButton : false
                property bool hasCommand: item ? item.ShareCommand !== null : false
                property int count: list ? list.count : 0
            })",
                          QUrl());
        // QML receives a pointer to this stack object, so the list must outlive root.
        ObservableCollection<std::shared_ptr<Video>> list;
        auto video = std::make_shared<Video>();
        video->SetTitle(QStringLiteral("Cells"));
        // The action is empty because the test only needs ShareCommand to be non-null and never
        // runs it.
        video->SetShareCommand(std::make_shared<RelayCommand>([] {}));
        list.Add(video);
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"list", QVariant::fromValue(&list)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("count").toInt(), 1);
        QCOMPARE(root->property("title").toString(), QStringLiteral("Cells"));
        QVERIFY(root->property("more").toBool());
        QVERIFY(root->property("hasCommand").toBool());
        // Only the video changes here, not the list. The new title can reach QML only if Title's
        // own notification makes the binding run again.
        video->SetTitle(QStringLiteral("Plant Cells"));
        QCOMPARE(root->property("title").toString(), QStringLiteral("Plant Cells"));
    }

    void silentPropertiesBindWithoutWarnings()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            QtObject {
                property var item
                property string name: item ? item.Name : ""
                property bool read: item ? item.IsRead : false
            })",
                          QUrl());
        // The JSON holds no IsRead value; it is set further down, once root exists. The shared
        // pointer keeps the record alive while QML uses the raw QObject pointer.
        auto notification =
            JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(R"({"Name":"New video"})");
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            {{"item", QVariant::fromValue<QObject*>(notification.get())}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("name").toString(), QStringLiteral("New video"));
        notification->SetIsRead(true);
        QVERIFY(root->property("read").toBool());
    }

    void plainRecordReadsAsAValue()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            QtObject {
                property var list
                property string title: list ? list.get(0).Title : ""
                property int duration: list ? list.get(0).Duration : 0
            })",
                          QUrl());
        // This list holds the records by value, not through shared pointers. The fields are filled
        // in before Add, and no later change is expected to reach QML.
        ObservableCollection<TVProgrammesData> list;
        TVProgrammesData programme;
        programme.Title = QStringLiteral("Reefs");
        programme.Duration = 90;
        list.Add(programme);
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"list", QVariant::fromValue(&list)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("title").toString(), QStringLiteral("Reefs"));
        QCOMPARE(root->property("duration").toInt(), 90);
    }
};

QTEST_GUILESS_MAIN(TestRecordsInQml)
#include "tst_RecordsInQml.moc"

// Every control and item template of the components module loads and renders in a real
// window (under Xvfb, see support/xvfb-session.sh) without a single QML warning.
#include "components/ComponentsModule.h"
#include "components/selectors/TemplateSelectors.h"
#include "records/Category.h"
#include "records/LocalVideo.h"
#include "records/SearchLocalVideo.h"
#include "records/SearchVideo.h"
#include "records/SkyvSearchVideo.h"
#include "records/UploadVideo.h"
#include "records/Video.h"

#include "tests/support/TestSupport.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

namespace {

// Picks a record to suit a template by the start of its key. Longer prefixes have to be tried
// first: "LocalStorageSearch" also begins with "LocalStorage", and with the order turned round its
// templates would get a plain LocalVideo. The caller must hold the returned pointer, because the
// template is given only the bare one.
std::shared_ptr<QObject> RecordFor(const QString& key)
{
    if (key.startsWith(QLatin1String("StandardSearch")))
        return std::make_shared<SearchVideo>(Video(), QStringLiteral("reef"));
    if (key.startsWith(QLatin1String("LocalStorageSearch")))
        return std::make_shared<SearchLocalVideo>(LocalVideo(), QStringLiteral("reef"));
    if (key.startsWith(QLatin1String("StandardFolder")))
        return std::make_shared<Category>();
    if (key.startsWith(QLatin1String("LocalStorage")))
        return std::make_shared<LocalVideo>();
    if (key.startsWith(QLatin1String("Upload")))
        return std::make_shared<UploadVideo>();
    if (key.startsWith(QLatin1String("Skyv")))
        return std::make_shared<SkyvSearchVideo>();
    // Keys that match no prefix get a Video; "StandardItemTemplate" is one, as it begins neither
    // with "StandardSearch" nor with "StandardFolder".
    return std::make_shared<Video>();
}

} // namespace

// The tests follow one path: build a component in a view's engine, create its root, hang it under
// the view's content item and show the window long enough for bindings and loaders to run. Most
// have no expected values beyond that, since a warning raised on the way already fails them.
class TestComponentsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must come before the first component is built, or its import of Pemberlux.Components
        // would not resolve.
        ComponentsModule::Register();
        QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer());
    }
    // Qt Test drops the warning patterns when a test function ends, so the call in initTestCase
    // covers only that function; this one renews it before each test and data row.
    void init() { QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer()); }

    void controlLoads_data()
    {
        QTest::addColumn<QByteArray>("qml");
        // The neighbouring literals join at compile time into one file address, so the fixtures
        // macro must be a string literal.
        const QByteArray gif = "file://" PEMBERLUX_FIXTURES_DIR "/gif/loop2-netscape.gif";
        QTest::newRow("GifViewControl") << QByteArray("GifViewControl { width: 64; height: 64; stretch: 1; uriSource: \"" + gif + "\" }");
        // The text is wider than the 80 pixels it gets, so the ticker really has something to
        // scroll.
        QTest::newRow("MarqueeTextControl")
            << QByteArray("MarqueeTextControl { width: 80; text: \"A heading much wider than its place\"; isTicker: true }");
        QTest::newRow("FadeInImageControl") << QByteArray(
            "FadeInImageControl { width: 64; height: 64; stretch: 2; placeHolder: \"qrc:/Assets/img-icon.png\";"
            " source: Qt.resolvedUrl(\"qrc:/Assets/playlist-icon.png\") }");
        QTest::newRow("ExpandableRowListViewControl") << QByteArray(
            "ExpandableRowListViewControl { width: 300; height: 200;"
            " ExpandableRowListViewControlItem { width: 300; isExpanded: true; rowHeader: Text { text: \"Row\" }"
            " Text { text: \"Body\" } } }");
        QTest::newRow("CustomMediaTransportControls") << QByteArray(
            "Item { width: 600; height: 60; MediaPlayer { id: player; audioOutput: AudioOutput {} }"
            " CustomMediaTransportControls { anchors.fill: parent; player: player } }");
        // The popup starts visible so that its items are created; a closed one could leave the
        // item template untried.
        QTest::newRow("BindableFlyout") << QByteArray(
            "Item { width: 200; height: 200; Popup { visible: true; BindableFlyout.itemsSource: [\"One\", \"Two\"];"
            " BindableFlyout.itemTemplate: Component { Text { required property string modelData; text: modelData } } } }");
        QTest::newRow("RichTextBlockDirectHTMLExtension") << QByteArray(
            "TextEdit { readOnly: true; width: 200; RichTextBlockDirectHTMLExtension.html: \"<p>One</p><p>Two</p>\" }");
        QTest::newRow("SymbolIcon") << QByteArray("SymbolIcon { symbol: Converters.converterisPlayingBoolToSymbol(true) }");
        // Converters are called from real bindings here, so a result that doesn't fit its
        // property, such as a value that is no colour, gives a warning and fails the row.
        QTest::newRow("Converters in bindings") << QByteArray(
            "Column { Text { text: Converters.converterVideoCountToString(3) }"
            " Image { source: Converters.converterPlaylistTypeToImage(1) }"
            " Rectangle { width: 10; height: 10; color: Converters.converterIsInErrorToBrush(true);"
            " visible: Converters.converterBoolToVisibility(true) } }");
    }
    void controlLoads()
    {
        QFETCH(QByteArray, qml);
        QQuickView view;
        QQmlComponent component(view.engine());
        // The rows hold only the body of the document; the imports are put in front here. The
        // address given with the text is what relative names inside it resolve against.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtMultimedia\nimport Pemberlux.Components\n" + qml,
                          QUrl(QStringLiteral("qrc:/control.qml")));
        // Declared after the view, so the root is destroyed first, while the engine that made it
        // still exists.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // An item is drawn only under a visual parent. This doesn't hand over ownership: the root
        // is still deleted by its unique_ptr.
        qobject_cast<QQuickItem*>(root.get())->setParentItem(view.contentItem());
        view.resize(640, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(150); // a few frames: loads, timers and animations run
        // Grabbing makes the window render its scene; a null image would mean that nothing could
        // be drawn.
        QVERIFY(!view.grabWindow().isNull());
    }

    void selectedItemTemplateLoads()
    {
        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData(R"(
            import QtQuick
            import Pemberlux.Components
            Item {
                id: root
                required property var video
                width: 300; height: 120
                SelectedItemTemplate {
                    objectName: "delegate"
                    selector: TemplateSelectors.templateselectorGridViewCategoryOrVideoItem
                    item: root.video
                }
            })",
                          QUrl(QStringLiteral("qrc:/selected.qml")));
        // Declared before the root, which refers to it by bare pointer, so it is destroyed after
        // the root.
        Video video;
        video.SetTitle(QStringLiteral("Volcanoes"));
        // The root's video property is required, so it has to be given at creation; setting it
        // afterwards would be too late and create() would fail.
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{QStringLiteral("video"), QVariant::fromValue<QObject*>(&video)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        qobject_cast<QQuickItem*>(root.get())->setParentItem(view.contentItem());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* loader = root->findChild<QQuickItem*>(QStringLiteral("delegate"));
        // The selector must map a Video to the standard tile. Only the file name is compared, so
        // the folder may change; the retry allows for a source that is set after creation.
        QTRY_COMPARE(loader->property("source").toUrl().fileName(), QStringLiteral("StandardItemTemplate.qml"));
        QTRY_VERIFY(!loader->childItems().isEmpty()); // the tile itself
    }

    void itemTemplateLoads_data()
    {
        QTest::addColumn<QString>("key");
        // The rows come from the module's own list of keys, so a new key is tested without a
        // change here, provided that RecordFor() gives it a suitable record.
        for (const QString& key : TemplateSelectors::TemplateKeys())
            QTest::newRow(qPrintable(key)) << key;
    }
    void itemTemplateLoads()
    {
        QFETCH(QString, key);
        QQuickView view;
        // The key is also the file name: "StandardItemTemplate" loads
        // templates/StandardItemTemplate.qml, so a key without its file fails below with the
        // component's error text.
        QQmlComponent component(view.engine(), ComponentsModule::FileUrl(QStringLiteral("templates/%1.qml").arg(key)));
        // Keeps the record alive for the whole test; being declared before the root, it also
        // outlasts the bindings that read it.
        const std::shared_ptr<QObject> record = RecordFor(key);
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{QStringLiteral("item"), QVariant::fromValue(record.get())}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        qobject_cast<QQuickItem*>(root.get())->setParentItem(view.contentItem());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets the event loop run a little longer, so that warnings from late bindings still fall
        // within this row.
        QTest::qWait(20);
    }
};

QTEST_MAIN(TestComponentsWindow)
#include "tst_ComponentsWindow.moc"

// The small controls: expandable rows and their list, the fade-in image, the bindable flyout,
// the HTML paragraphs of a text edit (which fetch nothing), and the transport bar playing,
// seeking and muting a generated MP4.
#include "components/ComponentsModule.h"
#include "components/controls/BindableFlyout.h"
#include "components/controls/CustomMediaTransportControls.h"
#include "components/controls/ExpandableRowListViewControl.h"
#include "components/controls/ExpandableRowListViewControlItem.h"
#include "components/controls/FadeInImageControl.h"
#include "components/controls/RichTextBlockDirectHTMLExtension.h"
#include "core/UtilityFuncs.h"
#include "tests/support/FakeServiceFixture.h"

#include "tests/support/TestSupport.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Builds a QML snippet in a window of its own. The view is declared before the root object, so the
// root is destroyed first, while the engine that created it still exists.
struct Scene
{
    explicit Scene(const QByteArray& qml, const QVariantMap& initial = {})
    {
        // Runs for each scene and comes before the snippet is compiled, because the snippet
        // imports Pemberlux.Components.
        ComponentsModule::Register();
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtMultimedia\nimport Pemberlux.Components\n"
                              + qml,
                          QUrl(QStringLiteral("qrc:/scene.qml")));
        // A snippet that does not compile ends the whole program with the QML error, since no test
        // could go on without its scene.
        if (!component.isReady())
            qFatal("%s", qPrintable(component.errorString()));
        // The initial values are set during creation, which is what lets a snippet declare
        // required properties such as html or movie.
        root.reset(component.createWithInitialProperties(initial));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // Sets the visual parent only, so that the item is drawn in the window. Ownership stays
        // with the root pointer.
        if (auto* item = qobject_cast<QQuickItem*>(root.get()))
            item->setParentItem(view.contentItem());
        view.resize(640, 480);
        view.show();
    }
    template <typename T = QObject> T* Find(const QString& name) const
    {
        // findChild searches the descendants and not the object itself, so the root is compared
        // first. Either way the result is null when the object is not a T.
        if (root->objectName() == name)
            return qobject_cast<T*>(root.get());
        return root->findChild<T*>(name);
    }
    QQuickView view;
    std::unique_ptr<QObject> root;
};

// Gives the text of each paragraph of the document in order, so one comparison covers the number
// of paragraphs as well as their content.
QStringList Blocks(QTextDocument* document)
{
    QStringList blocks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks;
}

} // namespace

class TestSmallControls : public QObject
{
    Q_OBJECT

private slots:
    // Repeated before each test function because Qt Test forgets the pattern when a function ends.
    void init() { QTest::failOnWarning(TestSupport::AnyWarningButNoSoundServer()); }

    // The handler in the snippet records isExpanded at the moment of each tap. Two clicks must
    // record true and then false, which shows that the row changes its state before it raises
    // tapped.
    void headerTapTogglesThenRaisesTapped()
    {
        Scene scene(R"(
            ExpandableRowListViewControlItem {
                id: row
                objectName: "row"
                width: 300
                property var seen: []
                onTapped: row.seen = row.seen.concat([row.isExpanded])
                rowHeader: Text { text: "Channel 1"; height: 40 }
                Text { objectName: "body"; text: "Programmes" }
            })");
        auto* row = scene.Find<ExpandableRowListViewControlItem>(QStringLiteral("row"));
        QVERIFY(QTest::qWaitForWindowExposed(&scene.view));
        QCOMPARE(row->CurrentState(), QString()); // the template's first look until a change
        row->SetIsExpanded(false);                 // the same value: no state change
        QCOMPARE(row->CurrentState(), QString());

        // The header belongs to the control's template, so it is fetched through GetTemplateChild.
        // Its centre is mapped to scene coordinates because mouseClick expects a position in the
        // window.
        auto* header = qobject_cast<QQuickItem*>(row->GetTemplateChild(QStringLiteral("gridRowHeader")));
        const QPoint centre = header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint();
        QTest::mouseClick(&scene.view, Qt::LeftButton, {}, centre);
        QTRY_VERIFY(row->IsExpanded());
        QCOMPARE(row->CurrentState(), ExpandableRowListViewControlItem::VISUALSTATES_EXPANDED);
        QTest::mouseClick(&scene.view, Qt::LeftButton, {}, centre);
        QTRY_VERIFY(!row->IsExpanded());
        QCOMPARE(row->CurrentState(), ExpandableRowListViewControlItem::VISUALSTATES_COLLAPSED);
        QCOMPARE(row->property("seen").toList(), QVariantList({true, false}));
        QVERIFY(!scene.Find<QQuickItem>(QStringLiteral("body"))->isVisible());
    }

    // Rows written as children in the markup end up in the inner list view. OwnItems is already
    // empty when the scene is built, while the view's count is waited for.
    void markupRowsMoveIntoTheListInOrder()
    {
        Scene scene(R"(
            ExpandableRowListViewControl {
                objectName: "list"
                width: 300; height: 300
                ExpandableRowListViewControlItem { objectName: "row1"; width: 300; rowHeader: Text { text: "One" } }
                ExpandableRowListViewControlItem { objectName: "row2"; width: 300; rowHeader: Text { text: "Two" } }
                ExpandableRowListViewControlItem { objectName: "row3"; width: 300; rowHeader: Text { text: "Three" } }
            })");
        auto* list = scene.Find<ExpandableRowListViewControl>(QStringLiteral("list"));
        QVERIFY(list->OwnItems().isEmpty());
        auto* view = qobject_cast<QQuickItem*>(list->GetTemplateChild(QStringLiteral("listviewRows")));
        QTRY_COMPARE(view->property("count").toInt(), 3);
        QVERIFY(QTest::qWaitForWindowExposed(&scene.view));
        // Starting below zero lets a first row at y 0 pass. The strict comparison then demands
        // that each row lies lower than the one before, so rows piled on one spot fail too.
        double lastY = -1;
        for (const char* name : {"row1", "row2", "row3"}) {
            auto* row = scene.Find<QQuickItem>(QString::fromLatin1(name));
            QVERIFY(row);
            QTRY_VERIFY(row->isVisible());
            QVERIFY2(row->y() > lastY, name);
            lastY = row->y();
        }
    }

    void fadeInShowsThePlaceholderUntilTheImageOpened()
    {
        Scene scene(R"(
            FadeInImageControl {
                objectName: "fade"
                width: 64; height: 64
                placeHolder: "qrc:/Assets/img-icon.png"
            })");
        auto* fade = scene.Find<FadeInImageControl>(QStringLiteral("fade"));
        QObject* placeHolder = fade->GetTemplateChild(QStringLiteral("placeHolderImage"));
        QObject* image = fade->GetTemplateChild(QStringLiteral("image"));

        fade->SetSource(42); // not a bitmap: only the placeholder shows
        QCOMPARE(placeHolder->property("source").toUrl(), QUrl(QStringLiteral("qrc:/Assets/img-icon.png")));
        QVERIFY(image->property("source").toUrl().isEmpty());
        // Time for an image to open, if one were being loaded. The placeholder must still be set
        // after it, since a source that is no bitmap never counts as opened.
        QTest::qWait(100);
        QVERIFY(fade->PlaceHolder().isValid());

        fade->SetSource(QUrl(QStringLiteral("qrc:/Assets/playlist-icon.png")));
        // The control clears its own PlaceHolder once the image has opened. The checks after it
        // are not retried, so the image must be fully opaque and the placeholder's source empty by
        // that moment.
        QTRY_VERIFY(!fade->PlaceHolder().isValid());
        QCOMPARE(image->property("opacity").toDouble(), 1.0);
        QVERIFY(placeHolder->property("source").toUrl().isEmpty());
    }

    void flyoutFillsOnceBothPropertiesAreSet()
    {
        Scene scene(R"(
            Item {
                width: 300; height: 300
                property alias popup: popup
                Popup {
                    id: popup
                    objectName: "popup"
                }
                Component { id: row; Text { required property string modelData; text: modelData } }
                property Component rowTemplate: row
            })");
        QObject* popup = scene.Find(QStringLiteral("popup"));
        // The popup's content item before any filling is kept for comparison: as long as the popup
        // still holds this same item, the flyout has not been filled.
        auto* original = popup->property("contentItem").value<QQuickItem*>();
        BindableFlyout::SetItemsSource(popup, QStringList{"Add", "Remove", "Share"});
        // Lets the event loop turn, so that a filling wrongly started by the items source alone
        // would have happened before the comparison.
        QTest::qWait(50);
        QCOMPARE(popup->property("contentItem").value<QQuickItem*>(), original); // no template yet
        BindableFlyout::SetItemTemplate(popup, scene.root->property("rowTemplate").value<QQmlComponent*>());
        QCOMPARE(popup->property("contentItem").value<QQuickItem*>(), original); // on the next turn
        QTRY_VERIFY(popup->property("contentItem").value<QQuickItem*>() != original);
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        QCOMPARE(list->property("count").toInt(), 3);
        QCOMPARE(BindableFlyout::GetItemsSource(popup).toStringList().size(), 3);
        BindableFlyout::SetItemsSource(popup, QStringList{"Only"});
        // The content item is read again instead of reusing the list pointer, because a new source
        // may bring a new item. The count going from 3 to 1 shows that later changes reach the
        // popup.
        QTRY_COMPARE(popup->property("contentItem").value<QQuickItem*>()->property("count").toInt(), 1);
    }

    void htmlParagraphsBecomePlainParagraphs_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("blocks");
        // Each expected paragraph ends with a Unicode line separator, which the extension adds
        // inside the block. It is not a block boundary, so Blocks returns it as part of the text.
        const QString br = QChar(QChar::LineSeparator);
        QTest::newRow("capitalised and plain") << "<P class=x>One</P><p>Two</p>" << QStringList{"One" + br, "Two" + br};
        // Carriage return and line feed inside a paragraph are removed without a space, so
        // "Line\r\none" becomes "Lineone". The line feed between the two paragraphs adds no block
        // of its own.
        QTest::newRow("line break inside") << "<p>Line\r\none</p>\n<p>B</p>" << QStringList{"Lineone" + br, "B" + br};
        // Only the paragraph tags are interpreted. The bold tags and the five characters of the
        // entity stay in the text exactly as written.
        QTest::newRow("inner tags as written") << "<p>a <b>bold</b> &amp; b</p>" << QStringList{"a <b>bold</b> &amp; b" + br};
        QTest::newRow("text outside paragraphs dropped") << "before<p>In</p>after" << QStringList{"In" + br};
    }
    void htmlParagraphsBecomePlainParagraphs()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, blocks);
        Scene scene("TextEdit { objectName: \"text\"; readOnly: true; width: 300 }");
        QObject* text = scene.Find(QStringLiteral("text"));
        RichTextBlockDirectHTMLExtension::SetHTML(text, html);
        // The QML property holds a QQuickTextDocument wrapper, and the QTextDocument with the
        // blocks has to be taken out of it.
        QTextDocument* document = text->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        QCOMPARE(Blocks(document), blocks);
        RichTextBlockDirectHTMLExtension::SetHTML(text, QString()); // empty: the paragraphs stay
        QCOMPARE(Blocks(document), blocks);
        RichTextBlockDirectHTMLExtension::SetHTML(text, 7); // not a text: the paragraphs stay
        QCOMPARE(Blocks(document), blocks);
    }

    void imageInHtmlFetchesNothing()
    {
        FakeServiceFixture fixture;
        // The picture's address points at the fake server, so a fetch would leave an entry in the
        // fixture's log and the count of 0 can be relied on.
        const QString address = fixture.Url(FakeFamily::Web, "/picture.png").toString();
        Scene scene(R"(
            TextEdit {
                objectName: "text"
                readOnly: true
                width: 300; height: 100
                required property string html
                RichTextBlockDirectHTMLExtension.html: html
            })",
                    {{QStringLiteral("html"), QStringLiteral("<p>See <img src=\"%1\"> here</p>").arg(address)}});
        QVERIFY(QTest::qWaitForWindowExposed(&scene.view));
        // A request would start on a later turn of the event loop, so the log is read only after a
        // pause with the window on screen.
        QTest::qWait(300);
        QCOMPARE(fixture.Log().Count(), 0);
        // Explains the empty log: the image tag is still there as literal text, so there is no
        // image to load.
        QVERIFY(scene.Find(QStringLiteral("text"))->property("text").toString().contains(QStringLiteral("<img")));
    }

    void transportBarPlaysSeeksAndMutes()
    {
        // Declared before the scene so that the folder, which is deleted with this object, is
        // still there while the player has the movie open.
        QTemporaryDir folder;
        const QString movie = folder.filePath(QStringLiteral("movie.mp4"));
        // Makes a three-second clip with picture and tone. ffmpeg must be on the path: execute
        // returns a negative number when it cannot start and otherwise its exit code, so the
        // comparison with 0 covers both failures.
        const int made = QProcess::execute(
            QStringLiteral("ffmpeg"),
            {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=3:size=160x120:rate=25", "-f", "lavfi", "-i",
             "sine=frequency=440:duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
             "-movflags", "+faststart", movie});
        QCOMPARE(made, 0);
        Scene scene(R"(
            Item {
                width: 600; height: 80
                required property url movie
                MediaPlayer { id: player; objectName: "player"; source: movie; audioOutput: AudioOutput {} }
                CustomMediaTransportControls { objectName: "bar"; width: 600; height: 60; player: player }
            })",
                    {{QStringLiteral("movie"), QUrl::fromLocalFile(movie)}});
        auto* bar = scene.Find<CustomMediaTransportControls>(QStringLiteral("bar"));
        auto* player = scene.Find<QMediaPlayer>(QStringLiteral("player"));
        QVERIFY(bar->Player() == player);

        bar->PlayPauseButton_Click();
        QTRY_VERIFY(bar->IsPlaying());
        // Times are in milliseconds and the clip lasts about 3000. Waiting for a duration above
        // 2000 makes sure the seek target lies inside the clip and that playback has really begun.
        QTRY_VERIFY_WITH_TIMEOUT(bar->Position() > 0 && bar->Duration() > 2000, 10000);
        bar->Seek(2000);
        // Not an exact comparison, because the clip is still playing and the position moves on
        // after the seek.
        QTRY_VERIFY_WITH_TIMEOUT(bar->Position() >= 2000, 10000);
        bar->PlayPauseButton_Click();
        QTRY_VERIFY(!bar->IsPlaying());

        QVERIFY(!bar->IsMuted());
        bar->MuteButton_Click();
        QVERIFY(bar->IsMuted());
        // Read from the audio output itself, so the button has to act on the player and not just
        // change the bar's own flag.
        QVERIFY(player->audioOutput()->isMuted());
        bar->SetVolume(0.25);
        // volume() returns a float and QCOMPARE wants both sides of one type, hence the f suffix
        // here but not on the playback rate, which is a double.
        QCOMPARE(player->audioOutput()->volume(), 0.25f);

        bar->RateButton_Click();
        QVERIFY(bar->IsRateMenuOpen());
        // Choosing a rate does two things that are checked below: it closes the menu and it passes
        // 1.5 on to the player.
        bar->ChooseRate(1.5);
        QVERIFY(!bar->IsRateMenuOpen());
        QCOMPARE(player->playbackRate(), 1.5);

        // The count is read only after the captions button has been pressed as well. It must still
        // be 1, so switching captions does not announce a change of full-window mode.
        QSignalSpy fullWindow(bar, &CustomMediaTransportControls::isFullWindowChanged);
        bar->FullWindowButton_Click();
        QVERIFY(bar->IsFullWindow());
        bar->CaptionsButton_Click();
        QVERIFY(bar->IsCaptionsOn());
        QCOMPARE(fullWindow.count(), 1);
    }
};

QTEST_MAIN(TestSmallControls)
#include "tst_SmallControls.moc"

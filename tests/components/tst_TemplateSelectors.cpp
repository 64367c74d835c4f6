// The item-template selectors: the template for each kind and state of item, items of the
// wrong type, a template missing from the resources, and a list that keeps its delegate's
// template until it re-evaluates its selector.
#include "components/ComponentsModule.h"
#include "components/selectors/GridViewCategoryOrVideoItemTemplateSelector.h"
#include "components/selectors/GridViewCategoryOrVideoItemTemplateSelector_Narrow.h"
#include "components/selectors/GridViewLocalVideoItemTemplateSelector.h"
#include "components/selectors/GridViewLocalVideoItemTemplateSelector_Narrow.h"
#include "components/selectors/GridViewSkyvSearchVideoItemTemplateSelector.h"
#include "components/selectors/GridViewSkyvSearchVideoItemTemplateSelector_Narrow.h"
#include "components/selectors/ListViewUploadItemTemplateSelector.h"
#include "components/selectors/ListViewUploadItemTemplateSelector_Narrow.h"
#include "components/selectors/TemplateSelectors.h"
#include "foundation/ObservableCollection.h"
#include "core/UtilityFuncs.h"
#include "platform/system/Errors.h"
#include "platform/ui/ApplicationResources.h"
#include "records/Category.h"
#include "records/CurriculumVideo.h"
#include "records/LocalVideo.h"
#include "records/Playlist.h"
#include "records/SearchVideo.h"
#include "records/SkyvSearchVideo.h"
#include "records/UploadVideo.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

namespace {

// Turns the selector name of a data row into an object. The last return takes any name not matched
// above, so a new selector needs a branch of its own before it.
std::unique_ptr<DataTemplateSelector> MakeSelector(const QString& name)
{
    if (name == "GridViewCategoryOrVideoItemTemplateSelector")
        return std::make_unique<GridViewCategoryOrVideoItemTemplateSelector>();
    if (name == "GridViewCategoryOrVideoItemTemplateSelector_Narrow")
        return std::make_unique<GridViewCategoryOrVideoItemTemplateSelector_Narrow>();
    if (name == "GridViewLocalVideoItemTemplateSelector")
        return std::make_unique<GridViewLocalVideoItemTemplateSelector>();
    if (name == "GridViewLocalVideoItemTemplateSelector_Narrow")
        return std::make_unique<GridViewLocalVideoItemTemplateSelector_Narrow>();
    if (name == "ListViewUploadItemTemplateSelector")
        return std::make_unique<ListViewUploadItemTemplateSelector>();
    if (name == "ListViewUploadItemTemplateSelector_Narrow")
        return std::make_unique<ListViewUploadItemTemplateSelector_Narrow>();
    if (name == "GridViewSkyvSearchVideoItemTemplateSelector")
        return std::make_unique<GridViewSkyvSearchVideoItemTemplateSelector>();
    return std::make_unique<GridViewSkyvSearchVideoItemTemplateSelector_Narrow>();
}

// Builds the record for a data row. The flag matters for LocalVideo, UploadVideo and the
// SkyvSearchVideo at the end, while the other kinds ignore it. A kind not matched by name also
// becomes a SkyvSearchVideo.
std::shared_ptr<QObject> MakeItem(const QString& kind, bool flag)
{
    if (kind == "Category")
        return std::make_shared<Category>();
    if (kind == "Video")
        return std::make_shared<Video>();
    if (kind == "SearchVideo")
        return std::make_shared<SearchVideo>(Video(), QStringLiteral("volcano"));
    if (kind == "CurriculumVideo")
        return std::make_shared<CurriculumVideo>();
    if (kind == "Playlist")
        return std::make_shared<Playlist>();
    if (kind == "LocalVideo") {
        auto video = std::make_shared<LocalVideo>();
        video->SetIsBeingDownloaded(flag);
        return video;
    }
    if (kind == "UploadVideo") {
        auto video = std::make_shared<UploadVideo>();
        video->SetIsBeingUploaded(flag);
        return video;
    }
    auto hit = std::make_shared<SkyvSearchVideo>();
    hit->SetIsHitInTitleDesc(flag);
    return hit;
}

// Reduces a selection to one string, whether it returned a template or threw, so that the data
// rows can expect either in the same column.
QString Outcome(const DataTemplateSelector& selector, const QVariant& item)
{
    try {
        const QUrl url = selector.SelectTemplateCore(item, nullptr);
        const QString prefix = ComponentsModule::FileUrl(QStringLiteral("templates/")).toString();
        QString text = url.toString();
        // A URL outside the templates folder, or one that is not a QML file, is returned with a
        // mark so that it cannot pass for a template name.
        if (!text.startsWith(prefix) || !text.endsWith(QLatin1String(".qml")))
            return QStringLiteral("foreign:") + text;
        // Cuts the folder from the front and the four characters of ".qml" from the end:
        // templates/StandardItemTemplate.qml gives StandardItemTemplate.
        return text.mid(prefix.size()).chopped(4);
    } catch (const NotImplementedException&) {
        return QStringLiteral("NotImplemented");
    } catch (const InvalidCastException&) {
        return QStringLiteral("InvalidCast");
    } catch (const Exception& error) {
        // Handlers are tried in order, so the general one stands last and sees only what the two
        // before it did not take. The message is kept because missingTemplateFailsNamingIt
        // compares it.
        return QStringLiteral("Other:") + error.Message();
    }
}

} // namespace

class TestTemplateSelectors : public QObject
{
    Q_OBJECT

private slots:
    // Registers again before each test function, because missingTemplateFailsNamingIt empties the
    // shared resources and could stop before it restores them.
    void init() { ComponentsModule::Register(); }

    void selects_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("expected");
        // Takes plain character pointers, so the QByteArray that sel returns converts by itself.
        // Its memory lives until the call ends, and the strings are copied into the row before
        // that.
        const auto row = [](const char* selector, const char* kind, bool flag, const char* expected) {
            QTest::addRow("%s %s %d", selector, kind, int(flag))
                << QString::fromLatin1(selector) << QString::fromLatin1(kind) << flag << QString::fromLatin1(expected);
        };
        // The fourteen rows below are added once for each suffix, 28 in all, so the normal and
        // narrow selectors are held to the same rules.
        for (const char* suffix : {"", "_Narrow"}) {
            const QByteArray s(suffix);
            // Adds the current suffix to selector and template names alike: in the second round a
            // narrow selector must return a _Narrow template. Expected exceptions are written
            // without it, as they are the same in both.
            const auto sel = [&](const char* base) { return QByteArray(base) + s; };
            row(sel("GridViewCategoryOrVideoItemTemplateSelector"), "Category", false, sel("StandardFolderTemplate"));
            row(sel("GridViewCategoryOrVideoItemTemplateSelector"), "Video", false, sel("StandardItemTemplate"));
            row(sel("GridViewCategoryOrVideoItemTemplateSelector"), "SearchVideo", false, sel("StandardItemTemplate"));
            row(sel("GridViewCategoryOrVideoItemTemplateSelector"), "CurriculumVideo", false,
                sel("StandardItemTemplate"));
            // The category selector answers an unsupported record with NotImplemented, while the
            // other three kinds of selector answer a wrong type with InvalidCast.
            row(sel("GridViewCategoryOrVideoItemTemplateSelector"), "Playlist", false, "NotImplemented");
            row(sel("GridViewLocalVideoItemTemplateSelector"), "LocalVideo", true,
                sel("LocalStorageDownloadingItemTemplate"));
            row(sel("GridViewLocalVideoItemTemplateSelector"), "LocalVideo", false, sel("LocalStorageItemTemplate"));
            row(sel("GridViewLocalVideoItemTemplateSelector"), "Video", false, "InvalidCast");
            row(sel("ListViewUploadItemTemplateSelector"), "UploadVideo", true, sel("UploadingItemTemplate"));
            row(sel("ListViewUploadItemTemplateSelector"), "UploadVideo", false, sel("UploadItemTemplate"));
            row(sel("ListViewUploadItemTemplateSelector"), "LocalVideo", true, "InvalidCast");
            row(sel("GridViewSkyvSearchVideoItemTemplateSelector"), "SkyvSearchVideo", true,
                sel("SkyvTitleDescSearchItemTemplate"));
            row(sel("GridViewSkyvSearchVideoItemTemplateSelector"), "SkyvSearchVideo", false,
                sel("SkyvCaptionsSearchItemTemplate"));
            row(sel("GridViewSkyvSearchVideoItemTemplateSelector"), "UploadVideo", true, "InvalidCast");
        }
    }
    void selects()
    {
        QFETCH(QString, selector);
        QFETCH(QString, kind);
        QFETCH(bool, flag);
        QFETCH(QString, expected);
        const auto chooser = MakeSelector(selector);
        const auto item = MakeItem(kind, flag);
        // The item goes in as a plain QObject pointer, so the selector has to find out the real
        // type itself. The shared pointer keeps the record alive during the call.
        QCOMPARE(Outcome(*chooser, QVariant::fromValue(item.get())), expected);
    }

    void itemsThatAreNoRecords()
    {
        const GridViewCategoryOrVideoItemTemplateSelector categories;
        const GridViewLocalVideoItemTemplateSelector local;
        // No value, a text, a number and a null object pointer: none of them holds a record, and
        // each selector must treat them just like a record of the wrong type.
        for (const QVariant& item : {QVariant(), QVariant(QStringLiteral("video")), QVariant(3),
                                     QVariant::fromValue<QObject*>(nullptr)}) {
            QCOMPARE(Outcome(categories, item), QStringLiteral("NotImplemented"));
            QCOMPARE(Outcome(local, item), QStringLiteral("InvalidCast"));
        }
    }

    void sharedSelectorsAreResources()
    {
        for (const char* key : {"templateselectorGridViewCategoryOrVideoItem",
                                "templateselectorGridViewCategoryOrVideoItem_Narrow",
                                "templateselectorGridViewLocalVideoItem", "templateselectorGridViewLocalVideoItem_Narrow",
                                "templateselectorListViewUploadItem", "templateselectorListViewUploadItem_Narrow"}) {
            auto* selector = qobject_cast<DataTemplateSelector*>(
                ApplicationResources::Lookup(QString::fromLatin1(key)).value<QObject*>());
            QVERIFY2(selector, key);
            // Compares pointers, so the name looked up through TemplateSelectors must lead to the
            // very object in the application resources and not to a second one of the same class.
            QCOMPARE(TemplateSelectors::Selector(QString::fromLatin1(key)), selector);
        }
        // The total is fixed here, so adding or removing a template key means changing this number
        // as well.
        QCOMPARE(TemplateSelectors::TemplateKeys().size(), 20);
    }

    void missingTemplateFailsNamingIt()
    {
        ApplicationResources::Clear();
        const GridViewLocalVideoItemTemplateSelector_Narrow selector;
        LocalVideo video;
        // A new LocalVideo is not being downloaded, so the selector asks for the plain narrow
        // template. The error must name exactly that key, and the Other prefix comes from the
        // general handler in Outcome.
        QCOMPARE(Outcome(selector, QVariant::fromValue<QObject*>(&video)),
                 QStringLiteral("Other:No application resource named 'LocalStorageItemTemplate_Narrow'."));
        // Now the key exists but holds a text where a template is needed, which must be told apart
        // from a missing key by a different exception.
        ApplicationResources::Insert(QStringLiteral("LocalStorageItemTemplate_Narrow"), QStringLiteral("a text"));
        QCOMPARE(Outcome(selector, QVariant::fromValue<QObject*>(&video)), QStringLiteral("InvalidCast"));
        // Registering again replaces the text with the real template, and the same selector object
        // finds it, so it keeps no earlier result.
        ComponentsModule::Register();
        QCOMPARE(Outcome(selector, QVariant::fromValue<QObject*>(&video)),
                 QStringLiteral("LocalStorageItemTemplate_Narrow"));
    }

    void listKeepsItsTemplateUntilReevaluated()
    {
        // Declared before the view and the root object, so the collection is still alive when the
        // list that uses it as its model is destroyed.
        ObservableCollection<std::shared_ptr<LocalVideo>> videos;
        auto video = std::make_shared<LocalVideo>();
        video->SetTitle(QStringLiteral("Volcanoes"));
        video->SetIsBeingDownloaded(true);
        videos.Add(video);

        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData(R"(
            import QtQuick
            import Pemberlux.Components
            ListView {
                id: list
                required property var videos
                width: 300; height: 200
                model: list.videos
                delegate: SelectedItemTemplate {
                    objectName: "delegate"
                    selector: TemplateSelectors.templateselectorGridViewLocalVideoItem
                }
            })",
                          QUrl(QStringLiteral("qrc:/list.qml")));
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"videos", QVariant::fromValue<QObject*>(&videos)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* list = qobject_cast<QQuickItem*>(root.get());
        list->setParentItem(view.contentItem());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Looks the delegate up afresh each time, because re-evaluating may replace it. While
        // there is none the result is an empty string, which lets QTRY_COMPARE keep waiting.
        const auto source = [&] {
            auto* loader = UtilityFuncs::FindChildControl<QQuickItem>(list, QStringLiteral("delegate"));
            return loader ? loader->property("source").toUrl().fileName() : QString();
        };
        QTRY_COMPARE(source(), QStringLiteral("LocalStorageDownloadingItemTemplate.qml"));
        video->SetIsBeingDownloaded(false);
        // Delivers pending events first, so the unchanged template in the next check means that
        // the change was ignored and not merely that it had yet to arrive.
        QCoreApplication::processEvents();
        QCOMPARE(source(), QStringLiteral("LocalStorageDownloadingItemTemplate.qml"));
        // The flag was already false before this call, yet only now does the delegate move from
        // the downloading template to the plain one. Code that changes an item's state has to ask
        // for this itself.
        UtilityFuncs::ReevaluateItemTemplateSelector(list, false);
        QTRY_COMPARE(source(), QStringLiteral("LocalStorageItemTemplate.qml"));
    }

    void wrongItemInQmlIsAJavaScriptError()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Pemberlux.Components
            QtObject {
                property url chosen: TemplateSelectors.templateselectorListViewUploadItem.SelectTemplate("not a record")
                property bool after: true
            })",
                          QUrl(QStringLiteral("qrc:/wrong.qml")));
        // Must be announced before the object is created, as the warning comes out during
        // creation. The test also fails if the message never appears, so this line is a check in
        // itself.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ListViewUploadItemTemplateSelector: "
                                                                             "Specified cast is not valid")));
        std::unique_ptr<QObject> root(component.create());
        // The exception ends only the binding that raised it. The object is still created, its
        // other property is set, and chosen keeps the empty URL it started with.
        QVERIFY2(root, qPrintable(component.errorString()));
        QVERIFY(root->property("after").toBool());
        QVERIFY(root->property("chosen").toUrl().isEmpty());
    }
};

// The test class is declared in a source file, so the moc output has to be included after it for
// its slots and meta-object to be compiled in.
QTEST_MAIN(TestTemplateSelectors)
#include "tst_TemplateSelectors.moc"

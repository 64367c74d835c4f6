/*
 * Supports tests that drive pages in a real window. A message handler gathers warnings into one
 * process-wide list that VerifyNoWarnings checks; other helpers prepare a signed-in bed, search
 * the item tree and send clicks and keys. CollectWarnings, directly or through PreparePages, has
 * to run before the code whose warnings matter.
 */
#include "tests/support/WindowTestSupport.h"

#include "core/App.h"
#include "fakeservice/endpoints/webplayer/FakeWebPlayerEndpoints.h"
#include "fakeservice/media/FakeMediaLibrary.h"
#include "pages/PageTypes.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/Page.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/PageTestBed.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace WindowTestSupport {

namespace {

QtMessageHandler& Previous()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

QRegularExpression& Counted()
{
    static QRegularExpression counted;
    return counted;
}

QStringList& Ignored()
{
    static QStringList ignored;
    return ignored;
}

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A message is counted only if it is a warning or worse, its exact text is not ignored, it
    // matches the current pattern and it lacks the QML type ending below.
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !Ignored().contains(message) &&
        Counted().match(message).hasMatch() &&
        !message.endsWith(QLatin1String(" is neither a QObject, nor default- and copy-constructible. You "
                                        "should not use it as a QML type.")))
        Warnings().append(message);
    // Messages are passed on whether counted or not, so the earlier handler still sees them all.
    if (Previous())
        Previous()(type, context, message);
}

} // namespace

void CollectWarnings(const QRegularExpression& counted)
{
    Counted() = counted;
    // The pattern is replaced on every call, but the handler is installed once: a second
    // installation would store Collect as its own predecessor, and each message would then recurse
    // without end.
    static const bool installed = [] {
        Previous() = qInstallMessageHandler(&Collect);
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void VerifyNoWarnings()
{
    // A failure returns from this function only; the calling test function carries on with its
    // next statement.
    QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(QLatin1Char('\n'))));
}

void PreparePages()
{
    // Collecting starts first so that warnings raised by the registrations are caught too.
    CollectWarnings();
    PageTypes::Register();
    ApplicationResources::Insert(QString::fromLatin1(Page::MIN_NARROW_WIDTH_RESOURCE), App::MIN_NARROW_WIDTH);
}

std::unique_ptr<DialogTestBed> SignedInBed(const std::function<void(OnlineUser&)>& adjust)
{
    auto bed = std::make_unique<DialogTestBed>();
    UserLoginDetail teacher = bed->Teacher();
    // The user is adjusted before the record is cached, so pages made later start from the changed
    // one.
    if (adjust)
        adjust(*teacher.User);
    bed->Services().AppSettings().SetCachedUserLoginDetail(teacher);
    // The registered factories point at this bed's context. Moving the returned pointer keeps that
    // address valid, but the bed must outlive any navigation.
    PageTestBed::RegisterPages(bed->Context());
    return bed;
}

void ServeMedia(DialogTestBed& bed)
{
    FakeMediaLibrary::Serve(bed.Service());
    // The lock is held until the function returns and so covers the whole loop over the service's
    // shared list.
    auto lock = bed.Service().LockState();
    for (QJsonObject& video : bed.Services().Endpoints().webPlayer->videos)
        video.insert(QStringLiteral("WebPlayerThumbnail"), QJsonValue::Null);
}

bool Keep(QQuickWindow* window, const QString& name)
{
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR) + QStringLiteral("/artefacts");
    // Saving an image does not create directories, so the folder is made first.
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void IgnoreWarning(const QString& message)
{
    // The whole message must be equal, not just a part of it, and the entry stays for the rest of
    // the process.
    Ignored().append(message);
}

QQuickItem* Item(Page* page, const char* name)
{
    return qobject_cast<QQuickItem*>(page->FindName(QString::fromLatin1(name)));
}

QList<QQuickItem*> ShownItems(QQuickItem* root, const QString& name, const QString& text)
{
    QList<QQuickItem*> found;
    if (!root)
        return found;
    // The queue gives a breadth-first walk: items nearer the root are found first, which decides
    // what ShownItem returns.
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        // A null text accepts any item, while an empty but non-null one accepts only items whose
        // text is empty.
        if (item->objectName() == name && item->isVisible() &&
            (text.isNull() || item->property("text").toString() == text))
            found.append(item);
        pending += item->childItems();
    }
    return found;
}

QQuickItem* ShownItem(QQuickItem* root, const QString& name, const QString& text)
{
    const QList<QQuickItem*> found = ShownItems(root, name, text);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem* FindItem(QQuickWindow* window, const std::function<bool(QQuickItem*)>& matches)
{
    QQuickItem* root = window->contentItem();
    // Climbing to the topmost parent also reaches items that sit beside the content item.
    // Visibility is left to the predicate, unlike in ShownItems.
    while (root->parentItem())
        root = root->parentItem();
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (matches(item))
            return item;
        pending += item->childItems();
    }
    return nullptr;
}

void Type(QQuickWindow* window, const QString& text)
{
    // Each character is sent as Latin-1, so the text must stay within that range.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void Click(QQuickWindow* window, QQuickItem* item, Spot spot, Qt::MouseButton button)
{
    QVERIFY2(item, "There is no item to click");
    // Where an item is on screen is known once the window has laid out its items: entries that
    // a view or a menu has just been given still sit at its origin until then.
    const QPointer<QQuickItem> target(item);
    // The wait runs the event loop, which may delete the item; the QPointer then turns null
    // instead of dangling.
    QTRY_VERIFY2(target && target->isVisible(), "The item to click is not shown");
    QVERIFY2(QQuickTest::qWaitForPolish(window), "The window did not lay out its items");
    QVERIFY2(target, "The item went while the window laid out its items");
    // The share is a fraction of the item's size and the offset is added in its own coordinates:
    // on a 200x40 item, share 0.5,0.5 with offset 10,0 gives 110,20.
    const QPointF at(target->width() * spot.share.x() + spot.offset.x(),
                     target->height() * spot.share.y() + spot.offset.y());
    QTest::mouseClick(window, button, Qt::NoModifier, target->mapToScene(at).toPoint());
}

} // namespace WindowTestSupport

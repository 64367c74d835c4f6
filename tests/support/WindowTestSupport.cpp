#include "tests/support/WindowTestSupport.h"

#include "tests/support/TestSupport.h"

#include "platform/ui/Page.h"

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

QStringList& Ignored()
{
    static QStringList ignored;
    return ignored;
}

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !Ignored().contains(message) &&
        TestSupport::AnyWarningButNoSoundServer().match(message).hasMatch() &&
        !message.endsWith(QLatin1String(" is neither a QObject, nor default- and copy-constructible. You "
                                        "should not use it as a QML type.")))
        Warnings().append(message);
    if (Previous())
        Previous()(type, context, message);
}

} // namespace

void CollectWarnings()
{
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

bool Keep(QQuickWindow* window, const QString& name)
{
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR) + QStringLiteral("/artefacts");
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void IgnoreWarning(const QString& message)
{
    Ignored().append(message);
}

QQuickItem* Item(Page* page, const char* name)
{
    return qobject_cast<QQuickItem*>(page->FindName(QString::fromLatin1(name)));
}

void Type(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void Click(QQuickWindow* window, QQuickItem* item)
{
    if (!item)
        return;
    // Where an item is on screen is known once the window has laid out its items: entries that
    // a view or a menu has just been given still sit at its origin until then.
    const QPointer<QQuickItem> target(item);
    QVERIFY2(QQuickTest::qWaitForPolish(window), "The window did not lay out its items");
    QVERIFY2(target, "The item went while the window laid out its items");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace WindowTestSupport

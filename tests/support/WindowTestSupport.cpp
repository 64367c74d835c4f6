#include "tests/support/WindowTestSupport.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

namespace WindowTestSupport {

namespace {

QtMessageHandler& Previous()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
        TestSupport::AnyWarningButNoSoundServer().match(message).hasMatch())
        Warnings().append(message);
    if (Previous())
        Previous()(type, context, message);
}

} // namespace

void CollectWarnings()
{
    Previous() = qInstallMessageHandler(&Collect);
}

QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void Keep(QQuickWindow* window, const QString& name)
{
    // The tests run from <build>/tests.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace WindowTestSupport

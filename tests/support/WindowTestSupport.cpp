#include "tests/support/WindowTestSupport.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>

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

} // namespace WindowTestSupport

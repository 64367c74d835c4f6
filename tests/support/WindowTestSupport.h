#pragma once
// What tests in a real window share: every warning collected (the sound server's excepted,
// and whatever else the test ignores), screenshots kept under <build>/tests/artefacts, and
// clicks and typing on a page's elements.
#include "platform/ui/Page.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace WindowTestSupport {

inline QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

// Collects every warning from now on, but the sound server's and those `ignored` accepts.
inline void CollectWarnings(std::function<bool(const QString&)> ignored = {})
{
    static std::function<bool(const QString&)> ignore;
    static QtMessageHandler previous = nullptr;
    ignore = std::move(ignored);
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
            TestSupport::AnyWarningButNoSoundServer().match(message).hasMatch() && !(ignore && ignore(message)))
            Warnings().append(message);
        if (previous)
            previous(type, context, message);
    });
}

inline void Keep(QQuickWindow* window, const QString& name)
{
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR) + QStringLiteral("/artefacts");
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

inline QQuickItem* Item(Page* page, const char* name)
{
    return qobject_cast<QQuickItem*>(page->FindName(QString::fromLatin1(name)));
}

// Each character as its own key press and release.
inline void Type(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

inline void Click(QQuickWindow* window, QQuickItem* item)
{
    QVERIFY(item);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace WindowTestSupport

// The yardstick of the start-up benchmark: the smallest Qt Quick window that shows a page
// like the sign-in page (a coloured rectangle with two texts). With PEMBERLUX_STARTUP_PROBE
// set it reports its first rendered frame as "first-frame <wall clock in ns>" and quits.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace {
const char* PAGE = R"(
import QtQuick
Rectangle {
    color: "#1f2933"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Pemberlux"; color: "white"; font.pixelSize: 40; font.bold: true }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Sign in"; color: "#d9e2ec"; font.pixelSize: 20 }
    }
}
)";
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(1280, 800);
    QQmlComponent component(&engine);
    component.setData(PAGE, QUrl(QStringLiteral("qrc:/MinimalPage.qml")));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    item->setSize(window.size());

    static std::atomic<bool> reported{false};
    if (!qEnvironmentVariableIsEmpty("PEMBERLUX_STARTUP_PROBE")) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [] {
                if (reported.exchange(true))
                    return;
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-frame %lld MinimalPage\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                          Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    window.show();
    return application.exec();
}

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pemberlux"));
    QGuiApplication::setOrganizationName(QStringLiteral("Pemberlux"));
    QQuickWindow window;
    window.setTitle(QStringLiteral("Pemberlux"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}

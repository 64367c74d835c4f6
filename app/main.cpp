// The program's entry: one Pemberlux per user, its window, the application object and the
// first launch. A later start of the program hands its argument over and exits; the running
// one launches again with it, as it does when the user clicks one of its notifications.
#include "StartupProbe.h"
#include "core/App.h"
#include "pages/PageTypes.h"
#include "platform/diagnostics/PackageInfo.h"
#include "platform/launch/LaunchArguments.h"
#include "platform/launch/SingleInstance.h"
#include "platform/storage/ApplicationData.h"
#include "platform/system/Tasks.h"
#include "platform/ui/FreedesktopToastNotifier.h"
#include "platform/ui/QuickWindowHost.h"
#include "services/AppServices.h"

#include <QGuiApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <QQuickWindow>
#include <cstdio>

namespace {

constexpr QSize INITIAL_WINDOW_SIZE{1280, 800};

void LaunchAgain(App& app, const QString& arguments)
{
    LaunchActivatedEventArgs e;
    e.Arguments = arguments;
    e.Kind = ActivationKind::Launch;
    Tasks::RunDetached(app.OnLaunched(e), QStringLiteral("a launch"));
}

} // namespace

int main(int argc, char* argv[])
{
    // The single-sign-on web views need the web engine set up before the application.
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(PackageInfo::DisplayName());
    QGuiApplication::setOrganizationName(PackageInfo::PublisherDisplayName());
    const QStringList arguments = QCoreApplication::arguments();

    SingleInstance instance;
    switch (instance.Start(LaunchArguments::FromCommandLine(arguments))) {
    case SingleInstance::Role::Primary:
        break;
    case SingleInstance::Role::HandedOver:
        return 0;
    case SingleInstance::Role::Unresponsive:
        std::fprintf(stderr, "Pemberlux is already running but does not answer.\n");
        return 1;
    }

    // What earlier runs handed to other programs has been read by now.
    ApplicationData::RemoveOldTemporaryFiles();

    PageTypes::Register();
    AppServices::Install();

    // Made first: its handlers then see every failure, and the keyring is asked at once.
    App app;

    QuickWindowHost window;
    window.Window()->setTitle(PackageInfo::DisplayName());
    window.Window()->resize(INITIAL_WINDOW_SIZE);
    WindowHost::SetCurrent(&window);
    StartupProbe::AttachIfRequested(window);
    // Shown at once in the root frame's white, as the desktop shows a starting application,
    // so that the window and its renderer come up while the launch reads the settings and
    // opens the push channel; the launch activates it once its first page is in.
    window.Window()->setColor(Qt::white);
    window.Window()->show();

    FreedesktopToastNotifier toasts;
    ToastNotifier::SetCurrent(&toasts);

    QObject::connect(&toasts, &ToastNotifier::Activated, &app,
                     [&app](const QString& launchArgument) { LaunchAgain(app, launchArgument); });
    QObject::connect(
        &instance, &SingleInstance::Launched, &app,
        [&app](const QString& launchArguments, ActivationKind) { LaunchAgain(app, launchArguments); });

    Tasks::RunDetached(app.OnLaunched(LaunchArguments::ForCommandLine(arguments)),
                       QStringLiteral("the launch"));
    const int status = application.exec();

    ToastNotifier::SetCurrent(nullptr);
    WindowHost::SetCurrent(nullptr);
    return status;
}

/*
 * Both launch calls check their argument first, so a refused address or a missing file gives false
 * without reaching Open.
 */
#include "platform/ui/Launcher.h"

#include "platform/system/WebAddress.h"
#include "platform/ui/DesktopLauncher.h"

#include <QFileInfo>

namespace {
Launcher*& Installed()
{
    static Launcher* installed = nullptr;
    return installed;
}
} // namespace

Launcher& Launcher::Current()
{
    static DesktopLauncher desktop;
    return Installed() ? *Installed() : desktop;
}

void Launcher::SetCurrent(Launcher* launcher)
{
    // The launcher is not owned and must outlive its use; null brings the desktop's back.
    Installed() = launcher;
}

bool Launcher::IsLaunchableUri(const QUrl& uri)
{
    // A bare "mailto:" has an empty path and is refused.
    if (uri.isValid() && !uri.isRelative() && uri.scheme().toLower() == QLatin1String("mailto"))
        return !uri.path().isEmpty();
    return WebAddress::IsWebAddress(uri);
}

QCoro::Task<bool> Launcher::LaunchUriAsync(const QUrl& uri)
{
    co_return IsLaunchableUri(uri) && Open(uri);
}

QCoro::Task<bool> Launcher::LaunchFileAsync(const QString& path)
{
    const QFileInfo file(path);
    co_return file.isFile() && Open(QUrl::fromLocalFile(file.absoluteFilePath()));
}

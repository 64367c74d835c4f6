/*
 * Passes the address to QDesktopServices and returns its success flag.
 */
#include "platform/ui/DesktopLauncher.h"

#include <QDesktopServices>

bool DesktopLauncher::Open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

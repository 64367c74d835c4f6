#pragma once
// Opens through the desktop's handlers (xdg-open and friends).
#include "platform/ui/Launcher.h"

class DesktopLauncher : public Launcher
{
protected:
    bool Open(const QUrl& url) override;
};

#pragma once
// The system back request (the Back key, Alt+Left, a mouse's back button). The page shown
// most recently is asked first, so an inner page can take the request before the shell
// that holds it; asking stops at the first handler that marks the request handled.
#include "platform/ui/BackRequestedEventArgs.h"
#include "platform/ui/Event.h"

class SystemNavigationManager
{
public:
    static SystemNavigationManager& GetForCurrentView();

    // True when a handler took the request.
    bool RequestBack();

    Event<SystemNavigationManager*, BackRequestedEventArgs&> BackRequested;
};

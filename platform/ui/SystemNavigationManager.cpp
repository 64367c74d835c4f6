#include "platform/ui/SystemNavigationManager.h"

SystemNavigationManager& SystemNavigationManager::GetForCurrentView()
{
    static SystemNavigationManager manager;
    return manager;
}

bool SystemNavigationManager::RequestBack()
{
    BackRequestedEventArgs args;
    BackRequested.InvokeLatestFirst([&args] { return args.Handled; }, this, args);
    return args.Handled;
}

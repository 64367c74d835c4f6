#pragma once
// What the application object asks of the shell page when a launch finds it already shown:
// to open the notification that the launch carries. The shell page implements it; the
// application finds it as the root frame's content.
#include "records/PushNotificationData.h"

#include <memory>

class IShellPage
{
public:
    virtual ~IShellPage() = default;

    // Returns at once; the page opens the notification's target on its own and reports no
    // failure to the caller.
    virtual void PushNotification_Click(std::shared_ptr<PushNotificationData> notification) = 0;
};

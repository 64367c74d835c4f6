#pragma once
// What a launch carries: the argument text (empty on a plain start) and how it came about.
#include <QString>

enum class ActivationKind
{
    Launch = 0,
    ToastNotification = 1010
};

class LaunchActivatedEventArgs
{
public:
    QString Arguments;
    ActivationKind Kind = ActivationKind::Launch;
};

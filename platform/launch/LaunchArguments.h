#pragma once
// The launch argument text of a process start: every argument after the program name,
// joined with single spaces; empty when there are none.
#include "platform/launch/LaunchActivatedEventArgs.h"

#include <QStringList>

class LaunchArguments
{
public:
    static QString FromCommandLine(const QStringList& arguments);
    static LaunchActivatedEventArgs ForCommandLine(const QStringList& arguments);
};

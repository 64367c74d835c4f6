/*
 * Flattens a process's argument list into one text, so the argument "a b" and the pair "a", "b"
 * come out alike.
 */
#include "platform/launch/LaunchArguments.h"

QString LaunchArguments::FromCommandLine(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

LaunchActivatedEventArgs LaunchArguments::ForCommandLine(const QStringList& arguments)
{
    LaunchActivatedEventArgs args;
    args.Arguments = FromCommandLine(arguments);
    args.Kind = ActivationKind::Launch;
    return args;
}

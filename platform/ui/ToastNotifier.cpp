/*
 * Holds the process-wide notifier in a QPointer, so Current() turns null once the installed object
 * is destroyed.
 */
#include "platform/ui/ToastNotifier.h"

#include <QPointer>

namespace {
QPointer<ToastNotifier>& Installed()
{
    static QPointer<ToastNotifier> installed;
    return installed;
}
} // namespace

ToastNotifier* ToastNotifier::Current()
{
    return Installed();
}

void ToastNotifier::SetCurrent(ToastNotifier* notifier)
{
    Installed() = notifier;
}

#pragma once
// Raised before a navigation happens; setting Cancel keeps the current page.
#include "platform/ui/NavigationEventArgs.h"

class NavigatingCancelEventArgs
{
public:
    bool Cancel = false;
    NavigationMode Mode = NavigationMode::New;
    const QMetaObject* SourcePageType = nullptr;
    QVariant Parameter;

    QString SourcePageTypeName() const
    {
        return SourcePageType ? QString::fromLatin1(SourcePageType->className()) : QString();
    }
};

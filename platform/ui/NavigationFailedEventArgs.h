#pragma once
// A page that could not be created. A handler that sets Handled makes Navigate() answer
// false; otherwise the frame rethrows the failure to the caller of Navigate().
#include <QMetaObject>
#include <QString>
#include <exception>

class NavigationFailedEventArgs
{
public:
    std::exception_ptr Exception;
    bool Handled = false;
    // None when the navigation named a type that is not known at all.
    const QMetaObject* SourcePageType = nullptr;
    // The full name of the type that failed (also for unknown types).
    QString SourcePageTypeName;
};

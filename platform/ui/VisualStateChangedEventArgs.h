#pragma once
#include <QObject>
#include <QString>

class VisualStateChangedEventArgs
{
public:
    // Empty when the page reports its first state itself.
    QString OldState;
    QString NewState;
    QObject* Control = nullptr;
};

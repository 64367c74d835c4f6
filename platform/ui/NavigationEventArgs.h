#pragma once
// What a page learns when it is shown or left.
#include <QMetaObject>
#include <QString>
#include <QVariant>

class Page;

enum class NavigationMode
{
    New = 0,
    Back = 1,
    Forward = 2,
    Refresh = 3
};

class NavigationEventArgs
{
public:
    // The page shown by this navigation (for OnNavigatedFrom: the page that replaces the one left).
    Page* Content = nullptr;
    // JSON text, a plain string, a record object, or nothing.
    QVariant Parameter;
    NavigationMode Mode = NavigationMode::New;
    const QMetaObject* SourcePageType = nullptr;

    QString SourcePageTypeName() const
    {
        return SourcePageType ? QString::fromLatin1(SourcePageType->className()) : QString();
    }
};

#include "platform/ui/Page.h"

#include "platform/ui/Frame.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PropertyNotification.h"

#include <QQuickItem>

Page::Page(QObject* parent) : QObject(parent) {}

Page::~Page()
{
    // The QML goes first: bound to the page, it would otherwise see the page vanish.
    delete _visualRoot.data();
}

Frame* Page::GetFrame() const
{
    return _frame;
}

QQuickItem* Page::VisualRoot() const
{
    return _visualRoot;
}

QObject* Page::FindName(const QString& name) const
{
    return ItemFinder::FindByName(_visualRoot, name);
}

void Page::OnPropertyChanged(const QString& propertyName)
{
    emit PropertyChanged(propertyName);
    PropertyNotification::RaiseNotifySignals(this, Page::staticMetaObject, propertyName);
}

void Page::OnNavigatedTo(const NavigationEventArgs&) {}

void Page::OnNavigatingFrom(NavigatingCancelEventArgs&) {}

void Page::OnNavigatedFrom(const NavigationEventArgs&) {}

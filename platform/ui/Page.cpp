#include "platform/ui/Page.h"

#include "platform/ui/Frame.h"
#include "platform/system/Errors.h"
#include "platform/ui/ApplicationResources.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PropertyNotification.h"
#include "platform/ui/VisualStateGroup.h"
#include "platform/ui/WindowHost.h"

#include <QDebug>
#include <QQuickItem>
#include <limits>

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
    QObject* found = ItemFinder::FindByName(_visualRoot, name);
    if (found && found->inherits("QQuickLoader") && !found->property("active").toBool())
        found->setProperty("active", true);
    return found;
}

void Page::OnPropertyChanged(const QString& propertyName)
{
    emit PropertyChanged(propertyName);
    PropertyNotification::RaiseNotifySignals(this, Page::staticMetaObject, propertyName);
}

void Page::buttonBack_Click()
{
    if (_frame && _frame->CanGoBack())
        _frame->GoBack();
}

void Page::ApplyWindowWidthStates(VisualStateGroup& group, StateChangedHandler handler)
{
    const QString key = QString::fromLatin1(MIN_NARROW_WIDTH_RESOURCE);
    bool isNumber = false;
    const double narrowWidth = ApplicationResources::Lookup(key).toDouble(&isNumber);
    if (!isNumber)
        throw InvalidOperationException(QStringLiteral("The application resource %1 is missing").arg(key));
    ApplyWindowWidthStates(group, narrowWidth, std::move(handler));
}

void Page::ApplyWindowWidthStates(VisualStateGroup& group, double maxNarrowWidth, StateChangedHandler handler)
{
    WindowHost* window = WindowHost::Current();
    if (!window)
        return;
    group.SetWidthStates({{QStringLiteral("Narrow"), maxNarrowWidth},
                          {QStringLiteral("Wide"), std::numeric_limits<double>::infinity()}});
    if (handler)
        group.CurrentStateChanged.Subscribe(this, [handler](VisualStateGroup*, const VisualStateChangedEventArgs& e) {
            handler(e);
        });
    if (group.GoToState(group.StateForWidth(window->Width()), false) && handler) {
        VisualStateChangedEventArgs first;
        first.NewState = group.CurrentState();
        first.Control = this;
        handler(first);
    }
    group.FollowWindowWidth(window);
}

void Page::StartWindowWidthStates(VisualStateGroup& group, const StateChangedHandler& handler,
                                  const WidthStatesFailedHandler& failed)
{
    try {
        ApplyWindowWidthStates(group, {});
    } catch (...) {
        failed(std::current_exception());
        return;
    }
    if (group.CurrentState().isEmpty())
        return;
    VisualStateChangedEventArgs first;
    first.NewState = group.CurrentState();
    first.Control = this;
    handler(first);
}

void Page::StartWindowWidthStates(VisualStateGroup& group, const StateChangedHandler& handler, const QString& what)
{
    StartWindowWidthStates(group, handler, [what](std::exception_ptr error) {
        qInfo().noquote() << QStringLiteral("%1's width states are not set: %2").arg(what, DescribeException(error));
    });
}

void Page::OnNavigatedTo(const NavigationEventArgs&) {}

void Page::OnNavigatingFrom(NavigatingCancelEventArgs&) {}

void Page::OnNavigatedFrom(const NavigationEventArgs&) {}

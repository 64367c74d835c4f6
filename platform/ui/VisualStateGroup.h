#pragma once
// A page's group of layout states (`visualstategroupWindowWidth` with Narrow and Wide, or
// more). The page's C++ decides the state, so its logic knows the layout headless; its QML
// binds to CurrentState. Width states apply up to and including their width, in order.
#include "platform/ui/Event.h"
#include "platform/ui/VisualStateChangedEventArgs.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <utility>

class WindowHost;

class VisualStateGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString CurrentState READ CurrentState NOTIFY StateChanged)
public:
    VisualStateGroup(QString name, QStringList states, QObject* control);

    QString Name() const { return _name; }
    QStringList States() const { return _states; }
    QString CurrentState() const { return _currentState; }

    // Moves to the state without raising CurrentStateChanged, as a page's own code does;
    // false for a state the group does not have. Transitions are the QML's business.
    bool GoToState(const QString& state, bool useTransitions = false);

    // {"Narrow", 650}, {"Wide", infinity}: Narrow up to 650 inclusive, Wide above.
    void SetWidthStates(QList<std::pair<QString, double>> statesUpToWidth);
    // The state for that window width, or empty when no width states are set.
    QString StateForWidth(double width) const;
    // A width change as the layout's triggers see it: moves to the matching state and raises
    // CurrentStateChanged when that changes the state.
    void ApplyWindowWidth(double width);
    // Applies every later width change of the window.
    void FollowWindowWidth(WindowHost* window);

    Event<VisualStateGroup*, const VisualStateChangedEventArgs&> CurrentStateChanged;

signals:
    void StateChanged();

private:
    QString _name;
    QStringList _states;
    QString _currentState;
    QPointer<QObject> _control;
    QList<std::pair<QString, double>> _widthStates;
    QMetaObject::Connection _windowConnection;
};

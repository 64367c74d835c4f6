/*
 * Keeps one current state out of a fixed list. A window width goes through StateForWidth to a
 * state name, and GoToState stores it and notifies the bound property. Only ApplyWindowWidth goes
 * on to raise CurrentStateChanged.
 */
#include "platform/ui/VisualStateGroup.h"

#include "platform/system/Errors.h"
#include "platform/ui/WindowHost.h"

VisualStateGroup::VisualStateGroup(QString name, QStringList states, QObject* control)
    : QObject(control), _name(std::move(name)), _states(std::move(states)), _control(control)
{
}

bool VisualStateGroup::GoToState(const QString& state, bool useTransitions)
{
    Q_UNUSED(useTransitions);
    if (!_states.contains(state))
        return false;
    if (_currentState != state) {
        _currentState = state;
        emit StateChanged();
    }
    return true;
}

void VisualStateGroup::SetWidthStates(QList<std::pair<QString, double>> statesUpToWidth)
{
    // The whole list is checked before it is stored, so a throw leaves the earlier width states in
    // force.
    for (const auto& [state, width] : statesUpToWidth) {
        Q_UNUSED(width);
        if (!_states.contains(state))
            throw ArgumentException(QStringLiteral("%1 is not a state of %2").arg(state, _name),
                                    QStringLiteral("statesUpToWidth"));
    }
    _widthStates = std::move(statesUpToWidth);
}

QString VisualStateGroup::StateForWidth(double width) const
{
    // The first limit that fits wins, so limits must ascend: with 900 before 500, a width of 400
    // would take the 900 entry.
    for (const auto& [state, upTo] : _widthStates)
        if (width <= upTo)
            return state;
    // A width beyond the last limit still gets the last state: with limits 500 and 900, 1200 gives
    // the 900 entry.
    return _widthStates.isEmpty() ? QString() : _widthStates.last().first;
}

void VisualStateGroup::ApplyWindowWidth(double width)
{
    const QString state = StateForWidth(width);
    if (state.isEmpty() || state == _currentState)
        return;
    // Filled before GoToState, which overwrites _currentState and with it the old state.
    VisualStateChangedEventArgs args;
    args.OldState = _currentState;
    args.NewState = state;
    args.Control = _control;
    GoToState(state);
    CurrentStateChanged.Invoke(this, args);
}

void VisualStateGroup::FollowWindowWidth(WindowHost* window)
{
    // Drops the earlier window first, so one window at most drives the group; a null window just
    // stops the following.
    disconnect(_windowConnection);
    if (window)
        _windowConnection = connect(window, &WindowHost::SizeChanged, this,
                                    [this](double width, double) { ApplyWindowWidth(width); });
}

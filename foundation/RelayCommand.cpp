/*
 * Keeps an action and an optional predicate as std::function values; Execute runs the action
 * synchronously, and CanExecute asks the predicate.
 */
#include "foundation/RelayCommand.h"

#include "platform/system/Errors.h"

RelayCommand::RelayCommand(QObject* parent) : QObject(parent) {}

// The empty braces become an empty predicate, so CanExecute answers true.
RelayCommand::RelayCommand(std::function<void()> execute, QObject* parent) : RelayCommand(std::move(execute), {}, parent) {}

RelayCommand::RelayCommand(std::function<void()> execute, std::function<bool()> canExecute, QObject* parent)
    : QObject(parent), _execute(std::move(execute)), _canExecute(std::move(canExecute))
{
    if (!_execute)
        throw ArgumentNullException(QStringLiteral("execute"));
}

bool RelayCommand::CanExecute(const QVariant&) const
{
    return !_canExecute || _canExecute();
}

void RelayCommand::Execute(const QVariant&)
{
    if (!_execute)
        throw NullReferenceException();
    _execute();
}

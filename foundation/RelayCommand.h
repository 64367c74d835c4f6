#pragma once
// The command bound to buttons and list-item menu entries.
#include <QObject>
#include <QVariant>
#include <functional>

class RelayCommand : public QObject
{
    Q_OBJECT
public:
    // Sets neither action nor predicate; Execute() then fails.
    explicit RelayCommand(QObject* parent = nullptr);
    explicit RelayCommand(std::function<void()> execute, QObject* parent = nullptr);
    RelayCommand(std::function<void()> execute, std::function<bool()> canExecute, QObject* parent = nullptr);

    // The parameter is not used; Execute does not consult CanExecute.
    Q_INVOKABLE bool CanExecute(const QVariant& parameter = {}) const;
    Q_INVOKABLE void Execute(const QVariant& parameter = {});

signals:
    // Part of the command contract; nothing raises it.
    void CanExecuteChanged();

private:
    std::function<void()> _execute;
    std::function<bool()> _canExecute;
};

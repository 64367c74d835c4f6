#pragma once
// A command of a message dialog: its label, an identifier the caller chooses, and an
// optional action run when the user picks it.
#include <QString>
#include <QVariant>
#include <functional>

class UICommand
{
public:
    using InvokedHandler = std::function<void(const UICommand&)>;

    UICommand() = default;
    explicit UICommand(QString label, QVariant id = {}, InvokedHandler invoked = {})
        : Label(std::move(label)), Id(std::move(id)), Invoked(std::move(invoked))
    {
    }

    QString Label;
    QVariant Id;
    InvokedHandler Invoked;
};

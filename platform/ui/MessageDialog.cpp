/*
 * A dialog goes from Closed to Waiting in ShowAsync, to Presented in MarkPresented, and back to
 * Closed when it is answered, abandoned or destroyed. ShowAsync fixes the commands on offer and
 * returns a task waiting on a completion shared with the dialog; whichever way the dialog ends,
 * that completion is finished with a command index or NO_COMMAND.
 */
#include "platform/ui/MessageDialog.h"

#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/DialogCompletion.h"
#include "platform/ui/DialogService.h"

namespace {
// Holds its own completion and commands, so the task can still deliver the answer after the dialog
// is deleted. NO_COMMAND (-1) fails the range test and gives an empty command.
QCoro::Task<UICommand> AwaitCommand(std::shared_ptr<DialogCompletion> completion, QList<UICommand> commands)
{
    const int index = co_await DialogCompletion::Wait(completion);
    co_return index >= 0 && index < commands.size() ? commands.at(index) : UICommand();
}
} // namespace

MessageDialog::MessageDialog(QString content, QString title, QObject* parent)
    : QObject(parent), _title(std::move(title)), _content(std::move(content))
{
}

MessageDialog::~MessageDialog()
{
    if (_state != State::Closed) {
        _state = State::Closed;
        DialogService::Instance().MessageClosed(this);
        _completion->Finish(NO_COMMAND);
    }
}

void MessageDialog::SetTitle(const QString& title)
{
    _title = title;
    emit Changed();
}

void MessageDialog::SetContent(const QString& content)
{
    _content = content;
    emit Changed();
}

void MessageDialog::AddCommand(UICommand command)
{
    _commands.append(std::move(command));
    emit Changed();
}

QList<UICommand> MessageDialog::ShownCommands() const
{
    if (_commands.isEmpty())
        return {UICommand(QStringLiteral("Close"))};
    return _commands;
}

QStringList MessageDialog::CommandLabels() const
{
    QStringList labels;
    // While open, the labels come from the list fixed by ShowAsync, so their positions match the
    // indexes Choose accepts; a command added meanwhile appears only at the next showing.
    for (const auto& command : IsOpen() ? _shownCommands : ShownCommands())
        labels.append(command.Label);
    return labels;
}

void MessageDialog::SetDefaultCommandIndex(int index)
{
    _defaultCommandIndex = index;
    emit Changed();
}

void MessageDialog::SetCancelCommandIndex(int index)
{
    _cancelCommandIndex = index;
    emit Changed();
}

QCoro::Task<UICommand> MessageDialog::ShowAsync()
{
    // This is not a coroutine, so the exceptions reach the caller directly and not through the
    // task.
    if (_state != State::Closed)
        throw InvalidOperationException(QStringLiteral("The message dialog is already shown"));
    _shownCommands = ShownCommands();
    _completion = std::make_shared<DialogCompletion>();
    _state = State::Waiting;
    try {
        DialogService::Instance().ShowMessage(this);
    } catch (...) {
        // A dialog that could not be shown must not stay Waiting, or every later ShowAsync would
        // throw.
        _state = State::Closed;
        throw;
    }
    return AwaitCommand(_completion, _shownCommands);
}

void MessageDialog::MarkPresented()
{
    _state = State::Presented;
    emit Changed();
}

void MessageDialog::Choose(int commandIndex)
{
    if (_state != State::Presented || commandIndex < 0 || commandIndex >= _shownCommands.size())
        return;
    Finish(commandIndex);
}

void MessageDialog::Accept()
{
    Choose(_defaultCommandIndex);
}

void MessageDialog::Dismiss()
{
    if (_cancelCommandIndex != NO_COMMAND)
        Choose(_cancelCommandIndex);
    else if (_commands.isEmpty())
        Choose(0);
}

void MessageDialog::Abandon()
{
    if (_state == State::Closed)
        return;
    Finish(NO_COMMAND);
}

void MessageDialog::Finish(int commandIndex)
{
    // Closed comes first so that a Choose or Abandon made from the command's action is ignored,
    // and so that the destructor does not finish the completion a second time.
    _state = State::Closed;
    // The action may also show the dialog again, which replaces _completion; this copy still
    // answers the earlier caller.
    auto completion = _completion;
    DialogService::Instance().MessageClosed(this);
    if (commandIndex >= 0) {
        // The action may delete the dialog: work on copies.
        const UICommand command = _shownCommands.at(commandIndex);
        if (command.Invoked) {
            try {
                command.Invoked(command);
            } catch (...) {
                // An exception from the action is reported here and goes no further, otherwise the
                // task would never complete.
                Tasks::ReportUnhandled(QStringLiteral("MessageDialog command"), std::current_exception());
            }
        }
    }
    completion->Finish(commandIndex);
}

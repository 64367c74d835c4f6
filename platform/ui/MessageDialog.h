#pragma once
// A message with a title and up to a few commands. ShowAsync completes with the command the
// user chose; without commands the dialog offers one "Close" command. The command's own
// action runs before ShowAsync completes.
#include "platform/ui/UICommand.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class DialogCompletion;

class MessageDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A message dialog is made by the code that shows it")
    Q_PROPERTY(QString Title READ Title NOTIFY Changed)
    Q_PROPERTY(QString Content READ Content NOTIFY Changed)
    Q_PROPERTY(QStringList CommandLabels READ CommandLabels NOTIFY Changed)
    Q_PROPERTY(int DefaultCommandIndex READ DefaultCommandIndex NOTIFY Changed)
public:
    static constexpr int NO_COMMAND = -1;

    explicit MessageDialog(QString content = {}, QString title = {}, QObject* parent = nullptr);
    ~MessageDialog() override;

    QString Title() const { return _title; }
    void SetTitle(const QString& title);
    QString Content() const { return _content; }
    void SetContent(const QString& content);

    QList<UICommand>& Commands() { return _commands; }
    void AddCommand(UICommand command);
    // The labels offered: the commands', or the default "Close".
    QStringList CommandLabels() const;

    // Enter chooses the default command; Escape the cancel command (none by default, in
    // which case Escape does nothing unless only the default "Close" is offered).
    int DefaultCommandIndex() const { return _defaultCommandIndex; }
    void SetDefaultCommandIndex(int index);
    int CancelCommandIndex() const { return _cancelCommandIndex; }
    void SetCancelCommandIndex(int index);

    // Throws InvalidOperationException when this dialog is already shown or waiting, or
    // when there is nowhere to show it. A dialog that can never be answered (its window
    // went away) completes with an empty command.
    QCoro::Task<UICommand> ShowAsync();

    bool IsOpen() const { return _state != State::Closed; }
    bool IsPresented() const { return _state == State::Presented; }

    // The user's side: the presenter and test responders answer through these. Ignored
    // while the dialog is not on the screen or for an index it does not have.
    Q_INVOKABLE void Choose(int commandIndex);
    Q_INVOKABLE void Accept();
    Q_INVOKABLE void Dismiss();

signals:
    void Changed();

private:
    friend class DialogService;
    enum class State
    {
        Closed,
        Waiting,
        Presented
    };
    void MarkPresented();
    void Abandon();
    void Finish(int commandIndex);
    QList<UICommand> ShownCommands() const;

    QString _title;
    QString _content;
    QList<UICommand> _commands;
    QList<UICommand> _shownCommands;
    int _defaultCommandIndex = 0;
    int _cancelCommandIndex = NO_COMMAND;
    State _state = State::Closed;
    std::shared_ptr<DialogCompletion> _completion;
};

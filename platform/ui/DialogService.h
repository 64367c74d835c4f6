#pragma once
// The one way every dialog reaches the screen. The window installs its presenter; a test
// installs a responder instead, which receives each dialog shown (on the next turn of the
// event loop, once the code that showed it has set it up) and answers it, so page logic runs
// headless. Only one content dialog is open at a time; message dialogs shown while another
// message dialog is open wait their turn.
#include "platform/ui/DialogPresenter.h"
#include "platform/ui/ShownDialog.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class DialogService
{
public:
    using Responder = std::function<void(const ShownDialog&)>;

    static DialogService& Instance();

    // Not owned. None takes dialogs off the screen only for later showings.
    void SetPresenter(DialogPresenter* presenter);
    DialogPresenter* Presenter() const { return _presenter; }
    // While a responder is set it takes the presenter's place; an empty one removes it, and
    // the dialogs it was answering close as if dismissed.
    void SetResponder(Responder responder);
    bool HasResponder() const { return static_cast<bool>(_responder); }

    ContentDialog* OpenContentDialog() const;
    // The message dialog on the screen, or none.
    MessageDialog* OpenMessageDialog() const;
    int WaitingMessageDialogs() const { return _waitingMessages.size(); }

    // Called by the dialogs themselves.
    void ShowMessage(MessageDialog* dialog);
    void MessageClosed(MessageDialog* dialog);
    void OpenContent(ContentDialog* dialog);
    void ContentClosed(ContentDialog* dialog);

private:
    DialogService();
    DialogPresenter* ActivePresenter() const;
    void PresentNextMessage();

    DialogPresenter* _presenter = nullptr;
    Responder _responder;
    std::unique_ptr<DialogPresenter> _responderPresenter;
    QPointer<ContentDialog> _openContent;
    DialogPresenter* _contentPresenter = nullptr;
    QPointer<MessageDialog> _openMessage;
    DialogPresenter* _messagePresenter = nullptr;
    QList<QPointer<MessageDialog>> _waitingMessages;
};

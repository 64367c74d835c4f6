/*
 * Tracks one open content dialog and one presented message dialog, with a queue behind the latter,
 * and passes each to a presenter. The responder's presenter is used while a responder is set,
 * otherwise the installed one. As that choice can change while a dialog is up, the presenter that
 * took each dialog is remembered, and it is the one told to withdraw it. Dialogs report their own
 * end through MessageClosed and ContentClosed, which free the slot.
 */
#include "platform/ui/DialogService.h"

#include "platform/system/Errors.h"
#include "platform/ui/ContentDialog.h"
#include "platform/ui/MessageDialog.h"

namespace {
// Hands each dialog to the test's responder once the code that showed it has moved on.
class ResponderPresenter : public DialogPresenter
{
public:
    // Points at the service's own responder instead of copying it, so a queued call sees one that
    // was replaced or removed meanwhile.
    explicit ResponderPresenter(const DialogService::Responder* responder) : _responder(responder) {}

    void PresentMessage(MessageDialog* dialog) override
    {
        QPointer<MessageDialog> guard(dialog);
        const auto* responder = _responder;
        QMetaObject::invokeMethod(
            dialog,
            [guard, responder] {
                // Tested on delivery, since the dialog may have closed or the responder gone after
                // the call was queued.
                if (!guard || !guard->IsPresented() || !*responder)
                    return;
                ShownDialog shown;
                shown.Kind = DialogKind::Message;
                shown.TypeName = QString::fromLatin1(guard->metaObject()->className());
                shown.Title = guard->Title();
                shown.Text = guard->Content();
                shown.Buttons = guard->CommandLabels();
                shown.Message = guard;
                (*responder)(shown);
            },
            Qt::QueuedConnection);
    }

    void PresentContent(ContentDialog* dialog) override
    {
        QPointer<ContentDialog> guard(dialog);
        const auto* responder = _responder;
        QMetaObject::invokeMethod(
            dialog,
            [guard, responder] {
                if (!guard || !guard->IsOpen() || !*responder)
                    return;
                ShownDialog shown;
                shown.Kind = DialogKind::Content;
                shown.TypeName = QString::fromLatin1(guard->metaObject()->className());
                shown.Title = guard->Title();
                shown.Text = guard->Content().toString();
                // The order is fixed and a button that is not offered stays as an empty text, so
                // index 2 is the close button even when there is no secondary one.
                shown.Buttons = {guard->PrimaryButtonText(), guard->SecondaryButtonText(),
                                 guard->CloseButtonText()};
                shown.Dialog = guard;
                (*responder)(shown);
            },
            Qt::QueuedConnection);
    }

    // Nothing was drawn, and a call still queued stops at its own check that the dialog is open.
    void Withdraw(QObject*) override {}

private:
    const DialogService::Responder* _responder;
};
} // namespace

DialogService::DialogService() : _responderPresenter(std::make_unique<ResponderPresenter>(&_responder)) {}

DialogService& DialogService::Instance()
{
    static DialogService service;
    return service;
}

ContentDialog* DialogService::OpenContentDialog() const
{
    return _openContent;
}

MessageDialog* DialogService::OpenMessageDialog() const
{
    return _openMessage;
}

void DialogService::SetPresenter(DialogPresenter* presenter)
{
    // The new presenter is in place before the old one's dialogs close, so a message presented as
    // a result goes to the new one. The old presenter must still be alive here, because closing
    // its dialogs calls its Withdraw.
    DialogPresenter* old = std::exchange(_presenter, presenter);
    if (!old || old == presenter)
        return;
    // What the old presenter shows can no longer be answered: it closes as if dismissed.
    if (_openContent && _contentPresenter == old)
        _openContent->Hide();
    if (_openMessage && _messagePresenter == old)
        _openMessage->Abandon();
}

void DialogService::SetResponder(Responder responder)
{
    // Swapping one responder for another is no removal: open dialogs stay open.
    const bool removed = _responder && !responder;
    _responder = std::move(responder);
    if (!removed)
        return;
    // Nobody is left to answer what the responder was given: it closes as if dismissed.
    DialogPresenter* old = _responderPresenter.get();
    if (_openContent && _contentPresenter == old)
        _openContent->Hide();
    if (_openMessage && _messagePresenter == old)
        _openMessage->Abandon();
}

DialogPresenter* DialogService::ActivePresenter() const
{
    if (_responder)
        return _responderPresenter.get();
    return _presenter;
}

void DialogService::ShowMessage(MessageDialog* dialog)
{
    // Checked before queueing, so a refused message does not stay in the queue.
    if (!ActivePresenter())
        throw InvalidOperationException(QStringLiteral("There is no window to show the dialog in"));
    _waitingMessages.removeAll(nullptr);
    _waitingMessages.append(dialog);
    PresentNextMessage();
}

void DialogService::PresentNextMessage()
{
    if (_openMessage)
        return;
    while (!_waitingMessages.isEmpty()) {
        MessageDialog* next = _waitingMessages.takeFirst();
        if (!next)
            continue;
        DialogPresenter* presenter = ActivePresenter();
        if (!presenter) {
            // The window went away while the dialog waited: it can no longer be answered.
            next->Abandon();
            continue;
        }
        // The slot and its presenter are recorded before the call, so a dialog that closes during
        // PresentMessage is still found and withdrawn.
        _openMessage = next;
        _messagePresenter = presenter;
        next->MarkPresented();
        presenter->PresentMessage(next);
        return;
    }
}

void DialogService::MessageClosed(MessageDialog* dialog)
{
    _waitingMessages.removeAll(dialog);
    _waitingMessages.removeAll(nullptr);
    // An empty slot counts too, as the QPointer clears itself when its dialog is destroyed while
    // the presenter may still need its Withdraw. With A open and B and C waiting, closing B only
    // shortens the queue; closing A then presents C.
    if (_openMessage == dialog || !_openMessage) {
        _openMessage = nullptr;
        // Cleared before Withdraw runs, so a close reported from within it does not withdraw
        // twice.
        if (_messagePresenter)
            std::exchange(_messagePresenter, nullptr)->Withdraw(dialog);
        PresentNextMessage();
    }
}

void DialogService::OpenContent(ContentDialog* dialog)
{
    if (_openContent)
        throw InvalidOperationException(
            QStringLiteral("Only a single ContentDialog can be open at any time."));
    DialogPresenter* presenter = ActivePresenter();
    if (!presenter)
        throw InvalidOperationException(QStringLiteral("There is no window to show the dialog in"));
    _openContent = dialog;
    _contentPresenter = presenter;
    presenter->PresentContent(dialog);
}

void DialogService::ContentClosed(ContentDialog* dialog)
{
    // A report from a dialog other than the open one is ignored; an empty slot passes, as in
    // MessageClosed.
    if (_openContent != dialog && _openContent)
        return;
    _openContent = nullptr;
    if (_contentPresenter)
        std::exchange(_contentPresenter, nullptr)->Withdraw(dialog);
}

#pragma once
// What the content dialogs share.
//
// A dialog's coroutines hold it by QPointer and change nothing once it is gone. A handler
// that waits for a cancellation source to wind down drops that source only if the dialog
// still holds it afterwards (a new showing may have put another one there meanwhile), and a
// source that is already disposed is left alone: cancelling it again would throw.
#include "core/CancellationTokenSource2.h"
#include "platform/ui/ContentDialog.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace DialogSupport {

using Source = std::shared_ptr<CancellationTokenSource2>;

// Cancels the source, waits for its attached tasks and disposes it; nothing for a disposed one.
QCoro::Task<void> CancelWaitAndDispose(Source source);

// Winds down the source that `field` of the dialog holds, then empties the field when it still
// holds that source.
template <typename Dialog> QCoro::Task<void> CancelWaitAndDrop(QPointer<Dialog> dialog, Source Dialog::*field)
{
    if (!dialog)
        co_return;
    Source source = (*dialog).*field;
    if (!source)
        co_return;
    co_await CancelWaitAndDispose(source);
    if (dialog && (*dialog).*field == source)
        ((*dialog).*field).reset();
}

// Winds down the dialog's source in `field` and puts a new one there; none when the dialog
// went away meanwhile.
template <typename Dialog> QCoro::Task<Source> ReplaceSource(QPointer<Dialog> dialog, Source Dialog::*field)
{
    co_await CancelWaitAndDrop(dialog, field);
    if (!dialog)
        co_return Source();
    auto source = std::make_shared<CancellationTokenSource2>();
    (*dialog).*field = source;
    co_return source;
}

// Stores the pivot page in the dialog's field, notifies ContentsSelectedIndex, and runs the
// pivot's selection handler when the page is another one (as a pivot does when its bound
// index moves).
template <typename Dialog>
void SetContentsSelectedIndex(Dialog& dialog, int& field, int index, void (Dialog::*selectionChanged)())
{
    const bool changed = index != field;
    field = index;
    dialog.OnPropertyChanged(QStringLiteral("ContentsSelectedIndex"));
    if (changed)
        (dialog.*selectionChanged)();
}

// Subscribes a dialog's handlers of its own Closed event and primary-button click.
template <typename Dialog>
void SubscribeOwnEvents(
    Dialog* dialog, void (Dialog::*closed)(),
    void (Dialog::*primaryButtonClick)(ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>))
{
    QObject::connect(dialog, &ContentDialog::Closed, dialog, closed);
    dialog->PrimaryButtonClick.Subscribe(
        dialog, [dialog, primaryButtonClick](ContentDialog* sender,
                                             std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
            (dialog->*primaryButtonClick)(sender, std::move(args));
        });
}

// A load that failed: a cancellation through one of the dialog's own tokens hides the dialog;
// any other failure is logged with `what` and puts the dialog on its failure page (0).
void LoadingFailed(ContentDialog& dialog, const std::exception& error,
                   std::initializer_list<CancellationToken> dialogTokens, const char* what);

// An outcome message: a message dialog with that content and title, waited for until the user
// dismisses it. Where no window can show it, that is logged and the message is dropped.
QCoro::Task<void> ShowMessageAsync(QString content, QString title);

} // namespace DialogSupport

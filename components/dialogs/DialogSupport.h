#pragma once
// What the content dialogs share.
//
// A dialog's coroutines hold it by QPointer and change nothing once it is gone. A handler
// that waits for a cancellation source to wind down drops that source only if the dialog
// still holds it afterwards (a new showing may have put another one there meanwhile), and a
// source that is already disposed is left alone: cancelling it again would throw.
#include "core/CancellationTokenSource2.h"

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
template <typename Dialog>
QCoro::Task<void> CancelWaitAndDrop(QPointer<Dialog> dialog, Source Dialog::*field)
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

// An outcome message: a message dialog with that content and title, waited for until the user
// dismisses it. Where no window can show it, that is logged and the message is dropped.
QCoro::Task<void> ShowMessageAsync(QString content, QString title);

} // namespace DialogSupport

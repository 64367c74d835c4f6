/*
 * Builds message dialogs inside coroutines, whose frames keep each dialog alive until it is
 * answered. LoadWithRetry joins a load to ShowRetry in a loop.
 */
#include "pages/FailureDialogs.h"

#include "platform/system/CallerCancellation.h"
#include "platform/ui/MessageDialog.h"

namespace FailureDialogs {

QCoro::Task<void> ShowFailure(QString content, QString title)
{
    MessageDialog dialog(std::move(content), std::move(title));
    co_await dialog.ShowAsync();
}

QCoro::Task<bool> ShowRetry(QString content, QString title)
{
    MessageDialog dialog(std::move(content), std::move(title));
    dialog.AddCommand(UICommand(RETRY, RETRY_ID));
    dialog.AddCommand(UICommand(IGNORE, IGNORE_ID));
    // These are positions in the command list; the ids serve only because Retry is added first (0)
    // and Ignore second (1).
    dialog.SetDefaultCommandIndex(IGNORE_ID);
    dialog.SetCancelCommandIndex(IGNORE_ID);
    const UICommand chosen = co_await dialog.ShowAsync();
    co_return chosen.Id.isValid() && chosen.Id.toInt() == RETRY_ID;
}

QCoro::Task<bool> LoadWithRetry(std::function<QCoro::Task<void>()> pass, QList<CancellationToken> callerTokens,
                                QString content)
{
    for (;;) {
        // A catch block may not contain co_await, so this flag carries the failure out to where
        // the dialog can be awaited.
        bool success = true;
        try {
            co_await pass();
        } catch (const std::exception& error) {
            for (const CancellationToken& token : callerTokens)
                if (IsCallerCancellation(error, {token}))
                    co_return false;
            qInfo("A load failed: %s", error.what());
            success = false;
        }
        if (success)
            co_return true;
        if (!co_await ShowRetry(content))
            co_return false;
    }
}

} // namespace FailureDialogs

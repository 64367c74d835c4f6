/*
 * Winds down cancellation sources, turns a failed load into either a hidden dialog or the failure
 * page, and shows outcome messages for the dialogs.
 */
#include "components/dialogs/DialogSupport.h"

#include "platform/system/CallerCancellation.h"
#include "platform/ui/MessageDialog.h"

namespace DialogSupport {

QCoro::Task<void> CancelWaitAndDispose(Source source)
{
    if (!source || source->IsDisposed())
        co_return;
    co_await source->CancelWaitAndDispose();
}

void LoadingFailed(ContentDialog& dialog, const std::exception& error,
                   std::initializer_list<CancellationToken> dialogTokens, const char* what)
{
    if (IsCallerCancellation(error, dialogTokens)) {
        dialog.Hide();
        return;
    }
    qInfo("%s: %s", what, error.what());
    // Set by property name because a ContentDialog reference offers no typed setter; the WRITE
    // function that the derived dialog declares for the property runs.
    dialog.setProperty("ContentsSelectedIndex", 0);
}

QCoro::Task<void> ShowMessageAsync(QString content, QString title)
{
    try {
        MessageDialog message(std::move(content), std::move(title));
        co_await message.ShowAsync();
    } catch (const std::exception& error) {
        qWarning("A message could not be shown: %s", error.what());
    }
}

} // namespace DialogSupport

/*
 * Installs itself as the responder of the shared DialogService, so a dialog that is shown arrives
 * in Respond, which records it and then uses up the oldest queued answer. Titles and WaitForCount
 * read that same record.
 */
#include "tests/support/DialogRecorder.h"

#include "platform/ui/ContentDialog.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageDialog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

DialogRecorder::DialogRecorder()
{
    DialogService::Instance().SetResponder([this](const ShownDialog& shown) { Respond(shown); });
}

DialogRecorder::~DialogRecorder()
{
    // The responder holds a pointer to this object and must not outlive it.
    DialogService::Instance().SetResponder({});
}

QStringList DialogRecorder::Titles() const
{
    QStringList titles;
    for (const auto& shown : _shown)
        titles.append(shown.Title);
    return titles;
}

bool DialogRecorder::WaitForCount(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // Waits in slices of up to 10 ms, so the deadline is checked even when no events come.
    while (_shown.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return _shown.size() >= count;
}

void DialogRecorder::Respond(const ShownDialog& shown)
{
    // Recorded before it is answered, because an answer may lead straight to the next dialog.
    _shown.append(shown);
    if (_answers.isEmpty())
        return;
    const QString answer = _answers.takeFirst();
    if (shown.Message) {
        if (answer.isEmpty())
            shown.Message->Dismiss();
        else
            shown.Message->Choose(static_cast<int>(shown.Buttons.indexOf(answer)));
        return;
    }
    if (!shown.Dialog)
        return;
    if (answer == QLatin1String("Primary"))
        shown.Dialog->Click(ContentDialogButton::Primary);
    else if (answer == QLatin1String("Secondary"))
        shown.Dialog->Click(ContentDialogButton::Secondary);
    else if (answer == QLatin1String("Close"))
        shown.Dialog->Click(ContentDialogButton::Close);
    else
        shown.Dialog->Hide();
}

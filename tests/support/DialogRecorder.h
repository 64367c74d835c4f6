#pragma once
// Answers the dialogs that the code under test shows, and keeps what each one said.
//
//     DialogRecorder dialogs;
//     dialogs.Answer(QStringLiteral("Retry"));       // the first dialog: the "Retry" command
//     dialogs.Answer(QStringLiteral("Ignore"));      // the second one
//     TestSupport::Run(page.LoadSomething());
//     QCOMPARE(dialogs.Shown().at(0).Title, QStringLiteral("Oops!"));
//
// An answer is a command label of a message dialog ("" presses Escape), or for a content
// dialog "Primary", "Secondary", "Close" or "Hide". A dialog without a queued answer stays
// open; the test answers it later through Shown().last().
#include "platform/ui/ShownDialog.h"

#include <QList>
#include <QStringList>

class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    void Answer(const QString& answer) { _answers.append(answer); }
    const QList<ShownDialog>& Shown() const { return _shown; }
    QStringList Titles() const;
    // Runs the event loop until that many dialogs have been shown or the time is up.
    bool WaitForCount(int count, int timeoutMs = 5000) const;

private:
    void Respond(const ShownDialog& shown);

    QList<ShownDialog> _shown;
    QStringList _answers;
};

#pragma once
// What a test responder receives for each dialog shown: what the user would read, and the
// dialog itself to answer (at once or later): Message->Choose(index), Dialog->Click(button).
#include <QPointer>
#include <QString>
#include <QStringList>

class ContentDialog;
class MessageDialog;

enum class DialogKind
{
    Message,
    Content
};

class ShownDialog
{
public:
    DialogKind Kind = DialogKind::Message;
    // "MessageDialog", or the content dialog's class name.
    QString TypeName;
    QString Title;
    QString Text;
    // The command labels of a message dialog; the primary, secondary and close button
    // texts of a content dialog (empty for a button it does not have).
    QStringList Buttons;
    QPointer<MessageDialog> Message;
    QPointer<ContentDialog> Dialog;
};

#pragma once
// Puts dialogs on the screen and takes them off. The dialog service calls it; the user's
// answer goes back through the dialog (MessageDialog::Choose, ContentDialog::Click).
class ContentDialog;
class MessageDialog;
class QObject;

class DialogPresenter
{
public:
    virtual ~DialogPresenter() = default;
    virtual void PresentMessage(MessageDialog* dialog) = 0;
    virtual void PresentContent(ContentDialog* dialog) = 0;
    // The dialog closed (answered, hidden or destroyed).
    virtual void Withdraw(QObject* dialog) = 0;
};

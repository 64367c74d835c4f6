/*
 * Runs a content dialog through its showings: ShowAsync registers with DialogService, makes a
 * fresh completion and returns a task waiting on it; Click, Hide or the destructor ends the
 * showing and finishes that completion. The _open flag decides whether there is a showing to end.
 * Signals and click handlers may delete the dialog, so the code keeps a QPointer to itself and its
 * own hold on the completion across them.
 */
#include "platform/ui/ContentDialog.h"

#include "platform/ui/DialogCompletion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ItemFinder.h"
#include "platform/ui/PropertyNotification.h"

#include <QQuickItem>

namespace {
// Takes the completion by value and never touches the dialog, so the wait can end properly after
// the dialog is deleted.
QCoro::Task<ContentDialogResult> AwaitResult(std::shared_ptr<DialogCompletion> completion)
{
    co_return static_cast<ContentDialogResult>(co_await DialogCompletion::Wait(completion));
}
} // namespace

ContentDialog::ContentDialog(QObject* parent) : QObject(parent) {}

ContentDialog::~ContentDialog()
{
    if (_open) {
        // No Closed signal from a half-destroyed dialog; whoever awaits learns None.
        _open = false;
        DialogService::Instance().ContentClosed(this);
        _completion->Finish(static_cast<int>(ContentDialogResult::None));
    }
}

void ContentDialog::SetTitle(const QString& title)
{
    _title = title;
    emit ButtonsChanged();
}

void ContentDialog::SetContent(const QVariant& content)
{
    _content = content;
    emit ButtonsChanged();
}

void ContentDialog::SetPrimaryButtonText(const QString& text)
{
    _primaryButtonText = text;
    emit ButtonsChanged();
}

void ContentDialog::SetSecondaryButtonText(const QString& text)
{
    _secondaryButtonText = text;
    emit ButtonsChanged();
}

void ContentDialog::SetCloseButtonText(const QString& text)
{
    _closeButtonText = text;
    emit ButtonsChanged();
}

void ContentDialog::SetIsPrimaryButtonEnabled(bool enabled)
{
    _isPrimaryButtonEnabled = enabled;
    emit ButtonsChanged();
}

void ContentDialog::SetIsSecondaryButtonEnabled(bool enabled)
{
    _isSecondaryButtonEnabled = enabled;
    emit ButtonsChanged();
}

void ContentDialog::SetDefaultButton(ContentDialogButton button)
{
    _defaultButton = button;
    emit ButtonsChanged();
}

QCoro::Task<ContentDialogResult> ContentDialog::ShowAsync()
{
    // Read here and not in the constructor, where metaObject() would still name the base class.
    if (_defaultStyleKey.isEmpty())
        _defaultStyleKey = QString::fromLatin1(metaObject()->className());
    // Comes first because it can throw: a refused show leaves _open and _completion as they were.
    DialogService::Instance().OpenContent(this);
    _open = true;
    _completion = std::make_shared<DialogCompletion>();
    auto completion = _completion;
    QPointer<ContentDialog> self(this);
    if (!_templateApplied) {
        _templateApplied = true;
        OnApplyTemplate();
    }
    emit IsOpenChanged();
    // A slot of IsOpenChanged may have closed or deleted the dialog; the task returned below still
    // gets its result from the local completion.
    if (self && _open)
        emit Opened();
    return AwaitResult(std::move(completion));
}

void ContentDialog::Hide()
{
    if (_open)
        CloseWith(ContentDialogResult::None);
}

void ContentDialog::Click(ContentDialogButton button)
{
    if (!_open)
        return;
    // New for each click, so a Cancel from an earlier one does not carry over.
    auto args = std::make_shared<ContentDialogButtonClickEventArgs>();
    QPointer<ContentDialog> self(this);
    switch (button) {
    case ContentDialogButton::Primary:
        if (_primaryButtonText.isEmpty() || !_isPrimaryButtonEnabled)
            return;
        PrimaryButtonClick.Invoke(this, args);
        // A handler may have deleted or hidden the dialog itself; self is tested first because
        // _open is a member.
        if (self && _open && !args->Cancel)
            CloseWith(ContentDialogResult::Primary);
        return;
    case ContentDialogButton::Secondary:
        if (_secondaryButtonText.isEmpty() || !_isSecondaryButtonEnabled)
            return;
        SecondaryButtonClick.Invoke(this, args);
        if (self && _open && !args->Cancel)
            CloseWith(ContentDialogResult::Secondary);
        return;
    case ContentDialogButton::Close:
        if (_closeButtonText.isEmpty())
            return;
        CloseButtonClick.Invoke(this, args);
        // The close button gives None, the same result as Hide.
        if (self && _open && !args->Cancel)
            CloseWith(ContentDialogResult::None);
        return;
    case ContentDialogButton::None:
        return;
    }
}

void ContentDialog::CloseWith(ContentDialogResult result)
{
    // Lowered before anything is notified, so a slot that calls Hide or Click finds nothing left
    // to close.
    _open = false;
    auto completion = _completion;
    QPointer<ContentDialog> self(this);
    // The service is freed before the signals and Finish, so code that reacts to the close can
    // show another content dialog straight away.
    DialogService::Instance().ContentClosed(this);
    emit IsOpenChanged();
    if (self)
        emit Closed(result);
    // Uses the copy because the dialog may be gone, or a slot may have shown it again and so
    // replaced _completion.
    completion->Finish(static_cast<int>(result));
}

QObject* ContentDialog::GetTemplateChild(const QString& name) const
{
    return ItemFinder::FindByName(_visualRoot, name);
}

QQuickItem* ContentDialog::VisualRoot() const
{
    return _visualRoot;
}

void ContentDialog::OnPropertyChanged(const QString& propertyName)
{
    emit PropertyChanged(propertyName);
    PropertyNotification::RaiseNotifySignals(this, ContentDialog::staticMetaObject, propertyName);
}

void ContentDialog::OnApplyTemplate() {}

#pragma once
// The base of the application's content dialogs: a title, content and up to three buttons
// (primary, secondary, close). ShowAsync completes with the button that closed the dialog.
// A dialog's look is a QML style named after its DefaultStyleKey (<style base>/<key>.qml),
// or the plain look (ContentDialogView) when it has none; its logic runs headless. A style
// binds `required property <TheDialog> dialog` and lays itself out on a ContentDialogView
// of the Pemberlux.Platform module; every showing gets a new view.
#include "platform/ui/ContentDialogButtonClickEventArgs.h"
#include "platform/ui/Event.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class DialogCompletion;
class QQuickItem;

enum class ContentDialogResult
{
    None = 0,
    Primary = 1,
    Secondary = 2
};

enum class ContentDialogButton
{
    None = 0,
    Primary = 1,
    Secondary = 2,
    Close = 3
};

class ContentDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A content dialog is made by the code that shows it")
    Q_PROPERTY(QString Title READ Title WRITE SetTitle NOTIFY ButtonsChanged)
    Q_PROPERTY(QVariant Content READ Content WRITE SetContent NOTIFY ButtonsChanged)
    Q_PROPERTY(
        QString PrimaryButtonText READ PrimaryButtonText WRITE SetPrimaryButtonText NOTIFY ButtonsChanged)
    Q_PROPERTY(QString SecondaryButtonText READ SecondaryButtonText WRITE SetSecondaryButtonText NOTIFY
                   ButtonsChanged)
    Q_PROPERTY(QString CloseButtonText READ CloseButtonText WRITE SetCloseButtonText NOTIFY ButtonsChanged)
    Q_PROPERTY(bool IsPrimaryButtonEnabled READ IsPrimaryButtonEnabled WRITE SetIsPrimaryButtonEnabled NOTIFY
                   ButtonsChanged)
    Q_PROPERTY(bool IsSecondaryButtonEnabled READ IsSecondaryButtonEnabled WRITE SetIsSecondaryButtonEnabled
                   NOTIFY ButtonsChanged)
    Q_PROPERTY(int DefaultButton READ DefaultButtonValue NOTIFY ButtonsChanged)
    Q_PROPERTY(bool IsOpen READ IsOpen NOTIFY IsOpenChanged)
public:
    explicit ContentDialog(QObject* parent = nullptr);
    ~ContentDialog() override;

    QString Title() const { return _title; }
    void SetTitle(const QString& title);
    QVariant Content() const { return _content; }
    void SetContent(const QVariant& content);
    QString PrimaryButtonText() const { return _primaryButtonText; }
    void SetPrimaryButtonText(const QString& text);
    QString SecondaryButtonText() const { return _secondaryButtonText; }
    void SetSecondaryButtonText(const QString& text);
    QString CloseButtonText() const { return _closeButtonText; }
    void SetCloseButtonText(const QString& text);
    bool IsPrimaryButtonEnabled() const { return _isPrimaryButtonEnabled; }
    void SetIsPrimaryButtonEnabled(bool enabled);
    bool IsSecondaryButtonEnabled() const { return _isSecondaryButtonEnabled; }
    void SetIsSecondaryButtonEnabled(bool enabled);
    ContentDialogButton DefaultButton() const { return _defaultButton; }
    void SetDefaultButton(ContentDialogButton button);
    int DefaultButtonValue() const { return static_cast<int>(_defaultButton); }

    // Throws InvalidOperationException while any content dialog is open, this one included,
    // or when there is nowhere to show it. The show can be started and awaited later.
    QCoro::Task<ContentDialogResult> ShowAsync();
    // Closes the dialog with ContentDialogResult::None; nothing when it is not open.
    Q_INVOKABLE void Hide();
    bool IsOpen() const { return _open; }

    // The user's side: the presenter and test responders press buttons through this. A
    // button without text or disabled does nothing; so does a dialog that is not open.
    void Click(ContentDialogButton button);
    Q_INVOKABLE void Click(int button) { Click(static_cast<ContentDialogButton>(button)); }

    QString DefaultStyleKey() const { return _defaultStyleKey; }
    // The element of the dialog's style with that objectName, or none (always none headless).
    QObject* GetTemplateChild(const QString& name) const;
    QQuickItem* VisualRoot() const;

    // Raises PropertyChanged(name) and the property's own NOTIFY signal (all of them for an
    // empty name); a dialog's view-state setters call it, also for an unchanged value.
    void OnPropertyChanged(const QString& propertyName = {});

    Event<ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>> PrimaryButtonClick;
    Event<ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>> SecondaryButtonClick;
    Event<ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>> CloseButtonClick;

signals:
    void PropertyChanged(const QString& propertyName);
    void Opened();
    void Closed(ContentDialogResult result);
    void ButtonsChanged();
    void IsOpenChanged();

protected:
    // The dialog's style: its class name unless a dialog sets another.
    void SetDefaultStyleKey(const QString& key) { _defaultStyleKey = key; }
    // Runs once, when the dialog is first shown (also headless), after its style is laid out:
    // where a dialog finds its template parts and subscribes its handlers.
    virtual void OnApplyTemplate();

private:
    friend class QuickDialogPresenter;
    void CloseWith(ContentDialogResult result);

    QString _title;
    QVariant _content;
    QString _primaryButtonText;
    QString _secondaryButtonText;
    QString _closeButtonText;
    bool _isPrimaryButtonEnabled = true;
    bool _isSecondaryButtonEnabled = true;
    ContentDialogButton _defaultButton = ContentDialogButton::None;
    QString _defaultStyleKey;
    bool _open = false;
    bool _templateApplied = false;
    std::shared_ptr<DialogCompletion> _completion;
    QPointer<QQuickItem> _visualRoot;
};

/*
 * Shows a recorded programme and, at the user's request, sends it to a service and shows the
 * answer. ShowAsync fills the fields before the dialog opens on page 0. The primary button's
 * handler keeps the dialog open and starts AddToWorkspace detached, which goes to page 1 while it
 * waits and to page 2 with the resulting text. Each page change runs the selection handler, which
 * sets the buttons for that page. The request and the Closed handler share _cancelTokenSource,
 * through which closing the dialog reaches a request still running.
 */
#include "components/dialogs/AddToWorkspaceContentDialog.h"

#include "components/converters/RegionCodeToRegionNameConverter.h"
#include "core/AppContext.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Tasks.h"
#include "platform/ui/WindowHost.h"
#include "services/SkyvaultServices.h"

AddToWorkspaceContentDialog::AddToWorkspaceContentDialog(AppContext& context, QObject* parent)
    : ContentDialog(parent), _context(context)
{
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
    SetTitle(QStringLiteral("Add to workspace"));
}

AddToWorkspaceContentDialog::~AddToWorkspaceContentDialog() = default;

void AddToWorkspaceContentDialog::SetProgramme(std::optional<SkyvProgramme> programme)
{
    _Programme = std::move(programme);
    OnPropertyChanged(QStringLiteral("Programme"));
}

QVariant AddToWorkspaceContentDialog::ProgrammeValue() const
{
    return _Programme ? QVariant::fromValue(*_Programme) : QVariant();
}

void AddToWorkspaceContentDialog::SetContentsSelectedIndex(int index)
{
    DialogSupport::SetContentsSelectedIndex(
        *this, _ContentsSelectedIndex, index,
        &AddToWorkspaceContentDialog::pivotAddToWorkspaceDialogContents_SelectionChanged);
}

void AddToWorkspaceContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    DialogSupport::SubscribeOwnEvents(
        this, &AddToWorkspaceContentDialog::pivotAddToWorkspaceDialogContents_Closed,
        &AddToWorkspaceContentDialog::AddToWorkspaceDialogContents_PrimaryButtonClick);
    const WindowHost* window = WindowHost::Current();
    // With no current window the details show. A width of exactly 380 shows them too, while 379
    // hides them; resizing later does not change this by itself.
    SetIsProgrammeInfoVisible(!window || window->Width() >= NARROW_WINDOW_WIDTH);
    // The pivot comes up on the page the dialog is on.
    pivotAddToWorkspaceDialogContents_SelectionChanged();
}

void AddToWorkspaceContentDialog::pivotAddToWorkspaceDialogContents_SelectionChanged()
{
    struct Buttons
    {
        const char* primaryText;
        bool primaryEnabled;
        const char* secondaryText;
    };
    // Indexed by the page number, so the order of the rows matters. The primary button is enabled
    // on page 0 alone, which keeps a second request from being started while one runs.
    static constexpr Buttons PAGES[] = {
        {"Add To Workspace", true, "Cancel"},
        {"", false, "Cancel"},
        {"", false, "Close"},
    };
    if (_ContentsSelectedIndex < 0 || _ContentsSelectedIndex >= int(std::size(PAGES)))
        return;
    const Buttons& page = PAGES[_ContentsSelectedIndex];
    SetPrimaryButtonText(QString::fromLatin1(page.primaryText));
    SetIsPrimaryButtonEnabled(page.primaryEnabled);
    SetSecondaryButtonText(QString::fromLatin1(page.secondaryText));
    SetIsSecondaryButtonEnabled(true);
}

QCoro::Task<void> AddToWorkspaceContentDialog::ShowAsync(SkyvProgramme programme, RegionList* regions,
                                                         UserLoginDetail userLoginDetail)
{
    // A dialog shown before still holds its last programme, region and answer and may stand on
    // page 2, so everything is reset before the new values go in.
    SetProgramme(std::nullopt);
    SetRegionName(QStringLiteral(""));
    SetContentsSelectedIndex(0);
    SetAddToWorkspaceServerMsg(QStringLiteral(""));
    try {
        SetProgramme(programme);
        // The region list travels as the converter's parameter. It is wrapped as a QObject*
        // because a QVariant keeps the static type it was made with.
        const RegionCodeToRegionNameConverter converter;
        SetRegionName(converter
                          .Convert(programme.RegionCode, QMetaType::fromType<QString>(),
                                   QVariant::fromValue<QObject*>(regions), QString())
                          .toString());
        // Kept in the dialog for the primary button's handler, which needs the login long after
        // the arguments were passed in.
        _userLoginDetail = std::move(userLoginDetail);
    } catch (const std::exception& error) {
        qInfo("The programme cannot be shown: %s", error.what());
        SetAddToWorkspaceServerMsg(INTERNAL_ERROR);
        SetContentsSelectedIndex(2);
        co_return;
    }
    co_await ContentDialog::ShowAsync();
}

void AddToWorkspaceContentDialog::AddToWorkspaceDialogContents_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs> args)
{
    // On another page, or without a programme, the handler sets no veto and starts nothing.
    if (_ContentsSelectedIndex != 0 || !_Programme)
        return;
    // Decided before anything is awaited: the dialog reads the veto as this returns.
    args->Cancel = true;
    auto skyvault = _context.GetSkyvaultServices(_userLoginDetail.LoginToken.value_or(LoginToken()));
    // The coroutine gets its own copy of the programme, so a later SetProgramme does not alter a
    // request under way.
    Tasks::RunDetached(
        AddToWorkspace(QPointer<AddToWorkspaceContentDialog>(this), std::move(skyvault), *_Programme),
        QStringLiteral("adding a recording to the workspace"));
}

QCoro::Task<void> AddToWorkspaceContentDialog::AddToWorkspace(QPointer<AddToWorkspaceContentDialog> self,
                                                              std::shared_ptr<SkyvaultServices> skyvault,
                                                              SkyvProgramme programme)
{
    const DialogSupport::Source source =
        co_await DialogSupport::ReplaceSource(self, &AddToWorkspaceContentDialog::_cancelTokenSource);
    if (!source)
        co_return;
    const CancellationToken token = source->Token();
    self->SetContentsSelectedIndex(1);
    try {
        const QString answer = co_await skyvault->AddVideoToWorkspace(token, std::move(programme));
        // An answer made up of blanks is stored as empty text, but any other answer keeps its
        // outer blanks: "  " becomes "", while " Added " stays as it is.
        if (self)
            self->SetAddToWorkspaceServerMsg(answer.trimmed().isEmpty() ? QStringLiteral("") : answer);
    } catch (const std::exception& error) {
        // When this request's own token was cancelled no message is written, so the user is not
        // told of a network problem that did not happen.
        if (self && !IsCallerCancellation(error, {token})) {
            qInfo("The recording could not be added to the workspace: %s", error.what());
            self->SetAddToWorkspaceServerMsg(NETWORK_PROBLEM);
        }
    }
    // Success, failure and cancellation all end on page 2, the only page whose secondary button
    // reads "Close"; nothing is touched if the dialog has gone meanwhile.
    if (self)
        self->SetContentsSelectedIndex(2);
}

void AddToWorkspaceContentDialog::pivotAddToWorkspaceDialogContents_Closed()
{
    // Run detached because this handler is an ordinary function and cannot await; the QPointer
    // lets the dialog be destroyed before the task ends.
    Tasks::RunDetached(DialogSupport::CancelWaitAndDrop(QPointer<AddToWorkspaceContentDialog>(this),
                                                        &AddToWorkspaceContentDialog::_cancelTokenSource),
                       QStringLiteral("closing the add-to-workspace dialog"));
}

/*
 * Finds the schools that belong to an e-mail address while a dialog is on screen and returns one
 * entry or none. Show opens the dialog, starts LookUp detached and then waits only for the
 * closing. LookUp, or the list's handler when there are several schools, passes the result by
 * writing _schoolLoginUriReturn and then calling Hide. The write must come first, because Show
 * reads the field once the dialog has closed. The primary button and the Closed event both give up
 * the cancellation source that the look-up runs under.
 */
#include "components/dialogs/AutoLoginContentDialog.h"

#include "core/AppContext.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/system/Timing.h"
#include "services/LoginServices.h"

AutoLoginContentDialog::AutoLoginContentDialog(AppContext& context, QObject* parent)
    : ContentDialog(parent), _context(context), _SSOLoginUris(std::make_shared<ObservableCollection<SchoolLoginUri>>())
{
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
}

AutoLoginContentDialog::~AutoLoginContentDialog()
{
    // A destructor cannot wait for the look-up, so it only cancels. LookUp holds its own reference
    // to the source, which therefore outlives the dialog.
    if (_cancelTokenSource && !_cancelTokenSource->IsDisposed())
        _cancelTokenSource->Cancel();
}

void AutoLoginContentDialog::SetContentsSelectedIndex(int index)
{
    DialogSupport::SetContentsSelectedIndex(*this, _ContentsSelectedIndex, index,
                                            &AutoLoginContentDialog::pivotAutoLoginContentDialogContents_SelectionChanged);
}

void AutoLoginContentDialog::SetSSOLoginUris(SchoolList list)
{
    // A null list is replaced by an empty one, because SchoolNames and the selection handler use
    // the pointer without a test.
    _SSOLoginUris = list ? std::move(list) : std::make_shared<ObservableCollection<SchoolLoginUri>>();
    OnPropertyChanged(QStringLiteral("SSOLoginUris"));
    emit SelectedSchoolIndexChanged();
}

QStringList AutoLoginContentDialog::SchoolNames() const
{
    QStringList names;
    for (const SchoolLoginUri& school : *_SSOLoginUris)
        names.append(school.SchoolName);
    return names;
}

void AutoLoginContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    DialogSupport::SubscribeOwnEvents(this, &AutoLoginContentDialog::AutoLoginContentDialog_Closed,
                                      &AutoLoginContentDialog::AutoLoginDialog_PrimaryButtonClick);
    pivotAutoLoginContentDialogContents_SelectionChanged();
}

void AutoLoginContentDialog::pivotAutoLoginContentDialogContents_SelectionChanged()
{
    // The starting index of -1 matches no case and leaves the button's text unchanged.
    switch (_ContentsSelectedIndex) {
    case 0:
        SetPrimaryButtonText(QStringLiteral("Close"));
        break;
    case 1:
    case 2:
        SetPrimaryButtonText(QStringLiteral("Cancel"));
        break;
    default:
        break;
    }
}

QCoro::Task<std::optional<SchoolLoginUri>> AutoLoginContentDialog::ShowAsync(QString displayName,
                                                                             QString emailAddress)
{
    return Show(QPointer<AutoLoginContentDialog>(this), std::move(displayName), std::move(emailAddress));
}

QCoro::Task<std::optional<SchoolLoginUri>> AutoLoginContentDialog::Show(QPointer<AutoLoginContentDialog> self,
                                                                        QString displayName, QString emailAddress)
{
    auto source = std::make_shared<CancellationTokenSource2>();
    // Stored before the look-up starts, because LookUp returns at once when this field is empty.
    self->_cancelTokenSource = source;
    // Without the reset, closing the dialog with no choice would return the entry chosen in an
    // earlier showing.
    self->_schoolLoginUriReturn.reset();
    self->SetDisplayName(displayName);
    self->SetContentsSelectedIndex(1);
    QCoro::Task<ContentDialogResult> showing = self->ContentDialog::ShowAsync();

    const CancellationToken token = source->Token();
    Tasks::RunDetached(source->AttachTask(LookUp(self, source, token, std::move(emailAddress))),
                       QStringLiteral("looking up the schools of an automatic sign-in"));

    co_await std::move(showing);
    // The dialog may have been destroyed while it was showing, and its result field with it.
    if (!self)
        co_return std::nullopt;
    co_return self->_schoolLoginUriReturn;
}

QCoro::Task<void> AutoLoginContentDialog::LookUp(QPointer<AutoLoginContentDialog> self, DialogSupport::Source source,
                                                 CancellationToken token, QString emailAddress)
{
    if (!self || !self->_cancelTokenSource || token.IsCancellationRequested())
        co_return;
    try {
        co_await source->AttachTask(Tasks::Delay(Timing::Scaled(LOOK_UP_DELAY), token));
        if (!self)
            co_return;
        auto login = self->_context.GetLoginServices();
        const std::optional<QList<SchoolLoginUri>> answer =
            co_await source->AttachTask(login->GetSchoolLoginUrisByUsername(token, emailAddress));
        if (!self)
            co_return;
        // An answer that arrives after a cancellation is dropped here, before it can set a result
        // or change the page.
        token.ThrowIfCancellationRequested();
        // No answer and an empty answer differ: the first is treated as a failure, while the
        // second closes the dialog with no entry chosen.
        if (!answer)
            throw InvalidOperationException(QStringLiteral("The school look-up gave no answer"));
        if (answer->isEmpty()) {
            self->Hide();
            co_return;
        }
        if (answer->size() == 1) {
            // A single school must have a sign-on address. The blank-address test applies only
            // when there are several, where the user makes the choice.
            if (!answer->first().HasSignOnAddress())
                throw InvalidOperationException(QStringLiteral("The only school found has no sign-on address"));
            self->_schoolLoginUriReturn = answer->first();
            self->Hide();
            co_return;
        }
        auto schools = std::make_shared<ObservableCollection<SchoolLoginUri>>();
        for (const SchoolLoginUri& school : *answer) {
            // Of three schools, one with a sign-on address, one with a blank address and one with
            // neither, the first two are kept; with the entry added below, the list has three.
            if (school.HasSignOnAddress() || school.HasBlankLoginUrl())
                schools->Add(school);
            else
                qInfo("A school with an unusable sign-on address is left out: %s", qPrintable(school.SchoolName));
        }
        // Added whatever the loop kept, so the list has at least this entry even if every school
        // was left out.
        SchoolLoginUri ordinary;
        ordinary.SchoolName = NO_SSO_SCHOOL_NAME;
        ordinary.LoginUrl = QStringLiteral("");
        schools->Add(ordinary);
        // The list is filled before the page turns, so page 2 never comes up with the old entries.
        self->SetSSOLoginUris(std::move(schools));
        self->SetContentsSelectedIndex(2);
    } catch (const std::exception& error) {
        if (self)
            DialogSupport::LoadingFailed(*self, error, {token},
                                         "The schools of an automatic sign-in could not be looked up");
    }
}

void AutoLoginContentDialog::comboboxSchools_SelectionChanged(int index)
{
    // Guards the access below: with three entries 0 to 2 are accepted, and -1, which
    // SelectedSchoolIndex reports for no choice, is ignored.
    if (index < 0 || index >= _SSOLoginUris->size())
        return;
    _schoolLoginUriReturn = _SSOLoginUris->at(index);
    Hide();
}

void AutoLoginContentDialog::DropCancellationSource()
{
    // One closing can bring two calls, from the button and then from the Closed event, so this has
    // to tolerate being repeated.
    Tasks::RunDetached(
        DialogSupport::CancelWaitAndDrop(QPointer<AutoLoginContentDialog>(this), &AutoLoginContentDialog::_cancelTokenSource),
        QStringLiteral("closing the automatic sign-in dialog"));
}

void AutoLoginContentDialog::AutoLoginDialog_PrimaryButtonClick(ContentDialog*,
                                                                std::shared_ptr<ContentDialogButtonClickEventArgs>)
{
    // The arguments are left alone, so the click is not vetoed, and no entry is written, so Show
    // returns none unless one was already chosen.
    DropCancellationSource();
}

void AutoLoginContentDialog::AutoLoginContentDialog_Closed()
{
    DropCancellationSource();
}

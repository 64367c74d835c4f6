/*
 * Shows a share link for a video or a television programme and, for a video, lets the user change
 * who may see it. Each showing resets the fields, takes a new cancellation source, puts the dialog
 * up on page 1 and loads the link while it is open; success leads to page 2. The coroutines that
 * use the dialog hold it by QPointer and test it after waiting, because it may be destroyed
 * meanwhile. The primary button sends the chosen privacy in a detached task that works on copies,
 * so it outlasts the dialog. Closing cancels through the shared source, which that task does not
 * use.
 */
#include "components/dialogs/ShareVideoContentDialog.h"

#include "components/converters/PrivacyIdsToStringConverter.h"
#include "core/AppContext.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "platform/ui/Clipboard.h"
#include "records/TVProgrammesData.h"
#include "services/PemberluxTVServices.h"

namespace {
const QString PERMISSION_FAILED_TEXT =
    QStringLiteral("Failed to set new share permission. Please check your network connectivity.");
const QString PERMISSION_FAILED_TITLE = QStringLiteral("Permission application failed");
} // namespace

ShareVideoContentDialog::ShareVideoContentDialog(AppContext& context, QObject* parent)
    : ContentDialog(parent), _context(context),
      _ShareOptions(std::make_shared<ObservableCollection<PrivacyIds>>())
{
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
    SetTitle(QStringLiteral("Share"));
    SetSecondaryButtonText(QStringLiteral("Cancel"));
}

ShareVideoContentDialog::~ShareVideoContentDialog() = default;

// A null list is replaced by an empty one, since the other methods use _ShareOptions without
// testing it.
void ShareVideoContentDialog::SetShareOptions(PrivacyIdList options)
{
    _ShareOptions = options ? std::move(options) : std::make_shared<ObservableCollection<PrivacyIds>>();
    OnPropertyChanged(QStringLiteral("ShareOptions"));
    // Its place among the options may have changed with them.
    emit SelectedShareOptionChanged();
}

// The texts keep the order of the options, so SelectedShareOptionIndex fits both lists.
QStringList ShareVideoContentDialog::ShareOptionTexts() const
{
    const PrivacyIdsToStringConverter converter;
    QStringList texts;
    for (PrivacyIds option : *_ShareOptions)
        texts.append(converter.Convert(QVariant::fromValue(option), QMetaType(), {}, {}).toString());
    return texts;
}

void ShareVideoContentDialog::SetSelectedShareOption(PrivacyIds option)
{
    _SelectedShareOption = option;
    OnPropertyChanged(QStringLiteral("SelectedShareOption"));
    emit SelectedShareOptionChanged();
}

// Gives -1 when the selected option is not in the list, as after the list has been cleared for a
// new showing.
int ShareVideoContentDialog::SelectedShareOptionIndex() const
{
    return int(_ShareOptions->Items().indexOf(_SelectedShareOption));
}

void ShareVideoContentDialog::selectShareOptionAt(int index)
{
    // With three options, 0 to 2 are accepted; -1 or 3 leaves the selection as it was.
    if (index >= 0 && index < _ShareOptions->size())
        SetSelectedShareOption(_ShareOptions->at(index));
}

void ShareVideoContentDialog::SetContentsSelectedIndex(int index)
{
    DialogSupport::SetContentsSelectedIndex(
        *this, _ContentsSelectedIndex, index,
        &ShareVideoContentDialog::pivotShareDialogContents_SelectionChanged);
}

void ShareVideoContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    DialogSupport::SubscribeOwnEvents(this, &ShareVideoContentDialog::ShareVideoDialog_Closed,
                                      &ShareVideoContentDialog::ShareVideoDialog_PrimaryButtonClick);
    // The pivot comes up on the page the dialog is on.
    pivotShareDialogContents_SelectionChanged();
}

void ShareVideoContentDialog::pivotShareDialogContents_SelectionChanged()
{
    // The primary button's text on the failure, loading and link pages.
    static const char* const PRIMARY_TEXTS[] = {"Close", "Cancel", "Close"};
    // An index outside the table, such as -1, leaves the text unchanged.
    if (_ContentsSelectedIndex >= 0 && _ContentsSelectedIndex < int(std::size(PRIMARY_TEXTS)))
        SetPrimaryButtonText(QString::fromLatin1(PRIMARY_TEXTS[_ContentsSelectedIndex]));
}

QCoro::Task<void> ShareVideoContentDialog::ShowAsync(QVariant videoObject, UserLoginDetail userLoginDetail)
{
    return Show(QPointer<ShareVideoContentDialog>(this), std::move(videoObject), std::move(userLoginDetail));
}

QCoro::Task<void> ShareVideoContentDialog::Show(QPointer<ShareVideoContentDialog> self, QVariant videoObject,
                                                UserLoginDetail userLoginDetail)
{
    self->SetContentsSelectedIndex(1);
    self->SetCanShareWith(false);
    self->_ShareOptions->Clear();
    // The list was emptied in place, so it is passed back to its own setter to send the change
    // notifications.
    self->SetShareOptions(self->_ShareOptions);
    self->SetShareURL(QString());
    self->SetIsShareURLCopied(false);

    const DialogSupport::Source source =
        co_await DialogSupport::ReplaceSource(self, &ShareVideoContentDialog::_cancelTokenSource);
    // Without a source this showing ends before the dialog is put up.
    if (!source)
        co_return;
    const CancellationToken token = source->Token();

    // Other code may have run during the wait above and changed the page, so it is set again.
    self->SetContentsSelectedIndex(1);
    // Started but not awaited yet, so that the link loads while the dialog is open. It is awaited
    // only after a successful load; the failure path returns without it.
    QCoro::Task<ContentDialogResult> showing = self->ContentDialog::ShowAsync();

    try {
        // A null video pointer fails this test and, not being a programme either, ends in the
        // exception below.
        if (videoObject.canConvert<std::shared_ptr<Video>>() && videoObject.value<std::shared_ptr<Video>>()) {
            // Stored before the loader is called, because the loader reads the login from the
            // dialog and not from a parameter.
            self->_userLoginDetail = userLoginDetail;
            co_await LoadVideoLink(self, videoObject.value<std::shared_ptr<Video>>(), token);
        } else if (videoObject.metaType() == QMetaType::fromType<TVProgrammesData>()) {
            self->_userLoginDetail = userLoginDetail;
            co_await LoadProgrammeLink(self, videoObject.value<TVProgrammesData>(), token);
        } else {
            throw NotImplementedException(UNIMPLEMENTED_OBJECT_TYPE);
        }
        // A loader returns normally when the dialog has gone during its request, so the test is
        // needed here as well.
        if (!self)
            co_return;
        self->SetContentsSelectedIndex(2);
    } catch (const std::exception& error) {
        if (self)
            DialogSupport::LoadingFailed(*self, error, {token}, "The share link could not be loaded");
        co_return;
    }
    co_await std::move(showing);
}

QCoro::Task<void> ShareVideoContentDialog::LoadVideoLink(QPointer<ShareVideoContentDialog> self,
                                                         std::shared_ptr<Video> video,
                                                         CancellationToken token)
{
    // This refers into the dialog, so it must not be read after the co_await below, when the
    // dialog may no longer exist.
    const UserLoginDetail& detail = self->_userLoginDetail;
    if (!detail.User || !detail.LoginToken)
        throw InvalidOperationException(QStringLiteral("There is no signed-in user to share for"));
    self->SetCanShareWith(true);
    self->_videoTrackingCode = video->TrackingCode();
    // The options depend on the video and the user's role. They are gathered in a new list and
    // handed over whole, so the change is announced once.
    auto options = std::make_shared<ObservableCollection<PrivacyIds>>();
    for (PrivacyIds option :
         LibrariesServices::EnumeratePrivacyIdOptionsForVideo(*video, detail.User->Role()))
        options->Add(option);
    self->SetShareOptions(std::move(options));
    auto libraries = self->_context.GetLibrariesServices(*detail.LoginToken);
    const std::optional<SharedResource> answer =
        co_await libraries->GetSharedResource(token, video->TrackingCode());
    if (!self)
        co_return;
    // A missing answer becomes an exception, so that Show takes its failure path and does not
    // reach page 2.
    if (!answer)
        throw InvalidOperationException(SHARE_RESPONSE_NULL);
    // Set after the options, so that its index can be found among them. A privacy the user is not
    // offered gives the index -1.
    self->SetSelectedShareOption(PrivacyIds(answer->PrivacyId));
    self->SetShareURL(answer->ShortenedUrl && !answer->ShortenedUrl->ShortUrl.isEmpty()
                          ? answer->ShortenedUrl->ShortUrl
                          : QStringLiteral(""));
}

QCoro::Task<void> ShareVideoContentDialog::LoadProgrammeLink(QPointer<ShareVideoContentDialog> self,
                                                             TVProgrammesData programme,
                                                             CancellationToken token)
{
    const UserLoginDetail& detail = self->_userLoginDetail;
    // Only the user is required here, unlike for a video: a missing login token is replaced by a
    // default one.
    if (!detail.User)
        throw InvalidOperationException(QStringLiteral("There is no signed-in user to share for"));
    // Keeps the primary button from sending a privacy, as a programme has no share options here.
    self->SetCanShareWith(false);
    TVLinkObject link;
    link.TrackingCode = programme.TrackingCode;
    link.LinkTemplate = programme.LinkTemplate;
    link.CustomerId = detail.User->SchoolId();
    link.Username = detail.User->Username();
    auto television = self->_context.GetPemberluxTvServices(detail.LoginToken.value_or(LoginToken()));
    const std::optional<TVShareResponse> answer =
        co_await television->GetShareCodeUrl(token, std::move(link));
    if (!self)
        co_return;
    if (!answer)
        throw InvalidOperationException(SHARE_RESPONSE_NULL);
    self->SetShareURL(answer->ShortUrl.isEmpty() ? QStringLiteral("") : answer->ShortUrl);
}

void ShareVideoContentDialog::ShareVideoDialog_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs>)
{
    // On the failure and loading pages the button only closes the dialog. On page 2 the selected
    // option is sent even if it is the one that was loaded.
    if (_ContentsSelectedIndex != 2 || !_CanShareWith || !_userLoginDetail.LoginToken)
        return;
    // Taken now: the dialog closes as this returns, and a new showing changes the fields.
    auto libraries = _context.GetLibrariesServices(*_userLoginDetail.LoginToken);
    Tasks::RunDetached(ApplyPrivacy(std::move(libraries), _videoTrackingCode, _SelectedShareOption),
                       QStringLiteral("applying a share privacy"));
}

QCoro::Task<void> ShareVideoContentDialog::ApplyPrivacy(std::shared_ptr<LibrariesServices> libraries,
                                                        QString trackingCode, PrivacyIds privacy)
{
    // The message needs a co_await, which a catch block does not allow, so the failure is
    // remembered until after it.
    bool success = true;
    {
        // Its own source, which nothing cancels.
        CancellationTokenSource2 source;
        try {
            co_await libraries->SetSharedResource(source.Token(), qint32(privacy), trackingCode);
        } catch (const std::exception& error) {
            qInfo("The share privacy could not be set: %s", error.what());
            success = false;
        }
        // Reached after success and after a caught failure alike, before the message is shown.
        source.Dispose();
    }
    if (!success)
        co_await DialogSupport::ShowMessageAsync(PERMISSION_FAILED_TEXT, PERMISSION_FAILED_TITLE);
}

void ShareVideoContentDialog::buttonCopyURL_Click()
{
    Clipboard::SetText(_ShareURL);
    // Stays set until the next showing resets it.
    SetIsShareURLCopied(true);
}

void ShareVideoContentDialog::ShareVideoDialog_Closed()
{
    // Closing while the link is still loading cancels the request through the source that Show
    // took. The QPointer lets this task outlive the dialog.
    Tasks::RunDetached(DialogSupport::CancelWaitAndDrop(QPointer<ShareVideoContentDialog>(this),
                                                        &ShareVideoContentDialog::_cancelTokenSource),
                       QStringLiteral("closing the share dialog"));
}

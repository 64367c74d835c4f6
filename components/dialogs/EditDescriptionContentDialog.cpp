/*
 * Lets the user edit a video's title, description and rating, and writes title and description
 * into the video file. Show reads the file's tags on a worker thread and fills the fields before
 * the dialog appears. The primary button stores the input in the UploadVideo record at once, then
 * starts a detached SaveToFile that writes on a worker thread. The shared _fileSave handle links
 * that write to WhenFileSaved, which lets a caller wait until the file is no longer being written.
 */
#include "components/dialogs/EditDescriptionContentDialog.h"

#include "components/dialogs/DialogSupport.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "platform/media/VideoFileProperties.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <unistd.h>

namespace {

// The file's tags, or nothing when it cannot be read.
std::optional<VideoFileProperties::VideoProperties> ReadProperties(const QString& path)
{
    // Runs on a worker thread; a failure becomes an empty result, so the future carries no
    // exception and Show goes on with blank fields.
    try {
        return VideoFileProperties::Read(path);
    } catch (const std::exception& error) {
        qInfo("The video properties could not be read: %s", error.what());
        return std::nullopt;
    }
}

// The failure of a save, or none.
QString TrySave(const QString& path, const QString& title, const QString& subtitle)
{
    try {
        EditDescriptionContentDialog::SaveVideoFileProperties(path, title, subtitle);
        // A null string means success, and SaveToFile tests for exactly that with isNull.
        return {};
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

EditDescriptionContentDialog::EditDescriptionContentDialog(AppContext& context, QObject* parent)
    : ContentDialog(parent), _context(context), _Ratings(std::make_shared<ObservableCollection<QString>>())
{
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
    SetSecondaryButtonText(QStringLiteral("Cancel"));
}

EditDescriptionContentDialog::~EditDescriptionContentDialog() = default;

void EditDescriptionContentDialog::SetSelectedRating(const QString& rating)
{
    _SelectedRating = rating;
    OnPropertyChanged(QStringLiteral("SelectedRating"));
}

void EditDescriptionContentDialog::selectRatingAt(int index)
{
    if (index >= 0 && index < _Ratings->size())
        SetSelectedRating(_Ratings->at(index));
}

void EditDescriptionContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    PrimaryButtonClick.Subscribe(
        this, [this](ContentDialog* sender, std::shared_ptr<ContentDialogButtonClickEventArgs> args) {
            EditDescriptionContentDialog_PrimaryButtonClick(sender, std::move(args));
        });
}

QCoro::Task<ContentDialogResult> EditDescriptionContentDialog::ShowAsync(std::shared_ptr<UploadVideo> uploadVideo,
                                                                         UserLoginDetail userLoginDetail,
                                                                         bool toupload)
{
    return Show(QPointer<EditDescriptionContentDialog>(this), std::move(uploadVideo), std::move(userLoginDetail),
                toupload);
}

QCoro::Task<ContentDialogResult> EditDescriptionContentDialog::Show(QPointer<EditDescriptionContentDialog> self,
                                                                    std::shared_ptr<UploadVideo> uploadVideo,
                                                                    UserLoginDetail userLoginDetail, bool toupload)
{
    // Thrown inside the coroutine, so the caller gets it on awaiting the task, not from the call
    // to ShowAsync.
    if (!uploadVideo)
        throw ArgumentNullException(QStringLiteral("uploadVideo"));
    self->_uploadVideo = uploadVideo;
    self->_userLoginDetail = userLoginDetail;
    self->_toUpload = toupload;
    // Cleared before the wait, so that a file whose tags cannot be read does not show the previous
    // video's texts.
    self->SetVideoTitle(QStringLiteral(""));
    self->SetDescription(QStringLiteral(""));
    self->_Ratings->Clear();
    self->OnPropertyChanged(QStringLiteral("Ratings"));

    const QString path = uploadVideo->Path();
    const std::optional<VideoFileProperties::VideoProperties> properties =
        co_await QtConcurrent::run(&ReadProperties, path);
    if (!self)
        co_return ContentDialogResult::None;
    if (properties) {
        // A blank title falls back to the file name: "/videos/clip.mp4" with a title of spaces
        // shows "clip.mp4".
        self->SetVideoTitle(properties->Title.trimmed().isEmpty() ? QFileInfo(path).fileName() : properties->Title);
        self->SetDescription(properties->Subtitle);
    }

    const int allowedRating = userLoginDetail.User ? userLoginDetail.User->AllowedRating() : 0;
    const QStringList codes = UtilityFuncs::EnumerateRatingsForRegionAndUserAllowedRatingLevel(
        self->_context.AppSettings().Region(), allowedRating);
    for (const QString& code : codes)
        self->_Ratings->Add(code);
    self->OnPropertyChanged(QStringLiteral("Ratings"));
    // The first code is the default. A match with the record's rating ignores case but selects the
    // list's own spelling; with no codes at all the selection is a null string.
    QString selected = codes.isEmpty() ? QString() : codes.first();
    for (const QString& code : codes) {
        if (code.compare(uploadVideo->Rating(), Qt::CaseInsensitive) == 0) {
            selected = code;
            break;
        }
    }
    self->SetSelectedRating(selected);

    self->SetTitle(toupload ? QStringLiteral("Edit description and Upload") : QStringLiteral("Edit description"));
    self->SetPrimaryButtonText(toupload ? QStringLiteral("Save and Upload") : QStringLiteral("Save"));
    co_return co_await self->ContentDialog::ShowAsync();
}

void EditDescriptionContentDialog::EditDescriptionContentDialog_PrimaryButtonClick(
    ContentDialog*, std::shared_ptr<ContentDialogButtonClickEventArgs> args)
{
    if (_VideoTitle.trimmed().isEmpty()) {
        // Cancelling the click keeps the dialog open for another try, and neither the record nor
        // the file has been touched yet.
        args->Cancel = true;
        return;
    }
    if (!_uploadVideo)
        return;
    _uploadVideo->SetTitle(_VideoTitle);
    _uploadVideo->SetDescription(_Description);
    _uploadVideo->SetRating(_SelectedRating);
    // Each save gets its own handle, shared with its coroutine, so whoever waits for an earlier
    // save is not affected by a later one.
    _fileSave = std::make_shared<TaskHandle>();
    Tasks::RunDetached(SaveToFile(_uploadVideo->Path(), _VideoTitle, _Description, _toUpload, _fileSave),
                       QStringLiteral("saving a video's description"));
}

QCoro::Task<void> EditDescriptionContentDialog::WhenFileSaved() const
{
    // The handle is copied into a static coroutine, so the wait does not depend on the dialog
    // staying alive.
    return WaitFor(_fileSave);
}

QCoro::Task<void> EditDescriptionContentDialog::WaitFor(std::shared_ptr<TaskHandle> written)
{
    // The completed case must return here: Finished was already emitted, and waiting for it would
    // never end. A null handle means that no save was started.
    if (!written || written->IsCompleted())
        co_return;
    co_await qCoro(written.get(), &TaskHandle::Finished);
}

QCoro::Task<void> EditDescriptionContentDialog::SaveToFile(QString path, QString title, QString subtitle,
                                                           bool toUpload, std::shared_ptr<TaskHandle> written)
{
    // Goes on once the click has closed the dialog, so that a message can be shown.
    co_await Tasks::Delay(std::chrono::milliseconds(0));
    QFuture<QString> saving = QtConcurrent::run(&TrySave, path, title, subtitle);
    const QString failure = co_await saving;
    // Finished before the message below, so waiters are not held up until the user dismisses it.
    // It is finished after a failure too, and WaitFor returns the same way in both cases.
    written->Finish(failure.isNull() ? TaskStatus::RanToCompletion : TaskStatus::Faulted);
    if (failure.isNull())
        co_return;
    qInfo("The description could not be saved to the video file: %s", qPrintable(failure));
    // Built apart: g++ 12 destroys a conditional's temporaries twice inside a co_await.
    QString text = SAVE_FAILED_TEXT;
    if (toUpload)
        text += QLatin1Char('\n') + UPLOAD_CONTINUES_TEXT;
    co_await DialogSupport::ShowMessageAsync(std::move(text), SAVE_FAILED_TITLE);
}

void EditDescriptionContentDialog::SaveVideoFileProperties(const QString& path, const QString& title,
                                                           const QString& subtitle)
{
    // What the user made read-only stays so, even where we could replace it (as its owner,
    // or as root).
    const QFileInfo file(path);
    const bool ours = file.ownerId() == ::geteuid();
    // For a file of our own the owner's write bit counts as well. Running as root with a
    // root-owned file of mode 0444, isWritable passes but WriteOwner is missing, so this throws.
    // For someone else's file isWritable alone decides.
    if (!file.isFile() || !file.isWritable() || (ours && !file.permission(QFileDevice::WriteOwner)))
        throw IOException(QStringLiteral("'%1' is not a writable file.").arg(path));
    VideoFileProperties::Write(path, title, subtitle);
}

/*
 * Runs the page on which a user queues video files, previews them, edits their details, uploads
 * them and takes them off again. Except for entries of the saved list, files become queue records
 * through Generate and then join the application's list with their commands attached. Long work
 * runs in static coroutines that hold the page by QPointer and test it after a wait before they
 * touch it again. An upload passes from Upload, which requests the session and starts the
 * transfer, to WatchUpload, which sees it to its end even when the page is gone. SaveQueue writes
 * the list back after changes.
 */
#include "pages/UploadPage.h"

#include "components/selectors/TemplateSelectors.h"
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/UtilityFuncs.h"
#include "pages/FailureDialogs.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/FileOpenPicker.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/WindowHost.h"
#include "services/UploadServices.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

// These ids double as command indexes in Delete, so Yes must be added first (index 0) and No
// second (index 1).
constexpr int DELETE_YES_ID = 0;
constexpr int DELETE_NO_ID = 1;

// The recorded files of the camera's hand-over, in recording order; nothing for a text that
// is not an array of texts.
QStringList RecordedPaths(const QString& parameter)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(parameter.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qInfo("The upload page's parameter is not a list of recordings");
        return {};
    }
    QStringList paths;
    // Unusable entries are dropped one by one without giving up the rest: ["a.mp4", 5, ""] yields
    // just a.mp4.
    for (const QJsonValue& value : document.array()) {
        if (value.isString() && !value.toString().isEmpty())
            paths.append(value.toString());
    }
    return paths;
}

bool DeleteFile(const QString& path)
{
    QFile file(path);
    // A file that is already gone gives false, the same as one that cannot be removed, and
    // DeletePermanently reports both as a failure.
    return file.exists() && file.remove();
}

} // namespace

// What a started upload keeps alive until it has ended.
struct UploadPage::RunningUpload
{
    // Held here because the page that asked for the upload may be destroyed while the transfer
    // runs; WatchUpload also saves the list through it.
    std::shared_ptr<UploadServices> services;
    std::shared_ptr<AsyncActionWithProgress> action;
    // Ties the video's cancellation token to the action. WatchUpload disposes of it once the
    // action has ended.
    CancellationTokenRegistration stopping;
    // Taken when the upload starts, so the save at its end goes under the name that started it.
    QString username;
};

UploadPage::UploadPage(AppContext& context, QObject* parent)
    : Page(parent), _context(context), _uploadVideosList(App::CurrentUser_UploadVideosList()),
      _visualstategroupWindowWidth(QStringLiteral("visualstategroupWindowWidth"),
                                   {QStringLiteral("Narrow"), QStringLiteral("Wide")}, this)
{
    // Without a cached login the detail keeps its default value, and Username then gives an empty
    // text if that holds no user.
    if (const std::optional<::UserLoginDetail> cached = _context.AppSettings().CachedUserLoginDetail())
        _userLoginDetail = *cached;
    // The page instance is kept between visits, so OnNavigatedTo and gridRoot_Loaded can run many
    // times on one object and must cope with state left from the last visit.
    SetNavigationCacheMode(NavigationCacheMode::Required);
    _mediaelementPreview = new QMediaPlayer(this);
    _previewAudio = new QAudioOutput(this);
    _mediaelementPreview->setAudioOutput(_previewAudio);
    _contentdialogEditDescription = new EditDescriptionContentDialog(context, this);
    // The list belongs to the application and may already hold entries when the page is built, so
    // the flag is read from it and not assumed.
    _hasEmptyUploadVideosList = _uploadVideosList->isEmpty();
}

UploadPage::~UploadPage() = default;

DataTemplateSelector* UploadPage::ItemTemplateSelector() const
{
    return TemplateSelectors::Selector(QString::fromLatin1(IsUploadsBelow() ? NARROW_SELECTOR : WIDE_SELECTOR));
}

QString UploadPage::Username() const
{
    return _userLoginDetail.User ? _userLoginDetail.User->Username() : QString();
}

QString UploadPage::DefaultRating() const
{
    // The region GB starts a new record with UC, any other region with E; the user can change it
    // in the description dialog.
    return _context.AppSettings().Region() == QLatin1String("GB") ? QStringLiteral("UC") : QStringLiteral("E");
}

// Gives one spelling for a file so that queue entries can be compared as plain texts. Links and
// ".." parts are resolved, so /v/x/../a.mp4 and /v/a.mp4 come out the same.
QString UploadPage::FileIdentity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist. The cleaned absolute path stands
    // in, so an entry whose file has vanished can still be compared.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool UploadPage::IsVideoFileName(const QString& path)
{
    return path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".wmv"), Qt::CaseInsensitive);
}

bool UploadPage::IsQueued(const QString& path) const
{
    const QString identity = FileIdentity(path);
    // Each queued path is resolved again on every call, so the cost is file system work that grows
    // with the length of the queue.
    for (const auto& queued : _uploadVideosList->Items()) {
        if (queued && FileIdentity(queued->Path()) == identity)
            return true;
    }
    return false;
}

bool UploadPage::IsAcceptableNewFile(const QString& path) const
{
    // The cheap tests come first; IsQueued, which resolves every queued path, runs only for an
    // existing .mp4 or .wmv file.
    return QFileInfo(path).isFile() && IsVideoFileName(path) && !IsQueued(path);
}

void UploadPage::UpdateHasEmptyList()
{
    SetHasEmptyUploadVideosList(_uploadVideosList->isEmpty());
}

// Commands

std::shared_ptr<RelayCommand> UploadPage::MakeCommand(Handler handler, const std::shared_ptr<UploadVideo>& video,
                                                      const char* context)
{
    // The finished command is stored in the video itself. A shared pointer captured here would
    // make the video own itself and never be freed, hence the weak one. The page may also go
    // before the command is used, so the handler receives a QPointer and does its own null test.
    const QPointer<UploadPage> page(this);
    const std::weak_ptr<UploadVideo> entry = video;
    const QString what = QString::fromLatin1(context);
    return std::make_shared<RelayCommand>([page, entry, handler, what] {
        if (const std::shared_ptr<UploadVideo> target = entry.lock())
            Tasks::RunDetached(handler(page, target), what);
    });
}

std::shared_ptr<RelayCommand> UploadPage::EditDescriptionCommand(const std::shared_ptr<UploadVideo>& video)
{
    return MakeCommand(&UploadPage::EditDescription, video, "editing an upload's description");
}

std::shared_ptr<RelayCommand> UploadPage::UploadCommand(const std::shared_ptr<UploadVideo>& video)
{
    return MakeCommand(&UploadPage::Upload, video, "starting an upload");
}

std::shared_ptr<RelayCommand> UploadPage::StopUploadCommand(const std::shared_ptr<UploadVideo>& video)
{
    const std::weak_ptr<UploadVideo> entry = video;
    // Needs no page, so a running upload can be stopped after the page is gone. If the video is
    // gone as well, lock gives null and StopUpload returns.
    return std::make_shared<RelayCommand>([entry] { StopUpload(entry.lock()); });
}

std::shared_ptr<RelayCommand> UploadPage::RemoveFromListCommand(const std::shared_ptr<UploadVideo>& video)
{
    return MakeCommand(&UploadPage::RemoveFromList, video, "removing an upload from the list");
}

std::shared_ptr<RelayCommand> UploadPage::DeleteCommand(const std::shared_ptr<UploadVideo>& video)
{
    return MakeCommand(&UploadPage::Delete, video, "deleting an upload");
}

void UploadPage::GiveCommands(const std::shared_ptr<UploadVideo>& video)
{
    video->SetEditDescriptionCommand(EditDescriptionCommand(video));
    video->SetUploadCommand(UploadCommand(video));
    video->SetStopUploadCommand(StopUploadCommand(video));
    video->SetRemoveFromListCommand(RemoveFromListCommand(video));
    video->SetDeleteCommand(DeleteCommand(video));
}

bool UploadPage::AddToUploadsList(const std::shared_ptr<UploadVideo>& video)
{
    // Null is what Generate returns for a file it could not read, so callers may pass its result
    // straight in. False means that the list was not changed.
    if (!video || IsQueued(video->Path()))
        return false;
    // The commands are set before the video enters the list, so a view that reacts to the
    // insertion finds them in place.
    GiveCommands(video);
    _uploadVideosList->Add(video);
    return true;
}

bool UploadPage::AddFrontToUploadsList(const std::shared_ptr<UploadVideo>& video)
{
    if (!video || IsQueued(video->Path()))
        return false;
    GiveCommands(video);
    _uploadVideosList->Insert(0, video);
    return true;
}

// Records

QCoro::Task<std::shared_ptr<UploadVideo>> UploadPage::GenerateUploadVideoFromStorageFile(QString file)
{
    return Generate(std::move(file), DefaultRating());
}

// Static and given the rating as a value, so it needs no page while it waits. The result is null
// when the file's facts cannot be read.
QCoro::Task<std::shared_ptr<UploadVideo>> UploadPage::Generate(QString file, QString rating)
{
    const QString path = FileIdentity(file);
    QFuture<std::optional<UploadServices::VideoFileFacts>> reading =
        QtConcurrent::run(&UploadServices::ReadVideoFileFacts, path);
    const std::optional<UploadServices::VideoFileFacts> facts = co_await reading;
    if (!facts)
        co_return std::shared_ptr<UploadVideo>();
    auto video = std::make_shared<UploadVideo>();
    video->SetPath(path);
    UploadServices::ApplyVideoFileFacts(*video, *facts);
    video->SetRating(rating);
    co_return video;
}

// Takes everything by value: the queue is a snapshot of the entries at the moment of the call, and
// later changes to the list need a save of their own.
QCoro::Task<void> UploadPage::SaveQueue(std::shared_ptr<UploadServices> services, QString username,
                                        QList<std::shared_ptr<UploadVideo>> queue)
{
    co_await services->SaveUploadsList(std::move(username), std::move(queue));
}

QCoro::Task<void> UploadPage::SaveQueue()
{
    // Not a coroutine: the page's values are read here, before the static overload starts, so the
    // page may vanish while the returned task is awaited.
    return SaveQueue(_context.GetUploadServices(), Username(), _uploadVideosList->Items());
}

// Arrival

void UploadPage::OnNavigatedTo(const NavigationEventArgs& e)
{
    Page::OnNavigatedTo(e);
    // Each arrival gets a new handle, which Track ties to this load, so a later visit does not
    // reuse the handle of an earlier one.
    _arrival = std::make_shared<TaskHandle>();
    Tasks::RunDetached(Tasks::Track(LoadOnArrival(QPointer<UploadPage>(this), e.Parameter.toString()), _arrival),
                       QStringLiteral("loading the upload list"));
}

QCoro::Task<void> UploadPage::LoadOnArrival(QPointer<UploadPage> page, QString parameter)
{
    if (!page)
        co_return;
    BusyScope busy(page, "BusyCount");
    try {
        // Read before the first wait, so that the later steps and saves can go on without asking
        // the page for them.
        const std::shared_ptr<UploadServices> services = page->_context.GetUploadServices();
        const QString username = page->Username();
        const QString rating = page->DefaultRating();

        // The saved list is read only into an empty queue. On a return visit the entries in memory
        // stay, along with the state of uploads that are still running.
        if (page->_uploadVideosList->isEmpty()) {
            const QList<std::shared_ptr<UploadVideo>> saved = co_await services->LoadUploadsList(username);
            if (!page)
                co_return;
            for (const auto& video : saved)
                page->AddToUploadsList(video);
        }

        // Still empty means that nothing usable was saved, so the queue is filled from the
        // recordings folder instead.
        if (page->_uploadVideosList->isEmpty()) {
            const QStringList recordings = co_await services->EnumerateDefaultRecordingsFolder();
            for (const QString& path : recordings) {
                // Files without any content are passed over before the costlier reading of their
                // facts.
                if (QFileInfo(path).size() <= 0)
                    continue;
                const std::shared_ptr<UploadVideo> video = co_await Generate(path, rating);
                if (!page)
                    co_return;
                page->AddToUploadsList(video);
            }
            if (!page)
                co_return;
            if (!recordings.isEmpty())
                co_await SaveQueue(services, username, page->_uploadVideosList->Items());
        }

        // An empty parameter is an ordinary visit and skips the parser, which would otherwise log
        // it as a malformed list.
        const QStringList recorded = parameter.isEmpty() ? QStringList() : RecordedPaths(parameter);
        for (const QString& path : recorded) {
            const std::shared_ptr<UploadVideo> video = co_await Generate(path, rating);
            if (!page)
                co_return;
            // Each recording goes to the front, so the last one ends on top: a, b, c in recording
            // order show as c, b, a. One that the folder scan above has already added is refused
            // as a duplicate.
            page->AddFrontToUploadsList(video);
        }
        if (!page)
            co_return;
        if (!recorded.isEmpty()) {
            page->OnPropertyChanged(QStringLiteral("UploadVideosList"));
            co_await SaveQueue(services, username, page->_uploadVideosList->Items());
            if (!page)
                co_return;
        }

        // Reached also when nothing was added, so the page leaves its loading state with either
        // the list or the empty notice.
        page->UpdateHasEmptyList();
        page->SetIsContentReady(true);
    } catch (const std::exception& error) {
        qInfo("The upload list could not be loaded: %s", error.what());
    }
}

// Adding files

void UploadPage::menuflyoutitemFromStorage_Click()
{
    Tasks::RunDetached(AddFromStorage(QPointer<UploadPage>(this)), QStringLiteral("adding videos from storage"));
}

QCoro::Task<void> UploadPage::AddFromStorageAsync()
{
    return AddFromStorage(QPointer<UploadPage>(this));
}

QCoro::Task<void> UploadPage::AddFromStorage(QPointer<UploadPage> page)
{
    FileOpenPicker picker;
    picker.ViewMode = PickerViewMode::Thumbnail;
    picker.SuggestedStartLocation = PickerLocationId::VideosLibrary;
    picker.CommitButtonText = SELECT_BUTTON_TEXT;
    picker.FileTypeFilter = {QStringLiteral(".wmv"), QStringLiteral(".mp4")};
    const QStringList files = co_await picker.PickMultipleFilesAsync();
    // Closing the picker without a choice ends here, before anything is marked busy or saved.
    if (files.isEmpty() || !page)
        co_return;

    // Begun after the picker has closed, so the time the user spends choosing does not count as
    // busy.
    BusyScope busy(page, "BusyCount");
    const std::shared_ptr<UploadServices> services = page->_context.GetUploadServices();
    const QString username = page->Username();
    const QString rating = page->DefaultRating();
    try {
        for (const QString& file : files) {
            // Tested before the file is read, so the user is told by name. Files added earlier in
            // this loop count as well, so one picked twice is reported the second time.
            if (page->IsQueued(file)) {
                co_await FailureDialogs::ShowFailure(QStringLiteral("The video file '") + QFileInfo(file).fileName() +
                                                         QStringLiteral("' is already on the uploads list."),
                                                     ALREADY_ADDED_TITLE);
                if (!page)
                    co_return;
                continue;
            }
            const std::shared_ptr<UploadVideo> video = co_await Generate(file, rating);
            if (!page)
                co_return;
            if (page->AddFrontToUploadsList(video))
                page->OnPropertyChanged(QStringLiteral("UploadVideosList"));
        }
    } catch (const std::exception& error) {
        qInfo("Picked videos could not be added: %s", error.what());
    }
    if (!page)
        co_return;
    // Also runs after an exception in the loop, so the files added before it are shown and saved.
    page->UpdateHasEmptyList();
    co_await SaveQueue(services, username, page->_uploadVideosList->Items());
}

QStringList UploadPage::LocalPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool UploadPage::gridRoot_DragOver(const QList<QUrl>& urls)
{
    // One acceptable file among the dragged ones is enough; Drop later skips the others one by
    // one.
    for (const QString& path : LocalPaths(urls)) {
        if (IsAcceptableNewFile(path)) {
            SetDragCaption(DRAG_ACCEPTED_CAPTION);
            return true;
        }
    }
    SetDragCaption(DRAG_REFUSED_CAPTION);
    return false;
}

void UploadPage::gridRoot_DragLeave()
{
    SetDragCaption(QString());
}

bool UploadPage::gridRoot_Drop(const QList<QUrl>& urls)
{
    SetDragCaption(QString());
    // True is returned for any local file, even one that Drop will then pass over. Only a drop
    // with no local file at all is refused.
    if (LocalPaths(urls).isEmpty())
        return false;
    Tasks::RunDetached(Drop(QPointer<UploadPage>(this), urls), QStringLiteral("adding dropped videos"));
    return true;
}

QCoro::Task<void> UploadPage::DropAsync(QList<QUrl> urls)
{
    SetDragCaption(QString());
    return Drop(QPointer<UploadPage>(this), std::move(urls));
}

QCoro::Task<void> UploadPage::Drop(QPointer<UploadPage> page, QList<QUrl> urls)
{
    if (!page)
        co_return;
    const std::shared_ptr<UploadServices> services = page->_context.GetUploadServices();
    const QString username = page->Username();
    const QString rating = page->DefaultRating();
    bool added = false;
    try {
        for (const QString& path : LocalPaths(urls)) {
            // Tested again for each file, since earlier files of the same drop are in the queue by
            // now. Unlike the picker, a duplicate is skipped without a message.
            if (!page->IsAcceptableNewFile(path))
                continue;
            const std::shared_ptr<UploadVideo> video = co_await Generate(path, rating);
            if (!page)
                co_return;
            if (!page->AddFrontToUploadsList(video))
                continue;
            added = true;
            page->OnPropertyChanged(QStringLiteral("UploadVideosList"));
            // Cleared at the first added file, so the list shows while the remaining files are
            // still being read.
            if (page->HasEmptyUploadVideosList())
                page->SetHasEmptyUploadVideosList(false);
        }
    } catch (const std::exception& error) {
        qInfo("Dropped videos could not be added: %s", error.what());
    }
    // Saved at once: a drop that only lived in memory would be forgotten by a close.
    if (added && page)
        co_await SaveQueue(services, username, page->_uploadVideosList->Items());
}

// Preview

void UploadPage::listviewUploadVideosList_ItemClick(QObject* item)
{
    auto* video = qobject_cast<UploadVideo*>(item);
    if (!video)
        return;
    // Opened only as a test: if the file is missing or unreadable, the click does nothing and the
    // current preview keeps playing.
    QFile file(video->Path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    LoadVideoPreview(QUrl::fromLocalFile(video->Path()));
}

void UploadPage::LoadVideoPreview(const QUrl& source)
{
    SetHasVideoLoaded(true);
    _mediaelementPreview->setSource(source);
    // As a media element does by default: the preview starts at once.
    _mediaelementPreview->play();
}

void UploadPage::RemoveVideoPreview()
{
    _mediaelementPreview->stop();
    // An empty source makes the player give up the file. Stopping alone may keep it open, which
    // can get in the way of deleting it or rewriting its tags.
    _mediaelementPreview->setSource(QUrl());
    SetHasVideoLoaded(false);
}

// Remove, delete, edit

QCoro::Task<void> UploadPage::RemoveFromListAsync(std::shared_ptr<UploadVideo> video)
{
    return RemoveFromList(QPointer<UploadPage>(this), std::move(video));
}

QCoro::Task<void> UploadPage::RemoveFromList(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video)
{
    if (!page || !video)
        co_return;
    try {
        // The preview is cleared whichever video it shows. The file on disk is not touched; only
        // the queue and its saved copy change.
        page->RemoveVideoPreview();
        page->_uploadVideosList->Remove(video);
        page->UpdateHasEmptyList();
        co_await page->SaveQueue();
    } catch (const std::exception& error) {
        qInfo("An upload could not be removed from the list: %s", error.what());
    }
}

QCoro::Task<void> UploadPage::DeleteAsync(std::shared_ptr<UploadVideo> video)
{
    return Delete(QPointer<UploadPage>(this), std::move(video));
}

QCoro::Task<void> UploadPage::Delete(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video)
{
    if (!page || !video)
        co_return;
    // The outcome is carried in flags because co_await is not allowed inside a catch handler; the
    // failure dialog has to wait until the handler is left.
    bool yes = false;
    bool failed = false;
    try {
        const QString title = video->Title();
        MessageDialog dialog(QStringLiteral("Would you also like to permanently delete the video '") + title +
                                 QStringLiteral("'?\nDeleted videos cannot be recovered."),
                             QStringLiteral("Delete '") + title + QStringLiteral("'"));
        dialog.AddCommand(UICommand(QStringLiteral("Yes"), DELETE_YES_ID));
        dialog.AddCommand(UICommand(QStringLiteral("No"), DELETE_NO_ID));
        // No is both the default and the cancel choice, so pressing Enter or dismissing the dialog
        // does not delete.
        dialog.SetDefaultCommandIndex(DELETE_NO_ID);
        dialog.SetCancelCommandIndex(DELETE_NO_ID);
        const UICommand chosen = co_await dialog.ShowAsync();
        // The validity test matters: an empty QVariant converts to 0, which equals DELETE_YES_ID,
        // so a missing id would otherwise count as Yes.
        yes = chosen.Id.isValid() && chosen.Id.toInt() == DELETE_YES_ID;
    } catch (const std::exception& error) {
        qInfo("The delete dialog failed: %s", error.what());
        failed = true;
    }
    if (failed) {
        co_await FailureDialogs::ShowFailure(DELETE_FAILED_TEXT, DELETE_FAILED_TITLE);
        co_return;
    }
    if (yes)
        co_await DeletePermanently(page, video);
}

QCoro::Task<void> UploadPage::DeletePermanently(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video)
{
    bool failed = false;
    try {
        if (!page)
            co_return;
        // The player lets go of the file first, then the entry leaves the list and the list is
        // saved, and only then is the file deleted. If the deletion fails, the entry stays off the
        // list and the user gets a message.
        page->RemoveVideoPreview();
        page->_uploadVideosList->Remove(video);
        page->UpdateHasEmptyList();
        co_await page->SaveQueue();
        QFuture<bool> deleting = QtConcurrent::run(&DeleteFile, video->Path());
        const bool deleted = co_await deleting;
        if (!deleted)
            throw IOException(QStringLiteral("'%1' could not be deleted.").arg(video->Path()));
        if (page)
            page->ReevaluateTemplates(false);
    } catch (const std::exception& error) {
        qInfo("A video could not be deleted: %s", error.what());
        failed = true;
    }
    if (failed)
        co_await FailureDialogs::ShowFailure(PERMANENT_DELETION_FAILED_TEXT, PERMANENT_DELETION_FAILED_TITLE);
}

QCoro::Task<void> UploadPage::EditDescriptionAsync(std::shared_ptr<UploadVideo> video)
{
    return EditDescription(QPointer<UploadPage>(this), std::move(video));
}

QCoro::Task<void> UploadPage::EditDescription(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video)
{
    if (!page || !video)
        co_return;
    // Held by QPointer because the dialog is a child of the page and goes with it.
    const QPointer<EditDescriptionContentDialog> dialog = page->_contentdialogEditDescription;
    const ::UserLoginDetail login = page->_userLoginDetail;
    const ContentDialogResult result = co_await dialog->ShowAsync(video, login, false);
    if (!page)
        co_return;
    // Done whatever the dialog's result was, whereas the list is saved only after the primary
    // button.
    page->ReevaluateTemplates(false);
    // The rating lives only in the list file: saved now, so that a close keeps it.
    if (result == ContentDialogResult::Primary)
        co_await page->SaveQueue();
}

void UploadPage::menuflyoutitemFromCamera_Click()
{
    WindowHost* window = WindowHost::Current();
    // The camera opens in the window's root frame, which need not be the frame that holds this
    // page.
    Frame* root = window ? window->Content() : nullptr;
    if (!root) {
        qInfo("There is no root frame to open the camera in");
        return;
    }
    root->Navigate(QString::fromLatin1(CAMERA_PAGE));
}

// Uploading

QCoro::Task<void> UploadPage::UploadAsync(std::shared_ptr<UploadVideo> video)
{
    return Upload(QPointer<UploadPage>(this), std::move(video));
}

void UploadPage::StopUpload(const std::shared_ptr<UploadVideo>& video)
{
    try {
        if (!video)
            return;
        // The disposed test makes a second stop do nothing. Cancel has to come before Dispose, as
        // it is what reaches the action through the callback registered in Upload.
        if (const std::shared_ptr<CancellationTokenSource> source = video->CancelTokenSource();
            source && !source->IsDisposed()) {
            source->Cancel();
            source->Dispose();
        }
    } catch (const std::exception& error) {
        qInfo("An upload could not be stopped: %s", error.what());
    }
}

QCoro::Task<void> UploadPage::Upload(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video)
{
    if (!page || !video)
        co_return;
    const QPointer<EditDescriptionContentDialog> dialog = page->_contentdialogEditDescription;
    const ::UserLoginDetail login = page->_userLoginDetail;
    const ContentDialogResult result = co_await dialog->ShowAsync(video, login, true);
    // Nothing has been marked on the video yet, so backing out of the dialog needs no clean-up.
    if (result != ContentDialogResult::Primary || !page)
        co_return;

    const auto reset = [](const std::shared_ptr<UploadVideo>& entry) {
        entry->SetIsBeingUploaded(false);
        entry->SetHasUploadSucceeded(false);
        entry->SetUploadProgress(0.0);
    };
    // The preview is dropped before the upload begins, so the player does not hold the file
    // meanwhile.
    page->RemoveVideoPreview();
    video->SetIsBeingUploaded(true);
    video->SetUploadProgress(0.0);
    page->ReevaluateTemplates(true);
    const auto source = std::make_shared<CancellationTokenSource>();
    // Set before the first wait of the start-up, so Stop already works while the session is being
    // requested.
    video->SetCancelTokenSource(source);
    const CancellationToken token = source->Token();

    bool failed = false;
    try {

        const QString region = page->_context.AppSettings().Region();
        // The service call takes UK where the setting says GB, in either case: GB and gb become
        // UK, US stays US. The rating id below is looked up with the unchanged region.
        const QString regionCode =
            region.compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0 ? QStringLiteral("UK") : region;
        auto running = std::make_shared<RunningUpload>();
        running->services = page->_context.GetUploadServices();
        running->username = page->Username();
        // Without a user or a school this is empty and a null QUuid is sent.
        const std::optional<QUuid> schoolId = login.User ? login.User->SchoolId() : std::nullopt;
        const qint16 ratingId = UtilityFuncs::RatingToRatingId(region, video->Rating());
        const QString path = video->Path();

        // The dialog may have rewritten the file's tags, which changes its size: the session
        // is told the size the file has now.
        if (dialog)
            co_await dialog->WhenFileSaved();
        const QFileInfo file(path);
        if (file.isFile())
            video->SetSize(quint64(file.size()));
        QString extension;
        // Only the last suffix counts: clip.final.mp4 gives .mp4, and a name without a suffix
        // gives an empty text.
        if (!file.suffix().isEmpty())
            extension = QLatin1Char('.') + file.suffix();

        const UploadRequest request = co_await running->services->RequestUpload(
            token, video->Title(), video->Description(), qint64(video->Size()), extension, schoolId.value_or(QUuid()),
            ratingId, running->username, regionCode);
        // Catches a stop that came while the request was under way but did not make it fail,
        // before any transfer is started.
        token.ThrowIfCancellationRequested();

        // Tries the file before the transfer, so an unreadable one ends in the start failure
        // message. It is closed at once, since UploadFile is given the path.
        QFile opened(path);
        if (!opened.open(QIODevice::ReadOnly))
            throw IOException(QStringLiteral("Cannot open the video file: %1").arg(opened.errorString()));
        opened.close();

        running->action = running->services->UploadFile(request, path, UPLOAD_BATCH_SIZE, UPLOAD_CHUNK_RETRIES,
                                                         UPLOAD_CHUNK_SIZE);
        // The registration is stored next to the action in the running record. A weak pointer
        // keeps the callback from extending the action's life.
        const std::weak_ptr<AsyncActionWithProgress> action = running->action;
        running->stopping = token.Register([action] {
            if (const auto upload = action.lock())
                upload->Cancel();
        });
        // The action holds this handler, so it refers to the video weakly. Naming the video as the
        // receiver also ends the connection when the video is destroyed.
        const std::weak_ptr<UploadVideo> entry = video;
        QObject::connect(running->action.get(), &AsyncActionWithProgress::ProgressChanged, video.get(),
                         [entry](double progress) {
                             if (const auto target = entry.lock())
                                 target->SetUploadProgress(progress);
                         });
        // Upload ends here while the transfer goes on. The watcher owns the running record and the
        // video from now on, which keeps both alive without the page.
        Tasks::RunDetached(WatchUpload(page, video, running), QStringLiteral("watching an upload"));
    } catch (const std::exception& error) {
        // Stopped while the session was asked for: quietly back to idle.
        failed = !IsCallerCancellation(error, {token});
        if (failed)
            qInfo("An upload could not be started: %s", error.what());
        // Failure and cancellation both put the entry back to idle; only a failure goes on to show
        // a dialog.
        reset(video);
        if (page)
            page->ReevaluateTemplates(true);
    }
    if (failed)
        co_await FailureDialogs::ShowFailure(UPLOAD_START_FAILED_TEXT);
}

QCoro::Task<void> UploadPage::WatchUpload(QPointer<UploadPage> page, std::shared_ptr<UploadVideo> video,
                                          std::shared_ptr<RunningUpload> running)
{
    std::exception_ptr error;
    try {
        co_await running->action->Completion();
    } catch (...) {
        // Kept for the log only. What happens next is decided by the action's status, so a
        // cancellation that arrives as an exception is not taken for a failure.
        error = std::current_exception();
    }
    // The action has ended, so the token's callback is taken off before the result is handled.
    running->stopping.Dispose();
    const TaskStatus status = running->action->Status();
    if (status == TaskStatus::RanToCompletion) {
        video->SetIsBeingUploaded(false);
        video->SetHasUploadSucceeded(true);
        video->SetUploadProgress(0.0);
        // The list is taken from the application and not from the page, which may be gone by now.
        // The save keeps the success across a restart.
        co_await SaveQueue(running->services, running->username, App::CurrentUser_UploadVideosList()->Items());
    } else if (status == TaskStatus::Canceled || status == TaskStatus::Faulted) {
        video->SetIsBeingUploaded(false);
        video->SetHasUploadSucceeded(false);
        video->SetUploadProgress(0.0);
        // A cancelled upload returns to idle without a message, as the user asked for it.
        if (status == TaskStatus::Faulted) {
            try {
                // Rethrown just to read its text; an exception of another type is swallowed, and
                // the user still gets the dialog below.
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                qInfo("An upload failed: %s", failure.what());
            } catch (...) {
            }
            co_await FailureDialogs::ShowFailure(UPLOAD_FAILED_TEXT);
        }
    }
    if (page)
        page->ReevaluateTemplates(true);
}

// Layout

void UploadPage::gridRoot_Loaded()
{
    // The states follow the window from the first showing on; a later showing lays out anew.
    if (_widthStatesApplied) {
        ReevaluateTemplates(false);
        return;
    }
    try {
        ApplyWindowWidthStates(_visualstategroupWindowWidth, [this](const VisualStateChangedEventArgs& e) {
            visualstategroupWindowWidth_CurrentStateChanged(e);
        });
        // Set only after success, so if applying the states throws, the next showing tries again.
        _widthStatesApplied = true;
    } catch (const std::exception& error) {
        qWarning("The upload page's width states could not be applied: %s", error.what());
    }
}

void UploadPage::visualstategroupWindowWidth_CurrentStateChanged(const VisualStateChangedEventArgs& e)
{
    // Before any change is recorded the page counts as Wide. A first report of Wide therefore does
    // nothing, while a first report of Narrow is handled as a real change.
    const QString last = _lastWindowState.isEmpty() ? QStringLiteral("Wide") : _lastWindowState;
    if (e.NewState == last) {
        _lastWindowState = last;
        return;
    }
    // Stored before the signal goes out, so whoever reacts to LayoutChanged already reads the new
    // state.
    _lastWindowState = e.NewState;
    emit LayoutChanged();
    ReevaluateTemplates(false);
    if (auto* list = qobject_cast<QQuickItem*>(FindName(QStringLiteral("listviewUploadVideosList"))))
        list->polish();
}

void UploadPage::ReevaluateTemplates(bool restoreScrollPos)
{
    // FindName may give nothing or something that is no QQuickItem; the cast then yields null and
    // the call does nothing.
    if (auto* list = qobject_cast<QQuickItem*>(FindName(QStringLiteral("listviewUploadVideosList"))))
        UtilityFuncs::ReevaluateItemTemplateSelector(list, restoreScrollPos);
}

/*
 * Loads a signed-in user's playlists into rows and gives each row a command that adds one video to
 * the playlist or removes it. Show opens the dialog on its loading page, fetches the list, builds
 * the rows around one shared RowAction and then turns to the list or the failure page. A click
 * runs outside that flow: it takes the login stored in the dialog and starts a detached change.
 * The dialog can be destroyed during a wait, so the coroutines hold it weakly and Show tests it
 * again before using it.
 */
#include "components/dialogs/AddToPlaylistContentDialog.h"

#include "core/AppContext.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"
#include "services/PlaylistServices.h"

// What every row's command does, shared by the rows of one showing. Our RelayCommand takes no
// parameter, so each row's command is made over this action bound to its own row.
class AddToPlaylistContentDialog::RowAction : public std::enable_shared_from_this<RowAction>
{
public:
    RowAction(QPointer<AddToPlaylistContentDialog> dialog, std::shared_ptr<Video> video)
        : _dialog(std::move(dialog)), _video(std::move(video))
    {
    }

    // The action must already be owned by a shared_ptr when this is called, because
    // shared_from_this throws otherwise.
    std::shared_ptr<RelayCommand> CommandFor(const std::shared_ptr<SelectablePlaylist>& row)
    {
        // The command keeps the action; the row keeps its command, so the command holds the
        // row weakly.
        std::shared_ptr<RowAction> action = shared_from_this();
        std::weak_ptr<SelectablePlaylist> weakRow = row;
        return std::make_shared<RelayCommand>([action, weakRow] {
            if (auto target = weakRow.lock())
                action->Run(target);
        });
    }

private:
    // The row's mark tells whether the video is in the playlist now: a marked row removes it.
    void Run(const std::shared_ptr<SelectablePlaylist>& row)
    {
        // The lock is per row, so a change in one playlist does not block a click on another.
        if (!_dialog || _running.contains(row.get()) || !_dialog->_userLoginDetail.LoginToken)
            return;
        const bool wasSelected = row->IsSelected();
        auto playlists = _dialog->_context.GetPlaylistServices(*_dialog->_userLoginDetail.LoginToken);
        // The row is listed before Change is called, because a QCoro task starts running at once
        // and may finish without suspending; an entry made afterwards would then never be removed.
        _running.insert(row.get());
        // The mark flips before the service answers. For a marked row wasSelected is true, the
        // mark goes off, the removal runs, and a failure turns the mark on again.
        row->SetIsSelected(!wasSelected);
        Tasks::RunDetached(Change(shared_from_this(), row, wasSelected, std::move(playlists)),
                           QStringLiteral("changing a playlist"));
    }

    // Static, with its arguments by value, so that the coroutine itself keeps the action, the row
    // and the service alive after the dialog has gone.
    static QCoro::Task<void> Change(std::shared_ptr<RowAction> self, std::shared_ptr<SelectablePlaylist> row,
                                    bool wasSelected, std::shared_ptr<PlaylistServices> playlists)
    {
        bool failed = false;
        {
            // Its own source, which nothing cancels: closing the dialog leaves the change running.
            CancellationTokenSource2 source;
            try {
                if (wasSelected)
                    co_await playlists->RemoveFromPlaylist(source.Token(), row, self->_video);
                else
                    co_await playlists->AddToPlaylist(source.Token(), row, self->_video);
            } catch (const std::exception& error) {
                qInfo("The playlist could not be changed: %s", error.what());
                failed = true;
            }
            source.Dispose();
        }
        // Reached after success and after a caught failure alike, so the row takes clicks again in
        // both cases.
        self->_running.remove(row.get());
        if (failed)
            row->SetIsSelected(wasSelected);
    }

    QPointer<AddToPlaylistContentDialog> _dialog;
    std::shared_ptr<Video> _video;
    // The pointers are only keys. Change holds the row until its key is removed, so a new row
    // cannot take the address of one still listed.
    QSet<const SelectablePlaylist*> _running;
};

AddToPlaylistContentDialog::AddToPlaylistContentDialog(AppContext& context, QObject* parent)
    : ContentDialog(parent), _context(context),
      _playlists(std::make_shared<ObservableCollection<std::shared_ptr<SelectablePlaylist>>>())
{
    // The key is the class's own name from its meta-object, so renaming the class changes the key.
    SetDefaultStyleKey(QString::fromLatin1(staticMetaObject.className()));
    SetTitle(QStringLiteral("Add to playlist"));
}

AddToPlaylistContentDialog::~AddToPlaylistContentDialog() = default;

void AddToPlaylistContentDialog::SetContentsSelectedIndex(int index)
{
    DialogSupport::SetContentsSelectedIndex(
        *this, _contentsSelectedIndex, index,
        &AddToPlaylistContentDialog::pivotAddToPlaylistContents_SelectionChanged);
}

void AddToPlaylistContentDialog::SetPlaylists(PlaylistRows playlists)
{
    _playlists = std::move(playlists);
    OnPropertyChanged(QStringLiteral("Playlists"));
}

void AddToPlaylistContentDialog::OnApplyTemplate()
{
    ContentDialog::OnApplyTemplate();
    // The pivot comes up on the page the dialog is on.
    pivotAddToPlaylistContents_SelectionChanged();
}

void AddToPlaylistContentDialog::pivotAddToPlaylistContents_SelectionChanged()
{
    // The primary button's text on the failure, loading and playlist pages.
    static const char* const PRIMARY_TEXTS[] = {"Ok", "Close", "Ok"};
    // The starting index of -1 falls outside the table and leaves the button's text as it is;
    // index 1 gives "Close".
    if (_contentsSelectedIndex >= 0 && _contentsSelectedIndex < int(std::size(PRIMARY_TEXTS)))
        SetPrimaryButtonText(QString::fromLatin1(PRIMARY_TEXTS[_contentsSelectedIndex]));
}

QCoro::Task<void> AddToPlaylistContentDialog::ShowAsync(std::shared_ptr<Video> video,
                                                        UserLoginDetail userLoginDetail)
{
    return Show(QPointer<AddToPlaylistContentDialog>(this), std::move(video), std::move(userLoginDetail));
}

QCoro::Task<void> AddToPlaylistContentDialog::Show(QPointer<AddToPlaylistContentDialog> self,
                                                   std::shared_ptr<Video> video,
                                                   UserLoginDetail userLoginDetail)
{
    const DialogSupport::Source source = co_await DialogSupport::ReplaceSource(
        self, &AddToPlaylistContentDialog::_cancelTokenSourceEnumeratePlaylists);
    if (!source)
        co_return;
    const CancellationToken token = source->Token();

    self->SetContentsSelectedIndex(1);
    self->_userLoginDetail = userLoginDetail;
    // Opened but not awaited yet, so the list loads while the dialog is on screen; the last line
    // of this method waits for the closing.
    QCoro::Task<ContentDialogResult> showing = self->ContentDialog::ShowAsync();
    bool success = true;

    try {
        // These checks stand inside the try so that a missing video or login shows the failure
        // page in the dialog that is already open.
        if (!video)
            throw ArgumentNullException(QStringLiteral("video"));
        if (!userLoginDetail.LoginToken)
            throw InvalidOperationException(
                QStringLiteral("There is no signed-in user to list playlists for"));
        auto playlists = self->_context.GetPlaylistServices(*userLoginDetail.LoginToken);
        const PlaylistServices::PlaylistList answer =
            co_await source->AttachTask(playlists->EnumeratePlaylists(token));
        if (!self)
            co_return;
        // Cleared only once an answer has come, so a failed load leaves the collection as it was.
        self->_playlists->Clear();
        const QUuid videoId = video->Id().value_or(QUuid());
        auto action = std::make_shared<RowAction>(self, video);
        for (const auto& playlist : answer) {
            if (!playlist)
                continue;
            bool selected = false;
            if (playlist->VideoIds())
                for (const std::optional<QUuid>& entry : *playlist->VideoIds())
                    selected = selected || entry.value_or(QUuid()) == videoId;
            // The row starts without a command because CommandFor needs the finished row to point
            // back to.
            auto row = std::make_shared<SelectablePlaylist>(*playlist, selected, nullptr);
            row->SetSelectionChangedCommand(action->CommandFor(row));
            self->_playlists->Add(std::move(row));
        }
    } catch (const std::exception& error) {
        // A cancelled load leaves the page index alone, since a later showing may already have set
        // it.
        if (IsCallerCancellation(error, {token}))
            co_return;
        qInfo("The playlists could not be loaded: %s", error.what());
        success = false;
    }
    if (!self)
        co_return;
    self->SetContentsSelectedIndex(success ? 2 : 0);
    co_await std::move(showing);
}
